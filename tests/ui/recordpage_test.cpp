#include "ui/recordpage.h"

#include "base/appcontext.h"
#include "base/lookuplists.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/newdatabase.h"
#include "support/fakeplatform.h"
#include "support/fakeshell.h"
#include "support/fixedclock.h"
#include "support/qtprinters.h"
#include "support/scripteddialogs.h"
#include "support/tempfolder.h"
#include "ui/widgets/dateedit.h"
#include "ui/widgets/lookupcombo.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

template <typename W> W* addControl(QWidget* page, const char* objectName) {
    auto* w = new W(page);
    w->setObjectName(QString::fromLatin1(objectName));
    return w;
}

// A sites page: not vehicle-bound, the name is the key and required, the
// type a lookup of list 39, and the filter radios all90/active90/inactive90.
class SitePage final : public RecordPage {
public:
    SitePage(AppContext& app, PageShell& shell) : RecordPage(app, declaration(), shell) {
        name = add<QLineEdit>("dbsitename");
        type = add<LookupCombo>("dbsitetype");
        active = add<QCheckBox>("dbsiteactive");
        note = add<QPlainTextEdit>("dbsitenote");
        grid = add<QTableView>("DBGrid90");
        for (const char* b : {"btnNewSite", "btnSaveSite", "btnDeleteSite", "btnCancelSite",
                              "btnRefreshSite", "btnHome90"})
            add<QPushButton>(b);
        all = add<QRadioButton>("all90");
        onlyActive = add<QRadioButton>("active90");
        add<QRadioButton>("inactive90");
        all->setChecked(true);
        connect(all, &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                dataset().clearFilter();
                showData();
            }
        });
        connect(onlyActive, &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                dataset().setFilter([](const Row& r) { return r.value(u"ACTIVE").toInt64(0) != 0; },
                                    QStringLiteral("ACTIVE"));
                showData();
            }
        });
        attach({{"dbsitename", "NAME"},
                {"dbsitetype", "TYPE"},
                {"dbsiteactive", "ACTIVE"},
                {"dbsitenote", "NOTE"}});
        showData();
    }

    QPushButton* btn(const char* verb) const {
        return button(QStringLiteral("btn%1Site").arg(QLatin1String(verb)));
    }

    QLineEdit* name;
    LookupCombo* type;
    QCheckBox* active;
    QPlainTextEdit* note;
    QTableView* grid;
    QRadioButton* all;
    QRadioButton* onlyActive;
    int listLoads = 0;

protected:
    void loadLists() override {
        ++listLoads;
        type->setOffered(lookuplists::activeValues(app_.db.connection(), 39));
    }

private:
    static Declaration declaration() {
        Declaration d;
        d.page = QStringLiteral("tab90");
        d.dataset = QStringLiteral("tblSite");
        d.record = QStringLiteral("Site");
        d.grid = QStringLiteral("DBGrid90");
        d.editHandler = QStringLiteral("dbsitenameChange");
        d.gridHandler = QStringLiteral("DBGrid90CellClick");
        d.homeButton = QStringLiteral("btnHome90");
        d.filterNumber = QStringLiteral("90");
        d.keyControls = {QStringLiteral("dbsitename")};
        d.required = {{QStringLiteral("dbsitename")}};
        d.defaults = {{QStringLiteral("ACTIVE"), Value(1)}};
        return d;
    }
    template <typename W> W* add(const char* objectName) { return addControl<W>(this, objectName); }
};

// A notes page: bound to the current vehicle, closed records frozen, one
// odometer field with the source "Note".
class NotePage final : public RecordPage {
public:
    NotePage(AppContext& app, PageShell& shell) : RecordPage(app, declaration(), shell) {
        name = addControl<QLineEdit>(this, "dbnotename");
        odometer = addControl<QLineEdit>(this, "dbnoteodometer");
        date = addControl<DateEdit>(this, "dbnotedate");
        closed = addControl<QCheckBox>(this, "dbnoteclosed");
        grid = addControl<QTableView>(this, "DBGrid10");
        for (const char* b :
             {"btnNewNote", "btnSaveNote", "btnDeleteNote", "btnCancelNote", "btnRefreshNote"})
            addControl<QPushButton>(this, b);
        attach({{"dbnotename", "NAME"},
                {"dbnoteodometer", "ODOMETER"},
                {"dbnotedate", "DATE"},
                {"dbnoteclosed", "CLOSED"}});
        showData();
    }

