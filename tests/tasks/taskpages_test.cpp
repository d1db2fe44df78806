// The Tasks and Recurring Tasks pages driven through their handlers, with
// scripted dialogs, over a fresh database.
#include "tasks/recurringtaskpage.h"
#include "tasks/taskcatalogpage.h"

#include "base/appcontext.h"
#include "base/settingskeys.h"
#include "data/dataset.h"
#include "support/fakeshell.h"
#include "support/pagetest.h"
#include "support/qtprinters.h"
#include "ui/widgets/dateedit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// VAN-1 at 42 000 on 2024-03-01; the tasks 1 "Oil change" (service,
// 2.5 h at 32), 2 "Parking" (expense), 3 "Fitting" (labor), 4 "Wash" (no
// type), 5 "Old" (inactive service).
class TaskPagesTest : public PageTest {
protected:
    // The rows are inserted, and the working vehicle and odometer set, before a page exists, so a
    // page built later starts as if VAN-1 had been picked at 42 000. The fixed clock gives the
    // dates the tests expect: the pages prefill 2024-03-01, and due dates are counted from it.
    TaskPagesTest() {
        clock.set(QDateTime(QDate(2024, 3, 1), QTime(9, 0, 0)));
        exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1);"
             "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('28', 'Engine', 1);"
             "INSERT INTO SERVICEITEM (ID, CODE, NAME, CATEGORY, STDHOUR, STDLABRPRICE, "
             "TOTALLABPRICE, TASKTYPE, ACTIVE) VALUES "
             "(1, 'SI_000001', 'Oil change', 'Engine', 2.5, 32, 80, 1, 1),"
             "(2, 'SI_000002', 'Parking', NULL, NULL, NULL, 12, 2, 1),"
             "(3, 'SI_000003', 'Fitting', NULL, 1, 40, 40, 3, 1),"
             "(4, 'SI_000004', 'Wash', NULL, NULL, NULL, NULL, NULL, 1),"
             "(5, 'SI_000005', 'Old', NULL, NULL, NULL, NULL, 1, 0)");
        working().vehicle = QStringLiteral("VAN-1");
        working().box.odometer = QStringLiteral("42000");
    }

    // A test calls this or openRecurring once, after changing whatever settings or rows the page
    // is to find. The datasets are opened first, since select() looks its record up in them, and
    // `page` is then pointed at the new widget for the helpers below.
    void openTasks() {
        openProgram({"tblServiceItem", "tblMaintenance", "tblService", "tblExpense"});
        tasks = std::make_unique<TaskCatalogPage>(*context, shell);
        page = tasks.get();
    }
    void openRecurring() {
        openProgram({"tblMaintenance", "tblService", "tblExpense"});
        recurring = std::make_unique<RecurringTaskPage>(*context, shell);
        page = recurring.get();
    }

    // The name has to be that of a push button on the open page. findChild gives null for anything
    // else, and enabled() and click() use the result without checking it.
    QPushButton* button(const char* name) const {
        return page->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    bool enabled(const char* name) const { return button(name)->isEnabled(); }
    // Looks for a QAbstractButton, the common base class, so the same helper reads both the radio
    // buttons (tt3, tt7) and the check boxes.
    bool checked(const char* name) const {
        return page->findChild<QAbstractButton*>(QString::fromLatin1(name))->isChecked();
    }
    QString text(const char* name) const {
        return FieldBinder::controlText(page->findChild<QWidget*>(QString::fromLatin1(name)));
    }
    void type(const char* name, const QString& value) { typeText(*page, name, value); }
    void click(const char* name) { button(name)->click(); }
    // The row of the page's list holding the record `id`.
    void select(std::int64_t id) {
        // Which page is open is told by `tasks`: it is null unless openTasks ran, and then the
        // recurring tasks are searched. A test that opened both pages would search the catalogue.
        const Dataset& ds =
            tasks ? context->db.dataset(u"tblServiceItem") : context->db.dataset(u"tblMaintenance");
        // The index found in the dataset is used as the row of the grid, which holds as long as
        // the grid shows the records in the dataset's order.
        for (int r = 0; r < ds.recordCount(); ++r) {
            if (ds.row(r).value(u"ID").toInt64(0) == id)
                return clickGridRow(*page->findChild<QTableView*>(), r);
        }
        // FAIL returns from this helper only, so the calling test goes on with whatever row was
        // selected before. It also needs a void function, which is why select() reports nothing to
        // its caller.
        FAIL() << "no row " << id;
    }
    QString services() { return query(QStringLiteral("SELECT COUNT(*) FROM SERVICE")); }

    // Declared ahead of the pages because members are destroyed in reverse order: the pages hold
    // on to the shell they were given and have to go first.
    FakeShell shell;
    std::unique_ptr<TaskCatalogPage> tasks;
    std::unique_ptr<RecurringTaskPage> recurring;
    // Points to the page owned by one of the two pointers above and owns nothing itself. It stays
    // null until openTasks or openRecurring has run, so no helper may be used before that.
    QWidget* page = nullptr;
};

