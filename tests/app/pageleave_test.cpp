/*
 * Drives PageLeave, the code that takes the user from a module page back to the main page, against
 * a fake host, fake pages and scripted dialog answers. A test sets session.ActiveModule, pending
 * edits and the answers, then calls LeaveModules or homeClick. Results are read from the return
 * value, session.ModulesLeft, the host's log, the Cancel buttons the page recorded and the rows
 * still cached. Answers must be queued before the call, and loops clear the log so that one case
 * cannot pass on another's entries.
 */
#include "app/pageleave.h"

#include "app/moduletable.h"
#include "base/settingskeys.h"
#include "core/exceptions.h"

#include "moduleshell.h"

#include <set>
#include <stdexcept>
#include <vector>

namespace {

class PageLeaveTest : public ModuleShellTest {
protected:
    PageLeaveTest() {
        app->db.openAll();
        leave = std::make_unique<PageLeave>(*app, host);
    }

    // A pending row in a query's cache.
    void pendingRow(const char* query) {
        // The dataset must hold no cached change on entry, since exactly one is expected
        // afterwards. The ASSERT ends only this helper, so a calling test would carry on after a
        // failure.
        Dataset& ds = dataset(query);
        ds.append();
        ds.post();
        ASSERT_EQ(ds.changeCount(), 1);
    }
    // Needs both the page switch and the caption in the log. It looks at everything logged since
    // the last clear, so a caller that loops has to clear the log first.
    bool mainPageShown() const {
        return host.logged(QStringLiteral("page 0")) &&
               host.logged(QStringLiteral("caption btnHome1"));
    }

    // Declared before leave, so it is destroyed after it: a registered page outlives the object it
    // was registered with.
    FakePage page;
    std::unique_ptr<PageLeave> leave;
};

TEST_F(PageLeaveTest, NothingOpenedYetLetsGoAtOnce) {
    // Starts from false so that the true expected below can only come from the call.
    app->session.ModulesLeft = false;
    EXPECT_TRUE(leave->LeaveModules());
    EXPECT_TRUE(app->session.ModulesLeft);
    EXPECT_TRUE(host.log.isEmpty());
}

TEST_F(PageLeaveTest, AnUnsavedExpenseIsDroppedOnlyAfterAYes) {
    const struct {
        const char* name;
        bool confirm;
        std::optional<Dialogs::Button> answer;
        bool left;
        QStringList cancelled;
    } cases[] = {
        {"asked, No", true, Dialogs::No, false, {}},
        // The test's own Cancel, then the final one.
        {"asked, Yes", true, Dialogs::Yes, true, {"btnCancelExpense", "btnCancelExpense"}},
        {"not asked", false, std::nullopt, true, {"btnCancelExpense"}},
    };
    leave->registerPage(QStringLiteral("btnHome7"), page);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With ConfirmNoSave off no answer is queued, and the single Cancel expected is the final
        // one.
        app->ini.set(keys::ConfirmNoSave, c.confirm);
        app->session.ActiveModule = QStringLiteral("expense");
        page.enabledSaves = QStringList{QStringLiteral("btnSaveExpense")};
        // One page serves all three cases; without this, the second case's two entries would still
        // be there in the third, which expects one.
        page.cancelled.clear();
        host.log.clear();
        if (c.answer)
            expectQuestion(*c.answer);

        EXPECT_EQ(leave->LeaveModules(), c.left);
        EXPECT_EQ(app->session.ModulesLeft, c.left);
        EXPECT_EQ(page.cancelled, c.cancelled);
        EXPECT_EQ(mainPageShown(), c.left);
        // Leaving does not reset ActiveModule, even when the main page is shown.
        EXPECT_EQ(app->session.ActiveModule, QStringLiteral("expense"));
        EXPECT_EQ(host.waits, 0);
        EXPECT_EQ(dialogs.pending(), 0u);
    }
}

