// Services, their documents and notes as the user meets them: logged in,
// opened through the ribbon, in the real main window.
#include "app/workarea.h"
#include "base/settingskeys.h"
#include "services/servicepage.h"
#include "support/windowtest.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>

namespace {

class ServiceWindowTest : public WindowTest {
protected:
    // VAN-1 with a reading of 1000, picked on the Main page at login.
    void writeVehicle() {
        exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1);"
             "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
             "('VAN-1', 1000, '2026-01-01', 'Fuel')");
    }
};

TEST_F(ServiceWindowTest, ASavedServiceRegistersItsOdometerAndTheMainPageShowsIt) {
    writeVehicle();
    start(QSize(1280, 768));
    login();
    ASSERT_EQ(editText("odometer"), QStringLiteral("1000"));

    clickRibbon("mbtn38");
    ASSERT_EQ(page(), QStringLiteral("tab9"));
    // The empty list began a service of its own.
    ASSERT_TRUE(named<QPushButton>("btnSaveService")->isEnabled());
    type("dbservicename", QStringLiteral("Oil change"));
    type("dbservicedate", shownDate(2026, 3, 4));
    type("dbserviceodometer", QStringLiteral("1500"));
    type("dbservicepartcost", QStringLiteral("100"));
    click("btnSaveService");

    EXPECT_EQ(query(QStringLiteral("SELECT VEHICLEID || '|' || NAME || '|' || DATE || '|' || "
                                   "CAST(ODOMETER AS INTEGER) || '|' || CREATEDBY FROM SERVICE")),
              QStringLiteral("VAN-1|Oil change|2026-03-04|1500|admin"));
    EXPECT_EQ(query(QStringLiteral("SELECT CAST(ODOMETER AS INTEGER) || '|' || SOURCE FROM "
                                   "ODOREADING WHERE ODOMETER > 1000")),
              QStringLiteral("1500|Service"));
    EXPECT_EQ(editText("odometer"), QStringLiteral("1500"));

    // A saved part cost without part lines lights the lamp; the sum is 0.
    clickRow("DBGrid9", 0);
    EXPECT_EQ(editText("totalcost4"), QStringLiteral("0"));
    EXPECT_TRUE(named<QLabel>("costproblem4")->isVisible());
    EXPECT_TRUE(named<QPushButton>("btnCostUpdate4")->isEnabled());
    EXPECT_FALSE(named<QLabel>("costproblem5")->isVisible());

    // A second save at the same odometer registers nothing more.
    type("dbservicename", QStringLiteral("Oil and filter"));
    click("btnSaveService");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM ODOREADING")), QStringLiteral("2"));
}

TEST_F(ServiceWindowTest, AServiceListWithRowsDrawsThemOnOpening) {
    writeVehicle();
    exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-2', 1);"
         "INSERT INTO SERVICE (VEHICLEID, NAME, DATE, ODOMETER, PARTCOST, LABORCOST) VALUES "
         "('VAN-1', 'Oil change', '2026-01-10', 900, 150.5, 40), "
         "('VAN-1', 'Brakes', '2026-02-10', 950, NULL, NULL), "
         "('VAN-2', 'Tires', '2026-02-11', 10, NULL, NULL);"
         "INSERT INTO PARTUSED (SID, VEHICLEID, TOTALPRICE, FUEL) VALUES "
         "(1, 'VAN-1', 100.25, 0), (1, 'VAN-1', 50.25, NULL), (1, 'VAN-1', 70, 1);"
         "INSERT INTO LABORUSED (SID, VEHICLEID, CODE, NAME, TOTALLABPRICE) VALUES "
         "(1, 'VAN-1', 'L1', 'Change oil', 30)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn38");
    ASSERT_EQ(page(), QStringLiteral("tab9"));
    EXPECT_EQ(rowsDrawn("DBGrid9"), 2);
    EXPECT_EQ(editText("dbservicename"), QStringLiteral("Oil change"));
    // The status filter is over CLOSED.
    EXPECT_EQ(named<QRadioButton>("active13")->text(), QStringLiteral("Closed"));
    EXPECT_EQ(named<QRadioButton>("inactive13")->text(), QStringLiteral("Open"));
    // The first service's own lines, without the fill-up row, and their sums.
    EXPECT_EQ(named<QTableView>("DBGrid37")->model()->rowCount(), 2);
    EXPECT_EQ(named<QTableView>("DBGrid68")->model()->rowCount(), 1);
    EXPECT_EQ(editText("totalcost4"), decimal("150.50"));
    EXPECT_EQ(editText("totalcost6"), decimal("30.00"));
    EXPECT_FALSE(named<QLabel>("costproblem4")->isVisibleTo(window.get()));
    EXPECT_TRUE(named<QLabel>("costproblem5")->isVisibleTo(window.get()));

    // "Update with SUM" writes the labor lines' sum after Yes.
    dialogs.expectMessage(QStringLiteral("Part Module"), {}, Dialogs::Yes);
    click("btnCostUpdate5");
    EXPECT_EQ(query(QStringLiteral("SELECT LABORCOST || '|' || PARTCOST FROM SERVICE WHERE ID=1")),
              QStringLiteral("30.0|150.5"));
    EXPECT_FALSE(named<QLabel>("costproblem5")->isVisibleTo(window.get()));

    // Deleting a service with lines warns first; No keeps it.
    dialogs.expectMessage(QStringLiteral("Delete"),
                          QStringLiteral("This operation is not recommended, because deletion "
                                         "will cause incorrect part stock! Do not forget to "
                                         "correct the part stock after deletion!"),
                          Dialogs::No);
    click("btnDeleteService");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM SERVICE")), QStringLiteral("3"));
}

