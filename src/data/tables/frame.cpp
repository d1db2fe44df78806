// Tables of the application frame and the user shell.

#include "data/tables/tablegroups.h"

namespace tabledata {
namespace {

// One row per parameter, read and written by its name; no ID, no stamps.
constexpr ColumnDef settingsColumns[] = {
    col("PARAMETER", Varchar),
    col("VALUE", Varchar),
};

constexpr ColumnDef usersColumns[] = {
    primaryId(),
    col("USERNAME", Varchar).withUnique(),
    col("FULLNAME", Varchar),
    col("DEPARTMENT", Varchar),
    col("ADMINISTRATOR", Boolean),
    col("PASSWORD", Varchar),
    col("ACCESSMODULE", Varchar),
    col("ACCESSLEVEL", Varchar),
    col("LANGUAGE", Varchar),
    col("EMAIL", Varchar),
    createdBy,
    createdOn,
    modifiedBy,
    modifiedOn,
    col("PICTURE", Blob),
    col("FLEETAPPROVAL", Boolean).withDefault("(1)"),
};

constexpr ColumnDef logColumns[] = {
    primaryId(),
    col("USER", Varchar),
    col("LOGINDATE", DateTime),
    col("LOGOUTDATE", DateTime),
};

// ID is the number stored in the MID columns of other tables.
constexpr ColumnDef moduleIdColumns[] = {
    primaryId(),
    col("DESCRIPTION", Varchar),
    col("SOURCE", Varchar),
};

} // namespace

const TableDef settingsTable{"SETTINGS", settingsColumns};
const TableDef usersTable{"USERS", usersColumns};
const TableDef logTable{"LOG", logColumns};
const TableDef moduleIdTable{"MODULEID", moduleIdColumns};

} // namespace tabledata
