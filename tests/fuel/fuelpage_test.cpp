#include "fuel/fuelpage.h"

#include "base/odometer.h"
#include "core/numberformat.h"
#include "data/dataset.h"
#include "support/desktopformats.h"
#include "support/fakeshell.h"
#include "support/pagetest.h"
#include "support/qtprinters.h"
#include "ui/widgets/dateedit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <sqlite3.h>

#include <functional>

namespace {

class CountingOnlineDatabase : public OnlineVehicleDatabase {
public:
    void onlinedbbtnClick() override { ++opened; }
    int opened = 0;
};

// TRUCK-1 burns Diesel in l/100 km with alarms below 7 and above 9.5; the
// part stock holds the fuel row 17 (850 at 1.45), an empty fuel row 18 and
// the oil row 19, which is no fuel.
class FuelPageTest : public PageTest {
protected:
    FuelPageTest() {
        working().vehicle = QStringLiteral("TRUCK-1");
        working().box.odometer = QStringLiteral("11000");
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', 'Diesel', 1), "
             "('17', 'Shell', 1), ('20', 'Premium', 1)");
        exec("INSERT INTO VEHICLE (IDNAME, ACTIVE, FUELTYPE1, CONSUMPTION, CO2, ALARM1, ALARM2) "
             "VALUES ('TRUCK-1', 1, 'Diesel', 2, 3, 7, 9.5)");
        exec("INSERT INTO PART (PARTNUMBER, NAME) VALUES ('DSL01', 'Diesel'), "
             "('DSL02', 'Diesel'), ('OIL1', 'Oil')");
        exec("INSERT INTO PARTINVENTORY (ID, PARTNUMBER, NAME, INSTOCK, UNITPRICE, FUEL) VALUES "
             "(17, 'DSL01', 'Diesel', 850, 1.45, 1), (18, 'DSL02', 'Diesel', 0, 1.5, 1), "
             "(19, 'OIL1', 'Oil', 40, 9, 0)");
    }

    // Opens the page on the vehicle's fill-ups as the Fuel module does, in
    // the order `order` ("" or " ORDER BY DATE").
    void openPage(const char* order = "") {
        openProgram({"tblFuel", "tblPartInventory", "qryServicePart", "tblMovement"});
        context->ini.set(keys::UploadFuelData, false);
        Dataset& fuel = context->db.dataset(u"tblFuel");
        fuel.close();
        fuel.setSql(QStringLiteral("SELECT * FROM FUEL WHERE VEHICLEID=:vehicle") +
                        QString::fromLatin1(order),
                    {{QStringLiteral(":vehicle"), Value(working().vehicle)}});
        fuel.open(context->db.connection());
        page = std::make_unique<FuelPage>(*context, shell, &online);
        page->LoadFuelLists();
    }

    QPushButton* button(const char* name) const {
        auto* b = page->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // A text of the test, written as on an English desktop, as the desktop
    // in force writes it.
    QString local(const char* text) const { return onThisDesktop(QString::fromUtf8(text)); }
    QString text(const char* control) const {
        return FieldBinder::controlText(page->findChild<QWidget*>(QString::fromLatin1(control)));
    }
    bool enabled(const char* control) const {
        return page->findChild<QWidget*>(QString::fromLatin1(control))->isEnabled();
    }
    Dataset& fuel() const { return context->db.dataset(u"tblFuel"); }

    // New with the six key controls filled in.
    void newFillUp(const char* odometer, const char* quantity, const char* cost) {
        button("btnNewFuel")->click();
        typeText(*page, "dbfuelodometer", local(odometer));
        pickValue(*page, "dbfueltype", QStringLiteral("Diesel"));
        pickValue(*page, "dbfuelbrand", QStringLiteral("Shell"));
        pickValue(*page, "dbfuelproduct", QStringLiteral("Premium"));
        typeText(*page, "dbfuelquantity", local(quantity));
        typeText(*page, "dbfuelcost", local(cost));
    }
    // A new fill-up of `quantity` taken from the stock row 17.
    void newFillUpFromStock(const char* quantity) {
        newFillUp("12500", quantity, "0");
        page->findChild<QCheckBox*>(QStringLiteral("dbfuelfromstock"))->click();
        pickValue(*page, "dbfuelstock", QStringLiteral("17-DSL01-850-Diesel"));
    }
    QString inStock() {
        return query(QStringLiteral("SELECT INSTOCK FROM PARTINVENTORY WHERE ID=17"));
    }
    QString count(const char* table) {
        return query(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table));
    }
    void selectOdometer(double odometer) {
        for (int r = 0; r < fuel().recordCount(); ++r) {
            if (fuel().row(r).value(u"ODOMETER").toDouble(0) == odometer)
                return clickGridRow(*page->DBGrid2, r);
        }
        FAIL() << "no fill-up at " << odometer;
    }