TEST_F(TaskPagesTest, NewCodesTheTaskAndEqualsWorksOutTheTotal) {
    // The last number given out is 41, so the next task gets 42, padded to six digits: SI_000042.
    // It is set before the page opens.
    exec("UPDATE SETTINGS SET VALUE='41' WHERE PARAMETER='RECORDID'");
    openTasks();
    // Task 1 is a service and can be performed, so the button is on before New is clicked; finding
    // it off afterwards shows that New itself turned it off.
    select(1);
    click("btnNewServiceItem");
    EXPECT_FALSE(enabled("btnCreateService"));
    EXPECT_EQ(text("dbserviceitemcode"), QStringLiteral("SI_000042"));
    type("dbserviceitemname", QStringLiteral("Brake pads"));
    type("dbserviceitemworktime", onThisDesktop(QStringLiteral("1.5")));
    type("dbserviceitemlabcost", onThisDesktop(QStringLiteral("33.333")));
    click("btncalcserviceitemcost");
    // 1.5 hours at 33.333 make 49.9995, which is rounded to two decimals and shown as 50.00.
    EXPECT_EQ(text("dbserviceitemtotallabcost"), onThisDesktop(QStringLiteral("50.00")));
    click("btnSaveServiceItem");
    EXPECT_EQ(dialogs.pending(), 0u);
    // SQLite writes the stored real 50 as 50.0 when it joins it to text. IFNULL is needed because
    // one null operand would turn the whole joined text into null; it also shows that a category
    // left empty is stored as null and not as an empty text.
    EXPECT_EQ(query(QStringLiteral("SELECT NAME || '|' || TOTALLABPRICE || '|' || "
                                   "IFNULL(CATEGORY, '<null>') || '|' || CREATEDBY FROM "
                                   "SERVICEITEM WHERE CODE = 'SI_000042'")),
              QStringLiteral("Brake pads|50.0|<null>|admin"));

    // Without a work time the total stays as it was; a work time that is no
    // number is told naming its field, and the total stays too.
    select(1);
    // Task 1 brings its stored total of 80. With the hours emptied, the button neither tells
    // anything nor touches the total, although the rate of 32 is still there.
    type("dbserviceitemworktime", QString());
    click("btncalcserviceitemcost");
    EXPECT_EQ(text("dbserviceitemtotallabcost"), QStringLiteral("80"));
    type("dbserviceitemworktime", onThisDesktop(QStringLiteral("1,5")));
    dialogs.expectMessage(
        QStringLiteral("User input"),
        onThisDesktop(QStringLiteral("Incorrect value in \"Average worktime (hrs)\": \"1,5\"! "
                                     "Please use this format: 1234.5")));
    click("btncalcserviceitemcost");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(text("dbserviceitemtotallabcost"), QStringLiteral("80"));

    // Numbers beyond what a task takes or costs give no total of "+Inf".
    const struct {
        const char* hours;
        const char* rate;
        const char* message;
    } beyond[] = {
        {"1.5", "1e308",
         "The value 1E308 in \"Standard laborcost per hour\" is out of range! Please give a "
         "number from 0 to 1000000000000."},
        {"1e308", "1e308",
         "The value 1E308 in \"Average worktime (hrs)\" is out of range! Please give a number "
         "from 0 to 100000."},
        {"-1", "30",
         "The value -1 in \"Average worktime (hrs)\" is out of range! Please give a number "
         "from 0 to 100000."},
    };
    for (const auto& c : beyond) {
        // Names the failing row by its message, as the checks in the loop are the same lines for
        // each row.
        SCOPED_TRACE(c.message);
        type("dbserviceitemworktime", onThisDesktop(QString::fromLatin1(c.hours)));
        type("dbserviceitemlabcost", onThisDesktop(QString::fromLatin1(c.rate)));
        dialogs.expectMessage(QStringLiteral("User input"),
                              onThisDesktop(QString::fromUtf8(c.message)));
        click("btncalcserviceitemcost");
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(text("dbserviceitemtotallabcost"), QStringLiteral("80"));
    }
}

