/*
 * Drives the user management page the way a person does, with clicks, typed keys and scripted
 * answers to dialogs, and then compares the widgets with what a separate connection reads from the
 * database file. The fixture stores its extra users before the program opens its datasets, puts an
 * administrator into the shared session and builds the page on that context. Answers must be
 * queued before the click that needs them, because a click runs its handler to the end before it
 * returns; zero pending answers afterwards shows that the expected dialogs came up. Tests act as
 * somebody else by changing the shared session.
 */
#include "users/userspage.h"

#include "base/appcontext.h"
#include "base/modulerights.h"
#include "core/passwordhash.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "support/fakeshell.h"
#include "support/pagetest.h"
#include "support/qtprinters.h"
#include "ui/widgets/picturefield.h"
#include "users/login.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The same count goes to the base fixture, bob's stored hash, the page and the logins.
constexpr int kIterations = 1000;
// The password is asked, so the message says no more than that the user is
// there.
const QString kCreated = QStringLiteral("User has been created!");

void typeInto(QLineEdit* edit, const QString& text) {
    // With the old text selected, the first key replaces it. An empty text sends no key and so
    // leaves the field as it was.
    edit->selectAll();
    for (const QChar c : text) {
        // The key code can be 0 because a line edit inserts the text the event carries. Real key
        // events make the field report an edit by the user, which setText() would not do.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

// A fresh database whose users are, in this order: admin, auto-admin, bob
// (rights ",S,", modules ",1,4,30,", password "old-pw") and Admin (no rights
// or modules recorded). The administrator is logged in.
class UsersPageTest : public PageTest {
protected:
    UsersPageTest() : PageTest(QStringLiteral("admin-pw"), kIterations) {
        {
            // The inner block closes this connection before openProgram() opens the datasets,
            // which then hold bob and Admin from the start.
            Connection db;
            db.open(dbPath());
            Statement st = db.prepare(QStringLiteral(
                "INSERT INTO USERS (USERNAME, FULLNAME, PASSWORD, ACCESSLEVEL, ACCESSMODULE, "
                "ADMINISTRATOR) VALUES (?, ?, ?, ?, ?, 0)"));
            const auto add = [&](const char* name, const char* full, const Value& password,
                                 const char* rights, const char* modules) {
                // One statement serves for both users, so it has to be reset before new values can
                // be bound to it.
                st.reset();
                st.bind(1, name);
                st.bind(2, full);
                st.bind(3, password);
                st.bind(4, rights);
                st.bind(5, modules);
                st.step();
            };
            add("bob", "Bob Baker", hashPassword(QStringLiteral("old-pw"), kIterations), ",S,",
                ",1,4,30,");
            // The null value leaves the password NULL. The two empty texts are what "nothing
            // recorded" means here: every right and the default modules.
            add("Admin", "Capital A", Value(), "", "");
        }
        openProgram({"tblUsers", "tblSettings"});
        Session& s = context->session;
        // StatusUser names the account whose own password is changed, and UserIsAdmin decides
        // whether the page may write. Several tests below alter one or both.
        s.StatusUser = s.CurrentUser = QStringLiteral("admin");
        s.UserIsAdmin = true;
        // Holds the default modules 2, 4, 5 and 14 and also 1, 30 and 31, so that tests can tick
        // modules outside the defaults. It is filled before the page is built with this shell.
        shell.rights = {{1, "mbtn1"},   {2, "mbtn2"},   {4, "mbtn4"},  {5, "mbtn5"},
                        {14, "mbtn14"}, {30, "mbtn30"}, {31, "mbtn31"}};
        page = std::make_unique<UsersPage>(*context, shell, nullptr, kIterations);
        page->loadSpecialSettings();
    }

    // The value itself (PageTest::query gives its text), with one parameter.
    Value query(const QString& sql, const Value& param = {}) {
        // A connection of its own sees what was committed and nothing that is still pending in the
        // page's dataset.
        Connection db;
        db.open(dbPath());
        Statement st = db.prepare(sql);
        if (!param.isNull())
            st.bind(1, param);
        return st.step() ? st.value(0) : Value(QStringLiteral("<none>"));
    }
    QString userValue(const char* column, const QString& user) {
        return query(QStringLiteral("SELECT %1 FROM USERS WHERE USERNAME=?").arg(column), user)
            .toString();
    }
    // Everything this page can write.
    QString snapshot() {
        // Joining with NULL gives NULL in SQL, and group_concat leaves NULLs out. Without ifnull a
        // user with no password, such as auto-admin, would drop out of the text and a change to
        // that row would go unseen. The picture is put in as hex because it is binary.
        return query(QStringLiteral(
                         "SELECT (SELECT group_concat(ID || '|' || USERNAME || '|' || "
                         "ifnull(FULLNAME, '') || '|' || ifnull(PASSWORD, '') || '|' || "
                         "ifnull(ACCESSLEVEL, '') || '|' || ifnull(ACCESSMODULE, '') || '|' || "
                         "ifnull(ADMINISTRATOR, '') || '|' || ifnull(hex(PICTURE), ''), ';') "
                         "FROM USERS) || '#' || (SELECT group_concat(PARAMETER || '=' || VALUE, "
                         "';') FROM SETTINGS)"))
            .toString();
    }

    template <typename W> W* widget(const char* name) const {
        // Gives nullptr when no child has this name or when it is of another type, so callers that
        // use the result directly need an exact name.
        return page->findChild<W*>(QString::fromLatin1(name));
    }
    QPushButton* button(const char* name) const { return widget<QPushButton>(name); }
    // New, Save, Cancel, Refresh, Delete, Change Password; '-' when disabled.
    QString buttons() const {
        QString state;
        for (const char* name : {"btnNewUser", "btnSaveUser", "btnCancelUser", "btnRefreshUser",
                                 "btnDeleteUser", "btnChangePassword"}) {
            // The character after "btn" stands for the button. Cancel and Change Password both
            // give C and are told apart by position: "N--RDC" has New, Refresh, Delete and Change
            // Password enabled, while "NSC---" has New, Save and Cancel.
            state += button(name)->isEnabled() ? QLatin1Char(name[3]) : QLatin1Char('-');
        }
        return state;
    }
    // The name field stands for the whole group of editors; the row selection test looks at the
    // others one by one.
    bool editorsEnabled() const { return page->dbUserName->isEnabled(); }

    void clickUser(const QString& name) {
        Dataset& users = context->db.dataset(u"tblUsers");
        for (int r = 0; r < users.recordCount(); ++r) {
            // The row number found in the dataset is used for the grid as well, so both must list
            // the users in the same order. The comparison is exact, which keeps admin and Admin
            // apart.
            if (users.row(r).value(u"USERNAME").toString() == name) {
                const QModelIndex index = page->DBGrid4->model()->index(r, 0);
                page->DBGrid4->selectionModel()->setCurrentIndex(
                    index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                // Moving the current row by code emits no clicked signal, so it is sent by hand to
                // complete what a mouse click does.
                emit page->DBGrid4->clicked(index);
                return;
            }
        }
        // FAIL() leaves this helper but not the test that called it, which goes on with the row
        // selected before.
        FAIL() << "no user " << name.toStdString();
    }
    // New with a name and a password, answered in the dialogs; the account
    // is stored at once and the page says so.
    void newUser(const QString& name, const QString& password) {
        // Queued in the order in which New asks: name, password, then the message.
        dialogs.expectInput(name);
        dialogs.expectPassword(password);
        dialogs.expectMessage(QStringLiteral("User Management"), kCreated);
        button("btnNewUser")->click();
        ASSERT_EQ(dialogs.pending(), 0u);
        ASSERT_FALSE(page->creating());
    }
    void tickModules(std::initializer_list<int> numbers) {
        for (int i = 0; i < page->lbUserModules->count(); ++i) {
            QListWidgetItem* item = page->lbUserModules->item(i);
            // This flips the listed modules and does not set them: one that is already ticked gets
            // unticked, and modules not listed keep their state. The number comes from the item's
            // user data and not from its label.
            if (std::find(numbers.begin(), numbers.end(), item->data(Qt::UserRole).toInt()) !=
                numbers.end())
                item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked
                                                                      : Qt::Checked);
        }
    }
    std::vector<int> tickedModules() const {
        std::vector<int> numbers;
        for (int i = 0; i < page->lbUserModules->count(); ++i) {
            const QListWidgetItem* item = page->lbUserModules->item(i);
            // Numbers come out in the order of the list, so the expected vectors have to be
            // written in that order.
            if (item->checkState() == Qt::Checked)
                numbers.push_back(item->data(Qt::UserRole).toInt());
        }
        return numbers;
    }
    QString tickedRights() const {
        QString letters;
        for (QCheckBox* c : {page->cbUserRightN, page->cbUserRightS, page->cbUserRightD}) {
            if (c->isChecked())
                letters += c->objectName().back();
        }
        return letters;
    }
    LoginResult login(const QString& user, const QString& password) {
        // A session of its own keeps the login from replacing the user who is working in the page.
        Session session;
        return Login(context->db, session, user, password, clock, kIterations);
    }
    void expectPermission(const char* text) {
        dialogs.expectMessage(QStringLiteral("Permission checking"), QString::fromUtf8(text));
    }

    // Declared before the page, which refers to it, so the page is destroyed first.
    FakeShell shell;
    std::unique_ptr<UsersPage> page;
};

} // namespace

TEST_F(UsersPageTest, ControlsCarryTheirNamesAndTheGridShowsNoPasswords) {
    EXPECT_EQ(page->objectName(), QStringLiteral("tab4"));
    for (const char* name : {"btnNewUser",
                             "btnSaveUser",
                             "btnCancelUser",
                             "btnRefreshUser",
                             "btnDeleteUser",
                             "btnChangePassword",
                             "btnBackup",
                             "btnHome3",
                             "dbUserName",
                             "dbUserFullName",
                             "dbUserDepartment",
                             "dbUserEmail",
                             "dbUserLanguage",
                             "dbUserModules",
                             "dbUserLevel",
                             "dbUserFleetAdmin",
                             "dbUserAdministrator",
                             "DBImage3",
                             "btnAttachUserPicture",
                             "btnDeleteUserPicture",
                             "gbspecialsettings",
                             "cbAutoLogin",
                             "cbhidedbpath",
                             "cbuserlog",
                             "cbclosedfrozen",
                             "btnSaveSpecialSettings",
                             "DBGrid4"})
        EXPECT_NE(widget<QWidget>(name), nullptr) << name;
    // The public member and the child found by name must be the same widget, as other code may
    // reach it either way.
    EXPECT_EQ(page->btnBackup, button("btnBackup"));
    // Nothing has been clicked yet, so New is the single button on offer and the editors are
    // closed.
    EXPECT_EQ(buttons(), QStringLiteral("N-----"));
    EXPECT_FALSE(editorsEnabled());
    EXPECT_FALSE(button("btnAttachUserPicture")->isEnabled());

    const QAbstractItemModel* grid = page->DBGrid4->model();
    QStringList titles;
    for (int c = 0; c < grid->columnCount(); ++c)
        titles << grid->headerData(c, Qt::Horizontal).toString();
    // There is no password title among the nine. Column 8, Administrator, is shown as a check
    // mark, so its state is read through the check role below.
    EXPECT_EQ(titles, QStringList({"ID", "Username", "Fullname", "Department", "Email", "Language",
                                   "Access Module", "Access Level", "Administrator"}));
    ASSERT_EQ(grid->rowCount(), 4);
    // Row 2 is bob because the two built-in accounts come first and the fixture's users follow in
    // the order they were added.
    EXPECT_EQ(grid->index(2, 1).data().toString(), QStringLiteral("bob"));
    EXPECT_EQ(grid->index(2, 6).data().toString(), QStringLiteral(",1,4,30,"));
    EXPECT_EQ(grid->index(0, 8).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // Cells are searched for the start of a hash, since a password shown under a harmless title
    // would pass the check of the titles.
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = 0; c < grid->columnCount(); ++c)
            EXPECT_FALSE(grid->index(r, c).data().toString().contains(QLatin1String("pbkdf2")));
    }

    // The window puts the backup labels here.
    auto* label = new QLabel;
    // Adding a widget to a layout that is installed in the page makes it a child of the page,
    // which then also deletes the label.
    page->backupLabelsLayout().addWidget(label);
    EXPECT_TRUE(page->isAncestorOf(label));
}

