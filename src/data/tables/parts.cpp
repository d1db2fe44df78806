// The part catalogue, kit contents, the part stock, parts used, purchase
// orders and their lines.
//
// Stock rows, order lines and parts used carry a copy of the part's
// PARTNUMBER; as a link it follows a renamed part and keeps a part that is
// still stocked, ordered or used from being deleted. The order code POID is
// not unique, so the lines keep it as plain text.

#include "data/tables/tablegroups.h"

namespace tabledata {
namespace {

// PARTNUMBER is unique because toPart names it as a parent key, and a foreign key needs a unique
// column to point at. It may still be null, since unique alone does not demand a value.
// MANUFACTURER and DEALER must match a PARTNER row, while SUPPLIERID is free text. FUEL, PARTKIT
// and PARTKITITEM start at 0; the older-style flags such as PART, FLUID and ACTIVE have no
// default, so an insert that leaves them out stores null and a reader must expect three states.
constexpr ColumnDef partColumns[] = {
    primaryId(),
    col("PARTNUMBER", Varchar).withUnique(),
    col("SUPPLIERID", Varchar),
    col("NAME", Varchar),
    col("DESCRIPTION", Varchar),
    link("MANUFACTURER", toPartner),
    link("DEALER", toPartner),
    link("MEASURE", toList),
    col("UNITPRICE", Double, Price),
    col("NET", Double, Money),
    col("TAX", Double, Money),
    col("TAXPERCENT", Double, Percent),
    col("DISCOUNT", Double, Price),
    col("FREIGHT", Double, Price),
    col("PRICE", Double, Price),
    col("MINIMUMSTOCK", Double, Quantity),
    col("MINORDERQTY", Double, Quantity),
    col("WARRANTYDAY", Integer, Count),
    col("WARRANTYODO", Double, Distance),
    col("PART", Boolean),
    col("MATERIAL", Boolean),
    col("FLUID", Boolean),
    col("INVENTORYTRACKED", Boolean),
    col("USEFORALL", Boolean),
    link("VEHICLEID", toVehicle),
    col("USEUP", Varchar),
    col("PICTURE", Blob),
    col("UPDATEDON", Date),
    col("ACTIVE", Boolean),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
    link("SITE", toSite),
    col("FUEL", Boolean).withDefault("(0)"),
    col("MAXIMUMSTOCK", Double, Quantity),
    col("PARTKIT", Boolean).withDefault("(0)"),
    col("PARTKITITEM", Boolean).withDefault("(0)"),
};

// Both links lead to PART: PARTKIT holds the number of the kit, PARTNUMBER that of a part in it,
// so a kit of two parts takes two rows with the same PARTKIT. PARTKIT is text here but a flag in
// the other part tables. PARTNAME and MEASURE are plain copies that do not follow a change in
// PART. Nothing stops the same part from standing twice in one kit.
constexpr ColumnDef partKitItemColumns[] = {
    primaryId(),
    link("PARTKIT", toPart),
    link("PARTNUMBER", toPart),
    col("PARTNAME", Varchar),
    col("QUANTITY", Double, Quantity),
    col("MEASURE", Varchar),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
};

// One row per booking of parts into a site.
constexpr ColumnDef partInventoryColumns[] = {
    primaryId(),
    col("POID", Varchar),
    col("POUSERID", Varchar),
    link("PARTNUMBER", toPart),
    col("SUPPLIERID", Varchar),
    col("NAME", Varchar),
    col("MANUFACTURER", Varchar),
    col("DEALER", Varchar),
    col("INSTOCK", Double, Stock),
    col("MEASURE", Varchar),
    col("NET", Double, Money),
    col("TAX", Double, Money),
    col("TAXPERCENT", Double, Percent),
    col("DISCOUNT", Double, Price),
    col("FREIGHT", Double, Price),
    col("UNITPRICE", Double, Price),
    col("TOTALPRICE", Double, Money),
    link("LOCATION", toList),
    col("BIN", Varchar),
    col("USEUP", Varchar),
    col("WARRANTYDAY", Integer, Count),
    col("WARRANTYODO", Double, Distance),
    col("BOOKINGDATE", DateTime),
    col("BOOKEDBY", Varchar),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
    link("SITE", toSite),
    col("FUEL", Boolean).withDefault("(0)"),
    col("AISLE", Varchar),
    col("ROW", Varchar),
    col("PARTKIT", Boolean).withDefault("(0)"),
};

// WARRANTYDAY is the end date of the warranty here, not a number of days.
constexpr ColumnDef partUsedColumns[] = {
    primaryId(),
    sid,
    col("PIID", Integer),
    link("PARTNUMBER", toPart),
    col("SUPPLIERID", Varchar),
    col("NAME", Varchar),
    link("VEHICLEID", toVehicle),
    col("QUANTITY", Double, Quantity),
    col("UNITPRICE", Double, Price),
    col("TOTALPRICE", Double, Money),
    col("WARRANTYDAY", Date),
    col("WARRANTYODO", Double, Distance),
    col("NOTE", Text),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
    col("FUEL", Boolean).withDefault("(0)"),
    col("INWARRANTY", Boolean).withDefault("(0)"),
    col("TAXABLE", Boolean).withDefault("(0)"),
    col("TAXPERCENT", Double, Percent),
    col("SELLINGPRICE", Double, Price),
    col("PARTKIT", Boolean).withDefault("(0)"),
};

// ORDER is a reserved word of SQL, so statements must quote that column. CLOSEDATE carries a time
// while PURCHASEDATE and EXPECTEDDATE are plain dates. TAXABLE1 to TAXABLE4 start at 0, but CLOSED
// has no default and is null until written, so a test for CLOSED = 0 passes over such rows.
constexpr ColumnDef purchaseOrderColumns[] = {
    primaryId(),
    col("POID", Varchar),
    col("POUSERID", Varchar),
    col("PURCHASEDATE", Date),
    link("PURCHASER", toPeople),
    link("SUPPLIER", toPartner),
    col("NET", Double, Money),
    col("TAXPERCENT", Double, Percent),
    col("TAXVALUE", Double, Money),
    col("DISCOUNT", Double, Price),
    col("FREIGHT", Double, Price),
    col("OTHERCOST", Double, Money),
    col("COST", Double, Money),
    col("EXPECTEDDATE", Date),
    col("INVOICEID", Varchar),
    col("NOTE", Text),
    link("STATUS", toList),
    col("CLOSEDATE", DateTime),
    col("CLOSED", Boolean),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
    col("ORDER", Blob),
    col("INVOICE", Blob),
    col("OVERALLPO", Varchar),
    col("TAXABLE1", Boolean).withDefault("(0)"),
    col("TAXABLE2", Boolean).withDefault("(0)"),
    col("TAXABLE3", Boolean).withDefault("(0)"),
    col("TAXABLE4", Boolean).withDefault("(0)"),
    link("ACCOUNT", toList),
    link("SITE", toSite),
};

// MANUFACTURER, DEALER and MEASURE are links in PART but plain text here, so a line keeps the
// wording it was given when a partner or list value is renamed. OPENORDER is measured as Stock,
// like INSTOCK of PARTINVENTORY, and QUANTITY as Quantity, so the two need not accept the same
// typed range.
constexpr ColumnDef poItemsColumns[] = {
    primaryId(),
    col("POID", Varchar),
    col("POUSERID", Varchar),
    link("PARTNUMBER", toPart),
    col("SUPPLIERID", Varchar),
    col("NAME", Varchar),
    col("MANUFACTURER", Varchar),
    col("DEALER", Varchar),
    col("QUANTITY", Double, Quantity),
    col("MEASURE", Varchar),
    col("NET", Double, Money),
    col("TAX", Double, Money),
    col("TAXPERCENT", Double, Percent),
    col("DISCOUNT", Double, Price),
    col("FREIGHT", Double, Price),
    col("UNITPRICE", Double, Price),
    col("TOTALPRICE", Double, Money),
    col("OPENORDER", Double, Stock),
    col("USEUP", Varchar),
    col("WARRANTYDAY", Integer, Count),
    col("WARRANTYODO", Double, Distance),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
    link("SITE", toSite),
    col("FUEL", Boolean).withDefault("(0)"),
    col("PARTKIT", Boolean).withDefault("(0)"),
};

} // namespace

// The extern declaration in tablegroups.h gives this const object external linkage; without that
// include it would be private to this file and the table list could not link. The span only refers
// to the column array, which lives as long as the program.
const TableDef partTable{"PART", partColumns};
// Links twice into PART, so it has to come after partTable in allTables().
const TableDef partKitItemTable{"PARTKITITEM", partKitItemColumns};
// Besides PART it needs LIST, SITE and USERS to exist first, for LOCATION, SITE and the stamps.
const TableDef partInventoryTable{"PARTINVENTORY", partInventoryColumns};
// PIID and SID are plain integers, so the database checks neither against another table.
const TableDef partUsedTable{"PARTUSED", partUsedColumns};
// None of the shared parent keys names PURCHASEORDER, so deleting an order is not held back by its
// lines.
const TableDef purchaseOrderTable{"PURCHASEORDER", purchaseOrderColumns};
// Only PART, SITE and USERS must precede it; its place after PURCHASEORDER is not required by a
// link.
const TableDef poItemsTable{"POITEMS", poItemsColumns};

} // namespace tabledata
