/*
 * Follows a downloaded CSV file to typed values. readOnlineDataFile checks the bytes and returns a
 * verdict with the rows, and has no rows to give unless the verdict is ok. readOnlineItem then
 * turns one row into an item and throws EConvertError on a bad cell. The last test covers the
 * conversion of a consumption figure into eight units.
 */
#include "core/onlinedata.h"

#include "core/exceptions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The file has twelve fields a record, and the reader appends an empty thirteenth. The byte \xe9
// is "é" in Latin-1 and would be invalid here as UTF-8. The quoted note holds a comma, doubled
// quotes and a line break, so records can't be found by splitting at line ends, which are also
// mixed: CRLF first, LF at the end.
TEST(OnlineDataFile, RowsWidenedWithTheFlagColumn) {
    const QByteArray file = "id,user,date,fueltype,odometer,vehicle,quantity,cost,full,note,"
                            "type,name\r\n"
                            "17,anna,2024-03-05 08:09:10,Diesel,12345.6,CAR-1,40.25,60.5,1,"
                            "\"caf\xe9, \"\"north\"\"\nroad\",fuel,\r\n"
                            "18,anna,2024-03-06 00:00:00,,,CAR-1,,12,,,expense,Parking\n";
    const TableRead read = readOnlineDataFile(file);
    // Stops here on a refusal, because the rows would be empty and at() below would throw.
    ASSERT_TRUE(read.verdict.ok());
    const std::vector<QStringList>& rows = read.rows;
    ASSERT_EQ(rows.size(), 3u);
    for (const QStringList& row : rows)
        EXPECT_EQ(row.size(), 13);
    // The header stays in the result as row 0, so records start at index 1.
    EXPECT_EQ(rows.at(0).at(0), QStringLiteral("id"));
    EXPECT_EQ(rows.at(1).at(onlinecol::Note), QStringLiteral("café, \"north\"\nroad"));
    // Index 12 is the appended column.
    EXPECT_EQ(rows.at(1).at(12), QString());
    EXPECT_EQ(rows.at(2).at(onlinecol::Name), QStringLiteral("Parking"));
}

// Only the account's file is shown: its header, twelve fields a record.
TEST(OnlineDataFile, WhatIsNotTheAccountsFileIsRefused) {
    // Twelve titles, the field count that each record has to match.
    const QByteArray header =
        "id,user,date,fueltype,odometer,vehicle,quantity,cost,full,note,type,name\n";
    const QByteArray record = "17,anna,2024-03-05 08:09:10,Diesel,1,CAR-1,40,60,1,,fuel,\n";
    // The number in a verdict tells where reading stopped, counted from 1 with the header
    // included. In "cut short" the header is 1, the full record 2, and the piece of 30 characters,
    // which ends inside the fuel type, is 3. The DOCTYPE case shows that the word alone doesn't
    // make a web page: behind a proper header it is accepted.
    const struct {
        const char* name;
        QByteArray bytes;
        DownloadVerdict verdict;
    } cases[] = {
        {"the file", header + record, {}},
        {"no records yet", header, {}},
        {"header that also says DOCTYPE", header.trimmed() + " !DOCTYPE\n" + record, {}},
        {"error page",
         "<!DOCTYPE html>\n<html><body>Not Found</body></html>\n",
         {DownloadFault::WebPage, 1}},
        {"error page in lower case", "<!doctype html>\n<p>x</p>\n", {DownloadFault::WebPage, 1}},
        {"no header", record, {DownloadFault::NotTheFormat, 1}},
        {"empty answer", "", {DownloadFault::NotTheFormat, 1}},
        {"a line of commas", QByteArray(1000000, ','), {DownloadFault::NotTheFormat, 1}},
        {"commas after the header",
         header + QByteArray(1000, ',') + "\n",
         {DownloadFault::NotTheFormat, 2}},
        {"the news file",
         "id,sub,date,from,subject,message\n1,1,d,f,s,t\n",
         {DownloadFault::NotTheFormat, 1}},
        {"cut short", header + record + record.left(30), {DownloadFault::CutShort, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TableRead read = readOnlineDataFile(c.bytes);
        EXPECT_EQ(read.verdict, c.verdict);
        // Rows are present exactly when the verdict is ok. A file without records still passes, as
        // its header counts as a row.
        EXPECT_EQ(read.rows.empty(), !c.verdict.ok());
    }
}

// Builds the thirteen cells in the order the reader delivers them, the last being the appended
// one. The defaults form a good row, so a test changes just the cell it is about.
QStringList row(const char* id, const char* date, const char* odometer = "12345.6",
                const char* kind = "fuel") {
    return {QString::fromLatin1(id),
            QStringLiteral("anna"),
            QString::fromLatin1(date),
            QStringLiteral("Diesel"),
            QString::fromLatin1(odometer),
            QStringLiteral("CAR-1"),
            QStringLiteral("40.25"),
            QStringLiteral("60.5"),
            QStringLiteral("1"),
            QStringLiteral("note"),
            QString::fromLatin1(kind),
            QStringLiteral("Oil change"),
            QString()};
}

TEST(OnlineItemRead, ValuesOfAGoodRow) {
    const OnlineItem item = readOnlineItem(row("17", "2024-03-05 08:09:10"));
    EXPECT_EQ(item.serverId, 17);
    EXPECT_EQ(item.date, QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10)));
    EXPECT_DOUBLE_EQ(item.odometer, 12345.6);
    EXPECT_DOUBLE_EQ(item.quantity, 40.25);
    EXPECT_DOUBLE_EQ(item.cost, 60.5);
    EXPECT_TRUE(item.full);
    EXPECT_EQ(item.fuelType, QStringLiteral("Diesel"));
    EXPECT_EQ(item.vehicle, QStringLiteral("CAR-1"));
    EXPECT_EQ(item.name, QStringLiteral("Oil change"));
    EXPECT_EQ(item.kind, OnlineKind::Fuel);
}

