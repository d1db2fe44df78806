// Reminders, internal messages between users and stored report queries.

#include "data/tables/tablegroups.h"

namespace tabledata {
namespace {

// The two date stamps of a reminder are dates, not dates with times.
constexpr ColumnDef reminderColumns[] = {
    primaryId(),
    link("VEHICLEID", toVehicle),
    col("NAME", Varchar),
    col("STARTDATE", Date),
    col("ENDDATE", Date),
    col("STARTODO", Integer, Distance),
    col("ENDODO", Integer, Distance),
    col("DUE", Integer),
    col("ACTIVE", Boolean),
    col("MAXIMUM", Integer),
    col("STATUS", Integer),
    createdBy,
    col("CREATEDON", Date),
    modifiedBy,
    col("MODIFIEDON", Date),
    col("RUN", Boolean),
    col("GAUGE", Varchar),
};

// No stamps; SENDER and RECEIVER are user names kept as plain text.
constexpr ColumnDef messageColumns[] = {
    primaryId(),
    col("SENDER", Varchar),
    col("RECEIVER", Varchar),
    col("DATE", DateTime),
    col("SUBJECT", Varchar),
    col("TEXT", Text),
    col("ATTACHMENT", Blob),
    col("READDATE", DateTime),
    col("STATUS", Boolean),
    col("CRYPTED", Boolean),
};

constexpr ColumnDef reportColumns[] = {
    primaryId(),
    col("USER", Varchar),
    col("CREATOR", Varchar),
    col("NAME", Varchar),
    col("SQL", Text),
    col("PUBLIC", Boolean),
    col("NOTE", Text),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
};

} // namespace

const TableDef reminderTable{"REMINDER", reminderColumns};
const TableDef messageTable{"MESSAGE", messageColumns};
const TableDef reportTable{"REPORT", reportColumns};

} // namespace tabledata