    FakeShell shell;
    CountingOnlineDatabase online;
    std::unique_ptr<FuelPage> page;
};

// A typed text the fill-up cannot take is named with the format expected;
// the form keeps it, the record stays new and nothing is written.
TEST_F(FuelPageTest, ATextThatIsNoDateOrNumberIsNamedWithTheFormatExpected) {
    openPage();
    struct Case {
        const char* control;
        const char* caption;
        QString typed;
        QString format;
    };
    const Case cases[] = {
        {"dbfueldate", "Date", QStringLiteral("2027-03-31"),
         DateEdit::formatHint(&context->formats, &context->texts)},
        {"dbfuelquantity", "Quantity", QStringLiteral("12 litres"),
         FloatToStr(1234.5, context->formats)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        newFillUp("12500", "40", "60");
        typeText(*page, c.control, c.typed);
        dialogs.expectMessage(QStringLiteral("User input"),
                              QStringLiteral("Incorrect value in \"%1\": \"%2\"! Please use this "
                                             "format: %3")
                                  .arg(QLatin1String(c.caption), c.typed, c.format));
        button("btnSaveFuel")->click();
        EXPECT_EQ(text(c.control), c.typed);
        EXPECT_TRUE(page->creating());
        EXPECT_EQ(count("FUEL"), QStringLiteral("0"));
        button("btnCancelFuel")->click();
    }
}

TEST_F(FuelPageTest, SaveRefusesInTheOrderRightsVehicleRequiredFieldsNothingWritten) {
    openPage();
    struct Case {
        const char* name;
        const char* emptyControl; // typed empty after the fill-in; "" none
        const char* rights;
        const char* vehicle;
        const char* caption;
        QString message;
    };
    const Case cases[] = {
        {"no save right", "dbfuelcost", ",N,", "TRUCK-1", "Permission checking",
         QStringLiteral("You have no right to save!")},
        {"no vehicle", "dbfuelcost", "", "", "Data Management",
         QStringLiteral("Please select a vehicle!")},
        {"odometer", "dbfuelodometer", "", "TRUCK-1", "Error", missingData({"Odometer"})},
        {"quantity", "dbfuelquantity", "", "TRUCK-1", "Error", missingData({"Quantity"})},
        {"cost", "dbfuelcost", "", "TRUCK-1", "Error", missingData({"Cost"})},
    };
    newFillUp("12500", "40", "60");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context->session.UserRights = QString::fromLatin1(c.rights);
        working().vehicle = QString::fromLatin1(c.vehicle);
        typeText(*page, c.emptyControl, QString());
        dialogs.expectMessage(QString::fromLatin1(c.caption), c.message);
        button("btnSaveFuel")->click();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_TRUE(page->creating());
        EXPECT_EQ(count("FUEL"), QStringLiteral("0"));
        typeText(*page, c.emptyControl, QStringLiteral("1"));
    }
    working().vehicle = QStringLiteral("TRUCK-1");
    context->session.UserRights.clear();

    // Lookups left empty are refused as well.
    button("btnCancelFuel")->click();
    button("btnNewFuel")->click();
    typeText(*page, "dbfuelodometer", QStringLiteral("12500"));
    pickValue(*page, "dbfueltype", QStringLiteral("Diesel"));
    typeText(*page, "dbfuelquantity", QStringLiteral("40"));
    typeText(*page, "dbfuelcost", QStringLiteral("60"));
    dialogs.expectMessage(QStringLiteral("Error"), missingData({"Fuel Brand", "Product"}));
    button("btnSaveFuel")->click();
    EXPECT_EQ(count("FUEL"), QStringLiteral("0"));
}

