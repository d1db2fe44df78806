/*
 * Drives RecordPage through three small pages and checks both what the user would see and what the
 * database holds afterwards. Each page hands the base class a declaration of its table, keys,
 * required controls, defaults and vehicle binding, then supplies the controls that declaration
 * names. The fixture plants rows, opens the datasets and builds pages on demand; the tests click
 * grid rows and buttons, type by key events and query the tables directly. A dialog's answer has
 * to be queued before the click that raises it, because the click returns only after its handler
 * has run. The datasets belong to the shared context rather than to a page, so a test that moves,
 * filters or closes one affects the next page built on it.
 */
#include "ui/recordpage.h"

#include "base/appcontext.h"
#include "base/lookuplists.h"
#include "base/odometer.h"
#include "core/exceptions.h"
#include "data/dataset.h"
#include "data/moduledatasets.h"
#include "services/servicesdatasets.h"
#include "sites/sitesdatasets.h"
#include "support/fakeshell.h"
#include "support/pagedeclaration.h"
#include "support/pagetest.h"
#include "support/qtprinters.h"
#include "ui/datasetmodel.h"
#include "ui/formtable.h"
#include "ui/gridcolours.h"
#include "ui/gridsort.h"
#include "ui/widgets/dateedit.h"
#include "ui/widgets/lookupcombo.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The page becomes the control's parent and so owns and deletes it. The object name matters as
// much as the pointer: the declaration and the attach calls refer to controls by these names.
template <typename W> W* addControl(QWidget* page, const char* objectName) {
    auto* w = new W(page);
    w->setObjectName(QString::fromLatin1(objectName));
    return w;
}

// How a test departs from a page's declaration.
using Adjust = std::function<void(RecordPage::Declaration&)>;

// A sites page: not vehicle-bound, the name is the key and required, the
// type a lookup of list 39, and the filter radios all90/active90/inactive90.
class SitePage final : public RecordPage {
public:
    // The order of the body matters: controls first, then attach, which ties their names to
    // fields, then showData, which needs both. The declaration comes from a static function
    // because it is needed to construct the base class, before any member of this class exists.
    SitePage(AppContext& app, PageShell& shell, const Adjust& adjust = {})
        : RecordPage(app, declaration(adjust), shell) {
        name = add<QLineEdit>("dbsitename");
        type = add<LookupCombo>("dbsitetype");
        active = add<QCheckBox>("dbsiteactive");
        note = add<QPlainTextEdit>("dbsitenote");
        grid = add<QTableView>("DBGrid90");
        // These names follow the pattern "btn", verb, "Site" that the base class expects from the
        // record name in the declaration. Leaving one out makes the construction throw, as the
        // first test shows.
        for (const char* b : {"btnNewSite", "btnSaveSite", "btnDeleteSite", "btnCancelSite",
                              "btnRefreshSite", "btnHome90"})
            add<QPushButton>(b);
        all = add<QRadioButton>("all90");
        onlyActive = add<QRadioButton>("active90");
        add<QRadioButton>("inactive90");
        // Radio buttons with the same parent exclude one another, so checking this one leaves the
        // other two unchecked and the page starts with the unfiltered list.
        all->setChecked(true);
        attach({{"dbsitename", "NAME"},
                {"dbsitetype", "TYPE"},
                {"dbsiteactive", "ACTIVE"},
                {"dbsitenote", "NOTE"}});
        showData();
    }

    // Builds the full name from the verb: "New" gives btnNewSite.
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
    // Counts the calls of loadLists, so that a test can tell which operations load the lookup
    // lists again and which leave them alone.
    int listLoads = 0;

protected:
    // Offers the active values of list 39 only. With the fixture's rows that is Yard alone, as
    // Depot is inactive, although the site North still has Depot stored.
    void loadLists() override {
        ++listLoads;
        type->setOffered(lookuplists::activeValues(app_.db.connection(), 39));
    }

private:
    // The adjustment runs last, on the finished declaration, so a test can override whatever is
    // set here and need not repeat the rest. An empty function is skipped, since calling one would
    // throw.
    static Declaration declaration(const Adjust& adjust) {
        Declaration d = pageDeclaration(90, sites::tblSite, "Site", "dbsitenameChange");
        d.homeButton = QStringLiteral("btnHome90");
        d.filter = Declaration::numberedFilter(90, "ACTIVE", FilterScope::None);
        d.keyControls = {QStringLiteral("dbsitename")};
        // Only the control is named here, with no messages of its own; a refusal for it then
        // appears under the caption "Error". Entries that give message keys get another caption,
        // as the tests of the required type show.
        d.required = {{QStringLiteral("dbsitename")}};
        d.defaults = {{QStringLiteral("ACTIVE"), Value(1)}};
        if (adjust)
            adjust(d);
        return d;
    }
    template <typename W> W* add(const char* objectName) { return addControl<W>(this, objectName); }
};

