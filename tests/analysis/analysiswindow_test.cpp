// The comparison table, the reliability index and the odometer certificate
// as the user meets them: logged in, opened through the ribbon, in the real
// main window; the certificate is read back from its PDF.
#include "app/mainpage.h"
#include "app/workarea.h"
#include "support/windowtest.h"
#include "support/workwindow.h"

#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QProcess>
#include <QTableWidget>

namespace {

class AnalysisWindowTest : public WindowTest {
protected:
    AnalysisWindowTest() { shippedFolder = shipped.path(); }

    // VAN-1 (picked on the Main page at login): model year 2020, two diesel
    // fill-ups a year apart, a repair and a breakdown. CAR-2 is active with
    // one fill-up; OLD-3 is inactive.
    void writeFleet() {
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', 'Diesel', 1), ('18', 'km', 1);"
             "INSERT INTO VEHICLE (IDNAME, ACTIVE, YEAR, FUELTYPE1, PURCHASEPRICE, DISTANCEUNIT) "
             "VALUES ('VAN-1', 1, 2020, 'Diesel', 9000, 'km'), ('CAR-2', 1, 2018, 'Diesel', 500, "
             "'km'), ('OLD-3', 0, 2010, 'Diesel', 100, 'km');"
             "INSERT INTO FUEL (VEHICLEID, FUELTYPE, DATE, ODOMETER, CONSUMPTION, COST, QUANTITY, "
             "CREATEDON) VALUES "
             "('VAN-1', 'Diesel', '2021-01-10', 10000, 6, 60, 40, '2021-01-10 08:00:00'),"
             "('VAN-1', 'Diesel', '2022-01-10', 25000, 7, 70, 45, '2022-01-10 08:00:00'),"
             "('CAR-2', 'Diesel', '2022-03-01', 3000, 5, 50, 30, '2022-03-01 08:00:00');"
             "INSERT INTO SERVICE (VEHICLEID, TYPE, DATE, ODOMETER, TOTALCOST, UNPLANNED) VALUES "
             "('VAN-1', '2', '2021-06-01', 15000, 300, 1);"
             "INSERT INTO BREAKDOWN (NAME, VEHICLEID, STARTDATE, ENDDATE, ODOMETER, COST) "
             "VALUES ('gear', 'VAN-1', '2021-08-01', '2021-08-05', 18000, 250);"
             "INSERT INTO ACCIDENT (VEHICLEID, DATE) VALUES ('VAN-1', '2021-09-09')");
    }
    void enableReliability(bool on) { ini().set(keys::ReliabilityEnabled, on); }
    // The points of the chart's line series, which carries the given name.
    int points(const char* chart, const char* series) {
        auto* view = named<QChartView>(chart);
        EXPECT_NE(view, nullptr) << chart;
        auto* line = view ? qobject_cast<QLineSeries*>(view->chart()->series().value(0)) : nullptr;
        EXPECT_NE(line, nullptr) << chart;
        if (!line)
            return -1;
        EXPECT_EQ(line->objectName(), QString::fromLatin1(series));
        return int(line->points().size());
    }
    QStringList errors() {
        QStringList out;
        auto* list = named<QListWidget>("errorlist");
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    TempFolder shipped;
};

TEST_F(AnalysisWindowTest, TheComparisonShowsEveryActiveVehicleSideBySide) {
    writeFleet();
    openPage("btnComparison", "tab43");
    click("btnRefreshComparison");
    ASSERT_EQ(rowsDrawn("comparisontable"), 42);
    auto* grid = named<QTableWidget>("comparisontable");
    ASSERT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(header("comparisontable", 1), QStringLiteral("VAN-1"));
    EXPECT_EQ(header("comparisontable", 2), QStringLiteral("CAR-2"));
    EXPECT_EQ(cell("comparisontable", 0, 0), QStringLiteral("Purchase price"));
    EXPECT_EQ(cell("comparisontable", 0, 1), QStringLiteral("9000"));
    EXPECT_EQ(cell("comparisontable", 29, 1), QStringLiteral("15000"));
    // Fuel #1 and the service total are ticked by default.
    EXPECT_EQ(cell("comparisontable", 30, 1), onThisDesktop(QStringLiteral("430.00 EUR")));
    EXPECT_EQ(cell("comparisontable", 29, 2), QStringLiteral("0"));
    EXPECT_EQ(grid->item(0, 1)->textAlignment(), int(Qt::AlignCenter));

    // A refresh replaces the columns; the vehicle page's rows are not moved.
    exec("UPDATE VEHICLE SET ACTIVE=0 WHERE IDNAME='CAR-2'");
    click("btnRefreshComparison");
    EXPECT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A fleet too large to compare in a moment: the refresh shows how far it is
// while the window keeps answering, and Cancel leaves the grid as it was.
TEST_F(AnalysisWindowTest, ALongComparisonShowsItsProgressAndCancelLeavesTheGrid) {
    writeFleet();
    openPage("btnComparison", "tab43");
    click("btnRefreshComparison");
    auto* grid = named<QTableWidget>("comparisontable");
    ASSERT_EQ(grid->columnCount(), 3);
    const auto shown = [&] {
        QStringList texts;
        for (int c = 0; c < grid->columnCount(); ++c) {
            texts << header("comparisontable", c);
            for (int r = 0; r < grid->rowCount(); ++r)
                texts << cell("comparisontable", r, c);
        }
        return texts;
    };
    const QStringList before = shown();

    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
         "INSERT INTO VEHICLE (IDNAME, ACTIVE, FUELTYPE1) SELECT 'V-' || i, 1, 'Diesel' FROM n");
    WorkCanceller canceller;
    click("btnRefreshComparison");
    EXPECT_TRUE(canceller.windowSeen());
    ASSERT_TRUE(canceller.pressed());
    EXPECT_GE(canceller.ticks(), 5); // the window's own timer ran meanwhile
    EXPECT_EQ(shown(), before);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QLatin1String(kWorkWindow) && w->isVisible());
    EXPECT_EQ(dialogs.pending(), 0u);
    expectNoErrorReport();
}