// An odometer or quantity below 0 or above 10^9 is a typing error: Save
// refuses it before anything is written and puts the focus on its control.
TEST_F(FuelPageTest, OdometerAndQuantityOutsideZeroToABillionAreRefused) {
    openPage();
    page->show();
    page->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), page.get());
    const char* const values[] = {"-1", "0", "1000000000", "1000000001", "12500"};
    for (const char* control : {"dbfuelodometer", "dbfuelquantity"}) {
        for (const char* value : values) {
            SCOPED_TRACE(QStringLiteral("%1 %2")
                             .arg(QLatin1String(control), QLatin1String(value))
                             .toStdString());
            const bool odometer = QByteArray(control) == "dbfuelodometer";
            const bool outOfRange =
                QByteArray(value) == "-1" || QByteArray(value) == "1000000001";
            // A cost of 60 paid for no fuel.
            const bool noFuel = !odometer && QByteArray(value) == "0";
            const bool refused = outOfRange || noFuel;
            exec("DELETE FROM FUEL");
            forgetReadings();
            button("btnCancelFuel")->click();
            newFillUp(odometer ? value : "12500", odometer ? "40" : value, "60");
            page->findChild<QWidget*>(QStringLiteral("dbfuelcost"))->setFocus();
            if (outOfRange)
                dialogs.expectMessage(
                    QStringLiteral("User input"),
                    QStringLiteral("The value %1 in \"%2\" is out of range! Please give a "
                                   "number from 0 to 1000000000.")
                        .arg(QLatin1String(value), QLatin1String(odometer ? "Odometer" : "Quantity")));
            if (noFuel)
                dialogs.expectMessage(QStringLiteral("User input"),
                                      QStringLiteral("The value 0 in \"Quantity\" is out of "
                                                     "range! Please give a number above 0."));
            button("btnSaveFuel")->click();
            EXPECT_EQ(dialogs.pending(), 0u);
            EXPECT_EQ(page->creating(), refused);
            EXPECT_EQ(count("FUEL"), QLatin1String(refused ? "0" : "1"));
            if (refused) {
                EXPECT_EQ(QApplication::focusWidget(),
                          page->findChild<QWidget*>(QString::fromLatin1(control)));
                EXPECT_TRUE(newReadings().empty());
            }
        }
    }
}

TEST_F(FuelPageTest, DistanceDistributionMustFitIntoTheMileage) {
    openPage();
    newFillUp("12500", "40", "60");
    typeText(*page, "dbfuelmileage", QStringLiteral("50"));
    typeText(*page, "dbfueluphill", QStringLiteral("30"));
    typeText(*page, "dbfuelcapital", QStringLiteral("25"));
    dialogs.expectMessage(QStringLiteral("Error"),
                          QStringLiteral("Total amount of mileage distribution is more than the "
                                         "mileage value! Please correct!"));
    button("btnSaveFuel")->click();
    EXPECT_EQ(count("FUEL"), QStringLiteral("0"));
    EXPECT_TRUE(page->creating());

    // An empty mileage is not compared; empty account and state stay NULL.
    typeText(*page, "dbfuelmileage", QString());
    button("btnSaveFuel")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(page->creating());
    EXPECT_EQ(
        query(QStringLiteral("SELECT UPHILL||'/'||CAPITAL||'/'||COALESCE(MILEAGE,'-')||'/'||"
                             "(ACCOUNT IS NULL)||(STATE IS NULL)||(DRIVER IS NULL) FROM FUEL")),
        QStringLiteral("30.0/25.0/-/111"));
    EXPECT_EQ(newReadings(), QStringList{QStringLiteral("TRUCK-1/12500/Fuel")});
    // The Main page's box summarises the readings again after the save.
    EXPECT_EQ(working().box,
              (odoregister::BoxTexts{"0", "12500", "source:  Fuel", "12500", "source:  Fuel"}));
}

TEST_F(FuelPageTest, MileageIsProposedFromTheEarlierFillUp) {
    openPage();
    // The vehicle's first fill-up: "0", typed by the user.
    button("btnNewFuel")->click();
    EXPECT_FALSE(enabled("dbfuelmileage"));
    typeText(*page, "dbfuelodometer", QStringLiteral("12000"));
    EXPECT_EQ(text("dbfuelmileage"), QStringLiteral("0"));
    EXPECT_TRUE(enabled("dbfuelmileage"));
    button("btnCancelFuel")->click();

    exec("INSERT INTO FUEL (VEHICLEID, ODOMETER) VALUES ('TRUCK-1', 12000)");
    button("btnRefreshFuel")->setEnabled(true);
    button("btnRefreshFuel")->click();
    button("btnNewFuel")->click();
    typeText(*page, "dbfuelodometer", QStringLiteral("12500"));
    EXPECT_EQ(text("dbfuelmileage"), QStringLiteral("500"));
    EXPECT_FALSE(enabled("dbfuelmileage"));
    EXPECT_EQ(fuel().value(u"MILEAGE"), Value(500.0));
}

