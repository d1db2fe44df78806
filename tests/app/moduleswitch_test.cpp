/*
 * Drives the module switch against a window that only records its calls, a real database and
 * scripted dialogs, then checks the log, the session and the datasets. A test inserts its rows,
 * calls ready() so that the open datasets see them, sets the vehicle, settings or a page with
 * unsaved edits, queues the dialogs it expects, and only then clicks. The order of log entries
 * shows the order of the switch's steps, and expectTidy() checks that a switch ends cleanly even
 * when it was refused or failed. One test runs without the fixture and checks the static tables
 * that the switch works from.
 */
#include "app/moduleswitch.h"

#include "app/moduletable.h"
#include "app/pages.h"
#include "base/odometer.h"
#include "base/settingskeys.h"
#include "data/dbmodule.h"

#include "moduleshell.h"

#include <QRegularExpression>

#include <functional>
#include <set>
#include <string>

namespace {

// The apostrophe would end a quoted SQL literal, so a query built by pasting this name into its
// text would fail or select the wrong rows.
const QString kOBrien = QStringLiteral("O'Brien's car");

class ModuleSwitchTest : public ModuleShellTest {
protected:
    ModuleSwitchTest() {
        // The base fixture has already opened the datasets, so these two rows do not show in them
        // until ready() reads again.
        for (const char* v : {"O'Brien's car", "Other"})
            sql("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES (?, 1)", {v});
        leave = std::make_unique<PageLeave>(*app, host);
        modules = std::make_unique<ModuleSwitch>(*app, *leave, host);
        // Logged in as the administrator, whose module list holds them all.
        app->session.UserIsAdmin = true;
    }

    // Reads every dataset with a text of its own again, now that the test's
    // rows are in.
    void ready() {
        // Needed after each change made through sql(): an open dataset keeps the rows it read
        // before.
        for (const auto& ds : app->db.datasets())
            if (!ds->sql().isEmpty())
                ds->open(app->db.connection());
    }
    // The last page selected, -1 for none.
    int lastPage() const {
        // The anchor keeps out entries that merely contain the word. mid(5) cuts off "page " with
        // its blank, so "page 38" gives 38.
        const QStringList pages = host.log.filter(QRegularExpression(QStringLiteral("^page ")));
        return pages.isEmpty() ? -1 : pages.last().mid(5).toInt();
    }
    // Only queues the expected dialog, so it has to be called before the click. If the warning
    // never comes, expectTidy() finds it still pending.
    void expectNoVehicleWarning() {
        dialogs.expectMessage(QStringLiteral("Vehicle"),
                              QStringLiteral("Please select a vehicle!"));
    }
    // The switch ended with the page area shown and the cursor restored.
    void expectTidy() {
        // The fake window adds one to waits in beginWait and takes one off in endWait, so 0 means
        // that the calls were paired on whichever path the switch took.
        EXPECT_TRUE(host.workareaVisible);
        EXPECT_EQ(host.waits, 0);
        EXPECT_EQ(dialogs.pending(), 0u);
    }