// The trip is dropped and the page left at the first Yes; the trip stops are
// a question of their own, and No to it keeps them but not the page.
TEST_F(PageLeaveTest, TripStopsAreAskedForAfterTheTripWasDropped) {
    leave->registerPage(QStringLiteral("btnHome12"), page);
    app->session.ActiveModule = QStringLiteral("trip");
    page.enabledSaves = QStringList{QStringLiteral("btnSaveTrip")};
    pendingRow("tblTripStop");
    // The order matters: Yes answers for the trip and No for its stops. btnCancelTrip is then
    // expected once, not twice as in the expense case, because No to the stops is followed by no
    // further Cancel.
    expectQuestion(Dialogs::Yes);
    expectQuestion(Dialogs::No);

    EXPECT_TRUE(leave->LeaveModules());
    EXPECT_EQ(page.cancelled, QStringList{QStringLiteral("btnCancelTrip")});
    EXPECT_EQ(dataset("tblTripStop").changeCount(), 1);
    EXPECT_TRUE(mainPageShown());
    EXPECT_EQ(host.waits, 0);
}

// The short Home buttons ask every question before anything is dropped.
TEST_F(PageLeaveTest, OdometerAndFleetAskBeforeDroppingAnything) {
    const struct {
        const char* key;
        const char* home;
        const char* query;
        const char* save;
        // Given in the order the questions come. For the fleet, Yes then No cancels nothing
        // although the first answer agreed; Yes then Yes presses btnCancelFleetBook once.
        std::vector<Dialogs::Button> answers;
        bool left;
        QStringList cancelled;
    } cases[] = {
        // The Odometer page has nothing to cancel: its changes stay cached.
        {"odometer", "btnHome11", "tblOdo", "", {Dialogs::Yes}, true, {}},
        {"odometer", "btnHome11", "tblOdo", "", {Dialogs::No}, false, {}},
        {"fleet",
         "btnHome46",
         "tblFleet",
         "btnSaveFleetBook",
         {Dialogs::Yes, Dialogs::No},
         false,
         {}},
        {"fleet", "btnHome46", "tblFleet", "btnSaveFleetBook", {Dialogs::No}, false, {}},
        {"fleet",
         "btnHome46",
         "tblFleet",
         "btnSaveFleetBook",
         {Dialogs::Yes, Dialogs::Yes},
         true,
         {"btnCancelFleetBook"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.answers.size()));
        FakePage p;
        leave->registerPage(QLatin1String(c.home), p);
        // A case that ends with No can leave its row cached. Without the refresh the next case on
        // the same query would count 2 changes, and pendingRow expects 1.
        dataset(c.query).refresh();
        pendingRow(c.query);
        p.enabledSaves = QStringList{QLatin1String(c.save)};
        app->session.ActiveModule = QLatin1String(c.key);
        host.log.clear();
        for (const Dialogs::Button answer : c.answers)
            expectQuestion(answer);

        EXPECT_EQ(leave->LeaveModules(), c.left);
        EXPECT_EQ(p.cancelled, c.cancelled);
        EXPECT_EQ(mainPageShown(), c.left);
        // Edits the user agreed to lose are gone; kept ones stay cached.
        if (QLatin1String(c.key) == QLatin1String("odometer")) {
            EXPECT_EQ(dataset(c.query).changeCount(), c.left ? 0 : 1);
        }
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_TRUE(host.log.filter(QStringLiteral("wait")).isEmpty());
        // p ends with this pass of the loop while leave lives on, so it must be taken out first.
        leave->unregisterPage(QLatin1String(c.home));
    }
}

TEST_F(PageLeaveTest, APageThatHasNotRegisteredLeavesAtOnce) {
    // The pending row raises no question here, since no page is registered for btnHome7; the row
    // also survives the leaving.
    pendingRow("tblExpense");
    app->session.ActiveModule = QStringLiteral("expense");
    EXPECT_TRUE(leave->LeaveModules());
    EXPECT_TRUE(mainPageShown());
    EXPECT_EQ(dataset("tblExpense").changeCount(), 1);
}