TEST_F(FuelPageTest, CalculatorsFormatWithTheDefaultDecimalAndKeepFieldsOnErrors) {
    openPage();
    newFillUp("12500", "40", "0");
    typeText(*page, "dbfuelunitprice", local("1.5"));
    button("btncalcfuelcost")->click();
    EXPECT_EQ(text("dbfuelcost"), local("60.00"));
    EXPECT_EQ(fuel().value(u"COST"), Value(60.0));

    typeText(*page, "dbfuelunitprice", local("1.25"));
    button("btncalcfuelquantity")->click();
    EXPECT_EQ(text("dbfuelquantity"), local("48.00"));
    button("btncalcfuelunitprice")->click();
    EXPECT_EQ(text("dbfuelunitprice"), local("1.25"));
    // An empty amount computes nothing and tells nothing.
    typeText(*page, "dbfuelcost", QString());
    button("btncalcfuelquantity")->click();
    EXPECT_EQ(text("dbfuelquantity"), local("48.00"));
    EXPECT_TRUE(dialogs.shown().empty());
}

// A text that is no number in the program's format and a divisor of 0 are
// the user's to mend: the "=" buttons tell them in plain words under "User
// input", naming the field as the form shows it, never with the error
// report; the field the button fills and the fill-up keep what they held.
TEST_F(FuelPageTest, CalculatorsRefuseABadAmountNamingItsFieldAndWriteNothing) {
    exec("INSERT INTO FUEL (VEHICLEID, FUELTYPE, BRAND, PRODUCT, DATE, ODOMETER, QUANTITY, "
         "UNITPRICE, COST, MILEAGE, FULL) VALUES "
         "('TRUCK-1', 'Diesel', 'Shell', 'Premium', '2026-01-01', 10000, 40, 1.5, 60, 0, 1)");
    openPage();
    const struct {
        const char* name;
        const char* control;
        const char* typed;
        const char* button;
        const char* result; // the field the button fills
        const char* message;
    } cases[] = {
        {"a comma where the decimal sign is a point", "dbfuelquantity", "40,5", "btncalcfuelcost",
         "COST", R"(Incorrect value in "Quantity": "40,5"! Please use this format: 1234.5)"},
        {"a unit price that is no number", "dbfuelunitprice", "abc", "btncalcfuelcost", "COST",
         R"(Incorrect value in "Unitprice": "abc"! Please use this format: 1234.5)"},
        {"a cost that is no number", "dbfuelcost", "60 EUR", "btncalcfuelunitprice", "UNITPRICE",
         R"(Incorrect value in "Cost": "60 EUR"! Please use this format: 1234.5)"},
        {"a unit price of 0", "dbfuelunitprice", "0", "btncalcfuelquantity", "QUANTITY",
         R"(The value 0 in "Unitprice" is out of range! Please give a number above 0.)"},
        {"a quantity of 0.0", "dbfuelquantity", "0.0", "btncalcfuelunitprice", "UNITPRICE",
         R"(The value 0 in "Quantity" is out of range! Please give a number above 0.)"},
        {"an odometer with a comma", "dbfuelodometer", "10000,5", "btncalcfuelmileage", "MILEAGE",
         R"(Incorrect value in "Odometer": "10000,5"! Please use this format: 1234.5)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        selectOdometer(10000);
        ASSERT_FALSE(fuel().isEditing());
        const Value before = fuel().value(QString::fromLatin1(c.result));
        // Typing the odometer proposes the mileage quietly: nothing yet.
        const std::size_t told = dialogs.shown().size();
        typeText(*page, c.control, local(c.typed));
        EXPECT_EQ(dialogs.shown().size(), told);
        dialogs.expectMessage(QStringLiteral("User input"), local(c.message));
        button(c.button)->click();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(fuel().value(QString::fromLatin1(c.result)), before);
        button("btnCancelFuel")->click();
    }
    EXPECT_EQ(query(QStringLiteral("SELECT QUANTITY || '|' || UNITPRICE || '|' || COST || '|' || "
                                   "MILEAGE FROM FUEL")),
              QStringLiteral("40.0|1.5|60.0|0.0"));
}

TEST_F(FuelPageTest, FillUpFromStockIsBookedOnceWithItsRows) {
    openPage();
    context->ini.set(keys::SavePartMovements, true);
    newFillUp("12500", "40", "0");
    page->findChild<QCheckBox*>(QStringLiteral("dbfuelfromstock"))->click();
    EXPECT_EQ(page->findChild<LookupCombo*>(QStringLiteral("dbfuelstock"))->offered(),
              QStringList{QStringLiteral("17-DSL01-850-Diesel")});
    EXPECT_FALSE(enabled("dbfueldealer"));
    EXPECT_FALSE(enabled("dbfuelcost"));
    pickValue(*page, "dbfuelstock", QStringLiteral("17-DSL01-850-Diesel"));
    EXPECT_EQ(text("dbfuelunitprice"), local("1.45"));
    EXPECT_EQ(text("dbfuelcost"), local("58.00"));

    button("btnSaveFuel")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(inStock(), QStringLiteral("810"));
    EXPECT_EQ(query(QStringLiteral("SELECT FROMSTOCK||STOCKOK||'/'||STOCKID||'/'||COST FROM FUEL")),
              QStringLiteral("11/17-DSL01-850-Diesel/58.0"));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*)||'/'||QUANTITY||'/'||TOTALPRICE||'/'||"
                                   "(SID=(SELECT ID FROM FUEL)) FROM PARTUSED")),
              QStringLiteral("1/40.0/58.0/1"));
    EXPECT_EQ(
        query(QStringLiteral("SELECT COUNT(*)||'/'||CLOSED||'/'||\"FROM\"||'/'||\"TO\"||'/'||MID"
                             " FROM MOVEMENT")),
        QStringLiteral("1/1/Part stock/Fuel/8"));
    // The stock list, out of sight, shows the booking once it is shown.
    Dataset& stock = context->db.dataset(u"tblPartInventory");
    EXPECT_TRUE(stock.refreshIfStale());
    EXPECT_EQ(stock.row(0).value(u"INSTOCK"), Value(810.0));
    EXPECT_EQ(fuel().value(u"ID").toString(), query(QStringLiteral("SELECT ID FROM FUEL")));

    // The booked fill-up locks its stock, quantity and price; saving it again
    // books nothing more.
    clickGridRow(*page->DBGrid2, 0);
    for (const char* control :
         {"dbfuelfromstock", "dbfuelstock", "dbfuelquantity", "dbfuelunitprice", "dbfuelcost"})
        EXPECT_FALSE(enabled(control)) << control;
    auto* note = page->findChild<QPlainTextEdit*>(QStringLiteral("dbfuelnote"));
    note->setPlainText(QStringLiteral("checked"));
    button("btnSaveFuel")->click();
    EXPECT_EQ(query(QStringLiteral("SELECT NOTE FROM FUEL")), QStringLiteral("checked"));
    EXPECT_EQ(inStock(), QStringLiteral("810"));
    EXPECT_EQ(count("PARTUSED"), QStringLiteral("1"));
    EXPECT_EQ(count("MOVEMENT"), QStringLiteral("1"));
}