TEST_F(TaskPagesTest, WithoutAutomaticCodesSaveAsksForTheCode) {
    // The setting is written to the ini file before the page is opened, so that New finds
    // automatic codes switched off.
    MainIni(folder.file(QStringLiteral("Rodavo.ini"))).set(keys::AutoRecID, false);
    openTasks();
    click("btnNewServiceItem");
    EXPECT_EQ(text("dbserviceitemcode"), QString());
    type("dbserviceitemname", QStringLiteral("Brake pads"));
    // The name is filled in and the code is the only thing named as missing, so the refusal comes
    // from the code alone.
    dialogs.expectMessage(QStringLiteral("Error"), missingData({"Task - Code"}));
    click("btnSaveServiceItem");
    EXPECT_EQ(dialogs.pending(), 0u);
    // The five rows of the fixture, the inactive one included, and no sixth: the refused task was
    // not stored.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM SERVICEITEM")), QStringLiteral("5"));
}

TEST_F(TaskPagesTest, ARowOffersWhatItsTypeMayBecome) {
    openTasks();
    // Task 1 is a service and checks tt3, task 2 an expense and checks tt4. Task 4 has no type and
    // is treated as a service, so it is offered with tt3. Labor (3) makes no record, and 5 is a
    // service but inactive, so neither is offered and no radio button is checked.
    const struct {
        std::int64_t id;
        bool offered;
        const char* radio; // the panel's type, nullptr: none
    } rows[] = {
        {1, true, "tt3"}, {2, true, "tt4"},    {3, false, nullptr},
        {4, true, "tt3"}, {5, false, nullptr},
    };
    for (const auto& r : rows) {
        select(r.id);
        EXPECT_EQ(enabled("btnCreateService"), r.offered) << r.id;
        EXPECT_EQ(enabled("btnCreateMaintenance"), r.offered) << r.id;
        // The null test comes first because a QLatin1String made of a null pointer would compare
        // as an empty text. For rows without a type both sides are simply false, so a radio button
        // left checked by the row before would be noticed.
        EXPECT_EQ(checked("tt3"), r.radio && QLatin1String(r.radio) == u"tt3") << r.id;
        EXPECT_EQ(checked("tt4"), r.radio && QLatin1String(r.radio) == u"tt4") << r.id;
    }
}

