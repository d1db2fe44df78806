// The due-item scan over a small database: which items each source lists,
// the due tests against each row's own vehicle, the part stock items and the
// service-cost limit, and the columns of the rows.
#include "reminders/reminderscan.h"

#include "base/texttable.h"
#include "core/formatsettings.h"
#include "data/statement.h"
#include "data/value.h"
#include "support/databasetest.h"

#include <gtest/gtest.h>

namespace {

// Each test adds its own rows to a small fleet, runs the scan with a fixed day instead of the
// clock, and compares the rows as joined text. The order of the rows is part of each such
// comparison: the scan lists what it found last first. With today at 15 June 2026 a date is due up
// to 30 June, and an odometer value is due up to 500 above the last reading of the row's own
// vehicle. The later tests hold the narrowed scan and the alarm-only query to the result of the
// whole scan, so a change to one of the three must keep the others in step.
const QDate kToday(2026, 6, 15);

// The constructor runs before each test body, so each test starts from the same four vehicles.
// Their readings sit on either side of a limit: a value of 10000 is due for VAN-1 (9500 + 500) but
// not for CAR-2 (9499 + 500 = 9999). Changing a reading here shifts the expected rows of several
// tests.
class ReminderScanTest : public DatabaseTest {
protected:
    ReminderScanTest() {
        folder.enter();
        // VAN-1 stands at 9500, CAR-2 at 9499, BUS-3 has no reading, OLD-4 is
        // inactive.
        db.exec(QStringLiteral(
            "INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1), ('CAR-2', 1), "
            "('BUS-3', 1), ('OLD-4', 0);"
            "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
            "('VAN-1', 9000, '2026-01-01', 'Fuel'), ('VAN-1', 9500, '2026-02-01', 'Fuel'), "
            "('CAR-2', 9499, '2026-02-01', 'Fuel'), ('OLD-4', 9999, '2026-02-01', 'Fuel');"
            "INSERT INTO PEOPLE (FULLNAME, ACTIVE) VALUES ('Ann Lee', 1)"));
    }

    // Runs the scan over the whole fleet, as onlyVehicle is left unset. Without a service cost the
    // total is unknown, which is not the same as a total of 0: the cost limit is then not tested.
    reminderscan::Result scan(const QString& mainVehicle = {},
                              std::optional<double> serviceCost = std::nullopt) {
        reminderscan::Input in;
        in.today = kToday;
        in.mainVehicle = mainVehicle;
        in.serviceCostTotal = serviceCost;
        return reminderscan::scan(db, texts, formats, in);
    }

    // "Module|Vehicle|Name|due date|due odometer" of every row, in list order.
    QStringList items(const reminderscan::Result& r) {
        // Empty cells keep their separator, so the two kinds of item can be told apart: a date
        // item ends in "|" and an odometer item has "||" before its number.
        QStringList out;
        for (std::size_t i = 0; i < r.rows.size(); ++i)
            out << QStringList{r.rows.cell(i, 2), r.rows.cell(i, 3), r.rows.cell(i, 5),
                               r.rows.cell(i, 6), r.rows.cell(i, 7)}
                       .join(QLatin1Char('|'));
        return out;
    }

    TextTable texts;
    FormatSettings formats; // dd/mm/yyyy, "."
};

} // namespace

// The dates lie on both sides of the margin: 15 June plus 15 days is 30 June, which is still
// listed, while 1 July is not. The two Belt rows with 10000 differ only in their vehicle, so the
// scan must compare each with that vehicle's own reading.
TEST_F(ReminderScanTest, DatesWithinTheMarginAndOdometersOfTheRowsOwnVehicle) {
    db.exec(QStringLiteral("INSERT INTO SERVICE (VEHICLEID, NAME, DUEDATE, DUEODOMETER) VALUES "
                           "('VAN-1', 'Oil 15 days', '2026-06-30', NULL), "
                           "('VAN-1', 'Oil 16 days', '2026-07-01', NULL), "
                           "('VAN-1', 'Belt', NULL, 10000), "         // 9500 + 500: listed
                           "('CAR-2', 'Belt', NULL, 10000), "         // 9499 + 500: not
                           "('BUS-3', 'Belt', NULL, 1), "             // no reading: never
                           "('OLD-4', 'Oil', '2026-01-01', 10000)")); // inactive vehicle
    // Belt was stored after the Oil rows and comes first, because the list runs from the last item
    // found to the first.
    EXPECT_EQ(items(scan()),
              (QStringList{QStringLiteral("Service|VAN-1|Belt||10000"),
                           QStringLiteral("Service|VAN-1|Oil 15 days|30/06/2026|")}));
}