TEST_F(FuelPageTest, StockRefusalsAndFailuresLeaveStockAndFillUpsUnchanged) {
    openPage();
    // Too little in stock.
    newFillUpFromStock("900");
    dialogs.expectMessage(QStringLiteral("Error"),
                          QStringLiteral("Fuel quantity is not enough in the selected inventory "
                                         "stock! Fill-up is not possible!"));
    button("btnSaveFuel")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    // No stock chosen.
    typeText(*page, "dbfuelquantity", QStringLiteral("40"));
    page->findChild<LookupCombo*>(QStringLiteral("dbfuelstock"))->showValue(QString());
    dialogs.expectMessage(QStringLiteral("Error"), missingData({"Own stock"}));
    button("btnSaveFuel")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(inStock(), QStringLiteral("850"));
    EXPECT_EQ(count("FUEL"), QStringLiteral("0"));

    // A write that fails halfway takes nothing with it.
    pickValue(*page, "dbfuelstock", QStringLiteral("17-DSL01-850-Diesel"));
    exec("CREATE TRIGGER refuse BEFORE INSERT ON PARTUSED BEGIN SELECT RAISE(ABORT, 'no'); END");
    dialogs.expectMessage({}, {}); // the error report
    button("btnSaveFuel")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(inStock(), QStringLiteral("850"));
    EXPECT_EQ(count("FUEL"), QStringLiteral("0"));
    EXPECT_EQ(count("PARTUSED"), QStringLiteral("0"));
    EXPECT_TRUE(page->creating());

    // Once the obstacle is gone the same fill-up is booked once.
    exec("DROP TRIGGER refuse");
    button("btnSaveFuel")->click();
    EXPECT_EQ(inStock(), QStringLiteral("810"));
    EXPECT_EQ(count("FUEL"), QStringLiteral("1"));
    EXPECT_EQ(count("PARTUSED"), QStringLiteral("1"));
    EXPECT_EQ(count("MOVEMENT"), QStringLiteral("0")); // SavePartMovements is off
}