// One panel is taken through its refusals to a success. The panel stays open after a refusal, so
// the same OK button is clicked again with only the cause of the refusal changed.
TEST_F(TaskPagesTest, PerformTaskWritesTheRecordAndItsReadingOnce) {
    openTasks();
    select(1);
    click("btnCreateService");
    // isVisibleTo asks whether the panel would show if the page did, so the answer does not depend
    // on the page itself being on the screen.
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("pnMakeService1"))->isVisibleTo(page));
    // The grid is locked while the panel is open, so the selected task cannot change between
    // opening the panel and clicking OK.
    EXPECT_FALSE(page->findChild<QTableView*>(QStringLiteral("DBGrid34"))->isEnabled());
    EXPECT_EQ(text("edMakeServiceOdometer1"), QStringLiteral("42000"));
    EXPECT_EQ(text("edMakeServiceDate1"), shownDate(2024, 3, 1));

    // Both boxes empty: nothing written.
    type("edMakeServiceOdometer1", QString());
    // The date stays empty for the rest of this panel. The odometer alone is enough, and the
    // record written below gets its date from the clock.
    type("edMakeServiceDate1", QString());
    dialogs.expectMessage(QStringLiteral("Task Module"), QStringLiteral("Missing data"));
    click("btnCreateServiceOK1");
    // No right to create: nothing written.
    type("edMakeServiceOdometer1", QStringLiteral("43500"));
    // The list lacks N, which is what creating a record from the catalogue needs. The recurring
    // page is tested with a list lacking S instead, as performing there asks for the right to
    // save.
    context->session.UserRights = QStringLiteral(",S,D,");
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to create!"));
    click("btnCreateServiceOK1");
    EXPECT_EQ(services(), QStringLiteral("0"));

    // An empty list of rights restricts nothing, so the same click now goes through.
    context->session.UserRights.clear();
    dialogs.expectMessage(QStringLiteral("Task Module"),
                          QStringLiteral("Selected task has been successfully added! Please "
                                         "check the details in the target module!"));
    click("btnCreateServiceOK1");
    EXPECT_EQ(dialogs.pending(), 0u);
    // The due date of an open service is today. MID is 14 for a record made from the catalogue and
    // 15 for one made from a recurring task, and SID is the ID of the row it came from, here task
    // 1.
    EXPECT_EQ(query(QStringLiteral("SELECT DATE || '|' || ODOMETER || '|' || MID || '|' || SID || "
                                   "'|' || TYPE || '|' || DUEDATE FROM SERVICE")),
              QStringLiteral("2024-03-01|43500.0|14|1|2|2024-03-01"));
    // 43 500 is above the current 42 000, so the service also adds a reading. The two refused
    // clicks before it left none, or the list would hold more than one.
    EXPECT_EQ(newReadings(), QStringList{QStringLiteral("VAN-1/43500/Service")});
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("pnMakeService1"))->isVisibleTo(page));
    EXPECT_FALSE(enabled("btnCreateService"));

    // An expense task, closed, at the current odometer: no reading.
    select(2);
    click("btnCreateService");
    page->findChild<QCheckBox*>(QStringLiteral("ecbMakeServiceClosed1"))->setChecked(true);
    // The empty text leaves the wording of the message unchecked; the same success message is
    // compared in full above.
    dialogs.expectMessage(QStringLiteral("Task Module"), {});
    click("btnCreateServiceOK1");
    // A closed expense has nothing left to remind of, so REMINDER is null. The total of 12 comes
    // from the price of the task.
    EXPECT_EQ(query(QStringLiteral("SELECT MID || '|' || SID || '|' || TOTAL || '|' || CLOSED || "
                                   "'|' || IFNULL(REMINDER, '<null>') FROM EXPENSE")),
              QStringLiteral("14|2|12.0|1|<null>"));
    EXPECT_EQ(newReadings().size(), 1);
}