// A notes page: bound to the current vehicle, closed records frozen, one
// odometer field with the source "Note".
class NotePage final : public RecordPage {
public:
    // Built in the same order as the sites page: controls, attach, showData. Here the key controls
    // are the name and the date, so both of them turn yellow while a record is being created.
    NotePage(AppContext& app, PageShell& shell, const Adjust& adjust = {})
        : RecordPage(app, declaration(adjust), shell) {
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
    // The list loader offers the vehicles as it finds them walking the
    // vehicle list, which it leaves on its last row.
    bool offersListedVehicles = false;
    // Holds the names found by the latest walk only, so its size can be compared with the number
    // of vehicles at that moment.
    QStringList offeredVehicles;

protected:
    // Walking the shared vehicle dataset moves its current row, and the loop ends with the last
    // row current. The refresh test relies on this side effect: it shows whether the page puts the
    // dataset back where it was. With the switch off the vehicle list is left untouched.
    void loadLists() override {
        if (!offersListedVehicles)
            return;
        offeredVehicles.clear();
        Dataset& vehicles = app_.db.dataset(u"tblVehicle");
        for (vehicles.first(); !vehicles.eof(); vehicles.next())
            offeredVehicles << vehicles.value(u"IDNAME").toString();
    }

private:
    static Declaration declaration(const Adjust& adjust) {
        // The record name "Note" gives the buttons their names, btnNewNote and so on, while the
        // page number 10 differs from the 90 of the sites page.
        Declaration d = pageDeclaration(10, services::tblNote, "Note", "dbnoteChange");
        d.keyControls = {QStringLiteral("dbnotename"), QStringLiteral("dbnotedate")};
        d.required = {{QStringLiteral("dbnotename")}};
        d.vehicle = VehicleBinding::Current;
        // With this setting Save and Delete refuse a row that is stored as closed, but only while
        // the session's ClosedFrozen is on.
        d.closedRows = RecordPage::ClosedRows::SaveAndDeleteRefused;
        d.odometerFields = {{QStringLiteral("ODOMETER"), "msg_70"}};
        // The date has no fixed default value; the flag makes New fill in the current day instead,
        // which is 05/03/2026 by the test clock.
        d.defaults = {{QStringLiteral("DATE"), {}, true}};
        if (adjust)
            adjust(d);
        return d;
    }
};

// A sites page built from its form: the control the form marks key is its
// key control, and Save requires it before the type its declaration
// requires.
class FormSitePage final : public RecordPage {
public:
    // No control is created by hand and nothing is attached here: the form gives each field its
    // control name, caption and column, and buildPage makes the controls from it. The type is
    // placed before the name on purpose, so that a refusal listing the name first must come from
    // the key mark and not from the order on the form.
    FormSitePage(AppContext& app, PageShell& shell) : RecordPage(app, declaration(), shell) {
        form::Builder f;
        f.panel("pnSite91", "Site");
        f.text("dbsitetype", "Type", "TYPE");
        f.text("dbsitename", "Name", "NAME").key();
        buildPage(f.form());
    }

private:
    static Declaration declaration() {
        Declaration d = pageDeclaration(91, sites::tblSite, "Site", "dbsitenameChange");
        // The two message keys give the missing type its own refusal, captioned "Data Management".
        // The name is not listed here; keysRequired adds it because the form marks it as key.
        d.required = {{QStringLiteral("dbsitetype"), "msg_24", "msg_39"}};
        d.keysRequired = true;
        return d;
    }
};

// Sends one key press per character, as typing does, so that the control's own handling of input
// runs and the page notices an edit. The key code is 0 because an edit inserts the event's text;
// sendEvent handles each press before it returns.
void typeInto(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// Replaces a line edit's text as the user does: select all, then type.
void retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    // The first typed character replaces the selection, but an empty text has no such character.
    // Backspace then deletes the selected text, and the typing that follows has nothing to send.
    if (text.isEmpty()) {
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(edit, &backspace);
    }
    typeInto(edit, text);
}

// For keys that act without producing text, such as Delete or Down on a lookup. The event carries
// no text, so it can't be used for typing.
void pressKey(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

void clickRow(QTableView* grid, int row) {
    clickGridRow(*grid, row);
}

// Which of New, Save, Delete, Cancel, Refresh are enabled, as "NSDCR" with
// '-' for a disabled one.
QString buttonState(const RecordPage& page, const QString& record) {
    // Each verb adds one character in a fixed order, so the place tells the button and the letter
    // tells that it is enabled: "N-D-R" means New, Delete and Refresh are enabled while Save and
    // Cancel are not.
    QString state;
    const char* verbs[] = {"New", "Save", "Delete", "Cancel", "Refresh"};
    for (const char* verb : verbs) {
        const QPushButton* b =
            page.button(QStringLiteral("btn%1%2").arg(QLatin1String(verb), record));
        // A button that doesn't exist gives '-' just as a disabled one does, so a mistyped record
        // name would yield "-----" rather than a crash.
        state += b && b->isEnabled() ? QLatin1Char(verb[0]) : QLatin1Char('-');
    }
    return state;
}

// Compares the base colour exactly; pure yellow is how a page marks its key controls while a
// record is being created.
bool yellow(const QWidget* w) {
    return w->palette().color(QPalette::Base) == QColor(255, 255, 0);
}

// CAR1 to CAR3, the sites North (type Depot, an inactive list-39 value) and
// South, and two notes of CAR1, the second closed.
class RecordPageTest : public PageTest {
protected:
    // The rows are planted before openProgram so that the datasets have them from the start. The
    // order of insertion matters to the tests: North is grid row 0 and record number 1, South is
    // grid row 1 and record number 2, and the open note comes before the closed one.
    RecordPageTest() {
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('39', 'Depot', 0), ('39', 'Yard', 1)");
        exec("INSERT INTO VEHICLE (IDNAME) VALUES ('CAR1'), ('CAR2'), ('CAR3')");
        exec("INSERT INTO SITE (NAME, TYPE, ACTIVE) VALUES ('North', 'Depot', 1), ('South', NULL, "
             "1)");
        exec("INSERT INTO NOTE (VEHICLEID, NAME, CLOSED, ODOMETER) VALUES "
             "('CAR1', 'Open note', 0, 100), ('CAR1', 'Closed note', 1, 200)");
        openProgram({"tblSite", "tblNote", "tblList", "tblVehicle"});
        // Default formats fix how dates are shown, day first: 2026-03-05 appears as 05/03/2026.
        context->formats = FormatSettings{};
    }

    // Replaces the page of an earlier call, so a reference returned before is no longer valid. The
    // new page is built before the old one is deleted, and if its constructor throws, the old one
    // stays in place.
    SitePage& sites(const Adjust& adjust = {}) {
        sitePage = std::make_unique<SitePage>(*context, shell, adjust);
        return *sitePage;
    }
    NotePage& notes(const Adjust& adjust = {}) {
        notePage = std::make_unique<NotePage>(*context, shell, adjust);
        return *notePage;
    }
    // This is the same dataset the pages use, not a copy: moving its row or filtering it here
    // changes what a page bound to the vehicle row finds.
    Dataset& vehicles() const { return context->db.dataset(u"tblVehicle"); }

    void expectRefused(const char* text) {
        dialogs.expectMessage(QStringLiteral("Permission checking"), QString::fromUtf8(text));
    }

    // Declared before the pages because members are destroyed in reverse order: the pages hold a
    // reference to the shell and must go first.
    FakeShell shell;
    std::unique_ptr<SitePage> sitePage;
    std::unique_ptr<NotePage> notePage;
};

} // namespace

// A button the declaration names but the page lacks would do nothing when
// clicked: the page refuses to be built, naming it.
TEST_F(RecordPageTest, ADeclaredButtonThePageLacksStopsItsBuilding) {
    // Each adjustment spoils a single name, so the exception can only be about that name. The
    // pair's first part is the name the message has to contain.
    const std::pair<const char*, Adjust> cases[] = {
        {"btnSaveSight",
         [](RecordPage::Declaration& d) {
             // Starts from the names the declaration would derive by itself and then changes one.
             // Filling in the whole set first keeps the other buttons valid.
             d.buttons = d.buttonNames();
             d.buttons->saveButton = QStringLiteral("btnSaveSight");
         }},
        {"btnRefreshSight",
         [](RecordPage::Declaration& d) {
             d.buttons = d.buttonNames();
             d.buttons->refreshButton = QStringLiteral("btnRefreshSight");
         }},
        {"btnHome91",
         [](RecordPage::Declaration& d) { d.homeButton = QStringLiteral("btnHome91"); }},
        {"btnExportSite",
         [](RecordPage::Declaration& d) { d.exportButton = QStringLiteral("btnExportSite"); }},
        {"dbsitename", // a control, but no button
         [](RecordPage::Declaration& d) { d.firstButton = QStringLiteral("dbsitename"); }},
    };
    for (const auto& [name, adjust] : cases) {
        SCOPED_TRACE(name);
        try {
            // The exception leaves the constructor, so no page is stored and the loop can go on
            // with the next case.
            sites(adjust);
            ADD_FAILURE() << "the page was built";
        } catch (const EInvalidOperation& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(name))) << e.message().toStdString();
        }
    }
    // The unadjusted declaration is accepted, which shows that the refusals above come from the
    // changed names and not from the page itself.
    EXPECT_NO_THROW(sites());
}

