// The due-item scan on the generated fleets at 10 %, 50 % and 100 % of their
// full size (20, 100 and 200 vehicles), every source the scan reads filled:
// the fleet's services and expenses, and per vehicle reminders, documents,
// notes, work orders, recurring tasks, licences, insurances, warranties,
// tires, emission tests and a part stock, with purchase orders, trainings,
// penalties and consumption readings beside them.
//
// The goal is a ratio: the scan takes at most twice the time of its SELECT
// statements stepped through bare (every row, every column read). Run:
// build/bin/rodavo_reminderscan_bench

#include "base/texttable.h"
#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "core/passwordhash.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "fleetgenerator.h"
#include "reminders/reminderscan.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// An odd count, so the sorted times have a true middle: index 7 / 2 = 3, with three runs on either
// side.
constexpr int kRuns = 7;
// A fixed day, given to both the generator and the scan, so the number of due items doesn't change
// with the calendar. The literal dates in fillSources() are laid out around it: move one and the
// other has to follow.
const QDate kToday(2026, 6, 15);

// Takes its argument by value because sorting reorders it. It needs at least one value, since an
// empty vector has no element 0; for an even count it gives the upper of the two middle values.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Rows of the sources the generator leaves empty; dates spread over two
// years around today, so some of every kind are due.
void fillSources(Connection& db) {
    Transaction transaction(db);
    // The temporary table k holds 1 to 50, and joining it to VEHICLE with i <= n gives n rows per
    // vehicle. Dates come from a multiplier and a modulus, so they are the same on every run:
    // offsets of 0 to 729 days from 2025-06-01 reach 2027-05-31, with kToday at day 379. Reminders
    // alternate: i = 2 runs by date from 2025-06-27 to 2025-08-26, i = 3 by odometer from 3000 to
    // 8000. PART must be filled before PARTINVENTORY, which selects from it and skips every ID
    // divisible by 4.
    db.exec(QStringLiteral(
        "CREATE TEMP TABLE k(i INTEGER);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)"
        " INSERT INTO k SELECT i FROM n;"
        "UPDATE VEHICLE SET RENEWAL = date('2026-01-01', '+' || (ID * 7 % 600) || ' days'),"
        " NEXTINSPECTION = date('2026-01-01', '+' || (ID * 11 % 600) || ' days'),"
        " FIXDATE = date('2026-01-01', '+' || (ID * 13 % 900) || ' days'),"
        " MAXODOMETER = 150000 + ID * 1000, MAXSERVICECOST = 5000;"
        "UPDATE SERVICE SET DUEDATE = date('2025-06-01', '+' || (ID % 730) || ' days'),"
        " DUEODOMETER = 1000 * (ID % 300) WHERE ID % 3 = 0;"
        "UPDATE EXPENSE SET REMINDER = date('2025-06-01', '+' || (ID % 730) || ' days')"
        " WHERE ID % 5 = 0;"
        "INSERT INTO REMINDER (VEHICLEID, NAME, STARTDATE, ENDDATE, STARTODO, ENDODO, ACTIVE)"
        " SELECT IDNAME, 'Reminder ' || i,"
        " CASE WHEN i % 2 = 0 THEN date('2025-06-01', '+' || (i * 13 % 300) || ' days') END,"
        " CASE WHEN i % 2 = 0 THEN date('2025-06-01', '+' || (i * 13 % 300 + 60) || ' days') END,"
        " CASE WHEN i % 2 = 1 THEN 1000 * i END, CASE WHEN i % 2 = 1 THEN 1000 * i + 5000 END, 1"
        " FROM VEHICLE, k WHERE i <= 10;"
        "INSERT INTO DOCUMENT (VEHICLEID, NAME, EXPIRATION, ACTIVE) SELECT IDNAME, 'Doc ' || i,"
        " date('2025-06-01', '+' || (i * 37 % 730) || ' days'), 1 FROM VEHICLE, k WHERE i <= 5;"
        "INSERT INTO NOTE (VEHICLEID, NAME, REMINDER) SELECT IDNAME, 'Note ' || i,"
        " date('2025-06-01', '+' || (i * 41 % 730) || ' days') FROM VEHICLE, k WHERE i <= 5;"
        "INSERT INTO WORKORDER (VEHICLEID, NAME, DUEDATE) SELECT IDNAME, 'WO ' || i,"
        " date('2025-06-01', '+' || (i * 43 % 730) || ' days') FROM VEHICLE, k WHERE i <= 5;"
        "INSERT INTO MAINTENANCE (VEHICLEID, NAME, NEXTDATE, NEXTODO, ACTIVE)"
        " SELECT IDNAME, 'Task ' || i, date('2025-06-01', '+' || (i * 47 % 730) || ' days'),"
        " 20000 * i, 1 FROM VEHICLE, k WHERE i <= 5;"
        "INSERT INTO LICENCE (VEHICLEID, NAME, EXPDATE, ACTIVE) SELECT IDNAME, 'Lic ' || i,"
        " date('2025-06-01', '+' || (i * 53 % 730) || ' days'), 1 FROM VEHICLE, k WHERE i <= 2;"
        "INSERT INTO INSURANCE (VEHICLEID, COMPANY, REFERENCE, DUEDATE, ACTIVE)"
        " SELECT IDNAME, 'Ins ' || i, 'R' || i, date('2025-06-01', '+' || (i * 59 % 730) ||"
        " ' days'), 1 FROM VEHICLE, k WHERE i <= 2;"
        "INSERT INTO WARRANTY (VEHICLEID, NAME, EXPDATE, EXPODO) SELECT IDNAME, 'War ' || i,"
        " date('2025-06-01', '+' || (i * 61 % 730) || ' days'), 50000 * i FROM VEHICLE, k"
        " WHERE i <= 2;"
        "INSERT INTO TIRE (TIREID, VEHICLEID, CHECKDATE, INUSE) SELECT IDNAME || '-' || i, IDNAME,"
        " date('2025-06-01', '+' || (i * 67 % 730) || ' days'), 1 FROM VEHICLE, k WHERE i <= 4;"
        "INSERT INTO EMISSION (VEHICLEID, CERTNO, DUEDATE, ACTIVE) SELECT IDNAME, 'C' || i,"
        " date('2025-06-01', '+' || (i * 71 % 730) || ' days'), 1 FROM VEHICLE, k WHERE i <= 2;"
        "INSERT INTO PART (PARTNUMBER, NAME, VEHICLEID, INVENTORYTRACKED, MINIMUMSTOCK,"
        " MAXIMUMSTOCK, ACTIVE) SELECT IDNAME || '-P' || i, 'Part', IDNAME, 1, i % 7, 20 + i % 5,"
        " i % 9 > 0 FROM VEHICLE, k;"
        "INSERT INTO PARTINVENTORY (PARTNUMBER, NAME, INSTOCK) SELECT PARTNUMBER, NAME, ID % 30"
        " FROM PART WHERE ID % 4 > 0;"
        "INSERT INTO PURCHASEORDER (POID, EXPECTEDDATE) SELECT 'PO' || ID,"
        " date('2025-06-01', '+' || (ID * 73 % 730) || ' days') FROM VEHICLE;"
        "INSERT INTO TRAINING (NAME, EXPIRATION) SELECT 'Training ' || ID,"
        " date('2025-06-01', '+' || (ID * 79 % 730) || ' days') FROM VEHICLE;"
        "INSERT INTO PENALTY (VEHICLEID, NAME, EXPIRATION) SELECT IDNAME, 'Penalty',"
        " date('2025-06-01', '+' || (ID * 83 % 730) || ' days') FROM VEHICLE;"
        "DROP TABLE k;"));
    transaction.commit();
}

