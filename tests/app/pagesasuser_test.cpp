// Pages as the user meets them: logged in through the login panel, opened
// through their ribbon buttons, looked at in the real main window.
#include "app/mainpage.h"
#include "app/workarea.h"
#include "base/appcontext.h"
#include "data/dataset.h"
#include "support/startedstatements.h"
#include "support/windowtest.h"
#include "ui/gridcolours.h"

#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>

namespace {

class PagesAsUserTest : public WindowTest {
protected:
    // A fleet of two vehicles: VAN-1 with its lookups filled, VAN-2 with three
    // fill-ups.
    void writeFleet() {
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('1', 'Van', 1), ('4', 'Diesel', 1), "
             "('4', 'LPG', 1), ('30', 'Fleet account', 1);"
             "INSERT INTO PEOPLE (FULLNAME, ACTIVE) VALUES ('Ann Driver', 1);"
             "INSERT INTO VEHICLE (IDNAME, PLATE, ACTIVE, TYPE, DRIVER, ACCOUNT, FUELTYPE1, "
             "FUELTYPE2) VALUES ('VAN-1', 'AB-100', 1, 'Van', 'Ann Driver', 'Fleet account', "
             "'Diesel', 'LPG'), ('VAN-2', 'AB-200', 1, NULL, NULL, NULL, 'Diesel', NULL);"
             "INSERT INTO FUEL (VEHICLEID, DATE, ODOMETER, QUANTITY, FUELTYPE) VALUES "
             "('VAN-2', '2026-01-05', 500, 20, 'Diesel'), ('VAN-2', '2026-02-05', 900, 25, "
             "'Diesel'), ('VAN-2', '2026-03-05', 1300, 30, 'Diesel');"
             "INSERT INTO INSURANCE (VEHICLEID, COMPANY, REFERENCE) VALUES ('VAN-1', 'Safe Ltd', "
             "'POL-1')");
    }

    int currentRow(const char* grid) { return named<QTableView>(grid)->currentIndex().row(); }
};

TEST_F(PagesAsUserTest, ListsAndFormsShowTheCurrentRowWhenOpenedFromTheRibbon) {
    writeFleet();
    start();
    login();

    // The first login picks no vehicle of its own: the Main list's current
    // row is the program's vehicle.
    EXPECT_EQ(rowsDrawn("DBGrid8"), 2);
    EXPECT_EQ(currentRow("DBGrid8"), 0);
    EXPECT_EQ(window->pnlToolbar->vehicle->text(), QStringLiteral("VAN-1"));
    EXPECT_EQ(named<QTableView>("DBGrid8")->model()->index(0, 1).data(Qt::BackgroundRole),
              QColor(0x00, 0x73, 0xAA));

    clickRibbon("mbtn30");
    EXPECT_EQ(page(), QStringLiteral("tab1"));
    EXPECT_EQ(rowsDrawn("DBGrid3"), 2);
    EXPECT_EQ(currentRow("DBGrid3"), 0);
    EXPECT_EQ(editText("dbvehiclename"), QStringLiteral("VAN-1"));
    EXPECT_EQ(editText("dbvehicleplate"), QStringLiteral("AB-100"));
    EXPECT_EQ(editText("dbvehicletype"), QStringLiteral("Van"));
    EXPECT_EQ(editText("dbvehicledriver"), QStringLiteral("Ann Driver"));

    // Another row moved to with the keys fills the form as a click does.
    auto* vehicles = named<QTableView>("DBGrid3");
    vehicles->setFocus();
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(vehicles, &key);
    }
    settle();
    EXPECT_EQ(editText("dbvehiclename"), QStringLiteral("VAN-2"));
    EXPECT_EQ(editText("dbvehicletype"), QString());

    named<QPushButton>("btnHome1")->click();
    settle();
    auto* mainList = named<QTableView>("DBGrid8");
    const QModelIndex second = mainList->model()->index(1, 0);
    mainList->setCurrentIndex(second);
    emit mainList->clicked(second);
    settle();
    EXPECT_EQ(window->pnlToolbar->vehicle->text(), QStringLiteral("VAN-2"));

    clickRibbon("mbtn31");
    EXPECT_EQ(page(), QStringLiteral("tab2"));
    ASSERT_EQ(rowsDrawn("DBGrid2"), 3);
    const int row = currentRow("DBGrid2");
    ASSERT_GE(row, 0);
    const QString odometer = named<QTableView>("DBGrid2")->model()->index(row, 2).data().toString();
    EXPECT_FALSE(odometer.isEmpty());
    EXPECT_EQ(editText("dbfuelodometer"), odometer);

    // The current row is bold white on blue.
    const QModelIndex current = named<QTableView>("DBGrid2")->model()->index(row, 1);
    EXPECT_EQ(current.data(Qt::BackgroundRole).value<QColor>(), QColor(0x00, 0x73, 0xAA));
    EXPECT_EQ(current.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_TRUE(current.data(Qt::FontRole).value<QFont>().bold());

    named<QPushButton>("btnHome2")->click();
    settle();
    clickRibbon("mbtn1");
    EXPECT_EQ(page(), QStringLiteral("tab4"));
    EXPECT_EQ(rowsDrawn("DBGrid4"), 2);
    EXPECT_FALSE(editText("dbUserName").isEmpty());
}

