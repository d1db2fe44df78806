/*
 * Drives the page of a vehicle's odometer readings the way a user would, through buttons, row
 * clicks and title clicks, and checks the grid, the stored ODOREADING rows and the box of the Main
 * page. A fixture fills the database, opens the page for CAR1 and shows it. From there a test acts
 * on the page, or writes readings behind its back and announces them. The box follows the
 * session's working vehicle, so its texts show what the register made of a reading. Dialog answers
 * are scripted before the click that asks for them, and a pending count of zero afterwards shows
 * that they were used up.
 */
#include "vehicles/odometerpage.h"

#include "base/appcontext.h"
#include "base/odometer.h"
#include "core/numberformat.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/newdatabase.h"
#include "services/servicesdatasets.h"
#include "support/fakeplatform.h"
#include "support/fixedclock.h"
#include "support/pagedeclaration.h"
#include "support/pagetest.h"
#include "support/scripteddialogs.h"
#include "support/tempfolder.h"
#include "ui/recordpage.h"
#include "vehicles/odometerbox.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the global namespace
// beside QString and not in the unnamed one below. With it a failed comparison prints the text in
// quotes.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The Main page as the window makes it of the register: the odometer box,
// which shows the working vehicle's (and so what CalcOdo makes of it).
class MainShell final : public PageShell {
public:
    // The box is tied to the session's working vehicle here, before a test plants or calculates
    // texts, so later changes reach it without a call to the shell.
    explicit MainShell(AppContext& app) { box.follow(app.session.working); }

    OdometerBox box;
};

// A record that carries an odometer: notes of the current vehicle, whose
// odometer is registered with the source "Note".
class NotePage final : public RecordPage {
public:
    // Builds the controls by hand under the object names that the attach call and saveNote use, so
    // a name changed in one place must change in the others. The page is the Qt parent of the
    // widgets and deletes them.
    NotePage(AppContext& app, PageShell& shell) : RecordPage(app, declaration(), shell) {
        for (const char* name : {"dbnotename", "dbnoteodometer"}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QString::fromLatin1(name));
        }
        auto* grid = new QTableView(this);
        grid->setObjectName(QStringLiteral("DBGrid25"));
        for (const char* name :
             {"btnNewNote", "btnSaveNote", "btnDeleteNote", "btnCancelNote", "btnRefreshNote"}) {
            auto* b = new QPushButton(this);
            b->setObjectName(QString::fromLatin1(name));
        }
        attach({{"dbnotename", "NAME"}, {"dbnoteodometer", "ODOMETER"}});
    }

    // A new note with this odometer, saved.
    void saveNote(const QString& odometer) {
        button(QStringLiteral("btnNewNote"))->click();
        for (const auto& [name, text] : {std::pair{"dbnotename", QStringLiteral("Check")},
                                         std::pair{"dbnoteodometer", odometer}}) {
            auto* e = findChild<QLineEdit*>(QString::fromLatin1(name));
            e->setText(text);
            // QLineEdit sends textEdited only for typing by the user, not for setText, so the
            // signal is sent by hand to make the text count as typed.
            emit e->textEdited(text);
        }
        button(QStringLiteral("btnSaveNote"))->click();
    }

private:
    // Static because the constructor calls it to build the argument of the base class, when no
    // NotePage exists yet.
    static Declaration declaration() {
        Declaration d = pageDeclaration(25, services::tblNote, "Note", "dbnoteChange");
        d.keyControls = {QStringLiteral("dbnotename")};
        d.vehicle = VehicleBinding::Current;
        // Names ODOMETER as the field that carries an odometer. The registering test below relies
        // on this page's saves reaching the register.
        d.odometerFields = {{QStringLiteral("ODOMETER"), "msg_70"}};
        return d;
    }
};

