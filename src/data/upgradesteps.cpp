/*
 * Holds the SQL that brings a database file from version 1 to version 44, as a table of 43 steps
 * in which step N takes a file from version N to N + 1. buildSteps writes the table out, deriving
 * the CREATE TABLE texts from the current table descriptions and the depreciation rows from two
 * arrays. upgradeSteps builds it on the first call and keeps it, and upgradeStepFrom picks an
 * entry by version. Nothing here touches a database: runUpgradeStep executes what statements()
 * returns and then the text from setVersionStatement, in one transaction.
 */
#include "data/upgradesteps.h"

#include "core/exceptions.h"
#include "data/schema.h"
#include "data/tables/tabledef.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace {

// The CREATE TABLE of a table in the form it has at the step that creates
// it: the current description without the columns later steps add.
QString createTableAsAt(const char* tableName, std::initializer_list<const char*> addedLater = {}) {
    // The lookup goes by the name in today's description, so a table that a step creates has to
    // stay described there under the same name for as long as that step exists.
    const TableDef* table = findTable(QString::fromLatin1(tableName));
    // Without this check the loop below would dereference null. The exception comes while the step
    // table is being built, so one unknown name stops upgradeStepFrom for all versions, before any
    // file is opened or copied.
    if (!table)
        throw EDatabaseError(
            QStringLiteral("Upgrade step names an unknown table %1").arg(QLatin1String(tableName)));
    // The kept columns go into a list of their own, since the description found above is const and
    // also has to stay complete for the count check further down.
    std::vector<ColumnDef> columns;
    // Kept columns stay in the order of the description. The ones left out are appended at the end
    // of the table by a later ALTER TABLE, so an upgraded file can hold its columns in a different
    // order from the description; address columns by name, not by position.
    for (const ColumnDef& column : table->columns) {
        // A column counts as later when its name is in addedLater. BREAKDOWN, for example, is
        // created by step 1 without ACCOUNT, because step 27 adds it. If ACCOUNT were not listed,
        // step 1 would already create it and step 27 would fail on a duplicate column name.
        const bool later = std::any_of(addedLater.begin(), addedLater.end(), [&](const char* name) {
            // Both sides are wrapped because comparing two const char* directly would compare
            // addresses. The comparison is case-sensitive, although SQLite ignores case in column
            // names, so the names in the steps must be spelled exactly as in the description.
            return QLatin1String(name) == QLatin1String(column.name);
        });
        if (!later)
            columns.push_back(column);
    }
    // Each listed name must have removed exactly one column. Step 33 lists five for CONSUMPTIONS:
    // with N columns described, N - 5 are kept and N - 5 + 5 = N passes. With one name misspelled,
    // N - 4 are kept and the sum is N + 1, so it throws; a name listed twice is caught the same
    // way. A column that a later step adds but that is missing from the list is not noticed here;
    // it shows up when that step runs.
    if (columns.size() + addedLater.size() != table->columns.size())
        throw EDatabaseError(QStringLiteral("Upgrade step leaves out a column %1 does not have")
                                 .arg(QLatin1String(tableName)));
    // Types, defaults and links of the kept columns come from the current description. Editing
    // such a column there therefore also changes what the old step creates, not just what the
    // program expects today.
    return createTableStatement(TableDef{table->name, columns});
}

// Written by earlier versions through the main connection's settings query;
// here it is an ordinary statement of step 1.
const char* const recordIdRow = "INSERT INTO SETTINGS (PARAMETER, VALUE) VALUES ('RECORDID', '0');";

// One model after the other, years 1 to 20.
QStringList depreciationInserts() {
    // The template is never modified: arg() returns a new string, so the loops can fill it again
    // for each row. The model stands in quotes and the rate does not, so the rate texts must be
    // valid SQL numbers.
    const QString insert =
        QStringLiteral("INSERT INTO DEPRECIATION (MODELID, YEAR, DEPRATE, NOTE, CREATEDBY, "
                       "CREATEDON, MODIFIEDBY, MODIFIEDON) VALUES ('%1', %2, %3, NULL, NULL, "
                       "NULL, NULL, NULL);");
    QStringList statements;
    // Both loop limits are taken from the arrays, so a model or a year added there gives more rows
    // without a change here. The rate array needs a column for each model, as it is indexed with
    // the model's position.
    for (std::size_t model = 0; model < std::size(depreciationModels); ++model) {
        for (std::size_t year = 0; year < std::size(depreciationRates); ++year) {
            // Chained arg() calls fill the lowest remaining placeholder, so their order must be
            // model, year, rate. The index starts at 0 and YEAR at 1: the first row has YEAR 1
            // with depreciationRates[0][0], the second YEAR 2 with depreciationRates[1][0]. The
            // rate array is indexed by year first, the reverse of the loop nesting.
            statements << insert.arg(QLatin1String(depreciationModels[model]))
                              .arg(year + 1)
                              .arg(QLatin1String(depreciationRates[year][model]));
        }
    }
    return statements;
}

