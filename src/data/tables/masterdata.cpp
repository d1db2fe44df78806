// Lookup lists, people, partners, documents, pictures and notes.

#include "data/tables/tablegroups.h"

namespace tabledata {
namespace {

// All lookup lists in one table; VALUE is unique across every list, since the
// records store the value itself.
constexpr ColumnDef listColumns[] = {
    primaryId(),
    col("TYPE", Varchar),
    col("VALUE", Varchar).withUnique(),
    col("ACTIVE", Boolean),
};

// FULLNAME is what links such as TRAINING's PERSON store, so it must be unique: two people of the
// same name need different full names. It is not derived from LASTNAME and FIRSTNAME, so changing
// those leaves it as it is. The role flags are independent of each other, and a link does not test
// them: a DRIVER link accepts a person whose DRIVER flag is not set.
constexpr ColumnDef peopleColumns[] = {
    primaryId(),
    col("USERID", Varchar),
    col("FULLNAME", Varchar).withUnique(),
    col("LASTNAME", Varchar),
    col("FIRSTNAME", Varchar),
    col("BIRTHDATE", Date),
    link("DEPARTMENT", toList),
    col("COSTCENTER", Varchar),
    col("DRIVER", Boolean),
    col("TECHNICIAN", Boolean),
    col("EMPLOYEE", Boolean),
    col("RETAILER", Boolean),
    col("CUSTOMER", Boolean),
    col("CONTACT", Boolean),
    col("PURCHASER", Boolean),
    link("PARTNER", toPartner),
    col("HIRESTART", Date),
    col("HIREFINISH", Date),
    col("FINISHREASON", Varchar),
    col("PHONE", Varchar),
    col("MOBILE", Varchar),
    col("EMAIL", Varchar),
    col("COUNTRY", Varchar),
    col("CITY", Varchar),
    col("STATE", Varchar),
    col("POSTALCODE", Varchar),
    col("ADDRESS", Varchar),
    col("PICTURE", Blob),
    col("NOTE", Text),
    col("LICENCEID", Varchar),
    col("HEALTHEXAMID", Varchar),
    col("QUALIFICATIONS", Text),
    col("ACTIVE", Boolean),
    link("GROUP", toList),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
    link("SITE", toSite),
    col("LABORRATE", Double, Price),
    link("ACCOUNT", toList),
};

// PERSON holds the FULLNAME of the person the row belongs to; as a link it
// follows a renamed person and keeps a person with trainings from being deleted.
constexpr ColumnDef trainingColumns[] = {
    primaryId(),
    link("PERSON", toPeople),
    col("NAME", Varchar),
    link("TRAININGTYPE", toList),
    col("DATE", Date),
    col("EXPIRATION", Date),
    link("STATUS", toList),
    link("RESULT", toList),
    col("NOTE", Text),
    link("VEHICLEGROUP", toList),
    col("TRAININGID", Varchar),
    col("TRAINER", Varchar),
    mid,
    sid,
    col("CLOSED", Boolean),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
};

// PERSON and VEHICLEID may each be NULL, so a penalty can lack either one and is then missing from
// that list. The amount is in FINE; PENALTY is a text.
constexpr ColumnDef penaltyColumns[] = {
    primaryId(),
    col("NAME", Varchar),
    link("PERSON", toPeople),
    link("VEHICLEID", toVehicle),
    col("DATE", Date),
    col("DOCID", Varchar),
    link("TYPE", toList),
    col("LOCATION", Varchar),
    col("REPEATED", Boolean),
    col("FINE", Double, Price),
    col("PENALTY", Varchar),
    col("EXPIRATION", Date),
    col("ACTION", Text),
    mid,
    sid,
    col("PAID", Boolean),
    col("NOTE", Text),
    col("CLOSED", Boolean),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
};

// NAME is the unique column, while CODE and COMPANY may repeat. There are seven cost columns but
// six PERCENT flags, so position alone does not tell which flag belongs to which cost; look at the
// code that reads them before changing either group.
constexpr ColumnDef partnerColumns[] = {
    primaryId(),
    col("CODE", Varchar),
    col("COMPANY", Varchar),
    col("NAME", Varchar).withUnique(),
    col("PETROLSTATION", Boolean),
    col("GARAGE", Boolean),
    col("DEALER", Boolean),
    col("MANUFACTURER", Boolean),
    col("CUSTOMER", Boolean),
    col("TRIP", Boolean),
    col("OTHER", Boolean),
    link("OTHERTYPE", toList),
    col("COUNTRY", Varchar),
    col("CITY", Varchar),
    col("STATE", Varchar),
    col("ADDRESS", Varchar),
    col("POSTALCODE", Varchar),
    col("CONTACT", Varchar),
    col("PHONE", Varchar),
    col("MOBILE", Varchar),
    col("EMAIL", Varchar),
    col("WEBSITE", Varchar),
    col("OWNLOCATION", Boolean),
    col("NOTE", Text),
    col("ACTIVE", Boolean),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
    col("TAXID", Varchar),
    col("OVERALLPO", Varchar),
    col("LABORRATE", Double, Price),
    col("PARTCOST", Double, Price),
    col("MATERIALCOST", Double, Price),
    col("LABORCOST", Double, Price),
    col("OTHERCOST", Double, Price),
    col("DISCOUNTCOST", Double, Price),
    col("FREIGHTCOST", Double, Price),
    col("EXTRACOST", Double, Price),
    col("PERCENT1", Boolean),
    col("PERCENT2", Boolean),
    col("PERCENT3", Boolean),
    col("PERCENT4", Boolean),
    col("PERCENT5", Boolean),
    col("PERCENT6", Boolean),
    link("SITE", toSite),
};

// VEHICLEID and PEOPLEID are independent links, and a document may have both, one or neither. FILE
// and PATH may both be NULL, so a reader must cope with a document that has no content.
constexpr ColumnDef documentColumns[] = {
    primaryId(),
    link("VEHICLEID", toVehicle),
    link("PEOPLEID", toPeople),
    col("NAME", Varchar),
    link("DOCTYPE", toList),
    col("IDENTIFICATION", Varchar),
    col("ISSUEDBY", Varchar),
    col("ISSUEDON", Date),
    col("EXPIRATION", Date),
    col("FILE", Blob),
    col("PATH", Varchar),
    col("ACTIVE", Boolean),
    col("NOTE", Text),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
    mid,
    sid,
};

// The image comes before the smaller columns in the row. SQLite stores columns in this order, so
// reading NOTE or ACTIVE behind a large image may have to pass over its pages; a list should leave
// PICTURE out.
constexpr ColumnDef pictureColumns[] = {
    primaryId(),
    link("VEHICLEID", toVehicle),
    col("NAME", Varchar),
    link("TYPE", toList),
    col("PICTURE", Blob),
    col("PATH", Varchar),
    mid,
    sid,
    col("NOTE", Text),
    col("ACTIVE", Boolean),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
};

// CONFIRMED starts as 0, but CRITICAL and CLOSED are NULL when an insert leaves them out, so tests
// on those two must allow for NULL.
constexpr ColumnDef noteColumns[] = {
    primaryId(),
    link("VEHICLEID", toVehicle),
    col("DATE", Date),
    col("ODOMETER", Double, Distance),
    col("NAME", Varchar),
    col("NOTE", Text),
    col("RESULT", Integer),
    col("REMINDER", Date),
    col("CRITICAL", Boolean),
    link("REPORTEDBY", toPeople),
    col("CLOSEDON", Date),
    col("CLOSED", Boolean),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
    col("CONFIRMED", Boolean).withDefault("(0)"),
};

} // namespace

// The same VALUE under two TYPEs is refused: once "Other" is in one list, a second list cannot
// have it. A link to this table does not check the TYPE, so it accepts a value of any list.
const TableDef listTable{"LIST", listColumns};
// The unique FULLNAME brings its own index, so none is listed for this table.
const TableDef peopleTable{"PEOPLE", peopleColumns};
// The index on PERSON serves both the list of one person's trainings and the link check when that
// person is renamed or deleted.
const TableDef trainingTable{"TRAINING", trainingColumns};
// Indexed by VEHICLEID and by PERSON, since its rows are looked up from both sides.
const TableDef penaltyTable{"PENALTY", penaltyColumns};
// Links to partners, such as PAIDTO of EXPENSE and GARAGE of SERVICE, have no index, so deleting
// or renaming a partner makes the engine read those tables.
const TableDef partnerTable{"PARTNER", partnerColumns};
// PEOPLEID has no index, unlike VEHICLEID, so finding one person's documents reads the whole
// table.
const TableDef documentTable{"DOCUMENT", documentColumns};
// Indexed by VEHICLEID; a search by MID and SID alone reads the whole table.
const TableDef pictureTable{"PICTURE", pictureColumns};
// REMINDER has no due index here, unlike that of EXPENSE.
const TableDef noteTable{"NOTE", noteColumns};

} // namespace tabledata