    QLineEdit* name;
    QLineEdit* odometer;
    DateEdit* date;
    QCheckBox* closed;
    QTableView* grid;

private:
    static Declaration declaration() {
        Declaration d;
        d.page = QStringLiteral("tab10");
        d.dataset = QStringLiteral("tblNote");
        d.record = QStringLiteral("Note");
        d.grid = QStringLiteral("DBGrid10");
        d.editHandler = QStringLiteral("dbnoteChange");
        d.gridHandler = QStringLiteral("DBGrid10CellClick");
        d.keyControls = {QStringLiteral("dbnotename"), QStringLiteral("dbnotedate")};
        d.required = {{QStringLiteral("dbnotename")}};
        d.vehicle = VehicleBinding::Current;
        d.closedTest = true;
        d.odometerFields = {{QStringLiteral("ODOMETER"), "msg_70"}};
        d.defaults = {{QStringLiteral("DATE"), {}, true}};
        return d;
    }
};

void typeInto(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// Replaces a line edit's text as the user does: select all, then type.
void retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    if (text.isEmpty()) {
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(edit, &backspace);
    }
    typeInto(edit, text);
}

void pressKey(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// The grid's current row changes and the row is clicked.
void clickRow(QTableView* grid, int row) {
    const QModelIndex index = grid->model()->index(row, 0);
    grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    emit grid->clicked(index);
}

// Which of New, Save, Delete, Cancel, Refresh are enabled, as "NSDCR" with
// '-' for a disabled one.
QString buttonState(const RecordPage& page, const QString& record) {
    QString state;
    const char* verbs[] = {"New", "Save", "Delete", "Cancel", "Refresh"};
    for (const char* verb : verbs) {
        const QPushButton* b =
            page.button(QStringLiteral("btn%1%2").arg(QLatin1String(verb), record));
        state += b && b->isEnabled() ? QLatin1Char(verb[0]) : QLatin1Char('-');
    }
    return state;
}

bool yellow(const QWidget* w) {
    return w->palette().color(QPalette::Base) == QColor(255, 255, 0);
}

class RecordPageTest : public ::testing::Test {
protected:
    RecordPageTest() {
        // A registered reading becomes the current odometer, as the register shows it.
        shell.readingRaisesOdometer = true;
        folder.enter();
        createDatabase(dbPath(), QStringLiteral("pw"), 1000);
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('39', 'Depot', 0), ('39', 'Yard', 1)");
        exec("INSERT INTO VEHICLE (IDNAME) VALUES ('CAR1')");
        exec("INSERT INTO SITE (NAME, TYPE, ACTIVE) VALUES ('North', 'Depot', 1), ('South', NULL, "
             "1)");
        exec("INSERT INTO NOTE (VEHICLEID, NAME, CLOSED, ODOMETER) VALUES "
             "('CAR1', 'Open note', 0, 100), ('CAR1', 'Closed note', 1, 200)");
        context = std::make_unique<AppContext>(
            Platform{dialogs, opener, restarter, clock, folder.path()});
        context->formats = FormatSettings{};
        context->db.connect(dbPath());
        context->db.open({"tblSite", "tblNote", "tblList"});
        context->session.StatusUser = QStringLiteral("admin");
    }

    QString dbPath() const { return folder.file(QStringLiteral("fleet.db3")); }
    void exec(const char* sql) {
        Connection db;
        db.open(dbPath());
        db.exec(QString::fromUtf8(sql));
    }
    QString query(const char* sql) {
        Connection db;
        db.open(dbPath());
        Statement st = db.prepare(QString::fromUtf8(sql));
        return st.step()
                   ? (st.value(0).isNull() ? QStringLiteral("<null>") : st.value(0).toString())
                   : QStringLiteral("<none>");
    }

    SitePage& sites() {
        sitePage = std::make_unique<SitePage>(*context, shell);
        return *sitePage;
    }
    NotePage& notes() {
        notePage = std::make_unique<NotePage>(*context, shell);
        return *notePage;
    }

    void expectRefused(const char* text) {
        dialogs.expectMessage(QStringLiteral("Permission checking"), QString::fromUtf8(text));
    }

    TempFolder folder;
    ScriptedDialogs dialogs;
    RecordingOpener opener;
    RecordingRestarter restarter;
    FixedClock clock;
    FakeShell shell;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<SitePage> sitePage;
    std::unique_ptr<NotePage> notePage;
};

} // namespace