// The entry for version N must stand at position N - 1, without gaps, because upgradeStepFrom
// finds it by position; a new step goes at the end with the next number. Later steps build on
// earlier ones: step 7 renames TRANSACTION to MOVEMENT, and steps 25 and 26 alter it under the new
// name. When a new step adds a column to a table that createTableAsAt creates, that column must
// also be listed in the creating step. TRANSACTION and GROUP are quoted because they are SQL
// keywords.
std::vector<UpgradeStep> buildSteps() {
    // Step number, then its statement groups in order.
    return {
        {1,
         {
             {recordIdRow},
             {"DROP TABLE BREAKDOWN;"},
             {createTableAsAt("BREAKDOWN", {"ACCOUNT"})},
         }},
        {2,
         {
             {"ALTER TABLE FUEL ADD COLUMN DISTANCEPERUNIT DOUBLE;"},
         }},
        {3,
         {
             {"UPDATE EXPENSE SET SOURCE=NULL;"},
         }},
        {4,
         {
             {"ALTER TABLE FUEL ADD COLUMN DRIVINGSTYLE VARCHAR REFERENCES LIST (VALUE) ON DELETE "
              "RESTRICT ON UPDATE CASCADE;",
              "ALTER TABLE FUEL ADD COLUMN TIRETYPE VARCHAR REFERENCES LIST (VALUE) ON DELETE "
              "RESTRICT ON UPDATE CASCADE;",
              "ALTER TABLE FUEL ADD COLUMN AIRCONDITION BOOLEAN DEFAULT (0);",
              "ALTER TABLE FUEL ADD COLUMN WINTERUSAGE BOOLEAN DEFAULT (0);",
              "ALTER TABLE FUEL ADD COLUMN INSTRUCTOR BOOLEAN DEFAULT (0);",
              "ALTER TABLE FUEL ADD COLUMN UPHILL DOUBLE;",
              "ALTER TABLE FUEL ADD COLUMN DIRTROAD DOUBLE;",
              "ALTER TABLE FUEL ADD COLUMN CAPITAL DOUBLE;",
              "ALTER TABLE FUEL ADD COLUMN COUNTYDOWN DOUBLE;",
              "ALTER TABLE FUEL ADD COLUMN OUTOFTOWN DOUBLE;",
              "ALTER TABLE FUEL ADD COLUMN GROUND DOUBLE;",
              "ALTER TABLE FUEL ADD COLUMN TRAFFICJAM DOUBLE;"},
         }},
        {5,
         {
             {"ALTER TABLE TIRE ADD COLUMN TRIPID VARCHAR;"},
             {"ALTER TABLE PART ADD COLUMN SITE VARCHAR REFERENCES SITE (NAME) ON DELETE RESTRICT "
              "ON UPDATE CASCADE;"},
             {"ALTER TABLE POITEMS ADD COLUMN SITE VARCHAR REFERENCES SITE (NAME) ON DELETE "
              "RESTRICT ON UPDATE CASCADE;"},
         }},
        {6,
         {
             {"ALTER TABLE INCOME ADD COLUMN MID INTEGER;",
              "ALTER TABLE INCOME ADD COLUMN SID INTEGER;"},
         }},
        {7,
         {
             {"INSERT INTO MODULEID (DESCRIPTION, SOURCE) VALUES ('PART', 'part');",
              "INSERT INTO MODULEID (DESCRIPTION, SOURCE) VALUES ('PART STOCK', 'part stock');",
              "INSERT INTO MODULEID (DESCRIPTION, SOURCE) VALUES ('PARTS USED', 'parts used');"},
             {"ALTER TABLE \"TRANSACTION\" RENAME TO MOVEMENT;"},
         }},
        {8,
         {
             {"ALTER TABLE TRIP ADD COLUMN NOTE TEXT;"},
         }},
        {9,
         {
             {"ALTER TABLE FUEL ADD COLUMN MISSED BOOLEAN DEFAULT (0);"},
         }},
        {10,
         {
             {createTableAsAt("INSURANCE", {"ADDRESS", "COVERAGE"})},
         }},
        {11,
         {
             {"ALTER TABLE FUEL ADD COLUMN BUSINESS BOOLEAN DEFAULT (0);",
              "ALTER TABLE FUEL ADD COLUMN STATE VARCHAR REFERENCES LIST (VALUE) ON DELETE "
              "RESTRICT ON UPDATE CASCADE;"},
             {"ALTER TABLE EXPENSE ADD COLUMN BUSINESS BOOLEAN DEFAULT (0);"},
         }},
        {12,
         {
             {"ALTER TABLE SERVICEITEM ADD COLUMN TASKTYPE INTEGER;"},
             {"ALTER TABLE MAINTENANCE ADD COLUMN TASKTYPE INTEGER;"},
             {"ALTER TABLE PART ADD COLUMN FUEL BOOLEAN DEFAULT (0);"},
             {"ALTER TABLE POITEMS ADD COLUMN FUEL BOOLEAN DEFAULT (0);"},
             {"ALTER TABLE PARTINVENTORY ADD COLUMN FUEL BOOLEAN DEFAULT (0);"},
             {"ALTER TABLE PARTUSED ADD COLUMN FUEL BOOLEAN DEFAULT (0);"},
             {"ALTER TABLE FUEL ADD COLUMN FROMSTOCK BOOLEAN DEFAULT (0);",
              "ALTER TABLE FUEL ADD COLUMN STOCKID VARCHAR;",
              "ALTER TABLE FUEL ADD COLUMN STOCKOK BOOLEAN DEFAULT (0);",
              "ALTER TABLE FUEL ADD COLUMN MID INTEGER;",
              "ALTER TABLE FUEL ADD COLUMN SID INTEGER;"},
             {"ALTER TABLE VEHICLE ADD COLUMN OWNER VARCHAR;",
              "ALTER TABLE VEHICLE ADD COLUMN OWNERADDRESS VARCHAR;",
              "ALTER TABLE VEHICLE ADD COLUMN MAXODOMETER DOUBLE;",
              "ALTER TABLE VEHICLE ADD COLUMN MAXSERVICECOST DOUBLE;",
              "ALTER TABLE VEHICLE ADD COLUMN FIXDATE DATE;",
              "ALTER TABLE VEHICLE ADD COLUMN REGTITLE VARCHAR;",
              "ALTER TABLE VEHICLE ADD COLUMN REGNO VARCHAR;",
              "ALTER TABLE VEHICLE ADD COLUMN REGFEE DOUBLE;",
              "ALTER TABLE VEHICLE ADD COLUMN REGSTATE VARCHAR;",
              "ALTER TABLE VEHICLE ADD COLUMN GVW DOUBLE;",
              "ALTER TABLE VEHICLE ADD COLUMN CERTNO VARCHAR;",
              "ALTER TABLE VEHICLE ADD COLUMN INSPECTEDBY VARCHAR;",
              "ALTER TABLE VEHICLE ADD COLUMN INSPECTIONNOTE TEXT;",
              "ALTER TABLE VEHICLE ADD COLUMN EZPASS VARCHAR;",
              "ALTER TABLE VEHICLE ADD COLUMN FUELCARD VARCHAR;"},
             {"ALTER TABLE INSURANCE ADD COLUMN ADDRESS VARCHAR;",
              "ALTER TABLE INSURANCE ADD COLUMN COVERAGE VARCHAR;"},
             {"ALTER TABLE TRIP ADD COLUMN OVERNIGHT BOOLEAN DEFAULT (0);"},
         }},
        {13,
         {
             {createTableAsAt("TRIPSTOP")},
         }},
        {14,
         {
             {createTableAsAt("EMISSION")},
         }},
        {15,
         {
             {createTableAsAt("SPECIFICATION")},
         }},
        {16,
         {
             {createTableAsAt("TIRECONFIG")},
         }},
        {17,
         {
             {createTableAsAt("TIRES", {"ACCOUNT"})},
         }},
        {18,
         {
             {createTableAsAt("TIRETRACK")},
         }},
        {19,
         {
             {"ALTER TABLE PARTNER ADD COLUMN TAXID VARCHAR;",
              "ALTER TABLE PARTNER ADD COLUMN OVERALLPO VARCHAR;",
              "ALTER TABLE PARTNER ADD COLUMN LABORRATE DOUBLE;"},
             {"ALTER TABLE PEOPLE ADD COLUMN LABORRATE DOUBLE;"},
             {"ALTER TABLE PURCHASEORDER ADD COLUMN OVERALLPO VARCHAR;"},
         }},
        {20,
         {
             {"ALTER TABLE PART ADD COLUMN MAXIMUMSTOCK DOUBLE;"},
             {"ALTER TABLE SERVICE ADD COLUMN DISCOUNT DOUBLE;",
              "ALTER TABLE SERVICE ADD COLUMN TAXPERCENT DOUBLE;",
              "ALTER TABLE SERVICE ADD COLUMN TAX DOUBLE;",
              "ALTER TABLE SERVICE ADD COLUMN INWARRANTY BOOLEAN DEFAULT (0);",
              "ALTER TABLE SERVICE ADD COLUMN TAXABLE1 BOOLEAN DEFAULT (0);",
              "ALTER TABLE SERVICE ADD COLUMN TAXABLE2 BOOLEAN DEFAULT (0);",
              "ALTER TABLE SERVICE ADD COLUMN TAXABLE3 BOOLEAN DEFAULT (0);",
              "ALTER TABLE SERVICE ADD COLUMN TAXABLE4 BOOLEAN DEFAULT (0);",
              "ALTER TABLE SERVICE ADD COLUMN TAXABLE5 BOOLEAN DEFAULT (0);"},
             {"ALTER TABLE PARTUSED ADD COLUMN INWARRANTY BOOLEAN DEFAULT (0);",
              "ALTER TABLE PARTUSED ADD COLUMN TAXABLE BOOLEAN DEFAULT (0);",
              "ALTER TABLE PARTUSED ADD COLUMN TAXPERCENT DOUBLE;",
              "ALTER TABLE PARTUSED ADD COLUMN SELLINGPRICE DOUBLE;"},
             {"ALTER TABLE EXPENSE ADD COLUMN TAXABLE1 BOOLEAN DEFAULT (0);",
              "ALTER TABLE EXPENSE ADD COLUMN TAXABLE2 BOOLEAN DEFAULT (0);"},
             {"ALTER TABLE PURCHASEORDER ADD COLUMN TAXABLE1 BOOLEAN DEFAULT (0);",
              "ALTER TABLE PURCHASEORDER ADD COLUMN TAXABLE2 BOOLEAN DEFAULT (0);",
              "ALTER TABLE PURCHASEORDER ADD COLUMN TAXABLE3 BOOLEAN DEFAULT (0);",
              "ALTER TABLE PURCHASEORDER ADD COLUMN TAXABLE4 BOOLEAN DEFAULT (0);"},
             {"ALTER TABLE PARTINVENTORY ADD COLUMN AISLE VARCHAR;",
              "ALTER TABLE PARTINVENTORY ADD COLUMN ROW VARCHAR;"},
             {createTableAsAt("LABORUSED")},
         }},
        {21, {}}, // nothing but the version
        {22,
         {
             {"ALTER TABLE VEHICLE ADD COLUMN WHEELSIZEF VARCHAR;",
              "ALTER TABLE VEHICLE ADD COLUMN WHEELSIZER VARCHAR;",
              "ALTER TABLE VEHICLE ADD COLUMN TIRESIZER VARCHAR;",
              "ALTER TABLE VEHICLE ADD COLUMN TIREPRESSUREF VARCHAR;",
              "ALTER TABLE VEHICLE ADD COLUMN TIREPRESSURER VARCHAR;"},
         }},
        {23,
         {
             {"INSERT INTO MODULEID (DESCRIPTION, SOURCE) VALUES ('ONLINE DATE', 'online data');"},
         }},
        {24,
         {
             {"ALTER TABLE USERS ADD COLUMN PICTURE BLOB;"},
         }},
        {25,
         {
             {createTableAsAt("PARTKITITEM")},
             {"ALTER TABLE PART ADD COLUMN PARTKIT BOOLEAN DEFAULT (0);"},
             {"ALTER TABLE PARTINVENTORY ADD COLUMN PARTKIT BOOLEAN DEFAULT (0);"},
             {"ALTER TABLE MOVEMENT ADD COLUMN PARTKIT BOOLEAN DEFAULT (0);"},
         }},
        {26,
         {
             {"ALTER TABLE MOVEMENT ADD COLUMN PARTKITITEM BOOLEAN DEFAULT (0);"},
             {"ALTER TABLE POITEMS ADD COLUMN PARTKIT BOOLEAN DEFAULT (0);"},
             {"ALTER TABLE PART ADD COLUMN PARTKITITEM BOOLEAN DEFAULT (0);"},
         }},
        {27,
         {
             {"ALTER TABLE PEOPLE ADD COLUMN ACCOUNT VARCHAR REFERENCES LIST (VALUE) ON DELETE "
              "RESTRICT ON UPDATE CASCADE;"},
             {"ALTER TABLE VEHICLE ADD COLUMN ACCOUNT VARCHAR REFERENCES LIST (VALUE) ON DELETE "
              "RESTRICT ON UPDATE CASCADE;"},
             {"ALTER TABLE TIRES ADD COLUMN ACCOUNT VARCHAR REFERENCES LIST (VALUE) ON DELETE "
              "RESTRICT ON UPDATE CASCADE;"},
             {"ALTER TABLE TRIP ADD COLUMN ACCOUNT VARCHAR REFERENCES LIST (VALUE) ON DELETE "
              "RESTRICT ON UPDATE CASCADE;"},
             {"ALTER TABLE ACCIDENT ADD COLUMN ACCOUNT VARCHAR REFERENCES LIST (VALUE) ON DELETE "
              "RESTRICT ON UPDATE CASCADE;"},
             {"ALTER TABLE BREAKDOWN ADD COLUMN ACCOUNT VARCHAR REFERENCES LIST (VALUE) ON DELETE "
              "RESTRICT ON UPDATE CASCADE;"},
             {"ALTER TABLE FUEL ADD COLUMN ACCOUNT VARCHAR REFERENCES LIST (VALUE) ON DELETE "
              "RESTRICT ON UPDATE CASCADE;"},
             {"ALTER TABLE PURCHASEORDER ADD COLUMN ACCOUNT VARCHAR REFERENCES LIST (VALUE) ON "
              "DELETE RESTRICT ON UPDATE CASCADE;"},
             {"ALTER TABLE SERVICE ADD COLUMN ACCOUNT VARCHAR REFERENCES LIST (VALUE) ON DELETE "
              "RESTRICT ON UPDATE CASCADE;"},
             {"ALTER TABLE WORKORDER ADD COLUMN ACCOUNT VARCHAR REFERENCES LIST (VALUE) ON DELETE "
              "RESTRICT ON UPDATE CASCADE;"},
             {"ALTER TABLE EXPENSE ADD COLUMN ACCOUNT VARCHAR REFERENCES LIST (VALUE) ON DELETE "
              "RESTRICT ON UPDATE CASCADE;"},
             {"ALTER TABLE INCOME ADD COLUMN ACCOUNT VARCHAR REFERENCES LIST (VALUE) ON DELETE "
              "RESTRICT ON UPDATE CASCADE;"},
         }},
        {28,
         {
             {"ALTER TABLE PARTUSED ADD COLUMN PARTKIT BOOLEAN DEFAULT (0);"},
             {"ALTER TABLE MAINTENANCE ADD COLUMN [GROUP] VARCHAR REFERENCES LIST (VALUE) ON "
              "DELETE RESTRICT ON UPDATE CASCADE;"},
             {"ALTER TABLE SERVICE ADD COLUMN [GROUP] VARCHAR REFERENCES LIST (VALUE) ON DELETE "
              "RESTRICT ON UPDATE CASCADE;"},
             {"ALTER TABLE SERVICEITEM ADD COLUMN [GROUP] VARCHAR REFERENCES LIST (VALUE) ON "
              "DELETE RESTRICT ON UPDATE CASCADE;"},
             {"ALTER TABLE TRAVELORDER ADD COLUMN DATE DATE;"},
         }},
        {29,
         {
             {"ALTER TABLE INCOME ADD COLUMN PARTCOST DOUBLE;"},
             {"ALTER TABLE INCOME ADD COLUMN MATERIALCOST DOUBLE;"},
             {"ALTER TABLE INCOME ADD COLUMN LABORCOST DOUBLE;"},
             {"ALTER TABLE INCOME ADD COLUMN EXTRACOST DOUBLE;"},
             {"ALTER TABLE INCOME ADD COLUMN TAXABLE1 BOOLEAN;"},
             {"ALTER TABLE INCOME ADD COLUMN TAXABLE2 BOOLEAN;"},
             {"ALTER TABLE INCOME ADD COLUMN TAXABLE3 BOOLEAN;"},
             {"ALTER TABLE INCOME ADD COLUMN TAXABLE4 BOOLEAN;"},
             {"ALTER TABLE INCOME ADD COLUMN TAXABLE5 BOOLEAN;"},
             {"ALTER TABLE INCOME ADD COLUMN TAXABLE6 BOOLEAN;"},
             {"ALTER TABLE PARTNER ADD COLUMN PARTCOST DOUBLE;"},
             {"ALTER TABLE PARTNER ADD COLUMN MATERIALCOST DOUBLE;"},
             {"ALTER TABLE PARTNER ADD COLUMN LABORCOST DOUBLE;"},
             {"ALTER TABLE PARTNER ADD COLUMN OTHERCOST DOUBLE;"},
             {"ALTER TABLE PARTNER ADD COLUMN DISCOUNTCOST DOUBLE;"},
             {"ALTER TABLE PARTNER ADD COLUMN FREIGHTCOST DOUBLE;"},
             {"ALTER TABLE PARTNER ADD COLUMN EXTRACOST DOUBLE;"},
             {"ALTER TABLE PARTNER ADD COLUMN PERCENT1 BOOLEAN;"},
             {"ALTER TABLE PARTNER ADD COLUMN PERCENT2 BOOLEAN;"},
             {"ALTER TABLE PARTNER ADD COLUMN PERCENT3 BOOLEAN;"},
             {"ALTER TABLE PARTNER ADD COLUMN PERCENT4 BOOLEAN;"},
             {"ALTER TABLE PARTNER ADD COLUMN PERCENT5 BOOLEAN;"},
             {"ALTER TABLE PARTNER ADD COLUMN PERCENT6 BOOLEAN;"},
         }},
        {30,
         {
             {"ALTER TABLE SERVICE ADD COLUMN SYMPTOM VARCHAR REFERENCES LIST (VALUE) ON DELETE "
              "RESTRICT ON UPDATE CASCADE;"},
             {"ALTER TABLE SERVICE ADD COLUMN CAUSE VARCHAR REFERENCES LIST (VALUE) ON DELETE "
              "RESTRICT ON UPDATE CASCADE;"},
         }},
        {31,
         {
             {"ALTER TABLE REMINDER ADD COLUMN RUN BOOLEAN;"},
         }},
        {32,
         {
             {"ALTER TABLE VEHICLE ADD COLUMN ALARM1 DOUBLE;"},
             {"ALTER TABLE VEHICLE ADD COLUMN ALARM2 DOUBLE;"},
         }},
        {33,
         {
             {createTableAsAt("CONSUMPTIONS",
                              {"CONSUMED", "UNITPRICE", "COST", "EQUIPMENT", "REMINDER"})},
         }},
        {34,
         {
             {"ALTER TABLE CONSUMPTIONS ADD COLUMN CONSUMED DOUBLE;"},
             {"ALTER TABLE CONSUMPTIONS ADD COLUMN UNITPRICE DOUBLE;"},
             {"ALTER TABLE CONSUMPTIONS ADD COLUMN COST DOUBLE;"},
             {"ALTER TABLE CONSUMPTIONS ADD COLUMN EQUIPMENT VARCHAR REFERENCES LIST (VALUE) ON "
              "DELETE RESTRICT ON UPDATE CASCADE;"},
             {"ALTER TABLE CONSUMPTIONS ADD COLUMN REMINDER DATE;"},
         }},
        {35,
         {
             depreciationInserts(),
             {"INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('29', 'Low_5.3', 1);",
              "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('29', 'Medium_5.3', 1);",
              "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('29', 'High_5.3', 1);"},
         }},
        {36,
         {
             {"ALTER TABLE REMINDER ADD COLUMN GAUGE VARCHAR;"},
         }},
        {37,
         {
             {"ALTER TABLE VEHICLE ADD COLUMN CO2 INTEGER;"},
             {"ALTER TABLE FUEL ADD COLUMN CO2AVERAGE DOUBLE;"},
             {"ALTER TABLE FUEL ADD COLUMN CO2WEIGTH DOUBLE;"},
         }},
        {38,
         {
             {"ALTER TABLE SERVICE ADD COLUMN UNPLANNED BOOLEAN DEFAULT (0);"},
             {"ALTER TABLE EXPENSE ADD COLUMN UNPLANNED BOOLEAN DEFAULT (0);"},
         }},
        {39,
         {
             {"INSERT INTO SETTINGS (PARAMETER, VALUE) VALUES ('WEBUSERID', ' ');"},
         }},
        {40,
         {
             {"ALTER TABLE NOTE ADD COLUMN CONFIRMED BOOLEAN DEFAULT (0);"},
             {"ALTER TABLE WORKORDER ADD COLUMN SID VARCHAR;"},
             {"ALTER TABLE WORKORDER ADD COLUMN MID VARCHAR;"},
         }},
        {41,
         {
             {"ALTER TABLE ACCIDENT ADD COLUMN CASETYPE INTEGER;"},
             {"ALTER TABLE ACCIDENT ADD COLUMN OWNCOST DOUBLE;"},
             {"ALTER TABLE ACCIDENT ADD COLUMN INSURANCECOST DOUBLE;"},
             {"ALTER TABLE ACCIDENT ADD COLUMN OTHERCOST DOUBLE;"},
         }},
        {42,
         {
             {createTableAsAt("FLEET")},
         }},
        {43,
         {
             {"ALTER TABLE USERS ADD COLUMN FLEETAPPROVAL BOOLEAN DEFAULT (1);"},
         }},
    };
}

} // namespace

