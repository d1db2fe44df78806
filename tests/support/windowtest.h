#pragma once

// What the window-level tests share: a program folder of their own holding
// a fresh database, the real main window over the scripted platform, and a
// login as the user types it.

#include "app/loginpanel.h"
#include "app/programservices.h"
#include "app/ribbon.h"
#include "app/startupservices.h"
#include "app/tmainfrm.h"
#include "app/workarea.h"
#include "base/appcontext.h"
#include "base/mainini.h"
#include "base/settingskeys.h"
#include "core/passwordhash.h"
#include "data/connection.h"
#include "data/newdatabase.h"
#include "data/statement.h"
#include "support/databasetest.h"
#include "support/desktopformats.h"
#include "support/fakeplatform.h"
#include "support/fixedclock.h"
#include "support/scripteddialogs.h"
#include "support/tempfolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

// The program's own due-item scan and reminder e-mail over the window's
// context (once start() made it); the other services do nothing, as those of
// StartupServices.
class ReminderServices final : public StartupServices {
public:
    explicit ReminderServices(const std::unique_ptr<AppContext>& app) : app_(app) {}
    void btnReminderRefreshClick() override { ProgramServices(*app_).btnReminderRefreshClick(); }
    void btnReminderEmailClick() override { ProgramServices(*app_).btnReminderEmailClick(); }

private:
    const std::unique_ptr<AppContext>& app_;
};

// The folder, the scripted platform and the window, without a database:
// a test that starts from a missing or an older file makes its own.
class WindowFixture : public ::testing::Test {
protected:
    static constexpr const char* kPassword = "fleet pw";

    WindowFixture() {
        folder.enter();
        QDir(folder.path()).mkdir(QStringLiteral("database"));
    }

    QString databaseFile() const { return folder.file(QStringLiteral("database/Rodavo.db3")); }
    // The settings file of the program folder.
    MainIni ini() const { return MainIni(folder.file(QStringLiteral("Rodavo.ini"))); }

    // Statements on a connection of their own, as another program would run them.
    void exec(const char* sql) {
        Connection db;
        db.open(databaseFile());
        db.exec(QString::fromUtf8(sql));
    }
    // A user who is not an administrator, with the module list and the
    // rights given as stored (",2,31,", ",N,S,D,").
    void addUser(const char* name, const char* modules, const char* rights,
                 const char* password = kPassword) {
        Connection db;
        db.open(databaseFile());
        Statement st = db.prepare(
            QStringLiteral("INSERT INTO USERS (USERNAME, ADMINISTRATOR, ACCESSMODULE, ACCESSLEVEL, "
                           "PASSWORD) VALUES (?, 0, ?, ?, ?)"));
        st.bind(1, Value(QString::fromLatin1(name)));
        st.bind(2, Value(QString::fromLatin1(modules)));
        st.bind(3, Value(QString::fromLatin1(rights)));
        st.bind(4, Value(hashPassword(QString::fromLatin1(password), 1000)));
        st.step();
    }
    // The first column of the first row, "<none>" without a row, "<null>" for NULL.
    QString query(const QString& sql) {
        Connection db;
        db.open(databaseFile());
        return firstValue(db, sql);
    }
    // The first column of the first row as a number (a COUNT(*)).
    int count(const QString& sql) { return query(sql).toInt(); }
    int count(const char* sql) { return count(QString::fromLatin1(sql)); }

    // Creates and shows the window at the given screen size and runs its
    // first show, as the program starts.
    Tmainfrm& start(QSize screen = QSize(1280, 1024)) {
        context = std::make_unique<AppContext>(
            Platform{dialogs, opener, restarter, clock, folder.path(), shippedFolder});
        StartupServices& s = windowServices ? *windowServices : services;
        window = windowPages ? std::make_unique<Tmainfrm>(*context, s, *windowPages)
                             : std::make_unique<Tmainfrm>(*context, s);
        window->setScreenSize([screen] { return screen; });
        window->resize(screen);
        window->show();
        settle();
        return *window;
    }

    void login(const QString& user = QStringLiteral("admin"),
               const QString& password = QString::fromLatin1(kPassword)) {
        const int at = window->pnlLogin->username->findText(user);
        ASSERT_GE(at, 0) << user.toStdString();
        window->pnlLogin->username->setCurrentIndex(at);
        window->pnlLogin->password->setText(password);
        window->pnlLogin->btnLogin->click();
        settle();
    }

    // Lets the window finish what a click left for after the handler
    // (deferred row handlers, layouts, paints).
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // A ribbon or left-menu button clicked by the user.
    void clickRibbon(const char* button) {
        QToolButton* b = window->toolButton(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isEnabled()) << button;
        b->click();
        settle();
    }

