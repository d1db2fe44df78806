/*
 * Runs the whole main window against real database files in a temporary folder, with dialogs,
 * clock, restarter and address opener replaced by test doubles. A test prepares the database and
 * the ini file, queues the dialogs it expects, calls start() and then clicks buttons by object
 * name. Results are read from the widgets, the session, the ini file and the database itself. The
 * order matters: a dialog must be announced before the step that shows it, and settings that steer
 * the start must be written before start().
 */
#include "app/tmainfrm.h"

#include "app/changelampwidget.h"
#include "app/leftmenu.h"
#include "app/loginpanel.h"
#include "app/ribbon.h"
#include "app/settingspage.h"
#include "app/startupservices.h"
#include "app/workarea.h"
#include "base/appcontext.h"
#include "base/odometer.h"
#include "base/settingskeys.h"
#include "core/encode64.h"
#include "data/connection.h"
#include "data/newdatabase.h"
#include "data/transaction.h"
#include "data/upgradechain.h"
#include "data/upgradesteps.h"
#include "masterdata/variablespage.h"
#include "support/fakeplatform.h"
#include "support/fixedclock.h"
#include "support/qtprinters.h"
#include "support/scripteddialogs.h"
#include "support/tempfolder.h"
#include "support/windowtest.h"
#include "vehicles/vehiclepage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The window shown as FormShow runs it at start-up, on a database each case
// makes (or leaves missing) itself.
class MainWindowTest : public WindowFixture {
protected:
    // Called before start(), because FormShow looks for the database and a missing file leads into
    // the error and open dialogs instead.
    void createStandardDatabase() {
        createDatabase(databaseFile(), QString::fromLatin1(kPassword), 1000);
    }

    // Works through a connection of its own that lives only for this call, apart from the
    // window's. UPDATE changes existing rows only: a parameter without a row stays missing and
    // nothing reports it.
    void setSetting(const char* parameter, const char* value) {
        Connection db;
        db.open(databaseFile());
        Statement st = db.prepare(QStringLiteral("UPDATE SETTINGS SET VALUE=? WHERE PARAMETER=?"));
        st.bind(1, Value(value));
        st.bind(2, Value(parameter));
        st.step();
    }

    // Creates the window (its creation reads the settings file) and runs the
    // first show.
    Tmainfrm& start() {
        // The context comes first because the window is built on a reference to it. For the same
        // reason, tests that start twice reset the window before the context.
        context = std::make_unique<AppContext>(
            Platform{dialogs, opener, restarter, clock, folder.path()});
        window = std::make_unique<Tmainfrm>(*context, services);
        // A fixed size keeps the result independent of the machine. 1920 x 1080 lies above the
        // 1280 x 768 that screenTooSmall still accepts, so no screen warning has to be announced.
        window->setScreenSize([] { return QSize(1920, 1080); });
        // FormShow is called directly rather than through show(). That is why the tests ask
        // isVisibleTo(&w), which tells whether a widget would be visible with the window shown,
        // and not isVisible().
        window->FormShow();
        return *window;
    }

    // Needed at the first start in a folder only. That start leaves Starts at 2, which firstStart
    // accepts; the next one in the same folder reaches 3 and stays silent. Tests whose start-up
    // stops early do not announce the hint either.
    void expectFirstStartHint() {
        dialogs.expectMessage(QStringLiteral("Application"),
                              QStringLiteral("Please select your application language first!"));
    }
};

} // namespace

TEST_F(MainWindowTest, FirstStartWithANewDatabaseOpensItAndWritesTheSettings) {
    createStandardDatabase();
    expectFirstStartHint();
    Tmainfrm& w = start();

    EXPECT_EQ(w.objectName(), QStringLiteral("mainfrm"));
    EXPECT_TRUE(context->session.StartupDone);
    EXPECT_EQ(context->session.DbVersion, 44);
    EXPECT_TRUE(context->db.dataset(u"tblFuel").isOpen());
    EXPECT_TRUE(context->db.dataset(u"tblFleet").isOpen());
    // The fuel and fleet tables stay open for the pages, but the settings table is not among the
    // open ones once the start is over.
    EXPECT_FALSE(context->db.dataset(u"tblSettings").isOpen());
    EXPECT_EQ(w.statusPanel(2)->text(), databaseFile());
    EXPECT_EQ(w.dbver->text(), QStringLiteral("Database version: 44"));
    // The Settings page shows on its Application tab, where the languages are.
    EXPECT_EQ(w.workarea->currentWidget()->objectName(), QStringLiteral("tab5"));
    EXPECT_TRUE(w.workarea->isVisibleTo(&w));
    EXPECT_EQ(w.settingsPage->settingspage->currentIndex(), 1);
    EXPECT_EQ(context->session.ActiveModule, QStringLiteral("settings"));

    // The values are read through a separate MainIni on the same path, not through context->ini,
    // to see what the start has written to the file.
    MainIni ini(folder.file(QStringLiteral("Rodavo.ini")));
    EXPECT_EQ(ini.get(keys::Starts), 2);
    EXPECT_EQ(ini.get(keys::DatabaseName), databaseFile());
    // The path is stored encoded: the raw string is the Encode64 form, while get() returns the
    // plain path checked above.
    EXPECT_EQ(ini.readString(QStringLiteral("Settings"), QStringLiteral("DatabaseName"), {}),
              Encode64(databaseFile()));
    EXPECT_EQ(ini.get(keys::DefaultDecimal), QStringLiteral("0.00"));
    EXPECT_TRUE(ini.get(keys::ModuleFleet));

    // Logged out: the login panel offers the users below the Settings page.
    EXPECT_TRUE(w.pnlLogin->isVisibleTo(&w));
    EXPECT_FALSE(w.leftpanel->isVisibleTo(&w));
    // A newly created database already holds two users.
    EXPECT_EQ(w.pnlLogin->username->count(), 2);

    // Before a login the page's Home button goes back to the login panel
    // alone; logged in, it leaves the page for the Main page.
    w.settingsPage->btnHome4->click();
    EXPECT_FALSE(w.workarea->isVisibleTo(&w));
    login(QStringLiteral("admin"), QString::fromLatin1(kPassword));
    w.toolButton(QStringLiteral("mbtn2"))->click();
    EXPECT_EQ(w.workarea->currentWidget()->objectName(), QStringLiteral("tab5"));
    w.settingsPage->btnHome4->click();
    EXPECT_TRUE(w.workarea->isVisibleTo(&w));
    EXPECT_EQ(w.workarea->currentIndex(), 0);
    EXPECT_EQ(w.pnlToolbar->lbactivemodule->text(), QStringLiteral("Main"));
    EXPECT_TRUE(context->session.ModulesLeft);
}

