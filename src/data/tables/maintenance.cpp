// Services, the service-item catalogue, recurring tasks, work orders with
// their items, and labor used.

#include "data/tables/tablegroups.h"

namespace tabledata {
namespace {

// WOID, PMCODE and SICODE are copies of the codes of the rows a service was
// made from; codes are not unique, so they are plain texts.
constexpr ColumnDef serviceColumns[] = {
    primaryId(),
    link("VEHICLEID", toVehicle),
    col("DATE", Date),
    col("NAME", Varchar),
    col("TYPE", Varchar),
    col("ODOMETER", Double, Distance),
    col("REFERENCE", Varchar),
    link("GARAGE", toPartner),
    link("TECHNICIAN", toPeople),
    col("PARTCOST", Double, Price),
    col("MATERIALCOST", Double, Price),
    col("LABORCOST", Double, Price),
    col("OTHERCOST", Double, Price),
    col("TOTALCOST", Double, Money),
    col("DUEDATE", Date),
    col("DUEODOMETER", Double, Distance),
    col("TRIPID", Varchar),
    col("CLOSED", Boolean),
    col("CLOSEDATE", Date),
    col("NOTE", Text),
    col("PMCODE", Varchar),
    col("PMNAME", Varchar),
    col("SICODE", Varchar),
    col("SINAME", Varchar),
    col("WOID", Varchar),
    col("WONAME", Varchar),
    col("WOSID", Integer),
    mid,
    sid,
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
    col("DISCOUNT", Double, Price),
    col("TAXPERCENT", Double, Percent),
    col("TAX", Double, Money),
    col("INWARRANTY", Boolean).withDefault("(0)"),
    col("TAXABLE1", Boolean).withDefault("(0)"),
    col("TAXABLE2", Boolean).withDefault("(0)"),
    col("TAXABLE3", Boolean).withDefault("(0)"),
    col("TAXABLE4", Boolean).withDefault("(0)"),
    col("TAXABLE5", Boolean).withDefault("(0)"),
    link("ACCOUNT", toList),
    link("GROUP", toList),
    link("SYMPTOM", toList),
    link("CAUSE", toList),
    col("UNPLANNED", Boolean).withDefault("(0)"),
};

// The catalogue is copied from, not linked to: other tables hold SICODE and SINAME as texts, so a
// change here leaves their rows as they are. CODE is neither unique nor required, so a lookup by
// code can find several items or none. GROUP is an SQL keyword and must be quoted in statements.
constexpr ColumnDef serviceItemColumns[] = {
    primaryId(),
    col("CODE", Varchar),
    link("CATEGORY", toList),
    col("SUBJECT", Varchar),
    col("NAME", Varchar),
    col("STDHOUR", Double, Hours),
    col("STDLABRPRICE", Double, Price),
    col("TOTALLABPRICE", Double, Money),
    col("NOTE", Text),
    col("ACTIVE", Boolean),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
    col("TASKTYPE", Integer),
    link("GROUP", toList),
};

// Recurring tasks of a vehicle, by days and by odometer.
constexpr ColumnDef maintenanceColumns[] = {
    primaryId(),
    col("SICODE", Varchar),
    col("SINAME", Varchar),
    link("VEHICLEID", toVehicle),
    col("NAME", Varchar),
    col("FREQDAY", Integer, Count),
    col("FREQODO", Double, Distance),
    col("NOTE", Text),
    col("ACTIVE", Boolean),
    col("LASTDATE", Date),
    col("LASTODO", Double, Distance),
    col("NEXTDATE", Date),
    col("NEXTODO", Double, Distance),
    col("LABORCOST", Double, Price),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
    col("TASKTYPE", Integer),
    link("GROUP", toList),
};

// SID and MID are texts in this table.
constexpr ColumnDef workOrderColumns[] = {
    primaryId(),
    col("WOID", Varchar),
    col("NAME", Varchar),
    link("VEHICLEID", toVehicle),
    col("DATE", Date),
    col("ODOMETER", Double, Distance),
    link("REQUESTEDBY", toPeople),
    link("TECHNICIAN", toPeople),
    col("DUEDATE", Date),
    col("PERFORMEDBY", Integer),
    link("GARAGE", toPartner),
    col("NOTE", Text),
    col("GLOBAL", Boolean),
    col("CRITICAL", Boolean),
    col("CUSTOMER", Varchar),
    col("CLOSED", Boolean),
    col("INUSE", Boolean),
    col("CLOSEDATE", Date),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
    col("BILLABLE", Boolean),
    col("BILLED", Boolean),
    col("BILLDATE", Date),
    col("BILLID", Varchar),
    col("PAIDOUT", Boolean),
    col("INCOMEDATE", Date),
    col("INCOMEID", Varchar),
    link("ACCOUNT", toList),
    col("SID", Varchar),
    col("MID", Varchar),
};

// TECHNICIAN and GARAGE are plain texts here, while SERVICE and WORKORDER hold them as links. A
// renamed person or partner therefore does not carry over to the items, and a name that has no row
// in PEOPLE or PARTNER is accepted.
constexpr ColumnDef woItemsColumns[] = {
    primaryId(),
    col("WOID", Varchar),
    col("WONAME", Varchar),
    sid,
    link("VEHICLEID", toVehicle),
    col("SICODE", Varchar),
    col("SINAME", Varchar),
    col("SISUBJECT", Varchar),
    col("SICATEGORY", Varchar),
    col("LABORCOST", Double, Price),
    col("TECHNICIAN", Varchar),
    col("GARAGE", Varchar),
    col("DUEDATE", Date),
    col("SENT", Boolean),
    col("CLOSED", Boolean),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
};

// CODE and NAME must not be NULL, though both may be in SERVICEITEM, so a catalogue item without a
// code cannot be copied here until it is given one. DONEBY and DONEBYNAME are plain texts that no
// link checks.
constexpr ColumnDef laborUsedColumns[] = {
    primaryId(),
    link("VEHICLEID", toVehicle),
    col("CODE", Varchar).withNotNull(),
    col("CATEGORY", Varchar),
    col("SUBJECT", Varchar),
    col("NAME", Varchar).withNotNull(),
    col("STDHOUR", Double, Hours),
    col("STDLABRPRICE", Double, Price),
    col("TOTALLABPRICE", Double, Money),
    sid,
    col("PIID", Integer),
    col("DONEBY", Varchar),
    col("DONEBYNAME", Varchar),
    col("ACTUALUNIT", Double, Hours),
    col("WARRANTYDAY", Double, Count),
    col("INWARRANTY", Boolean).withDefault("(0)"),
    col("NOTE", Text),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
};

} // namespace

// A service is in the due indexes while it is open and has a due date or odometer. With
// DUEODOMETER 15000, DUEDATE NULL and CLOSED NULL it is in, because COALESCE turns the NULL into
// 0; setting CLOSED to 1 takes it out. A cost column added to the sums must also go into the costs
// index, or the sums read the table rows again.
const TableDef serviceTable{"SERVICE", serviceColumns};
// The index list has no entry for this table, so a search by CODE reads all of it.
const TableDef serviceItemTable{"SERVICEITEM", serviceItemColumns};
// The due indexes cover SERVICE and EXPENSE, not these tasks. The one index listed here is on
// VEHICLEID, so a search by NEXTDATE or NEXTODO across all vehicles reads the whole table.
const TableDef maintenanceTable{"MAINTENANCE", maintenanceColumns};
// Since SID and MID are texts, they sort by character: "10" comes before "9". WOID is not unique,
// so a join to WOITEMS by WOID can bring in the items of another order with the same code.
const TableDef workOrderTable{"WORKORDER", workOrderColumns};
// Indexed by VEHICLEID, not by WOID or SID; adding the vehicle to a search for an order's items
// spares reading the whole table.
const TableDef woItemsTable{"WOITEMS", woItemsColumns};
// VEHICLEID may be NULL, and a list by vehicle leaves such rows out.
const TableDef laborUsedTable{"LABORUSED", laborUsedColumns};

} // namespace tabledata