TEST_F(FuelPageTest, SaveRecomputesResortsByOdometerAndRaisesTheAlarm) {
    exec("INSERT INTO FUEL (VEHICLEID, FUELTYPE, BRAND, PRODUCT, DATE, ODOMETER, QUANTITY, "
         "COST, FULL) VALUES "
         "('TRUCK-1', 'Diesel', 'Shell', 'Premium', '2026-01-03', 10000, 40, 60, 1), "
         "('TRUCK-1', 'Diesel', 'Shell', 'Premium', '2026-01-02', 10500, 35, 52.5, 1), "
         "('TRUCK-1', 'Diesel', 'Shell', 'Premium', '2026-01-01', 11000, 50, 75, 1)");
    openPage(" ORDER BY DATE");
    selectOdometer(10500);
    const QString id = fuel().value(u"ID").toString();
    typeText(*page, "dbfuelquantity", QStringLiteral("30"));
    EXPECT_TRUE(button("btnSaveFuel")->isEnabled());
    button("btnSaveFuel")->click();
    EXPECT_EQ(dialogs.pending(), 0u);

    // 500 km on 30 l: 6 l/100 km, below the alarm's 7.
    EXPECT_EQ(query(QStringLiteral("SELECT CONSUMPTION FROM FUEL WHERE ID=") + id),
              QStringLiteral("6"));
    QStringList order;
    for (int r = 0; r < fuel().recordCount(); ++r)
        order << fuel().row(r).value(u"ODOMETER").toString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("10000"), QStringLiteral("10500"),
                                  QStringLiteral("11000")}));
    EXPECT_EQ(fuel().value(u"ID").toString(), id);
    EXPECT_EQ(fuel().value(u"CONSUMPTION"), Value(6.0));
    EXPECT_TRUE(page->popupnote1->isVisible());
    EXPECT_EQ(page->popupnote1->findChild<QLabel*>(QStringLiteral("popupnote1title"))->text(),
              QStringLiteral("Alarm"));
    EXPECT_EQ(page->popupnote1->findChild<QLabel*>(QStringLiteral("popupnote1text"))->text(),
              QStringLiteral("Fuel consumption is less than defined in the alarm setting!"));
    EXPECT_FALSE(page->popupnote2->isVisible());
    EXPECT_EQ(text("fueltype1"), QStringLiteral("Diesel"));
    EXPECT_EQ(text("usedquantity1"), local("120.00"));
    EXPECT_EQ(text("avgconsumption1"), local("8.00")); // (6 + 10) / 2
    EXPECT_FALSE(button("btnSaveFuel")->isEnabled());
    EXPECT_TRUE(button("btnNewFuel")->isEnabled());
    // 10500 is below the Main page's 11000: no reading.
    EXPECT_TRUE(newReadings().empty());

    // Decimals chosen on the Settings page show as soon as the page is shown
    // again, without another save.
    context->ini.set(keys::DefaultDecimal, QStringLiteral("0.000"));
    page->hide();
    page->show();
    EXPECT_EQ(text("usedquantity1"), local("120.000"));
    EXPECT_EQ(text("avgconsumption1"), local("8.000"));
    EXPECT_EQ(text("usedquantity2"), QString());
}

