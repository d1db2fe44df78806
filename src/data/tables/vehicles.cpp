// The vehicle record, its sub-records and the odometer log.

#include "data/tables/tablegroups.h"

namespace tabledata {
namespace {

// IDNAME is the key every other table stores.
constexpr ColumnDef vehicleColumns[] = {
    primaryId(),
    col("IDNAME", Varchar).withUnique(),
    col("YEAR", Integer, Year),
    col("MAKER", Varchar),
    col("MODEL", Varchar),
    col("VIN", Varchar),
    link("TYPE", toList),
    link("CATEGORY", toList),
    link("GROUP", toList),
    link("STATUS", toList),
    col("ACTIVE", Boolean),
    link("LOCATION", toList),
    col("NOTE", Text),
    col("PLATE", Varchar),
    col("RENEWAL", Date),
    link("FUELTYPE1", toList),
    link("FUELTYPE2", toList),
    link("DISTANCEUNIT", toList),
    link("QUANTITYUNIT1", toList),
    link("QUANTITYUNIT2", toList),
    col("CONSUMPTION", Integer, Quantity),
    col("ENGINE", Varchar),
    col("ENGINEID", Varchar),
    col("TRANSMISSION", Varchar),
    col("COLOR", Varchar),
    col("TIRESIZE", Varchar),
    col("PICTURE", Blob),
    col("PURCHASEDATE", Date),
    col("PURCHASEODOMETER", Double, Distance),
    col("PURCHASEFROM", Varchar),
    col("PURCHASEPRICE", Integer, Price),
    col("PRICEPAID", Double, Price),
    col("PRICEBALANCE", Double, Money),
    col("PAYMENTFREQUENCY", Integer, Count),
    col("PAYMENTFROM", Date),
    col("PAYMENTTO", Date),
    col("PAYMENTCOST", Double, Price),
    col("WARRANTYDATE", Date),
    col("WARRANTYODOMETER", Integer, Distance),
    col("ASSISTANCEDATE", Date),
    col("WARRANTYBODY", Date),
    col("ODOMETERTYPE", Varchar),
    col("CURRENTODOMETER", Double, Distance),
    link("DRIVER", toPeople),
    col("DRIVERNOTE", Text),
    col("LEASINGFREQUENCY", Integer, Count),
    col("LEASINGCOST", Double, Price),
    col("LEASINGFROM", Date),
    col("LEASINGTO", Date),
    col("INSURER", Varchar),
    col("INSURANCECOMPANY", Varchar),
    col("INSURANCEREFERENCE", Varchar),
    col("INSURANCEDATE", Date),
    col("INSURANCEDUEDATE", Date),
    col("INSURANCEFREQUENCY", Integer, Count),
    col("INSURANCECOST", Double, Price),
    col("INSURANCENOTE", Varchar),
    col("LASTINSPECTION", Date),
    col("NEXTINSPECTION", Date),
    col("PRIOROWNERNAME", Varchar),
    col("PRIOROWNERADDRESS", Varchar),
    col("SOLDTONAME", Varchar),
    col("SOLDTOADDRESS", Varchar),
    col("SOLDDATE", Date),
    col("SOLDPRICE", Double, Price),
    col("DEPRECIATION", Double, Money),
    col("ACTUALVALUE", Double, Money),
    link("MEASURE1", toList),
    link("MEASURE2", toList),
    col("ENGINESIZE", Varchar),
    col("HP", Varchar),
    col("KW", Varchar),
    col("FUELTANK", Varchar),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
    link("SITE", toSite),
    col("OWNER", Varchar),
    col("OWNERADDRESS", Varchar),
    col("MAXODOMETER", Double, Distance),
    col("MAXSERVICECOST", Double, Price),
    col("FIXDATE", Date),
    col("REGTITLE", Varchar),
    col("REGNO", Varchar),
    col("REGFEE", Double, Price),
    col("REGSTATE", Varchar),
    col("GVW", Double, Quantity),
    col("CERTNO", Varchar),
    col("INSPECTEDBY", Varchar),
    col("INSPECTIONNOTE", Text),
    col("EZPASS", Varchar),
    col("FUELCARD", Varchar),
    col("WHEELSIZEF", Varchar),
    col("WHEELSIZER", Varchar),
    col("TIRESIZER", Varchar),
    col("TIREPRESSUREF", Varchar),
    col("TIREPRESSURER", Varchar),
    link("ACCOUNT", toList),
    col("ALARM1", Double, Quantity),
    col("ALARM2", Double, Quantity),
    col("CO2", Integer, Quantity),
};

// No stamps.
constexpr ColumnDef accessoryColumns[] = {
    primaryId(),          link("VEHICLEID", toVehicle), col("ACCESSORY", Varchar),
    col("NOTE", Varchar), col("ACTIVE", Boolean),
};

// Each builder returns a changed copy, so withNotNull() keeps the link set before it. An insert
// must give VEHICLEID and CERTNO; with these alone the row starts with PASSED 0 and ACTIVE 1, and
// its dates are null. CERTNO is not unique, so the same number may occur again.
constexpr ColumnDef emissionColumns[] = {
    primaryId(),
    link("VEHICLEID", toVehicle).withNotNull(),
    col("CERTNO", Varchar).withNotNull(),
    col("DATE", Date),
    col("INSPECTEDBY", Varchar),
    col("FEE", Double, Price),
    col("DUEDATE", Date),
    col("PASSED", Boolean).withDefault("(0)"),
    col("NOTE", Text),
    col("ACTIVE", Boolean).withDefault("(1)"),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
};

// INSDATE and DUEDATE carry a time, unlike INSURANCEDATE and INSURANCEDUEDATE of VEHICLE, which
// matters when the two are compared or copied. FREQUENCY is likewise a Double here and an Integer
// there. COMPANY and REFERENCE are required, while INSURER may stay null.
constexpr ColumnDef insuranceColumns[] = {
    primaryId(),
    link("VEHICLEID", toVehicle).withNotNull(),
    col("INSURER", Varchar),
    col("COMPANY", Varchar).withNotNull(),
    col("REFERENCE", Varchar).withNotNull(),
    col("INSDATE", DateTime),
    col("DUEDATE", DateTime),
    col("FREQUENCY", Double, Count),
    col("PAYMENT", Double, Price),
    col("NOTE", Text),
    col("ACTIVE", Boolean).withDefault("(1)"),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
    col("ADDRESS", Varchar),
    col("COVERAGE", Varchar),
};

// VEHICLEID may be null here, so a query that joins to VEHICLE can drop rows. ACTIVE has no
// default, unlike in EMISSION and INSURANCE: a row inserted without it holds null and is found
// neither by ACTIVE = 1 nor by ACTIVE = 0.
constexpr ColumnDef licenceColumns[] = {
    primaryId(),
    col("NAME", Varchar),
    link("VEHICLEID", toVehicle),
    col("ODOMETER", Double, Distance),
    col("DATE", Date),
    link("TYPE", toList),
    col("STATE", Varchar),
    col("COUNTY", Varchar),
    col("PRICE", Double, Price),
    col("EXPDATE", Date),
    link("RESPONSIBLE", toPeople),
    col("ACTIVE", Boolean),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
};

// One row holds one named value of a vehicle, so a new kind of value needs a row and not a column.
// VALUE is text, whatever it describes: sorted as stored, "100" comes before "20". The same
// DESCRIPTION may occur more than once for a vehicle.
constexpr ColumnDef dataSheetColumns[] = {
    primaryId(),
    link("VEHICLEID", toVehicle).withNotNull(),
    col("DESCRIPTION", Varchar).withNotNull(),
    col("VALUE", Varchar).withNotNull(),
    col("NOTE", Text),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
};

// EXPDATE and EXPODO are both optional, so code that looks for expired rows must cope with null in
// either. MID and SID are plain integers without a link, so deleting the record a row came from
// neither fails nor clears them. CLOSED is null until written.
constexpr ColumnDef warrantyColumns[] = {
    primaryId(),
    col("NAME", Varchar),
    link("VEHICLEID", toVehicle),
    link("TYPE", toList),
    col("ITEM", Varchar),
    col("EXPDATE", Date),
    col("EXPODO", Double, Distance),
    col("NOTE", Text),
    col("CLOSED", Boolean),
    mid,
    sid,
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
};

// Every odometer value a page registers; only the two creation stamps.
constexpr ColumnDef odoReadingColumns[] = {
    primaryId(),       link("VEHICLEID", toVehicle), col("ODOMETER", Double),
    col("DATE", Date), col("SOURCE", Varchar),       createdBy,
    createdOn,
};

} // namespace

// The tables below link to IDNAME, which has to stay unique for that. VEHICLE itself links to
// PEOPLE through DRIVER, so it stands after PEOPLE and before its sub-records in allTables().
const TableDef vehicleTable{"VEHICLE", vehicleColumns};
// ACTIVE has no default here, so an insert should set it if null is not wanted.
const TableDef accessoryTable{"ACCESSORY", accessoryColumns};
// Its only parents are VEHICLE and USERS.
const TableDef emissionTable{"EMISSION", emissionColumns};
// Only ID is unique, so a vehicle can have several policies side by side, even with the same
// REFERENCE.
const TableDef insuranceTable{"INSURANCE", insuranceColumns};
// RESPONSIBLE makes PEOPLE a parent as well, beside VEHICLE, LIST and USERS.
const TableDef licenceTable{"LICENCE", licenceColumns};
// The stored name differs from the variable: findTable() finds it as "SPECIFICATION", while
// "DATASHEET" gives null.
const TableDef dataSheetTable{"SPECIFICATION", dataSheetColumns};
// TYPE makes LIST a parent of this table, beside VEHICLE and USERS.
const TableDef warrantyTable{"WARRANTY", warrantyColumns};
// DATE has no time of day, so readings of one day can be put in order only by CREATEDON or by the
// growing ID.
const TableDef odoReadingTable{"ODOREADING", odoReadingColumns};

} // namespace tabledata