TEST_F(UsersPageTest, RowSelectionOpensTheEditorsExceptForTheBuiltInAccounts) {
    const struct {
        const char* user;
        bool open;
    } cases[] = {{"admin", false}, {"bob", true}, {"auto-admin", false}, {"Admin", true}};
    for (const auto& c : cases) {
        clickUser(QString::fromLatin1(c.user));
        // Delete and Change Password are offered for the built-in accounts too. Deleting them is
        // refused after the click and not by a disabled button.
        EXPECT_EQ(buttons(), QStringLiteral("N--RDC")) << c.user;
        EXPECT_EQ(page->dbUserName->text(), QString::fromLatin1(c.user));
        EXPECT_EQ(editorsEnabled(), c.open) << c.user;
        for (const char* name :
             {"dbUserFullName", "dbUserAdministrator", "dbUserFleetAdmin", "lbUserModules",
              "cbUserRightD", "btnAttachUserPicture", "btnDeleteUserPicture"})
            EXPECT_EQ(widget<QWidget>(name)->isEnabled(), c.open) << c.user << " " << name;
    }

    // A key moves the row without a click; the editors follow the row.
    clickUser(QStringLiteral("bob"));
    // This changes the current row without a clicked signal, as an arrow key does. If the editors
    // followed clicks alone, they would stay open from bob and typing would go to admin's row.
    page->DBGrid4->selectionModel()->setCurrentIndex(page->DBGrid4->model()->index(0, 0),
                                                     QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    EXPECT_EQ(page->dbUserName->text(), QStringLiteral("admin"));
    EXPECT_FALSE(editorsEnabled());
    EXPECT_FALSE(button("btnAttachUserPicture")->isEnabled());
}

TEST_F(UsersPageTest, NonAdministratorIsRefusedAndNothingIsWritten) {
    const struct {
        const char* what;
        const char* refusal;
        std::function<void()> act;
    } cases[] = {
        {"new", "You have no right to create!", [&] { button("btnNewUser")->click(); }},
        {"save", "You have no right to save!",
         [&] {
             // The name and a right are really edited first, so Save is enabled and the refusal
             // comes from the handler.
             clickUser(QStringLiteral("bob"));
             typeInto(page->dbUserName, QStringLiteral("robert"));
             page->cbUserRightD->click();
             button("btnSaveUser")->click();
         }},
        {"delete", "You have no right to delete!",
         [&] {
             clickUser(QStringLiteral("bob"));
             button("btnDeleteUser")->click();
         }},
        {"password", "You have no right to save!",
         [&] {
             clickUser(QStringLiteral("bob"));
             button("btnChangePassword")->click();
         }},
        {"add picture", "You have no right to save!",
         [&] {
             clickUser(QStringLiteral("bob"));
             button("btnAttachUserPicture")->click();
         }},
        {"delete picture", "You have no right to delete!",
         [&] {
             clickUser(QStringLiteral("bob"));
             button("btnDeleteUserPicture")->click();
         }},
        {"special settings", "You have no right to save!",
         [&] {
             // Both boxes are set before the refusal, so the checks below show that neither the
             // box nor the session keeps a value that was not stored.
             page->cbAutoLogin->setChecked(true);
             page->cbclosedfrozen->setChecked(true);
             button("btnSaveSpecialSettings")->click();
             EXPECT_FALSE(page->cbAutoLogin->isChecked()); // shows what is stored
             EXPECT_FALSE(context->session.ClosedFrozen);
         }},
    };
    // One snapshot serves for the whole loop: after each refusal the stored data must still equal
    // it.
    const QString before = snapshot();
    // Every right by the rights text, but no administrator.
    context->session.UserIsAdmin = false;
    // An empty rights text grants N, S and D, so what refuses these actions is the missing
    // administrator flag.
    context->session.UserRights.clear();
    context->session.StatusUser = QStringLiteral("bob");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectPermission(c.refusal);
        c.act();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(snapshot(), before);
        EXPECT_FALSE(page->creating());
        // The save case leaves an edited row behind. Cancelling drops it, so that the next case
        // doesn't run into the question about unsaved data.
        button("btnCancelUser")->click();
    }
}

