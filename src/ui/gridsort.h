#pragma once

#include "data/dataset.h"
#include "data/datasetdefinition.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

class Tdbmodule;

// Sorting the main record lists by a click on a column title. The sort is
// part of the dataset's statement: the page's rows are read again, ordered
// by the clicked field, always ascending and without regard to letter case. The statement stays in
// force for refreshes and Cancel until something gives the dataset a new one.

// A page declares the rule of each grid whose titles sort
// (RecordPage::Declaration::sortRule, PageRegistration::gridSorts).
struct GridSortRule {
    const char* grid;
    const char* page;
    const DatasetDefinition* dataset; // its rows are read again from the definition's table
    bool currentVehicleOnly;          // the list holds the rows of the current vehicle
};

struct SortStatement {
    QString sql;
    Dataset::Params params;
    std::vector<OrderKey> order; // its ORDER BY
};

// "SELECT * FROM "<table>" [WHERE "VEHICLEID" = :vehicle] ORDER BY "<field>"
// COLLATE NOCASE ASC[, "ID" ASC]", with the current vehicle bound. Rows of
// equal values stay in the order they were stored (by ID), as the engine
// keeps them anyway; saying so lets a few changed rows be placed among the
// others without reading them all. The field must be a
// column of the rule's dataset's table (EDatabaseError otherwise), so only our own
// column names reach the statement.
SortStatement sortStatement(const GridSortRule& rule, QStringView field, const QString& vehicle);

// The title click: closes the page's dataset, gives it the sorted statement
// and opens it again. The in-memory filter stays; an in-memory sort is
// dropped so the statement's order shows. On a failure the dataset stays
// closed until the page opens it again.
void titleClick(Tdbmodule& dm, const GridSortRule& rule, QStringView field, const QString& vehicle);

// The title click after a write through the dataset's connection that
// changed only the rows whose IDs are `ids` (a saved record, and the rows a
// recomputation wrote): when the dataset already holds the sorted
// statement's rows, with no in-memory sort, only those rows are read again
// and placed by the statement's order (Dataset::refreshRows); otherwise as
// titleClick. Either way the rows shown are those titleClick shows.
void resortChanged(Tdbmodule& dm, const GridSortRule& rule, QStringView field,
                   const QString& vehicle, const std::vector<std::int64_t>& ids);
