// The fleet generator: a history that ends just before the day the fleet
// is made for, and due items that link where the schema says, that the
// due-item scan reads with a share of them due against that day, and that
// leave the rest of the fleet as it is without them.

#include "fleetgenerator.h"

#include "base/texttable.h"
#include "core/clock.h"
#include "core/formatsettings.h"
#include "data/connection.h"
#include "data/statement.h"
#include "reminders/reminderscan.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDate>

#include <algorithm>
#include <map>

namespace {

// Makes small fleet databases in temporary folders and reads them back, with plain SQL and through
// the reminder scan, to check what generateFleet wrote. The tests go through generate(), which
// settles the day, except the last one, which needs the day left open. The generator and the scan
// must be given the same day, or the shares of due items mean nothing. single() and digest()
// reduce a database to values that can be compared.
const QDate kToday(2031, 3, 14);

// Made for kToday unless the options name a day.
FleetCounts generate(const QString& path, FleetOptions options) {
    // Overrides whatever the caller set; options is a copy, so the caller's own stays as it was.
    options.passwordIterations = 1000;
    // A default QDate is invalid, which tells options without a day from those naming one. Left
    // invalid, the generator would take the day of the run and the checks against kToday would
    // fail.
    if (!options.today.isValid())
        options.today = kToday;
    return generateFleet(path, QStringLiteral("secret"), options);
}

// First column of the first row as text, or an empty text when the query yields no row.
QString single(Connection& db, const QString& sql) {
    Statement st = db.prepare(sql);
    return st.step() ? st.value(0).toString() : QString();
}

// A digest of the first `limit` rows of a table, by ID, every column.
QByteArray digest(Connection& db, const char* table, qint64 limit = -1) {
    // A limit of -1 means no limit in SQLite, so the default covers the whole table. SQL promises
    // no row order without ORDER BY, and two databases could not be compared.
    Statement st = db.prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY ID LIMIT %2")
                                  .arg(QLatin1String(table))
                                  .arg(limit));
    QCryptographicHash hash(QCryptographicHash::Sha1);
    while (st.step()) {
        // Each value ends with 0x1F and each row with 0x1E, so neighbouring texts can't run
        // together: "ab", "c" and "a", "bc" would otherwise give the same digest.
        for (int c = 0; c < st.columnCount(); ++c)
            hash.addData(st.value(c).toString().toUtf8() + '\x1f');
        hash.addData("\x1e");
    }
    return hash.result();
}

TEST(DatagenDueItems, RowsLinkAndTheScanFindsSomeOfEachDue) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("fleet.db3"));
    const FleetCounts counts = generate(path, {.vehicles = 10, .seed = 7, .dueItems = true});
    Connection db;
    db.open(path);
    // foreign_key_check returns a row for each broken link, so the empty text is the pass;
    // integrity_check answers with a row that says ok.
    EXPECT_EQ(single(db, QStringLiteral("PRAGMA foreign_key_check")), QString());
    EXPECT_EQ(single(db, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));

    const TextTable texts;
    const FormatSettings formats;
    reminderscan::Input in;
    // The scan gets the day the generator reports. If that is not kToday the test stops, as the
    // counts below would be measured against another day.
    in.today = QDate::fromString(counts.today, Qt::ISODate);
    ASSERT_EQ(in.today, kToday) << counts.today.toStdString();
    const reminderscan::Result result = reminderscan::scan(db, texts, formats, in);
    std::map<QString, int> found;
    for (const QString& module : result.rows.columnTexts(reminderscan::Module))
        ++found[module];

    // Every source holds items due by then and items not yet due.
    const struct {
        const char* table;
        const char* module;
    } sources[] = {
        {"REMINDER", "msg_117"},  {"DOCUMENT", "msg_107"},      {"NOTE", "msg_70"},
        {"WORKORDER", "msg_99"},  {"MAINTENANCE", "msg_97"},    {"LICENCE", "msg_133"},
        {"INSURANCE", "msg_167"}, {"WARRANTY", "msg_140"},      {"TIRE", "msg_64"},
        {"EMISSION", "msg_176"},  {"PURCHASEORDER", "msg_108"}, {"TRAINING", "msg_135"},
        {"PART", "msg_77"},
    };
    for (const auto& s : sources) {
        const int rows =
            single(db, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(s.table)))
                .toInt();
        // A module the scan did not list gets 0 from the map's operator[] and fails the first
        // check. With 8 rows stored, 1 to 7 may be due.
        const int due = found[texts.text(s.module)];
        EXPECT_GT(due, 0) << s.table;
        EXPECT_LT(due, rows) << s.table;
    }
    EXPECT_TRUE(result.alarm);
}