TEST_F(RecordPageTest, ButtonsFollowTheEditStateThroughEveryOperation) {
    SitePage& page = sites();
    EXPECT_EQ(page.objectName(), QStringLiteral("tab90"));
    EXPECT_EQ(buttonState(page, QStringLiteral("Site")), QStringLiteral("N----"));

    // New: creating, the key control yellow, the filter radios locked on All.
    page.onlyActive->setChecked(true);
    page.btn("New")->click();
    EXPECT_TRUE(page.creating());
    EXPECT_TRUE(yellow(page.name));
    EXPECT_EQ(buttonState(page, QStringLiteral("Site")), QStringLiteral("NS-C-"));
    EXPECT_TRUE(page.all->isChecked());
    EXPECT_FALSE(page.all->isEnabled());
    EXPECT_EQ(page.listLoads, 1);
    EXPECT_EQ(page.dataset().recordCount(), 3);
    EXPECT_TRUE(page.active->isChecked()); // the declared default

    // A second New changes nothing; a click on another row returns to the new one.
    page.btn("New")->click();
    EXPECT_EQ(page.dataset().recordCount(), 3);
    clickRow(page.grid, 0);
    EXPECT_EQ(page.dataset().recNo(), 3);
    EXPECT_EQ(page.grid->currentIndex().row(), 2);

    retype(page.name, QStringLiteral("East"));
    page.btn("Save")->click();
    EXPECT_FALSE(page.creating());
    EXPECT_FALSE(yellow(page.name));
    EXPECT_TRUE(page.all->isEnabled());
    EXPECT_EQ(buttonState(page, QStringLiteral("Site")), QStringLiteral("N----"));
    EXPECT_EQ(query("SELECT ACTIVE FROM SITE WHERE NAME='East'"), QStringLiteral("1"));
    EXPECT_EQ(context->db.LastDataVersion(), context->db.dataVersion());

    // Selecting a stored row, then changing one of its controls.
    clickRow(page.grid, 0);
    EXPECT_EQ(buttonState(page, QStringLiteral("Site")), QStringLiteral("N-D-R"));
    EXPECT_EQ(page.name->text(), QStringLiteral("North"));
    page.note->setPlainText(QStringLiteral("gate code 12"));
    EXPECT_EQ(buttonState(page, QStringLiteral("Site")), QStringLiteral("NSDCR"));

    page.btn("Cancel")->click();
    EXPECT_EQ(buttonState(page, QStringLiteral("Site")), QStringLiteral("N----"));
    EXPECT_EQ(page.note->toPlainText(), QString());
    EXPECT_EQ(page.dataset().recNo(), 1);
    EXPECT_EQ(query("SELECT NOTE FROM SITE WHERE NAME='North'"), QStringLiteral("<null>"));

    clickRow(page.grid, 1);
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::No);
    page.btn("Delete")->click();
    EXPECT_EQ(query("SELECT COUNT(*) FROM SITE"), QStringLiteral("3"));
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::Yes);
    page.btn("Delete")->click();
    EXPECT_EQ(query("SELECT COUNT(*) FROM SITE WHERE NAME='South'"), QStringLiteral("0"));
    EXPECT_EQ(buttonState(page, QStringLiteral("Site")), QStringLiteral("N----"));

    clickRow(page.grid, 0);
    page.btn("Refresh")->click();
    EXPECT_EQ(buttonState(page, QStringLiteral("Site")), QStringLiteral("N----"));
    EXPECT_EQ(page.listLoads, 5); // New, three clicks on stored rows, Refresh
}