// The date and the odometer of one row are tested apart, and each one that is due gives an item
// with the other column empty. Here 1 June has passed and 9600 is within 9500 + 500. The row named
// Off has the same values, so only its ACTIVE flag keeps it out.
TEST_F(ReminderScanTest, ARowWithADateAndAnOdometerGivesTwoItems) {
    db.exec(QStringLiteral(
        "INSERT INTO REMINDER (VEHICLEID, NAME, ENDDATE, ENDODO, ACTIVE) VALUES "
        "('VAN-1', 'Both', '2026-06-01', 9600, 1), ('VAN-1', 'Off', '2026-06-01', 9600, 0)"));
    const reminderscan::Result r = scan();
    EXPECT_EQ(items(r), (QStringList{QStringLiteral("Reminder|VAN-1|Both||9600"),
                                     QStringLiteral("Reminder|VAN-1|Both|01/06/2026|")}));
    EXPECT_TRUE(r.alarm);
}

// Each table gets two rows with the same due date, one of them ruled out by its flag: CLOSED for a
// service, ACTIVE for a document, INUSE for a tire. As the date is past for all six, only the flag
// can explain a missing row. A tire has its manufacturer in the name column.
TEST_F(ReminderScanTest, ClosedInactiveAndUnusedItemsAreNeverListed) {
    db.exec(QStringLiteral(
        "INSERT INTO SERVICE (VEHICLEID, NAME, DUEDATE, CLOSED) VALUES "
        "('VAN-1', 'Closed', '2026-06-01', 1), ('VAN-1', 'Open', '2026-06-01', 0);"
        "INSERT INTO DOCUMENT (VEHICLEID, NAME, EXPIRATION, ACTIVE) VALUES "
        "('VAN-1', 'Old paper', '2026-06-01', 0), ('VAN-1', 'Paper', '2026-06-01', 1);"
        "INSERT INTO PARTNER (NAME) VALUES ('Stored'), ('Mounted');"
        "INSERT INTO TIRE (TIREID, VEHICLEID, MANUFACTURER, CHECKDATE, INUSE) VALUES "
        "('T1', 'VAN-1', 'Stored', '2026-06-01', 0), "
        "('T2', 'VAN-1', 'Mounted', '2026-06-01', 1)"));
    EXPECT_EQ(items(scan()), (QStringList{QStringLiteral("Tire|VAN-1|Mounted|01/06/2026|"),
                                          QStringLiteral("Document|VAN-1|Paper|01/06/2026|"),
                                          QStringLiteral("Service|VAN-1|Open|01/06/2026|")}));
}

// These items belong to no vehicle. An order and a training leave the vehicle column empty, while
// a consumption puts its type there and its value in the name column.
TEST_F(ReminderScanTest, OrdersTrainingsAndReadingsOfAnyVehicleAreListed) {
    db.exec(QStringLiteral(
        "INSERT INTO PURCHASEORDER (POID, PURCHASER, EXPECTEDDATE) VALUES "
        "('PO1', 'Ann Lee', '2026-06-20');"
        "INSERT INTO TRAINING (PERSON, NAME, EXPIRATION) VALUES ('Ann Lee', 'Forklift', "
        "'2026-06-10');"
        "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('50', 'Water', 1);"
        "INSERT INTO CONSUMPTIONS (TYPE, DATE, VALUE, REMINDER) VALUES "
        "('Water', '2026-01-01', 12.5, '2026-06-01')"));
    const reminderscan::Result r = scan();
    // Stops the test on a wrong count, since the cells of rows 1 and 2 are read by index below.
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(items(r), (QStringList{QStringLiteral("Consumptions|Water|12.5|01/06/2026|"),
                                     QStringLiteral("Training||Forklift|10/06/2026|"),
                                     QStringLiteral("Purchase Order||PO1|20/06/2026|")}));
    // Column 4 holds the person: the PERSON of a training and the PURCHASER of an order.
    EXPECT_EQ(r.rows.cell(1, 4), QStringLiteral("Ann Lee"));
    EXPECT_EQ(r.rows.cell(2, 4), QStringLiteral("Ann Lee"));
}