// Every statement of the scan, every row and column read, and the highest
// reading of every active vehicle through the index.
double bareMs(Connection& db) {
    // Started before the first prepare, so compiling the statements counts towards the bare time
    // as well as stepping through them.
    QElapsedTimer timer;
    timer.start();
    std::int64_t cells = 0;
    // The list comes from the scan's own module, so the baseline follows when a statement is added
    // or changed there.
    for (const QString& sql : reminderscan::statements()) {
        Statement st = db.prepare(sql);
        while (st.step()) {
            for (int c = 0; c < st.columnCount(); ++c)
                cells += st.value(c).isNull() ? 0 : 1;
        }
    }
    Statement vehicles = db.prepare(QStringLiteral("SELECT IDNAME FROM VEHICLE WHERE ACTIVE"));
    while (vehicles.step()) {
        // Prepared anew for each vehicle inside the timed loop, so this part of the baseline grows
        // with the number of active vehicles.
        Statement odometer = db.prepare(QStringLiteral(
            "SELECT MAX(ODOMETER) FROM ODOREADING WHERE VEHICLEID = ? AND ODOMETER IS NOT NULL"));
        odometer.bind(1, vehicles.value(0));
        // An aggregate without GROUP BY gives exactly one row, so this loop runs once; a vehicle
        // without readings yields NULL and adds nothing.
        while (odometer.step())
            cells += odometer.value(0).isNull() ? 0 : 1;
    }
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    // The count starts at 0 and only grows, so the time is what comes back; the test makes the
    // result depend on the values read.
    return cells >= 0 ? ms : 0;
}

