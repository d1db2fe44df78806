#include "data/dbmodule.h"

#include "core/exceptions.h"
#include "costs/costsdatasets.h"
#include "data/changelamp.h"
#include "data/newdatabase.h"
#include "data/tables/tabledef.h"
#include "depreciation/depreciationdatasets.h"
#include "fuel/fueldatasets.h"
#include "masterdata/masterdatasets.h"
#include "messages/messagesdatasets.h"
#include "support/tempfolder.h"
#include "tires/tiresdatasets.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class DbModuleTest : public ::testing::Test {
protected:
    DbModuleTest() {
        createDatabase(file, QStringLiteral("pw"), 1000);
        db.add({&fuel::tblFuel, &costs::tblExpense, &tires::qryCostTire,
                &depreciation::tblDepreciation, &masterdata::tblList});
        db.connect(file);
    }

    void commitFromAnotherConnection() {
        Connection other;
        other.open(file);
        other.exec(QStringLiteral("UPDATE SETTINGS SET VALUE='1' WHERE PARAMETER='USERLOG'"));
    }

    TempFolder folder;
    QString file = folder.file(QStringLiteral("Rodavo.db3"));
    Tdbmodule db;
};

} // namespace

TEST(DbModuleDefinitions, TheModulesOwnAreNamedOnceOverAnExistingTable) {
    std::set<std::string> names;
    for (const DatasetDefinition* d : Tdbmodule::ownDefinitions()) {
        SCOPED_TRACE(d->name);
        EXPECT_TRUE(names.insert(d->name).second);
        if (*d->table) {
            EXPECT_NE(findTable(QString::fromLatin1(d->table)), nullptr);
        }
    }
}

// A folder's datasets join the module's own in the order given, each once;
// a second definition of a name the module has is refused, and those that
// the code opens itself are not opened at the login.
TEST(DbModuleDefinitions, AddedDatasetsAreFoundByDefinitionAndNameOnce) {
    Tdbmodule db;
    const std::size_t own = db.datasets().size();
    db.add({&fuel::tblFuel, &messages::tblMessageSending});
    db.add({&fuel::tblFuel});
    ASSERT_EQ(db.datasets().size(), own + 2);
    EXPECT_EQ(&db.dataset(fuel::tblFuel), &db.dataset(u"tblFuel"));
    EXPECT_EQ(db.datasets()[own]->name(), QStringLiteral("tblFuel"));
    EXPECT_EQ(db.definitions()[own], &fuel::tblFuel);
    EXPECT_THROW(db.dataset(costs::tblExpense), EDatabaseError);

    static constexpr DatasetDefinition otherFuel{"tblFuel", "SELECT * FROM FUEL", "FUEL"};
    EXPECT_THROW(db.add({&otherFuel}), EDatabaseError);
    EXPECT_EQ(db.datasets().size(), own + 2);

    const QStringList atLogin = db.openedAtLogin();
    EXPECT_TRUE(atLogin.contains(QStringLiteral("tblFuel")));
    EXPECT_TRUE(atLogin.contains(QStringLiteral("tblActiveVehicle")));
    for (const char* onDemand : {"tblMessageSending", "tblSettings", "tblLog"})
        EXPECT_FALSE(atLogin.contains(QLatin1String(onDemand))) << onDemand;
}

TEST_F(DbModuleTest, EveryQueryOpensOnANewDatabase) {
    db.openAll();
    EXPECT_EQ(db.dataset(u"tblSettings").recordCount(), 9);
    EXPECT_EQ(db.dataset(u"tblModuleID").recordCount(), 37);
    EXPECT_EQ(db.dataset(u"tblDepreciation").recordCount(), 60);
    EXPECT_EQ(db.dataset(u"tblFuel").recordCount(), 0);
    EXPECT_TRUE(db.dataset(u"tblDepreciation").options().locateByKey);
    EXPECT_TRUE(db.dataset(u"tblList").options().autoApply);
    EXPECT_FALSE(db.dataset(u"qryCertificateFuel").isOpen()); // no text of its own
    EXPECT_THROW(db.dataset(u"tblNoSuch"), EDatabaseError);
}

TEST_F(DbModuleTest, CostTireShowsTireCostsOnly) {
    Connection other;
    other.open(file);
    other.exec(QStringLiteral("INSERT INTO EXPENSE (NAME, MID) VALUES ('tire', 4), ('fuel', 5), "
                              "('none', NULL)"));
    db.open({"qryCostTire", "tblExpense"});
    EXPECT_EQ(db.dataset(u"qryCostTire").recordCount(), 1);
    EXPECT_EQ(db.dataset(u"qryCostTire").value(u"NAME"), Value("tire"));
    EXPECT_EQ(db.dataset(u"tblExpense").recordCount(), 3);
}

TEST_F(DbModuleTest, RefreshAllRereadsOpenDatasetsExceptTheActiveVehicleList) {
    db.open({"tblVehicle", "tblActiveVehicle"});
    Connection other;
    other.open(file);
    other.exec(QStringLiteral("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('ABC-123', 1)"));
    db.RefreshAll();
    EXPECT_EQ(db.dataset(u"tblVehicle").recordCount(), 1);
    EXPECT_EQ(db.dataset(u"tblActiveVehicle").recordCount(), 0);
    EXPECT_FALSE(db.dataset(u"tblFuel").isOpen());
}

