#pragma once

#include "core/formatsettings.h"
#include "core/importformats.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class Connection;

// One import of a loaded export file into the records of a vehicle.
struct ImportJob {
    ImportKind kind = ImportKind::QuorvexFuel;
    QString vehicle;        // IDNAME of the vehicle the rows are written for
    FormatSettings reading; // the settings the cells are read with
    QDate today;            // the date of a payment without one
};

struct ImportOutcome {
    int added = 0;   // target rows written by this import
    QStringList log; // its lines, in order
};

// Rows done and the total, as the import goes on.
using ImportProgress = std::function<void(qint64 done, qint64 total)>;

// Writes the record lines of `rows` (the title line of a kind that has one
// left out) as FUEL, SERVICE or EXPENSE rows of the job's vehicle. First
// every product, brand, expense type, station or garage name that is new is
// added: a name is known when any LIST value (whatever its type; the value is
// unique across the lists) or any PARTNER name equals it, and a known one is
// used as it stands. Everything is one transaction: on a cell that does not
// convert or a row the database refuses, nothing stays written and the error
// is thrown naming the file's line.
ImportOutcome importRecords(Connection& db, const ImportJob& job,
                            const std::vector<ImportRow>& rows,
                            const ImportProgress& progress = {});

// The file `db` has open; empty for a database without a file. An import
// off the GUI thread opens a connection of its own to it.
QString connectionFile(Connection& db);

// The log line of a failed import.
QString importFailedLine(const QString& error);

// Writes the log lines over the file at `path` (UTF-8, one line each).
// Throws EInOutError when the file cannot be written.
void saveImportLog(const QString& path, const QStringList& lines);