TEST(DatagenDueItems, OtherRowsStayAsWithoutThemAndTheSameOptionsGiveTheSameRows) {
    TempFolder folder;
    const QString plainPath = folder.file(QStringLiteral("plain.db3"));
    const QString duePath = folder.file(QStringLiteral("due.db3"));
    const QString againPath = folder.file(QStringLiteral("again.db3"));
    const QString neglectedPath = folder.file(QStringLiteral("neglected.db3"));
    // Seed and vehicle count are the same for all four, so only the two switches can make a
    // difference.
    const FleetCounts plainCounts = generate(plainPath, {.vehicles = 3, .seed = 7});
    generate(duePath, {.vehicles = 3, .seed = 7, .dueItems = true});
    generate(againPath, {.vehicles = 3, .seed = 7, .dueItems = true});
    generate(neglectedPath, {.vehicles = 3, .seed = 7, .dueItems = true, .neglected = true});
    EXPECT_TRUE(plainCounts.dueItems.empty());
    Connection plain, due, again, neglected;
    plain.open(plainPath);
    due.open(duePath);
    again.open(againPath);
    neglected.open(neglectedPath);

    EXPECT_EQ(single(plain, QStringLiteral("SELECT COUNT(*) FROM REMINDER")), QStringLiteral("0"));
    // The due items only add rows behind the fleet's own.
    for (const char* table : {"LIST", "SITE", "PARTNER", "PEOPLE", "VEHICLE", "FUEL", "SERVICE",
                              "EXPENSE", "ODOREADING"}) {
        // The plain fleet's row count limits the digest of the others: with 40 fuel rows there,
        // the first 40 by ID must match in every column, and what follows them is ignored.
        const qint64 rows =
            single(plain, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(table)))
                .toLongLong();
        EXPECT_EQ(digest(plain, table), digest(due, table, rows)) << table;
        EXPECT_EQ(digest(plain, table), digest(neglected, table, rows)) << table;
    }
    // Both databases hold due items, so whole tables are compared. SERVICE is in both lists: above
    // for its leading rows, here for the added ones too.
    for (const char* table : {"REMINDER", "SERVICE", "MAINTENANCE", "PART", "PARTINVENTORY",
                              "POITEMS", "TIRE", "TRAINING", "PENALTY"})
        EXPECT_EQ(digest(due, table), digest(again, table)) << table;
}

