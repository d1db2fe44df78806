// Writes the database refuses, as the user meets them in the real window: the
// page and the file stay as they were, the user is told in plain words what
// is in the way, and the next change saves.
#include "app/workarea.h"
#include "support/delegatingdialogs.h"
#include "support/windowtest.h"

#include <QToolButton>

#include <functional>

namespace {

// The scripted dialogs, with a look at the database each time a message is
// shown: the moment the user reads it, no write may still hold the file.
class ProbingDialogs final : public DelegatingDialogs {
public:
    ProbingDialogs(ScriptedDialogs& script, std::function<void()> probe)
        : DelegatingDialogs(script), probe_(std::move(probe)) {}

    Button message(const QString& caption, const QString& text, Kind kind,
                   Buttons buttons) override {
        probe_();
        return DelegatingDialogs::message(caption, text, kind, buttons);
    }

private:
    std::function<void()> probe_;
};

class RefusalsWindowTest : public WindowTest {
protected:
    RefusalsWindowTest() {
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', 'Diesel', 1), "
             "('44', 'Fleet', 1), ('17', 'Shell', 1), ('20', 'V-Power', 1), "
             "('20', 'Ultimate', 1), ('20', 'Ultimate+', 1);"
             "INSERT INTO VEHICLE (IDNAME, ACTIVE, FUELTYPE1) VALUES ('VAN-1', 1, 'Diesel');"
             "INSERT INTO FUEL (VEHICLEID, DATE, ODOMETER, QUANTITY, COST, FUELTYPE, BRAND, "
             "PRODUCT, NOTE) VALUES "
             "('VAN-1', '2026-01-05', 500, 20, 30, 'Diesel', 'Shell', 'V-Power', 'first'), "
             "('VAN-1', '2026-02-05', 900, 25, 37.5, 'Diesel', 'Shell', 'Ultimate', 'second');"
             "INSERT INTO SITE (NAME, ACTIVE) VALUES ('Depot', 1), ('Yard', 1);"
             "INSERT INTO PARTNER (NAME, ACTIVE) VALUES ('Shell', 1), ('Fix It', 1);"
             "INSERT INTO PEOPLE (FULLNAME, PARTNER, SITE, ACTIVE) VALUES ('Ann', 'Shell', "
             "'Depot', 1);"
             "INSERT INTO TIRES (TIREID, PURDATE, PURPRICE) VALUES ('T1', '2026-01-01', 80), "
             "('T2', '2026-01-01', 90);"
             "INSERT INTO TIRETRACK (TIREID, VEHICLE, ODOMETER) VALUES ('T1', 'VAN-1', 100)");
    }

    // The window over dialogs that probe the file at each message.
    Tmainfrm& startProbing(std::function<void()> probe) {
        probing = std::make_unique<ProbingDialogs>(dialogs, std::move(probe));
        context = std::make_unique<AppContext>(
            Platform{*probing, opener, restarter, clock, folder.path(), shippedFolder});
        window = std::make_unique<Tmainfrm>(*context, services);
        window->setScreenSize([] { return QSize(1280, 768); });
        window->resize(QSize(1280, 768));
        window->show();
        settle();
        return *window;
    }

    std::unique_ptr<ProbingDialogs> probing;
};

