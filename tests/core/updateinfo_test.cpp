/*
 * Pins down how text that describes an update is read: version numbers, the update description,
 * the server list, the announced length and the progress of a download. Most tests run a table of
 * inputs through one free function, so a new case is usually a new row. Unreadable input is
 * expected to come back as a value, such as nullopt, a verdict or 0. The tests share no state and
 * can run in any order.
 */
#include "core/encode64.h"
#include "core/updateinfo.h"

#include <gtest/gtest.h>

TEST(CompareVersions, NumericPartsMissingPartsAndUnreadableTexts) {
    const struct {
        const char* a;
        const char* b;
        // The sign of the comparison, or nullopt when either side is unreadable; 0 is kept for
        // versions that are equal.
        std::optional<int> expected;
    } cases[] = {
        {"1.2.3.4", "1.2.3.4", 0},
        {"1.2.10", "1.2.9", 1},
        {"1.2.9", "1.2.10", -1},
        {"2.0", "1.99.99", 1},
        {"1.2", "1.2.0.0", 0},
        {"1.2.0.1", "1.2", 1},
        {" 1.3 ", "1.2", 1},
        {"1.2.3-beta", "1.2.3", std::nullopt},
        {"", "1.0", std::nullopt},
        {"1..2", "1.0", std::nullopt},
        {"<!DOCTYPE html>", "1.0", std::nullopt},
        {"1.0", "v1.0", std::nullopt},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ carries on after a failure, so the trace is what tells which row failed.
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(compareVersions(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.expected);
    }
}

// An unreadable version on either side gives false, so 9.9 is not offered when the running version
// is empty. A trailing zero part does not make a version newer.
TEST(IsNewerVersion, OnlyAStrictlyNewerReadableVersionIsOffered) {
    const struct {
        const char* offered;
        const char* running;
        bool expected;
    } cases[] = {
        {"1.2.3.5", "1.2.3.4", true},
        {"1.2.3.4", "1.2.3.4", false},
        {"1.2.3.3", "1.2.3.4", false},
        {"1.10", "1.9", true},
        {"1.2.3.4.0", "1.2.3.4", false},
        {"garbage", "1.0", false},
        {"9.9", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.offered) + " vs " + c.running);
        EXPECT_EQ(isNewerVersion(QString::fromUtf8(c.offered), QString::fromUtf8(c.running)),
                  c.expected);
    }
}

TEST(UpdateDescription, LinesAndAddresses) {
    const UpdateDescriptionRead read =
        readUpdateDescription("2.1.0\r\n2026-03-01\r\nMinor\r\nFixes\r\n\r\n1048576\r\n"
                              "http://a/setup\r\n\r\nhttps://b:8080/setup\r\n\r\n");
    // Stops here on a refusal, since the fields compared below mean something only for an accepted
    // text.
    ASSERT_TRUE(read.verdict.ok());
    const UpdateDescription& d = read.description;
    EXPECT_EQ(d.version, QStringLiteral("2.1.0"));
    EXPECT_EQ(d.releaseDate, QStringLiteral("2026-03-01"));
    EXPECT_EQ(d.kind, QStringLiteral("Minor"));
    EXPECT_EQ(d.note, QStringLiteral("Fixes"));
    EXPECT_EQ(d.sizeText, QStringLiteral("1048576"));
    // The empty lines between and after the addresses are dropped, and the order of the addresses
    // is kept.
    EXPECT_EQ(d.addresses, (QStringList{"http://a/setup", "https://b:8080/setup"}));
}