// Follows one page through New, Save, an edit, Cancel, Delete and Refresh, comparing the button
// string after each step. The steps build on each other: the row numbers and the count of list
// loads at the end depend on everything before.
TEST_F(RecordPageTest, ButtonsFollowTheEditStateThroughEveryOperation) {
    SitePage& page = sites();
    EXPECT_EQ(page.objectName(), QStringLiteral("tab90"));
    EXPECT_EQ(buttonState(page, QStringLiteral("Site")), QStringLiteral("N----"));

    // New: creating, the key control yellow, the filter radios locked on All.
    page.onlyActive->setChecked(true);
    // The filter was set to active sites just before, so the check of the All button below shows
    // that New itself lifted the filter.
    page.btn("New")->click();
    EXPECT_TRUE(page.creating());
    EXPECT_TRUE(yellow(page.name));
    EXPECT_EQ(buttonState(page, QStringLiteral("Site")), QStringLiteral("NS-C-"));
    EXPECT_TRUE(page.all->isChecked());
    EXPECT_FALSE(page.all->isEnabled());
    EXPECT_EQ(page.listLoads, 1);
    // Two stored sites and the new row, which is in the dataset but not yet in the database.
    EXPECT_EQ(page.dataset().recordCount(), 3);
    EXPECT_TRUE(page.active->isChecked()); // the declared default

    // A second New changes nothing; a click on another row returns to the new one.
    page.btn("New")->click();
    EXPECT_EQ(page.dataset().recordCount(), 3);
    clickRow(page.grid, 0);
    // Record numbers count from 1 and grid rows from 0, so the new row is record 3 and grid row 2.
    EXPECT_EQ(page.dataset().recNo(), 3);
    EXPECT_EQ(page.grid->currentIndex().row(), 2);

    retype(page.name, QStringLiteral("East"));
    page.btn("Save")->click();
    EXPECT_FALSE(page.creating());
    EXPECT_FALSE(yellow(page.name));
    EXPECT_TRUE(page.all->isEnabled());
    EXPECT_EQ(buttonState(page, QStringLiteral("Site")), QStringLiteral("N----"));
    EXPECT_EQ(query("SELECT ACTIVE FROM SITE WHERE NAME='East'"), QStringLiteral("1"));
    context->db.announceCommits(); // what follows the handler
    EXPECT_EQ(context->db.LastDataVersion(), context->db.dataVersion());

    // Selecting a stored row, then changing one of its controls.
    clickRow(page.grid, 0);
    EXPECT_EQ(buttonState(page, QStringLiteral("Site")), QStringLiteral("N-D-R"));
    EXPECT_EQ(page.name->text(), QStringLiteral("North"));
    // Changing the text from the program counts as an edit too, since the page reacts to the
    // control's change. Save and Cancel become available.
    page.note->setPlainText(QStringLiteral("gate code 12"));
    EXPECT_EQ(buttonState(page, QStringLiteral("Site")), QStringLiteral("NSDCR"));

    page.btn("Cancel")->click();
    EXPECT_EQ(buttonState(page, QStringLiteral("Site")), QStringLiteral("N----"));
    EXPECT_EQ(page.note->toPlainText(), QString());
    // Cancel keeps the dataset on the row, record 1, although the buttons go back to the state in
    // which no row is chosen.
    EXPECT_EQ(page.dataset().recNo(), 1);
    EXPECT_EQ(query("SELECT NOTE FROM SITE WHERE NAME='North'"), QStringLiteral("<null>"));

    clickRow(page.grid, 1);
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::No);
    // Answering No leaves the row chosen and Delete enabled, which is why the second attempt below
    // needs no new click on the grid.
    page.btn("Delete")->click();
    EXPECT_EQ(query("SELECT COUNT(*) FROM SITE"), QStringLiteral("3"));
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::Yes);
    page.btn("Delete")->click();
    EXPECT_EQ(query("SELECT COUNT(*) FROM SITE WHERE NAME='South'"), QStringLiteral("0"));
    EXPECT_EQ(buttonState(page, QStringLiteral("Site")), QStringLiteral("N----"));

    // After the delete only New is enabled, so a row has to be chosen before Refresh can be
    // clicked.
    clickRow(page.grid, 0);
    page.btn("Refresh")->click();
    EXPECT_EQ(buttonState(page, QStringLiteral("Site")), QStringLiteral("N----"));
    // The click made while the new record was pending is not counted: it returned to the new row
    // without loading. Neither Save nor Cancel nor Delete loads the lists, so the sum is 1 + 3 + 1
    // = 5.
    EXPECT_EQ(page.listLoads, 5); // New, three clicks on stored rows, Refresh
}