// A delete refused by the database leaves the record listed and current,
// tells what is in the way, and is not tried again: the next change of
// another record saves.
TEST_F(RefusalsWindowTest, ARefusedDeleteKeepsTheRowAndTheNextEditSaves) {
    const struct {
        const char* page;
        const char* ribbon;
        const char* grid;
        const char* deleteButton;
        const char* saveButton;
        QString kept;        // the row the user deletes
        const char* another; // then edits: this row's
        const char* edit;    // control, to this text
        QString newText;
        const char* otherUser; // another workstation, just before the delete
        const char* textId;
        QString inTheWay; // a part of the message
        QString stored;   // the edit as stored
    } cases[] = {
        {"tab38", "mbtn47", "DBGrid54", "btnDeleteSite", "btnSaveSite", QStringLiteral("Depot"),
         "Yard", "dbsitename", QStringLiteral("Yard 2"), "", "db_13", QStringLiteral("PEOPLE"),
         QStringLiteral("SELECT COUNT(*) FROM SITE WHERE NAME = 'Yard 2'")},
        {"TabSheet54", "mbtn33", "DBGrid57", "btnDeleteTires", "btnSaveTires", QStringLiteral("T1"),
         "T2", "dbtiresdot", QStringLiteral("DOT-9"), "", "db_13", QStringLiteral("TIRETRACK"),
         QStringLiteral("SELECT COUNT(*) FROM TIRES WHERE DOT = 'DOT-9'")},
        {"tab21", "mbtn11", "DBGrid19", "btnDeleteContact", "btnSaveContact",
         QStringLiteral("Shell"), "Fix It", "dbcontactcode", QStringLiteral("F-1"), "", "db_13",
         QStringLiteral("PEOPLE"),
         QStringLiteral("SELECT COUNT(*) FROM PARTNER WHERE CODE = 'F-1'")},
        {"tab2", "mbtn31", "DBGrid2", "btnDeleteFuel", "btnSaveFuel", QStringLiteral("Ultimate"),
         "V-Power", "dbfuelcost", QStringLiteral("33"),
         "UPDATE FUEL SET PRODUCT = 'Ultimate+' WHERE PRODUCT = 'Ultimate'", "db_12",
         QStringLiteral("another user"),
         QStringLiteral("SELECT COUNT(*) FROM FUEL WHERE PRODUCT = 'V-Power' AND COST = 33")},
    };
    start(QSize(1280, 768));
    login();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        clickRibbon(c.ribbon); // the tire inventory is the Tires page's first tab
        const int rows = named<QTableView>(c.grid)->model()->rowCount();
        clickRow(c.grid, rowOf(c.grid, c.kept));
        if (*c.otherUser)
            exec(c.otherUser);

        dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                              Dialogs::Yes);
        dialogs.expectMessage(QStringLiteral("Data Management"), {});
        click(c.deleteButton);
        ASSERT_EQ(dialogs.pending(), 0u);
        const QString told = dialogs.shown().back().text;
        EXPECT_TRUE(told.startsWith(context->texts.text(c.textId).left(30))) << told.toStdString();
        EXPECT_TRUE(told.contains(c.inTheWay)) << told.toStdString();
        expectNoErrorReport();

        // Still listed, and read again as stored now.
        auto* grid = named<QTableView>(c.grid);
        EXPECT_EQ(grid->model()->rowCount(), rows);
        const QString keptNow =
            *c.otherUser ? c.kept + QLatin1Char('+') : c.kept; // the other user's text
        EXPECT_GE(rowOf(c.grid, keptNow), 0);

        clickRow(c.grid, rowOf(c.grid, QString::fromLatin1(c.another)));
        type(c.edit, c.newText);
        click(c.saveButton);
        EXPECT_EQ(dialogs.pending(), 0u);
        expectNoErrorReport();
        EXPECT_EQ(count(c.stored), 1);
        EXPECT_EQ(grid->model()->rowCount(), rows);
    }
}

// One value, one list: a value quick-added that another list holds names the
// value and that list, in plain words, and adds nothing.
TEST_F(RefusalsWindowTest, AValueAnotherListHoldsIsNamedWithItsList) {
    const int lists = count(QStringLiteral("SELECT COUNT(*) FROM LIST"));
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn30");
    dialogs.expectInput(QStringLiteral("Fleet"));
    dialogs.expectMessage(QStringLiteral("Variable"),
                          QStringLiteral("The value \"Fleet\" is already in the list \"Account\", "
                                         "and a value can stand in one list only. Please choose "
                                         "it in that list or give another value."));
    named<QToolButton>("btnadd1")->click();
    settle();
    EXPECT_EQ(dialogs.pending(), 0u);
    expectNoErrorReport();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LIST")), lists);
}