TEST_F(DbModuleTest, LampTurnsRedOnlyForAnotherConnectionsCommit) {
    db.openAll();
    db.RefreshAll();
    ChangeLamp lamp;
    EXPECT_EQ(lamp.colour(), ChangeLamp::Grey);
    EXPECT_EQ(lamp.tick(db), ChangeLamp::Green);

    // A commit of this program's own keeps the lamp green.
    Dataset& settings = db.dataset(u"tblSettings");
    ASSERT_TRUE(settings.locate(u"PARAMETER", Value("HIDEDBPATH")));
    settings.edit();
    settings.setValue(u"VALUE", Value("1"));
    settings.post();
    settings.applyUpdates(db.connection());
    db.markSeen();
    EXPECT_EQ(lamp.tick(db), ChangeLamp::Green);

    commitFromAnotherConnection();
    EXPECT_EQ(lamp.tick(db), ChangeLamp::Red);
    EXPECT_EQ(lamp.tick(db), ChangeLamp::Red);

    db.RefreshAll();
    EXPECT_EQ(lamp.tick(db), ChangeLamp::Green);
}

TEST_F(DbModuleTest, AnErrorSwitchesTheLampOffKeepingItsColour) {
    db.RefreshAll();
    ChangeLamp lamp;
    commitFromAnotherConnection();
    EXPECT_EQ(lamp.tick(db), ChangeLamp::Red);
    db.disconnect();
    EXPECT_THROW(lamp.tick(db), Exception);
    EXPECT_FALSE(lamp.enabled());
    db.connect(file);
    db.RefreshAll();
    EXPECT_EQ(lamp.tick(db), ChangeLamp::Red);
}

// A refresh that fails stops there: the datasets after it keep their rows,
// the data version is not taken as seen, and the failure goes to the sink
// under RefreshAll instead of on to the caller.
TEST_F(DbModuleTest, ARefreshThatFailsIsReportedAsRefreshAllAndStopsThere) {
    db.connection().exec(QStringLiteral("CREATE TABLE SCRATCH (A INTEGER)"));
    Dataset& first = db.dataset(u"tblVehicle"); // refreshed first
    first.setSql(QStringLiteral("SELECT * FROM SCRATCH"));
    first.open(db.connection());
    db.open({"qryVehicle"});
    db.markSeen();
    const std::int64_t seen = db.LastDataVersion();
    {
        Connection other;
        other.open(file);
        other.exec(QStringLiteral("DROP TABLE SCRATCH"));
        other.exec(QStringLiteral("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('ABC-123', 1)"));
    }

    QStringList reported;
    db.setErrorSink([&](const QString& errClass, const QString& message, const QString& calledBy) {
        reported << calledBy << errClass << message;
    });
    EXPECT_NO_THROW(db.RefreshAll());
    ASSERT_EQ(reported.size(), 3);
    EXPECT_EQ(reported[0], QStringLiteral("RefreshAll"));
    EXPECT_EQ(reported[1], QStringLiteral("ESQLDatabaseError"));
    EXPECT_TRUE(reported[2].contains(QStringLiteral("SCRATCH"))) << reported[2].toStdString();
    EXPECT_EQ(db.dataset(u"qryVehicle").recordCount(), 0);
    EXPECT_EQ(db.LastDataVersion(), seen);
}

// A page's own query is the page's alone (the module does not name it), yet
// Refresh, the announcement of a commit and a disconnect reach it as they
// reach the module's datasets, until the page lets go of it.
TEST_F(DbModuleTest, OwnQueriesAreReachedLikeTheModulesOwnWhileHeld) {
    std::shared_ptr<Dataset> reread = db.ownQuery(QStringLiteral("qryAdHoc"));
    std::shared_ptr<Dataset> skipped =
        db.ownQuery(QStringLiteral("qryAdHoc"), Tdbmodule::RefreshAllRule::Skip);
    EXPECT_NE(reread.get(), skipped.get());
    EXPECT_EQ(db.dataset(u"tblVehicle").name(), QStringLiteral("tblVehicle"));
    EXPECT_THROW(db.dataset(u"qryAdHoc"), EDatabaseError);
    for (Dataset* ds : {reread.get(), skipped.get()}) {
        ds->setSql(QStringLiteral("SELECT * FROM VEHICLE"));
        ds->open(db.connection());
    }
    {
        Connection other;
        other.open(file);
        other.exec(QStringLiteral("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('ABC-123', 1)"));
    }
    db.RefreshAll();
    EXPECT_EQ(reread->recordCount(), 1);
    EXPECT_EQ(skipped->recordCount(), 0);

    // The program's own commit: the held query is told its rows are stale.
    int told = 0;
    const int listener = skipped->listen(
        [&](Dataset::Change change) { told += change == Dataset::Change::Stale ? 1 : 0; });
    db.connection().exec(QStringLiteral("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('XY-9', 1)"));
    db.announceCommits();
    EXPECT_EQ(told, 1);
    skipped->unlisten(listener);

    // A query let go of is forgotten; the one still held is closed with the
    // connection.
    skipped.reset();
    EXPECT_NO_THROW(db.RefreshAll());
    db.disconnect();
    EXPECT_FALSE(reread->isOpen());
}