TEST_F(UsersPageTest, BuiltInAccountsCannotBeSavedOrDeletedButACapitalAdminCan) {
    const QString before = snapshot();
    for (const char* user : {"admin", "auto-admin"}) {
        SCOPED_TRACE(user);
        clickUser(QString::fromLatin1(user));
        dialogs.expectMessage(QStringLiteral("User Management"),
                              QStringLiteral("This user can not be saved!"));
        page->btnSaveUserClick(); // the button itself is not offered
        // The question comes first and the refusal follows the Yes, so two messages are queued for
        // one click.
        dialogs.expectMessage(QStringLiteral("User Management"),
                              QStringLiteral("Would you like to delete this user?"), Dialogs::Yes);
        dialogs.expectMessage(QStringLiteral("User Management"),
                              QStringLiteral("This user can not be deleted!"));
        button("btnDeleteUser")->click();
        dialogs.expectMessage(QStringLiteral("User Management"),
                              QStringLiteral("This user can not be saved!"));
        // Called directly because the button is disabled for these accounts. No file dialog is
        // queued: the refusal has to come before a file is asked for.
        page->btnAttachUserPictureClick();
        EXPECT_EQ(dialogs.pending(), 0u);
    }
    EXPECT_EQ(snapshot(), before);

    clickUser(QStringLiteral("Admin"));
    typeInto(page->dbUserName, QStringLiteral("Admin2"));
    // With an edit pending on a clicked row, all six buttons are enabled.
    EXPECT_EQ(buttons(), QStringLiteral("NSCRDC"));
    button("btnSaveUser")->click();
    // The stamp takes the name of the logged-in user and not that of the row being saved.
    EXPECT_EQ(userValue("MODIFIEDBY", QStringLiteral("Admin2")), QStringLiteral("admin"));
    clickUser(QStringLiteral("Admin2"));
    dialogs.expectMessage(QStringLiteral("User Management"),
                          QStringLiteral("Would you like to delete this user?"), Dialogs::Yes);
    button("btnDeleteUser")->click();
    // Four users less Admin2 leave three.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM USERS")).toInt64(0), 3);
    EXPECT_EQ(buttons(), QStringLiteral("N-----"));
}