TEST_F(MainWindowTest, AHiddenDatabasePathDisablesItsEditAndItsButton) {
    createStandardDatabase();
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "HIDEDBPATH 1" : "HIDEDBPATH 0");
        // The previous pass must be gone before setSetting writes: the window first, since it
        // refers to the context, then the context with its open database. In the first pass both
        // are still empty and the resets do nothing.
        window.reset();
        context.reset();
        setSetting("HIDEDBPATH", hidden ? "1" : "0");
        // The folder and its ini file outlive both passes, so the second pass is the second start
        // and shows no hint.
        if (hidden) // the first start
            expectFirstStartHint();
        Tmainfrm& w = start();
        const auto* edit = w.settingsPage->findChild<QLineEdit*>(QStringLiteral("edtDatabase"));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->isEnabled(), !hidden);
        // A hidden path is withheld, not just locked: the edit and the status bar both stay empty.
        // The second pass shows that the same ini file yields the path again once the switch is 0.
        EXPECT_EQ(edit->text(), hidden ? QString() : databaseFile());
        EXPECT_EQ(w.settingsPage->btnSetDatabase->isEnabled(), !hidden);
        EXPECT_EQ(w.statusPanel(2)->text(), hidden ? QString() : databaseFile());
    }
}

// Choosing another database stores it and restarts the program. When the new
// process cannot be started, the failure is reported and this run goes on
// with its database open; the chosen file opens at the next start.
TEST_F(MainWindowTest, ChoosingAnotherDatabaseRestartsOrGoesOnWithTheOpenDatabase) {
    createStandardDatabase();
    const QString other = folder.file(QStringLiteral("elsewhere.db3"));
    createDatabase(other, QStringLiteral("pw"), 1000);
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the new process cannot be started" : "restarted");
        window.reset();
        context.reset();
        // The first pass has stored the other file, so the path is put back before the second
        // start. The context has just been destroyed, which is why the fixture's ini() is used and
        // not context->ini.
        ini().set(keys::DatabaseName, databaseFile());
        restarter.fails = fails;
        // The restarter belongs to the fixture and keeps its count from one pass to the next.
        restarter.restarts = 0;
        if (!fails) // the first start
            expectFirstStartHint();
        Tmainfrm& w = start();

        // The whole chain is queued before the click, because btnSetDatabase runs through all of
        // these dialogs in one go: file choice, saved notice, restart notice and, in the failing
        // pass, the error.
        dialogs.expectOpenFile(other);
        dialogs.expectMessage(
            QStringLiteral("Database"),
            QStringLiteral("Database path have been saved. Application needs to be restarted!"));
        dialogs.expectMessage(QStringLiteral("Database"),
                              QStringLiteral("Application will now be restarted!"));
        if (fails)
            dialogs.expectMessage(QStringLiteral("ERROR"), {});
        w.settingsPage->btnSetDatabase->click();
        // Checks that each announced dialog was really shown; one left in the queue would mean the
        // chain stopped early.
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(context->ini.get(keys::DatabaseName), other);
        // The new path also resets the remembered vehicle to -1. This differs from the 0 that an
        // ordinary close stores when no vehicle is picked.
        EXPECT_EQ(context->ini.get(keys::LastVehicle), -1);
        EXPECT_EQ(restarter.restarts, fails ? 0 : 1);
        // Connected exactly when the restart failed: a successful restart leaves this run without
        // its database.
        EXPECT_EQ(context->db.connected(), fails);
        // What follows describes a run that goes on after the failure, so the successful pass ends
        // here.
        if (!fails)
            continue;
        // The failure is recorded with the name of the handler it came from and its error class,
        // next to the message shown to the user.
        EXPECT_EQ(context->report.CalledBy(), QStringLiteral("btnRestartClick"));
        EXPECT_EQ(context->report.ErrClass(), QStringLiteral("EOSError"));
        EXPECT_TRUE(context->db.dataset(u"tblFuel").isOpen());
        EXPECT_TRUE(w.dbstatus->timer().isActive());
        EXPECT_EQ(w.statusPanel(2)->text(), databaseFile());
        // Still an ordinary run: closing the window runs the closing steps.
        EXPECT_TRUE(w.close());
        EXPECT_FALSE(context->db.connected());
    }
}

