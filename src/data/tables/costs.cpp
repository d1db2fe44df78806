// Expenses, incomes, currency ratios, depreciation rates, accidents and
// breakdowns.

#include "data/tables/tablegroups.h"

namespace tabledata {
namespace {

// SOURCE is the MODULEID.SOURCE text of the module that made the row.
constexpr ColumnDef expenseColumns[] = {
    primaryId(),
    col("DATE", Date),
    link("VEHICLEID", toVehicle),
    col("ODOMETER", Double, Distance),
    col("NAME", Varchar),
    link("PAIDTO", toPartner),
    link("DRIVER", toPeople),
    col("NET", Double, Money),
    col("TAX", Double, Money),
    col("DISCOUNT", Double, Price),
    col("TOTAL", Double, Money),
    link("TYPE", toList),
    col("REFERENCE", Varchar),
    col("NOTE", Text),
    col("REMINDER", Date),
    col("CLOSED", Boolean),
    mid,
    col("SOURCE", Varchar),
    sid,
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
    col("BUSINESS", Boolean).withDefault("(0)"),
    col("TAXABLE1", Boolean).withDefault("(0)"),
    col("TAXABLE2", Boolean).withDefault("(0)"),
    link("ACCOUNT", toList),
    col("UNPLANNED", Boolean).withDefault("(0)"),
};

// DISTANCE is stored beside ODOMETERFROM and ODOMETERTO, and the definition does not tie them
// together: with 1000 and 1250 in the odometer columns, 250 is there when the writer stores it.
// The TAXABLE flags have no default, so a row inserted without them holds NULL, where those of
// EXPENSE hold 0.
constexpr ColumnDef incomeColumns[] = {
    primaryId(),
    link("VEHICLEID", toVehicle),
    link("TYPE", toList),
    link("CUSTOMER", toPartner),
    col("DESCRIPTION", Varchar),
    col("STARTDATE", Date),
    col("ENDDATE", Date),
    col("ODOMETERFROM", Double, Distance),
    col("ODOMETERTO", Double, Distance),
    col("DISTANCE", Double, Distance),
    col("COST", Double, Money),
    col("NOTE", Text),
    col("CLOSED", Boolean),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
    col("TAX", Double, Money),
    col("DISCOUNT", Double, Price),
    col("OTHER", Double, Money),
    col("FREIGHT", Double, Price),
    mid,
    sid,
    link("ACCOUNT", toList),
    col("PARTCOST", Double, Price),
    col("MATERIALCOST", Double, Price),
    col("LABORCOST", Double, Price),
    col("EXTRACOST", Double, Price),
    col("TAXABLE1", Boolean),
    col("TAXABLE2", Boolean),
    col("TAXABLE3", Boolean),
    col("TAXABLE4", Boolean),
    col("TAXABLE5", Boolean),
    col("TAXABLE6", Boolean),
};

// No stamps.
constexpr ColumnDef exchangeColumns[] = {
    primaryId(),
    col("CURRENCYFROM", Varchar),
    col("CURRENCYTO", Varchar),
    col("RATIO", Double, Ratio),
    col("NOTE", Varchar),
};

// MODELID holds a value of the depreciation model list as plain text.
constexpr ColumnDef depreciationColumns[] = {
    primaryId(),
    col("MODELID", Varchar),
    col("YEAR", Integer, Count),
    col("DEPRATE", Double, Fraction),
    col("NOTE", Text),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
};

// CLOSED has no default and may be NULL. In SQL, CLOSED = 0 is not true for NULL, so a test for
// open rows needs COALESCE, as the conditions of the due indexes have it.
constexpr ColumnDef accidentColumns[] = {
    primaryId(),
    col("DATE", Date),
    link("VEHICLEID", toVehicle),
    link("DRIVER", toPeople),
    col("COST", Double, Money),
    col("PICTURE", Blob),
    link("TYPE", toList),
    col("CAUSER", Boolean),
    col("DOCUMENTID", Varchar),
    col("NOTE", Text),
    col("LOCATION", Varchar),
    col("INJURED", Boolean),
    col("ODOMETER", Double, Distance),
    col("OTHERCONTACT", Varchar),
    col("OTHERVEHICLE", Varchar),
    col("TOWING", Boolean),
    col("CLOSED", Boolean),
    col("DATEREPAIRED", Date),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
    link("ACCOUNT", toList),
    col("CASETYPE", Integer),
    col("OWNCOST", Double, Price),
    col("INSURANCECOST", Double, Price),
    col("OTHERCOST", Double, Price),
};

// A breakdown needs a name and a vehicle, which an accident row can lack. The default of CLOSED
// applies when an insert leaves the column out; an explicit NULL is still stored as NULL.
constexpr ColumnDef breakdownColumns[] = {
    primaryId(),
    col("NAME", Varchar).withNotNull(),
    link("VEHICLEID", toVehicle).withNotNull(),
    col("STARTDATE", Date),
    col("ENDDATE", Date),
    col("ODOMETER", Double, Distance),
    link("DRIVER", toPeople),
    col("COST", Double, Price),
    col("REASON", Varchar),
    link("TYPE", toList),
    col("CLOSED", Boolean).withDefault("(0)"),
    col("NOTE", Text),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
    link("ACCOUNT", toList),
};

} // namespace

// The index list names this table's VEHICLEID, SID, MID, TOTAL, CLOSED and REMINDER as plain text,
// so a renamed column must be changed there too. A row with MID 7 is in the index of the cost
// sums, one with MID 8 is not.
const TableDef expenseTable{"EXPENSE", expenseColumns};
// Indexed by VEHICLEID; a search by CUSTOMER or TYPE alone has no index to use.
const TableDef incomeTable{"INCOME", incomeColumns};
// The currency pair is not unique, so a lookup by CURRENCYFROM and CURRENCYTO can find several
// rows.
const TableDef exchangeTable{"EXCHANGE", exchangeColumns};
// MODELID is no link, so a renamed list value does not carry over to these rows.
const TableDef depreciationTable{"DEPRECIATION", depreciationColumns};
// PICTURE lies in the row itself, so a statement that selects all columns loads the image with
// each accident.
const TableDef accidentTable{"ACCIDENT", accidentColumns};
// The index on VEHICLEID also serves the link check when a vehicle is deleted or renamed.
const TableDef breakdownTable{"BREAKDOWN", breakdownColumns};

} // namespace tabledata