TEST_F(RecordPageTest, MissingRightsRefuseWithTheirMessagesAndChangeNothing) {
    SitePage& page = sites();
    // Each rights string leaves out the one letter its verb needs: ",S,D," has no N, so New is
    // refused while the other two rights are present.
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
        // Without an edit Save is disabled, and a click on a disabled button does nothing.
        // Enabling it by hand lets the click reach the handler, where the right is tested.
        page.btn("Save")->setEnabled(true);
        expectRefused(c.text);
        page.btn(c.verb)->click();
        EXPECT_FALSE(page.creating());
        EXPECT_EQ(query("SELECT COUNT(*) FROM SITE"), QStringLiteral("2"));
        // An empty MODIFIEDBY shows that the refused Save didn't even stamp the row; the count
        // alone would not reveal that.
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
    // The sites page has no form captions, so the missing control is listed by its object name.
    dialogs.expectMessage(QStringLiteral("Error"), missingData({"dbsitename"}));
    page.btn("Save")->click();
    EXPECT_TRUE(page.creating());
    EXPECT_EQ(buttonState(page, QStringLiteral("Site")), QStringLiteral("NS-C-"));
    EXPECT_EQ(query("SELECT COUNT(*) FROM SITE"), QStringLiteral("2"));

    // The row begun before the refusal is still there to be filled in; Save is clicked again
    // without another New.
    retype(page.name, QStringLiteral("West"));
    page.btn("Save")->click();
    EXPECT_EQ(query("SELECT COUNT(*) FROM SITE"), QStringLiteral("3"));
}

// Shows that the key mark on the form has two effects: it turns the control yellow during New, and
// with keysRequired it puts that control at the head of the required ones. The type is required as
// well but is no key, so it stays uncoloured.
TEST_F(RecordPageTest, TheFormsKeyMarksAreTheKeyControlsAndAreRequiredFirst) {
    FormSitePage page(*context, shell);
    auto* name = page.findChild<QLineEdit*>(QStringLiteral("dbsitename"));
    auto* type = page.findChild<QLineEdit*>(QStringLiteral("dbsitetype"));
    ASSERT_TRUE(name && type);
    page.button(QStringLiteral("btnNewSite"))->click();
    EXPECT_TRUE(yellow(name));
    EXPECT_FALSE(yellow(type));
    // The first missing control decides the caption, while the text lists each one missing. With
    // both empty the name comes first, so the caption is "Error"; with the name filled only the
    // type is left and its own caption, "Data Management", is used.
    const struct {
        const char* name;
        const char* caption; // of the refusal; none: saved
        QString missing;
    } cases[] = {{"", "Error", missingData({"Site - Name", "Site - Type"})},
                 {"East", "Data Management", missingData({"Site - Type"})}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        retype(name, QString::fromLatin1(c.name));
        dialogs.expectMessage(QString::fromLatin1(c.caption), c.missing);
        page.button(QStringLiteral("btnSaveSite"))->click();
        // Nothing left in the queue means the expected refusal really was shown; without this
        // check a Save that stayed silent would go unnoticed here.
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_TRUE(page.creating());
    }
    retype(type, QStringLiteral("Yard"));
    page.button(QStringLiteral("btnSaveSite"))->click();
    EXPECT_EQ(query("SELECT TYPE FROM SITE WHERE NAME='East'"), QStringLiteral("Yard"));
}

TEST_F(RecordPageTest, StampsTakeTheStatusUserAndTheClockCreatedOnlyOnce) {
    SitePage& page = sites();
    page.btn("New")->click();
    retype(page.name, QStringLiteral("East"));
    page.btn("Save")->click();
    EXPECT_EQ(query("SELECT CREATEDBY || '|' || CREATEDON || '|' || MODIFIEDBY || '|' || "
                    "MODIFIEDON FROM SITE WHERE NAME='East'"),
              QStringLiteral("admin|2026-03-05 07:08:09|admin|2026-03-05 07:08:09"));

    // The user and the clock both change before the second save, so each half of the stamp can be
    // told apart: the created half must keep admin and 5 March, the modified half must take the
    // new values.
    context->session.StatusUser = QStringLiteral("auto-admin");
    clock.set(QDateTime(QDate(2026, 4, 1), QTime(18, 0, 5)));
    // East was added after North and South and therefore stands in grid row 2.
    clickRow(page.grid, 2);
    retype(page.name, QStringLiteral("East gate"));
    page.btn("Save")->click();
    EXPECT_EQ(query("SELECT CREATEDBY || '|' || CREATEDON || '|' || MODIFIEDBY || '|' || "
                    "MODIFIEDON FROM SITE WHERE NAME='East gate'"),
              QStringLiteral("admin|2026-03-05 07:08:09|auto-admin|2026-04-01 18:00:05"));
}