// The colour of the window font is the text colour of the window's controls,
// at start and after the font button; colour and character set are stored.
TEST_F(MainWindowTest, TheWindowFontBringsItsColourAndCharacterSet) {
    createStandardDatabase();
    {
        // The block ends before start(), so this ini object is gone when the window's context
        // reads the file.
        MainIni ini(folder.file(QStringLiteral("Rodavo.ini")));
        ini.set(keys::FontColor, 0x0000FF); // $00BBGGRR: red
        ini.set(keys::FontCharSet, 204);
    }
    expectFirstStartHint();
    Tmainfrm& w = start();
    // The stored number has red in its lowest byte: 0x0000FF becomes QColor(255, 0, 0). Reading it
    // as RGB would give blue here.
    EXPECT_EQ(w.palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(w.settingsPage->fontbtn->palette().color(QPalette::ButtonText), QColor(255, 0, 0));

    // Green is the middle byte in either order, so 0x008000 becomes QColor(0, 128, 0), with 0x80
    // being 128. The point size 11 and the character set 161 come from the same dialog answer and
    // are checked below.
    dialogs.expectFont(Dialogs::Font{QStringLiteral("DejaVu Sans"), 11, 0, 0x008000, 161});
    w.settingsPage->fontbtn->click();
    EXPECT_EQ(w.palette().color(QPalette::Text), QColor(0, 128, 0));
    EXPECT_EQ(w.font().pointSize(), 11);
    EXPECT_EQ(context->ini.get(keys::FontColor), 0x008000);
    EXPECT_EQ(context->ini.get(keys::FontCharSet), 161);
}

TEST_F(MainWindowTest, TheVehicleNameIsCoveredWhileTheFocusIsOnTheVehiclePage) {
    createStandardDatabase();
    expectFirstStartHint();
    Tmainfrm& w = start();
    login(QStringLiteral("admin"), QString::fromLatin1(kPassword));
    // Keyboard focus exists only in an active window, so unlike most tests this one really shows
    // and activates it and lets the events run.
    w.show();
    w.activateWindow();
    QApplication::processEvents();
    // Without an active window QApplication::focusWidget() would be null and the focus checks
    // below would say nothing, so the test stops here.
    ASSERT_EQ(QApplication::activeWindow(), &w);
    EXPECT_FALSE(w.pnlToolbar->hidevehicle->isVisibleTo(&w));
    w.toolButton(QStringLiteral("mbtn30"))->click();
    auto* vehicles = w.page<VehiclePage>(u"tab1");
    ASSERT_EQ(w.workarea->currentWidget(), vehicles);

    // The first vehicle begun on the empty list has the focus.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(vehicles->isAncestorOf(focused));
    EXPECT_TRUE(w.pnlToolbar->hidevehicle->isVisibleTo(&w));
    // The Vehicle page is still the current one after this. The cover goes because the focus has
    // left, which shows that it follows the focus and not the page.
    focused->clearFocus();
    EXPECT_FALSE(w.pnlToolbar->hidevehicle->isVisibleTo(&w));
    vehicles->findChild<QLineEdit*>(QStringLiteral("dbvehiclename"))->setFocus();
    EXPECT_TRUE(w.pnlToolbar->hidevehicle->isVisibleTo(&w));
}

TEST_F(MainWindowTest, MissingDatabaseIsReportedAndTheOpenDialogOffered) {
    // The order is part of the check: the missing file is reported, the open dialog is cancelled
    // by the empty answer, the loss is reported once more, and only then comes the language hint.
    dialogs.expectMessage(QStringLiteral("Error"), QStringLiteral("Database can not be found!"));
    dialogs.expectOpenFile(std::nullopt);
    dialogs.expectMessage(QStringLiteral("Database"), QStringLiteral("Database can not be found!"));
    expectFirstStartHint();
    start();
    EXPECT_FALSE(context->db.connected());
    EXPECT_TRUE(context->session.StartupDone);
    // Entry 1 is the second dialog shown, the open dialog, and its recorded text is the file
    // filter.
    EXPECT_EQ(dialogs.shown().at(1).text, QStringLiteral("Database|*.db3"));
    MainIni ini(folder.file(QStringLiteral("Rodavo.ini")));
    EXPECT_EQ(ini.get(keys::LastVehicle), -1);
    // Cancelling stores no path at all, so the key is still missing, just as
    // configuredDatabasePath leaves it when there is no standard file.
    EXPECT_FALSE(ini.exists(keys::DatabaseName));
}

TEST_F(MainWindowTest, AChosenDatabaseIsStoredAndOpened) {
    const QString other = folder.file(QStringLiteral("elsewhere.db3"));
    createDatabase(other, QStringLiteral("pw"), 1000);
    dialogs.expectMessage(QStringLiteral("Error"), QStringLiteral("Database can not be found!"));
    dialogs.expectOpenFile(other);
    // The wording differs from the choice on the Settings page: a file picked during start-up asks
    // for no restart and is opened in this same run.
    dialogs.expectMessage(QStringLiteral("Database"),
                          QStringLiteral("Database path has been saved!"));
    expectFirstStartHint();
    start();
    EXPECT_TRUE(context->db.connected());
    EXPECT_EQ(context->ini.get(keys::DatabaseName), other);
}

TEST_F(MainWindowTest, AnOlderDatabaseIsUpgradedAndTheProgramRestartedOnce) {
    {
        // The fixture script is found through the environment variable RODAVO_SOURCE_DIR. If it is
        // not set, the path begins at /tests and the assertion below ends the test.
        QFile sql(qEnvironmentVariable("RODAVO_SOURCE_DIR") +
                  QStringLiteral("/tests/fixtures/upgrade/version1.sql"));
        ASSERT_TRUE(sql.open(QIODevice::ReadOnly));
        Connection db;
        db.open(databaseFile(), Connection::OpenMode::ReadWriteCreate);
        {
            // One transaction around the script, so the old schema is either there completely or
            // not at all.
            Transaction tx(db);
            db.exec(QString::fromUtf8(sql.readAll()));
            tx.commit();
        }
        // Builds a version 43 file from the version 1 script by running each step that starts
        // below 43. The step that starts at 43 is left out, so that the window has exactly this
        // one to do.
        for (const UpgradeStep& step : upgradeSteps()) {
            if (step.from < 43)
                runUpgradeStep(db, step);
        }
    }
    ASSERT_EQ(query(QStringLiteral("SELECT VALUE FROM SETTINGS WHERE PARAMETER='DBVERSION'")),
              QStringLiteral("43"));
    // No language hint is announced: the upgrade ends in a restart before the start-up is
    // complete, which is also why StartupDone stays false and the database is closed afterwards.
    dialogs.expectMessage(QStringLiteral("Application"), {});
    start();
    EXPECT_EQ(restarter.restarts, 1);
    EXPECT_FALSE(context->session.StartupDone);
    EXPECT_FALSE(context->db.connected());
    EXPECT_EQ(query(QStringLiteral("SELECT VALUE FROM SETTINGS WHERE PARAMETER='DBVERSION'")),
              QStringLiteral("44"));
}

TEST_F(MainWindowTest, ADatabaseWithoutVersionIsReportedNotOpened) {
    createStandardDatabase();
    {
        Connection db;
        db.open(databaseFile());
        // The row is removed, not emptied, so readDbVersion has no number to return. The file is
        // otherwise a complete database.
        db.exec(QStringLiteral("DELETE FROM SETTINGS WHERE PARAMETER='DBVERSION'"));
    }
    dialogs.expectMessage(QStringLiteral("ERROR"), {});
    start();
    EXPECT_FALSE(context->db.connected());
    EXPECT_EQ(restarter.restarts, 0);
    EXPECT_EQ(context->report.CalledBy(), QStringLiteral("FormShow"));
    // The log has to name the missing parameter; the title of the dialog alone does not tell what
    // is wrong with the file.
    EXPECT_TRUE(folder.read(QStringLiteral("error.log")).contains("DBVERSION"));
}

// A file of a newer version is not the program's to write: it says which
// version the file has and which it knows, and opens nothing. The file is
// only read, so not a byte of it changes.
TEST_F(MainWindowTest, ANewerDatabaseIsNamedAndLeftUntouched) {
    createStandardDatabase();
    // One above the 44 this program knows, the smallest version that must be refused.
    setSetting("DBVERSION", "45");
    // With both switches on, an opened file would log in automatically and add a LOG row. They
    // make the byte comparison below catch a start that goes on too far.
    setSetting("AUTOSTART", "1");
    setSetting("USERLOG", "1");
    {
        // As a newer program leaves it: no write-ahead log, no files beside.
        Connection db;
        db.open(databaseFile());
        db.exec(QStringLiteral("pragma journal_mode=delete;"));
    }
    // Taken only after the journal mode was changed and the connection left its scope, since
    // changing the mode writes to the file header.
    const QByteArray before = folder.read(QStringLiteral("database/Rodavo.db3"));
    dialogs.expectMessage(
        QStringLiteral("Version checking"),
        QStringLiteral("The database file has version 45, but this program knows the database "
                       "versions up to 44 only. The file has not been opened and nothing has "
                       "been written into it. Please use a newer version of the program with "
                       "this database."));
    start();
    EXPECT_EQ(dialogs.shown().at(0).kind, Dialogs::Kind::Error);
    EXPECT_FALSE(context->db.connected());
    EXPECT_FALSE(context->db.dataset(u"tblUsers").isOpen());
    EXPECT_FALSE(context->session.StartupDone);
    // The version is read and shown in the window even though the database is not opened for use.
    EXPECT_EQ(context->session.DbVersion, 45);
    EXPECT_EQ(window->dbver->text(), QStringLiteral("Database version: 45"));
    EXPECT_EQ(restarter.restarts, 0);
    EXPECT_EQ(folder.read(QStringLiteral("database/Rodavo.db3")), before);
    // Opening a file in write-ahead mode would put -wal and -shm files beside it; the folder must
    // hold the database alone.
    EXPECT_EQ(QDir(folder.file(QStringLiteral("database"))).entryList(QDir::Files),
              QStringList{QStringLiteral("Rodavo.db3")});
}

// A database file of 0 bytes is refused with the reason, not made into an
// empty database the program cannot use.
TEST_F(MainWindowTest, AnEmptyDatabaseFileIsReportedAndStaysEmpty) {
    // SQLite itself takes a file of 0 bytes for a valid empty database, so the refusal has to come
    // from the program.
    folder.write(QStringLiteral("database/Rodavo.db3"), QByteArray());
    dialogs.expectMessage(QStringLiteral("ERROR"), {});
    start();
    EXPECT_FALSE(context->db.connected());
    EXPECT_EQ(context->report.CalledBy(), QStringLiteral("FormShow"));
    // The announced text was {}, which lets any text pass, so the wording is checked afterwards in
    // the record of shown dialogs: the reason inside, the text db_7 at the end.
    EXPECT_TRUE(dialogs.shown().at(0).text.contains(QStringLiteral("empty (0 bytes)")));
    EXPECT_TRUE(dialogs.shown().at(0).text.endsWith(context->texts.text("db_7")));
    EXPECT_EQ(QFileInfo(databaseFile()).size(), 0);
}

TEST_F(MainWindowTest, AutomaticLoginWritesItsLogRow) {
    createStandardDatabase();
    // AUTOSTART brings the login without a password, USERLOG the row in LOG. Each is a separate
    // switch, and this test needs both.
    setSetting("AUTOSTART", "1");
    setSetting("USERLOG", "1");
    expectFirstStartHint();
    Tmainfrm& w = start();
    // The prefix "auto-" marks an automatic login both in the status bar and in the LOG row, so it
    // can be told from admin signing in by hand.
    EXPECT_EQ(w.statusPanel(0)->text(), QStringLiteral("auto-admin"));
    EXPECT_TRUE(context->session.UserIsAdmin);
    EXPECT_FALSE(w.pnlLogin->isVisibleTo(&w));
    EXPECT_TRUE(w.workarea->isVisibleTo(&w));
    EXPECT_TRUE(w.toolButton(QStringLiteral("mbtn31"))->isEnabled());
    EXPECT_TRUE(w.toolButton(QStringLiteral("leftfuel"))->isEnabled());
    // An automatic login cannot be ended with the Logout button, unlike the login by hand in the
    // next test.
    EXPECT_FALSE(w.toolButton(QStringLiteral("btnLogout"))->isEnabled());
    EXPECT_EQ(query(QStringLiteral("SELECT USER FROM LOG")), QStringLiteral("auto-admin"));
}

TEST_F(MainWindowTest, LoginRefusesAWrongPasswordThenLetsTheRightOneInAndLogoutWritesTheTime) {
    createStandardDatabase();
    setSetting("USERLOG", "1");
    expectFirstStartHint();
    Tmainfrm& w = start();

    dialogs.expectMessage(QStringLiteral("Login"), QStringLiteral("Login failed!"));
    login(QStringLiteral("admin"), QStringLiteral("wrong"));
    // A refused login clears the password field, leaves the user panel empty, keeps the login
    // panel and writes no LOG row, even with USERLOG on.
    EXPECT_TRUE(w.pnlLogin->password->text().isEmpty());
    EXPECT_TRUE(w.statusPanel(0)->text().isEmpty());
    EXPECT_TRUE(w.pnlLogin->isVisibleTo(&w));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM LOG")), QStringLiteral("0"));

    login(QStringLiteral("admin"), QString::fromLatin1(kPassword));
    EXPECT_EQ(w.statusPanel(0)->text(), QStringLiteral("admin"));
    EXPECT_FALSE(w.pnlLogin->isVisibleTo(&w));
    EXPECT_TRUE(w.workarea->isVisibleTo(&w));
    EXPECT_TRUE(w.toolButton(QStringLiteral("btnLogout"))->isEnabled());
    EXPECT_TRUE(w.toolButton(QStringLiteral("mbtn1"))->isEnabled());
    EXPECT_EQ(query(QStringLiteral("SELECT USER FROM LOG")), QStringLiteral("admin"));
    // The row is written at login with an open end; the logout completes it by filling in
    // LOGOUTDATE.
    EXPECT_EQ(query(QStringLiteral("SELECT LOGOUTDATE IS NULL FROM LOG")), QStringLiteral("1"));

    w.toolButton(QStringLiteral("btnLogout"))->click();
    EXPECT_TRUE(w.pnlLogin->isVisibleTo(&w));
    EXPECT_FALSE(w.workarea->isVisibleTo(&w));
    EXPECT_TRUE(w.statusPanel(0)->text().isEmpty());
    // Fails only if rights are still listed and N is among them. With an empty list the answer of
    // HasRight does not matter here.
    EXPECT_FALSE(context->session.HasRight('N') && !context->session.UserRights.isEmpty());
    // The time comes from the fixture's fixed clock, which makes an exact comparison possible.
    EXPECT_EQ(query(QStringLiteral("SELECT LOGOUTDATE FROM LOG")),
              QStringLiteral("2026-03-05 07:08:09"));
}

TEST_F(MainWindowTest, ANonAdministratorGetsOnlyTheModulesOfTheirList) {
    createStandardDatabase();
    {
        Connection db;
        db.open(databaseFile());
        // The list ',4,31,' carries the numbers of the ribbon buttons: mbtn4 and mbtn31 become
        // enabled, mbtn2 does not. The left menu follows the same modules, so leftfuel goes with
        // 31 and leftsettings with 2. ACCESSLEVEL grants the right S and not N.
        db.exec(
            QStringLiteral("INSERT INTO USERS (USERNAME, ADMINISTRATOR, ACCESSMODULE, ACCESSLEVEL) "
                           "VALUES ('driver', 0, ',4,31,', ',S,')"));
        Statement st =
            db.prepare(QStringLiteral("UPDATE USERS SET PASSWORD=? WHERE USERNAME='driver'"));
        // Stored in the older Encode64 form on purpose, so that the login has to accept it before
        // it can replace it with a hash.
        st.bind(1, Value(Encode64(QStringLiteral("old"))));
        st.step();
    }
    expectFirstStartHint();
    Tmainfrm& w = start();
    login(QStringLiteral("driver"), QStringLiteral("old"));
    EXPECT_EQ(w.statusPanel(0)->text(), QStringLiteral("driver"));
    EXPECT_TRUE(w.toolButton(QStringLiteral("mbtn4"))->isEnabled());
    EXPECT_TRUE(w.toolButton(QStringLiteral("mbtn31"))->isEnabled());
    EXPECT_TRUE(w.toolButton(QStringLiteral("leftfuel"))->isEnabled());
    EXPECT_FALSE(w.toolButton(QStringLiteral("mbtn2"))->isEnabled());
    EXPECT_FALSE(w.toolButton(QStringLiteral("leftsettings"))->isEnabled());
    EXPECT_TRUE(context->session.HasRight('S'));
    EXPECT_FALSE(context->session.HasRight('N'));
    // The old reversible password was replaced by a hash at this login.
    EXPECT_TRUE(query(QStringLiteral("SELECT PASSWORD FROM USERS WHERE USERNAME='driver'"))
                    .startsWith(QStringLiteral("pbkdf2-sha256$")));
}

TEST_F(MainWindowTest, SpecialLoginWithAWrongPasswordChangesNothing) {
    createStandardDatabase();
    expectFirstStartHint();
    Tmainfrm& w = start();
    // The password prompt and the refusal are queued together, since one click on the button leads
    // through both.
    dialogs.expectPassword(QStringLiteral("guess"));
    dialogs.expectText(QStringLiteral("Incorrect special login password!"));
    w.pnlLogin->specloginbtn->click();
    EXPECT_TRUE(context->db.connected());
}

TEST_F(MainWindowTest, TheCloseBoxStoresTheBoundsAndTheVehicle) {
    createStandardDatabase();
    expectFirstStartHint();
    Tmainfrm& w = start();
    // The stored bounds come from a real window geometry, so the window is shown and the events
    // are processed before and after the resize.
    w.show();
    QApplication::processEvents();
    w.setGeometry(40, 30, 1300, 900);
    QApplication::processEvents();
    // The position is read back instead of taken from the call above, because the window system
    // may place the window elsewhere. Only the size is compared with the fixed 1300 x 900.
    const QRect bounds = w.normalGeometry();
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(context->db.connected());
    MainIni ini(folder.file(QStringLiteral("Rodavo.ini")));
    EXPECT_EQ(ini.get(keys::Left), bounds.left());
    EXPECT_EQ(ini.get(keys::Top), bounds.top());
    EXPECT_EQ(ini.get(keys::Width), 1300);
    EXPECT_EQ(ini.get(keys::Height), 900);
    // No vehicle was picked, and an ordinary close stores that as 0.
    EXPECT_EQ(ini.get(keys::LastVehicle), 0);
}

TEST_F(MainWindowTest, ExitDeclinedAtTheConfirmationKeepsTheProgramRunning) {
    createStandardDatabase();
    {
        MainIni ini(folder.file(QStringLiteral("Rodavo.ini")));
        ini.set(keys::ConfirmExit, true);
        // Five earlier starts put this run past the first-start limit, so start() shows no
        // language hint and none is announced.
        ini.set(keys::Starts, 5);
    }
    Tmainfrm& w = start();
    dialogs.expectMessage(QStringLiteral("Application"), QStringLiteral("Are you sure to quit?"),
                          Dialogs::No);
    w.toolButton(QStringLiteral("btnExit"))->click();
    // After the answer No the database must still be open; the closing steps would have
    // disconnected it.
    EXPECT_TRUE(context->db.connected());
    EXPECT_EQ(context->ini.get(keys::LastVehicle), 0);
}

TEST_F(MainWindowTest, TheStoredLanguageAndAUsersLanguageSwitchTextsAndCaptions) {
    createStandardDatabase();
    // The folder must exist with its files before start(), beside the ini file in the folder given
    // to the platform.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("languages")));
    const QString source =
        qEnvironmentVariable("RODAVO_SOURCE_DIR") + QStringLiteral("/resources/languages/");
    for (const char* name : {"language.txt", "de.po"})
        ASSERT_TRUE(QFile::copy(source + QLatin1String(name),
                                folder.file(QStringLiteral("languages/") + QLatin1String(name))));
    {
        Connection db;
        db.open(databaseFile());
        // The language belongs to the user's row, not to the ini file, so it can take effect only
        // once this user logs in.
        db.exec(QStringLiteral("UPDATE USERS SET LANGUAGE='de' WHERE USERNAME='admin'"));
    }
    expectFirstStartHint();
    Tmainfrm& w = start();
    // Still English after the start: the German texts arrive with the login below.
    EXPECT_EQ(w.toolButton(QStringLiteral("btnLogout"))->text(), QStringLiteral("Logout"));

    login(QStringLiteral("admin"), QString::fromLatin1(kPassword));
    EXPECT_EQ(w.toolButton(QStringLiteral("btnLogout"))->text(), QStringLiteral("Abmelden"));
    EXPECT_EQ(context->texts.text("msg_6"), QStringLiteral("Anmeldung fehlgeschlagen!"));
    // The login panel is hidden by now, yet its captions are switched as well, ready for the next
    // logout.
    EXPECT_NE(w.pnlLogin->btnLogin->text(), QStringLiteral("Login"));

    // Back to English: the design captions return.
    w.switchLanguage(QStringLiteral("en"));
    EXPECT_EQ(w.toolButton(QStringLiteral("btnLogout"))->text(), QStringLiteral("Logout"));
    EXPECT_EQ(w.pnlLogin->btnLogin->text(), QStringLiteral("Login"));
    // A code that could leave the languages folder changes nothing.
    w.switchLanguage(QStringLiteral("../de"));
    EXPECT_EQ(context->texts.text("msg_6"), QStringLiteral("Login failed!"));
}

TEST_F(MainWindowTest, TheRibbonSwitchesModulesAndTheVehicleBoundOnesNeedAVehicle) {
    createStandardDatabase();
    expectFirstStartHint();
    Tmainfrm& w = start();
    login(QStringLiteral("admin"), QString::fromLatin1(kPassword));

    // The number in a button's name is not the number of its page: mbtn13 opens tab23, and further
    // down mbtn31 opens tab2 and mbtn30 opens tab1.
    w.toolButton(QStringLiteral("mbtn13"))->click();
    EXPECT_EQ(w.workarea->currentWidget()->objectName(), QStringLiteral("tab23"));
    EXPECT_EQ(context->session.ActiveModule, QStringLiteral("variables"));
    EXPECT_EQ(w.pnlToolbar->lbactivemodule->text(), QStringLiteral("Variables"));
    EXPECT_EQ(w.page<VariablesPage>(u"tab23")->listtypes->count(), 49);
    EXPECT_TRUE(w.workarea->isVisibleTo(&w));

    // No vehicle is picked: the Fuel module refuses and the Main page shows.
    dialogs.expectMessage(QStringLiteral("Vehicle"), QStringLiteral("Please select a vehicle!"));
    w.toolButton(QStringLiteral("mbtn31"))->click();
    EXPECT_EQ(w.workarea->currentIndex(), 0);
    // The refusal changes the page but not the active module, which keeps the key of the last
    // module that really opened.
    EXPECT_EQ(context->session.ActiveModule, QStringLiteral("variables"));
    EXPECT_TRUE(w.workarea->isVisibleTo(&w));

    // The left menu reaches the same Settings page as the ribbon button mbtn2.
    w.toolButton(QStringLiteral("leftsettings"))->click();
    EXPECT_EQ(w.workarea->currentWidget()->objectName(), QStringLiteral("tab5"));
    EXPECT_EQ(context->session.ActiveModule, QStringLiteral("settings"));
}

// The Main page's "Add vehicle" button and the due-item sign of its reminder
// tab open their modules as the ribbon buttons do.
TEST_F(MainWindowTest, TheMainPageShortcutsOpenTheirModules) {
    createStandardDatabase();
    expectFirstStartHint();
    Tmainfrm& w = start();
    login(QStringLiteral("admin"), QString::fromLatin1(kPassword));
    struct Case {
        const char* button;
        const char* page;
        const char* key;
        const char* caption;
    };
    // Neither module needs a picked vehicle, so both open without the message that the Fuel module
    // gives.
    for (const Case& c : {Case{"btnAddVehicle", "tab1", "vehicle", "Vehicle"},
                          Case{"alarm1", "tab18", "reminder", "Reminder"}}) {
        SCOPED_TRACE(c.button);
        // The previous case has left the Main page, and the button to be clicked sits on it, so
        // each case goes home first.
        w.toolButton(QStringLiteral("lefthome"))->click();
        ASSERT_EQ(w.workarea->currentIndex(), 0);
        auto* button = w.findChild<QAbstractButton*>(QLatin1String(c.button));
        ASSERT_NE(button, nullptr);
        // Makes sure that the button found by name belongs to the Main page and not to another
        // part of the window.
        EXPECT_TRUE(w.workarea->currentWidget()->isAncestorOf(button));
        button->click();
        EXPECT_EQ(w.workarea->currentWidget()->objectName(), QLatin1String(c.page));
        EXPECT_EQ(context->session.ActiveModule, QLatin1String(c.key));
        EXPECT_EQ(w.pnlToolbar->lbactivemodule->text(), QLatin1String(c.caption));
    }
}

TEST_F(MainWindowTest, AModuleSwitchSettingHidesItsRibbonButtonAtOnce) {
    createStandardDatabase();
    expectFirstStartHint();
    Tmainfrm& w = start();
    EXPECT_TRUE(w.pnlToolbar->maintoolbar->itemVisible(QStringLiteral("mbtn47")));
    // One setting does three things without a restart: it hides the button, hides spkpanel18 with
    // it and stores the module as off.
    w.settings().setChecked("cbModule2", false);
    EXPECT_FALSE(w.pnlToolbar->maintoolbar->itemVisible(QStringLiteral("mbtn47")));
    EXPECT_FALSE(w.pnlToolbar->maintoolbar->itemVisible(QStringLiteral("spkpanel18")));
    EXPECT_FALSE(context->ini.get(keys::ModuleSites));
}

TEST_F(MainWindowTest, TheLeftMenuWebButtonsOpenTheConfiguredAddressesOnly) {
    createStandardDatabase();
    expectFirstStartHint();
    Tmainfrm& w = start();
    login(QStringLiteral("admin"), QString::fromLatin1(kPassword));
    // Without a stored address the click opens nothing and shows no message.
    w.toolButton(QStringLiteral("leftyoutube"))->click();
    EXPECT_TRUE(opener.opened.isEmpty());
    // The addresses are stored after the start and work at the next click, so the buttons must
    // look them up when clicked and not keep a copy from start-up.
    context->ini.set(keys::VideoChannelAddress, QStringLiteral("https://video.example/fleet"));
    context->ini.set(keys::FacebookPageAddress, QStringLiteral("https://social.example/fleet"));
    w.toolButton(QStringLiteral("leftyoutube"))->click();
    // This button opens the Facebook page address, whatever its object name suggests.
    w.toolButton(QStringLiteral("dbfleetbookingnote"))->click();
    EXPECT_EQ(opener.opened, QStringList({QStringLiteral("https://video.example/fleet"),
                                          QStringLiteral("https://social.example/fleet")}));
}

TEST_F(MainWindowTest, AdministrationOpensTheUsersPageWithTheBackupButton) {
    createStandardDatabase();
    expectFirstStartHint();
    Tmainfrm& w = start();
    login(QStringLiteral("admin"), QString::fromLatin1(kPassword));
    w.toolButton(QStringLiteral("mbtn1"))->click();
    QWidget* page = w.workarea->currentWidget();
    EXPECT_EQ(page->objectName(), QStringLiteral("tab4"));
    EXPECT_NE(page->findChild<QWidget*>(QStringLiteral("DBGrid4")), nullptr);
    EXPECT_NE(page->findChild<QPushButton*>(QStringLiteral("btnBackup")), nullptr);
    EXPECT_EQ(context->session.ActiveModule, QStringLiteral("administration"));
}

TEST_F(MainWindowTest, ThePeopleModuleOpensItsPageAndStartsANewPersonOnAnEmptyList) {
    createStandardDatabase();
    expectFirstStartHint();
    Tmainfrm& w = start();
    login(QStringLiteral("admin"), QString::fromLatin1(kPassword));
    w.toolButton(QStringLiteral("mbtn10"))->click();
    EXPECT_EQ(w.workarea->currentWidget()->objectName(), QStringLiteral("tab12"));
    EXPECT_EQ(context->session.ActiveModule, QStringLiteral("people"));
    // The list is empty and AutoFirstRecord is on: a new person is begun.
    EXPECT_TRUE(context->db.dataset(u"tblPeople").isEditing() ||
                context->db.dataset(u"tblPeople").changeCount() > 0);
}

TEST_F(MainWindowTest, ThePartnersModuleOpensItsPage) {
    createStandardDatabase();
    expectFirstStartHint();
    Tmainfrm& w = start();
    login(QStringLiteral("admin"), QString::fromLatin1(kPassword));
    w.toolButton(QStringLiteral("mbtn11"))->click();
    EXPECT_EQ(w.workarea->currentWidget()->objectName(), QStringLiteral("tab21"));
    EXPECT_EQ(context->session.ActiveModule, QStringLiteral("partners"));
}

// Picking a vehicle on the Main page makes it the program's vehicle and
// summarises its fill-ups, then its odometer readings; a reading registered
// by a save shows at once.
TEST_F(MainWindowTest, APickedVehicleShowsItsOdometerSummary) {
    createStandardDatabase();
    {
        Connection db;
        db.open(databaseFile());
        // The two vehicles cover the two sources of the summary. VAN-1 has a purchase odometer and
        // registered readings; VAN-2 has neither, only two fill-ups. The LIST row supplies the
        // fuel type Diesel that the new vehicle needs at the end.
        db.exec(QStringLiteral(
            "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', 'Diesel', 1);"
            "INSERT INTO VEHICLE (IDNAME, ACTIVE, PURCHASEODOMETER) VALUES ('VAN-1', 1, 1000), "
            "('VAN-2', 1, NULL);"
            "INSERT INTO FUEL (VEHICLEID, DATE, ODOMETER, QUANTITY) VALUES "
            "('VAN-2', '2026-01-05', 500, 20), ('VAN-2', '2026-02-05', 900, 25);"
            "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
            "('VAN-1', 1500, '2026-01-01', 'Fuel'), ('VAN-1', 3000, '2026-02-01', 'Trip')"));
    }
    expectFirstStartHint();
    Tmainfrm& w = start();
    login(QStringLiteral("admin"), QString::fromLatin1(kPassword));
    QTableView* grid = w.findChild<QTableView*>(QStringLiteral("DBGrid8"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 2);

    // Setting the current index only moves the selection; a view sends clicked for a real mouse
    // click alone, so the signal is emitted by hand.
    const auto pick = [&](int row) {
        const QModelIndex index = grid->model()->index(row, 0);
        grid->setCurrentIndex(index);
        emit grid->clicked(index);
    };
    // Some of the values sit in edits and others in labels, so the edit is tried first. The name
    // must belong to one of the two, because the label is used without a further check.
    const auto shown = [&](const char* name) {
        if (auto* edit = w.findChild<QLineEdit*>(QString::fromLatin1(name)))
            return edit->text();
        return w.findChild<QLabel*>(QString::fromLatin1(name))->text();
    };

    pick(0);
    EXPECT_EQ(w.pnlToolbar->vehicle->text(), QStringLiteral("VAN-1"));
    EXPECT_EQ(shown("odometer"), QStringLiteral("3000"));
    EXPECT_EQ(shown("actualodosource"), QStringLiteral("source:  Trip"));
    // The purchase odometer wins over the first registered reading: 3000 - 1000 = 2000 covered,
    // where counting from the reading at 1500 would give 1500.
    EXPECT_EQ(shown("firstodometer"), QStringLiteral("1000"));
    EXPECT_EQ(shown("firstodosource"), QStringLiteral("source:  Vehicle"));
    EXPECT_EQ(shown("covereddistance"), QStringLiteral("2000"));

    // Without readings the fill-ups decide.
    pick(1);
    EXPECT_EQ(w.pnlToolbar->vehicle->text(), QStringLiteral("VAN-2"));
    EXPECT_EQ(shown("odometer"), QStringLiteral("900"));
    EXPECT_EQ(shown("actualodosource"), QStringLiteral("source:  Fuel"));
    // With no purchase odometer the first fill-up is the start: 900 - 500 = 400.
    EXPECT_EQ(shown("covereddistance"), QStringLiteral("400"));

    EXPECT_EQ(context->session.working.odometer(), QStringLiteral("900"));
    odoregister::registerSavedReading(*context,
                                      {QStringLiteral("VAN-2"), 1200, QStringLiteral("Fuel")});
    EXPECT_EQ(shown("odometer"), QStringLiteral("1200"));
    // Right after the registration the plain source name is shown. The "source:  " prefix comes
    // back only when CalcOdo builds the summary anew, now from the stored reading.
    EXPECT_EQ(shown("actualodosource"), QStringLiteral("Fuel"));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM ODOREADING WHERE VEHICLEID='VAN-2'")),
              QStringLiteral("1"));
    odoregister::CalcOdo(*context);
    EXPECT_EQ(shown("actualodosource"), QStringLiteral("source:  Fuel"));

    // The vehicle modules open their pages on the picked vehicle.
    w.toolButton(QStringLiteral("mbtn31"))->click();
    EXPECT_EQ(w.workarea->currentWidget()->objectName(), QStringLiteral("tab2"));
    // Only the two fill-ups of VAN-2 are listed, so the Fuel page follows the vehicle picked on
    // the Main page.
    EXPECT_EQ(w.findChild<QTableView*>(QStringLiteral("DBGrid2"))->model()->rowCount(), 2);
    w.findChild<QPushButton*>(QStringLiteral("btnHome2"))->click();
    EXPECT_EQ(w.workarea->currentIndex(), 0);
    w.toolButton(QStringLiteral("mbtn30"))->click();
    EXPECT_EQ(w.workarea->currentWidget()->objectName(), QStringLiteral("tab1"));
    EXPECT_EQ(context->db.dataset(u"tblVehicle").value(u"IDNAME").toString(),
              QStringLiteral("VAN-2"));

    // An active vehicle saved on the Vehicle page is offered on the Main page.
    auto* vehicles = w.page<VehiclePage>(u"tab1");
    vehicles->button(QStringLiteral("btnNewVehicle"))->click();
    auto* name = vehicles->findChild<QLineEdit*>(QStringLiteral("dbvehiclename"));
    name->setText(QStringLiteral("VAN-3"));
    // Setting text or index from code does not send textEdited or activated, which Qt keeps for
    // user input. Both are emitted by hand, here and for the fuel type, so that the input reaches
    // the record as it does when typed.
    emit name->textEdited(name->text());
    auto* fuelType = vehicles->findChild<QComboBox*>(QStringLiteral("dbvehiclefueltype1"));
    fuelType->setCurrentIndex(fuelType->findText(QStringLiteral("Diesel")));
    emit fuelType->activated(fuelType->currentIndex());
    vehicles->findChild<QCheckBox*>(QStringLiteral("dbvehicleactive"))->click();
    vehicles->button(QStringLiteral("btnSaveVehicle"))->click();
    EXPECT_EQ(query(QStringLiteral("SELECT FUELTYPE1 FROM VEHICLE WHERE IDNAME='VAN-3'")),
              QStringLiteral("Diesel"));
    vehicles->button(QStringLiteral("btnHome1"))->click();
    EXPECT_EQ(w.workarea->currentIndex(), 0);
    // The grid had two rows at the start; the third is VAN-3, there without a restart or a new
    // login.
    EXPECT_EQ(grid->model()->rowCount(), 3);
}