TEST_F(ServiceWindowTest, TheCalculatorAsksBeforeReplacingTheTax) {
    writeVehicle();
    exec("INSERT INTO SERVICE (VEHICLEID, NAME, DATE, ODOMETER, PARTCOST, LABORCOST, TAX, "
         "TAXABLE1, TAXABLE3) VALUES ('VAN-1', 'Oil change', '2026-01-10', 900, 100, 50, 0, 1, 1)");
    MainIni ini(folder.file(QStringLiteral("Rodavo.ini")));
    ini.set(keys::CompanyPartTax, QStringLiteral("20"));
    ini.set(keys::CompanyLaborTax, QStringLiteral("10"));
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn38");
    ASSERT_EQ(editText("dbservicename"), QStringLiteral("Oil change"));

    for (const auto& [answer, tax, total] :
         {std::tuple{Dialogs::No, "0", "150"}, std::tuple{Dialogs::Yes, "25", "175"}}) {
        type("dbservicetax", QStringLiteral("0"));
        dialogs.expectMessage(QStringLiteral("Tax"), {}, answer);
        click("btncalcservicecost");
        EXPECT_EQ(editText("dbservicetax"), QString::fromLatin1(tax));
        EXPECT_EQ(editText("dbservicetotalcost"), QString::fromLatin1(total));
    }
    click("btnSaveService");
    EXPECT_EQ(query(QStringLiteral("SELECT TAX || '|' || TOTALCOST FROM SERVICE")),
              QStringLiteral("25.0|175.0"));

    // A typed amount that is no number is told in plain words naming its
    // field; the form keeps it.
    type("dbservicepartcost", QStringLiteral("12x"));
    dialogs.expectMessage(
        QStringLiteral("User input"),
        QStringLiteral(R"(Incorrect value in "Part cost": "12x"! Please use this format: )") +
            decimal("1234.5"));
    click("btncalcservicecost");
    EXPECT_EQ(editText("dbservicepartcost"), QStringLiteral("12x"));
}

