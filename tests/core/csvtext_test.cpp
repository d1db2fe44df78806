/*
 * Checks the reading of CSV text stored as Windows-1252: bytes to Unicode, text to rows of cells,
 * and a look at the first line that tells the expected data from a web page. parseCsv1252 leaves
 * rows as uneven as they arrive and takes even an unclosed quote, so it is no test of a
 * well-formed file. Inputs use byte escapes and expected values Unicode, which keeps the two
 * encodings apart.
 */
#include "core/csvtext.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(Windows1252, DecodesTheHighHalfAndMarksUnassignedBytes) {
    // Windows-1252 leaves Latin-1 between 0x80 and 0x9F: 0x80 is the euro sign, and five bytes
    // there have no character and become U+FFFD each. From 0xA0 on, byte and code point are equal.
    const struct {
        QByteArray bytes;
        const char16_t* expected;
    } cases[] = {
        {"plain", u"plain"},
        {"caf\xe9", u"café"},
        {"\x80 \x85 \x99", u"€ … ™"},
        {"\x8a\x9a\x9f", u"ŠšŸ"},
        {"\x81\x8d\x8f\x90\x9d", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\xa0\xff", u"\u00A0ÿ"},
    };
    for (const auto& c : cases) {
        // Traced as hex, because a lone high byte is not valid UTF-8.
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(fromWindows1252(c.bytes), QString::fromUtf16(c.expected));
    }
}

TEST(ParseCsv1252, QuotingLineBreaksAndRowEnds) {
    using Rows = std::vector<QStringList>;
    // A line break at the very end opens no further row. Empty text therefore gives no rows, while
    // an empty line between others gives a row with one empty cell.
    const struct {
        const char* name;
        QByteArray text;
        Rows expected;
    } cases[] = {
        {"empty", "", {}},
        {"one row without line break", "a,b", {{"a", "b"}}},
        {"LF and CRLF rows", "a,b\nc,d\r\ne\n", {{"a", "b"}, {"c", "d"}, {"e"}}},
        {"comma inside quotes", "1,\"x, y\",z\n", {{"1", "x, y", "z"}}},
        {"doubled quote", "\"say \"\"hi\"\"\"\n", {{"say \"hi\""}}},
        {"line break inside quotes", "1,\"a\r\nb\"\n2,c\n", {{"1", "a\r\nb"}, {"2", "c"}}},
        {"empty cells kept", ",,\n", {{"", "", ""}}},
        {"empty line is an empty row", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"unclosed quote runs to the end", "1,\"open\nrest", {{"1", "open\nrest"}}},
        {"rows keep their widths", "a,b,c\nd\n", {{"a", "b", "c"}, {"d"}}},
        {"cells decoded", "Ren\xe9,\"caf\xe9, cr\xe8me\"\n", {{"René", "café, crème"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseCsv1252(c.text), c.expected);
    }
}

// A table from a server is read with a column limit: a line of commas
// cannot widen every row of the grid.
TEST(ParseCsv1252, CellsPastTheColumnLimitAreDropped) {
    using Rows = std::vector<QStringList>;
    // The first line has 9 cells and keeps 3; the second stays at 2, as the limit does not pad.
    // The quoted comma ends no cell, so "a,b" counts once.
    EXPECT_EQ(parseCsv1252(QByteArray(",,,,,,,,\n1,2\n\"a,b\",c,d,e\n"), 3),
              (Rows{{"", "", ""}, {"1", "2"}, {"a,b", "c", "d"}}));
    EXPECT_EQ(parseCsv1252(QByteArray(100000, ','), kDownloadedColumns).front().size(),
              kDownloadedColumns);
}

TEST(ParseCsv1252, NewsFileOfTheServer) {
    // The variable must hold the source directory, or the path starts at /tests and the open below
    // fails.
    QFile file(qEnvironmentVariable("RODAVO_SOURCE_DIR") +
               QStringLiteral("/tests/fixtures/online/news-messages.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::vector<QStringList> rows = parseCsv1252(file.readAll());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].join(QLatin1Char(',')), QStringLiteral("id,sub,date,from,subject,message"));
    EXPECT_EQ(rows[2][3], QStringLiteral("René"));
    EXPECT_EQ(rows[2][5], QStringLiteral("Merci, café \"noir\" please"));
    EXPECT_EQ(rows[3][5], QStringLiteral("Line one\r\nLine two, with a comma"));
    for (const QStringList& row : rows)
        EXPECT_EQ(row.size(), 6);
}

TEST(CsvHeader, ExpectedHeaderWebPageOrData) {
    // The expected header is compared with the start of the line: id,sub,date fits although three
    // more columns follow. The doctype counts in either case.
    const struct {
        const char* line;
        CsvHeader expected;
    } cases[] = {
        {"id,sub,date,from,subject,message", CsvHeader::Expected},
        {"<!DOCTYPE html>", CsvHeader::WebPage},
        {"<!doctype html>", CsvHeader::WebPage},
        {"1,1,2026-01-05,Maker", CsvHeader::Other},
        {"", CsvHeader::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(csvHeaderKind(QString::fromUtf8(c.line), QStringLiteral("id,sub,date")),
                  c.expected);
    }
    EXPECT_EQ(firstLine1252("caf\xe9,x\r\nnext"), QStringLiteral("café,x"));
    EXPECT_EQ(firstLine1252("only"), QStringLiteral("only"));
}