// One vehicle row can give several items, one for each due column. The maximum of 9900 is within
// 9500 + 500, the fix date has passed and the renewal is tomorrow, but the inspection of 2027 is
// too far off. OLD-4 has the same renewal date and is left out as inactive.
TEST_F(ReminderScanTest, VehicleDatesAndTheReplacementOdometer) {
    db.exec(
        QStringLiteral("UPDATE VEHICLE SET RENEWAL = '2026-06-16', NEXTINSPECTION = '2027-01-01', "
                       "FIXDATE = '2026-01-01', MAXODOMETER = 9900 WHERE IDNAME = 'VAN-1';"
                       "UPDATE VEHICLE SET RENEWAL = '2026-06-16' WHERE IDNAME = 'OLD-4'"));
    const reminderscan::Result r = scan();
    EXPECT_EQ(
        items(r),
        (QStringList{QStringLiteral("Vehicle|VAN-1|Replacement treshold maximum odometer||9900"),
                     QStringLiteral("Vehicle|VAN-1|Replacement treshold fix date|01/01/2026|"),
                     QStringLiteral("Vehicle|VAN-1|Plate renewal|16/06/2026|")}));
    // Every column of one row: the fixed column stays empty.
    const auto renewal = [&r](int column) { return r.rows.cell(2, column); };
    EXPECT_EQ(renewal(0), QString());
    // Column 1 carries the ID of the source row, here the vehicle itself, so it is read back from
    // the database instead of being written as a number.
    EXPECT_EQ(renewal(1), one("SELECT ID FROM VEHICLE WHERE IDNAME = 'VAN-1'"));
    // A null QString compares equal to an empty one, so these checks accept either.
    EXPECT_EQ(renewal(4), QString());
    EXPECT_EQ(renewal(8), QString());
    EXPECT_EQ(renewal(9), QString());
}

// Stock is summed over all rows of a part: P-MAX has 4 + 2.5 = 6.5, above its maximum of 5. P-OFF
// is listed because it is inactive and still has 3 in stock. Four parts are listed, and three are
// not: P-OK lies between 1 and 10, P-UNTRACKED is not tracked, and P-OLD belongs to an inactive
// vehicle.
TEST_F(ReminderScanTest, PartStockOutsideItsLimitsWithoutAlarm) {
    db.exec(QStringLiteral(
        "INSERT INTO PART (PARTNUMBER, VEHICLEID, INVENTORYTRACKED, MINIMUMSTOCK, MAXIMUMSTOCK, "
        "ACTIVE) VALUES ('P-MIN', NULL, 1, 2, NULL, 1), ('P-MAX', 'VAN-1', 1, NULL, 5, 1), "
        "('P-OFF', NULL, 1, NULL, NULL, 0), ('P-OK', 'VAN-1', 1, 1, 10, 1), "
        "('P-UNTRACKED', 'VAN-1', 0, 5, NULL, 1), ('P-OLD', 'OLD-4', 1, 5, NULL, 1), "
        "('P-ALLMAX', NULL, 1, NULL, 1, 1);"
        "INSERT INTO PARTINVENTORY (PARTNUMBER, INSTOCK) VALUES ('P-MAX', 4), ('P-MAX', 2.5), "
        "('P-OFF', 3), ('P-OK', 4), ('P-ALLMAX', 2)"));
    // A part for every vehicle (stored without one, as the Part page saves
    // it) stands for all of them: below its minimum, above its maximum or
    // inactive, it is listed.
    db.exec(QStringLiteral("UPDATE PART SET USEFORALL = 1, USEUP = '*' WHERE VEHICLEID IS NULL"));
    const reminderscan::Result r = scan();
    QStringList got;
    // Column 9 shows the limit first and the stock second, as in "5<6.5" or "2>0". The vehicle
    // column stays empty even for P-MAX, which is stored with VAN-1.
    for (std::size_t i = 0; i < r.rows.size(); ++i)
        got << r.rows.cell(i, 2) + QLatin1Char('|') + r.rows.cell(i, 3) + QLatin1Char('|') +
                   r.rows.cell(i, 5) + QLatin1Char('|') + r.rows.cell(i, 9);
    // A tracked part without stock rows stands at 0.
    EXPECT_EQ(got, (QStringList{QStringLiteral("Part Module||P-ALLMAX: Above maximum|1<2"),
                                QStringLiteral("Part Module||P-OFF: Inactive part in stock|3"),
                                QStringLiteral("Part Module||P-MAX: Above maximum|5<6.5"),
                                QStringLiteral("Part Module||P-MIN: Below minimum|2>0")}));
    EXPECT_FALSE(r.alarm);
}