    FakePage page;
    // Members are destroyed in reverse order: the switch goes first, then the leave protocol it
    // was built on, and last the page that tests register with that protocol.
    std::unique_ptr<PageLeave> leave;
    std::unique_ptr<ModuleSwitch> modules;
};

TEST(ModuleTableTest, TheTablesAgreeWithEachOtherAndTheDataModule) {
    std::set<std::string> memberKeys, handlers;
    for (const SwitchMember& m : switchMembers()) {
        SCOPED_TRACE(m.button);
        // insert().second is false for a value already in the set, so a key or handler name used
        // twice fails here.
        EXPECT_TRUE(memberKeys.insert(m.key).second);
        EXPECT_TRUE(handlers.insert(m.handler).second);
        EXPECT_EQ(std::string(m.handler), std::string(m.button) + "Click");
        // Comparing addresses proves that the lookup returns this very entry and not another one
        // with the same name.
        EXPECT_EQ(findSwitchMember(QLatin1String(m.handler)), &m);
        EXPECT_EQ(findSwitchMemberByKey(QLatin1String(m.key)), &m);
        int pages = 0;
        for (const SwitchStep& s : m.steps) {
            if (s.kind == SwitchStepKind::Page)
                ++pages;
            // Reload steps may stand only in members marked as vehicle bound, which are refused
            // while no vehicle is selected.
            if (s.kind == SwitchStepKind::Reload) {
                EXPECT_TRUE(m.vehicleBound);
            }
        }
        // An ordinary member selects exactly one page. A special one has no page step in its table
        // entry.
        EXPECT_EQ(pages, m.special == SwitchSpecial::None ? 1 : 0);
        // Both are set or both are null: the button that starts a record and the dataset belonging
        // to it come as a pair.
        EXPECT_EQ(m.newButton == nullptr, m.newDataset == nullptr);
    }
    // Adding or removing a member means changing this number too.
    EXPECT_EQ(switchMembers().size(), 47u);

    // One member for every page key, and a Home button for each.
    std::set<std::string> pageKeyNames;
    for (const PageKey& k : pageKeys()) {
        pageKeyNames.insert(k.key);
        EXPECT_NE(findHomeHandler(QLatin1String(k.homeButton)), nullptr) << k.homeButton;
        EXPECT_EQ(findPageKey(QLatin1String(k.key)), &k);
    }
    // Comparing whole sets catches both a page key without a member and a member without a page
    // key.
    EXPECT_EQ(pageKeyNames, memberKeys);

    for (const HomeHandler& h : homeHandlers()) {
        for (const LeaveTest& t : h.tests) {
            if (t.kind == LeaveTest::Kind::Changes) {
                EXPECT_NE(t.query, nullptr) << t.name;
            }
            // In a full handler each test lists Cancel buttons; in the others no test has any.
            EXPECT_EQ(t.cancels.empty(), !h.full) << h.handler << " " << t.name;
        }
        for (const auto* steps : {&h.final, &h.closing, &h.onError}) {
            for (const LeaveStep& s : *steps) {
                if (s.kind == LeaveStep::Kind::Close) {
                    EXPECT_NE(s.dataset, nullptr) << s.name;
                }
            }
        }
    }

    for (const SwitchShortcut& s : switchShortcuts()) {
        // Without this check a misspelt name on both sides would pass the next line, because two
        // null results are equal.
        EXPECT_NE(switchFor(QLatin1String(s.button)), nullptr) << s.button;
        EXPECT_EQ(switchFor(QLatin1String(s.button)), findSwitchMember(QLatin1String(s.runs)));
    }
    // The left menu's module shortcuts run what their buttons say.
    for (const LeftMenuButton& b : leftMenuButtons()) {
        // Left menu buttons that switch no module give null and are skipped.
        if (const SwitchMember* m = switchFor(QLatin1String(b.name))) {
            EXPECT_STREQ(m->button, b.runs);
        }
    }
    EXPECT_EQ(switchFor(u"btnExit"), nullptr);
}

TEST_F(ModuleSwitchTest, VehicleBoundModulesNeedAVehicle) {
    const struct {
        const char* button;
        const char* key; // nullptr: refused
        // Last page selected. A refused switch ends on page 0 with the caption of btnHome1, while
        // the active module keeps its old key.
        int page;
    } cases[] = {
        {"mbtn31", nullptr, 0},         {"leftfuel", nullptr, 0}, {"mbtn21", nullptr, 0},
        {"btnTravelOrder", nullptr, 0}, {"mbtn47", "site", 38},   {"mbtn10", "people", 12},
        {"btnSearch", "search", 42},
    };
    // Keeps the switch from clicking a New button on the lists that are empty here.
    app->ini.set(keys::AutoFirstRecord, false);
    ready();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        app->session.ActiveModule = QStringLiteral("expense");
        host.log.clear();
        if (!c.key)
            expectNoVehicleWarning();

        // True means that the button belongs to the switch, not that the module was changed:
        // refused cases return it as well. btnExit below gives false.
        EXPECT_TRUE(modules->click(QLatin1String(c.button)));
        EXPECT_EQ(app->session.ActiveModule,
                  c.key ? QLatin1String(c.key) : QLatin1String("expense"));
        EXPECT_EQ(lastPage(), c.page);
        EXPECT_EQ(host.log.filter(QStringLiteral("caption ")).last(),
                  c.key ? QStringLiteral("caption ") + QLatin1String(c.button)
                        : QStringLiteral("caption btnHome1"));
        expectTidy();
    }
    EXPECT_FALSE(modules->click(QStringLiteral("btnExit")));
}

