#pragma once

#include "data/value.h"

#include <QString>

#include <cstdint>
#include <vector>

class Connection;
class QDateTime;

// A new row written straight to its table, outside any dataset: each
// column's name is quoted and its value bound.
struct NewColumn {
    QString name;
    Value value;
};

// Inserts the row in a transaction of its own (a savepoint inside an outer
// one): on any failure nothing is written and the error is thrown. Returns
// the new row's ID.
std::int64_t insertRow(Connection& db, const QString& table, const std::vector<NewColumn>& columns);

// The created and modified stamps a new row carries: CREATEDBY, CREATEDON,
// MODIFIEDBY and MODIFIEDON.
void addNewRowStamps(std::vector<NewColumn>& columns, const QString& user, const QDateTime& now);