TEST_F(RecordPageTest, MissingRightsRefuseWithTheirMessagesAndChangeNothing) {
    SitePage& page = sites();
    const struct {
        const char* rights;
        const char* verb;
        const char* text;
    } cases[] = {{",S,D,", "New", "You have no right to create!"},
                 {",N,D,", "Save", "You have no right to save!"},
                 {",N,S,", "Delete", "You have no right to delete!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verb);
        context->session.UserRights = QString::fromLatin1(c.rights);
        clickRow(page.grid, 0);
        page.btn("Save")->setEnabled(true);
        expectRefused(c.text);
        page.btn(c.verb)->click();
        EXPECT_FALSE(page.creating());
        EXPECT_EQ(query("SELECT COUNT(*) FROM SITE"), QStringLiteral("2"));
        EXPECT_EQ(query("SELECT MODIFIEDBY FROM SITE WHERE NAME='North'"),
                  QStringLiteral("<null>"));
    }
    // An administrator passes whatever the rights say.
    context->session.UserIsAdmin = true;
    page.btn("New")->click();
    EXPECT_TRUE(page.creating());
}

TEST_F(RecordPageTest, EmptyRequiredControlStopsTheSaveAndKeepsTheNewRow) {
    SitePage& page = sites();
    page.btn("New")->click();
    dialogs.expectMessage(QStringLiteral("Error"), QStringLiteral("Missing data!"));
    page.btn("Save")->click();
    EXPECT_TRUE(page.creating());
    EXPECT_EQ(buttonState(page, QStringLiteral("Site")), QStringLiteral("NS-C-"));
    EXPECT_EQ(query("SELECT COUNT(*) FROM SITE"), QStringLiteral("2"));

    retype(page.name, QStringLiteral("West"));
    page.btn("Save")->click();
    EXPECT_EQ(query("SELECT COUNT(*) FROM SITE"), QStringLiteral("3"));
}

TEST_F(RecordPageTest, StampsTakeTheStatusUserAndTheClockCreatedOnlyOnce) {
    SitePage& page = sites();
    page.btn("New")->click();
    retype(page.name, QStringLiteral("East"));
    page.btn("Save")->click();
    EXPECT_EQ(query("SELECT CREATEDBY || '|' || CREATEDON || '|' || MODIFIEDBY || '|' || "
                    "MODIFIEDON FROM SITE WHERE NAME='East'"),
              QStringLiteral("admin|2026-03-05 07:08:09|admin|2026-03-05 07:08:09"));

    context->session.StatusUser = QStringLiteral("auto-admin");
    clock.set(QDateTime(QDate(2026, 4, 1), QTime(18, 0, 5)));
    clickRow(page.grid, 2);
    retype(page.name, QStringLiteral("East gate"));
    page.btn("Save")->click();
    EXPECT_EQ(query("SELECT CREATEDBY || '|' || CREATEDON || '|' || MODIFIEDBY || '|' || "
                    "MODIFIEDON FROM SITE WHERE NAME='East gate'"),
              QStringLiteral("admin|2026-03-05 07:08:09|auto-admin|2026-04-01 18:00:05"));
}

TEST_F(RecordPageTest, ClosedStoredRowIsFrozenWhileClosedFrozenIsOn) {
    shell.vehicle = QStringLiteral("CAR1");
    context->session.ClosedFrozen = true;
    NotePage& page = notes();

    // The stored row decides: closing an open note is still saved.
    clickRow(page.grid, 0);
    page.closed->click();
    page.button(QStringLiteral("btnSaveNote"))->click();
    EXPECT_EQ(query("SELECT CLOSED FROM NOTE WHERE NAME='Open note'"), QStringLiteral("1"));

    // Now both notes are closed: Save and Delete are refused and cancel.
    clickRow(page.grid, 1);
    retype(page.name, QStringLiteral("Reopened"));
    dialogs.expectMessage(QStringLiteral("Data Management"),
                          QStringLiteral("Closed records can not be modified!"));
    page.button(QStringLiteral("btnSaveNote"))->click();
    EXPECT_EQ(page.name->text(), QStringLiteral("Closed note"));
    EXPECT_FALSE(page.dataset().isEditing());
    EXPECT_EQ(buttonState(page, QStringLiteral("Note")), QStringLiteral("N----"));

    clickRow(page.grid, 1);
    dialogs.expectMessage(QStringLiteral("Data Management"),
                          QStringLiteral("Closed records can not be modified!"));
    page.button(QStringLiteral("btnDeleteNote"))->click();
    EXPECT_EQ(query("SELECT COUNT(*) FROM NOTE"), QStringLiteral("2"));

    // Without ClosedFrozen the same save goes through.
    context->session.ClosedFrozen = false;
    clickRow(page.grid, 1);
    retype(page.name, QStringLiteral("Reopened"));
    page.button(QStringLiteral("btnSaveNote"))->click();
    EXPECT_EQ(query("SELECT COUNT(*) FROM NOTE WHERE NAME='Reopened'"), QStringLiteral("1"));
}

TEST_F(RecordPageTest, TypedButUnpostedEditCountsAsPendingForRefresh) {
    SitePage& page = sites();
    // Nothing pending: no question.
    clickRow(page.grid, 0);
    page.btn("Refresh")->click();

    clickRow(page.grid, 0);
    retype(page.name, QStringLiteral("Northern"));
    ASSERT_TRUE(page.dataset().isEditing());
    ASSERT_EQ(page.dataset().changeCount(), 0);
    EXPECT_TRUE(page.dataset().value(u"NAME") == Value("Northern"));
    EXPECT_TRUE(page.hasPendingEdits());

    dialogs.expectMessage(QStringLiteral("Save"),
                          QStringLiteral("Unsaved data! Do you want to continue without saving and "
                                         "cancel the changes?"),
                          Dialogs::No);
    page.btn("Refresh")->click();
    EXPECT_EQ(page.name->text(), QStringLiteral("Northern"));
    EXPECT_TRUE(page.dataset().isEditing());

    dialogs.expectMessage(QStringLiteral("Save"), {}, Dialogs::Yes);
    page.btn("Refresh")->click();
    EXPECT_EQ(page.name->text(), QStringLiteral("North"));
    EXPECT_FALSE(page.hasPendingEdits());

    // With ConfirmNoSave off the edit is dropped without a question.
    context->ini.set(keys::ConfirmNoSave, false);
    clickRow(page.grid, 0);
    retype(page.name, QStringLiteral("Northern"));
    page.btn("Refresh")->click();
    EXPECT_EQ(page.name->text(), QStringLiteral("North"));
}

TEST_F(RecordPageTest, HomeAsksBeforeDroppingPendingEditsAndLeavesThePage) {
    SitePage& page = sites();
    // A record begun and not changed by the user is dropped without a question.
    page.btn("New")->click();
    EXPECT_FALSE(page.hasPendingEdits());
    page.button(QStringLiteral("btnHome90"))->click();
    EXPECT_FALSE(page.creating());
    EXPECT_EQ(page.dataset().changeCount(), 0);
    EXPECT_EQ(shell.mainPageShown, 1);

    page.btn("New")->click();
    retype(page.name, QStringLiteral("East"));
    context->session.ModulesLeft = false;
    dialogs.expectMessage(QStringLiteral("Save"), {}, Dialogs::No);
    page.button(QStringLiteral("btnHome90"))->click();
    EXPECT_TRUE(page.creating());
    EXPECT_FALSE(context->session.ModulesLeft);
    EXPECT_EQ(shell.mainPageShown, 1);

    dialogs.expectMessage(QStringLiteral("Save"), {}, Dialogs::Yes);
    page.button(QStringLiteral("btnHome90"))->click();
    EXPECT_FALSE(page.creating());
    EXPECT_EQ(page.dataset().changeCount(), 0);
    EXPECT_TRUE(context->session.ModulesLeft);
    EXPECT_EQ(shell.mainPageShown, 2);

    // Nothing pending: no question.
    page.button(QStringLiteral("btnHome90"))->click();
    EXPECT_EQ(shell.mainPageShown, 3);
}

TEST_F(RecordPageTest, VehicleBoundPageWarnsOnNewAndStopsTheSaveWithoutVehicle) {
    NotePage& page = notes();
    dialogs.expectMessage(QStringLiteral("Data Management"),
                          QStringLiteral("Vehicle is not chosen! Record can not be saved without "
                                         "vehicle! Please chose one!"));
    page.button(QStringLiteral("btnNewNote"))->click();
    EXPECT_TRUE(page.creating());
    EXPECT_TRUE(yellow(page.date));
    EXPECT_EQ(page.date->text(), QStringLiteral("05/03/2026"));
    retype(page.name, QStringLiteral("Scratch"));
    dialogs.expectMessage(QStringLiteral("Data Management"),
                          QStringLiteral("Please select a vehicle!"));
    page.button(QStringLiteral("btnSaveNote"))->click();
    EXPECT_TRUE(page.creating());

    shell.vehicle = QStringLiteral("CAR1");
    page.button(QStringLiteral("btnSaveNote"))->click();
    EXPECT_EQ(query("SELECT VEHICLEID || ' ' || DATE FROM NOTE WHERE NAME='Scratch'"),
              QStringLiteral("CAR1 2026-03-05"));
}

TEST_F(RecordPageTest, OdometerReadingsAboveTheCurrentOdometerAreRegistered) {
    shell.vehicle = QStringLiteral("CAR1");
    NotePage& page = notes();
    const struct {
        const char* current;
        const char* typed;
        bool readAll;
        bool registered;
    } cases[] = {{"1000", "1500", false, true}, {"1000", "1000", false, false},
                 {"1000", "1000", true, true},  {"1000", "900.5", true, true},
                 {"", "1500", true, false},     {"1000", "", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " / " + c.typed);
        shell.readings.clear();
        shell.odometer = QString::fromLatin1(c.current);
        context->ini.set(keys::OdometerReadAll, c.readAll);
        clickRow(page.grid, 0);
        retype(page.odometer, QString::fromLatin1(c.typed));
        page.button(QStringLiteral("btnSaveNote"))->click();
        ASSERT_EQ(shell.readings.size(), c.registered ? 1u : 0u);
        if (c.registered) {
            EXPECT_EQ(shell.readings[0].vehicle, QStringLiteral("CAR1"));
            EXPECT_EQ(shell.readings[0].value, QString::fromLatin1(c.typed));
            EXPECT_EQ(shell.readings[0].source, QStringLiteral("Note"));
        }
    }
    EXPECT_EQ(shell.calcOdo, 6);
}

TEST_F(RecordPageTest, RowHiddenByTheFilterAfterSaveLiftsTheFilterWithAWarning) {
    SitePage& page = sites();
    page.onlyActive->setChecked(true);
    clickRow(page.grid, 1);
    page.active->click(); // South is no longer active: the active list shrinks to one row
    dialogs.expectMessage(
        QStringLiteral("Application"),
        QStringLiteral("Record visibility changed, so filtering has been disabled!"));
    page.btn("Save")->click();
    EXPECT_TRUE(page.all->isChecked());
    EXPECT_EQ(page.dataset().recordCount(), 2);
    EXPECT_EQ(query("SELECT ACTIVE FROM SITE WHERE NAME='South'"), QStringLiteral("0"));

    // Still within the row count: the list just stays at that row number.
    page.onlyActive->setChecked(true);
    clickRow(page.grid, 0);
    retype(page.name, QStringLiteral("Northern"));
    page.btn("Save")->click();
    EXPECT_EQ(page.dataset().recNo(), 1);
    EXPECT_TRUE(page.onlyActive->isChecked());
}

TEST_F(RecordPageTest, RefusedWriteIsReportedAndTheRowStaysPendingUntilCancel) {
    SitePage& page = sites();
    page.btn("New")->click();
    retype(page.name, QStringLiteral("North"));
    dialogs.expectMessage(QStringLiteral("ERROR"), {});
    page.btn("Save")->click();
    EXPECT_EQ(context->report.CalledBy(), QStringLiteral("btnSaveSiteClick"));
    EXPECT_TRUE(context->report.ErrMsg().contains(QLatin1String("UNIQUE constraint failed")));
    EXPECT_TRUE(dialogs.shown().back().text.contains(QLatin1String("(UNIQUE)")));
    EXPECT_TRUE(page.creating());
    EXPECT_EQ(page.dataset().changeCount(), 1);
    EXPECT_EQ(buttonState(page, QStringLiteral("Site")), QStringLiteral("NS-C-"));

    page.btn("Cancel")->click();
    EXPECT_EQ(page.dataset().changeCount(), 0);
    EXPECT_EQ(page.dataset().recordCount(), 2);
}

TEST_F(RecordPageTest, LookupShowsAnUnofferedStoredValueAndAnEmptiedOneIsStoredAsNull) {
    SitePage& page = sites();
    clickRow(page.grid, 0);
    EXPECT_EQ(page.type->offered(), QStringList{QStringLiteral("Yard")});
    EXPECT_EQ(page.type->currentText(), QStringLiteral("Depot")); // inactive, still shown

    pressKey(page.type, Qt::Key_Delete);
    EXPECT_EQ(buttonState(page, QStringLiteral("Site")), QStringLiteral("NSDCR"));
    page.btn("Save")->click();
    EXPECT_EQ(query("SELECT TYPE FROM SITE WHERE NAME='North'"), QStringLiteral("<null>"));

    clickRow(page.grid, 0);
    pressKey(page.type, Qt::Key_Down);
    EXPECT_EQ(page.type->currentText(), QStringLiteral("Yard"));
    page.btn("Save")->click();
    EXPECT_EQ(query("SELECT TYPE FROM SITE WHERE NAME='North'"), QStringLiteral("Yard"));
}