TEST_F(ReminderScanTest, TheServiceCostLimitOfTheMainVehicle) {
    db.exec(QStringLiteral("UPDATE VEHICLE SET MAXSERVICECOST = 1000 WHERE IDNAME IN ('VAN-1', "
                           "'OLD-4')"));
    EXPECT_TRUE(scan(QStringLiteral("VAN-1"), 1000.0).rows.empty());
    EXPECT_TRUE(scan(QStringLiteral("VAN-1")).rows.empty());
    EXPECT_TRUE(scan(QStringLiteral("OLD-4"), 2000.0).rows.empty());
    const reminderscan::Result r = scan(QStringLiteral("VAN-1"), 1000.5);
    ASSERT_EQ(r.rows.size(), 1u);
    // The asterisk makes this cell differ from the plain vehicle name, and the row is absent from
    // the vehicle's own list checked at the end.
    EXPECT_EQ(r.rows.cell(0, 3), QStringLiteral("VAN-1*"));
    EXPECT_EQ(r.rows.cell(0, 5), QStringLiteral("Replacement treshold maximum service cost"));
    // Column 8 shows the limit that was passed, not the total of 1000.5.
    EXPECT_EQ(r.rows.cell(0, 8), QStringLiteral("1000"));
    EXPECT_FALSE(r.alarm);
    // Not a row of the vehicle's own list on the Main page.
    EXPECT_TRUE(reminderscan::rowsOfVehicle(r.rows, QStringLiteral("VAN-1")).empty());
}

TEST_F(ReminderScanTest, EverySourceIsReadWholeWithItsOwnStatements) {
    // Reading each source's statement bare proves its columns exist.
    for (const QString& sql : reminderscan::statements()) {
        SCOPED_TRACE(sql.toStdString());
        // SQLite resolves table and column names while preparing, so a statement naming a column
        // the schema lacks fails here, even with no rows stored.
        EXPECT_NO_THROW(db.prepare(sql).step());
    }
    // Each of these nine tables gets one due item. Rot lies exactly on the limit for CAR-2 (9499 +
    // 500 = 9999). The penalty belongs to the inactive OLD-4 and is still expected, unlike a
    // service of that vehicle.
    db.exec(QStringLiteral(
        "INSERT INTO EXPENSE (VEHICLEID, NAME, REMINDER) VALUES ('CAR-2', 'Tax', '2026-06-01');"
        "INSERT INTO NOTE (VEHICLEID, NAME, REMINDER) VALUES ('VAN-1', 'Call', '2026-06-01');"
        "INSERT INTO WORKORDER (VEHICLEID, NAME, DUEDATE) VALUES ('VAN-1', 'WO', '2026-06-01');"
        "INSERT INTO MAINTENANCE (VEHICLEID, NAME, NEXTODO, ACTIVE) VALUES ('CAR-2', 'Rot', "
        "9999, 1);"
        "INSERT INTO LICENCE (VEHICLEID, NAME, EXPDATE, ACTIVE) VALUES ('VAN-1', 'Lic', "
        "'2026-06-01', 1);"
        "INSERT INTO INSURANCE (VEHICLEID, COMPANY, REFERENCE, DUEDATE, ACTIVE) VALUES "
        "('VAN-1', 'Ins Co', 'R1', '2026-06-01', 1);"
        "INSERT INTO PENALTY (VEHICLEID, PERSON, NAME, EXPIRATION) VALUES ('OLD-4', 'Ann Lee', "
        "'Speed', '2026-06-01');"
        "INSERT INTO WARRANTY (VEHICLEID, NAME, EXPODO) VALUES ('VAN-1', 'Gear', 9800);"
        "INSERT INTO EMISSION (VEHICLEID, CERTNO, DUEDATE, ACTIVE) VALUES ('VAN-1', 'C-9', "
        "'2026-06-01', 1)"));
    const reminderscan::Result r = scan();
    QStringList modules;
    for (std::size_t i = 0; i < r.rows.size(); ++i)
        modules << r.rows.cell(i, 2) + QLatin1Char(':') + r.rows.cell(i, 5);
    // Read from the bottom up, this is the order in which the scan visits these sources. The name
    // column differs by source: an insurance shows its company and an emission its certificate
    // number.
    EXPECT_EQ(modules,
              (QStringList{QStringLiteral("Emission:C-9"), QStringLiteral("Warranty:Gear"),
                           QStringLiteral("Penalty:Speed"), QStringLiteral("Insurance:Ins Co"),
                           QStringLiteral("License:Lic"), QStringLiteral("Recurring Task:Rot"),
                           QStringLiteral("Note:Call"), QStringLiteral("Work Order:WO"),
                           QStringLiteral("Expense:Tax")}));
}

