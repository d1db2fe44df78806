#pragma once

#include <QString>

class Dataset;
class QDateTime;

// The created and modified stamps of the row `ds` is editing: CREATEDBY and
// CREATEDON only while they are empty, MODIFIEDBY and MODIFIEDON every time.
void writeStamps(Dataset& ds, const QString& user, const QDateTime& now);
