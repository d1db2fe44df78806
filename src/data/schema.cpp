/*
 * Generates the SQL text that creates and fills a new database; it runs nothing itself. Tables and
 * indexes come from the TableDef and IndexDef descriptions, the seed rows from the constants here.
 * The statements are meant to run in list order, those of schemaStatements() before those of
 * seedStatements(), whose inserts need the tables. Names go through quotedIdentifier() and text
 * values through literal(), while defaults, index conditions and rates are inserted as raw SQL.
 */
#include "data/schema.h"

#include "data/identifier.h"

#include <QLatin1String>

namespace {

QString quoted(const char* name) {
    return quotedIdentifier(QLatin1String(name));
}

// Doubles each single quote, as SQL requires inside a text literal: it's becomes 'it''s'.
QString literal(QString text) {
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString literal(const char* value) {
    return literal(QString::fromUtf8(value));
}

// Builds one column line of CREATE TABLE. SQLite accepts AUTOINCREMENT only on an INTEGER PRIMARY
// KEY, so a column marked primaryKey must have a type whose word is INTEGER.
QString columnDefinition(const ColumnDef& column) {
    QString text = quoted(column.name) + QLatin1Char(' ') + QLatin1String(typeWord(column.type));
    if (column.primaryKey)
        text += QLatin1String(" PRIMARY KEY AUTOINCREMENT");
    if (column.notNull)
        text += QLatin1String(" NOT NULL");
    if (column.unique)
        text += QLatin1String(" UNIQUE");
    // The default is copied as it stands, so a text default has to bring its own quotes in the
    // description.
    if (column.hasDefault())
        text += QLatin1String(" DEFAULT ") + QLatin1String(column.defaultValue);
    // RESTRICT refuses to delete a row that others still link to, and CASCADE carries a changed
    // key into the linking rows. SQLite enforces both only on connections where foreign keys are
    // switched on.
    if (column.isLink()) {
        text += QLatin1String(" REFERENCES ") + quoted(column.link.table) + QLatin1String(" (") +
                quoted(column.link.column) +
                QLatin1String(") ON DELETE RESTRICT ON UPDATE CASCADE");
    }
    return text;
}

// PARAMETER and VALUE of the SETTINGS rows of a new file; DBVERSION is added
// from latestSchemaVersion().
struct Setting {
    const char* parameter;
    const char* value;
};

// Both parts are written as quoted text literals. WEBUSERID starts as a single space, not as an
// empty text.
constexpr Setting settings[] = {
    {"APPVERSION", "0"}, {"RECORDID", "0"},     {"AUTOSTART", "0"},    {"HIDEDBPATH", "0"},
    {"USERLOG", "0"},    {"CLOSEDFROZEN", "0"}, {"HIDELOGPANEL", "0"}, {"WEBUSERID", " "},
};

// MODULEID rows by ID from 1: DESCRIPTION and SOURCE (EXPENSE.SOURCE takes the
// latter). The ID is what the MID columns store, so no row may move.
struct Module {
    const char* description;
    const char* source;
};

// seedStatements() numbers these by counting, so the position alone decides the ID and the
// trailing numbers are only for the reader. A new module goes at the end.
constexpr Module modules[] = {
    {"VEHICLE PURCHASE", "vehicle purchase"},   // 1
    {"VEHICLE LEASING", "vehicle leasing"},     // 2
    {"VEHICLE INSURANCE", "vehicle insurance"}, // 3
    {"TIRE", "tire"},                           // 4
    {"EXPENSE", "expense"},                     // 5
    {"BREAKDOWN", "breakdown"},                 // 6
    {"ACCIDENT", "accident"},                   // 7
    {"FUEL", "fuel"},                           // 8
    {"TRIP", "trip"},                           // 9
    {"INCOME", "income"},                       // 10
    {"DOCUMENT", "document"},                   // 11
    {"PICTURE", "picture"},                     // 12
    {"ODOMETER", "odometer"},                   // 13
    {"TASK", "task"},                           // 14
    {"RECURRING TASK", "recurring task"},       // 15
    {"NOTE", "note"},                           // 16
    {"WORK ORDER ITEM", "work order item"},     // 17
    {"WORK ORDER", "work order"},               // 18
    {"LICENCE", "licence"},                     // 19
    {"WARRANTY", "warranty"},                   // 20
    {"SERVICE", "service"},                     // 21
    {"TRAINING", "training"},                   // 22
    {"PENALTY", "penalty"},                     // 23
    {"REMINDER", "reminder"},                   // 24
    {"PURCHASE ORDER", "purchase order"},       // 25
    {"PEOPLE", "people"},                       // 26
    {"PARTNER", "partner"},                     // 27
    {"ACCESSORY", "accessory"},                 // 28
    {"EMISSION", "emission"},                   // 29
    {"SPECIFICATION", "specification"},         // 30
    {"TRAVEL ORDER", "travel order"},           // 31
    {"SITE", "site"},                           // 32
    {"MOVEMENT", "movement"},                   // 33
    {"PART", "part"},                           // 34
    {"PART STOCK", "part stock"},               // 35
    {"PARTS USED", "parts used"},               // 36
    {"ONLINE DATE", "online data"},             // 37
};

// Kept as text because it is written through literal() into LIST.TYPE.
const char* const depreciationListType = "29";

} // namespace

// The order matches the columns of depreciationRates. The name itself is stored in
// DEPRECIATION.MODELID as well as in LIST, so both places must keep the same spelling.
const char* const depreciationModels[3] = {"Low_5.3", "Medium_5.3", "High_5.3"};

// One row per year, one column per model: depreciationRates[3][2] is "0.04", year 4 of High_5.3.
// Being strings, the rates reach the SQL exactly as written here, with no floating-point
// formatting in between.
const char* const depreciationRates[20][3] = {
    {"0.1", "0.15", "0.22"},  {"0.1", "0.15", "0.22"},  {"0.1", "0.16", "0.22"},
    {"0.08", "0.06", "0.04"}, {"0.09", "0.06", "0.04"}, {"0.08", "0.07", "0.04"},
    {"0.06", "0.04", "0.03"}, {"0.06", "0.05", "0.03"}, {"0.05", "0.04", "0.03"},
    {"0.05", "0.04", "0.02"}, {"0.04", "0.03", "0.02"}, {"0.04", "0.03", "0.02"},
    {"0.03", "0.03", "0.01"}, {"0.04", "0.02", "0.02"}, {"0.03", "0.03", "0.02"},
    {"0.01", "0.01", "0.02"}, {"0.01", "0.01", "0.01"}, {"0.01", "0.01", "0.01"},
    {"0.01", "0.01", "0.01"}, {"0.01", "0.01", "0.01"},
};

// There is no IF NOT EXISTS, so the statement fails on a file that already has the table.
QString createTableStatement(const TableDef& table) {
    QStringList definitions;
    definitions.reserve(static_cast<qsizetype>(table.columns.size()));
    for (const ColumnDef& column : table.columns)
        definitions << columnDefinition(column);
    return QLatin1String("CREATE TABLE ") + quoted(table.name) + QLatin1String(" (\n    ") +
           definitions.join(QLatin1String(",\n    ")) + QLatin1String("\n)");
}

// A name given in the description wins; otherwise table T with columns A and B gives IX_T_A_B. The
// condition is not part of the name, so two indexes that differ only in `where` need explicit
// names, or IF NOT EXISTS would silently skip the second.
QString indexName(const IndexDef& index) {
    if (index.name)
        return QLatin1String(index.name);
    QString name = QLatin1String("IX_") + QLatin1String(index.table) + QLatin1Char('_') +
                   QLatin1String(index.column);
    if (index.column2)
        name += QLatin1Char('_') + QLatin1String(index.column2);
    // The first null ends the list; entries after it are ignored here and in
    // createIndexStatement(), which keeps the name and the columns in step.
    for (const char* column : index.more) {
        if (!column)
            break;
        name += QLatin1Char('_') + QLatin1String(column);
    }
    return name;
}

// Can be run again on a file that has the index. SQLite compares only the name, so an existing
// index with other columns is left as it is.
QString createIndexStatement(const IndexDef& index) {
    QString sql = QLatin1String("CREATE INDEX IF NOT EXISTS ") +
                  quotedIdentifier(indexName(index)) + QLatin1String(" ON ") + quoted(index.table) +
                  QLatin1String(" (") + quoted(index.column);
    if (index.column2)
        sql += QLatin1String(", ") + quoted(index.column2);
    for (const char* column : index.more) {
        if (!column)
            break;
        sql += QLatin1String(", ") + quoted(column);
    }
    sql += QLatin1Char(')');
    // The condition is raw SQL and makes a partial index, which covers only the rows that meet it.
    if (index.where)
        sql += QLatin1String(" WHERE ") + QLatin1String(index.where);
    return sql;
}

QStringList indexStatements() {
    QStringList statements;
    for (const IndexDef& index : allIndexes())
        statements << createIndexStatement(index);
    return statements;
}

// Tables come first because an index can only be created on a table that exists.
QStringList schemaStatements() {
    QStringList statements;
    for (const TableDef* table : allTables())
        statements << createTableStatement(*table);
    return statements + indexStatements();
}

// Plain INSERTs with no check for existing rows, so the list is meant for freshly created tables.
QStringList seedStatements() {
    QStringList statements;

    const QString insertSetting =
        QStringLiteral(R"(INSERT INTO "SETTINGS" ("PARAMETER", "VALUE") VALUES (%1, %2))");
    // The two-argument arg() fills both places in one pass, so a percent sign inside a value is
    // not taken for a placeholder. The stored version is text, here '44'.
    statements << insertSetting.arg(literal("DBVERSION"),
                                    literal(QString::number(latestSchemaVersion())));
    for (const Setting& setting : settings)
        statements << insertSetting.arg(literal(setting.parameter), literal(setting.value));

    // Both built-in accounts are administrators. PASSWORD stays NULL: the
    // administrator's password is set when the file is made, and the account
    // of the automatic login is never reached by a password.
    const QString insertUser = QStringLiteral(
        R"(INSERT INTO "USERS" ("USERNAME", "FULLNAME", "ADMINISTRATOR") VALUES (%1, %2, 1))");
    statements << insertUser.arg(literal("admin"), literal("Administrator"));
    statements << insertUser.arg(literal("auto-admin"), literal("Automatic login"));

    const QString insertModule = QStringLiteral(
        R"(INSERT INTO "MODULEID" ("ID", "DESCRIPTION", "SOURCE") VALUES (%1, %2, %3))");
    // Raised before use, so the first module gets 1. The ID is written explicitly instead of being
    // left to the database, as other tables refer to these numbers.
    int moduleId = 0;
    for (const Module& module : modules) {
        statements << insertModule.arg(QString::number(++moduleId), literal(module.description),
                                       literal(module.source));
    }

    const QString insertList =
        QStringLiteral(R"(INSERT INTO "LIST" ("TYPE", "VALUE", "ACTIVE") VALUES (%1, %2, 1))");
    for (const char* model : depreciationModels)
        statements << insertList.arg(literal(depreciationListType), literal(model));

    // One model after the other, years 1 to 20; NOTE and the stamps stay empty.
    const QString insertRate = QStringLiteral(
        R"(INSERT INTO "DEPRECIATION" ("MODELID", "YEAR", "DEPRATE") VALUES (%1, %2, %3))");
    // Three models by twenty years give 60 rows. The index counts from 0 and the stored year from
    // 1: model 1 with index 3 gives ('Medium_5.3', 4, 0.06), the rate unquoted so that it is a
    // number.
    for (std::size_t model = 0; model < std::size(depreciationModels); ++model) {
        for (std::size_t year = 0; year < std::size(depreciationRates); ++year) {
            statements << insertRate.arg(literal(depreciationModels[model]),
                                         QString::number(year + 1),
                                         QLatin1String(depreciationRates[year][model]));
        }
    }
    return statements;
}