TEST_F(RecordPageTest, ClosedStoredRowIsFrozenWhileClosedFrozenIsOn) {
    // A vehicle has to be chosen because Save on this page refuses a record without one, which
    // would hide the refusal this test is about.
    working().vehicle = QStringLiteral("CAR1");
    context->session.ClosedFrozen = true;
    NotePage& page = notes();

    // The stored row decides: closing an open note is still saved.
    clickRow(page.grid, 0);
    // The control now says closed while the stored row still says open. Testing the control
    // instead of the stored row would refuse this save.
    page.closed->click();
    page.button(QStringLiteral("btnSaveNote"))->click();
    EXPECT_EQ(query("SELECT CLOSED FROM NOTE WHERE NAME='Open note'"), QStringLiteral("1"));

    // Now both notes are closed: Save and Delete are refused and cancel.
    clickRow(page.grid, 1);
    retype(page.name, QStringLiteral("Reopened"));
    dialogs.expectMessage(QStringLiteral("Data Management"),
                          QStringLiteral("Closed records can not be modified!"));
    page.button(QStringLiteral("btnSaveNote"))->click();
    // The refusal also cancels the edit: the typed name is gone, the dataset is no longer editing
    // and no row counts as chosen.
    EXPECT_EQ(page.name->text(), QStringLiteral("Closed note"));
    EXPECT_FALSE(page.dataset().isEditing());
    EXPECT_EQ(buttonState(page, QStringLiteral("Note")), QStringLiteral("N----"));

    // The cancelled save left Delete disabled, so the row has to be clicked again first.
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
    // The typed text is already in the dataset's current row, but the row is not posted and the
    // count of changes is still 0. Counting changes alone would miss this edit, so hasPendingEdits
    // has to take the open edit into account as well.
    ASSERT_TRUE(page.dataset().isEditing());
    ASSERT_EQ(page.dataset().changeCount(), 0);
    EXPECT_TRUE(page.dataset().value(u"NAME") == Value("Northern"));
    EXPECT_TRUE(page.hasPendingEdits());

    dialogs.expectMessage(QStringLiteral("Save"),
                          QStringLiteral("Unsaved data! Do you want to continue without saving and "
                                         "cancel the changes?"),
                          Dialogs::No);
    // Answering No abandons the Refresh, not the edit: the typed name and the editing state both
    // stay.
    page.btn("Refresh")->click();
    EXPECT_EQ(page.name->text(), QStringLiteral("Northern"));
    EXPECT_TRUE(page.dataset().isEditing());

    dialogs.expectMessage(QStringLiteral("Save"), {}, Dialogs::Yes);
    // Answering Yes drops the edit and reads the data again, so the control shows the stored name.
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
    // The page is creating, yet the new row holds nothing but defaults. Pending edits mean input
    // from the user, not the mere existence of a new row.
    EXPECT_FALSE(page.hasPendingEdits());
    page.button(QStringLiteral("btnHome90"))->click();
    EXPECT_FALSE(page.creating());
    EXPECT_EQ(page.dataset().changeCount(), 0);
    EXPECT_EQ(shell.mainPageShown, 1);

    page.btn("New")->click();
    retype(page.name, QStringLiteral("East"));
    // Reset by hand so that the two answers can be told apart: No must leave it false, Yes must
    // set it.
    context->session.ModulesLeft = false;
    dialogs.expectMessage(QStringLiteral("Save"), {}, Dialogs::No);
    page.button(QStringLiteral("btnHome90"))->click();
    EXPECT_TRUE(page.creating());
    EXPECT_FALSE(context->session.ModulesLeft);
    // The shell counts how often the main page was shown. It stays at 1 from the first Home, so
    // the refused one didn't leave the page.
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
    // The missing vehicle only brings a warning at this point; the record is begun all the same
    // and it is Save that refuses it.
    page.button(QStringLiteral("btnNewNote"))->click();
    EXPECT_TRUE(page.creating());
    EXPECT_TRUE(yellow(page.date));
    EXPECT_EQ(page.date->text(), QStringLiteral("05/03/2026"));
    retype(page.name, QStringLiteral("Scratch"));
    dialogs.expectMessage(QStringLiteral("Data Management"),
                          QStringLiteral("Please select a vehicle!"));
    page.button(QStringLiteral("btnSaveNote"))->click();
    EXPECT_TRUE(page.creating());

    // The vehicle is chosen while the record is waiting. The same record can then be saved and
    // gets the vehicle current at Save, not the empty one from the time of New.
    working().vehicle = QStringLiteral("CAR1");
    page.button(QStringLiteral("btnSaveNote"))->click();
    EXPECT_EQ(query("SELECT VEHICLEID || ' ' || DATE FROM NOTE WHERE NAME='Scratch'"),
              QStringLiteral("CAR1 2026-03-05"));
}

// Every save of the page shows the summary of the vehicle's readings in the
// Main page's box afterwards, whether it registered one or not.
TEST_F(RecordPageTest, OdometerReadingsAboveTheCurrentOdometerAreRegistered) {
    // This reading gives the summary its lower end, 100 from Fuel, before the page saves anything.
    exec("INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
         "('CAR1', 100, '2026-03-01', 'Fuel')");
    working().vehicle = QStringLiteral("CAR1");
    NotePage& page = notes();
    // CAR1's readings from the first save on: 100 planted, 1500 saved.
    const odoregister::BoxTexts summary{"1400", "100", "source:  Fuel", "1500", "source:  Note"};
    // 1500 over a current 1000 is registered, and 1000 over 1000 is not. With OdometerReadAll on,
    // an equal or lower reading such as 900.5 is registered too, but an empty current odometer or
    // an empty field still registers nothing.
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
        // Makes newReadings report only what this case's save adds. The readings themselves stay
        // stored, since the summary still shows the 1500 of the first case in the later ones.
        forgetReadings();
        // The fourth text is the current odometer the typed one is compared with. The dashes are
        // placeholders that must be gone after the save, which proves that the box was written
        // anew.
        working().box = {"-", "-", "-", QString::fromLatin1(c.current), "-"};
        context->ini.set(keys::OdometerReadAll, c.readAll);
        clickRow(page.grid, 0);
        retype(page.odometer, QString::fromLatin1(c.typed));
        page.button(QStringLiteral("btnSaveNote"))->click();
        EXPECT_EQ(newReadings(),
                  c.registered ? QStringList{QStringLiteral("CAR1/") +
                                             QString::fromLatin1(c.typed) + QStringLiteral("/Note")}
                               : QStringList{});
        // The distance 1400 is 1500 less 100. The later readings of 1000 and 900.5 lie between
        // those two, so the same summary holds for each case.
        EXPECT_EQ(working().box, summary);
    }
}

TEST_F(RecordPageTest, RowHiddenByTheFilterAfterSaveLiftsTheFilterWithAWarning) {
    SitePage& page = sites();
    page.onlyActive->setChecked(true);
    clickRow(page.grid, 1);
    page.active->click(); // South is no longer active: the active list shrinks to one row
    dialogs.expectMessage(
        QStringLiteral("Application"),
        QStringLiteral("Record visibility changed, so filtering has been disabled!"));
    // South was row 2 of the active list. Once saved as inactive it leaves one row, so row 2 no
    // longer exists under the filter, and the page switches to All and shows both sites.
    page.btn("Save")->click();
    EXPECT_TRUE(page.all->isChecked());
    EXPECT_EQ(page.dataset().recordCount(), 2);
    EXPECT_EQ(query("SELECT ACTIVE FROM SITE WHERE NAME='South'"), QStringLiteral("0"));

    // Still within the row count: the list just stays at that row number.
    page.onlyActive->setChecked(true);
    // South is inactive now, so the active list has just one row. Saving North keeps it at row 1,
    // which still exists: the filter stays and no dialog is expected.
    clickRow(page.grid, 0);
    retype(page.name, QStringLiteral("Northern"));
    page.btn("Save")->click();
    EXPECT_EQ(page.dataset().recNo(), 1);
    EXPECT_TRUE(page.onlyActive->isChecked());
}