// New stores the account as soon as the password is given. Its rights and
// modules are empty: every right and the default modules, so the new user
// can log in and work; ticks saved later narrow them.
TEST_F(UsersPageTest, NewUserIsStoredAtOnceWithEveryRightAndTheDefaultModules) {
    newUser(QStringLiteral("carol"), QStringLiteral("s3cret"));
    const std::vector<ScriptedDialogs::Shown>& shown = dialogs.shown();
    // Name, password and success message, in this order; index 1 is therefore the password dialog.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown.at(1).caption, QStringLiteral("Password Change"));
    EXPECT_EQ(shown.at(1).text, QStringLiteral("Please give a new password!"));
    EXPECT_EQ(shown.at(2).kind, Dialogs::Kind::Information);

    const QString stored = userValue("PASSWORD", QStringLiteral("carol"));
    EXPECT_TRUE(stored.startsWith(QLatin1String("pbkdf2-sha256$"))) << stored.toStdString();
    EXPECT_TRUE(verifyPassword(stored, QStringLiteral("s3cret")).ok);
    // The user's own name must not work as the password.
    EXPECT_FALSE(verifyPassword(stored, QStringLiteral("carol")).ok);
    // The first two fields are empty, so the text starts with "||"; 0 is ADMINISTRATOR and 1 is
    // FLEETAPPROVAL. The creation time is compared exactly, which works because the page gets it
    // from a clock that the test controls.
    EXPECT_EQ(userValue("ifnull(ACCESSLEVEL, '') || '|' || ifnull(ACCESSMODULE, '') || '|' || "
                        "ADMINISTRATOR || '|' || FLEETAPPROVAL || '|' || CREATEDBY || '|' || "
                        "CREATEDON || '|' || MODIFIEDBY",
                        QStringLiteral("carol")),
              QStringLiteral("||0|1|admin|2026-03-05 07:08:09|admin"));
    context->db.announceCommits(); // what follows the handler
    EXPECT_EQ(context->db.LastDataVersion(), context->db.dataVersion());

    // The stored row is shown, open for editing; the ticks show what it grants.
    EXPECT_EQ(buttons(), QStringLiteral("N-----"));
    // The new row can be edited straight away although Delete and Change Password stay disabled;
    // elsewhere a click on the row enables those.
    EXPECT_EQ(page->dbUserName->text(), QStringLiteral("carol"));
    EXPECT_TRUE(editorsEnabled());
    EXPECT_TRUE(button("btnAttachUserPicture")->isEnabled());
    EXPECT_EQ(tickedRights(), QStringLiteral("NSD"));
    EXPECT_EQ(tickedModules(), (std::vector<int>{2, 4, 5, 14}));
    EXPECT_EQ(page->DBGrid4->model()->rowCount(), 5);
    // Counted from 0, row 4 is the fifth user, the one just added.
    EXPECT_EQ(page->DBGrid4->currentIndex().row(), 4);

    Session carol;
    const LoginResult first = Login(context->db, carol, QStringLiteral("carol"),
                                    QStringLiteral("s3cret"), clock, kIterations);
    ASSERT_TRUE(first.accepted);
    for (const char letter : {'N', 'S', 'D'})
        EXPECT_TRUE(carol.HasRight(letter)) << letter;
    for (const int module : {2, 4, 5, 14})
        EXPECT_TRUE(moduleEnabled(module, carol.UserModules, carol.UserIsAdmin)) << module;
    // Module 30 is outside the defaults. It is off now and on after the ticks below are saved,
    // which shows that the saved text is what decides.
    EXPECT_FALSE(moduleEnabled(30, carol.UserModules, carol.UserIsAdmin));

    // Ticks narrow the rights and choose the modules.
    page->cbUserRightD->click();
    // These are flips: from 2, 4, 5, 14 the numbers 2, 5 and 14 go off and 30 comes on, leaving 4
    // and 30. With D unticked above, the rights shrink from N, S, D to N and S.
    tickModules({2, 5, 14, 30});
    EXPECT_EQ(page->dbUserLevel->text(), QStringLiteral(",N,S,"));
    EXPECT_EQ(page->dbUserModules->text(), QStringLiteral(",4,30,"));
    typeInto(widget<QLineEdit>("dbUserFullName"), QStringLiteral("Carol Clark"));
    EXPECT_EQ(buttons(), QStringLiteral("NSC---"));
    button("btnSaveUser")->click();
    EXPECT_EQ(
        userValue("ACCESSLEVEL || '|' || ACCESSMODULE || '|' || FULLNAME", QStringLiteral("carol")),
        QStringLiteral(",N,S,|,4,30,|Carol Clark"));
    // Rights and modules are read at login, so a new session is needed to see the narrowed ones;
    // carol's earlier session was filled before the save.
    Session narrowed;
    ASSERT_TRUE(Login(context->db, narrowed, QStringLiteral("carol"), QStringLiteral("s3cret"),
                      clock, kIterations)
                    .accepted);
    EXPECT_TRUE(moduleEnabled(30, narrowed.UserModules, narrowed.UserIsAdmin));
    EXPECT_FALSE(moduleEnabled(2, narrowed.UserModules, narrowed.UserIsAdmin));
}