    // The logged-in window at 1280x768 showing the page a ribbon button opens.
    void openPage(const char* button, const char* expectedPage) {
        start(QSize(1280, 768));
        login();
        clickRibbon(button);
        ASSERT_EQ(page(), QString::fromLatin1(expectedPage));
    }

    // The page the work area shows, and its name.
    QWidget* currentPage() const { return window->workarea->currentWidget(); }
    QString page() const { return currentPage()->objectName(); }

    template <typename T = QWidget> T* named(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    // Whether a control the user sees could be used, or is shown at all.
    bool enabled(const char* name) const {
        auto* w = named<QWidget>(name);
        EXPECT_NE(w, nullptr) << name;
        return w && w->isEnabled();
    }
    bool shown(const char* name) const {
        auto* w = named<QWidget>(name);
        EXPECT_NE(w, nullptr) << name;
        return w && !w->isHidden();
    }
    // The title a grid shows over a column.
    QString header(const char* grid, int column) const {
        const auto* view = named<QTableView>(grid);
        if (!view || !view->model())
            return QStringLiteral("<no grid>");
        return view->model()->headerData(column, Qt::Horizontal).toString();
    }
    // The text a grid shows in a cell; empty outside its rows.
    QString cell(const char* grid, int row, int column) const {
        auto* view = named<QTableView>(grid);
        EXPECT_NE(view, nullptr) << grid;
        if (!view || !view->model())
            return {};
        return view->model()->index(row, column).data().toString();
    }
    // What the user does with the controls, each found by its name.
    void type(const char* edit, const QString& text) {
        auto* e = named<QLineEdit>(edit);
        ASSERT_NE(e, nullptr) << edit;
        e->setText(text);
        emit e->textEdited(text);
    }
    void pick(const char* combo, const QString& value) {
        auto* c = named<QComboBox>(combo);
        ASSERT_NE(c, nullptr) << combo;
        const int i = c->findText(value);
        ASSERT_GE(i, 0) << combo << " offers no " << value.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    void click(const char* button) {
        auto* b = named<QPushButton>(button);
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isEnabled()) << button;
        b->click();
        settle();
    }
    void tick(const char* box) {
        auto* b = named<QCheckBox>(box);
        ASSERT_NE(b, nullptr) << box;
        b->click();
    }
    // A page of a tab control shown, by its place, its title or its sheet's name.
    void showTab(const char* tabs, int index) {
        auto* t = named<QTabWidget>(tabs);
        ASSERT_NE(t, nullptr) << tabs;
        t->setCurrentIndex(index);
        settle();
    }
    void showTab(const char* tabs, const QString& title) {
        auto* t = named<QTabWidget>(tabs);
        ASSERT_NE(t, nullptr) << tabs;
        for (int i = 0; i < t->count(); ++i)
            if (t->tabText(i) == title) {
                t->setCurrentIndex(i);
                settle();
                return;
            }
        FAIL() << tabs << " has no tab " << title.toStdString();
    }
    void showSheet(const char* tabs, const char* sheet) {
        auto* t = named<QTabWidget>(tabs);
        ASSERT_NE(t, nullptr) << tabs;
        auto* s = named<QWidget>(sheet);
        ASSERT_NE(s, nullptr) << sheet;
        t->setCurrentWidget(s);
        settle();
    }
    // A new fill-up of the Main page's vehicle typed on the shown Fuel page
    // (Diesel, Shell, V-Power), not saved yet.
    void typeFillUp(const QString& odometer, const QString& quantity, const QString& cost) {
        if (!named<QPushButton>("btnSaveFuel")->isEnabled())
            click("btnNewFuel");
        type("dbfuelodometer", odometer);
        pick("dbfueltype", QStringLiteral("Diesel"));
        type("dbfuelquantity", quantity);
        type("dbfuelcost", cost);
        pick("dbfuelbrand", QStringLiteral("Shell"));
        pick("dbfuelproduct", QStringLiteral("V-Power"));
    }
    // An amount a "=" button refuses, typed into a record of a grid's first
    // row: the user is told under "User input", the edit the button fills
    // keeps its text, and the record's Cancel ends the edit.
    struct RefusedAmount {
        const char* grid;
        const char* cancel;
        const char* edit;
        const char* typed;
        const char* button;
        const char* result; // the edit the button fills
        const char* message;
    };
    // The typed text and the message are written as on an English desktop;
    // on a German one a point or comma between two digits is the other one
    // (a slip of the separator stays a slip, "1234.5" reads "1234,5").
    void expectRefused(const RefusedAmount& c) {
        SCOPED_TRACE(c.edit);
        clickRow(c.grid, 0);
        const QString before = editText(c.result);
        type(c.edit, onThisDesktop(QString::fromLatin1(c.typed)));
        dialogs.expectMessage(QStringLiteral("User input"),
                              onThisDesktop(QString::fromUtf8(c.message)));
        click(c.button);
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(editText(c.result), before);
        click(c.cancel);
    }
    void clickRow(const char* grid, int row) {
        auto* view = named<QTableView>(grid);
        ASSERT_NE(view, nullptr) << grid;
        const QModelIndex index = view->model()->index(row, 0);
        view->setCurrentIndex(index);
        emit view->clicked(index);
        settle();
    }
    // A row of a grid clicked as a person clicks it: the mouse button goes
    // down on the row, the window goes on while it is held, and it comes up.
    void pressAndReleaseRow(const char* grid, int row) {
        auto* view = named<QTableView>(grid);
        ASSERT_NE(view, nullptr) << grid;
        const QModelIndex index = view->model()->index(row, 0);
        view->scrollTo(index);
        const QPoint at = view->visualRect(index).center();
        const QPoint global = view->viewport()->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &press);
        settle();
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &release);
        settle();
    }
    // The rows a grid shows: its model's, each laid out where it is painted.
    int rowsDrawn(const char* grid) {
        auto* view = named<QTableView>(grid);
        EXPECT_NE(view, nullptr) << grid;
        if (!view)
            return -1;
        EXPECT_TRUE(view->isVisible()) << grid;
        const int rows = view->model()->rowCount();
        for (int r = 0; r < rows; ++r)
            EXPECT_FALSE(view->visualRect(view->model()->index(r, 0)).isEmpty())
                << grid << " row " << r;
        EXPECT_EQ(view->verticalHeader()->count(), rows) << grid;
        return rows;
    }

    // No dialog of the run was the error report, which is for faults only.
    void expectNoErrorReport() {
        for (const auto& shown : dialogs.shown())
            EXPECT_NE(shown.caption, QStringLiteral("ERROR")) << shown.text.toStdString();
        EXPECT_TRUE(context->report.CalledBy().isEmpty()) << context->report.ErrMsg().toStdString();
    }

    // The first row of a grid showing `text` in any of its cells.
    int rowOf(const char* grid, const QString& text) {
        auto* view = named<QTableView>(grid);
        EXPECT_NE(view, nullptr) << grid;
        if (!view)
            return 0;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            for (int c = 0; c < view->model()->columnCount(); ++c)
                if (view->model()->index(r, c).data().toString() == text)
                    return r;
        ADD_FAILURE() << grid << " shows no " << text.toStdString();
        return 0;
    }

    // A number as the program writes it for the user (a German desktop's
    // decimal comma): "117.5" may read "117,5".
    QString decimal(const char* number) const { return onThisDesktop(QString::fromLatin1(number)); }

    // A text written as on an English desktop, as this desktop writes it
    // (support/desktopformats.h).
    QString onThisDesktop(const QString& text) const {
        return ::onThisDesktop(text, context->formats);
    }
    QStringList onThisDesktop(QStringList texts) const {
        for (QString& text : texts)
            text = onThisDesktop(text);
        return texts;
    }

    // A day as the program writes it for the user, in the desktop's date
    // format (a German desktop's "05.03.26").
    QString shownDate(int year, int month, int day) const {
        return ::shownDate(year, month, day, context->formats);
    }

    QString editText(const char* name) const {
        if (auto* e = named<QLineEdit>(name))
            return e->text();
        if (auto* c = named<QComboBox>(name))
            return c->currentText();
        ADD_FAILURE() << "no edit named " << name;
        return {};
    }

    TempFolder folder;
    ScriptedDialogs dialogs;
    RecordingOpener opener;
    RecordingRestarter restarter;
    FixedClock clock;
    StartupServices services;
    // The services the window runs instead of `services` (which do nothing).
    StartupServices* windowServices = nullptr;
    QString shippedFolder; // empty: what ships is in the program folder
    // The pages the window builds; none: those the page folders register.
    std::optional<std::vector<PageRegistration>> windowPages;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<Tmainfrm> window;
};

// A fresh standard database past the first starts (which ask for a language).
class WindowTest : public WindowFixture {
protected:
    WindowTest() {
        createDatabase(databaseFile(), QString::fromLatin1(kPassword), 1000);
        ini().set(keys::Starts, 5);
    }
};
