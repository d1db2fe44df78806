// The tire pages as the user meets them: logged in, opened through the
// ribbon, in the real main window.
#include "app/workarea.h"
#include "support/qtprinters.h"
#include "support/windowtest.h"
#include "tires/wheelplan.h"
#include "ui/exchangedialog.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <optional>

namespace {

const QString kTire = QStringLiteral("Tire");

class TireWindowTest : public WindowTest {
protected:
    // VAN-1 picked on the Main page at login, BUS-2, and two tires in stock.
    void writeVehicles() {
        exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1), ('BUS-2', 1);"
             "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
             "('VAN-1', 1000, '2026-01-01', 'Fuel');"
             "INSERT INTO TIRES (ID, TIREID, PURDATE, PURPRICE) VALUES "
             "(1, 'T1', '2026-01-01', 80), (2, 'T2', '2026-01-01', 90)");
    }
    QStringList offered(const char* combo) {
        auto* c = named<QComboBox>(combo);
        QStringList items;
        for (int i = 0; i < c->count(); ++i) {
            if (!c->itemText(i).isEmpty())
                items << c->itemText(i);
        }
        return items;
    }
    // The colour the plan shows at the middle of a rectangle.
    QColor drawn(const QRect& at) {
        WheelPlan* plan = named<WheelPlan>("Image1");
        return plan->grab().toImage().pixelColor(at.center());
    }
    static bool tireGrey(const QColor& c) { return c == QColor(96, 96, 96); }
};