// A name another site has is no fault: the user is told which value is in
// the way, and the typed record waits for another Save.
TEST_F(RecordPageTest, RefusedWriteIsToldAndTheRowStaysPendingUntilCancel) {
    SitePage& page = sites();
    page.btn("New")->click();
    retype(page.name, QStringLiteral("North"));
    dialogs.expectMessage(
        QStringLiteral("Data Management"),
        QStringLiteral("This record can not be saved, because SITE.NAME must be unique and "
                       "\"North\" is already stored in another record. Please give another "
                       "value."));
    page.btn("Save")->click();
    // An empty caller shows that nothing was passed to the error report: a duplicate name is the
    // user's to correct.
    EXPECT_EQ(context->report.CalledBy(), QString());
    EXPECT_TRUE(page.creating());
    // Unlike text that is merely typed, this row has been posted to the dataset and only the write
    // to the database failed. It therefore counts as one change until Cancel removes it.
    EXPECT_EQ(page.dataset().changeCount(), 1);
    EXPECT_EQ(buttonState(page, QStringLiteral("Site")), QStringLiteral("NS-C-"));

    page.btn("Cancel")->click();
    EXPECT_EQ(page.dataset().changeCount(), 0);
    EXPECT_EQ(page.dataset().recordCount(), 2);
}

TEST_F(RecordPageTest, LookupShowsAnUnofferedStoredValueAndAnEmptiedOneIsStoredAsNull) {
    SitePage& page = sites();
    clickRow(page.grid, 0);
    // The offered values and the shown value are separate things: Depot is missing from the list
    // but is still displayed, so looking at the record doesn't lose it.
    EXPECT_EQ(page.type->offered(), QStringList{QStringLiteral("Yard")});
    EXPECT_EQ(page.type->currentText(), QStringLiteral("Depot")); // inactive, still shown

    // Delete empties the lookup and counts as an edit, so Save becomes available. The emptied
    // value is then stored as NULL, not as an empty string.
    pressKey(page.type, Qt::Key_Delete);
    EXPECT_EQ(buttonState(page, QStringLiteral("Site")), QStringLiteral("NSDCR"));
    page.btn("Save")->click();
    EXPECT_EQ(query("SELECT TYPE FROM SITE WHERE NAME='North'"), QStringLiteral("<null>"));

    clickRow(page.grid, 0);
    // From the empty state Down moves to the first offered value, and Yard is the only one.
    pressKey(page.type, Qt::Key_Down);
    EXPECT_EQ(page.type->currentText(), QStringLiteral("Yard"));
    page.btn("Save")->click();
    EXPECT_EQ(query("SELECT TYPE FROM SITE WHERE NAME='North'"), QStringLiteral("Yard"));
}

// Refresh reads every open dataset again; a page whose records belong to the
// current row of another dataset puts that dataset back on its row, whatever
// moved it meanwhile (here the list loader walking the vehicle list), and
// tells its page.
TEST_F(RecordPageTest, RefreshReadsEveryDatasetAndPutsTheParentBackOnItsRow) {
    // The two cases differ only in whether a parent dataset is declared. Without one the page
    // leaves the vehicle list wherever the list loader left it.
    const struct {
        const DatasetDefinition* parent;
        bool putBack;
    } cases[] = {{&moduledata::tblVehicle, true}, {nullptr, false}};
    // Counts across both cases because the rows written in the first are still in the database
    // during the second: 4 vehicles are expected first, then 5.
    int written = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.putBack);
        NotePage& page = notes([&c](RecordPage::Declaration& d) {
            d.vehicle = RecordPage::VehicleBinding::VehicleRow;
            d.parentDataset = c.parent;
        });
        page.offersListedVehicles = true;
        int rereads = 0;
        int vehicleRowAtReread = 0;
        // Records the vehicle row at the moment of the signal. Looking only after the click could
        // not show whether the row was put back before or after the page was told.
        QObject::connect(&page, &RecordPage::parentReread, &page, [&] {
            ++rereads;
            vehicleRowAtReread = vehicles().recNo();
        });
        clickRow(page.grid, 0);
        // This must follow the click on the grid: choosing a stored row loads the lists, and that
        // walk would move the vehicle list to its last row again.
        vehicles().setRecNo(2);

        // Another program adds a vehicle and a site.
        ++written;
        const std::string n = std::to_string(written);
        exec(("INSERT INTO VEHICLE (IDNAME) VALUES ('NEW" + n + "')").c_str());
        exec(("INSERT INTO SITE (NAME, ACTIVE) VALUES ('Site " + n + "', 1)").c_str());
        page.button(QStringLiteral("btnRefreshNote"))->click();

        EXPECT_EQ(vehicles().recordCount(), 3 + written);
        EXPECT_EQ(context->db.dataset(u"tblSite").recordCount(), 2 + written);
        // The loader found the newly written vehicle, so the lists were loaded after the datasets
        // had been read again, not before.
        EXPECT_EQ(page.offeredVehicles.size(), 3 + written);
        if (c.putBack) {
            EXPECT_EQ(vehicles().recNo(), 2);
            EXPECT_EQ(vehicles().value(u"IDNAME").toString(), QStringLiteral("CAR2"));
            EXPECT_EQ(rereads, 1);
            EXPECT_EQ(vehicleRowAtReread, 2); // told once the row is back
        } else {
            // The new vehicle is last in the list, and the loader's walk ended on it.
            EXPECT_EQ(vehicles().recNo(), vehicles().recordCount());
            EXPECT_EQ(rereads, 0);
        }
        EXPECT_EQ(buttonState(page, QStringLiteral("Note")), QStringLiteral("N----"));
    }
}