// Joins the groups into one flat list in the order written, which is the order runUpgradeStep
// executes them in. The groups have no effect of their own: they are not separate transactions,
// and a failure in the last one undoes the first as well. Step 21 has no groups and gives an empty
// list, so just its version changes.
QStringList UpgradeStep::statements() const {
    QStringList all;
    // Appending one QStringList to another adds its strings one by one, so the result stays a
    // plain list of statements. Empty groups add nothing.
    for (const QStringList& group : groups)
        all << group;
    return all;
}

// The span refers to storage that lives until the program ends and is not changed after it is
// built, so callers may keep the span, or a pointer to one of its steps, while a whole chain runs.
std::span<const UpgradeStep> upgradeSteps() {
    // Initialised on the first call, and by one thread even if several arrive together. If
    // buildSteps throws, the variable stays uninitialised and the next call tries again, so the
    // error returns on each call instead of leaving an empty table.
    static const std::vector<UpgradeStep> steps = buildSteps();
    return steps;
}

// Returns null when there is nothing to run, which is how the loop in upgradeDatabaseFile ends:
// after step 43 the version is 44, beyond the table. A missing DBVERSION, passed as 0, and a
// version newer than the table knows also give null, so null does not by itself mean that the file
// is up to date.
const UpgradeStep* upgradeStepFrom(int version) {
    const std::span<const UpgradeStep> steps = upgradeSteps();
    // The size is cast to int so that the comparison is signed; compared as unsigned, a negative
    // version would turn into a huge number. The lower bound also keeps version - 1 from going
    // below zero in the index.
    if (version < 1 || version > static_cast<int>(steps.size()))
        return nullptr;
    // Version 7 gives steps[6], the step with from 7. This relies on the numbering having no gaps:
    // if an entry were missing, the step found would carry a higher from than the file's version,
    // and runUpgradeStep would refuse it in its DBVERSION check.
    return &steps[static_cast<std::size_t>(version - 1)];
}

// Takes the version to store, not the step's number: runUpgradeStep passes step.from + 1, so step
// 30 writes '31'. An UPDATE changes nothing when the row is missing, but the step has by then read
// DBVERSION and matched it, so the row exists. The number is written as plain decimal digits, the
// form the next step's check compares with.
QString setVersionStatement(int version) {
    return QStringLiteral("UPDATE SETTINGS SET VALUE='%1' WHERE PARAMETER='DBVERSION'")
        .arg(version);
}