TEST_F(ModuleSwitchTest, PendingEditsAnsweredNoChangeNothing) {
    ready();
    leave->registerPage(QStringLiteral("btnHome7"), page);
    // An enabled Save button is what marks the page as having unsaved edits, and it makes the
    // switch ask before leaving.
    page.enabledSaves = QStringList{QStringLiteral("btnSaveExpense")};
    app->session.ActiveModule = QStringLiteral("expense");
    host.vehicle = kOBrien;
    expectQuestion(Dialogs::No);

    modules->click(QStringLiteral("mbtn47"));
    EXPECT_EQ(app->session.ActiveModule, QStringLiteral("expense"));
    EXPECT_FALSE(app->session.ModulesLeft);
    EXPECT_EQ(lastPage(), -1);
    EXPECT_TRUE(host.log.filter(QStringLiteral("caption")).isEmpty());
    EXPECT_FALSE(host.logged(QStringLiteral("run LoadSiteLists")));
    // No leaves the edits in place, so no Cancel button may have been pressed.
    EXPECT_TRUE(page.cancelled.isEmpty());
    expectTidy();
}

// The whole shape once: hide and wait, leave, prepare with the vehicle bound,
// page and caption, key, show and restore.
TEST_F(ModuleSwitchTest, TheVehicleIsBoundToTheQueryNotPastedIntoIt) {
    // Two rows for this vehicle and one for another: a count of 2 below shows that the reload
    // filters by vehicle.
    sql("INSERT INTO EXPENSE (NAME, VEHICLEID) VALUES ('e1', ?)", {kOBrien});
    sql("INSERT INTO EXPENSE (NAME, VEHICLEID) VALUES ('e2', ?)", {kOBrien});
    sql("INSERT INTO EXPENSE (NAME, VEHICLEID) VALUES ('e3', 'Other')");
    ready();
    host.vehicle = kOBrien;

    modules->click(QStringLiteral("mbtn32"));
    const Dataset& expenses = dataset("tblExpense");
    ASSERT_EQ(expenses.recordCount(), 2);
    for (int i = 0; i < expenses.recordCount(); ++i)
        EXPECT_EQ(expenses.row(i).value(u"VEHICLEID").toString(), kOBrien);
    // The name must reach the query as a bound value, so no part of it may appear in the SQL text.
    EXPECT_FALSE(expenses.sql().contains(QStringLiteral("O'Brien")));
    EXPECT_EQ(app->session.ActiveModule, QStringLiteral("expense"));
    // The whole log is compared, so a step added, dropped or moved in this member needs a change
    // here. No New click appears because the list has rows.
    EXPECT_EQ(host.log, (QStringList{"wait", "hide workarea", "check all1", "run DBGrid10CellClick",
                                     "run LoadExpenseLists", "page 10", "caption mbtn32",
                                     "show workarea", "end wait"}));
}

TEST_F(ModuleSwitchTest, NewRecordOnAnEmptyListFollowsAutoFirstRecord) {
    const struct {
        bool autoFirst;
        bool withSite;
        bool newRecord;
    } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.autoFirst) + std::to_string(c.withSite));
        sql("DELETE FROM SITE");
        if (c.withSite)
            sql("INSERT INTO SITE (NAME) VALUES ('Depot')");
        ready();
        app->ini.set(keys::AutoFirstRecord, c.autoFirst);
        host.log.clear();

        modules->click(QStringLiteral("mbtn47"));
        // indexOf gives -1 when the button was not clicked. The check for at > 0 below also keeps
        // at - 1 within the list.
        const qsizetype at = host.log.indexOf(QStringLiteral("click btnNewSite"));
        EXPECT_EQ(at >= 0, c.newRecord);
        if (at > 0) {
            EXPECT_EQ(host.log.at(at - 1), QStringLiteral("show workarea"));
            EXPECT_GT(at, host.log.indexOf(QStringLiteral("page 38")));
        }
        EXPECT_EQ(app->session.ActiveModule, QStringLiteral("site"));
        expectTidy();
    }
}