// A page of the vehicle list's current row: New begins a record only on a
// stored vehicle row (no dialog otherwise), unless the page lets New begin
// anyway; Save then refuses the record without vehicle.
TEST_F(RecordPageTest, VehicleRowPageBeginsOnlyOnAStoredVehicleRowOrLeavesTheTestToSave) {
    enum class Vehicles { Stored, NoneShown, Unsaved, Closed };
    // With neededAtNew set, New begins only for the stored row. With it off, New begins even
    // without a usable vehicle and the refusal moves to Save.
    const struct {
        Vehicles vehicles;
        bool neededAtNew;
        bool begins;
    } cases[] = {{Vehicles::Stored, true, true},     {Vehicles::NoneShown, true, false},
                 {Vehicles::Unsaved, true, false},   {Vehicles::Closed, true, false},
                 {Vehicles::NoneShown, false, true}, {Vehicles::Closed, false, true}};
    int index = 0;
    for (const auto& c : cases) {
        ++index;
        SCOPED_TRACE(index);
        Dataset& list = vehicles();
        // Each case starts from CAR2, record 2, so a saved note can be recognised as belonging to
        // that row and not to the first or last vehicle. This needs the list to be open and
        // unfiltered, which the end of the loop sees to.
        list.setRecNo(2);
        if (c.vehicles == Vehicles::NoneShown)
            list.setFilter([](const Row&) { return false; }, QStringLiteral("none"));
        if (c.vehicles == Vehicles::Unsaved) {
            // The appended row has a name but is never posted, so it is a current row without
            // being a stored vehicle.
            list.append();
            list.setValue(u"IDNAME", Value("CAR9"));
        }
        if (c.vehicles == Vehicles::Closed)
            list.close();
        NotePage& page = notes([&c](RecordPage::Declaration& d) {
            d.vehicle = RecordPage::VehicleBinding::VehicleRow;
            d.vehicleChecks.storedRowAtNew = c.neededAtNew;
        });
        // The list of shown dialogs grows over the cases, so the test compares its length before
        // and after the click instead of expecting it to be empty.
        const std::size_t dialogsBefore = dialogs.shown().size();
        const int notesBefore = page.dataset().recordCount();
        page.button(QStringLiteral("btnNewNote"))->click();
        EXPECT_EQ(dialogs.shown().size(), dialogsBefore);
        EXPECT_EQ(page.creating(), c.begins);
        if (!c.begins) {
            EXPECT_EQ(page.dataset().recordCount(), notesBefore);
            EXPECT_EQ(buttonState(page, QStringLiteral("Note")), QStringLiteral("N----"));
        } else {
            // A name of its own for each case keeps notes saved earlier out of the count.
            const QString name = QStringLiteral("Case %1").arg(index);
            retype(page.name, name);
            // Joins the number of notes and their vehicle into one text: a note saved for CAR2
            // gives "1CAR2". With no such note max returns NULL, which would make the whole text
            // NULL; ifnull turns it into an empty string and the result is "0".
            const QString count =
                QStringLiteral(
                    "SELECT COUNT(*) || ifnull(max(VEHICLEID), '') FROM NOTE WHERE NAME='%1'")
                    .arg(name);
            if (c.vehicles == Vehicles::Stored) {
                // The vehicle is already in the new row before Save, taken from the current row of
                // the list.
                EXPECT_EQ(page.dataset().value(u"VEHICLEID").toString(), QStringLiteral("CAR2"));
                page.button(QStringLiteral("btnSaveNote"))->click();
                EXPECT_FALSE(page.creating());
                EXPECT_EQ(query(count), QStringLiteral("1CAR2"));
            } else {
                dialogs.expectMessage(QStringLiteral("Data Management"),
                                      QStringLiteral("Please select a vehicle!"));
                page.button(QStringLiteral("btnSaveNote"))->click();
                EXPECT_TRUE(page.creating());
                EXPECT_EQ(query(count), QStringLiteral("0"));
                // The refused record would otherwise stay pending in the shared notes dataset and
                // be met by the next case's page.
                page.button(QStringLiteral("btnCancelNote"))->click();
            }
        }
        // Undoes what this case did to the shared vehicle list, by the matching step: filter
        // cleared, unsaved row cancelled, closed list opened again.
        if (c.vehicles == Vehicles::NoneShown)
            list.clearFilter();
        if (c.vehicles == Vehicles::Unsaved)
            list.cancel();
        if (c.vehicles == Vehicles::Closed)
            list.open(context->db.connection());
    }
}

// Save tests the vehicle before or after the closed record, as the page
// declares: tested first, a closed record without vehicle is refused for the
// vehicle and keeps the user's edit; tested after, the closed test refuses it
// and cancels the edit.
TEST_F(RecordPageTest, VehicleTestFirstDecidesWhichRefusalAClosedRecordGets) {
    // The first two cases differ only in the order of the tests and so get different refusals for
    // the same record. In the third the vehicle test passes, so the closed test decides although
    // it comes second.
    const struct {
        bool vehicleTestFirst;
        const char* vehicle;
        const char* text;
        bool editKept;
    } cases[] = {{true, "", "Please select a vehicle!", true},
                 {false, "", "Closed records can not be modified!", false},
                 {true, "CAR1", "Closed records can not be modified!", false}};
    context->session.ClosedFrozen = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.vehicleTestFirst ? "first, " : "after, ") + c.vehicle);
        working().vehicle = QString::fromLatin1(c.vehicle);
        NotePage& page = notes([&c](RecordPage::Declaration& d) {
            d.vehicleChecks.beforeClosedTest = c.vehicleTestFirst;
        });
        // Row 1 is the closed note; the vehicle test has to be seen against a row that the closed
        // test would refuse as well.
        clickRow(page.grid, 1);
        retype(page.name, QStringLiteral("Reopened"));
        dialogs.expectMessage(QStringLiteral("Data Management"), QString::fromLatin1(c.text));
        page.button(QStringLiteral("btnSaveNote"))->click();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(page.name->text(),
                  c.editKept ? QStringLiteral("Reopened") : QStringLiteral("Closed note"));
        // The vehicle refusal leaves the edit open so the user can choose a vehicle and save
        // again; the closed refusal ends it.
        EXPECT_EQ(page.dataset().isEditing(), c.editKept);
        EXPECT_EQ(query("SELECT COUNT(*) FROM NOTE WHERE NAME='Closed note'"), QStringLiteral("1"));
        // Ends the edit the first case keeps, before the next page is built. In the other cases
        // Cancel is already disabled and the click does nothing.
        page.button(QStringLiteral("btnCancelNote"))->click();
    }
}

// A lookup field that holds '' (another program wrote it) is stored as NULL
// by the next Save, though the user changed another control: a combo box
// never gives the database an empty value.
TEST_F(RecordPageTest, EmptyLookupValueOfAStoredRowIsSavedAsNull) {
    // Turning foreign keys off lets the empty string be stored even where a reference would refuse
    // it, as a program that doesn't enforce them could do.
    exec("PRAGMA foreign_keys=OFF; UPDATE SITE SET TYPE='' WHERE NAME='South'");
    // The update went straight to the database, so the open datasets have to be read again before
    // the page can meet the empty string.
    context->db.RefreshAll();
    SitePage& page = sites();
    clickRow(page.grid, 1);
    ASSERT_EQ(page.name->text(), QStringLiteral("South"));
    EXPECT_EQ(page.type->currentText(), QString());
    // Only the note is edited; the type is not touched, so its change to NULL can come from
    // nothing but Save.
    page.note->setPlainText(QStringLiteral("gate code 12"));
    page.btn("Save")->click();
    // ifnull is needed for two reasons: it tells NULL from an empty string, and without it joining
    // a NULL with || would make the whole result NULL.
    EXPECT_EQ(query("SELECT ifnull(TYPE, '<null>') || '|' || NOTE FROM SITE WHERE NAME='South'"),
              QStringLiteral("<null>|gate code 12"));
}