// A new fill-up is computed from the last full fill-ups before it: what
// lies further back is not read and written again with every save, however
// long the history. (A stale figure planted there shows whether it was.)
TEST_F(FuelPageTest, ANewFillUpIsComputedFromTheLastFullFillUpsNotTheWholeHistory) {
    exec("INSERT INTO FUEL (VEHICLEID, FUELTYPE, BRAND, PRODUCT, DATE, ODOMETER, QUANTITY, "
         "COST, FULL) VALUES "
         "('TRUCK-1', 'Diesel', 'Shell', 'Premium', '2026-01-01', 10000, 40, 60, 1), "
         "('TRUCK-1', 'Diesel', 'Shell', 'Premium', '2026-01-02', 10500, 35, 52.5, 1), "
         "('TRUCK-1', 'Diesel', 'Shell', 'Premium', '2026-01-03', 11000, 50, 75, 1), "
         "('TRUCK-1', 'Diesel', 'Shell', 'Premium', '2026-01-04', 11500, 40, 60, 1)");
    openPage();
    const auto saveFull = [&](const char* odometer) {
        newFillUp(odometer, "45", "67.5");
        auto* full = page->findChild<QCheckBox*>(QStringLiteral("dbfuelfull"));
        ASSERT_NE(full, nullptr);
        if (!full->isChecked())
            full->click();
        button("btnSaveFuel")->click();
        ASSERT_EQ(dialogs.pending(), 0u);
    };
    saveFull("12000");
    EXPECT_EQ(query(QStringLiteral("SELECT CONSUMPTION FROM FUEL WHERE ODOMETER=10500")),
              QStringLiteral("7"));
    exec("UPDATE FUEL SET CONSUMPTION = 99 WHERE ODOMETER = 10500");

    saveFull("12500");
    EXPECT_EQ(query(QStringLiteral("SELECT CONSUMPTION FROM FUEL WHERE ODOMETER=12500")),
              QStringLiteral("9"));
    EXPECT_EQ(query(QStringLiteral("SELECT CONSUMPTION FROM FUEL WHERE ODOMETER=10500")),
              QStringLiteral("99"));
}

// Only a set up online database server makes a save ask for the upload.
TEST_F(FuelPageTest, UploadIsOfferedWhenConfigured) {
    openPage();
    const struct {
        bool setting;
        const char* server;
        Dialogs::Button answer;
        int opened;
    } cases[] = {{false, "ftp://127.0.0.1/webdb.db3", Dialogs::None, 0},
                 {true, "", Dialogs::None, 0},
                 {true, "  ", Dialogs::None, 0},
                 {true, "ftp://127.0.0.1/webdb.db3", Dialogs::No, 0},
                 {true, "ftp://127.0.0.1/webdb.db3", Dialogs::Yes, 1}};
    for (const auto& c : cases) {
        online.opened = 0;
        context->ini.set(keys::UploadFuelData, c.setting);
        context->ini.set(keys::OnlineDbUrl, QString::fromLatin1(c.server));
        newFillUp("12500", "40", "60");
        if (c.answer != Dialogs::None)
            dialogs.expectMessage(QStringLiteral("Online Database"), {}, c.answer);
        button("btnSaveFuel")->click();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(online.opened, c.opened);
    }
    EXPECT_EQ(count("FUEL"), QStringLiteral("5"));
}

TEST_F(FuelPageTest, DeleteOfTheOnlyFillUpEmptiesTheSummary) {
    exec("INSERT INTO FUEL (VEHICLEID, FUELTYPE, ODOMETER, QUANTITY, FULL) VALUES "
         "('TRUCK-1', 'Diesel', 10000, 40, 1)");
    exec("INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
         "('TRUCK-1', 10000, '2026-01-01', 'Fuel')");
    openPage();
    page->FuelStat();
    EXPECT_EQ(working().box.odometer, QStringLiteral("10000"));
    odoregister::BoxTexts emptied = working().box;
    clickGridRow(*page->DBGrid2, 0);
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::Yes);
    button("btnDeleteFuel")->click();
    EXPECT_EQ(count("FUEL"), QStringLiteral("0"));
    EXPECT_EQ(page->fuelSummary().odometer, QStringLiteral("0"));
    EXPECT_EQ(text("fueltype1"), QStringLiteral("Diesel"));
    EXPECT_EQ(text("usedquantity1"), QString());
    EXPECT_EQ(text("avgconsumption1"), QString());
    // The box shows the emptied fill-up summary; the readings are not
    // summarised again, so the rest of the box keeps its texts.
    emptied.odometer = emptied.firstodometer = emptied.covereddistance = QStringLiteral("0");
    emptied.actualodosource = emptied.firstodosource = QStringLiteral("...");
    EXPECT_EQ(working().box, emptied);
}

} // namespace

