/*
 * Checks how downloaded bytes are judged before their rows are used. readNewsFile and
 * readDownloadedTable return a verdict together with the rows: a fault and the line it was found
 * on, or an empty verdict when the table is taken. The smaller helpers tested further down find
 * the first line that is not text, count lines and reduce an address to its server. fetchAnswer
 * covers the step before, the transfer itself, and tells a broken one from a failed one.
 */
#include "core/downloadcheck.h"
#include "core/downloadedtable.h"
#include "core/newsfile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const QByteArray kHeader = "id,sub,date,from,subject,message\n";

QByteArray news(const QByteArray& records) {
    return kHeader + records;
}

TEST(NewsFile, WhatReadsAsNewsAndWhatNot) {
    const struct {
        const char* name;
        QByteArray bytes;
        DownloadVerdict verdict;
        std::size_t rows; // header included, when taken
    } cases[] = {
        {"well-formed", news("1,1,2026-01-05,Maker,Welcome,Hello\n2,1,d,f,s,t\n"), {}, 3},
        {"CR LF, the last line without a break",
         "id,sub,date,from,subject,message\r\n1,1,d,f,s,t\r\n2,1,d,f,s,t",
         {},
         3},
        {"quoted commas, quotes and line breaks", news("1,1,d,f,s,\"a, \"\"b\"\"\r\nc\"\n"), {}, 2},
        {"empty lines between and after records",
         news("\n1,1,d,f,s,t\n\r\n2,1,d,f,s,t\n\n"),
         {},
         3},
        {"the header alone", kHeader, {}, 1},
        {"empty", "", {DownloadFault::NotTheFormat, 1}, 0},
        {"one line of a million commas",
         QByteArray(1000000, ','),
         {DownloadFault::NotTheFormat, 1},
         0},
        {"a million commas after the header",
         news(QByteArray(1000000, ',') + "\n"),
         {DownloadFault::NotTheFormat, 2},
         0},
        {"a record short of a field",
         news("1,1,d,f,s,t\n2,1,d,f,s\n3,1,d,f,s,t\n"),
         {DownloadFault::NotTheFormat, 3},
         0},
        {"a record with a field too many",
         news("1,1,d,f,s,t,x\n"),
         {DownloadFault::NotTheFormat, 2},
         0},
        {"a header of another file",
         "id,user,date,fueltype\n1,anna,d,Diesel\n",
         {DownloadFault::NotTheFormat, 1},
         0},
        {"the line after a record spanning two",
         news("1,1,d,f,s,\"a\nb\"\n2,1,d\n"),
         {DownloadFault::NotTheFormat, 4},
         0},
        {"cut short in the last record",
         news("1,1,d,f,s,t\n2,1,2026-01-07,Ren"),
         {DownloadFault::CutShort, 3},
         0},
        {"cut short inside quotes",
         news("1,1,d,f,s,t\n2,1,d,f,s,\"Line one\r\nLine tw"),
         {DownloadFault::CutShort, 3},
         0},
        {"binary after the header",
         news(QByteArray("1,1,d,f,s,t\n\x00\x01\x02\xff,", 16)),
         {DownloadFault::NotTheFormat, 3},
         0},
        {"binary from the start",
         QByteArray("\x89PNG\r\n\x1a\n\x00\x00", 10),
         {DownloadFault::NotTheFormat, 1},
         0},
        {"an error page",
         "<!DOCTYPE html>\n<html><body>Not Found</body></html>\n",
         {DownloadFault::WebPage, 1},
         0},
        {"10000 lines", news(QByteArray("1,1,d,f,s,t\n").repeated(9999)), {}, 10000},
        {"10001 lines",
         news(QByteArray("1,1,d,f,s,t\n").repeated(10000)),
         {DownloadFault::TooLarge, 10001},
         0},
        {"past 2 MB",
         news(QByteArray("1,1,d,f,s,") + QByteArray(2 * 1024 * 1024, 'x') + "\n"),
         {DownloadFault::TooLarge, 2},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TableRead read = readNewsFile(c.bytes);
        EXPECT_EQ(read.verdict.fault, c.verdict.fault);
        EXPECT_EQ(read.verdict.line, c.verdict.line);
        // A refused file hands over no rows at all, not even the good records before the fault.
        EXPECT_EQ(read.rows.size(), c.rows);
    }
}

TEST(NewsFile, RecordsAreReadAsTheyStand) {
    const TableRead read =
        readNewsFile(news("1,1,2026-01-05,Maker,Welcome,\"Hello, \"\"all\"\"\"\n\n2,1,d,Ren\xe9,"
                          "Re,\"one\r\ntwo\"\r\n"));
    ASSERT_TRUE(read.verdict.ok());
    // The header and two records; the empty line between them leaves no row.
    ASSERT_EQ(read.rows.size(), 3u);
    // value returns an empty string for a missing cell, where operator[] requires the index to
    // exist.
    EXPECT_EQ(read.rows[0].value(4), QStringLiteral("subject"));
    EXPECT_EQ(read.rows[1].value(5), QStringLiteral("Hello, \"all\""));
    EXPECT_EQ(read.rows[2].value(3), QStringLiteral("René"));
    EXPECT_EQ(read.rows[2].value(5), QStringLiteral("one\r\ntwo"));
}

TEST(DownloadedTable, LimitsOfTheFormat) {
    const TableFormat small{QStringLiteral("a,b"), 2, 24, 3};
    const struct {
        const char* name;
        QByteArray bytes;
        DownloadVerdict verdict;
    } cases[] = {
        {"at both limits", "a,b\n1,2\n3,45678901234567", {}},
        {"a line past", "a,b\n1,2\n3,4\n5,6\n", {DownloadFault::TooLarge, 4}},
        {"a byte past", "a,b\n1,2\n3,456789012345678", {DownloadFault::TooLarge, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readDownloadedTable(c.bytes, small).verdict, c.verdict);
    }
}

TEST(DownloadCheck, LinesAndServers) {
    // Lines count from 1, which leaves 0 free to mean that everything is text. Tab, CR and LF
    // belong to text.
    EXPECT_EQ(firstLineNotText("a\tb\r\nc\n"), 0);
    EXPECT_EQ(firstLineNotText(QByteArray("a\nb\nc\x1b", 6)), 3);
    EXPECT_EQ(firstLineNotText(QByteArray("\0", 1)), 1);
    EXPECT_EQ(lineCount(""), 0);
    EXPECT_EQ(lineCount("a"), 1);
    // A break at the end closes its line and starts no other, so this is still one line; the empty
    // line in the next check does count.
    EXPECT_EQ(lineCount("a\n"), 1);
    EXPECT_EQ(lineCount("a\n\nb"), 3);
    // The path may hold an account: only scheme, host and port are named.
    EXPECT_EQ(serverOf(QStringLiteral("http://127.0.0.1:8080/online/files/anna_fuels_pw.csv")),
              QStringLiteral("http://127.0.0.1:8080"));
    // A user name and password before the host are dropped as well.
    EXPECT_EQ(serverOf(QStringLiteral("https://user:pw@maker.example/rodavo/")),
              QStringLiteral("https://maker.example"));
}

// A transfer that failed after the server announced a length and before all
// of it came was cut short; one that failed with the whole answer (an error
// status) or before any of it was not.
TEST(DownloadCheck, AFailedFetchTellsWhetherItWasCutShort) {
    // The last report decides: 50 of 100 followed by a failure is cut short, 100 of 100 is not. A
    // total of 0 means no length was announced, so nothing can tell that bytes are missing.
    const struct {
        const char* name;
        std::vector<std::pair<qint64, qint64>> reported;
        bool fails;
        bool cutShort;
    } cases[] = {
        {"whole", {{0, 0}, {50, 100}, {100, 100}}, false, false},
        {"half of the length, then failed", {{0, 100}, {50, 100}}, true, true},
        {"the whole length, then failed", {{50, 100}, {100, 100}}, true, false},
        {"no length announced", {{50, 0}}, true, false},
        {"failed before any answer", {}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<qint64, qint64>> passedOn;
        // fetchAnswer gives the fetching function a progress callback, passes what it reports on
        // to the first function, and turns an exception into the failed field. The lambda throws
        // after its reports, as a transfer breaking off would.
        const FetchedAnswer got = fetchAnswer(
            [&passedOn](qint64 done, qint64 total) { passedOn.emplace_back(done, total); },
            [&c](const TransferProgress& progress) {
                for (const auto& [done, total] : c.reported)
                    progress(done, total);
                if (c.fails)
                    throw EInOutError(QStringLiteral("The download failed"));
                return QByteArray("answer");
            });
        EXPECT_EQ(got.failed.has_value(), c.fails);
        EXPECT_EQ(got.cutShort, c.cutShort);
        // A failure yields no bytes, so a part of an answer cannot be mistaken for the whole.
        EXPECT_EQ(got.bytes, c.fails ? QByteArray() : QByteArray("answer"));
        // The caller sees the same reports in the same order, even when the transfer fails
        // afterwards.
        EXPECT_EQ(passedOn, c.reported);
        if (got.failed) {
            // The error's class name is kept, so the kind of failure is still known once the
            // exception has been caught.
            EXPECT_EQ(got.failed->className, QStringLiteral("EInOutError"));
        }
    }
}

} // namespace