// Each row differs from a good one in a single cell, so the exception can only come from that
// cell. Numbers need a decimal point whatever the user's settings, and dates need the year first
// and a time.
TEST(OnlineItemRead, BadRowsAreRefused) {
    const struct {
        const char* name;
        QStringList row;
    } cases[] = {
        {"server ID not an integer", row("17a", "2024-03-05 08:09:10")},
        {"empty server ID", row("", "2024-03-05 08:09:10")},
        {"date without time", row("17", "2024-03-05")},
        {"day first", row("17", "05-03-2024 08:09:10")},
        {"impossible date", row("17", "2024-02-30 08:09:10")},
        {"decimal comma", row("17", "2024-03-05 08:09:10", "12345,6")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(readOnlineItem(c.row), EConvertError);
    }
}

// The match is case-sensitive, so "Fuel" is Other. "type" is what the header row holds in this
// column, and it gives Other instead of an error.
TEST(OnlineItemRead, Kinds) {
    const struct {
        const char* text;
        OnlineKind kind;
    } cases[] = {{"fuel", OnlineKind::Fuel},       {"maintenance", OnlineKind::Maintenance},
                 {"expense", OnlineKind::Expense}, {"Fuel", OnlineKind::Other},
                 {"type", OnlineKind::Other},      {"", OnlineKind::Other}};
    for (const auto& c : cases)
        EXPECT_EQ(onlineKind(QString::fromLatin1(c.text)), c.kind) << c.text;
}

// The same consumption given in each of the four units gives the same
// eight values, rounded to two decimals.
TEST(ConsumptionUnits, EightUnitsFromEachMethod) {
    // Methods 0 to 3 say that the value is given in the unit of the same index here. With 8 in
    // unit 0, unit 4 is 100 / 8 = 12.50 and unit 2 is 235.2145833336 / 8 = 29.40.
    const double expected[] = {8, 0.08, 29.40, 35.31, 12.50, 7.77, 3.40, 2.83};
    const struct {
        int method;
        double value;
    } cases[] = {{0, 8}, {1, 0.08}, {2, 235.2145833336 / 8}, {3, 282.4809363318 / 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        const ConsumptionInUnits units = consumptionInUnits(c.value, c.method);
        for (int i = 0; i < kConsumptionUnitCount; ++i)
            EXPECT_NEAR(units[static_cast<std::size_t>(i)], expected[i], 0.005)
                << consumptionUnitColumns()[static_cast<std::size_t>(i)];
    }
    // 3 is the last method; a number beyond it throws and doesn't fall back to a default unit.
    EXPECT_THROW(consumptionInUnits(8, 4), EConvertError);
}

} // namespace