// Every amount is read before anything is written: a refused click leaves
// an empty tax empty (it is not made 0) and the total as it was, and the
// message names the field as the form shows it, never the error report.
TEST_F(ServiceWindowTest, ARefusedCalculationLeavesTheServiceAsItWas) {
    writeVehicle();
    exec("INSERT INTO SERVICE (VEHICLEID, NAME, DATE, ODOMETER, PARTCOST, LABORCOST, TOTALCOST) "
         "VALUES ('VAN-1', 'Oil change', '2026-01-10', 900, 100, 50, 150)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn38");
    const struct {
        const char* edit;
        QString typed;
        const char* field;
    } cases[] = {
        // a slip of the decimal separator
        {"dbservicelaborcost", onThisDesktop(QStringLiteral("50,5")), "Labor cost"},
        {"dbservicediscountcost", QStringLiteral("ten"), "Discount"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        clickRow("DBGrid9", 0);
        ASSERT_EQ(editText("dbservicetax"), QString());
        const QString total = editText("dbservicetotalcost");
        type(c.edit, c.typed);
        dialogs.expectMessage(QStringLiteral("User input"),
                              QStringLiteral("Incorrect value in \"%1\": \"%2\"! Please use this "
                                             "format: %3")
                                  .arg(QString::fromLatin1(c.field), c.typed, decimal("1234.5")));
        click("btncalcservicecost");
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(editText("dbservicetax"), QString());
        EXPECT_EQ(editText("dbservicetotalcost"), total);
        click("btnCancelService");
    }
    EXPECT_EQ(query(QStringLiteral("SELECT IFNULL(TAX, 'none') || '|' || TOTALCOST FROM SERVICE")),
              QStringLiteral("none|150.0"));
}

TEST_F(ServiceWindowTest, AServiceDocumentRoundTripsAndOpensOnlyAPrivateCopy) {
    writeVehicle();
    exec("INSERT INTO SERVICE (VEHICLEID, NAME, DATE, ODOMETER) VALUES "
         "('VAN-1', 'Oil change', '2026-01-10', 900)");
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(static_cast<char>(b));
    folder.write(QStringLiteral("invoice.pdf"), bytes);
    const QString source = folder.file(QStringLiteral("invoice.pdf"));
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn38");

    dialogs.expectOpenFile(source);
    dialogs.expectText(QStringLiteral("Document has been successfully added to the document "
                                      "module and linked to the selected maintenance record!"));
    click("btnAddServiceDocument");
    EXPECT_EQ(query(QStringLiteral("SELECT NAME || '|' || VEHICLEID || '|' || MID || '|' || SID "
                                   "FROM DOCUMENT")),
              QStringLiteral("Oil change|VAN-1|21|1"));
    ASSERT_EQ(named<QTableView>("DBGrid75")->model()->rowCount(), 1);

    // The file moved away: its stored copy still opens, never the path.
    QFile::remove(source);
    clickRow("DBGrid75", 0);
    click("btnOpenDocument1");
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_NE(opener.opened.front(), source);
    EXPECT_EQ(QFileInfo(opener.opened.front()).fileName(), QStringLiteral("invoice.pdf"));
    QFile copy(opener.opened.front());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), bytes);
    EXPECT_FALSE(named<QPushButton>("btnOpenDocument1")->isEnabled());

    // A file that is not there is reported and adds nothing.
    dialogs.expectOpenFile(folder.file(QStringLiteral("gone.pdf")));
    dialogs.expectMessage(QStringLiteral("ERROR"), {});
    click("btnAddServiceDocument");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM DOCUMENT")), QStringLiteral("1"));

    // The Document page saves the stored file out byte for byte.
    named<QPushButton>("btnHome6")->click();
    settle();
    clickRibbon("mbtn12");
    ASSERT_EQ(page(), QStringLiteral("tab11"));
    ASSERT_EQ(rowsDrawn("DBGrid11"), 1);
    clickRow("DBGrid11", 0);
    dialogs.expectSaveFile(folder.file(QStringLiteral("saved.pdf")));
    click("btnSaveAttachDocument");
    EXPECT_EQ(folder.read(QStringLiteral("saved.pdf")), bytes);
}

