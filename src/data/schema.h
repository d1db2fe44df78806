#pragma once

#include "data/tables/tabledef.h"

#include <QString>
#include <QStringList>

// The schema version this program works with. A file that reports an older
// version is upgraded before anything else touches it.
constexpr int latestSchemaVersion() {
    return 44;
}

// CREATE TABLE of one table, generated from its description: every name
// double-quoted, links declared ON DELETE RESTRICT ON UPDATE CASCADE.
QString createTableStatement(const TableDef& table);

// IX_<TABLE>_<COLUMN> of an index.
QString indexName(const IndexDef& index);
// "CREATE INDEX IF NOT EXISTS" of one index, every name double-quoted.
QString createIndexStatement(const IndexDef& index);
// The CREATE INDEX statements of every index, in the order of allIndexes().
QStringList indexStatements();

// What a new file is made of: the CREATE TABLE statements of every table of
// the current version, parents before the tables that link to them, then the
// indexes.
QStringList schemaStatements();

// The rows a new database holds: the SETTINGS parameters, the built-in users
// (USERS before anything stamped by them), the module numbers, and the
// depreciation models with their rates. The built-in users get no password
// here; whoever creates the file sets the administrator's password.
QStringList seedStatements();

// The depreciation models (values of lookup list 29) and their yearly rates,
// years 1 to 20, as SQL number literals: seeded in a new file and written by
// the upgrade step that introduces them.
extern const char* const depreciationModels[3];
extern const char* const depreciationRates[20][3];