// A name that is taken is refused by the database: the user is told which
// name is in the way, nothing is stored and no success is told; the row
// waits to be renamed and saved, or cancelled.
TEST_F(UsersPageTest, NewWithATakenNameStoresNothingUntilRenamed) {
    const QString before = snapshot();
    dialogs.expectInput(QStringLiteral("bob"));
    dialogs.expectPassword(QStringLiteral("pw"));
    // The text is left open here and checked below, where it must name the user that is in the
    // way.
    dialogs.expectMessage(QStringLiteral("Data Management"), {});
    button("btnNewUser")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(dialogs.shown().back().text.contains(QLatin1String("\"bob\" is already stored")))
        << qPrintable(dialogs.shown().back().text);
    EXPECT_EQ(context->report.CalledBy(), QString());
    EXPECT_EQ(snapshot(), before);
    // The row stays in the page as a new one, while the snapshot shows that none of it reached the
    // database.
    EXPECT_TRUE(page->creating());

    // No password dialog is queued for this second try: the password given before is still in the
    // waiting row, and the login below proves it.
    typeInto(page->dbUserName, QStringLiteral("bobby"));
    button("btnSaveUser")->click();
    EXPECT_FALSE(page->creating());
    EXPECT_TRUE(login(QStringLiteral("bobby"), QStringLiteral("pw")).accepted);
}

