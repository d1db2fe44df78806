// The Fuel Price and Fuel Content pages as the user meets them: logged in,
// opened through the ribbon, in the real main window.
#include "app/workarea.h"
#include "fuel/tankcontentpage.h"
#include "support/windowtest.h"

#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPieSeries>

namespace {

// The vehicles exist before login, which picks VAN-1; that vehicle then decides what Tank Content
// draws and what the price list's check box narrows to.
class FuelAnalysisWindowTest : public WindowTest {
protected:
    // VAN-1 (tank 50, picked at login) and CAR-2, their products and dealers.
    FuelAnalysisWindowTest() {
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('20', 'E10', 1), ('20', 'E5', 1),"
             " ('4', 'Diesel', 1);"
             "INSERT INTO PARTNER (NAME, PETROLSTATION, ACTIVE) VALUES ('Shell', 1, 1),"
             " ('Aral', 1, 1);"
             "INSERT INTO VEHICLE (IDNAME, ACTIVE, FUELTANK) VALUES ('VAN-1', 1, '50'),"
             " ('CAR-2', 1, '60')");
    }
    // The pie's slices as "label=value", in order.
    QStringList slices() {
        QStringList shown;
        // Reads the chart's own series, so the tests compare what is plotted and not an
        // intermediate result.
        for (const QPieSlice* s : named<TankContentPage>("tab46")->Chart5PieSeries1->slices())
            shown << s->label() + QLatin1Char('=') + QString::number(s->value());
        return shown;
    }
};