// What does not read as a description is refused with the line to blame.
TEST(UpdateDescription, WhatIsNoDescriptionIsRefused) {
    const QByteArray head = "2.1.0\n2026-03-01\nMinor\nFixes\n\n";
    const struct {
        const char* name;
        QByteArray text;
        DownloadVerdict verdict;
    } cases[] = {
        {"well-formed, no line break at its end", head + "100\nftp://a/setup", {}},
        {"empty", "", {DownloadFault::NotTheFormat, 1}},
        {"six lines: no address", head + "100\n", {DownloadFault::NotTheFormat, 7}},
        {"cut short inside its lines", head.left(14), {DownloadFault::CutShort, 2}},
        {"an error page",
         "<!DOCTYPE html>\n<html>\n<body>\nNot Found\n</body>\n</html>\n\n",
         {DownloadFault::NotTheFormat, 1}},
        {"a line of commas",
         QByteArray(100000, ',') + "\n" + QByteArray("a\n").repeated(7),
         {DownloadFault::NotTheFormat, 1}},
        {"a version that is none",
         "v2\n" + head.mid(6) + "100\nhttp://a/setup\n",
         {DownloadFault::NotTheFormat, 1}},
        {"a size that is no number",
         head + "12 MB\nhttp://a/setup\n",
         {DownloadFault::NotTheFormat, 6}},
        {"an address that is none",
         head + "100\nhttp://a/setup\nsetup.exe\n",
         {DownloadFault::NotTheFormat, 8}},
        {"binary junk",
         head + QByteArray("100\n\x7f"
                           "ELF\x02\x01\x00\n",
                           10),
         {DownloadFault::NotTheFormat, 7}},
        {"past 256 KB",
         head + "100\nhttp://a/" + QByteArray(256 * 1024, 'x') + "\n",
         {DownloadFault::TooLarge, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readUpdateDescription(c.text).verdict, c.verdict);
    }
}

// Any pick is valid because it wraps around the number of addresses: with three, 4 gives index 1,
// "b", and 5 gives index 2, "c".
TEST(UpdateDescription, AddressChoiceAndSize) {
    UpdateDescription one;
    one.addresses = {"only"};
    UpdateDescription three;
    three.addresses = {"a", "b", "c"};
    const struct {
        const UpdateDescription* d;
        quint32 pick;
        const char* expected;
    } cases[] = {
        {&one, 0, "only"}, {&one, 77, "only"}, {&three, 0, "a"}, {&three, 4, "b"}, {&three, 5, "c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseDownloadAddress(*c.d, c.pick), QString::fromUtf8(c.expected));
    // Without addresses there is nothing to wrap around, and the answer is an empty text.
    EXPECT_EQ(chooseDownloadAddress(UpdateDescription{}, 3), QString());

    // A megabyte is 1048576 bytes here, so 524288 gives 0.5. Text with a unit and negative sizes
    // must test false.
    EXPECT_EQ(sizeInMegabytes(QStringLiteral("1048576")), 1.0);
    EXPECT_EQ(sizeInMegabytes(QStringLiteral("524288")), 0.5);
    EXPECT_FALSE(sizeInMegabytes(QStringLiteral("12 MB")));
    EXPECT_FALSE(sizeInMegabytes(QStringLiteral("-5")));
}

TEST(UpdateDescription, ServerListIsEncodedOnePerLine) {
    // Each address is encoded by itself, not the file as a whole. The two line endings differ and
    // an empty line lies between, yet just two addresses may come out.
    const QByteArray file =
        Encode64(QStringLiteral("http://one/updatescript.txt")).toLatin1() + "\r\n\r\n" +
        Encode64(QStringLiteral("http://two/updatescript.txt")).toLatin1() + "\n";
    EXPECT_EQ(decodeServerList(file),
              (QStringList{"http://one/updatescript.txt", "http://two/updatescript.txt"}));
    EXPECT_TRUE(decodeServerList("").isEmpty());
}

TEST(AnnouncedLength, FirstContentLengthHeaderWhateverItsCase) {
    const struct {
        const char* name;
        // Header lines as received, with their line ends still on.
        QList<QByteArray> lines;
        // 0 stands for a missing, unreadable or negative length alike.
        qint64 expected;
    } cases[] = {
        {"plain", {"HTTP/1.1 200 OK\r\n", "Content-Length: 1048576\r\n", "\r\n"}, 1048576},
        {"lower case, no blank", {"content-length:42\r\n"}, 42},
        {"the first of two", {"CONTENT-LENGTH: 7\r\n", "Content-Length: 9\r\n"}, 7},
        {"no number", {"Content-Length: many\r\n"}, 0},
        {"negative", {"Content-Length: -5\r\n"}, 0},
        {"no such header", {"HTTP/1.1 200 OK\r\n", "Content-Type: text/html\r\n"}, 0},
        {"a look-alike without the colon", {"X-Content-Length 12\r\n"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(announcedLength(c.lines), c.expected);
    }
}

// Rounding down keeps 999 of 1000 at 99, so 100 appears only once everything has arrived; 2 of 3
// gives 66. An announced size of 0 gives 0 percent, whatever has arrived, instead of a division by
// zero.
TEST(DownloadPercent, TruncatedShareOfTheAnnouncedSize) {
    const struct {
        qint64 position, announced;
        int expected;
    } cases[] = {
        {0, 1000, 0}, {500, 1000, 50}, {999, 1000, 99}, {1000, 1000, 100},
        {1, 3, 33},   {2, 3, 66},      {10, 0, 0},      {0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + "/" + std::to_string(c.announced));
        EXPECT_EQ(downloadPercent(c.position, c.announced), c.expected);
    }
}