// A fresh database: CAR1 bought at 1000 with the readings 1500 "Fuel" and
// 3000 "Trip", CAR2 with 1500 "Fuel" stored first. The page shows CAR1.
class OdometerPageTest : public PageTest {
protected:
    // The reading of CAR2 comes first in the table, so a row of the page is not the same as a
    // position in the table: page row 0 is the second stored reading, page row 1 the third.
    OdometerPageTest() {
        exec("INSERT INTO VEHICLE (IDNAME, PURCHASEODOMETER) VALUES ('CAR1', 1000), "
             "('CAR2', NULL)");
        exec("INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
             "('CAR2', 1500, '2026-03-01', 'Fuel'), ('CAR1', 1500, '2026-03-01', 'Fuel'), "
             "('CAR1', 3000, '2026-03-02', 'Trip')");
        openProgram({"tblOdo", "tblNote"});
        // Resets the formats to their defaults before the page is made. The tests count on them
        // for texts such as 01/03/2026 and 1234.5679.
        context->formats = FormatSettings{};
        shell = std::make_unique<MainShell>(*context);
        // Set apart from the vehicle the page is opened for: the session's vehicle is the one a
        // typed reading is stored for, the page's is the one whose readings are listed.
        context->session.working.vehicle = QStringLiteral("CAR1");
        page = std::make_unique<OdometerPage>(*context, *shell);
        page->openForVehicle(QStringLiteral("CAR1"));
        // In sight, as the window shows it: a page out of sight leaves
        // registered readings for later (see AHiddenPage...).
        page->show();
    }

    QPushButton* button(const char* name) const { return page->button(QString::fromLatin1(name)); }
    // "RDA" for Refresh, Delete and Delete All, '-' for a disabled one.
    QString rowButtons() const {
        QString state;
        for (const auto& [name, letter] :
             {std::pair{"btnRefreshOdo", 'R'}, std::pair{"btnDeleteOdo", 'D'},
              std::pair{"btnDeleteAllOdo", 'A'}})
            state += QLatin1Char(button(name)->isEnabled() ? letter : '-');
        return state;
    }
    int shownRows() const { return page->DBGrid14->model()->rowCount(); }
    // Reads the display text, so a test sees the value as formatted for the grid and not as
    // stored.
    QString cell(int row, int column) const {
        return page->DBGrid14->model()->index(row, column).data().toString();
    }
    // Makes the row current first and then sends clicked by hand, because the selection model does
    // not send the view's signal. A failed ASSERT leaves only this helper, and the calling test
    // goes on.
    void clickRow(int row) {
        const QModelIndex index = page->DBGrid14->model()->index(row, 0);
        ASSERT_TRUE(index.isValid()) << "no row " << row;
        page->DBGrid14->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        emit page->DBGrid14->clicked(index);
    }
    // Taken from the widget and not from the session, so a comparison also proves that the box
    // followed the change.
    odoregister::BoxTexts box() const { return shell->box.texts(); }
    // Readings the program writes elsewhere (a save registering one), and
    // the data module's word of them once that handler has returned.
    void writeElsewhere(const char* sql) {
        // The write must come before the announcement, since a page in sight reads its list again
        // on that word and would otherwise miss the new rows.
        context->db.connection().exec(QString::fromUtf8(sql));
        context->db.announceCommits();
    }

    // Declared before the page and so destroyed after it, because the page is built with a
    // reference to this shell.
    std::unique_ptr<MainShell> shell;
    std::unique_ptr<OdometerPage> page;
};

} // namespace