namespace {

// The Main page box shows the fill-up summary the save itself produces; the
// saved fill-up is still compared with the odometer shown before it, so a new
// highest fill-up becomes a reading.
TEST_F(FuelPageTest, NewHighestFillUpIsRegisteredAlthoughTheSummaryShowsIt) {
    exec("INSERT INTO FUEL (VEHICLEID, FUELTYPE, BRAND, PRODUCT, DATE, ODOMETER, QUANTITY, "
         "COST, FULL) VALUES "
         "('TRUCK-1', 'Diesel', 'Shell', 'Premium', '2026-01-01', 10000, 40, 60, 1), "
         "('TRUCK-1', 'Diesel', 'Shell', 'Premium', '2026-01-02', 10500, 35, 52.5, 1), "
         "('TRUCK-1', 'Diesel', 'Shell', 'Premium', '2026-01-03', 11000, 50, 75, 1)");
    openPage("");
    newFillUp("12500", "40", "60");
    button("btnSaveFuel")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(working().box.odometer, QStringLiteral("12500"));
    EXPECT_EQ(newReadings(), QStringList{QStringLiteral("TRUCK-1/12500/Fuel")});

    // A calculator's result on a stored fill-up is an edit Save can store.
    selectOdometer(10500);
    button("btncalcfuelunitprice")->click();
    EXPECT_TRUE(button("btnSaveFuel")->isEnabled());
    EXPECT_TRUE(button("btnCancelFuel")->isEnabled());
}

// The fill-up, its stock booking, the recomputation of the vehicle's
// fill-ups and the odometer reading are one commit: a commit that fails
// leaves none of them, and the page shows what the database holds.
TEST_F(FuelPageTest, AFillUpSaveIsOneCommit) {
    exec("INSERT INTO FUEL (VEHICLEID, FUELTYPE, BRAND, PRODUCT, DATE, ODOMETER, QUANTITY, "
         "COST, FULL) VALUES "
         "('TRUCK-1', 'Diesel', 'Shell', 'Premium', '2026-01-01', 10000, 40, 60, 1), "
         "('TRUCK-1', 'Diesel', 'Shell', 'Premium', '2026-01-02', 10500, 35, 52.5, 1)");
    openPage();
    // The box shows the fill-up summary the page reads: after the rollback
    // it no longer shows the reading rolled back.
    // The save writes the reading on the program's connection.
    Connection& db = context->db.connection();
    struct Commits {
        int count = 0;
        bool refuse = false;
    } commits;
    sqlite3_commit_hook(
        db.handle(),
        [](void* data) {
            auto* c = static_cast<Commits*>(data);
            ++c->count;
            return c->refuse ? 1 : 0; // non-zero turns the COMMIT into a ROLLBACK
        },
        &commits);
    const auto stored = [&] {
        return query(QStringLiteral("SELECT (SELECT COUNT(*) FROM FUEL) || '|' || "
                                    "(SELECT COUNT(*) FROM ODOREADING) || '|' || "
                                    "(SELECT INSTOCK FROM PARTINVENTORY WHERE ID=17) || '|' || "
                                    "(SELECT ifnull(CONSUMPTION, 'none') FROM FUEL WHERE "
                                    "ODOMETER=10500)"));
    };
    const QString before = stored();

    commits.refuse = true;
    newFillUpFromStock("40");
    dialogs.expectMessage({}, {}); // the error report
    button("btnSaveFuel")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(stored(), before);
    // The fill-up is still there to be saved again, as the user typed it.
    EXPECT_TRUE(page->creating());
    EXPECT_EQ(text("dbfuelquantity"), QStringLiteral("40"));
    EXPECT_EQ(text("dbfuelodometer"), QStringLiteral("12500"));

    commits.refuse = false;
    commits.count = 0;
    button("btnSaveFuel")->click();
    EXPECT_EQ(commits.count, 1);
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM FUEL")), QStringLiteral("3"));
    EXPECT_EQ(query(QStringLiteral("SELECT VEHICLEID || '/' || ODOMETER FROM ODOREADING")),
              QStringLiteral("TRUCK-1/12500.0"));
    EXPECT_EQ(inStock(), QStringLiteral("810"));
    EXPECT_NE(query(QStringLiteral("SELECT CONSUMPTION FROM FUEL WHERE ODOMETER=10500")),
              QStringLiteral("<null>"));
    sqlite3_commit_hook(db.handle(), nullptr, nullptr);
}

} // namespace