TEST_F(PageLeaveTest, EveryHomeButtonEndsOnTheMainPageWhenNothingIsPending) {
    // Collects distinct names: 45 handlers serve 51 buttons, so some handlers answer to several. A
    // name listed twice would count once and bring the total below 51.
    std::set<QString> buttons;
    for (const HomeHandler& h : homeHandlers()) {
        for (const char* b : h.buttons) {
            SCOPED_TRACE(b);
            buttons.insert(QLatin1String(b));
            host.log.clear();
            app->session.ModulesLeft = false;
            EXPECT_TRUE(leave->homeClick(QLatin1String(b)));
            EXPECT_TRUE(app->session.ModulesLeft);
            EXPECT_TRUE(mainPageShown());
            EXPECT_EQ(host.waits, 0);
        }
    }
    EXPECT_EQ(homeHandlers().size(), 45u);
    EXPECT_EQ(buttons.size(), 51u);

    // The same end is reached by page key through LeaveModules, not just by button.
    for (const PageKey& k : pageKeys()) {
        SCOPED_TRACE(k.key);
        app->session.ActiveModule = QLatin1String(k.key);
        host.log.clear();
        EXPECT_TRUE(leave->LeaveModules());
        EXPECT_TRUE(mainPageShown());
    }
    // The Vehicle page's Home brings the Main page's vehicle summary up to date.
    host.log.clear();
    leave->homeClick(QStringLiteral("btnHome1"));
    // The summary has to run after the page switch. If it did not run at all, indexOf would give
    // -1 and the check would fail.
    EXPECT_GT(host.log.indexOf(QStringLiteral("run DBGrid8CellClick")),
              host.log.indexOf(QStringLiteral("page 0")));
}

TEST_F(PageLeaveTest, UnknownNamesAreRefused) {
    // A wrong button or module name gives false, while registering under a name that is no Home
    // button throws. The empty log shows that none of them reached the host.
    EXPECT_FALSE(leave->homeClick(QStringLiteral("btnHome52")));
    EXPECT_THROW(leave->registerPage(QStringLiteral("btnSaveFuel"), page), std::invalid_argument);
    app->session.ActiveModule = QStringLiteral("no such page");
    EXPECT_FALSE(leave->LeaveModules());
    EXPECT_TRUE(host.log.isEmpty());
}

// Full Home buttons report under their own name and run their error step;
// short ones report under the name of whoever pressed them.
TEST_F(PageLeaveTest, ErrorsAreReportedUnderTheRightName) {
    const struct {
        const char* key;
        const char* home;
        const char* save;
        bool byLeaveModules;
        const char* calledBy;
        const char* errorStep;
    } cases[] = {
        {"serviceitem", "btnHome23", "btnSaveServiceItem", true, "btnHome23Click",
         "enable DBGrid34"},
        {"fleet", "btnHome46", "", true, "LeaveModules", nullptr},
        {"fleet", "btnHome46", "", false, "btnHome46Click", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calledBy);
        FakePage p;
        p.enabledSaves = QStringList{QLatin1String(c.save)};
        // Makes the leaving fail at the first Cancel: after the Yes for serviceitem, and without
        // any question for the fleet, which has no Save button enabled.
        p.onCancel = [](const QString& b) { throw EDatabaseError(b + QStringLiteral(" failed")); };
        leave->registerPage(QLatin1String(c.home), p);
        app->session.ActiveModule = QLatin1String(c.key);
        app->session.ModulesLeft = false;
        host.log.clear();
        if (*c.save)
            expectQuestion(Dialogs::Yes);
        dialogs.expectMessage({}, {});

        if (c.byLeaveModules)
            EXPECT_FALSE(leave->LeaveModules());
        else
            leave->homeClick(QLatin1String(c.home));
        // After a failure the module does not count as left and the main page stays away,
        // whichever way the leaving began.
        EXPECT_FALSE(app->session.ModulesLeft);
        EXPECT_EQ(app->report.CalledBy(), QLatin1String(c.calledBy));
        EXPECT_EQ(app->report.ErrClass(), QStringLiteral("EDatabaseError"));
        if (c.errorStep) {
            EXPECT_TRUE(host.logged(QLatin1String(c.errorStep)));
        }
        EXPECT_FALSE(mainPageShown());
        EXPECT_EQ(host.waits, 0);
        leave->unregisterPage(QLatin1String(c.home));
    }
}

} // namespace