// From three fill-ups on the Main page's summaries are made again: the
// fill-ups' (FuelStat), then the odometer box's from the vehicle's readings,
// shown before the lists are loaded.
TEST_F(ModuleSwitchTest, FuelCountsTheVehiclesFillUps) {
    // The summaries need three fill-ups: 0 rows start a new record, 2 rows do neither, and 3 rows
    // make the summaries.
    const struct {
        int rows;
        bool summaries;
        bool newRecord;
    } cases[] = {{0, false, true}, {2, false, false}, {3, true, false}};
    // Three rows would reach the threshold by themselves, so counting them by mistake would make
    // the cases with 0 and 2 rows fail.
    for (int i = 0; i < 3; ++i) // another vehicle's fill-ups do not count
        sql("INSERT INTO FUEL (VEHICLEID, ODOMETER) VALUES ('Other', ?)", {i});
    sql("INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
        "(?, 1500, '2026-03-01', 'Fuel'), (?, 3000, '2026-03-02', 'Trip')",
        {kOBrien, kOBrien});
    // Dashes stand for an untouched box: if they are still there after the click, the box was not
    // made again.
    const odoregister::BoxTexts planted{"-", "-", "-", "-", "-"};
    const odoregister::BoxTexts summary{"1500", "1500", "source:  Fuel", "3000", "source:  Trip"};
    host.vehicle = app->session.working.vehicle = kOBrien;
    // Writes into the same log as the window, so that the moment the box is shown can be compared
    // with the routines run around it.
    app->session.working.boxChanged = [this] { host.log << QStringLiteral("box shown"); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        sql("DELETE FROM FUEL WHERE VEHICLEID=?", {kOBrien});
        for (int i = 0; i < c.rows; ++i)
            sql("INSERT INTO FUEL (VEHICLEID, ODOMETER) VALUES (?, ?)", {kOBrien, i});
        ready();
        host.log.clear();
        // Planted again for each case, so that no summary from an earlier pass is taken for a new
        // one.
        app->session.working.box = planted;

        modules->click(QStringLiteral("mbtn31"));
        EXPECT_EQ(dataset("tblFuel").recordCount(), c.rows);
        EXPECT_EQ(host.logged(QStringLiteral("run FuelStat")), c.summaries);
        EXPECT_EQ(app->session.working.box, c.summaries ? summary : planted);
        EXPECT_EQ(host.logged(QStringLiteral("box shown")), c.summaries);
        if (c.summaries) {
            const qsizetype shown = host.log.indexOf(QStringLiteral("box shown"));
            EXPECT_LT(host.log.indexOf(QStringLiteral("run FuelStat")), shown);
            EXPECT_LT(shown, host.log.indexOf(QStringLiteral("run LoadFuelLists")));
        }
        EXPECT_EQ(host.logged(QStringLiteral("click btnNewFuel")), c.newRecord);
        if (c.newRecord) {
            // The new record is started before the fuel lists are loaded. Were LoadFuelLists not
            // run at all, its index of -1 would fail the comparison too.
            EXPECT_LT(host.log.indexOf(QStringLiteral("click btnNewFuel")),
                      host.log.indexOf(QStringLiteral("run LoadFuelLists")));
        }
        EXPECT_EQ(lastPage(), 2);
        EXPECT_EQ(app->session.ActiveModule, QStringLiteral("fuel"));
        expectTidy();
    }
}

// Nothing happens, not even the question of the open page.
TEST_F(ModuleSwitchTest, FleetWithFleetManagementOffOnlySaysSo) {
    ready();
    leave->registerPage(QStringLiteral("btnHome7"), page);
    page.enabledSaves = QStringList{QStringLiteral("btnSaveExpense")};
    app->session.ActiveModule = QStringLiteral("expense");
    host.vehicle = kOBrien;
    dialogs.expectMessage(QStringLiteral("Messages"),
                          QStringLiteral("Fleet management function is disabled!"));

    modules->click(QStringLiteral("btnFleet"));
    // Not even the wait is logged, so the refusal comes before the page area is hidden.
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_EQ(app->session.ActiveModule, QStringLiteral("expense"));
    expectTidy();
}

