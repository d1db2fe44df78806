#pragma once

// Shared by the files that describe the tables, one file per group of tables;
// not part of the public interface of the table descriptions.

#include "data/tables/tabledef.h"

namespace tabledata {

using enum ColumnType;
using enum Measure;

constexpr ColumnDef col(const char* name, ColumnType type) {
    ColumnDef c;
    c.name = name;
    c.type = type;
    return c;
}

// A number column and what it measures.
constexpr ColumnDef col(const char* name, ColumnType type, Measure measure) {
    return col(name, type).measures(measure);
}

// "ID" INTEGER PRIMARY KEY AUTOINCREMENT, the first column of every table but SETTINGS.
constexpr ColumnDef primaryId() {
    ColumnDef c = col("ID", Integer);
    c.primaryKey = true;
    return c;
}

// Links always hold a readable text key of the parent.
constexpr ColumnDef link(const char* name, ParentKey parent) {
    ColumnDef c = col(name, Varchar);
    c.link = parent;
    return c;
}

inline constexpr ParentKey toUsers{"USERS", "USERNAME"};
inline constexpr ParentKey toList{"LIST", "VALUE"};
inline constexpr ParentKey toSite{"SITE", "NAME"};
inline constexpr ParentKey toPartner{"PARTNER", "NAME"};
inline constexpr ParentKey toPeople{"PEOPLE", "FULLNAME"};
inline constexpr ParentKey toVehicle{"VEHICLE", "IDNAME"};
inline constexpr ParentKey toTires{"TIRES", "TIREID"};
inline constexpr ParentKey toPart{"PART", "PARTNUMBER"};

// The four stamp columns of a record table, in this order.
inline constexpr ColumnDef createdBy = link("CREATEDBY", toUsers);
inline constexpr ColumnDef createdOn = col("CREATEDON", DateTime);
inline constexpr ColumnDef modifiedBy = link("MODIFIEDBY", toUsers);
inline constexpr ColumnDef modifiedOn = col("MODIFIEDON", DateTime);

// Origin of a row made on behalf of another record.
inline constexpr ColumnDef mid = col("MID", Integer);
inline constexpr ColumnDef sid = col("SID", Integer);

// frame.cpp
extern const TableDef settingsTable;
extern const TableDef usersTable;
extern const TableDef logTable;
extern const TableDef moduleIdTable;
// masterdata.cpp
extern const TableDef listTable;
extern const TableDef peopleTable;
extern const TableDef trainingTable;
extern const TableDef penaltyTable;
extern const TableDef partnerTable;
extern const TableDef documentTable;
extern const TableDef pictureTable;
extern const TableDef noteTable;
// vehicles.cpp
extern const TableDef vehicleTable;
extern const TableDef accessoryTable;
extern const TableDef emissionTable;
extern const TableDef insuranceTable;
extern const TableDef licenceTable;
extern const TableDef dataSheetTable;
extern const TableDef warrantyTable;
extern const TableDef odoReadingTable;
// tires.cpp
extern const TableDef tireTable;
extern const TableDef tiresTable;
extern const TableDef tireTrackTable;
extern const TableDef tireConfigTable;
// fuel.cpp
extern const TableDef fuelTable;
extern const TableDef consumptionsTable;
extern const TableDef tripTable;
extern const TableDef tripStopTable;
extern const TableDef travelOrderTable;
extern const TableDef fleetTable;
extern const TableDef siteTable;
extern const TableDef movementTable;
// maintenance.cpp
extern const TableDef serviceTable;
extern const TableDef serviceItemTable;
extern const TableDef maintenanceTable;
extern const TableDef workOrderTable;
extern const TableDef woItemsTable;
extern const TableDef laborUsedTable;
// parts.cpp
extern const TableDef partTable;
extern const TableDef partKitItemTable;
extern const TableDef partInventoryTable;
extern const TableDef partUsedTable;
extern const TableDef purchaseOrderTable;
extern const TableDef poItemsTable;
// costs.cpp
extern const TableDef expenseTable;
extern const TableDef incomeTable;
extern const TableDef exchangeTable;
extern const TableDef depreciationTable;
extern const TableDef accidentTable;
extern const TableDef breakdownTable;
// reminders.cpp
extern const TableDef reminderTable;
extern const TableDef messageTable;
extern const TableDef reportTable;

} // namespace tabledata