// Also checks the column titles, which buttons are enabled before a row is clicked, the moves to
// the first and last row, and the change to another vehicle.
TEST_F(OdometerPageTest, GridShowsTheVehicleReadingsWithFourDecimalsAtMost) {
    EXPECT_EQ(page->objectName(), QStringLiteral("tab14"));
    QStringList titles;
    for (int c = 0; c < page->DBGrid14->model()->columnCount(); ++c)
        titles << page->DBGrid14->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"ID", "Date", "Odometer", "Source"}));

    // 1234.56789 has five decimals and must be rounded to 1234.5679, while 2000.1 must not be
    // padded with zeros. Both are listed after 3000, as stored, so the list starts out ordered
    // neither by value nor by source.
    writeElsewhere("INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
                   "('CAR1', 1234.56789, '2026-03-03', 'Note'), ('CAR1', 2000.1, '2026-03-03', "
                   "'Note')");
    ASSERT_EQ(shownRows(), 4);
    EXPECT_EQ(cell(0, 1), QStringLiteral("01/03/2026"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("1500"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("Fuel"));
    EXPECT_EQ(cell(2, 2), QStringLiteral("1234.5679"));
    EXPECT_EQ(cell(3, 2), QStringLiteral("2000.1"));

    EXPECT_EQ(rowButtons(), QStringLiteral("---"));
    for (const char* name :
         {"btnAddOdometer", "btnExport7", "btnFirst6", "btnLast6", "btnHome11"}) {
        ASSERT_NE(button(name), nullptr) << name;
        EXPECT_TRUE(button(name)->isEnabled()) << name;
    }

    button("btnLast6")->click();
    // Record numbers count from 1 and grid rows from 0, so the last of four readings is record 4
    // and row 3. Checking both shows that the dataset and the grid moved together.
    EXPECT_EQ(page->dataset().recNo(), 4);
    EXPECT_EQ(page->DBGrid14->currentIndex().row(), 3);
    button("btnFirst6")->click();
    EXPECT_EQ(page->dataset().recNo(), 1);

    page->openForVehicle(QStringLiteral("CAR2"));
    EXPECT_EQ(shownRows(), 1);
}

// A reading the program registers while the page is out of sight is not
// read then: the page's list is stale and reads the readings again when it
// is shown, unless something read them since. The list as the start-up
// opens it, every vehicle's readings not read yet, stays unread.
TEST_F(OdometerPageTest, AHiddenPageReadsRegisteredReadingsOnlyWhenItIsShown) {
    page->hide();
    writeElsewhere("INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
                   "('CAR1', 4000, '2026-03-04', 'Fuel')");
    // Still the two readings from before the write: the announcement reached a hidden page, which
    // put off the reading.
    EXPECT_EQ(page->dataset().recordCount(), 2);
    page->show();
    ASSERT_EQ(shownRows(), 3);
    EXPECT_EQ(cell(2, 2), QStringLiteral("4000"));

    // Read again by the page's own opening before it is shown: not again.
    page->hide();
    writeElsewhere("INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
                   "('CAR1', 4100, '2026-03-05', 'Fuel')");
    page->openForVehicle(QStringLiteral("CAR1"));
    // Counts changes of the whole row set from here on. It must stay 0 through show(), because
    // openForVehicle has already fetched the fourth reading.
    int reads = 0;
    const int listener = page->dataset().listen(
        [&reads](Dataset::Change change) { reads += change == Dataset::Change::Rows ? 1 : 0; });
    page->show();
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(shownRows(), 4);
    // The listener refers to a local variable, while the page lives on in the fixture after the
    // test body ends, so it has to be taken off before then.
    page->dataset().unlisten(listener);
    page->hide();

    Dataset& readings = page->dataset();
    readings.close();
    readings.setSql(QStringLiteral("SELECT * FROM ODOREADING"));
    // Opens the query without fetching rows, the state that the announcement below must leave
    // alone.
    readings.openDeferred(context->db.connection());
    writeElsewhere("INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
                   "('CAR2', 900, '2026-03-05', 'Fuel')");
    EXPECT_FALSE(readings.rowsRead());
    page->show();
    // Three readings from the fixture plus the 4000, 4100 and 900 written above, for both
    // vehicles, as this query has no vehicle condition.
    EXPECT_EQ(shownRows(), 6); // every vehicle's, once in sight
}

// A click on a row enables Refresh, Delete and Delete All, and a refresh disables them again but
// keeps the record. Row 1 is the Trip reading and so record 2.
TEST_F(OdometerPageTest, ClickedReadingTurnsTheButtonsOnAndRefreshReturnsToItsRow) {
    clickRow(1);
    EXPECT_EQ(rowButtons(), QStringLiteral("RDA"));
    button("btnRefreshOdo")->click();
    EXPECT_EQ(rowButtons(), QStringLiteral("---"));
    EXPECT_EQ(page->dataset().recNo(), 2);
    EXPECT_EQ(page->dataset().value(u"SOURCE").toString(), QStringLiteral("Trip"));

    // Another user deleted the row: the page says it lost sight of it.
    clickRow(1);
    // Deleted without the announcement that writeElsewhere gives, so the loss is expected to come
    // out at the Refresh click and the message is scripted after the delete.
    exec("DELETE FROM ODOREADING WHERE SOURCE = 'Trip'");
    dialogs.expectMessage(QStringLiteral("Application"),
                          QStringLiteral("Record visibility changed, so filtering has been "
                                         "disabled!"));
    button("btnRefreshOdo")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(shownRows(), 1);

    // An emptied list has nothing to return to: no message.
    clickRow(0);
    exec("DELETE FROM ODOREADING");
    button("btnRefreshOdo")->click();
    EXPECT_EQ(shownRows(), 0);
    EXPECT_EQ(rowButtons(), QStringLiteral("---"));
}

// Covers the three ways a refresh meets a cached delete: No keeps it, Yes drops it, and with the
// question switched off it is dropped at once.
TEST_F(OdometerPageTest, RefreshAsksBeforeDroppingUnsavedChanges) {
    Dataset& ds = page->dataset();
    const QString question =
        QStringLiteral("Unsaved data! Do you want to continue without saving and cancel the "
                       "changes?");
    clickRow(0);
    ds.deleteRecord(); // cached, not yet written
    // Brings the page in line with the changed dataset, which was altered directly and not through
    // a button.
    page->showData();
    dialogs.expectMessage(QStringLiteral("Save"), question, Dialogs::No);
    button("btnRefreshOdo")->click();
    // After No the delete is still cached and the row buttons stay on, so the refresh has changed
    // nothing.
    EXPECT_EQ(ds.changeCount(), 1);
    EXPECT_EQ(rowButtons(), QStringLiteral("RDA"));

    dialogs.expectMessage(QStringLiteral("Save"), question, Dialogs::Yes);
    button("btnRefreshOdo")->click();
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(shownRows(), 2);

    // Without ConfirmNoSave the changes go unasked.
    clickRow(0);
    ds.deleteRecord();
    context->ini.set(keys::ConfirmNoSave, false);
    button("btnRefreshOdo")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(shownRows(), 2);
    // Still the fixture's three rows in the table: both cached deletes were dropped and neither
    // was written.
    EXPECT_EQ(query("SELECT COUNT(*) FROM ODOREADING"), QStringLiteral("3"));
}

// The cases run in this order on the same reading: the first two must leave Trip in place, as the
// third deletes it. After a refusal the row stays clicked and its buttons stay on.
TEST_F(OdometerPageTest, DeleteNeedsTheRightAndTheUsersYes) {
    const struct {
        const char* what;
        const char* rights;
        std::optional<Dialogs::Button> answer; // none: refused before the question
        bool deleted;
    } cases[] = {
        {"without the delete right", ",N,S,", std::nullopt, false},
        {"answered No", "", Dialogs::No, false},
        {"answered Yes", "", Dialogs::Yes, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        context->session.UserRights = QString::fromLatin1(c.rights);
        clickRow(1);
        if (c.answer)
            dialogs.expectMessage(QStringLiteral("Delete"),
                                  QStringLiteral("Are you sure to delete?"), *c.answer);
        else
            dialogs.expectMessage(QStringLiteral("Permission checking"),
                                  QStringLiteral("You have no right to delete!"));
        button("btnDeleteOdo")->click();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(query("SELECT COUNT(*) FROM ODOREADING WHERE SOURCE = 'Trip'"),
                  c.deleted ? "0" : "1");
        EXPECT_EQ(shownRows(), c.deleted ? 1 : 2);
        EXPECT_EQ(rowButtons(), c.deleted ? QStringLiteral("---") : QStringLiteral("RDA"));
    }
    // The Fuel readings of CAR1 and CAR2 remain, so the delete took just the clicked row.
    EXPECT_EQ(query("SELECT COUNT(*) FROM ODOREADING"), QStringLiteral("2"));
}

// Answering No and lacking the right must both leave all three readings. The rights ",N,S," are
// refused, while ",N,S,D," get as far as the question.
TEST_F(OdometerPageTest, DeleteAllRemovesOnlyThePageVehicleReadings) {
    clickRow(0);
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::No);
    button("btnDeleteAllOdo")->click();
    EXPECT_EQ(query("SELECT COUNT(*) FROM ODOREADING"), QStringLiteral("3"));

    context->session.UserRights = QStringLiteral(",N,S,");
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to delete!"));
    button("btnDeleteAllOdo")->click();
    EXPECT_EQ(query("SELECT COUNT(*) FROM ODOREADING"), QStringLiteral("3"));

    context->session.UserRights = QStringLiteral(",N,S,D,");
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::Yes);
    button("btnDeleteAllOdo")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    // One name in the joined list means one remaining row, the reading of CAR2, although it has
    // the same odometer, date and source as one of the deleted ones.
    EXPECT_EQ(query("SELECT GROUP_CONCAT(VEHICLEID) FROM ODOREADING"), QStringLiteral("CAR2"));
    EXPECT_EQ(shownRows(), 0);
    EXPECT_EQ(rowButtons(), QStringLiteral("---"));
}