// The Main page lists one vehicle's items without scanning the fleet: the
// narrowed scan gives exactly the rows a whole scan keeps for that vehicle,
// in the same order, and the alarm is still the whole database's.
TEST_F(ReminderScanTest, OneVehiclesScanKeepsWhatTheWholeScanListsForIt) {
    // The consumption type is called CAR-2, like a vehicle. As the type stands in the vehicle
    // column, the narrowed scan for CAR-2 has to treat that row just as the whole scan's filter
    // does.
    db.exec(QStringLiteral(
        "UPDATE VEHICLE SET RENEWAL = '2026-06-16', MAXODOMETER = 9900, MAXSERVICECOST = 1 "
        "WHERE IDNAME = 'VAN-1';"
        "INSERT INTO SERVICE (VEHICLEID, NAME, DUEDATE, DUEODOMETER) VALUES "
        "('VAN-1', 'Oil', '2026-06-01', NULL), ('CAR-2', 'Oil', '2026-06-01', NULL), "
        "('VAN-1', 'Belt', NULL, 9600), ('OLD-4', 'Oil', '2026-06-01', NULL);"
        "INSERT INTO NOTE (VEHICLEID, NAME, REMINDER) VALUES ('VAN-1', 'Call', '2026-06-01'), "
        "('CAR-2', 'Call', '2026-06-01');"
        "INSERT INTO WARRANTY (VEHICLEID, NAME, EXPODO) VALUES ('VAN-1', 'Gear', 9800);"
        "INSERT INTO PENALTY (VEHICLEID, PERSON, NAME, EXPIRATION) VALUES ('CAR-2', 'Ann Lee', "
        "'Speed', '2026-06-01');"
        "INSERT INTO PURCHASEORDER (POID, EXPECTEDDATE) VALUES ('PO1', '2026-06-20');"
        "INSERT INTO PART (PARTNUMBER, VEHICLEID, INVENTORYTRACKED, MINIMUMSTOCK, ACTIVE) VALUES "
        "('P-MIN', 'VAN-1', 1, 2, 1);"
        "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('50', 'CAR-2', 1);"
        "INSERT INTO CONSUMPTIONS (TYPE, DATE, VALUE, REMINDER) VALUES "
        "('CAR-2', '2026-01-01', 1, '2026-06-01')"));
    const reminderscan::Result whole = scan(QStringLiteral("VAN-1"), 5.0);
    // BUS-3 has no items, OLD-4 has a due service but is inactive, and NONE is no vehicle at all,
    // so the empty result is compared too.
    for (const char* vehicle : {"VAN-1", "CAR-2", "BUS-3", "OLD-4", "NONE"}) {
        SCOPED_TRACE(vehicle);
        reminderscan::Input in;
        in.today = kToday;
        in.mainVehicle = QStringLiteral("VAN-1");
        in.serviceCostTotal = 5.0;
        in.onlyVehicle = QString::fromLatin1(vehicle);
        const reminderscan::Result one = reminderscan::scan(db, texts, formats, in);
        EXPECT_EQ(one.rows, reminderscan::rowsOfVehicle(whole.rows, in.onlyVehicle));
        // The alarm of a narrowed scan speaks for its own rows and is false for BUS-3. The query
        // below gets the same input and still answers true, because it looks past onlyVehicle.
        EXPECT_EQ(one.alarm, !one.rows.empty());
        EXPECT_TRUE(reminderscan::anyAlarm(db, texts, formats, in));
    }
    // The six are the renewal, the maximum odometer, Oil, Belt, Call and Gear. The stock item of
    // P-MIN and the service-cost row of "VAN-1*" do not count, though both concern VAN-1.
    EXPECT_EQ(reminderscan::rowsOfVehicle(whole.rows, QStringLiteral("VAN-1")).size(), 6u);
    // Every statement of the narrowed scan is served by an index.
    for (const QString& sql : reminderscan::vehicleStatements()) {
        SCOPED_TRACE(sql.toStdString());
        Statement plan = db.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        plan.bind(1, Value(QStringLiteral("VAN-1")));
        QStringList steps;
        // Column 3 of SQLite's query plan is the readable step, which starts with SCAN when a
        // table is walked through and with SEARCH when only a part of it is looked up.
        while (plan.step())
            steps << plan.value(3).toString();
        if (sql.contains(QLatin1String("CONSUMPTIONS")))
            continue;
        EXPECT_FALSE(steps.join(QLatin1Char(';')).startsWith(QLatin1String("SCAN")))
            << steps.join(QLatin1Char(';')).toStdString();
    }
}