TEST_F(ModuleSwitchTest, FleetApprovalIsTheLoggedInUsersOwn) {
    sql("INSERT INTO USERS (USERNAME, FLEETAPPROVAL) VALUES ('O''Brien', 1)");
    sql("INSERT INTO USERS (USERNAME, FLEETAPPROVAL) VALUES ('Smith', 0)");
    ready();
    app->ini.set(keys::FleetManagement, true);
    host.vehicle = kOBrien;
    const struct {
        const char* user;
        bool approver;
    } cases[] = {{"O'Brien", true}, {"Smith", false}, {"O'Brien", true}, {"nobody", false}};
    // The order matters: Smith and nobody each follow an approver, so a flag left over from the
    // user before would show. The user nobody has no row in USERS and counts as no approver.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        // CurrentUser stays O'Brien throughout, so the false result for Smith shows that the
        // approval is looked up by StatusUser.
        app->session.StatusUser = QLatin1String(c.user);
        modules->click(QStringLiteral("btnFleet"));
        EXPECT_EQ(app->session.FleetApprover, c.approver);
        EXPECT_EQ(app->session.ActiveModule, QStringLiteral("fleet"));
        EXPECT_EQ(lastPage(), 44);
        expectTidy();
    }
}

TEST_F(ModuleSwitchTest, TiresGiveTheVehicleOneWheelConfiguration) {
    // T1 is free, T2 is mounted on the current vehicle and T3 on another. The mounted list must
    // therefore hold just T2, and the available list one tire.
    sql("INSERT INTO TIRES (TIREID, PURDATE, INACTIVE, MOUNTED) VALUES ('T1', '2025-01-01', 0, 0)");
    sql("INSERT INTO TIRES (TIREID, PURDATE, INACTIVE, MOUNTED, VEHICLE) "
        "VALUES ('T2', '2025-01-01', 0, 1, ?)",
        {kOBrien});
    sql("INSERT INTO TIRES (TIREID, PURDATE, INACTIVE, MOUNTED, VEHICLE) "
        "VALUES ('T3', '2025-01-01', 0, 1, 'Other')");
    ready();
    host.vehicle = app->session.working.vehicle = kOBrien;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // The second visit is a day later. A MODIFIEDON still at 5 March and a count of 1 show
        // that it neither added a configuration nor touched the first.
        clock.set(QDateTime(QDate(2026, 3, 5 + pass), QTime(7, 8, 9)));
        modules->click(QStringLiteral("mbtn33"));
        EXPECT_EQ(app->session.ActiveModule, QStringLiteral("tires"));
        expectTidy();
    }
    Statement st = app->db.connection().prepare(QStringLiteral(
        "SELECT COUNT(*), MAX(CREATEDBY), MAX(MODIFIEDON), MAX(ENABLED1) FROM TIRECONFIG "
        "WHERE VEHICLEID=?"));
    st.bind(1, kOBrien);
    // A query of aggregates without GROUP BY returns one row even when nothing matches, so the
    // count below is what proves that a configuration exists.
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(0).toInt64(0), 1);
    EXPECT_EQ(st.value(1).toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(st.value(2).toString(), QStringLiteral("2026-03-05 07:08:09"));
    EXPECT_EQ(st.value(3).toInt64(0), 1); // the table's default stands

    const Dataset& mounted = dataset("qryTireMounted");
    ASSERT_EQ(mounted.recordCount(), 1);
    EXPECT_EQ(mounted.row(0).value(u"TIREID").toString(), QStringLiteral("T2"));
    EXPECT_EQ(dataset("qryTireAvailable").recordCount(), 1);
    EXPECT_TRUE(host.logged(QStringLiteral("click btnRefreshTireConfig")));
}