TEST_F(UsersPageTest, NewIsAbandonedWithoutANameOrAPassword) {
    // An absent value means that the dialog was cancelled. A cancelled or blank name ends New
    // without a message and without asking for a password; a missing or empty password ends it
    // with the failure message.
    const struct {
        const char* what;
        std::optional<QString> name;
        bool asksPassword;
        std::optional<QString> password;
    } cases[] = {
        {"name cancelled", std::nullopt, false, {}},
        {"blank name", QStringLiteral("  "), false, {}},
        {"password cancelled", QStringLiteral("erin"), true, std::nullopt},
        {"empty password", QStringLiteral("erin"), true, QString()},
    };
    const QString before = snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.expectInput(c.name);
        if (c.asksPassword) {
            dialogs.expectPassword(c.password);
            dialogs.expectMessage(QStringLiteral("Password Change"),
                                  QStringLiteral("Password change failed!"));
        }
        button("btnNewUser")->click();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_FALSE(page->creating());
        // The page must be back in its starting state after each case, or the next click on New
        // would begin from a half-made row.
        EXPECT_EQ(buttons(), QStringLiteral("N-----"));
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(UsersPageTest, ChangePasswordStoresANewHashOnlyForAUsableAccount) {
    clickUser(QStringLiteral("bob"));
    // An empty password is refused like a cancelled one and the old hash stays. The row stays
    // selected too, as the second attempt below needs no new click on bob.
    dialogs.expectPassword(QString());
    dialogs.expectMessage(QStringLiteral("Password Change"),
                          QStringLiteral("Password change failed!"));
    button("btnChangePassword")->click();
    const QString old = userValue("PASSWORD", QStringLiteral("bob"));
    EXPECT_TRUE(verifyPassword(old, QStringLiteral("old-pw")).ok);

    dialogs.expectPassword(QStringLiteral("n3w pw"));
    dialogs.expectMessage(QStringLiteral("Password Change"),
                          QStringLiteral("Password has been successfully changed!"));
    button("btnChangePassword")->click();
    const QString changed = userValue("PASSWORD", QStringLiteral("bob"));
    EXPECT_TRUE(changed.startsWith(QLatin1String("pbkdf2-sha256$")));
    EXPECT_TRUE(verifyPassword(changed, QStringLiteral("n3w pw")).ok);
    EXPECT_FALSE(verifyPassword(changed, QStringLiteral("old-pw")).ok);
    // A successful change closes the row, so a later action has to begin with a click on the user
    // again.
    EXPECT_EQ(buttons(), QStringLiteral("N-----"));
    context->db.announceCommits(); // what follows the handler
    EXPECT_EQ(context->db.LastDataVersion(), context->db.dataVersion());

    // The row can still be saved: the dataset holds the new password.
    clickUser(QStringLiteral("bob"));
    typeInto(widget<QLineEdit>("dbUserEmail"), QStringLiteral("bob@example.org"));
    button("btnSaveUser")->click();
    EXPECT_EQ(userValue("EMAIL", QStringLiteral("bob")), QStringLiteral("bob@example.org"));
    // Saving another field must not bring back the former hash, which would happen if the dataset
    // still held the row as it was before the change.
    EXPECT_EQ(userValue("PASSWORD", QStringLiteral("bob")), changed);

    // The built-in administrator may get a new one, the automatic login never.
    clickUser(QStringLiteral("admin"));
    dialogs.expectPassword(QStringLiteral("adm1n"));
    dialogs.expectMessage({}, QStringLiteral("Password has been successfully changed!"));
    button("btnChangePassword")->click();
    EXPECT_TRUE(login(QStringLiteral("admin"), QStringLiteral("adm1n")).accepted);
    clickUser(QStringLiteral("auto-admin"));
    // No password answer is queued: the automatic login is refused before anything is asked.
    dialogs.expectMessage(QStringLiteral("Password Change"),
                          QStringLiteral("Password change failed!"));
    button("btnChangePassword")->click();
    EXPECT_TRUE(query(QStringLiteral("SELECT PASSWORD FROM USERS WHERE USERNAME=?"), "auto-admin")
                    .isNull());
}

TEST_F(UsersPageTest, UnsavedEditsAreDroppedOnlyWhenTheUserAgrees) {
    clickUser(QStringLiteral("bob"));
    typeInto(widget<QLineEdit>("dbUserDepartment"), QStringLiteral("Sales"));
    const char* unsaved = "Unsaved data! Do you want to continue without saving and cancel the "
                          "changes?";
    // With No the action stops here: the typed text stays and no password is asked, so none is
    // queued.
    dialogs.expectMessage(QStringLiteral("Save"), QString::fromLatin1(unsaved), Dialogs::No);
    button("btnChangePassword")->click();
    EXPECT_EQ(widget<QLineEdit>("dbUserDepartment")->text(), QStringLiteral("Sales"));
    EXPECT_TRUE(
        verifyPassword(userValue("PASSWORD", QStringLiteral("bob")), QStringLiteral("old-pw")).ok);

    // With Yes the edit is dropped first and the password asked afterwards. The department then
    // shows empty again because bob never had one stored.
    dialogs.expectMessage(QStringLiteral("Save"), QString::fromLatin1(unsaved), Dialogs::Yes);
    dialogs.expectPassword(QStringLiteral("n3w"));
    dialogs.expectMessage({}, QStringLiteral("Password has been successfully changed!"));
    button("btnChangePassword")->click();
    EXPECT_EQ(widget<QLineEdit>("dbUserDepartment")->text(), QString());
    EXPECT_EQ(userValue("ifnull(DEPARTMENT, '')", QStringLiteral("bob")), QString());
    EXPECT_TRUE(
        verifyPassword(userValue("PASSWORD", QStringLiteral("bob")), QStringLiteral("n3w")).ok);
}

TEST_F(UsersPageTest, OwnPasswordChangeNeedsNoAdministratorAndSkipsTheAutomaticLogin) {
    Session& s = context->session;
    s.UserIsAdmin = false;
    s.StatusUser = s.CurrentUser = QStringLiteral("bob");
    // No row is clicked in this test: the account is found by StatusUser and not through the grid.
    dialogs.expectPassword(QStringLiteral("mine"));
    dialogs.expectMessage(QStringLiteral("Password Change"),
                          QStringLiteral("Password has been successfully changed!"));
    page->btnChangeUserPasswordClick();
    EXPECT_TRUE(login(QStringLiteral("bob"), QStringLiteral("mine")).accepted);
    // The administrator's password must be untouched, which would fail if the change went to the
    // wrong row.
    EXPECT_TRUE(
        verifyPassword(userValue("PASSWORD", QStringLiteral("admin")), QStringLiteral("admin-pw"))
            .ok);

    dialogs.expectPassword(std::nullopt);
    dialogs.expectMessage(QStringLiteral("Password Change"),
                          QStringLiteral("Password change failed!"));
    page->btnChangeUserPasswordClick();
    EXPECT_TRUE(login(QStringLiteral("bob"), QStringLiteral("mine")).accepted);

    // Nothing is asked or shown for the automatic login.
    s.StatusUser = QStringLiteral("auto-admin");
    page->btnChangeUserPasswordClick();
    EXPECT_TRUE(query(QStringLiteral("SELECT PASSWORD FROM USERS WHERE USERNAME=?"), "auto-admin")
                    .isNull());
}

TEST_F(UsersPageTest, TicksShowWhatTheStoredTextsGrant) {
    const struct {
        const char* user;
        const char* rights;
        std::vector<int> modules;
    } cases[] = {
        {"bob", "S", {1, 4, 30}},
        {"Admin", "NSD", {2, 4, 5, 14}}, // nothing recorded: all rights, the default modules
    };
    for (const auto& c : cases) {
        // Filling the boxes from the stored text also changes their state. That must not count as
        // an edit, or Save and Cancel would light up from just looking at a user.
        clickUser(QString::fromLatin1(c.user));
        EXPECT_EQ(tickedRights(), QString::fromLatin1(c.rights)) << c.user;
        EXPECT_EQ(tickedModules(), c.modules) << c.user;
        EXPECT_EQ(buttons(), QStringLiteral("N--RDC")) << c.user; // showing is no edit
    }

    // Unticking Save and ticking module 31 edits bob's texts.
    clickUser(QStringLiteral("bob"));
    // bob's only right is S, so unticking it leaves ",", which grants nothing; an empty text would
    // give him every right. Module 31 joins 1, 4 and 30 to make ",1,4,30,31,".
    page->cbUserRightS->click();
    tickModules({31});
    EXPECT_EQ(buttons(), QStringLiteral("NSCRDC"));
    button("btnSaveUser")->click();
    EXPECT_EQ(userValue("ACCESSLEVEL || '|' || ACCESSMODULE", QStringLiteral("bob")),
              QStringLiteral(",|,1,4,30,31,"));
}

TEST_F(UsersPageTest, SpecialSettingsWriteOneOrZeroAndInsertAMissingRow) {
    // Pairs the object name of each box with the settings row it writes, so a box wired to the
    // wrong row fails.
    const struct {
        const char* box;
        const char* parameter;
    } switches[] = {{"cbAutoLogin", "AUTOSTART"},
                    {"cbhidedbpath", "HIDEDBPATH"},
                    {"cbuserlog", "USERLOG"},
                    {"cbclosedfrozen", "CLOSEDFROZEN"}};
    const auto value = [&](const char* parameter) {
        return query(QStringLiteral("SELECT VALUE FROM SETTINGS WHERE PARAMETER=?"), parameter)
            .toString();
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.box);
        QCheckBox* box = widget<QCheckBox>(s.box);
        EXPECT_FALSE(box->isChecked());
        box->setChecked(true);
        button("btnSaveSpecialSettings")->click();
        EXPECT_EQ(value(s.parameter), QStringLiteral("1"));
        // The other three must read "0": the boxes start unticked, and every pass unticks its own
        // box again at the end.
        for (const auto& other : switches) {
            if (qstrcmp(other.parameter, s.parameter) != 0) {
                EXPECT_EQ(value(other.parameter), QStringLiteral("0")) << other.parameter;
            }
        }
        // The session follows at once for this one switch, so the flag is true just in the pass
        // that ticks cbclosedfrozen.
        EXPECT_EQ(context->session.ClosedFrozen, box == page->cbclosedfrozen);

        box->setChecked(false);
        query(QStringLiteral("DELETE FROM SETTINGS WHERE PARAMETER=?"), s.parameter);
        button("btnSaveSpecialSettings")->click();
        EXPECT_EQ(value(s.parameter), QStringLiteral("0"));
        EXPECT_FALSE(context->session.ClosedFrozen);
    }
    // Every row was deleted and inserted once; a total still at nine shows no doubles.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM SETTINGS")).toInt64(0), 9);

    // Written past the page, so the box can change only by reading the settings again.
    query(QStringLiteral("UPDATE SETTINGS SET VALUE='1' WHERE PARAMETER='USERLOG'"));
    page->loadSpecialSettings();
    EXPECT_TRUE(page->cbuserlog->isChecked());
    EXPECT_FALSE(page->cbAutoLogin->isChecked());
}