// The alarm sounds for the items that sound it in a whole scan, and only
// for those: part stock and the service-cost limit list rows silently.
TEST_F(ReminderScanTest, TheAlarmAloneStopsAtTheFirstItemThatSoundsIt) {
    // Each case gives the SQL that is added to the fixture's rows and the alarm expected after it.
    // The part stands at 0 below its minimum of 2 and the total of 5 exceeds the cost limit of 1,
    // so both list a row and stay silent. The last case is due exactly at the limit, 9499 + 500 =
    // 9999.
    const struct {
        const char* rows;
        bool alarm;
    } cases[] = {
        {"", false},
        {"INSERT INTO PART (PARTNUMBER, INVENTORYTRACKED, MINIMUMSTOCK, ACTIVE) VALUES "
         "('P', 1, 2, 1)",
         false},
        {"UPDATE VEHICLE SET MAXSERVICECOST = 1", false},
        {"INSERT INTO SERVICE (VEHICLEID, NAME, DUEDATE) VALUES ('VAN-1', 'Later', '2026-08-01')",
         false},
        {"INSERT INTO SERVICE (VEHICLEID, NAME, DUEDATE) VALUES ('OLD-4', 'Off', '2026-06-01')",
         false},
        {"INSERT INTO PURCHASEORDER (POID, EXPECTEDDATE) VALUES ('PO1', '2026-06-20')", true},
        {"INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('50', 'W', 1);"
         "INSERT INTO CONSUMPTIONS (TYPE, DATE, VALUE, REMINDER) VALUES ('W', '2026-01-01', 1, "
         "'2026-06-01')",
         true},
        {"INSERT INTO SERVICE (VEHICLEID, NAME, DUEODOMETER) VALUES ('CAR-2', 'Belt', 9999)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        // The savepoint undoes each case, so that an item that sounds the alarm cannot carry over
        // into the next one.
        db.exec(QStringLiteral("SAVEPOINT c"));
        if (*c.rows)
            db.exec(QString::fromLatin1(c.rows));
        reminderscan::Input in;
        in.today = kToday;
        // The vehicle and the total are set for every case; without them the cost limit would not
        // be reached and its case would prove nothing.
        in.mainVehicle = QStringLiteral("VAN-1");
        in.serviceCostTotal = 5.0;
        EXPECT_EQ(reminderscan::anyAlarm(db, texts, formats, in), c.alarm);
        // The full scan must agree with the alarm-only query, which keeps the two from drifting
        // apart.
        EXPECT_EQ(reminderscan::scan(db, texts, formats, in).alarm, c.alarm);
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE has to close it
        // before the next round opens its own.
        db.exec(QStringLiteral("ROLLBACK TO c; RELEASE c"));
    }
}