// A fill-up is saved with its recomputation and odometer reading in one
// commit: when the reading fails, nothing of the save stays, the file is
// free while the user reads the report, and the typed fill-up waits for
// another Save.
TEST_F(RefusalsWindowTest, AFillUpWhoseReadingFailsLeavesNoRowAndFreesTheFile) {
    exec("CREATE TRIGGER refuse_reading BEFORE INSERT ON ODOREADING "
         "BEGIN SELECT RAISE(ABORT, 'no reading today'); END");
    int probes = 0;
    startProbing([this, &probes] {
        // Another workstation writes within its busy timeout.
        Connection other;
        other.open(databaseFile());
        other.exec(QStringLiteral("BEGIN IMMEDIATE; ROLLBACK;"));
        ++probes;
    });
    login();
    clickRibbon("mbtn31");
    ASSERT_EQ(page(), QStringLiteral("tab2"));
    typeFillUp(QStringLiteral("1300"), QStringLiteral("30"), QStringLiteral("45"));
    const int fillUps = count(QStringLiteral("SELECT COUNT(*) FROM FUEL"));
    probes = 0;
    dialogs.expectMessage(QStringLiteral("ERROR"), {});
    click("btnSaveFuel");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(probes, 1);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_TRUE(dialogs.shown().back().text.contains(QStringLiteral("no reading today")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FUEL")), fillUps);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ODOREADING")), 0);
    // The form keeps what was typed, and saves once the reading goes through.
    EXPECT_EQ(editText("dbfuelodometer"), QStringLiteral("1300"));
    EXPECT_EQ(editText("dbfuelquantity"), QStringLiteral("30"));
    EXPECT_TRUE(named<QPushButton>("btnSaveFuel")->isEnabled());
    // The Main page shows the odometer as stored, not the one rolled back.
    EXPECT_EQ(context->session.working.odometer(), QStringLiteral("900"));
    EXPECT_EQ(editText("odometer"), QStringLiteral("900"));
    exec("DROP TRIGGER refuse_reading");
    click("btnSaveFuel");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FUEL WHERE ODOMETER = 1300")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ODOREADING WHERE ODOMETER = 1300")), 1);
}

} // namespace

namespace {

// Another workstation holds the file for writing while the user saves: the
// wait ends after the busy timeout with a plain message (never the error
// report), the record stays as typed, and Save stores it once the other
// write is done.
TEST_F(RefusalsWindowTest, ASaveWhileAnotherWorkstationWritesIsKeptAndSavesLater) {
    const struct {
        const char* ribbon;
        const char* grid;
        const char* edit;
        QString typed;
        const char* save;
        const char* stored;
    } cases[] = {
        {"mbtn11", "DBGrid19", "dbcontactcode", QStringLiteral("F-2"), "btnSaveContact",
         "SELECT COUNT(*) FROM PARTNER WHERE CODE = 'F-2'"},
        {"mbtn31", "DBGrid2", "dbfuelcost", QStringLiteral("44"), "btnSaveFuel",
         "SELECT COUNT(*) FROM FUEL WHERE COST = 44"},
    };
    start(QSize(1280, 768));
    login();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        clickRibbon(c.ribbon);
        clickRow(c.grid, 0);
        type(c.edit, c.typed);
        Connection other;
        other.open(databaseFile());
        other.exec(QStringLiteral("BEGIN IMMEDIATE"));
        dialogs.expectMessage(QStringLiteral("Data Management"), context->texts.text("db_19"));
        click(c.save);
        EXPECT_EQ(dialogs.pending(), 0u);
        expectNoErrorReport();
        EXPECT_EQ(editText(c.edit), c.typed);
        EXPECT_TRUE(enabled(c.save));
        other.exec(QStringLiteral("ROLLBACK"));
        EXPECT_EQ(count(c.stored), 0);

        click(c.save);
        EXPECT_EQ(count(c.stored), 1);
        EXPECT_EQ(dialogs.pending(), 0u);
        expectNoErrorReport();
    }
}

} // namespace