// Whatever the day, the fleet made for it ends its history just before it:
// every vehicle's last fill-up on one of the three days before, nothing of
// the history dated that day or later; and the scan against that day finds
// the share of the open items due that the fleet is made with.
TEST(DatagenDays, HistoryEndsJustBeforeTheDayAndItemsFallDueAgainstIt) {
    // The ranges are fractions. The neglected fleet's dueHigh of 1.2 lets the scan list more rows
    // than there are open items. Its day also runs without neglect, so the switch alone explains
    // the higher shares.
    const struct {
        QDate today;
        bool neglected;
        double dueLow, dueHigh;     // listed but parts, per open item
        double partsLow, partsHigh; // parts listed, per tracked part
    } cases[] = {
        {QDate(2019, 2, 28), false, 0.2, 0.55, 0.05, 0.35},
        {QDate(2044, 8, 1), false, 0.2, 0.55, 0.05, 0.35},
        {QDate(2044, 8, 1), true, 0.75, 1.2, 0.5, 0.9},
    };
    const TextTable texts;
    const FormatSettings formats;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() +
                     (c.neglected ? " neglected" : ""));
        TempFolder folder;
        const QString path = folder.file(QStringLiteral("fleet.db3"));
        const FleetCounts counts = generate(path, {.vehicles = 2,
                                                   .seed = 11,
                                                   .dueItems = true,
                                                   .today = c.today,
                                                   .neglected = c.neglected});
        // ISO dates sort as text in date order. A text that goes on after the date sorts behind
        // the bare day, so it still fails for the day itself and passes for the day before.
        const QString day = c.today.toString(Qt::ISODate);
        EXPECT_EQ(counts.today, day);
        Connection db;
        db.open(path);

        // The newest fill-up of each vehicle. Checking the smallest and the largest of them covers
        // every vehicle: for 2044-08-01 they must lie from 2044-07-29 to 2044-07-31.
        const QString lastFillUps =
            QStringLiteral(" FROM (SELECT MAX(DATE) AS D FROM FUEL GROUP BY VEHICLEID)");
        EXPECT_GE(single(db, QStringLiteral("SELECT MIN(D)") + lastFillUps).toStdString(),
                  c.today.addDays(-3).toString(Qt::ISODate).toStdString());
        EXPECT_LT(single(db, QStringLiteral("SELECT MAX(D)") + lastFillUps).toStdString(),
                  day.toStdString());
        // With several arguments SQLite's MAX gives NULL if one of them is NULL. Should no fuel
        // row have a MODIFIEDON, IFNULL puts in an empty text, which sorts below any date.
        const struct {
            const char* table;
            const char* latest;
        } history[] = {
            {"FUEL", "MAX(MAX(DATE), MAX(CREATEDON), IFNULL(MAX(MODIFIEDON), ''))"},
            {"SERVICE", "MAX(MAX(DATE), MAX(CREATEDON))"},
            {"EXPENSE", "MAX(MAX(DATE), MAX(CREATEDON))"},
            {"ODOREADING", "MAX(MAX(DATE), MAX(CREATEDON))"},
            {"VEHICLE", "MAX(MAX(PURCHASEDATE), MAX(CREATEDON))"},
        };
        for (const auto& h : history) {
            const QString latest = single(db, QStringLiteral("SELECT %1 FROM \"%2\"")
                                                  .arg(QLatin1String(h.latest))
                                                  .arg(QLatin1String(h.table)));
            // An empty table gives an empty text, which sorts before any day and would pass the
            // next check unnoticed.
            EXPECT_FALSE(latest.isEmpty()) << h.table;
            EXPECT_LT(latest.toStdString(), day.toStdString()) << h.table;
        }

        reminderscan::Input in;
        in.today = c.today;
        const reminderscan::Result result = reminderscan::scan(db, texts, formats, in);
        const QString partModule = texts.text("msg_77");
        // Parts are counted apart because their share is taken of the tracked parts, not of the
        // open items.
        const auto parts = std::count_if(
            result.rows.rows.begin(), result.rows.rows.end(), [&](const reminderscan::Row& row) {
                return result.rows.cell(row, reminderscan::Module) == partModule;
            });
        const double open = double(counts.overdue + counts.dueSoon + counts.dueLater);
        const double tracked =
            single(db, QStringLiteral("SELECT COUNT(*) FROM PART WHERE INVENTORYTRACKED = 1"))
                .toDouble();
        ASSERT_GT(open, 0);
        ASSERT_GT(tracked, 0);
        // parts was counted from these same rows, so the unsigned subtraction can't wrap. With 10
        // rows listed, 2 of them parts, and 20 open items, the share is 0.4.
        const double due = double(result.rows.size() - std::size_t(parts)) / open;
        EXPECT_GE(due, c.dueLow);
        EXPECT_LE(due, c.dueHigh);
        EXPECT_GE(double(parts) / tracked, c.partsLow);
        EXPECT_LE(double(parts) / tracked, c.partsHigh);
    }
}

// Calls generateFleet directly, because generate() would fill in kToday.
TEST(DatagenDays, WithoutADayTheFleetIsMadeForTheDayItIsMade) {
    TempFolder folder;
    // The clock is read before and after, so a run that passes midnight still matches one of the
    // two days.
    const QDate before = SystemClock().today();
    const FleetCounts counts =
        generateFleet(folder.file(QStringLiteral("fleet.db3")), QStringLiteral("secret"),
                      {.vehicles = 1, .passwordIterations = 1000});
    const QDate after = SystemClock().today();
    const QDate made = QDate::fromString(counts.today, Qt::ISODate);
    EXPECT_TRUE(made == before || made == after) << counts.today.toStdString();
}

} // namespace