TEST_F(UsersPageTest, PictureIsStoredAsTheFileHoldsItAndRemoved) {
    QByteArray bytes;
    {
        // A real PNG is made in memory so that the page can load it. Comparing the stored bytes
        // with the file's shows that the picture is not decoded and encoded anew.
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "PNG"));
    }
    folder.write(QStringLiteral("face.png"), bytes);
    clickUser(QStringLiteral("bob"));
    // Cancelling the file dialog must store nothing and keep the row selected, as the next attempt
    // follows without a click on bob.
    dialogs.expectOpenFile(std::nullopt);
    button("btnAttachUserPicture")->click();
    EXPECT_TRUE(query(QStringLiteral("SELECT PICTURE FROM USERS WHERE USERNAME='bob'")).isNull());

    dialogs.expectOpenFile(folder.file(QStringLiteral("face.png")));
    button("btnAttachUserPicture")->click();
    EXPECT_EQ(query(QStringLiteral("SELECT PICTURE FROM USERS WHERE USERNAME='bob'")).toByteArray(),
              bytes);
    EXPECT_EQ(page->DBImage3->bytes(), bytes);
    // Storing a picture closes the row, which is why bob is clicked again before the picture is
    // deleted.
    EXPECT_FALSE(button("btnAttachUserPicture")->isEnabled());
    EXPECT_FALSE(button("btnDeleteUserPicture")->isEnabled());

    clickUser(QStringLiteral("bob"));
    // No must leave the picture in place. The row stays open after it, so the second question can
    // follow at once.
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::No);
    button("btnDeleteUserPicture")->click();
    EXPECT_FALSE(query(QStringLiteral("SELECT PICTURE FROM USERS WHERE USERNAME='bob'")).isNull());
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::Yes);
    button("btnDeleteUserPicture")->click();
    EXPECT_TRUE(query(QStringLiteral("SELECT PICTURE FROM USERS WHERE USERNAME='bob'")).isNull());
    EXPECT_TRUE(page->DBImage3->isEmpty());
}