TEST_F(TaskPagesTest, CreateRecurringTaskOncePerVehicle) {
    openTasks();
    select(1);
    click("btnCreateMaintenance");
    EXPECT_TRUE(checked("ecbMakePMActive"));
    // Neither a number of days nor a distance is given, so there is nothing to build a schedule
    // on. One of them would do, as the second half of this test shows with days only.
    dialogs.expectMessage(QStringLiteral("Task Module"), QStringLiteral("Missing data"));
    click("btnCreateServiceOK2");
    type("edMakePMDay", QStringLiteral("180"));
    type("edMakePMOdometer", QStringLiteral("15000"));
    dialogs.expectMessage(QStringLiteral("Task Module"),
                          QStringLiteral("Scheduled maintenance has been successfully added! "
                                         "Please check the details in the service schedule "
                                         "module!"));
    click("btnCreateServiceOK2");
    // The next values count from today and the current odometer: 2024-03-01 plus 180 days is
    // 2024-08-28, and 42 000 plus 15 000 is 57 000. The name is put together from the task, its
    // category and the vehicle.
    EXPECT_EQ(query(QStringLiteral("SELECT NAME || '|' || NEXTDATE || '|' || NEXTODO || '|' || "
                                   "ACTIVE FROM MAINTENANCE")),
              QStringLiteral("Oil change/Engine (VAN-1)|2024-08-28|57000.0|1"));
    EXPECT_FALSE(enabled("btnCreateMaintenance"));

    // The task has to be selected again, since the button went off with the success above.
    select(1);
    click("btnCreateMaintenance");
    // Other frequencies do not make it another recurring task: the same task for the same vehicle
    // is still refused.
    type("edMakePMDay", QStringLiteral("30"));
    dialogs.expectMessage(
        QStringLiteral("Task Module"),
        QStringLiteral("This service item has already been added to the actual vehicle!"));
    click("btnCreateServiceOK2");
    // After the refusal the panel stays open with its input, and the first recurring task remains
    // the only one.
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("pnMakeService2"))->isVisibleTo(page));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM MAINTENANCE")), QStringLiteral("1"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The recurring task 7 of VAN-1 made on 2024-03-01 at 42 000 (180 days,
// 15 000); 8 is inactive.
class RecurringPageTest : public TaskPagesTest {
protected:
    // Runs after the constructor of TaskPagesTest and replaces its clock and odometer. On
    // 2024-08-20 at 56 000 task 7 is 8 days and 1 000 short of being due, so performing it early
    // and skipping it lead to different next values.
    RecurringPageTest() {
        exec("INSERT INTO MAINTENANCE (ID, SICODE, SINAME, VEHICLEID, NAME, FREQDAY, FREQODO, "
             "NEXTDATE, NEXTODO, LABORCOST, TASKTYPE, ACTIVE) VALUES "
             "(7, 'SI_000001', 'Oil change', 'VAN-1', 'Oil change/Engine (VAN-1)', 180, 15000, "
             "'2024-08-28', 57000, 80, 1, 1),"
             "(8, 'SI_000002', 'Parking', 'VAN-1', 'Parking/ (VAN-1)', 30, NULL, "
             "'2024-03-31', NULL, 12, 2, 0)");
        clock.set(QDateTime(QDate(2024, 8, 20), QTime(9, 0, 0)));
        working().box.odometer = QStringLiteral("56000");
    }
    // The last values are null until the task is performed, and a null would swallow the whole
    // joined text, hence the dashes. The next values of row 7 are set from the start and need no
    // such care.
    QString schedule() {
        return query(QStringLiteral("SELECT IFNULL(LASTDATE, '-') || '|' || IFNULL(LASTODO, '-') "
                                    "|| '|' || NEXTDATE || '|' || NEXTODO FROM MAINTENANCE "
                                    "WHERE ID = 7"));
    }
};

// Task 7 has type 1 and checks tt7, task 8 has type 2 and checks tt8. Type 2 could be performed,
// so it is the inactive state of task 8 that turns both buttons off.
TEST_F(RecurringPageTest, OnlyAnActiveRecurringTaskIsPerformedOrSkipped) {
    openRecurring();
    select(7);
    EXPECT_TRUE(enabled("btnCreateService1"));
    EXPECT_TRUE(enabled("btnSkipService"));
    EXPECT_TRUE(checked("tt7"));
    EXPECT_EQ(text("dbmaintenancenextodo"), QStringLiteral("57000"));
    select(8);
    EXPECT_FALSE(enabled("btnCreateService1"));
    EXPECT_FALSE(enabled("btnSkipService"));
    EXPECT_TRUE(checked("tt8"));
}

