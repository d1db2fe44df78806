// The per-vehicle tire log, the tire inventory with its operations, and the
// wheel configuration of a vehicle.

#include "data/tables/tablegroups.h"

namespace tabledata {
namespace {

// TIREID is the log's own code; it is not a tire of the inventory (TIRES).
constexpr ColumnDef tireColumns[] = {
    primaryId(),
    col("TIREID", Varchar),
    link("VEHICLEID", toVehicle),
    link("ACTION", toList),
    col("ODOMETERFROM", Double, Distance),
    col("ODOMETERTO", Double, Distance),
    col("DISTANCE", Double, Distance),
    col("DATEFROM", Date),
    col("DATETO", Date),
    link("DEALER", toPartner),
    link("MANUFACTURER", toPartner),
    link("MODEL", toList),
    col("QUANTITY", Double, Quantity),
    col("UNITPRICE", Double, Price),
    col("COST", Double, Price),
    col("WARRANTY", Date),
    link("TIRELOCATION", toList),
    col("NOTE", Text),
    col("INUSE", Boolean),
    col("CHECKDATE", Date),
    col("TREAD", Double, Quantity),
    col("PRESSURE", Double, Quantity),
    col("SIZE", Varchar),
    link("STATUS", toList),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
    col("TRIPID", Varchar),
};

// One row per physical tire.
constexpr ColumnDef tiresColumns[] = {
    primaryId(),
    col("TIREID", Varchar).withNotNull().withUnique(),
    col("DOT", Varchar),
    link("MANUFACTURER", toPartner),
    link("MODEL", toList),
    link("TYPE", toList),
    col("SIZE", Varchar),
    col("INACTIVE", Boolean).withDefault("(0)"),
    col("PURDATE", Date).withNotNull(),
    col("PURODO", Double, Distance).withDefault("(0)"),
    col("PURPRICE", Double, Price),
    link("DEALER", toPartner),
    col("WARDATE", Date),
    col("WARODO", Double, Distance),
    col("ORIGINAL", Boolean).withDefault("(0)"),
    col("USED", Boolean).withDefault("(0)"),
    col("MOUNTED", Boolean).withDefault("(0)"),
    link("VEHICLE", toVehicle),
    col("POSITION", Integer),
    col("MILEAGE", Double, Distance),
    col("NOTE", Text),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
    link("ACCOUNT", toList),
};

// One row per operation on a tire.
constexpr ColumnDef tireTrackColumns[] = {
    primaryId(),
    link("TIREID", toTires),
    col("DATE", Date),
    col("ODOMETER", Double, Distance),
    link("VEHICLE", toVehicle),
    col("POSITION", Integer),
    col("COST", Double, Price),
    col("TREAD", Double, Quantity),
    col("PRESSURE", Double, Quantity),
    link("TECHNICIAN", toPeople),
    link("GARAGE", toPartner),
    col("MOUNT", Boolean).withDefault("(0)"),
    col("DISMOUNT", Boolean).withDefault("(0)"),
    col("INSPECTION", Boolean).withDefault("(0)"),
    col("REPAIR", Boolean).withDefault("(0)"),
    col("ROTATE", Boolean).withDefault("(0)"),
    col("OTHER", Boolean).withDefault("(0)"),
    col("OPERATION", Varchar),
    col("MILEAGE", Double, Distance),
    col("NOTE", Text),
    mid,
    sid,
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
};

// Builds a flag that starts at 0. The default is SQL text, parentheses included, and takes effect
// only when an insert leaves the column out; the column is not marked not null, so an explicit
// null is still stored.
constexpr ColumnDef off(const char* name) {
    return col(name, Boolean).withDefault("(0)");
}
// The counterpart of off(), used for ENABLED1, ENABLED2, DRIVE1 and STEER1. A row inserted with
// nothing but its VEHICLEID therefore has 1 in these four flags and 0 in all the others. Changing
// a default here does not alter rows already stored.
constexpr ColumnDef on(const char* name) {
    return col(name, Boolean).withDefault("(1)");
}

// Twelve axles; a new configuration is a two-axle vehicle whose first axle is
// driven and steered. The stamps here are plain texts, not links to USERS.
constexpr ColumnDef tireConfigColumns[] = {
    primaryId(),
    link("VEHICLEID", toVehicle).withNotNull().withUnique(),
    on("ENABLED1"),
    on("ENABLED2"),
    off("ENABLED3"),
    off("ENABLED4"),
    off("ENABLED5"),
    off("ENABLED6"),
    off("DUAL1"),
    off("DUAL2"),
    off("DUAL3"),
    off("DUAL4"),
    off("DUAL5"),
    off("DUAL6"),
    on("DRIVE1"),
    off("DRIVE2"),
    off("DRIVE3"),
    off("DRIVE4"),
    off("DRIVE5"),
    off("DRIVE6"),
    on("STEER1"),
    off("STEER2"),
    off("STEER3"),
    off("STEER4"),
    off("STEER5"),
    off("STEER6"),
    off("ENABLED7"),
    off("ENABLED8"),
    off("ENABLED9"),
    off("ENABLED10"),
    off("ENABLED11"),
    off("ENABLED12"),
    off("DUAL7"),
    off("DUAL8"),
    off("DUAL9"),
    off("DUAL10"),
    off("DUAL11"),
    off("DUAL12"),
    off("DRIVE7"),
    off("DRIVE8"),
    off("DRIVE9"),
    off("DRIVE10"),
    off("DRIVE11"),
    off("DRIVE12"),
    off("STEER7"),
    off("STEER8"),
    off("STEER9"),
    off("STEER10"),
    off("STEER11"),
    off("STEER12"),
    col("CREATEDBY", Varchar),
    col("CREATEDON", DateTime),
    col("MODIFIEDBY", Varchar),
    col("MODIFIEDON", DateTime),
};

} // namespace

// TIRE and TIRES differ by one letter and both have a TIREID, but toTires points at TIRES. Here
// TIREID is neither unique nor required, so several log rows may carry the same code.
const TableDef tireTable{"TIRE", tireColumns};
// TIREID must be unique because TIRETRACK links to it. PURDATE is required too and has no default,
// so an insert without a purchase date fails. The link to the vehicle is called VEHICLE here and
// in TIRETRACK, but VEHICLEID in TIRE and TIRECONFIG.
const TableDef tiresTable{"TIRES", tiresColumns};
// Has to be created after TIRES, VEHICLE, PEOPLE and PARTNER. The six flags from MOUNT to OTHER
// are independent columns that start at 0; the table itself accepts a row with several of them
// set, or none.
const TableDef tireTrackTable{"TIRETRACK", tireTrackColumns};
// VEHICLEID is unique and required, so a vehicle has at most one configuration and a second insert
// for it is rejected. Axles 7 to 12 follow in a second block: ENABLED6 is at position 7, but
// ENABLED7 at 26, after STEER6. Find these columns by name, not by counting on from the axle
// number.
const TableDef tireConfigTable{"TIRECONFIG", tireConfigColumns};

} // namespace tabledata
