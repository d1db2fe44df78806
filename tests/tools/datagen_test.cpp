// The fleet generator's due items: rows that link where the schema says,
// that the due-item scan reads with a share of them due, and that leave the
// rest of the fleet as it is without them.

#include "fleetgenerator.h"

#include "base/texttable.h"
#include "core/formatsettings.h"
#include "data/connection.h"
#include "data/statement.h"
#include "reminders/reminderscan.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDate>

#include <map>

namespace {

FleetCounts generate(const QString& path, int vehicles, bool dueItems, std::uint64_t seed = 7) {
    return generateFleet(
        path, QStringLiteral("secret"),
        {.vehicles = vehicles, .seed = seed, .passwordIterations = 1000, .dueItems = dueItems});
}

QString single(Connection& db, const QString& sql) {
    Statement st = db.prepare(sql);
    return st.step() ? st.value(0).toString() : QString();
}

// A digest of the first `limit` rows of a table, by ID, every column.
QByteArray digest(Connection& db, const char* table, qint64 limit = -1) {
    Statement st = db.prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY ID LIMIT %2")
                                  .arg(QLatin1String(table))
                                  .arg(limit));
    QCryptographicHash hash(QCryptographicHash::Sha1);
    while (st.step()) {
        for (int c = 0; c < st.columnCount(); ++c)
            hash.addData(st.value(c).toString().toUtf8() + '\x1f');
        hash.addData("\x1e");
    }
    return hash.result();
}

TEST(DatagenDueItems, RowsLinkAndTheScanFindsSomeOfEachDue) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("fleet.db3"));
    const FleetCounts counts = generate(path, 10, true);
    Connection db;
    db.open(path);
    EXPECT_EQ(single(db, QStringLiteral("PRAGMA foreign_key_check")), QString());
    EXPECT_EQ(single(db, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));

    const TextTable texts;
    const FormatSettings formats;
    reminderscan::Input in;
    in.today = QDate::fromString(counts.dueToday, Qt::ISODate);
    ASSERT_TRUE(in.today.isValid()) << counts.dueToday.toStdString();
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
    const FleetCounts plainCounts = generate(plainPath, 3, false);
    generate(duePath, 3, true);
    generate(againPath, 3, true);
    EXPECT_TRUE(plainCounts.dueItems.empty());
    Connection plain, due, again;
    plain.open(plainPath);
    due.open(duePath);
    again.open(againPath);

    EXPECT_EQ(single(plain, QStringLiteral("SELECT COUNT(*) FROM REMINDER")), QStringLiteral("0"));
    // The due items only add rows behind the fleet's own.
    for (const char* table : {"LIST", "SITE", "PARTNER", "PEOPLE", "VEHICLE", "FUEL", "SERVICE",
                              "EXPENSE", "ODOREADING"}) {
        const qint64 rows =
            single(plain, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(table)))
                .toLongLong();
        EXPECT_EQ(digest(plain, table), digest(due, table, rows)) << table;
    }
    for (const char* table : {"REMINDER", "SERVICE", "MAINTENANCE", "PART", "PARTINVENTORY",
                              "POITEMS", "TIRE", "TRAINING", "PENALTY"})
        EXPECT_EQ(digest(due, table), digest(again, table)) << table;
}

} // namespace