TEST_F(ServiceWindowTest, AConfirmedNoteBecomesAServiceWithItsFields) {
    writeVehicle();
    exec("INSERT INTO NOTE (ID, VEHICLEID, NAME, DATE, ODOMETER, CONFIRMED, CLOSED) VALUES "
         "(12, 'VAN-1', 'Brake noise', '2026-02-01', 1200, 1, 0)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn44");
    ASSERT_EQ(page(), QStringLiteral("tab25"));
    ASSERT_EQ(rowsDrawn("DBGrid24"), 1);
    clickRow("DBGrid24", 0);

    // Create Service: a repair service dated by the answer, the odometer
    // left empty.
    dialogs.expectInput(QString());
    dialogs.expectInput(shownDate(2026, 3, 10));
    dialogs.expectMessage(QStringLiteral("Task Module"), {});
    click("btnCreateService2");
    EXPECT_EQ(query(QStringLiteral("SELECT NAME || '|' || DATE || '|' || TYPE || '|' || MID || "
                                   "'|' || SID || '|' || COALESCE(ODOMETER, '-') FROM SERVICE")),
              QStringLiteral("Brake noise|2026-03-10|2|16|12|-"));
    EXPECT_FALSE(named<QPushButton>("btnCreateService2")->isEnabled());

    // Create Maintenance: the Service page begins a new service with the
    // note's values; the service made before stays as it is.
    auto* item = named<QTableView>("DBGrid24")
                     ->parentWidget()
                     ->findChild<QAction*>(QStringLiteral("notemaintenance"));
    ASSERT_NE(item, nullptr);
    clickRow("DBGrid24", 0);
    item->trigger();
    settle();
    ASSERT_EQ(page(), QStringLiteral("tab9"));
    EXPECT_EQ(editText("dbservicename"), QStringLiteral("Brake noise"));
    EXPECT_EQ(editText("dbserviceodometer"), QStringLiteral("1200"));
    // What the note filled in is not dropped without a question.
    EXPECT_TRUE(window->page<ServicePage>(u"tab9")->hasPendingEdits());
    click("btnSaveService");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) || '|' || MAX(NOTE) FROM SERVICE WHERE "
                                   "MID=16 AND SID=12")),
              QStringLiteral("2|Note 12"));
    EXPECT_EQ(query(QStringLiteral("SELECT DATE || '|' || COALESCE(ODOMETER, '-') FROM SERVICE "
                                   "WHERE ID=1")),
              QStringLiteral("2026-03-10|-"));
}

// Create Workorder: the Work Order page begins a new order with the note's
// name and origin; saved, it stays tied to the note.
TEST_F(ServiceWindowTest, AConfirmedNoteBecomesAWorkOrder) {
    writeVehicle();
    exec("INSERT INTO NOTE (ID, VEHICLEID, NAME, DATE, ODOMETER, CONFIRMED, CLOSED) VALUES "
         "(12, 'VAN-1', 'Brake noise', '2026-02-01', 1200, 1, 0),"
         "(13, 'VAN-1', 'Wipers', '2026-02-02', 1300, 0, 0)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn44");
    ASSERT_EQ(rowsDrawn("DBGrid24"), 2);
    auto* item = named<QTableView>("DBGrid24")
                     ->parentWidget()
                     ->findChild<QAction*>(QStringLiteral("noteworkorder"));
    ASSERT_NE(item, nullptr);

    // An unconfirmed note offers no work order.
    clickRow("DBGrid24", 1);
    EXPECT_EQ(editText("dbnotename"), QStringLiteral("Wipers"));
    EXPECT_FALSE(item->isEnabled());

    clickRow("DBGrid24", 0);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    settle();
    ASSERT_EQ(page(), QStringLiteral("tab24"));
    click("btnSaveWorkorder");
    EXPECT_EQ(query(QStringLiteral("SELECT NAME || '|' || MID || '|' || SID || '|' || NOTE || "
                                   "'|' || VEHICLEID FROM WORKORDER")),
              QStringLiteral("Brake noise|16|12|Note 12|VAN-1"));
}

// A note saved with an odometer above the current one registers it; the
// note's text starts as two blanks.
TEST_F(ServiceWindowTest, ASavedNoteRegistersItsOdometer) {
    writeVehicle();
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn44");
    ASSERT_EQ(page(), QStringLiteral("tab25"));
    ASSERT_TRUE(named<QPushButton>("btnSaveNote")->isEnabled()); // begun on the empty list
    type("dbnotename", QStringLiteral("Rattle"));
    type("dbnotedate", shownDate(2026, 3, 2));
    type("dbnoteodometer", QStringLiteral("1100"));
    click("btnSaveNote");
    EXPECT_EQ(query(QStringLiteral("SELECT NAME || '|' || '[' || NOTE || ']' FROM NOTE")),
              QStringLiteral("Rattle|[  ]"));
    EXPECT_EQ(query(QStringLiteral("SELECT CAST(ODOMETER AS INTEGER) || '|' || SOURCE FROM "
                                   "ODOREADING WHERE ODOMETER > 1000")),
              QStringLiteral("1100|Note"));
    EXPECT_EQ(editText("odometer"), QStringLiteral("1100"));
}

} // namespace