// Each case clicks Add once and compares the dialogs, the stored row, the number of listed rows
// and the box. Nothing may be stored or shown unless the case names a stored value.
TEST_F(OdometerPageTest, AddManuallyStoresATypedNumberOfTheSelectedVehicle) {
    const struct {
        const char* what;
        const char* rights;
        const char* vehicle;
        char decimalSeparator;
        bool asked;                   // the input box is shown
        std::optional<QString> typed; // none: Cancel
        const char* messageCaption;   // a message follows; nullptr: none
        const char* messageText;      // empty: any
        const char* stored;           // the stored value; nullptr: nothing stored
    } cases[] = {
        {"without the save right",
         ",N,D,",
         "CAR1",
         '.',
         false,
         {},
         "Permission checking",
         "You have no right to save!",
         nullptr},
        {"without a vehicle",
         "",
         "",
         '.',
         false,
         {},
         "Data Management",
         "Vehicle is not chosen! Record can not be saved without vehicle! Please chose one!",
         nullptr},
        {"cancelled", "", "CAR1", '.', true, std::nullopt, nullptr, nullptr, nullptr},
        {"empty", "", "CAR1", '.', true, QString(), nullptr, nullptr, nullptr},
        {"blanks", "", "CAR1", '.', true, QStringLiteral("  "), nullptr, nullptr, nullptr},
        // A slip is told naming the question, which comes back: Cancel then
        // stores nothing.
        {"not a number", "", "CAR1", '.', true, QStringLiteral("12a"), "User input",
         "Incorrect value in \"Please give the actual odometer value!\": \"12a\"! Please use this "
         "format: 1234.5",
         nullptr},
        {"a decimal comma where the formats have a point", "", "CAR1", '.', true,
         QStringLiteral("2500,5"), "User input",
         "Incorrect value in \"Please give the actual odometer value!\": \"2500,5\"! Please use "
         "this format: 1234.5",
         nullptr},
        {"below the current odometer: stored as typed", "", "CAR1", '.', true,
         QStringLiteral("900"), nullptr, nullptr, "900"},
        // Odometers below 0 or above 10^9 are typing errors and refused.
        {"negative", "", "CAR1", '.', true, QStringLiteral("-1"), "User input",
         "The value -1 in \"Please give the actual odometer value!\" is out of range! Please give "
         "a number from 0 to 1000000000.",
         nullptr},
        {"zero", "", "CAR1", '.', true, QStringLiteral("0"), nullptr, nullptr, "0"},
        {"the highest", "", "CAR1", '.', true, QStringLiteral("1000000000"), nullptr, nullptr,
         "1e+09"},
        {"above the highest", "", "CAR1", '.', true, QStringLiteral("1000000001"), "User input",
         "The value 1000000001 in \"Please give the actual odometer value!\" is out of range! "
         "Please give a number from 0 to "
         "1000000000.",
         nullptr},
        {"an ordinary reading", "", "CAR1", '.', true, QStringLiteral("12500"), nullptr, nullptr,
         "12500"},
        {"a decimal comma in the formats", "", "CAR1", ',', true, QStringLiteral("2500,5"), nullptr,
         nullptr, "2500.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the reading of the case before and announces it, so the page in sight is back at
        // two rows. The row counts of 3 and 2 below depend on that.
        writeElsewhere("DELETE FROM ODOREADING WHERE SOURCE = 'User input'");
        context->session.UserRights = QString::fromLatin1(c.rights);
        context->formats.DecimalSeparator = QLatin1Char(c.decimalSeparator);
        // Changes the session only. The page stays open for CAR1, so the case without a vehicle
        // still lists its two readings.
        context->session.working.vehicle = QString::fromLatin1(c.vehicle);
        // Texts no summary writes: a stored reading replaces them by the
        // summary of the readings; anything else leaves them.
        const odoregister::BoxTexts planted{"-", "-", "-", "-", "-"};
        context->session.working.showBox(planted);
        // Dialogs are scripted in the order they appear. For "12a" that is the input box, the
        // message about the value and the input box again.
        if (c.asked)
            dialogs.expectInput(c.typed);
        if (c.messageCaption)
            dialogs.expectMessage(QString::fromLatin1(c.messageCaption),
                                  QString::fromLatin1(c.messageText));
        if (c.messageCaption && QByteArray(c.messageCaption) == "User input")
            dialogs.expectInput(std::nullopt);
        // Index of the first dialog that this click opens. The list grows over the cases, so the
        // check below needs it to find the right entry, and the ASSERT guards the access.
        const std::size_t before = dialogs.shown().size();
        button("btnAddOdometer")->click();
        EXPECT_EQ(dialogs.pending(), 0u);
        if (c.asked) {
            ASSERT_GT(dialogs.shown().size(), before);
            EXPECT_EQ(dialogs.shown()[before].caption, QStringLiteral("Odometer Module"));
            EXPECT_EQ(dialogs.shown()[before].text,
                      QStringLiteral("Please give the actual odometer value!"));
        }
        EXPECT_TRUE(context->report.CalledBy().isEmpty());
        // Joins value, vehicle, date and creator into one text, so a second stored row would show
        // as well. %g keeps six significant digits, hence 1e+09 for 1000000000. Without rows
        // GROUP_CONCAT gives NULL, which is compared as "<null>".
        EXPECT_EQ(
            query("SELECT GROUP_CONCAT(VEHICLEID || ' ' || printf('%g', ODOMETER) || ' ' || DATE "
                  "|| ' ' "
                  "|| CREATEDBY) FROM ODOREADING WHERE SOURCE = 'User input'"),
            c.stored ? QStringLiteral("CAR1 %1 2026-03-05 admin").arg(QString::fromLatin1(c.stored))
                     : QStringLiteral("<null>"));
        EXPECT_EQ(shownRows(), c.stored ? 3 : 2);
        // The expected texts are worked out by the register itself from the rows now stored. The
        // fixed texts after the loop check the figures on their own.
        EXPECT_EQ(box(), c.stored ? odoregister::odometerSummary(context->db.connection(),
                                                                 QStringLiteral("CAR1"), planted,
                                                                 context->texts, context->formats)
                                  : planted);
    }

    // The typed reading below the purchase odometer is the first one now.
    context->formats = FormatSettings{};
    context->session.working.vehicle = QStringLiteral("CAR1");
    dialogs.expectInput(QStringLiteral("900"));
    button("btnAddOdometer")->click();
    // The last odometer is the highest value and not the latest date: 900 is stored later than
    // 3000 but only becomes the first. The distance is 3000 - 900 = 2100, and the 2500.5 left by
    // the last case lies between and changes nothing.
    EXPECT_EQ(box(), (odoregister::BoxTexts{"2100", "900", "source:  User input", "3000",
                                            "source:  Trip"}));
}

// The added reading gives each column its own order: by odometer 1500, 2000, 3000, by source
// alphabetically, by date 1, 2 and 4 March.
TEST_F(OdometerPageTest, TitleClickOrdersTheVehicleReadingsByTheColumn) {
    writeElsewhere("INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
                   "('CAR1', 2000, '2026-03-04', 'Accident')");
    const struct {
        int column;
        // The date order equals the stored order, so it comes last, where the list still stands in
        // source order and the click has to change it.
        const char* order; // the sources top to bottom
    } cases[] = {{2, "Fuel Accident Trip"}, {3, "Accident Fuel Trip"}, {1, "Fuel Trip Accident"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        // Sent by hand in place of a mouse click on the title.
        emit page->DBGrid14->horizontalHeader()->sectionClicked(c.column);
        QStringList sources;
        for (int r = 0; r < shownRows(); ++r)
            sources << cell(r, 3);
        EXPECT_EQ(sources.join(QLatin1Char(' ')), QString::fromLatin1(c.order));
    }
}

// Follows the box from its dots before any calculation, through the summary, to a newly registered
// reading and a repeated one.
TEST_F(OdometerPageTest, MainPageBoxShowsTheSummaryAndRegisteredReadings) {
    OdometerBox& b = shell->box;
    for (const char* name : {"covereddistance", "firstodometer", "odometer"}) {
        auto* e = b.findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(e, nullptr) << name;
        EXPECT_TRUE(e->isReadOnly()) << name;
    }
    for (const char* name : {"firstodosource", "actualodosource"}) {
        auto* l = b.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(l, nullptr) << name;
        EXPECT_EQ(l->text(), QStringLiteral("...")) << name;
    }

    odoregister::CalcOdo(*context);
    // The purchase odometer of 1000 lies below the readings, so it is the first one, with the
    // vehicle as its source, and the distance is 3000 - 1000 = 2000.
    const odoregister::BoxTexts summary{"2000", "1000", "source:  Vehicle", "3000",
                                        "source:  Trip"};
    EXPECT_EQ(box(), summary);

    // A registered reading shows with its bare source word.
    odoregister::registerSavedReading(*context,
                                      {QStringLiteral("CAR1"), 12000, QStringLiteral("Fuel")});
    // Only the last odometer and its source change. The distance stays at 2000 and is not raised
    // to 12000 - 1000, because registering does not work out the summary again.
    odoregister::BoxTexts shown = summary;
    shown.odometer = QStringLiteral("12000");
    shown.actualodosource = QStringLiteral("Fuel");
    EXPECT_EQ(box(), shown);

    // The same reading again is not stored, and the box keeps what it shows.
    context->session.working.showBox(summary);
    odoregister::registerSavedReading(*context,
                                      {QStringLiteral("CAR1"), 12000, QStringLiteral("Fuel")});
    EXPECT_EQ(box(), summary);
    EXPECT_EQ(query("SELECT COUNT(*) FROM ODOREADING WHERE ODOMETER = 12000"), QStringLiteral("1"));
}

// The saves of records that carry an odometer register it when it is above
// the current odometer, or any value with OdometerReadAll.
TEST_F(OdometerPageTest, SavedRecordOdometerIsRegisteredByTheRule) {
    // A second page on the same context and shell, so its saves reach the box checked here. It is
    // never shown.
    NotePage notes(*context, *shell);
    const struct {
        bool readAll;
        const char* typed;
        const char* registered; // the stored Note reading; empty: none
        const char* last;       // the last odometer after the save
        const char* lastSource;
    } cases[] = {
        {false, "3500", "3500", "3500", "source:  Note"},
        {false, "3000", "", "3000", "source:  Trip"},
        {false, "2500", "", "3000", "source:  Trip"},
        {true, "3000", "3000", "3000", "source:  Trip"},
        {true, "2500", "2500", "3000", "source:  Trip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.readAll ? " read all" : ""));
        exec("DELETE FROM ODOREADING WHERE SOURCE = 'Note'");
        // Has to follow the delete: it brings the current odometer back to 3000 after the 3500 of
        // the first case, and the next save is measured against that.
        odoregister::CalcOdo(*context);
        context->ini.set(keys::OdometerReadAll, c.readAll);
        notes.saveNote(QString::fromLatin1(c.typed));
        // COALESCE turns the NULL of an empty result into an empty text, which is what the cases
        // without a registered reading expect.
        EXPECT_EQ(query("SELECT COALESCE(GROUP_CONCAT(printf('%g', ODOMETER)), '') FROM ODOREADING "
                        "WHERE SOURCE = 'Note'"),
                  QString::fromLatin1(c.registered));
        EXPECT_EQ(box().odometer, QString::fromLatin1(c.last));
        EXPECT_EQ(box().actualodosource, QString::fromLatin1(c.lastSource));
    }

    // Saved twice on one day with the same odometer: one reading.
    notes.saveNote(QStringLiteral("2500"));
    EXPECT_EQ(query("SELECT COUNT(*) FROM ODOREADING WHERE SOURCE = 'Note'"), QStringLiteral("1"));
}
