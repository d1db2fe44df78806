// The statements that read or write the rows of one vehicle (or one person)
// search an index instead of reading the whole table, and a file made
// without those indexes gets them when it is opened, keeping its DBVERSION.
//
// The statements are taken from the code that issues them: each case runs
// the real routine against a small database while the engine reports every
// statement it starts, and the plan of each of those is checked. Statements
// built inside a window's page are listed once, naming the routine.

#include "data/dbmodule.h"
#include "data/schema.h"
#include "data/schemaindexes.h"

#include "app/moduletable.h"
#include "app/pages.h"
#include "base/consumption.h"
#include "base/fullstat.h"
#include "base/odometer.h"
#include "base/texttable.h"
#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/newdatabase.h"
#include "data/tables/tabledef.h"
#include "fuel/fillup.h"
#include "fuel/fuelgrids.h"
#include "masterdata/documentfile.h"
#include "reminders/reminders.h"
#include "reminders/reminderscan.h"
#include "support/startedstatements.h"
#include "support/tempfolder.h"
#include "ui/gridsort.h"
#include "ui/listfilters.h"
#include "vehicles/subrecords.h"
#include "vehicles/vehiclepayments.h"
#include "vehicles/vehiclepictures.h"
#include "vehicles/vehiclerecord.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

const QString kVehicle = QStringLiteral("V-1");