TEST_F(ModuleSwitchTest, TheVehicleModuleMovesToTheCurrentVehicle) {
    ready();
    // Both buttons run the same member, which is why the caption is mbtn30 for either.
    for (const char* button : {"mbtn30", "btnAddVehicle"}) {
        SCOPED_TRACE(button);
        // Resets the cursor, so that the second button cannot pass on the position the first one
        // left.
        dataset("tblVehicle").first();
        host.vehicle = QStringLiteral("Other");
        host.log.clear();
        modules->click(QLatin1String(button));
        EXPECT_EQ(dataset("tblVehicle").value(u"IDNAME").toString(), QStringLiteral("Other"));
        EXPECT_TRUE(host.logged(QStringLiteral("check vehicleall")));
        EXPECT_TRUE(host.logged(QStringLiteral("caption mbtn30")));
        EXPECT_FALSE(host.logged(QStringLiteral("click btnNewVehicle")));
        EXPECT_EQ(lastPage(), 1);
        EXPECT_EQ(app->session.ActiveModule, QStringLiteral("vehicle"));
        expectTidy();
    }
    // Without vehicles the list starts a new one.
    sql("DELETE FROM VEHICLE");
    ready();
    // No vehicle is selected either, yet the New click shows that this module opens without one.
    host.vehicle.clear();
    modules->click(QStringLiteral("mbtn30"));
    EXPECT_TRUE(host.logged(QStringLiteral("click btnNewVehicle")));
}

TEST_F(ModuleSwitchTest, SomeStepsRunWhateverTheOutcome) {
    ready();
    // Parts used without a vehicle: refused, and the recurring parts' list
    // is emptied anyway.
    expectNoVehicleWarning();
    modules->click(QStringLiteral("mbtn40"));
    EXPECT_TRUE(host.logged(QStringLiteral("run CloseRecurringParts")));

    // Trip: the income transfer is disabled although the page refuses.
    leave->registerPage(QStringLiteral("btnHome7"), page);
    page.enabledSaves = QStringList{QStringLiteral("btnSaveExpense")};
    app->session.ActiveModule = QStringLiteral("expense");
    // Drops the entries of the refused switch above, so that the next check sees only what the
    // Trip button did.
    host.log.clear();
    expectQuestion(Dialogs::No);
    modules->click(QStringLiteral("mbtn34"));
    EXPECT_TRUE(host.logged(QStringLiteral("disable btnTransferTripIncome")));
    EXPECT_EQ(app->session.ActiveModule, QStringLiteral("expense"));
    expectTidy();
}

TEST_F(ModuleSwitchTest, AnErrorEndsTheSwitchUnderItsOwnName) {
    const struct {
        const char* button;
        const char* calledBy;
        std::function<void()> breakIt;
    } cases[] = {
        {"mbtn30", "mbtn30Click", [this] { dataset("tblVehicle").close(); }},
        {"mbtn32", "mbtn32Click", [this] { sql("ALTER TABLE EXPENSE RENAME TO EXPENSE_OLD"); }},
    };
    host.vehicle = kOBrien;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ready();
        // Has to follow ready(), which would open a closed dataset again.
        c.breakIt();
        app->session.ActiveModule.clear();
        host.log.clear();
        dialogs.expectMessage({}, {});
        modules->click(QLatin1String(c.button));
        // The report names the handler of the member that failed, the button's name with "Click"
        // added.
        EXPECT_EQ(app->report.CalledBy(), QLatin1String(c.calledBy));
        // Cleared before the click, so an empty key shows that a failed switch never sets its
        // module as the active one.
        EXPECT_TRUE(app->session.ActiveModule.isEmpty());
        EXPECT_TRUE(host.log.filter(QStringLiteral("caption")).isEmpty());
        expectTidy();
    }
}

TEST_F(ModuleSwitchTest, TheLeftMenusHomeShowsTheMainPageOnlyWhenLeft) {
    ready();
    modules->lefthomeClick();
    // With no module active there is nothing to leave, and selecting page 0 is the only call.
    EXPECT_EQ(host.log, QStringList{QStringLiteral("page 0")});

    leave->registerPage(QStringLiteral("btnHome7"), page);
    page.enabledSaves = QStringList{QStringLiteral("btnSaveExpense")};
    app->session.ActiveModule = QStringLiteral("expense");
    host.log.clear();
    expectQuestion(Dialogs::No);
    modules->lefthomeClick();
    EXPECT_EQ(lastPage(), -1);

    // The Save button is still enabled after the No, so the question comes a second time. The log
    // is not cleared in between, but the check above found no page in it yet.
    expectQuestion(Dialogs::Yes);
    modules->lefthomeClick();
    EXPECT_EQ(lastPage(), 0);
    EXPECT_TRUE(host.logged(QStringLiteral("caption btnHome1")));
}

} // namespace
