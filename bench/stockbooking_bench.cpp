// Booking a service's parts through the stock ledger, measured on the
// generated fleets at 10 %, 50 % and 100 % of their full size (20, 100 and
// 200 vehicles). Each fleet gets a part stock in proportion to it: 50
// catalogue parts per vehicle (every tenth a kit of three items), five
// batches per part, two parts-used lines per service and a movement per
// line. One booking takes two parts and a kit onto one service with
// movements on: three guarded stock decreases, three parts-used lines and
// six movements, one commit.
//
// The goal is a ratio: a booking costs the same at every fleet size (within
// 20 % of the smallest), since it touches only its own rows. Each booking is
// rolled back afterwards, so every one meets the same stock; the times leave
// out the commit's flush to disk, which depends on the disk, not the fleet.
// Run: build/bin/rodavo_stockbooking_bench

#include "base/stockledger.h"
#include "core/exceptions.h"
#include "core/passwordhash.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "fleetgenerator.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kBookings = 201;
constexpr int kPartsPerVehicle = 50;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::int64_t scalar(Connection& db, const QString& sql) {
    Statement st = db.prepare(sql);
    st.step();
    return st.value(0).toInt64(0);
}

// The part stock of a fleet of `vehicles`.
void addStock(Connection& db, int vehicles) {
    const int parts = kPartsPerVehicle * vehicles;
    Transaction transaction(db);
    db.exec(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                " INSERT INTO PART (PARTNUMBER, NAME, UNITPRICE, WARRANTYDAY, WARRANTYODO, USEUP,"
                " ACTIVE, PARTKIT, PARTKITITEM)"
                " SELECT 'P' || i, 'Part ' || i, 5 + i % 40, 365, 20000, '*', 1,"
                " i % 10 = 0, i % 10 IN (1, 2, 3) FROM n;"
                "INSERT INTO PARTKITITEM (PARTKIT, PARTNUMBER, PARTNAME, QUANTITY)"
                " SELECT k.PARTNUMBER, i.PARTNUMBER, i.NAME, 2 FROM PART k JOIN PART i"
                " ON i.ID BETWEEN k.ID - 9 AND k.ID - 7 WHERE k.PARTKIT = 1;"
                "WITH RECURSIVE b(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM b WHERE j < 5)"
                " INSERT INTO PARTINVENTORY (PARTNUMBER, NAME, INSTOCK, UNITPRICE, WARRANTYDAY,"
                " WARRANTYODO, USEUP, PARTKIT)"
                " SELECT PARTNUMBER, NAME, 1000000, UNITPRICE, WARRANTYDAY, WARRANTYODO, USEUP,"
                " PARTKIT FROM PART, b WHERE PARTKITITEM = 0;"
                "WITH RECURSIVE l(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM l WHERE j < 2)"
                " INSERT INTO PARTUSED (SID, PIID, PARTNUMBER, NAME, VEHICLEID, QUANTITY)"
                " SELECT s.ID, (s.ID * 7 + l.j) % %2 + 1, NULL, 'Used', s.VEHICLEID, 1"
                " FROM SERVICE s, l;"
                "INSERT INTO MOVEMENT (NAME, ITEM, QUANTITY, CLOSED, MID, SID)"
                " SELECT NAME, 'P1', QUANTITY, 1, 35, PIID FROM PARTUSED;")
                .arg(parts)
                .arg(parts * 5 / 2));
    transaction.commit();
}

struct Booking {
    double ms = 0;
    std::int64_t partUsed = 0, movements = 0, batches = 0;
};

Booking bookings(const QString& path) {
    Connection db;
    db.open(path);
    Booking b;
    b.partUsed = scalar(db, QStringLiteral("SELECT COUNT(*) FROM PARTUSED"));
    b.movements = scalar(db, QStringLiteral("SELECT COUNT(*) FROM MOVEMENT"));
    b.batches = scalar(db, QStringLiteral("SELECT COUNT(*) FROM PARTINVENTORY"));
    const std::int64_t service = scalar(db, QStringLiteral("SELECT MAX(ID) / 2 FROM SERVICE"));
    db.exec(QStringLiteral("UPDATE SERVICE SET CLOSED = 0 WHERE ID = %1").arg(service));
    const std::int64_t part =
        scalar(db, QStringLiteral("SELECT MIN(ID) FROM PARTINVENTORY WHERE PARTKIT = 0 AND ID > %1")
                       .arg(b.batches / 2));
    const std::int64_t kit =
        scalar(db, QStringLiteral("SELECT MIN(ID) FROM PARTINVENTORY WHERE PARTKIT = 1 AND ID > %1")
                       .arg(b.batches / 2));

    StockContext context;
    context.user = QStringLiteral("admin");
    context.now = QDateTime(QDate(2026, 3, 5), QTime(8, 0));
    context.saveMovements = true;
    context.partStockText = QStringLiteral("Part stock");
    context.maintenanceText = QStringLiteral("Maintenance");
    context.decimalPattern = QStringLiteral("0.00");
    std::vector<double> times;
    for (int i = 0; i < kBookings; ++i) {
        Transaction undo(db); // the bookings' own commits become savepoints
        QElapsedTimer timer;
        timer.start();
        StockLedger ledger(db, context);
        ledger.takeForService(part, service, 2);
        ledger.takeForService(part + 1, service, 1);
        ledger.takeForService(kit, service, 1);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        undo.rollback();
    }
    b.ms = median(times);
    return b;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    std::printf("%-8s | %-10s | %-10s | %-10s | %-12s | %s\n", "vehicles", "batches", "parts used",
                "movements", "booking ms", "ratio to 10 %");
    try {
        double smallest = 0;
        for (const int vehicles : {20, 100, 200}) {
            const QString path = folder.filePath(QStringLiteral("fleet%1.db3").arg(vehicles));
            generateFleet(path, generatePassword(),
                          {.vehicles = vehicles, .passwordIterations = 1000});
            {
                Connection db;
                db.open(path);
                addStock(db, vehicles);
            }
            const Booking b = bookings(path);
            if (vehicles == 20)
                smallest = b.ms;
            std::printf("%-8d | %-10lld | %-10lld | %-10lld | %12.3f | %.2fx\n", vehicles,
                        static_cast<long long>(b.batches), static_cast<long long>(b.partUsed),
                        static_cast<long long>(b.movements), b.ms, b.ms / smallest);
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "rodavo_stockbooking_bench: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