// A page opened through its ribbon runs its row handler once: the module
// switch runs it for the row the page opens on, and the page, once shown,
// does not run it again for that row. The Vehicle page read each of the
// vehicle's records and every list of its form twice as it opened.
TEST_F(PagesAsUserTest, APageOpenedFromTheRibbonReadsItsRowsRecordsOnce) {
    writeFleet();
    start();
    login();
    QStringList statements;
    {
        const StartedStatements started(context->db.connection());
        clickRibbon("mbtn30");
        statements = started.expanded();
    }
    ASSERT_EQ(page(), QStringLiteral("tab1"));
    EXPECT_EQ(editText("dbvehicledriver"), QStringLiteral("Ann Driver"));
    for (const char* read : {"SELECT * FROM \"INSURANCE\" WHERE \"VEHICLEID\"='VAN-1'",
                             "SELECT * FROM REMINDER WHERE VEHICLEID = 'VAN-1'",
                             "SELECT FULLNAME FROM PEOPLE WHERE ACTIVE AND (DRIVER) ORDER BY ID"})
        EXPECT_EQ(statements.count(QString::fromLatin1(read)), 1) << read;
}

// A page whose switch clicks no row still runs its row handler when it
// shows a row: the row is selected, ready for Delete.
TEST_F(PagesAsUserTest, APageOpenedOnARowIsOnThatRow) {
    exec("INSERT INTO PARTNER (NAME, ACTIVE) VALUES ('Garage Nord', 1), ('Tyre Shop', 1)");
    start();
    login();
    clickRibbon("mbtn11");
    EXPECT_EQ(page(), QStringLiteral("tab21"));
    EXPECT_EQ(rowsDrawn("DBGrid19"), 2);
    EXPECT_EQ(editText("dbcontactname"), QStringLiteral("Garage Nord"));
    EXPECT_TRUE(named<QPushButton>("btnDeleteContact")->isEnabled());
    EXPECT_FALSE(named<QPushButton>("btnSaveContact")->isEnabled());
}

// Saving what the opened form shows writes only what the user changed:
// the lookups the form shows keep their values, the vehicle keeps its name
// and its records.
TEST_F(PagesAsUserTest, SavingTheFormOpenedFromTheRibbonKeepsTheRowsOtherFields) {
    writeFleet();
    start();
    login();
    clickRibbon("mbtn30");
    ASSERT_EQ(editText("dbvehiclename"), QStringLiteral("VAN-1"));

    auto* plate = named<QLineEdit>("dbvehicleplate");
    plate->setText(QStringLiteral("AB-101"));
    emit plate->textEdited(plate->text());
    named<QPushButton>("btnSaveVehicle")->click();
    settle();

    EXPECT_EQ(
        query(QStringLiteral("SELECT PLATE || '|' || TYPE || '|' || DRIVER || '|' || "
                             "ACCOUNT || '|' || FUELTYPE2 FROM VEHICLE WHERE IDNAME='VAN-1'")),
        QStringLiteral("AB-101|Van|Ann Driver|Fleet account|LPG"));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM VEHICLE")), QStringLiteral("2"));
    EXPECT_EQ(query(QStringLiteral("SELECT VEHICLEID FROM INSURANCE")), QStringLiteral("VAN-1"));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM FUEL WHERE VEHICLEID='VAN-2'")),
              QStringLiteral("3"));
}

// A page that begins a record by itself on an empty list lets the user
// leave it without a question while nothing was typed; a typed record asks.
TEST_F(PagesAsUserTest, AnUntouchedAutomaticRecordIsLeftWithoutAQuestion) {
    start();
    login();
    clickRibbon("mbtn10");
    EXPECT_EQ(page(), QStringLiteral("tab12"));
    auto* save = named<QPushButton>("btnSavePeople");
    ASSERT_TRUE(save->isEnabled()); // the record begun on the empty list

    named<QPushButton>("btnHome9")->click();
    settle();
    EXPECT_EQ(window->workarea->currentIndex(), 0);
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PEOPLE")), QStringLiteral("0"));

    clickRibbon("mbtn10");
    auto* name = named<QLineEdit>("dbfullname");
    name->setText(QStringLiteral("Ann"));
    emit name->textEdited(name->text());
    dialogs.expectMessage(QStringLiteral("Save"), {}, Dialogs::No);
    named<QPushButton>("btnHome9")->click();
    settle();
    EXPECT_EQ(page(), QStringLiteral("tab12"));
}

// The start-up reads what the Main page shows; a page's rows are read when
// the page is opened, and a save on one page does not read the rows of a
// page never opened.
TEST_F(PagesAsUserTest, RowsAreReadWhenTheirPageIsOpened) {
    writeFleet();
    start();
    login();
    const auto read = [&](const char* dataset) {
        return context->db.dataset(QString::fromLatin1(dataset)).rowsRead();
    };
    EXPECT_TRUE(read("tblActiveVehicle"));
    for (const char* unread : {"tblFuel", "tblOdo", "tblExpense", "tblStatistics", "tblVehicle",
                               "tblPeople", "tblPartner", "qryPayVehicle", "tblInsurance"})
        EXPECT_FALSE(read(unread)) << unread;

    clickRibbon("mbtn30");
    EXPECT_TRUE(read("tblVehicle"));
    EXPECT_EQ(rowsDrawn("DBGrid3"), 2);
    clickRibbon("mbtn10");
    EXPECT_TRUE(read("tblPeople"));
    EXPECT_EQ(rowsDrawn("DBGrid12"), 1);
    EXPECT_FALSE(read("tblOdo"));
}

} // namespace
