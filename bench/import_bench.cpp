// Importing a Quorvex fuel file of 100 000 lines (read from its bytes,
// tested names found or added, every row written in one transaction) against
// a bare prepared INSERT loop writing the same rows, already converted, in one
// transaction.
//
// The goal is a ratio: the import takes at most three times the bare loop.
// Run: build/bin/rodavo_import_bench

#include "core/importformats.h"
#include "data/connection.h"
#include "data/newdatabase.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "dbimport/dbimport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Both sides handle this many rows, and timeImport checks its count of added rows against it.
constexpr int kLines = 100000;
constexpr int kRuns = 5;

// Sorts its own copy and takes the middle value. With the five runs here that is index 2, the
// third smallest, so one unusually slow run does not move the result. The list must not be empty.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct FuelRow {
    QString date;
    double odometer, mileage, quantity, unitPrice, cost;
    QString product;
    bool full;
    QString dealer;
};

// The rows, and the same as a file in dd.mm.yyyy with decimal commas.
void makeRows(std::vector<FuelRow>& rows, QByteArray& file) {
    const char* const products[] = {"Diesel", "Super 95", "Super 98", "LPG", "E10"};
    const QDate first(2000, 1, 1);
    double odometer = 10000;
    for (int i = 0; i < kLines; ++i) {
        // Ten rows share a day: rows 0 to 9 fall on 2000-01-01, row 10 starts 2000-01-02.
        const QDate date = first.addDays(i / 10);
        // Between 300 and 499, added up in odometer, so the readings rise from row to row: 10300
        // after the first, 10601 after the second.
        const double mileage = 300 + i % 200;
        odometer += mileage;
        const double quantity = 30 + (i % 170) / 10.0;
        const double price = 1.2 + (i % 50) / 100.0;
        FuelRow row{date.toString(Qt::ISODate),
                    odometer,
                    mileage,
                    quantity,
                    price,
                    quantity * price,
                    QString::fromLatin1(products[i % 5]),
                    i % 7 != 0,
                    QStringLiteral("Station %1").arg(i % 20)};
        // Uses Qt's MM for the month, since mm would mean minutes there; the import job names the
        // same layout as dd.mm.yyyy.
        QString line = date.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(';') +
                       QString::number(i) + QLatin1Char(';');
        for (const double v : {row.odometer, row.mileage, row.quantity, row.unitPrice, row.cost})
            line += QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')) +
                    QLatin1Char(';');
        line += row.product + QLatin1Char(';') + (row.full ? QLatin1Char('1') : QLatin1Char('0')) +
                QLatin1Char(';') + row.dealer;
        // Ten fields are written so far, with none after the dealer closed yet; thirteen more
        // semicolons give 23 fields, the last thirteen empty.
        for (int c = 10; c < 23; ++c)
            line += QLatin1Char(';');
        file += line.toUtf8() + "\r\n";
        // Moved last, because the line above is built from the row's own values.
        rows.push_back(std::move(row));
    }
}

// The time covers decoding the bytes, splitting them into rows and importRecords, which does the
// writing. It is taken before the count is checked, so a message about a wrong count costs nothing
// in the figure; the run still counts.
double timeImport(Connection& db, const QByteArray& file) {
    QElapsedTimer timer;
    timer.start();
    std::vector<ImportRow> rows;
    rows.reserve(kLines);
    readDelimited(decodeImportText(file), u';',
                  [&](ImportRow row) { rows.push_back(std::move(row)); });
    ImportJob job;
    job.kind = ImportKind::QuorvexFuel;
    job.vehicle = QStringLiteral("VAN-1");
    // Has to match what makeRows writes: day first, decimal commas.
    job.reading = readingFormats(
        {QStringLiteral("dd.mm.yyyy"), QStringLiteral("."), QStringLiteral(",")}, {});
    job.today = QDate(2026, 6, 15);
    const ImportOutcome out = importRecords(db, job, rows);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (out.added != kLines)
        std::fprintf(stderr, "imported %d rows\n", out.added);
    return ms;
}

// Preparing the statement and committing are inside the time, as the import's own transaction is
// inside timeImport's. The rows come in converted, so no text is parsed here.
double timeBare(Connection& db, const std::vector<FuelRow>& rows) {
    QElapsedTimer timer;
    timer.start();
    Transaction transaction(db);
    Statement st = db.prepare(QStringLiteral(
        "INSERT INTO FUEL (VEHICLEID, DATE, ODOMETER, MILEAGE, QUANTITY, UNITPRICE, COST, "
        "PRODUCT, FULL, DEALER) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const FuelRow& r : rows) {
        st.bind(1, QStringLiteral("VAN-1"));
        st.bind(2, r.date);
        st.bind(3, r.odometer);
        st.bind(4, r.mileage);
        st.bind(5, r.quantity);
        st.bind(6, r.unitPrice);
        st.bind(7, r.cost);
        st.bind(8, r.product);
        st.bind(9, r.full);
        st.bind(10, r.dealer);
        st.step();
        // A stepped statement has to be reset before it can run again. Its bindings would survive
        // that, but all ten are set anew for the next row.
        st.reset();
    }
    transaction.commit();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("import.db3"));
    createDatabase(path, QStringLiteral("pw"), 1000);
    Connection db;
    db.open(path);
    // The vehicle that both timeImport and timeBare write their rows for.
    db.exec(QStringLiteral("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1)"));

    std::vector<FuelRow> rows;
    QByteArray file;
    makeRows(rows, file);
    // The names exist before the bare loop runs; the import's first run
    // adds them.
    std::vector<double> imports, bares;
    // Import and bare loop alternate, and FUEL is emptied after either one, outside the timed
    // part, so both begin with no fill-ups in the table.
    for (int run = 0; run < kRuns; ++run) {
        imports.push_back(timeImport(db, file));
        db.exec(QStringLiteral("DELETE FROM FUEL"));
        bares.push_back(timeBare(db, rows));
        db.exec(QStringLiteral("DELETE FROM FUEL"));
    }
    const double import = median(imports);
    const double bare = median(bares);
    std::printf("fuel file of %d lines: import %.1f ms, bare INSERT loop %.1f ms, ratio %.2f "
                "(goal <= 3)\n",
                kLines, import, bare, import / bare);
    return 0;
}