// A required lookup left empty stops Save with its own message, once the
// required controls before it are filled; a stored value emptied with
// Delete stops it too.
TEST_F(RecordPageTest, RequiredLookupLeftEmptyStopsTheSaveWithItsMessage) {
    SitePage& page = sites([](RecordPage::Declaration& d) {
        // Added behind the name that the declaration already requires, so the name is tested first
        // and its caption wins when both are empty.
        d.required.push_back({QStringLiteral("dbsitetype"), "msg_24", "msg_39"});
    });
    page.btn("New")->click();
    // With both empty the caption is the name's, "Error". With only the type missing it is "Data
    // Management", with only the name missing it is "Error" again, and once both are filled the
    // record is saved. The same new record serves all four cases.
    const struct {
        const char* name;
        const char* type;
        const char* caption; // of the refusal; none: saved
        QString missing;
    } cases[] = {{"", "", "Error", missingData({"dbsitename", "dbsitetype"})},
                 {"East", "", "Data Management", missingData({"dbsitetype"})},
                 {"", "Yard", "Error", missingData({"dbsitename"})},
                 {"East", "Yard", nullptr, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.type);
        retype(page.name, QString::fromLatin1(c.name));
        if (*c.type)
            pickValue(page, "dbsitetype", QString::fromLatin1(c.type));
        else
            pressKey(page.type, Qt::Key_Delete);
        if (c.caption)
            dialogs.expectMessage(QString::fromLatin1(c.caption), c.missing);
        page.btn("Save")->click();
        EXPECT_EQ(dialogs.pending(), 0u);
        // The record stays in creation after each refusal and leaves it with the last case, when
        // the number of sites goes from 2 to 3.
        EXPECT_EQ(page.creating(), c.caption != nullptr);
        EXPECT_EQ(query("SELECT COUNT(*) FROM SITE"), QString::fromLatin1(c.caption ? "2" : "3"));
    }
    EXPECT_EQ(query("SELECT TYPE FROM SITE WHERE NAME='East'"), QStringLiteral("Yard"));

    // Now an existing record: North has Depot stored, and emptying it must be refused just as for
    // a new one. The database keeps Depot.
    clickRow(page.grid, 0);
    pressKey(page.type, Qt::Key_Delete);
    dialogs.expectMessage(QStringLiteral("Data Management"), missingData({"dbsitetype"}));
    page.btn("Save")->click();
    EXPECT_EQ(query("SELECT TYPE FROM SITE WHERE NAME='North'"), QStringLiteral("Depot"));
}

// A grid whose page declares its rules: the declared colour rule paints its
// rows (with ColouredGrid on) and the declared sort rule orders the rows by
// the clicked title.
TEST_F(RecordPageTest, DeclaredGridRulesPaintAndSortTheGrid) {
    // The declaration takes the addresses of these rules and the page lives in the fixture, which
    // outlasts the test body. As statics they are still there when the page is destroyed, and the
    // lambda below can use them without a capture.
    static constexpr GridSortRule sort{"DBGrid90", "Sites", &sites::tblSite, false};
    static constexpr GridColourRule colours{"DBGrid90", &sites::tblSite, GridColourKind::PaletteA,
                                            OpenWhen::FlagSet, "ACTIVE"};
    // One inactive site gives the colour rule two outcomes to show. East is added last so that the
    // stored order differs from the alphabetical one and a sort can be noticed.
    exec("UPDATE SITE SET ACTIVE = 0 WHERE NAME = 'South'");
    exec("INSERT INTO SITE (NAME, ACTIVE) VALUES ('East', 1)");
    context->db.dataset(u"tblSite").refresh();
    context->ini.set(keys::ColouredGrid, true);
    // Finds the column by its field name, so the test doesn't depend on the column order, emits
    // the header's click signal for it and returns the names from top to bottom.
    const auto namesAfterTitleClick = [](SitePage& page) {
        QAbstractItemModel& model = *page.grid->model();
        int nameColumn = 0;
        while (nameColumn < model.columnCount() &&
               page.model()->fieldAt(nameColumn) != QLatin1String("NAME"))
            ++nameColumn;
        // If no column matches, the search stops at the column count and this check fails. It is
        // an EXPECT because an ASSERT can't be used in a function that returns a value.
        EXPECT_LT(nameColumn, model.columnCount());
        emit page.grid->horizontalHeader()->sectionClicked(nameColumn);
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names << model.index(row, nameColumn).data().toString();
        return names;
    };
    // Without a declared rule the titles do not sort.
    const QStringList stored = namesAfterTitleClick(sites());
    // East was stored last, so it would come first only if the click had sorted the rows.
    EXPECT_NE(stored.first(), QStringLiteral("East"));
    EXPECT_EQ(stored.size(), 3);

    SitePage& page = sites([](RecordPage::Declaration& d) {
        d.sortRule = &sort;
        d.colourRule = &colours;
    });
    // Taken from the new page: building it deleted the earlier page together with its grid.
    QAbstractItemModel& model = *page.grid->model();
    EXPECT_EQ(namesAfterTitleClick(page), (QStringList{"East", "North", "South"}));
    // No row is selected after the sort: each shows its rule's colour.
    EXPECT_EQ(model.index(1, 0).data(Qt::BackgroundRole).value<QColor>(),
              QColor::fromRgb(toRgb(gridcolour::OpenA)));
    // After the sort row 2 is South, whose ACTIVE is 0, so it gets the closed colour; North in row
    // 1 has ACTIVE 1 and gets the open one. The colours therefore follow the records and not their
    // former row numbers.
    EXPECT_EQ(model.index(2, 0).data(Qt::BackgroundRole).value<QColor>(),
              QColor::fromRgb(toRgb(gridcolour::ClosedA)));
}