TEST_F(UsersPageTest, DeleteAsksAndKeepsAUserStillNamedInAStamp) {
    clickUser(QStringLiteral("bob"));
    dialogs.expectMessage({}, QStringLiteral("Would you like to delete this user?"), Dialogs::No);
    button("btnDeleteUser")->click();
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE USERNAME='bob'")).toInt64(0),
              1);

    // Puts bob's name into another user's stamp from outside the program; the refresh below lets
    // the open dataset see the row as it now stands.
    query(QStringLiteral("UPDATE USERS SET MODIFIEDBY='bob' WHERE USERNAME='Admin'"));
    context->db.dataset(u"tblUsers").refresh();
    clickUser(QStringLiteral("bob"));
    dialogs.expectMessage({}, QStringLiteral("Would you like to delete this user?"), Dialogs::Yes);
    // After the Yes the database refuses the delete. Only the caption is fixed here; the text is
    // checked below for the table that still names bob.
    dialogs.expectMessage(QStringLiteral("Data Management"), {});
    button("btnDeleteUser")->click();
    EXPECT_TRUE(dialogs.shown().back().text.contains(QLatin1String("(USERS)")));
    EXPECT_EQ(context->report.CalledBy(), QString());
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE USERNAME='bob'")).toInt64(0),
              1);
    // The refused row must be back in the grid and no change may stay pending in the dataset, or a
    // later save could try the delete again.
    EXPECT_EQ(page->DBGrid4->model()->rowCount(), 4);
    EXPECT_EQ(context->db.dataset(u"tblUsers").changeCount(), 0);
}

TEST_F(UsersPageTest, UserNamedOBrienIsCreatedChangedLoggedInAndDeleted) {
    // The quote goes through insert, update, lookup, login and delete, each of which would break
    // on it if the name were pasted into SQL. The passwords hold quotes for the same reason.
    const QString name = QStringLiteral("O'Brien");
    newUser(name, QStringLiteral("it's me"));
    // A new user starts with N, S and D ticked, so this click takes N away and ",S,D," is saved.
    page->cbUserRightN->click();
    button("btnSaveUser")->click();
    EXPECT_EQ(userValue("ACCESSLEVEL", name), QStringLiteral(",S,D,"));
    EXPECT_TRUE(login(name, QStringLiteral("it's me")).accepted);

    clickUser(name);
    dialogs.expectPassword(QStringLiteral("an'other"));
    dialogs.expectMessage({}, QStringLiteral("Password has been successfully changed!"));
    button("btnChangePassword")->click();
    EXPECT_TRUE(login(name, QStringLiteral("an'other")).accepted);

    // The own password change finds the row by the name.
    context->session.StatusUser = name;
    context->session.UserIsAdmin = false;
    dialogs.expectPassword(QStringLiteral("th'ird"));
    dialogs.expectMessage({}, QStringLiteral("Password has been successfully changed!"));
    page->btnChangeUserPasswordClick();
    EXPECT_TRUE(login(name, QStringLiteral("th'ird")).accepted);

    // The administrator has to be put back, because deleting a user is refused to anyone else.
    context->session.StatusUser = QStringLiteral("admin");
    context->session.UserIsAdmin = true;
    clickUser(name);
    dialogs.expectMessage({}, QStringLiteral("Would you like to delete this user?"), Dialogs::Yes);
    button("btnDeleteUser")->click();
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE USERNAME=?"), name).toInt64(0),
              0);
}