TEST_F(RecurringPageTest, PerformWritesTheServiceAndMovesTheScheduleOn) {
    openRecurring();
    select(7);
    click("btnCreateService1");
    EXPECT_EQ(text("edMakeServiceOdometer"), QStringLiteral("56000"));
    type("edMakeServiceOdometer", QStringLiteral("56800"));
    // Without S in the list the click is refused as a whole: the checks below find no service and
    // an unmoved schedule.
    context->session.UserRights = QStringLiteral(",N,D,");
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to save!"));
    click("btnCreateServiceOK");
    EXPECT_EQ(services(), QStringLiteral("0"));
    EXPECT_EQ(schedule(), QStringLiteral("-|-|2024-08-28|57000.0"));

    context->session.UserRights.clear();
    dialogs.expectMessage(QStringLiteral("Task Module"),
                          QStringLiteral("Selected task has been successfully added! Please "
                                         "check the details in the target module!"));
    click("btnCreateServiceOK");
    EXPECT_EQ(dialogs.pending(), 0u);
    // The service keeps 57 000, the value the task was due at before this click, although the
    // schedule has moved on by the time the row is read. PMCODE is PM- followed by the ID of the
    // recurring task.
    EXPECT_EQ(query(QStringLiteral("SELECT ODOMETER || '|' || PMCODE || '|' || MID || '|' || SID "
                                   "|| '|' || DUEODOMETER FROM SERVICE")),
              QStringLiteral("56800.0|PM-7|15|7|57000.0"));
    // The schedule goes on from what was done and not from what was planned: 2024-08-20 plus 180
    // days is 2025-02-16, and 56 800 plus 15 000 is 71 800. Counting from the former 57 000 would
    // give 72 000.
    EXPECT_EQ(schedule(), QStringLiteral("2024-08-20|56800.0|2025-02-16|71800.0"));
    EXPECT_EQ(newReadings(), QStringList{QStringLiteral("VAN-1/56800/Service")});
    // The page shows the new values of the same row.
    EXPECT_EQ(text("dbmaintenancenextodo"), QStringLiteral("71800"));
    EXPECT_EQ(text("dbmaintenancenextdate"), shownDate(2025, 2, 16));
    EXPECT_FALSE(enabled("btnCreateService1"));
}

TEST_F(RecurringPageTest, PerformStoresTheUsersEditsOfTheRowFirst) {
    openRecurring();
    select(7);
    // The new distance is only typed, never saved by the test. The result of 66 000 is the
    // prefilled 56 000 plus 10 000, so the edit was stored before the schedule was worked out;
    // with the old 15 000 it would be 71 000.
    type("dbmaintenancefreqodo", QStringLiteral("10000"));
    click("btnCreateService1");
    dialogs.expectMessage(QStringLiteral("Task Module"), {});
    click("btnCreateServiceOK");
    EXPECT_EQ(query(QStringLiteral("SELECT FREQODO || '|' || NEXTODO FROM MAINTENANCE")),
              QStringLiteral("10000.0|66000.0"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(RecurringPageTest, SkipAsksAndMovesOnlyTheNextValues) {
    openRecurring();
    select(7);
    dialogs.expectMessage(QStringLiteral("Task Module"), QStringLiteral("Are you sure to skip?"),
                          Dialogs::No);
    click("btnSkipService");
    EXPECT_EQ(schedule(), QStringLiteral("-|-|2024-08-28|57000.0"));

    // Only the permission message is expected here, so the right is checked before the question is
    // asked.
    context->session.UserRights = QStringLiteral(",N,D,");
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to save!"));
    click("btnSkipService");
    EXPECT_EQ(schedule(), QStringLiteral("-|-|2024-08-28|57000.0"));

    context->session.UserRights.clear();
    // The two dialogs come from one click, the question first and then the confirmation, and are
    // scripted in that order.
    dialogs.expectMessage(QStringLiteral("Task Module"), QStringLiteral("Are you sure to skip?"),
                          Dialogs::Yes);
    dialogs.expectMessage(QStringLiteral("Task Module"),
                          QStringLiteral("Next service has been successfully skipped!"));
    click("btnSkipService");
    // Skipping counts from the former next values: 2024-08-28 plus 180 days is 2025-02-24, and 57
    // 000 plus 15 000 is 72 000. Today's date and the odometer of 56 000 play no part, and the
    // last values stay unset because nothing was done.
    EXPECT_EQ(schedule(), QStringLiteral("-|-|2025-02-24|72000.0"));
    EXPECT_FALSE(enabled("btnSkipService"));
    EXPECT_EQ(services(), QStringLiteral("0"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