// Each text of `started` once, simplified, in the order of its first start.
// Statements that have a plan over tables: reads, changes and deletes.
bool readsRows(const QString& sql) {
    static const QRegularExpression verb(QStringLiteral("^(SELECT|UPDATE|DELETE)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    return verb.match(sql).hasMatch();
}

QStringList planOf(Connection& db, const QString& sql) {
    Statement st = db.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    QStringList lines;
    while (st.step())
        lines << st.value(3).toString();
    return lines;
}

// What is wrong with the plan of a statement that should find its rows
// through an index; empty when nothing is.
QString planFault(const QStringList& plan) {
    static const QRegularExpression scan(QStringLiteral("^SCAN (?!CONSTANT ROW)"));
    static const QRegularExpression search(
        QStringLiteral("^SEARCH \\S+ USING (COVERING INDEX|INDEX|INTEGER PRIMARY KEY|PRIMARY "
                       "KEY)"));
    bool searches = false;
    for (const QString& line : plan) {
        if (scan.match(line).hasMatch())
            return QStringLiteral("reads a whole table: ") + line;
        searches = searches || search.match(line).hasMatch();
    }
    return searches ? QString() : QStringLiteral("searches no index: ") + plan.join(" | ");
}

class QueryPlanTest : public ::testing::Test {
protected:
    QueryPlanTest() {
        createDatabase(file, QStringLiteral("pw"), 1000);
        addPageDatasets(dm);
        dm.connect(file);
        Connection& db = dm.connection();
        db.exec(QStringLiteral(
            "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('1', 'Diesel', 1);"
            "INSERT INTO VEHICLE (IDNAME, FUELTYPE1, ACTIVE) VALUES ('V-1', 'Diesel', 1);"
            "INSERT INTO VEHICLE (IDNAME, FUELTYPE1, ACTIVE) VALUES ('V-2', 'Diesel', 1);"
            "INSERT INTO FUEL (VEHICLEID, FUELTYPE, DATE, ODOMETER, QUANTITY, FULL) VALUES "
            "('V-1', 'Diesel', '2024-01-01', 1000, 40, 1), "
            "('V-1', 'Diesel', '2024-01-15', 1600, 38, 1), "
            "('V-1', 'Diesel', '2024-02-01', 2200, 41, 1);"
            "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
            "('V-1', 1000, '2024-01-01', 'Fuel'), ('V-1', 2200, '2024-02-01', 'Fuel');"));
    }

    // Opens a dataset of its own with the statement, the vehicle bound.
    void openForVehicle(const QString& sql) {
        Dataset ds(QStringLiteral("probe"), QString());
        ds.setSql(sql, {{QStringLiteral(":vehicle"), Value(kVehicle)}});
        ds.open(dm.connection());
    }

    TempFolder folder;
    QString file = folder.file(QStringLiteral("Rodavo.db3"));
    Tdbmodule dm;
    FormatSettings fs;
    TextTable texts;
};

TEST_F(QueryPlanTest, PerVehicleStatementsSearchAnIndex) {
    Connection& db = dm.connection();
    const odoregister::Stamp stamp{QStringLiteral("admin"),
                                   QDateTime(QDate(2024, 3, 1), QTime(12, 0))};
    const struct {
        const char* routine;
        std::function<void()> run;
    } cases[] = {
        // The fill-up's save and the Main page's summaries.
        {"FuelStat", [&] { FuelStat(db, kVehicle, fs); }},
        {"FuelAverage",
         [&] {
             ConsumptionParams params;
             params.fuelType1 = QStringLiteral("Diesel");
             params.round = roundingByPattern(QStringLiteral("0.00"), fs);
             ASSERT_TRUE(FuelAverage(db, kVehicle, params));
         }},
        {"FuelAverageFrom",
         [&] {
             db.exec(QStringLiteral(
                 "INSERT INTO FUEL (VEHICLEID, FUELTYPE, DATE, ODOMETER, QUANTITY, FULL) VALUES "
                 "('V-1', 'Diesel', '2024-02-15', 2800, 39, 1)"));
             ConsumptionParams params;
             params.fuelType1 = QStringLiteral("Diesel");
             params.round = roundingByPattern(QStringLiteral("0.00"), fs);
             ASSERT_TRUE(FuelAverageFrom(db, kVehicle, params, 2800).ran);
         }},
        {"FuelAverageNew",
         [&] { FuelAverageNew(db, kVehicle, QStringLiteral("Diesel"), QString()); }},
        {"proposeMileage", [&] { proposeMileage(db, kVehicle, QStringLiteral("1800"), fs); }},
        {"checkConsumptionAlarms", [&] { checkConsumptionAlarms(db, kVehicle, 1); }},
        {"odometerSummary (CalcOdo)",
         [&] { odoregister::odometerSummary(db, kVehicle, {}, texts, fs); }},
        {"registerReading",
         [&] {
             odoregister::registerReading(db, {kVehicle, 2300, QStringLiteral("Fuel")}, stamp);
         }},
        {"deleteVehicleReadings", [&] { odoregister::deleteVehicleReadings(db, kVehicle); }},
        {"vehiclerecord::highestReading", [&] { vehiclerecord::highestReading(db, kVehicle); }},
        {"vehiclerecord::deleteVehicle",
         [&] {
             Statement id = db.prepare(QStringLiteral("SELECT ID FROM VEHICLE WHERE IDNAME='V-2'"));
             ASSERT_TRUE(id.step());
             vehiclerecord::deleteVehicle(db, id.value(0).toInt64(0), QStringLiteral("V-2"));
         }},
        // The lists of one vehicle's records.
        {"vehiclerecord::vehicleRecordsSql",
         [&] {
             for (const DatasetDefinition* r : vehiclerecord::vehicleRecordLists())
                 openForVehicle(vehiclerecord::vehicleRecordsSql(*r));
         }},
        {"subrecords::vehicleRowsSql",
         [&] {
             for (const subrecords::KindDef& def : subrecords::kinds())
                 openForVehicle(subrecords::vehicleRowsSql(def));
         }},
        {"vehiclepictures::pictureListSql",
         [&] { openForVehicle(vehiclepictures::pictureListSql()); }},
        {"vehiclepayments::paymentListSql",
         [&] { openForVehicle(vehiclepayments::paymentListSql()); }},
        // Title sorts of the vehicle-bound lists; the fill-up save sorts its
        // list by ODOMETER.
        {"titleClick",
         [&] {
             // The rules the pages declare.
             for (const PageRegistration& r : pageRegistrations()) {
                 for (const GridSortRule* rule : r.gridSorts) {
                     if (rule->currentVehicleOnly)
                         titleClick(dm, *rule, u"ID", kVehicle);
                 }
             }
             titleClick(dm, kFuelSort, u"ODOMETER", kVehicle);
         }},
        {"resortChanged",
         [&] {
             titleClick(dm, kFuelSort, u"ODOMETER", kVehicle);
             resortChanged(dm, kFuelSort, u"ODOMETER", kVehicle, {1, 2});
         }},
        {"applyThreeWayFilter (All)",
         [&] {
             for (const PageRegistration& r : pageRegistrations()) {
                 const std::optional<RecordDeclaration> d =
                     r.declaration ? std::optional(r.declaration()) : std::nullopt;
                 if (!d || !d->filter || d->filter->scope != FilterScope::Vehicle)
                     continue;
                 const ThreeWayFilter f{d->dataset, d->filter->flag, d->filter->scope};
                 applyThreeWayFilter(dm, f, FilterChoice::All, {kVehicle, QString()});
             }
         }},
        {"documentfile::listSql (the vehicle's documents)",
         [&] {
             openForVehicle(documentfile::listSql(true, false));
             openForVehicle(documentfile::listSql(true, true));
         }},
        // ModuleSwitch::reload: a module's list read again for the vehicle,
        // and the Tires entry: the vehicle's wheel configuration.
        {"ModuleSwitch::reload",
         [&] {
             for (const SwitchMember& m : switchMembers()) {
                 for (const SwitchStep& step : m.steps) {
                     if (step.kind == SwitchStepKind::Reload)
                         openForVehicle(QStringLiteral("SELECT * FROM ") +
                                        QLatin1String(step.dataset->table) +
                                        QStringLiteral(" WHERE VEHICLEID=:vehicle"));
                 }
             }
             openForVehicle(QStringLiteral("SELECT * FROM TIRECONFIG WHERE VEHICLEID=:vehicle"));
         }},
        // OdometerPage's and AccessoriesPage's lists.
        {"page lists",
         [&] {
             openForVehicle(QStringLiteral("SELECT * FROM ODOREADING WHERE VEHICLEID = :vehicle"));
             openForVehicle(QStringLiteral("SELECT * FROM ACCESSORY WHERE VEHICLEID = :vehicle"));
         }},
        // A fill-up changed and deleted through its dataset (applyUpdates).
        {"Dataset::applyUpdates",
         [&] {
             Dataset& fuel = dm.dataset(u"tblFuel");
             fuel.close();
             fuel.setSql(QStringLiteral("SELECT * FROM FUEL WHERE VEHICLEID=:vehicle"),
                         {{QStringLiteral(":vehicle"), Value(kVehicle)}});
             fuel.open(db);
             fuel.edit();
             fuel.setValue(u"COST", Value(55.5));
             fuel.post();
             fuel.applyUpdates(db);
             fuel.deleteRecord();
             fuel.applyUpdates(db);
         }},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.routine);
        const StartedStatements log(db);
        c.run();
        int checked = 0;
        for (const QString& sql : log.eachOnce()) {
            if (!readsRows(sql))
                continue;
            ++checked;
            const QString fault = planFault(planOf(db, sql));
            EXPECT_TRUE(fault.isEmpty()) << sql.toStdString() << "\n  " << fault.toStdString();
        }
        EXPECT_GT(checked, 0) << "the routine issued no statement";
    }
}

// A new reading's duplicate test and the search for the fill-ups above a
// change go straight to the odometer, not through all the vehicle's rows.
TEST_F(QueryPlanTest, OdometerSearchesUseTheOdometerIndex) {
    Connection& db = dm.connection();
    for (const char* sql :
         {"SELECT 1 FROM ODOREADING WHERE VEHICLEID = ? AND DATE = ? AND ODOMETER = ? AND "
          "SOURCE = ? LIMIT 1",
          "SELECT ID FROM FUEL WHERE VEHICLEID = ?1 AND ODOMETER >= ?2 ORDER BY ODOMETER, ID"}) {
        SCOPED_TRACE(sql);
        const QString plan = planOf(db, QString::fromLatin1(sql)).join(QStringLiteral(" | "));
        EXPECT_TRUE(plan.contains(QStringLiteral("_VEHICLEID_ODOMETER"))) << plan.toStdString();
        EXPECT_TRUE(plan.contains(QStringLiteral("ODOMETER"))) << plan.toStdString();
    }
}

// The statements of a fill-up's save that must not walk all the vehicle's
// rows: the search for the point the recomputation starts again from and the
// read of the fill-ups from there go straight to the odometer; the per fuel
// type totals read the fuel type index alone, never the rows.
TEST_F(QueryPlanTest, SaveStatementsUseTheirIndex) {
    Connection& db = dm.connection();
    ConsumptionParams params;
    params.fuelType1 = QStringLiteral("Diesel");
    params.fuelType2 = QStringLiteral("LPG");
    params.round = roundingByPattern(QStringLiteral("0.00"), fs);
    ASSERT_TRUE(FuelAverage(db, kVehicle, params));
    const struct {
        const char* routine;
        std::function<void()> run;
        const char* statement; // the statements of the routine to check
        const char* plan;      // what their plans must name
    } cases[] = {
        {"FuelAverageFrom",
         [&] {
             db.exec(QStringLiteral(
                 "INSERT INTO FUEL (VEHICLEID, FUELTYPE, DATE, ODOMETER, QUANTITY, FULL) VALUES "
                 "('V-1', 'Diesel', '2024-02-15', 2800, 39, 1)"));
             ASSERT_FALSE(FuelAverageFrom(db, kVehicle, params, 2800).whole);
         },
         "ODOMETER (<|>=) \\?", "USING INDEX IX_FUEL_VEHICLEID_ODOMETER (VEHICLEID=? AND ODOMETER"},
        {"FuelAverageNew",
         [&] { FuelAverageNew(db, kVehicle, QStringLiteral("Diesel"), QStringLiteral("LPG")); },
         "^SELECT", "USING COVERING INDEX IX_FUEL_VEHICLEID_FUELTYPE_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.routine);
        const StartedStatements log(db);
        c.run();
        const QRegularExpression statement(QString::fromLatin1(c.statement));
        int checked = 0;
        for (const QString& sql : log.eachOnce()) {
            if (!statement.match(sql).hasMatch())
                continue;
            ++checked;
            const QString plan = planOf(db, sql).join(QStringLiteral(" | "));
            EXPECT_TRUE(plan.contains(QLatin1String(c.plan)))
                << sql.toStdString() << "\n  " << plan.toStdString();
        }
        EXPECT_GT(checked, 0) << "the routine issued no such statement";
    }
}

// The cost figures sum the fill-ups per fuel type, the cost rows per module
// and the services (all types or some) from indexes that hold what they read, and a vehicle's
// highest reading is taken from the odometer index: none of them reads the rows. The due-item scan
// reads the services and cost rows with due items through the indexes that hold only those, for one
// vehicle through those of the vehicle's.
TEST_F(QueryPlanTest, CostSumsTheCurrentOdometerAndTheScanReadTheirIndex) {
    Connection& db = dm.connection();
    const auto fullStat = [&] {
        (void)MakeFullStat(
            db,
            {kVehicle, {}, QStringLiteral("100"), QStringLiteral("0.00"), QStringLiteral("EUR")},
            fs);
    };
    const auto fullStatOfTypes = [&] {
        FullStatInput input{
            kVehicle, {}, QStringLiteral("100"), QStringLiteral("0.00"), QStringLiteral("EUR")};
        input.switches.Vs10 = false;
        input.switches.Vs6 = input.switches.Vs8 = true;
        (void)MakeFullStat(db, input, fs);
    };
    const auto scan = [&] {
        reminderscan::Input input;
        input.today = QDate(2024, 3, 1);
        (void)reminderscan::scan(db, texts, fs, input);
    };
    const auto vehicleScan = [&] {
        reminderscan::Input input;
        input.today = QDate(2024, 3, 1);
        input.onlyVehicle = kVehicle;
        (void)reminderscan::scan(db, texts, fs, input);
    };
    const struct {
        const char* routine;
        std::function<void()> run;
        const char* statement;
        const char* plan;
    } cases[] = {
        {"MakeFullStat", fullStat, "FROM FUEL WHERE FUELTYPE",
         "USING COVERING INDEX IX_FUEL_VEHICLEID_FUELTYPE_ID_COST_"},
        {"MakeFullStat", fullStat, "FROM EXPENSE WHERE VEHICLEID",
         "USING COVERING INDEX IX_EXPENSE_VEHICLEID_MID_ID_TOTAL"},
        {"MakeFullStat", fullStat, "FROM SERVICE WHERE VEHICLEID",
         "USING COVERING INDEX IX_SERVICE_VEHICLEID_COSTS"},
        {"MakeFullStat of some service types", fullStatOfTypes, "FROM SERVICE WHERE VEHICLEID",
         "USING COVERING INDEX IX_SERVICE_VEHICLEID_COSTS"},
        {"currentOdometer", [&] { EXPECT_EQ(reminders::currentOdometer(db, kVehicle), 2200); },
         "FROM ODOREADING", "USING COVERING INDEX IX_ODOREADING_VEHICLEID_ODOMETER"},
        {"scan", scan, "FROM \"SERVICE\"", "SCAN SERVICE USING INDEX IX_SERVICE_ID"},
        {"scan", scan, "FROM \"EXPENSE\"", "SCAN EXPENSE USING INDEX IX_EXPENSE_ID"},
        {"vehicle scan", vehicleScan, "FROM \"SERVICE\"",
         "SEARCH SERVICE USING INDEX IX_SERVICE_DUE_VEHICLEID"},
        {"vehicle scan", vehicleScan, "FROM \"EXPENSE\"",
         "SEARCH EXPENSE USING INDEX IX_EXPENSE_DUE_VEHICLEID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        const StartedStatements log(db);
        c.run();
        int checked = 0;
        for (const QString& sql : log.eachOnce()) {
            if (!sql.contains(QLatin1String(c.statement)))
                continue;
            ++checked;
            const QString plan = planOf(db, sql).join(QStringLiteral(" | "));
            EXPECT_TRUE(plan.contains(QLatin1String(c.plan)))
                << sql.toStdString() << "\n  " << plan.toStdString();
        }
        EXPECT_GT(checked, 0) << c.routine << " issued no such statement";
    }
}

// TRAINING and PENALTY are listed per person (PersonRecordsPage::openFor).
TEST_F(QueryPlanTest, PerPersonListsSearchAnIndex) {
    for (const char* table : {"TRAINING", "PENALTY"}) {
        SCOPED_TRACE(table);
        const QString sql =
            QStringLiteral("SELECT * FROM ") + QLatin1String(table) + " WHERE PERSON=:person";
        const QString fault = planFault(planOf(dm.connection(), sql));
        EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
    }
}

// A whole-table read is what the plan check has to catch.
TEST_F(QueryPlanTest, TheCheckCatchesAWholeTableRead) {
    Connection& db = dm.connection();
    EXPECT_FALSE(planFault(planOf(db, QStringLiteral("SELECT * FROM FUEL"))).isEmpty());
    EXPECT_FALSE(
        planFault(planOf(db, QStringLiteral("SELECT * FROM FUEL WHERE NOTE = ?"))).isEmpty());
    db.exec(QStringLiteral("DROP INDEX IX_FUEL_VEHICLEID"));
    EXPECT_FALSE(
        planFault(planOf(db, QStringLiteral("SELECT * FROM FUEL WHERE VEHICLEID = ?"))).isEmpty());
}

// Every column that names a vehicle has an index, except where it is unique
// (and so indexed by the engine already); every index names a column its
// table has.
TEST(SchemaIndexes, EveryVehicleLinkHasAnIndex) {
    QSet<QString> indexed, names;
    for (const IndexDef& index : allIndexes()) {
        const QString where = QString::fromLatin1(index.table) + u'.' + QLatin1String(index.column);
        const TableDef* table = findTable(QString::fromLatin1(index.table));
        EXPECT_TRUE(table && table->findColumn(QString::fromLatin1(index.column)))
            << where.toStdString();
        std::vector<const char*> further{index.column2};
        further.insert(further.end(), index.more.begin(), index.more.end());
        for (const char* column : further) {
            if (column) {
                EXPECT_TRUE(table && table->findColumn(QString::fromLatin1(column)))
                    << where.toStdString() << " " << column;
            }
        }
        EXPECT_FALSE(names.contains(indexName(index))) << where.toStdString() << " twice";
        names.insert(indexName(index));
        indexed.insert(where);
    }
    for (const TableDef* table : allTables()) {
        for (const ColumnDef& column : table->columns) {
            const bool namesVehicle =
                QLatin1String(column.name) == QLatin1String("VEHICLEID") ||
                (column.isLink() && QLatin1String(column.link.table) == QLatin1String("VEHICLE"));
            const QString where =
                QString::fromLatin1(table->name) + u'.' + QLatin1String(column.name);
            if (namesVehicle && !column.unique) {
                EXPECT_TRUE(indexed.contains(where)) << where.toStdString();
            }
        }
    }
    EXPECT_EQ(createIndexStatement(IndexDef{"FUEL", "VEHICLEID"}),
              QStringLiteral(
                  R"(CREATE INDEX IF NOT EXISTS "IX_FUEL_VEHICLEID" ON "FUEL" ("VEHICLEID"))"));
}

// A vehicle's list read without ORDER BY comes in the order its rows were
// stored, as it did when the whole table was read, also where another
// column would sort them otherwise.
TEST_F(QueryPlanTest, AVehicleListKeepsTheStoredOrder) {
    Connection& db = dm.connection();
    db.exec(
        QStringLiteral("INSERT INTO FUEL (VEHICLEID, ODOMETER) VALUES ('V-2', 900), ('V-1', 500);"
                       "INSERT INTO ODOREADING (VEHICLEID, ODOMETER) VALUES ('V-1', 400);"
                       "INSERT INTO EXPENSE (VEHICLEID, MID, SID) VALUES "
                       "('V-1', 3, 1), ('V-1', 1, 1), ('V-1', 2, 1);"));
    const auto ids = [&](const QString& sql) {
        Statement st = db.prepare(sql);
        st.bind(QStringLiteral(":vehicle"), Value(kVehicle));
        QList<qint64> read;
        while (st.step())
            read << st.value(st.columnCount() - 1).toInt64(0);
        return read;
    };
    for (const QString& sql :
         {QStringLiteral("SELECT *, ID FROM FUEL WHERE VEHICLEID = :vehicle"),
          QStringLiteral("SELECT *, ID FROM ODOREADING WHERE VEHICLEID = :vehicle"),
          vehiclepayments::paymentListSql().replace(QStringLiteral("SELECT *"),
                                                    QStringLiteral("SELECT *, ID"))}) {
        SCOPED_TRACE(sql.toStdString());
        QList<qint64> read = ids(sql);
        EXPECT_GE(read.size(), 3);
        QList<qint64> stored = read;
        std::sort(stored.begin(), stored.end());
        EXPECT_EQ(read, stored);
    }
}

// ---- existing files get the indexes when they are opened -----------------

QStringList indexesOf(const QString& path) {
    Connection db;
    db.open(path, Connection::OpenMode::ReadOnly);
    Statement st = db.prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='index' AND name LIKE 'IX\\_%' ESCAPE '\\' "
        "ORDER BY name"));
    QStringList names;
    while (st.step())
        names << st.value(0).toString();
    return names;
}

QString storedVersion(const QString& path) {
    Connection db;
    db.open(path, Connection::OpenMode::ReadOnly);
    Statement st =
        db.prepare(QStringLiteral("SELECT VALUE FROM SETTINGS WHERE PARAMETER='DBVERSION'"));
    return st.step() ? st.value(0).toString() : QString();
}

QStringList allIndexNames() {
    QStringList names;
    for (const IndexDef& index : allIndexes())
        names << indexName(index);
    names.sort();
    return names;
}

class OpenAddsIndexesTest : public ::testing::Test {
protected:
    // A file as older programs made it: the current tables, none of the
    // indexes; `change` runs on it afterwards.
    void makeFileWithoutIndexes(const QString& change = {}) {
        createDatabase(file, QStringLiteral("pw"), 1000);
        Connection db;
        db.open(file);
        for (const IndexDef& index : allIndexes())
            db.exec(QStringLiteral("DROP INDEX ") + indexName(index));
        if (!change.isEmpty())
            db.exec(change);
    }

    TempFolder folder;
    QString file = folder.file(QStringLiteral("Rodavo.db3"));
};

TEST_F(OpenAddsIndexesTest, ANewFileHasThemFromTheSchema) {
    createDatabase(file, QStringLiteral("pw"), 1000);
    EXPECT_EQ(indexesOf(file), allIndexNames());
}

TEST_F(OpenAddsIndexesTest, OpeningAddsTheMissingOnesAndKeepsTheVersion) {
    makeFileWithoutIndexes(QStringLiteral("CREATE INDEX IX_FUEL_VEHICLEID ON FUEL (VEHICLEID)"));
    ASSERT_EQ(indexesOf(file), QStringList{QStringLiteral("IX_FUEL_VEHICLEID")});

    Tdbmodule dm;
    dm.connect(file);
    EXPECT_TRUE(dm.connected());
    dm.disconnect();

    EXPECT_EQ(indexesOf(file), allIndexNames());
    EXPECT_EQ(storedVersion(file), QString::number(latestSchemaVersion()));
}

// A file of an older version is the upgrade's, which runs on it next; the
// indexes come at the first open after it.
TEST_F(OpenAddsIndexesTest, AFileOfAnotherVersionIsLeftAsItIs) {
    makeFileWithoutIndexes(QStringLiteral("UPDATE SETTINGS SET VALUE='43' WHERE "
                                          "PARAMETER='DBVERSION'"));
    Tdbmodule dm;
    dm.connect(file);
    dm.disconnect();
    EXPECT_EQ(indexesOf(file), QStringList{});
    EXPECT_EQ(storedVersion(file), QStringLiteral("43"));
}

// A file that cannot be written now opens without them; a later open that
// can write adds them.
TEST_F(OpenAddsIndexesTest, AFileThatCannotBeWrittenOpensWithoutThem) {
    makeFileWithoutIndexes();
    {
        Connection readOnly;
        readOnly.open(file, Connection::OpenMode::ReadOnly);
        EXPECT_FALSE(addMissingIndexes(readOnly));
    }
    EXPECT_EQ(indexesOf(file), QStringList{});
    {
        Connection writer;
        writer.open(file);
        writer.exec(QStringLiteral("BEGIN IMMEDIATE"));
        Tdbmodule dm;
        EXPECT_NO_THROW(dm.connect(file));
        EXPECT_TRUE(dm.connected());
        dm.disconnect();
        writer.exec(QStringLiteral("ROLLBACK"));
    }
    EXPECT_EQ(indexesOf(file), QStringList{});

    Tdbmodule dm;
    dm.connect(file);
    dm.disconnect();
    EXPECT_EQ(indexesOf(file), allIndexNames());
    // With every index there, nothing is written, so a read-only open is complete.
    Connection readOnly;
    readOnly.open(file, Connection::OpenMode::ReadOnly);
    EXPECT_TRUE(addMissingIndexes(readOnly));
}

// Any other failure is an error: the connection is closed again and no index
// of the failed transaction stays.
TEST_F(OpenAddsIndexesTest, AnotherFailureIsThrownAndAddsNothing) {
    makeFileWithoutIndexes(QStringLiteral("DROP TABLE WORKORDER"));
    Tdbmodule dm;
    try {
        dm.connect(file);
        ADD_FAILURE() << "no error";
    } catch (const ESQLDatabaseError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("WORKORDER"))) << e.what();
    }
    EXPECT_FALSE(dm.connected());
    EXPECT_EQ(indexesOf(file), QStringList{});
}

} // namespace