TEST_F(AnalysisWindowTest, TheReliabilityIndexRatesTheVehicleAndColoursTheHeader) {
    writeFleet();
    enableReliability(true);
    openPage("mbtn46", "tab35");
    named<QCheckBox>("calculatefuelaverage")->setChecked(true);
    click("btnCalcReliabilityIndex");
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
    EXPECT_EQ(editText("fuelreference"), decimal("6.50"));
    // Two fill-ups, the repair and the breakdown, in date order.
    ASSERT_EQ(rowsDrawn("reliabilitytable"), 4);
    const char* mileages[] = {"10000", "15000", "18000", "25000"};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(cell("reliabilitytable", r, 3), QString::fromLatin1(mileages[r])) << r;
    EXPECT_EQ(header("reliabilitytable", 9), QStringLiteral("Reliability Value"));
    EXPECT_EQ(cell("reliabilitytable", 2, 6), QStringLiteral("1")); // the breakdown
    EXPECT_EQ(cell("reliabilitytable", 2, 8), QStringLiteral("4"));
    EXPECT_EQ(points("Chart3", "line3"), 4);
    EXPECT_EQ(points("Chart7", "line4"), 1); // the unplanned repair's month
    EXPECT_EQ(points("Chart8", "line5"), 0);
    EXPECT_EQ(named<QChartView>("Chart7")->chart()->title(),
              QStringLiteral("Unplanned Service Costs"));

    // The header shows the total (terms at the odometer of 25000: repair
    // 0.012, breakdown 1 + 0.01 + 4 days / age 2 / 100, ages 2 and 3 0.125),
    // above the yellow limit: green.
    auto* sumfact = named<QLabel>("sumfact");
    EXPECT_FALSE(sumfact->isHidden()); // on the Main page, not shown now
    EXPECT_EQ(sumfact->text(), decimal("-1.17"));
    EXPECT_EQ(cell("reliabilitytable", 3, 11), decimal("-1.17"));
    EXPECT_EQ(named<QLabel>("bfact")->text(), decimal("-1.03"));
    EXPECT_TRUE(sumfact->styleSheet().contains(QStringLiteral("#008000")))
        << sumfact->styleSheet().toStdString();

    // The table sorts by any column it is asked to.
    named<QTableWidget>("reliabilitytable")->sortItems(3, Qt::DescendingOrder);
    EXPECT_EQ(cell("reliabilitytable", 0, 3), QStringLiteral("25000"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A reference typed that is no consumption is refused naming the field,
// never with the error report, and nothing is calculated from it.
TEST_F(AnalysisWindowTest, AReferenceThatIsNoConsumptionIsRefused) {
    writeFleet();
    enableReliability(true);
    openPage("mbtn46", "tab35");
    named<QCheckBox>("calculatefuelaverage")->setChecked(false);
    const QString field = QStringLiteral("Reference - average fuel consumption #1");
    const struct {
        const char* typed;
        QString message;
    } cases[] = {
        {"abc", QStringLiteral("Incorrect value in \"%1\": \"abc\"! Please use this format: 1234.5")
                    .arg(field)},
        {"6,5", QStringLiteral("Incorrect value in \"%1\": \"6,5\"! Please use this format: 1234.5")
                    .arg(field)},
        {"0", QStringLiteral("The value 0 in \"%1\" is out of range! Please give a number above 0.")
                  .arg(field)},
        {"-1",
         QStringLiteral("The value -1 in \"%1\" is out of range! Please give a number above 0.")
             .arg(field)},
        {"1e308", QStringLiteral("The value 1E308 in \"%1\" is out of range! Please give a "
                                 "number from 0 to 10000.")
                      .arg(field)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        named<QLineEdit>("fuelreference")->setText(onThisDesktop(QString::fromLatin1(c.typed)));
        dialogs.expectMessage(QStringLiteral("User input"), onThisDesktop(c.message));
        click("btnCalcReliabilityIndex");
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(rowsDrawn("reliabilitytable"), 0);
    }
    expectNoErrorReport();
}

TEST_F(AnalysisWindowTest, MissingPrerequisitesAreListed) {
    writeFleet();
    exec("UPDATE VEHICLE SET YEAR=NULL, FUELTYPE1=NULL WHERE IDNAME='VAN-1'");
    enableReliability(false);
    openPage("mbtn46", "tab35");
    click("btnCalcReliabilityIndex");
    EXPECT_EQ(errors(), QStringList{"Reliability Index function is disabled in the settings!"});
    EXPECT_TRUE(named<QLabel>("sumfact")->isHidden());
    EXPECT_TRUE(named<QLabel>("lblri")->isHidden());

    window.reset();
    enableReliability(true);
    openPage("mbtn46", "tab35");
    click("btnCalcReliabilityIndex");
    EXPECT_EQ(errors(), (QStringList{"Missing vehicle YEAR! Please define missing value in the "
                                     "VEHICLE module!",
                                     "Missing FUELTYPE#1!"}));
    EXPECT_FALSE(named<QLabel>("sumfact")->isHidden());
    EXPECT_EQ(rowsDrawn("reliabilitytable"), 0);
}

TEST_F(AnalysisWindowTest, TheMainPagesButtonCalculatesForThePickedVehicle) {
    writeFleet();
    enableReliability(true);
    ini().set(keys::RIRedLimit, QStringLiteral("-1"));
    start(QSize(1280, 768));
    login();
    auto* sumfact = named<QLabel>("sumfact");
    click("btnUpdateReliability");
    // At or below the red limit: red.
    EXPECT_EQ(sumfact->text(), decimal("-1.17"));
    EXPECT_TRUE(sumfact->styleSheet().contains(QStringLiteral("#ff0000")))
        << sumfact->styleSheet().toStdString();
    EXPECT_EQ(points("Chart3", "line3"), 4);
    // Picking another vehicle clears the figure and the reference.
    clickRow("DBGrid8", 1);
    EXPECT_TRUE(sumfact->text().isEmpty());
    clickRibbon("mbtn46");
    EXPECT_TRUE(editText("fuelreference").isEmpty());
}

TEST_F(AnalysisWindowTest, TheCertificateIsPrintedFromTheShippedTemplate) {
    writeFleet();
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("RODAVO_SOURCE_DIR") +
                                QStringLiteral("/resources/reports/certificate.lrf"),
                            shipped.file(QStringLiteral("certificate.lrf"))));
    start(QSize(1280, 768));
    login();
    const QString pdf = folder.file(QStringLiteral("certificate.pdf"));
    dialogs.expectModal(QStringLiteral("frReport1"), [&](QObject& preview) {
        auto* save = preview.findChild<QAction*>(QStringLiteral("actSavePdf"));
        EXPECT_NE(save, nullptr);
        if (save)
            save->trigger();
        return 0;
    });
    dialogs.expectSaveFile(pdf);
    clickRibbon("mbtn76");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The ribbon button prints; the page stays.
    EXPECT_EQ(page(), QStringLiteral("tab0"));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Fill-ups 3+1+3+1, the service 2+1: all passed.
    for (const QString& expected :
         {QStringLiteral("ODOMETER CERTIFICATE"), QStringLiteral("VAN-1"), decimal("100.00 %"),
          QStringLiteral("2021"), QStringLiteral("2022"), QStringLiteral("10000"),
          QStringLiteral("25000"), QStringLiteral("15000")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(AnalysisWindowTest, TheCertificateWithoutItsTemplateTellsSo) {
    writeFleet();
    folder.write(QStringLiteral("certificate.lrf"),
                 "<report/>"); // the current folder plays no part
    start(QSize(1280, 768));
    login();
    dialogs.expectMessage(QStringLiteral("Error"),
                          QStringLiteral("LRF file can not be found! Report failed!"));
    clickRibbon("mbtn76");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