TEST_F(TireWindowTest, TheWheelPlanShowsTheConfigurationAndTheMountedTire) {
    writeVehicles();
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn33");
    ASSERT_EQ(page(), QStringLiteral("tab40"));
    // The first opening made the vehicle's configuration row.
    EXPECT_EQ(query(QStringLiteral("SELECT ENABLED1 || ENABLED2 || ENABLED3 || DUAL1 || DRIVE1 || "
                                   "STEER1 FROM TIRECONFIG WHERE VEHICLEID='VAN-1'")),
              QStringLiteral("110011"));
    EXPECT_EQ(rowsDrawn("DBGrid57"), 2);

    showTab("PageControl14", 1);
    EXPECT_TRUE(named<QCheckBox>("dbtireenabled2")->isChecked());
    EXPECT_FALSE(named<QCheckBox>("dbtireenabled3")->isChecked());
    for (int position : {1, 4, 5, 8})
        EXPECT_TRUE(tireGrey(drawn(WheelPlan::tireRect(position)))) << position;
    for (int position : {2, 3, 9, 12})
        EXPECT_FALSE(tireGrey(drawn(WheelPlan::tireRect(position)))) << position;
    EXPECT_EQ(drawn(WheelPlan::engineRect(1)), QColor(40, 160, 60));
    EXPECT_NE(drawn(WheelPlan::engineRect(2)), QColor(40, 160, 60));

    EXPECT_EQ(rowsDrawn("DBGrid63"), 2);
    clickRow("DBGrid63", 0);
    EXPECT_EQ(offered("cbmountposition"), (QStringList{QStringLiteral("1"), QStringLiteral("4"),
                                                       QStringLiteral("5"), QStringLiteral("8")}));
    EXPECT_EQ(editText("cbmountposition"), QStringLiteral("1"));
    ASSERT_TRUE(enabled("btnTireMount"));

    // Mount without odometer: nothing is stored.
    dialogs.expectMessage(kTire, QStringLiteral("Missing data"));
    click("btnTireMount");
    EXPECT_EQ(query(QStringLiteral("SELECT MOUNTED FROM TIRES WHERE ID=1")), QStringLiteral("0"));

    // A cost that is no number is told naming its field: nothing is stored.
    type("tiremountodometer", QStringLiteral("20000"));
    type("tiremountcost", QStringLiteral("15x"));
    dialogs.expectMessage(QStringLiteral("User input"),
                          QStringLiteral("Incorrect value in \"Mount - Cost\": \"15x\"! Please use "
                                         "this format: ") +
                              decimal("1234.5"));
    click("btnTireMount");
    EXPECT_EQ(query(QStringLiteral("SELECT MOUNTED FROM TIRES WHERE ID=1")), QStringLiteral("0"));
    EXPECT_TRUE(context->report.CalledBy().isEmpty());

    type("tiremountcost", QStringLiteral("15"));
    dialogs.expectMessage(kTire, QStringLiteral("Tire movement has been successfully saved!"));
    click("btnTireMount");
    EXPECT_EQ(query(QStringLiteral("SELECT MOUNTED || '/' || VEHICLE || '/' || POSITION FROM "
                                   "TIRES WHERE ID=1")),
              QStringLiteral("1/VAN-1/1"));
    // The second tire is offered the positions left.
    EXPECT_EQ(rowsDrawn("DBGrid63"), 1);
    clickRow("DBGrid63", 0);
    EXPECT_EQ(offered("cbmountposition"),
              (QStringList{QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("8")}));

    // The mounted tire is marked where it stands.
    showTab("PageControl15", 1);
    EXPECT_EQ(rowsDrawn("DBGrid64"), 1);
    clickRow("DBGrid64", 0);
    EXPECT_EQ(named<WheelPlan>("Image1")->marked(), 1);
    EXPECT_EQ(drawn(WheelPlan::markRect(1)), QColor(230, 0, 0));
    ASSERT_TRUE(enabled("btnTireDismount"));

    // Axle 1 cannot go while the tire stands on it.
    dialogs.expectMessage(kTire, QStringLiteral("Tires are mounted at the positions of this axle! "
                                                "Please dismount them first."));
    named<QCheckBox>("dbtireenabled1")->click();
    settle();
    EXPECT_TRUE(named<QCheckBox>("dbtireenabled1")->isChecked());
    EXPECT_TRUE(tireGrey(drawn(WheelPlan::tireRect(1))));

    type("tiredismountodometer", QStringLiteral("19999"));
    type("tiredismountcost", QStringLiteral("0"));
    dialogs.expectMessage(kTire,
                          QStringLiteral("Dismounting odometer is less than was at "
                                         "mounting! Please check the odometer values and "
                                         "try again! This tire movement will not be saved!"));
    click("btnTireDismount");
    EXPECT_EQ(query(QStringLiteral("SELECT MOUNTED FROM TIRES WHERE ID=1")), QStringLiteral("1"));

    type("tiredismountodometer", QStringLiteral("26000"));
    dialogs.expectMessage(kTire, QStringLiteral("Tire movement has been successfully saved!"));
    click("btnTireDismount");
    EXPECT_EQ(query(QStringLiteral("SELECT MILEAGE FROM TIRETRACK WHERE DISMOUNT=1")),
              QStringLiteral("6000"));
    EXPECT_EQ(rowsDrawn("DBGrid64"), 0);
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(TireWindowTest, AnUnsavedConfigurationOffersNoPositionUntilSaved) {
    writeVehicles();
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn33");
    showTab("PageControl14", 1);
    named<QCheckBox>("dbtiredual2")->click();
    settle();
    EXPECT_TRUE(tireGrey(drawn(WheelPlan::tireRect(6))));
    dialogs.expectMessage(kTire, QStringLiteral("Tire configuration needs to be saved!"));
    clickRow("DBGrid63", 0);
    EXPECT_TRUE(offered("cbmountposition").isEmpty());
    EXPECT_FALSE(enabled("btnTireMount"));

    dialogs.expectMessage(
        kTire, QStringLiteral("Vehicle wheel configuration has been successfully saved!"));
    click("btnSaveTireConfig");
    EXPECT_EQ(query(QStringLiteral("SELECT DUAL2 FROM TIRECONFIG WHERE VEHICLEID='VAN-1'")),
              QStringLiteral("1"));
    clickRow("DBGrid63", 0);
    EXPECT_EQ(offered("cbmountposition").size(), 6);
    EXPECT_TRUE(enabled("btnTireMount"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(TireWindowTest, TheOldTirePageBeginsARecordAndComparesItsCostWithItsExpenses) {
    writeVehicles();
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn33");
    click("btnOldTireModule");
    ASSERT_EQ(page(), QStringLiteral("tab16"));
    // No record yet: one is begun with its code.
    EXPECT_TRUE(editText("dbtireID").startsWith(QLatin1String("TIR_")));
    type("dbtirecost", QStringLiteral("120"));
    type("dbtirequantity", QStringLiteral("4"));
    click("btncalctire1");
    EXPECT_EQ(editText("dbtireunitprice"), decimal("30.00"));
    type("dbtireodometerstart", QStringLiteral("10000"));
    type("dbtireodometerend", QStringLiteral("25000"));
    click("btncalctire3");
    EXPECT_EQ(editText("dbtiredistance"), QStringLiteral("15000"));
    click("btnSaveTire");
    EXPECT_EQ(query(QStringLiteral("SELECT UNITPRICE || '/' || DISTANCE || '/' || VEHICLEID FROM "
                                   "TIRE")),
              QStringLiteral("30.0/15000.0/VAN-1"));
    // Both odometers are above the vehicle's 1000: registered, start first.
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT GROUP_CONCAT(CAST(ODOMETER AS INTEGER), ',') FROM (SELECT ODOMETER "
                  "FROM ODOREADING WHERE VEHICLEID='VAN-1' AND SOURCE='Tire' ORDER BY ID)")),
              QStringLiteral("10000,25000"));

    // Expenses of 60 and 40 against a cost of 120.
    exec("INSERT INTO EXPENSE (VEHICLEID, NAME, TOTAL, MID, SID) VALUES "
         "('VAN-1', 'Valve', 60, 4, (SELECT ID FROM TIRE)), "
         "('VAN-1', 'Fit', 40, 4, (SELECT ID FROM TIRE))");
    clickRow("DBGrid16", 0);
    EXPECT_EQ(rowsDrawn("DBGrid27"), 2);
    EXPECT_EQ(editText("totalcost"), QStringLiteral("100"));
    EXPECT_FALSE(named<QLabel>("costproblem")->isHidden());
    EXPECT_TRUE(enabled("btnCostUpdate"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A text that is no number in the program's format and a divisor of 0 are
// the user's to mend: each "=" tells them in plain words under "User input",
// naming the field as the form shows it, never with the error report; the
// field the button fills and the stored record keep what they held.
TEST_F(TireWindowTest, TheOldTirePagesCalculatorsRefuseABadAmountNamingItsField) {
    writeVehicles();
    exec("INSERT INTO TIRE (TIREID, VEHICLEID, ODOMETERFROM, ODOMETERTO, DISTANCE, QUANTITY, "
         "UNITPRICE, COST) VALUES ('TIR_000001', 'VAN-1', 10000, 25000, 15000, 4, 30, 120)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn33");
    click("btnOldTireModule");
    ASSERT_EQ(page(), QStringLiteral("tab16"));
    const auto refused = [](const char* edit, const char* typed, const char* button,
                            const char* result, const char* message) {
        return RefusedAmount{"DBGrid16", "btnCancelTire", edit, typed, button, result, message};
    };
    for (const RefusedAmount& c : {
             // a comma where the decimal sign is a point
             refused("dbtirequantity", "4,5", "btncalctire2", "dbtirecost",
                     R"(Incorrect value in "Quantity": "4,5"! Please use this format: 1234.5)"),
             refused("dbtirecost", "abc", "btncalctire", "dbtirequantity",
                     R"(Incorrect value in "Cost": "abc"! Please use this format: 1234.5)"),
             refused(
                 "dbtireunitprice", "0", "btncalctire", "dbtirequantity",
                 R"(The value 0 in "Unit Price" is out of range! Please give a number above 0.)"),
             refused("dbtirequantity", "0", "btncalctire1", "dbtireunitprice",
                     R"(The value 0 in "Quantity" is out of range! Please give a number above 0.)"),
             refused(
                 "dbtireodometerend", "25000,5", "btncalctire3", "dbtiredistance",
                 R"(Incorrect value in "Odometer End": "25000,5"! Please use this format: 1234.5)"),
         })
        expectRefused(c);
    EXPECT_EQ(query(QStringLiteral("SELECT QUANTITY || '|' || UNITPRICE || '|' || COST || '|' || "
                                   "DISTANCE FROM TIRE")),
              QStringLiteral("4.0|30.0|120.0|15000.0"));
}

// The additional expense typed under a stored tire record: stored at once
// with the record's vehicle and ID, listed and summed with the others.
TEST_F(TireWindowTest, AnAdditionalExpenseIsAddedUnderTheChosenRecord) {
    writeVehicles();
    exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES (9, 'Repair', 1);"
         "INSERT INTO PARTNER (NAME, ACTIVE) VALUES ('Tyre Shop', 1);"
         "INSERT INTO TIRE (ID, TIREID, VEHICLEID, COST) VALUES (7, 'TIR_000007', 'VAN-1', 100);"
         "INSERT INTO EXCHANGE (CURRENCYFROM, CURRENCYTO, RATIO) VALUES ('USD', 'EUR', 0.5)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn33");
    click("btnOldTireModule");
    ASSERT_EQ(page(), QStringLiteral("tab16"));
    clickRow("DBGrid16", 0);
    EXPECT_EQ(rowsDrawn("DBGrid27"), 0); // the list is the sheet shown first
    showTab("costpage", 0);
    ASSERT_TRUE(enabled("btnAddCost"));
    EXPECT_FALSE(enabled("btnCancelCost"));

    // A name and a total are needed; nothing is stored without them.
    type("dbaddcostname", QStringLiteral("Valves"));
    dialogs.expectMessage(QStringLiteral("Error"), QStringLiteral("Missing data"));
    click("btnAddCost");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM EXPENSE")), QStringLiteral("0"));

    // The total paid in another currency, converted by its E button.
    dialogs.expectModal(QStringLiteral("Texchangefrm"), [](QObject& shown) {
        auto* d = qobject_cast<ExchangeDialog*>(&shown);
        EXPECT_NE(d, nullptr);
        if (!d)
            return 0;
        EXPECT_EQ(d->exchangepos->text(), QStringLiteral("5"));
        d->paidcost->setText(QStringLiteral("120"));
        d->paidcurrency->setCurrentIndex(d->paidcurrency->findText(QStringLiteral("USD")));
        d->convertcurrency->setText(QStringLiteral("EUR"));
        d->btnexchangeconvert->click();
        d->btnexchangeuse->click();
        return d->result();
    });
    click("btnexchange6");
    EXPECT_EQ(editText("dbaddcosttotal"), decimal("60.00"));
    pick("dbaddcosttype", QStringLiteral("Repair"));
    pick("dbaddcostpaidto", QStringLiteral("Tyre Shop"));
    type("dbaddcostreference", QStringLiteral("R-1"));
    named<QPlainTextEdit>("dbaddcostcomment")->setPlainText(QStringLiteral("front axle"));
    click("btnAddCost");
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT VEHICLEID || '|' || NAME || '|' || PAIDTO || '|' || NET || '|' || TAX "
                  "|| '|' || DISCOUNT || '|' || TOTAL || '|' || TYPE || '|' || REFERENCE || '|' "
                  "|| NOTE || '|' || MID || '|' || SID || '|' || CLOSED || '|' || CREATEDBY || "
                  "'|' || IFNULL(DATE, 'none') FROM EXPENSE")),
              QStringLiteral("VAN-1|Valves|Tyre Shop|0.0|0.0|0.0|60.0|Repair|R-1|front axle|4|7|0|"
                             "admin|") +
                  clock.now().date().toString(QStringLiteral("yyyy-MM-dd")));
    // The entry is empty again; the list and its sum show the expense.
    EXPECT_TRUE(editText("dbaddcostname").isEmpty());
    EXPECT_TRUE(editText("dbaddcosttotal").isEmpty());
    EXPECT_EQ(editText("totalcost"), QStringLiteral("60"));
    EXPECT_FALSE(named<QLabel>("costproblem")->isHidden()); // 100 against 60
    showTab("costpage", 1);
    EXPECT_EQ(rowsDrawn("DBGrid27"), 1);

    // A total that is no number is reported; Cancel empties the entry.
    showTab("costpage", 0);
    type("dbaddcostname", QStringLiteral("Balance"));
    type("dbaddcosttotal", QStringLiteral("ten"));
    dialogs.expectMessage(QString(), QString());
    click("btnAddCost");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM EXPENSE")), QStringLiteral("1"));
    ASSERT_TRUE(enabled("btnCancelCost"));
    click("btnCancelCost");
    EXPECT_TRUE(editText("dbaddcostname").isEmpty());
    EXPECT_FALSE(enabled("btnCancelCost"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A record being created has no expenses of its own yet.
TEST_F(TireWindowTest, NoAdditionalExpenseForARecordNotYetStored) {
    writeVehicles();
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn33");
    click("btnOldTireModule");
    ASSERT_TRUE(enabled("btnSaveTire")); // a record begun on the empty list
    EXPECT_FALSE(enabled("btnAddCost"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The chosen tire's history goes to a spreadsheet of its own.
TEST_F(TireWindowTest, TheHistoryIsExportedAsListed) {
    writeVehicles();
    exec("INSERT INTO TIRETRACK (TIREID, VEHICLE, ODOMETER, INSPECTION, OPERATION) VALUES "
         "('T1', 'VAN-1', 1200, 1, 'Inspection'), ('T2', 'VAN-1', 1300, 1, 'Inspection')");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn33");
    clickRow("DBGrid57", 0);
    EXPECT_EQ(rowsDrawn("DBGrid65"), 1);
    const QString file = folder.file(QStringLiteral("history.xls"));
    dialogs.expectSaveFile(file);
    dialogs.expectMessage(QString(), QStringLiteral("Exporting has been successfully finished"));
    click("btnExport27");
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The inventory: the active-only filter, the covered distance of a mounted
// tire up to the odometer the user gives, and the purchase price an original
// tire does without.
TEST_F(TireWindowTest, TheInventoryFiltersAndUpdatesTheMileageOfMountedTires) {
    writeVehicles();
    // T1 on VAN-1 with completed periods of 30000 and mounted again at 50000;
    // T2 in stock; T3 retired; T4 on BUS-2 without any operation.
    exec("UPDATE TIRES SET MOUNTED=1, VEHICLE='VAN-1', POSITION=1 WHERE ID=1;"
         "INSERT INTO TIRES (ID, TIREID, PURDATE, PURPRICE, INACTIVE) VALUES "
         "(3, 'T3', '2026-01-01', 70, 1);"
         "INSERT INTO TIRES (ID, TIREID, PURDATE, PURPRICE, MOUNTED, VEHICLE, POSITION) VALUES "
         "(4, 'T4', '2026-01-01', 60, 1, 'BUS-2', 1);"
         "INSERT INTO TIRETRACK (TIREID, VEHICLE, ODOMETER, MOUNT, DISMOUNT, MILEAGE) VALUES "
         "('T1', 'VAN-1', 10000, 0, 1, 10000), ('T1', 'VAN-1', 22000, 0, 1, 12000), "
         "('T1', 'VAN-1', 30000, 0, 1, 8000), ('T1', 'VAN-1', 50000, 1, 0, NULL)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn33");
    EXPECT_EQ(rowsDrawn("DBGrid57"), 4);
    named<QCheckBox>("onlyactivetires")->click();
    settle();
    EXPECT_EQ(rowsDrawn("DBGrid57"), 2); // T1 on this vehicle, T2 in stock
    named<QCheckBox>("onlyactivetires")->click();
    settle();
    EXPECT_EQ(rowsDrawn("DBGrid57"), 4);

    const QString mileageOfT1 = QStringLiteral("SELECT MILEAGE FROM TIRES WHERE ID=1");
    struct Case {
        std::optional<QString> answer;
        const char* message;
        const char* mileage;
    };
    const Case cases[] = {
        {QStringLiteral("53500"), "Mileage value has been successfully updated!", "33500"},
        {std::nullopt, "Mileage value has been successfully updated!", "30000"},
        {QString(), "Mileage value has been successfully updated!", "30000"},
        {QStringLiteral("49000"),
         "Dismounting odometer is less than was at mounting! Please check the odometer values "
         "and try again! This tire movement will not be saved!",
         "30000"},
    };
    for (const Case& c : cases) {
        clickRow("DBGrid57", 0);
        ASSERT_EQ(editText("dbtiresid"), QStringLiteral("T1"));
        dialogs.expectInput(c.answer);
        dialogs.expectMessage(kTire, QString::fromLatin1(c.message));
        click("btnTireMileageUpdate");
        EXPECT_EQ(query(mileageOfT1), QString::fromLatin1(c.mileage))
            << c.answer.value_or(QStringLiteral("<cancelled>")).toStdString();
    }

    // In stock: only the message.
    clickRow("DBGrid57", 1);
    dialogs.expectMessage(kTire,
                          QStringLiteral("This tire is not on the vehicle, so mileage can not be "
                                         "updated!"));
    click("btnTireMileageUpdate");
    EXPECT_EQ(query(QStringLiteral("SELECT MILEAGE FROM TIRES WHERE ID=2")),
              QStringLiteral("<null>"));
    // Mounted without any operation: nothing to add, 0 is stored.
    clickRow("DBGrid57", 3);
    dialogs.expectMessage(kTire, QStringLiteral("There is no mileage value to update!"));
    click("btnTireMileageUpdate");
    EXPECT_EQ(query(QStringLiteral("SELECT MILEAGE FROM TIRES WHERE ID=4")), QStringLiteral("0"));

    // New with VAN-1 chosen asks nothing; the tire needs its purchase price,
    // an original tire has 0.
    click("btnNewTires");
    type("dbtiresid", QStringLiteral("T9"));
    type("dbtirespurchaseprice", QString());
    dialogs.expectMessage(QStringLiteral("Error"), missingData({"Tire - Purchase Price"}));
    click("btnSaveTires");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM TIRES WHERE TIREID='T9'")),
              QStringLiteral("0"));
    named<QCheckBox>("dbtiresoriginal")->click();
    settle();
    EXPECT_EQ(editText("dbtirespurchaseprice"), QStringLiteral("0"));
    click("btnSaveTires");
    EXPECT_EQ(query(QStringLiteral("SELECT PURPRICE || '/' || ORIGINAL FROM TIRES WHERE "
                                   "TIREID='T9'")),
              QStringLiteral("0.0/1"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// Every operation on a mounted tire writes its log: a user without the save
// right is told so and the tire stays as it was.
TEST_F(TireWindowTest, AUserWithoutTheSaveRightOperatesOnNoTire) {
    writeVehicles();
    exec("UPDATE TIRES SET MOUNTED=1, VEHICLE='VAN-1', POSITION=1 WHERE ID=1;"
         "INSERT INTO TIRETRACK (TIREID, VEHICLE, POSITION, ODOMETER, MOUNT, OPERATION) VALUES "
         "('T1', 'VAN-1', 1, 900, 1, 'Mount')");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn33");
    showTab("PageControl14", 1);
    showTab("PageControl15", 1);
    clickRow("DBGrid64", 0);
    type("tiredismountodometer", QStringLiteral("1200"));
    type("tiredismountcost", QStringLiteral("5"));
    type("tiredismountother", QStringLiteral("Valve"));
    // The user logged in, as one who is no administrator.
    context->session.UserIsAdmin = false;
    context->session.UserRights = QStringLiteral(",N,D,");
    for (const char* button :
         {"btnTireDismount", "btnTireInspection", "btnTireRepair", "btnTireOther"}) {
        dialogs.expectMessage(QStringLiteral("Permission checking"),
                              QStringLiteral("You have no right to save!"));
        click(button);
        EXPECT_EQ(dialogs.pending(), 0u) << button;
    }
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM TIRETRACK")), QStringLiteral("1"));
    EXPECT_EQ(query(QStringLiteral("SELECT MOUNTED || '/' || VEHICLE FROM TIRES WHERE ID=1")),
              QStringLiteral("1/VAN-1"));
}

// The trip box of the mounted tires offers the trips of every vehicle; with
// "only open trips" ticked those whose CLOSED is not set (0, NULL or empty).
// Of two trips of one name, the one picked is shown and linked.
TEST_F(TireWindowTest, TheTripBoxOffersEveryVehiclesTripsAndLinksThePickedOne) {
    writeVehicles();
    exec("UPDATE TIRES SET MOUNTED=1, VEHICLE='VAN-1', POSITION=1 WHERE ID=1;"
         "INSERT INTO TRIP (ID, VEHICLEID, NAME, DATEFROM, CLOSED) VALUES "
         "(5, 'VAN-1', 'Tour', '2026-02-01', 0), (6, 'BUS-2', 'Tour', '2026-02-06', NULL), "
         "(7, 'BUS-2', 'Airport', '2026-02-07', ''), (8, 'VAN-1', 'Done', '2026-01-01', 1)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn33");
    showTab("PageControl14", 1);
    showTab("PageControl15", 1);
    const QStringList all{QStringLiteral("Tour"), QStringLiteral("Tour"), QStringLiteral("Airport"),
                          QStringLiteral("Done")};
    EXPECT_EQ(offered("dbtiretripidname"), all);
    tick("cbtiretriponlyactive");
    EXPECT_EQ(offered("dbtiretripidname"), all.mid(0, 3));

    // The second "Tour" is BUS-2's.
    auto* box = named<QComboBox>("dbtiretripidname");
    box->setCurrentIndex(1);
    emit box->activated(1);
    EXPECT_EQ(editText("dbtiretripidno"), QStringLiteral("6"));
    EXPECT_EQ(editText("dbtiretripiddate"), QStringLiteral("2026-02-06"));

    clickRow("DBGrid64", 0);
    tick("cbtirewithtrip");
    type("tiredismountodometer", QStringLiteral("1200"));
    type("tiredismountcost", QStringLiteral("5"));
    dialogs.expectMessage(kTire, QStringLiteral("Tire operation has been successfully added!"));
    click("btnTireInspection");
    EXPECT_EQ(query(QStringLiteral("SELECT VEHICLE || ':' || MID || '/' || SID FROM TIRETRACK "
                                   "WHERE INSPECTION=1")),
              QStringLiteral("VAN-1:9/6"));

    // Cleared, the box offers the closed trip again.
    tick("cbtiretriponlyactive");
    EXPECT_EQ(offered("dbtiretripidname"), all);
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