// Median times of both sides in milliseconds, and the number of items the last scan returned.
struct Measure {
    double scanMs = 0, bareMs = 0;
    std::size_t rows = 0;
};

// Both sides run on the same connection and take turns within each run, so a slow spell of the
// machine tends to touch both. The bare pass goes first and meets the cold cache in run one; the
// median keeps such a single outlier from setting the result.
Measure measure(const QString& path) {
    Connection db;
    db.open(path);
    const TextTable texts;
    const FormatSettings formats;
    reminderscan::Input in;
    in.today = kToday;
    in.mainVehicle = QStringLiteral("<none>");
    std::vector<double> scans, bares;
    Measure m;
    for (int run = 0; run < kRuns; ++run) {
        bares.push_back(bareMs(db));
        QElapsedTimer timer;
        timer.start();
        const reminderscan::Result r = reminderscan::scan(db, texts, formats, in);
        scans.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        // Overwritten on each run: nothing here changes the data or the day between runs, so the
        // last count stands for all.
        m.rows = r.rows.size();
    }
    m.scanMs = median(scans);
    m.bareMs = median(bares);
    return m;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Removed with its contents when main returns, so the generated fleets don't outlive the run.
    QTemporaryDir folder;
    std::printf("%-8s | %-10s | %-10s | %-10s | %s\n", "vehicles", "items", "bare ms", "scan ms",
                "scan / bare");
    try {
        for (const int vehicles : {20, 100, 200}) {
            const QString path = folder.filePath(QStringLiteral("fleet%1.db3").arg(vehicles));
            generateFleet(path, generatePassword(),
                          {.vehicles = vehicles, .passwordIterations = 1000, .today = kToday});
            {
                // The inner block ends this connection before measure() opens its own on the same
                // file.
                Connection db;
                db.open(path);
                fillSources(db);
            }
            const Measure m = measure(path);
            // The last column is the figure to hold against the goal: 2.00x or less meets it.
            std::printf("%-8d | %-10zu | %10.3f | %10.3f | %.2fx\n", vehicles, m.rows, m.bareMs,
                        m.scanMs, m.scanMs / m.bareMs);
        }
    } catch (const Exception& e) {
        // A failure at one size ends the whole run with exit code 1; rows already printed for
        // smaller fleets remain valid.
        std::fprintf(stderr, "rodavo_reminderscan_bench: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