TEST_F(FuelAnalysisWindowTest, FuelPriceListsTheLatestPricePerDealerAndFuelType) {
    exec("INSERT INTO FUEL (VEHICLEID, DATE, DEALER, FUELTYPE, UNITPRICE) VALUES"
         " ('VAN-1', '2024-03-01', 'Shell', 'Diesel', 1.50),"
         " ('VAN-1', '2024-05-02', 'Shell', 'Diesel', 1.62),"
         " ('CAR-2', '2024-04-01', 'Aral', 'Diesel', 1.58)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn24");
    ASSERT_EQ(page(), QStringLiteral("tab37"));
    auto* picker = named<QDateEdit>("dpFuelPrice");
    // The picker opens on the current day, which the tests see as 2026-03-05. All fill-ups here
    // are older, so the first calculation lists none.
    EXPECT_EQ(picker->date(), QDate(2026, 3, 5));
    EXPECT_EQ(picker->displayFormat(), QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(context->session.ActiveModule, QStringLiteral("fuelprice"));

    // With today's date nothing of the past is listed.
    click("btnCalculateFuelPrice");
    EXPECT_EQ(rowsDrawn("DBGrid53"), 0);

    picker->setDate(QDate(2024, 1, 1));
    click("btnCalculateFuelPrice");
    // Three fill-ups give two rows, since Shell's 1.50 of March is replaced by its 1.62 of May.
    ASSERT_EQ(rowsDrawn("DBGrid53"), 2);
    QStringList rows;
    for (int r = 0; r < 2; ++r)
        rows << cell("DBGrid53", r, 0) + QLatin1Char('|') + cell("DBGrid53", r, 3) +
                    QLatin1Char('|') + cell("DBGrid53", r, 7);
    rows.sort();
    // Sorted because the grid's order is not part of the test, and passed through onThisDesktop so
    // that the numbers match the desktop's way of writing them.
    EXPECT_EQ(rows, onThisDesktop(QStringList{QStringLiteral("Aral|2024-04-01|1.58"),
                                              QStringLiteral("Shell|2024-05-02|1.62")}));

    // Only the Main page's vehicle.
    named<QCheckBox>("cbFuelPrice")->setChecked(true);
    // Ticking the box alone is not relied on; the list is calculated again. Aral's only price came
    // from CAR-2 and drops out.
    click("btnCalculateFuelPrice");
    ASSERT_EQ(rowsDrawn("DBGrid53"), 1);
    EXPECT_EQ(cell("DBGrid53", 0, 0), QStringLiteral("Shell"));
    EXPECT_EQ(cell("DBGrid53", 0, 2), QStringLiteral("VAN-1"));

    // Entering the page again empties the list.
    clickRibbon("mbtn24");
    // The result of an earlier calculation must not stay beside a picker that may since have been
    // reset.
    EXPECT_EQ(rowsDrawn("DBGrid53"), 0);
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(FuelAnalysisWindowTest, ThePriceDateFollowsTheProgramsDateFormat) {
    start(QSize(1280, 768));
    login();
    // In the first row the default switch wins over the stored format. In the last, lower-case dd
    // is not recognised as day first, so the order falls back to month first while the slash is
    // kept.
    const struct {
        bool useDefault;
        const char* format;
        const char* separator;
        const char* expected;
    } cases[] = {
        {true, "MM/DD/YYYY", "/", "yyyy-MM-dd"},
        {false, "YYYY.MM.DD", ".", "yyyy.MM.dd"},
        {false, "DD/MM/YYYY", "/", "dd/MM/yyyy"},
        {false, "MM-DD-YYYY", "-", "MM-dd-yyyy"},
        // Only an upper-case first letter names the order; the separator is taken.
        {false, "dd/mm/yyyy", "/", "MM/dd/yyyy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        context->ini.set(keys::UseDefaultDateFormat, c.useDefault);
        context->ini.set(keys::DefaultDateFormat, QLatin1String(c.format));
        context->ini.set(keys::DefaultDateSeparatorFormat, QLatin1String(c.separator));
        // The settings change while the program runs, and entering the page again is enough to
        // apply them; no restart or new login takes place.
        clickRibbon("mbtn24");
        auto* picker = named<QDateEdit>("dpFuelPrice");
        EXPECT_EQ(picker->displayFormat(), QLatin1String(c.expected));
        EXPECT_EQ(picker->date(), QDate(2026, 3, 5));
    }
}

TEST_F(FuelAnalysisWindowTest, TankContentIsDrawnAsAPie) {
    exec("INSERT INTO FUEL (VEHICLEID, DATE, PRODUCT, QUANTITY, FULL) VALUES"
         " ('VAN-1', '2024-01-01', 'E5', 30, 0),"
         " ('VAN-1', '2024-01-02', 'E10', 40, 1),"
         " ('VAN-1', '2024-01-03', 'E5', 25, 0)");
    start(QSize(1280, 768));
    login();
    clickRibbon("btnReports");
    ASSERT_EQ(page(), QStringLiteral("tab46"));
    auto* chart = named<QChartView>("Chart5");
    auto* noTank = named<QLabel>("notankdata");
    click("btnRunFuelContent");
    EXPECT_EQ(slices(), (QStringList{QStringLiteral("E10 40=40"), QStringLiteral("?? 10=10"),
                                     QStringLiteral("E5 50=50")}));
    EXPECT_FALSE(noTank->isVisible());
    ASSERT_TRUE(chart->isVisible());
    // Drawing the visible chart into a picture makes sure it really renders.
    EXPECT_FALSE(chart->grab().isNull());

    // A full tank of E10 leaves nothing else.
    exec("INSERT INTO FUEL (VEHICLEID, DATE, PRODUCT, QUANTITY, FULL) VALUES"
         " ('VAN-1', '2024-01-04', 'E10', 50, 1)");
    click("btnRunFuelContent");
    // 50 litres into a 50 litre tank marked full leave no remainder, so the unknown share and the
    // E5 disappear.
    EXPECT_EQ(slices(), QStringList{QStringLiteral("E10 100=100")});

    // A quantity that is no number ends the run; the pie stays.
    exec("INSERT INTO FUEL (VEHICLEID, DATE, PRODUCT, QUANTITY, FULL) VALUES"
         " ('VAN-1', '2024-01-05', 'E5', 'lots', 0)");
    dialogs.expectMessage(QStringLiteral("ERROR"), {});
    click("btnRunFuelContent");
    // The error report names the handler in which the run ended.
    EXPECT_EQ(context->report.CalledBy(), QStringLiteral("btnRunFuelContentClick"));
    // The old slices survive because the bad quantity stops the run before the pie is changed.
    EXPECT_EQ(slices(), QStringList{QStringLiteral("E10 100=100")});

    // Without a tank capacity the pie is empty and the note shows.
    exec("UPDATE VEHICLE SET FUELTANK = NULL WHERE IDNAME = 'VAN-1'");
    // The bad quantity is still stored, but no error is expected this time: without a capacity the
    // fill-ups are not read at all.
    click("btnRunFuelContent");
    EXPECT_TRUE(slices().isEmpty());
    EXPECT_TRUE(noTank->isVisible());
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(FuelAnalysisWindowTest, TankContentNeedsAVehicle) {
    // Emptied before start, so login has no vehicle to pick and the current vehicle stays unset.
    exec("DELETE FROM VEHICLE");
    start(QSize(1280, 768));
    login();
    dialogs.expectMessage(QStringLiteral("Vehicle"), QStringLiteral("Please select a vehicle!"));
    clickRibbon("btnReports");
    // The check comes before the page is opened, so the user stays where they were.
    EXPECT_NE(page(), QStringLiteral("tab46"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
