/*
 * Gathers the table descriptions of the group files into one ordered list and answers lookups by
 * name on it. The list holds pointers, so a column changed in a group file is seen here without
 * further work. columnMeasure() asks findTable() for the table and findColumn() for the column,
 * which relies on columnIndex(); sameName() does the comparing for both searches. A miss comes
 * back as null, -1 or Measure::Number, not as an error.
 */
#include "data/tables/tabledef.h"

#include "data/tables/tablegroups.h"

#include <QLatin1String>

#include <iterator>

namespace {

using namespace tabledata;

// Parents first: USERS and LIST before everything that links to them, SITE
// and PARTNER before PEOPLE, PEOPLE before VEHICLE, VEHICLE before its
// sub-records, TIRES before TIRETRACK, PART before the tables that copy its
// PARTNUMBER.
const TableDef* const tables[] = {
    &settingsTable,      &usersTable,       &logTable,           &moduleIdTable,
    &listTable,          &siteTable,        &partnerTable,       &peopleTable,
    &vehicleTable,       &trainingTable,    &penaltyTable,       &documentTable,
    &pictureTable,       &noteTable,        &accessoryTable,     &emissionTable,
    &insuranceTable,     &licenceTable,     &dataSheetTable,     &warrantyTable,
    &odoReadingTable,    &tireTable,        &tiresTable,         &tireTrackTable,
    &tireConfigTable,    &fuelTable,        &consumptionsTable,  &tripTable,
    &tripStopTable,      &travelOrderTable, &fleetTable,         &movementTable,
    &serviceTable,       &serviceItemTable, &maintenanceTable,   &workOrderTable,
    &woItemsTable,       &laborUsedTable,   &partTable,          &partKitItemTable,
    &partInventoryTable, &partUsedTable,    &purchaseOrderTable, &poItemsTable,
    &expenseTable,       &incomeTable,      &exchangeTable,      &depreciationTable,
    &accidentTable,      &breakdownTable,   &reminderTable,      &messageTable,
    &reportTable,
};
// Change the count with the list. The check cannot tell whether parents still stand first.
static_assert(std::size(tables) == 53);

// Whole names must match: "vin" finds "VIN", "vi" does not.
bool sameName(QStringView a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

const char* typeWord(ColumnType type) {
    switch (type) {
    case ColumnType::Integer:
        return "INTEGER";
    case ColumnType::Varchar:
        return "VARCHAR";
    case ColumnType::Double:
        return "DOUBLE";
    case ColumnType::Date:
        return "DATE";
    case ColumnType::DateTime:
        return "DATETIME";
    case ColumnType::Boolean:
        return "BOOLEAN";
    case ColumnType::Text:
        return "TEXT";
    case ColumnType::Blob:
        return "BLOB";
    }
    // Reached only by a value outside the enum; without a default case compilers can warn about an
    // unhandled type.
    return "";
}

// The result points into the table's own array, so the caller must not free it.
const ColumnDef* TableDef::findColumn(QStringView columnName) const {
    const int index = columnIndex(columnName);
    return index < 0 ? nullptr : &columns[static_cast<std::size_t>(index)];
}

// In VEHICLE, "vin" gives 5, as five columns stand before it.
int TableDef::columnIndex(QStringView columnName) const {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (sameName(columnName, columns[i].name))
            return static_cast<int>(i);
    }
    return -1;
}

std::span<const TableDef* const> allTables() {
    return tables;
}

const TableDef* findTable(QStringView tableName) {
    for (const TableDef* table : tables) {
        if (sameName(tableName, table->name))
            return table;
    }
    return nullptr;
}

// ("part", "net") gives Money.
Measure columnMeasure(QStringView tableName, QStringView columnName) {
    const TableDef* table = findTable(tableName);
    const ColumnDef* column = table ? table->findColumn(columnName) : nullptr;
    return column ? column->measure : Measure::Number;
}
