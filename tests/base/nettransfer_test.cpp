/*
 * Runs the download, upload, header and file-time functions against local HTTP and FTP servers
 * started from Python scripts. Each fixture owns the temporary folders and a server that works on
 * one of them, so a test can prepare the remote side as plain files and read the server's log to
 * see what was really asked for. Failures are judged twice: by the exception or its text, and by
 * the file left at the destination. Tests first assert that the server is running, because
 * otherwise a refused connection would look like an expected error.
 */
#include "base/nettransfer.h"

#include "core/exceptions.h"
#include "support/standin.h"
#include "support/tempfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr const char* kFtpUser = "driver";
// Holds a space, a non-ASCII letter and characters with a meaning in URLs, so a password that is
// not encoded or passed on properly fails the login. It has to be read with fromUtf8, since
// fromLatin1 would turn the ö into two characters.
constexpr const char* kFtpPassword = "pa ss/wörd?#";

// Turns a throwing call into text: an empty result means that nothing was thrown, which is why the
// tests check isEmpty. An exception outside the EInOutError family is not caught here and fails
// the calling test.
QString errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const EInOutError& e) {
        return e.message();
    }
    return {};
}

// Reads the log afresh on each call. Empty parts are skipped, so the newline at the end of the
// file adds no blank entry and last() is the latest line.
QStringList logLines(const TempFolder& dir) {
    return QString::fromUtf8(dir.read(QStringLiteral("log.txt")))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class HttpTransfer : public ::testing::Test {
protected:
    HttpTransfer() {
        root.write(QStringLiteral("data.csv"), "id,user,date\n1,a,2024-01-02 03:04:05\n");
        root.write(QStringLiteral("empty.txt"), "");
    }
    // The order of declaration matters: server is built from paths inside root, so root must exist
    // before it. On destruction the server goes first, while its folder is still there.
    TempFolder root, local;
    StandIn server{QStringLiteral("tests/servers/httpstandin.py"),
                   {QStringLiteral("--root"), root.path(), QStringLiteral("--log"),
                    root.file(QStringLiteral("log.txt"))}};
};

TEST_F(HttpTransfer, BytesOfAGoodAnswer) {
    ASSERT_TRUE(server.running());
    EXPECT_EQ(downloadBytes(server.url(QStringLiteral("/data.csv")), {}),
              QByteArray("id,user,date\n1,a,2024-01-02 03:04:05\n"));
    // An empty body is a good answer and must not throw. QByteArray's comparison treats null and
    // empty as equal, so either would pass.
    EXPECT_EQ(downloadBytes(server.url(QStringLiteral("/empty.txt")), {}), QByteArray());
}

// A download that fails in any way leaves the previous file as it was and
// leaves no temporary file beside it.
TEST_F(HttpTransfer, FailedDownloadKeepsTheOldFile) {
    ASSERT_TRUE(server.running());
    struct Case {
        const char* name;
        QString url;
        // The server that never answers gets the shortest time, 1 second, because that case has to
        // run until the transfer gives up.
        int timeout;
    } cases[] = {
        {"404 with an HTML page", server.url(QStringLiteral("/missing.csv")), 30},
        {"server that never answers", server.url(QStringLiteral("/never/data.csv")), 1},
        {"nobody listening", QStringLiteral("http://127.0.0.1:1/data.csv"), 5},
        {"not a transfer scheme", QStringLiteral("file:///etc/hostname"), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again in each round, so that damage done by one case cannot show up in the next.
        local.write(QStringLiteral("kept.csv"), "old content");
        TransferOptions options;
        options.timeoutSeconds = c.timeout;
        options.connectTimeoutSeconds = 2;
        EXPECT_FALSE(errorOf([&] {
                         downloadFile(c.url, local.file(QStringLiteral("kept.csv")), options);
                     }).isEmpty());
        EXPECT_EQ(local.read(QStringLiteral("kept.csv")), QByteArray("old content"));
        // Hidden files are listed too, so a temporary file with a leading dot would also be
        // noticed.
        EXPECT_EQ(QDir(local.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("kept.csv")});
    }
}

TEST_F(HttpTransfer, GoodDownloadReplacesTheFileAndReportsProgress) {
    ASSERT_TRUE(server.running());
    // The old text has 52 bytes and the new one 37. Writing over it without truncating would leave
    // 15 old bytes at the end and fail the comparison.
    local.write(QStringLiteral("data.csv"), "an older and longer content than the new one, by far");
    // Starting at -1 tells a callback that never ran from one that reported 0. Each call
    // overwrites both values, so the checks below see the final report: 37 of 37 bytes.
    qint64 lastDone = -1, lastTotal = -1;
    TransferOptions options;
    options.progress = [&](qint64 done, qint64 total) {
        lastDone = done;
        lastTotal = total;
    };
    downloadFile(server.url(QStringLiteral("/data.csv")), local.file(QStringLiteral("data.csv")),
                 options);
    EXPECT_EQ(local.read(QStringLiteral("data.csv")), root.read(QStringLiteral("data.csv")));
    EXPECT_EQ(lastDone, root.read(QStringLiteral("data.csv")).size());
    EXPECT_EQ(lastTotal, lastDone);

    downloadFile(server.url(QStringLiteral("/empty.txt")), local.file(QStringLiteral("data.csv")),
                 {});
    // The 37 bytes of the first download must be gone: an empty body replaces the file as well and
    // is not taken for a failure.
    EXPECT_EQ(QFileInfo(local.file(QStringLiteral("data.csv"))).size(), 0);
}

// A HEAD request tells the length without fetching the body; only a 200
// answer is taken.
TEST_F(HttpTransfer, HeaderLinesOfAHeadRequest) {
    ASSERT_TRUE(server.running());
    const QList<QByteArray> lines = headerLines(server.url(QStringLiteral("/data.csv")), {});
    EXPECT_TRUE(lines.value(0).startsWith("HTTP/1.1 200"));
    // The lines keep their line ending, and contains compares whole elements, so the expected text
    // needs the CRLF: "Content-Length: 37" followed by it.
    EXPECT_TRUE(lines.contains(
        "Content-Length: " + QByteArray::number(root.read(QStringLiteral("data.csv")).size()) +
        "\r\n"));
    // The log names the method for a HEAD request, while a download is logged as the bare path.
    // This being the last line shows that no download followed.
    EXPECT_EQ(logLines(root).last(), QStringLiteral("HEAD /data.csv"));
    EXPECT_TRUE(errorOf([&] {
                    headerLines(server.url(QStringLiteral("/missing.bin")), {});
                }).contains(QStringLiteral("404")));
}

TEST_F(HttpTransfer, CancelEndsTheTransfer) {
    ASSERT_TRUE(server.running());
    // Already set before the transfer starts, so the test needs no second thread. The options hold
    // just a pointer, so the flag must outlive the call.
    std::atomic_bool cancel{true};
    TransferOptions options;
    options.cancel = &cancel;
    const QString error =
        errorOf([&] { downloadBytes(server.url(QStringLiteral("/never/x")), options); });
    EXPECT_TRUE(error.contains(QStringLiteral("cancelled"))) << error.toStdString();
}

// A body past the limit is stopped as it comes, with or without a length
// announced, and nothing of it is kept: the old file stays, no temporary
// file remains, and memory never holds more than the limit.
TEST_F(HttpTransfer, DownloadOverTheLimitIsRefused) {
    ASSERT_TRUE(server.running());
    // 65536 bytes, which the error text has to give as "64 KB".
    constexpr qint64 kLimit = 64 * 1024;
    const struct Case {
        const char* name;
        QString path;
    } cases[] = {
        {"announced length", QStringLiteral("/big/300000000")},
        {"no length announced", QStringLiteral("/stream/300000000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransferOptions options;
        options.maxBytes = kLimit;
        qint64 seen = 0;
        // Keeps the highest count reported, so a smaller value in a later call cannot hide an
        // overrun.
        options.progress = [&](qint64 done, qint64) { seen = std::max(seen, done); };
        local.write(QStringLiteral("news.csv"), "old content");
        bool refused = false;
        // Caught by hand instead of through errorOf, because the type matters here: another
        // EInOutError would escape and fail the test.
        try {
            downloadFile(server.url(c.path), local.file(QStringLiteral("news.csv")), options);
        } catch (const ETransferRefused& e) {
            refused = e.message().contains(QStringLiteral("64 KB"));
        }
        EXPECT_TRUE(refused);
        EXPECT_EQ(local.read(QStringLiteral("news.csv")), QByteArray("old content"));
        EXPECT_EQ(QDir(local.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("news.csv")});
        // Data already on its way may be counted past the limit, so 256 KB are allowed on top:
        // 327680 bytes at most, against the 300000000 requested.
        EXPECT_LE(seen, kLimit + 256 * 1024);
        EXPECT_THROW(downloadBytes(server.url(c.path), options), ETransferRefused);
    }
    // A table of more lines than allowed is stopped the same way.
    TransferOptions lines;
    // The byte limit keeps its default in these options, so the expected message must come from
    // the line count.
    lines.maxLines = 100;
    try {
        downloadBytes(server.url(QStringLiteral("/stream/60000")), lines);
        ADD_FAILURE() << "more lines than allowed came through";
    } catch (const ETransferRefused& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("more than 100 lines")));
    }
    // data.csv has two lines, each ending in a newline, so a limit of 2 is met exactly and must
    // pass. The final newline must not count as a third line.
    lines.maxLines = 2;
    EXPECT_EQ(downloadBytes(server.url(QStringLiteral("/data.csv")), lines),
              root.read(QStringLiteral("data.csv")));
    // Exactly the limit still passes.
    TransferOptions exact;
    exact.maxBytes = kLimit;
    EXPECT_EQ(downloadBytes(server.url(QStringLiteral("/stream/65536")), exact).size(), kLimit);
}

// A server that trickles or stalls is given up after the minimum-speed time;
// a cancel ends even a trickle at once.
TEST_F(HttpTransfer, StalledAndCancelledTransfersEnd) {
    ASSERT_TRUE(server.running());
    TransferOptions slow;
    slow.lowSpeedSeconds = 2;
    slow.maxBytes = 0;
    // One path sends too little and the other nothing at all; both must end in the same exception
    // type.
    for (const char* path : {"/trickle/100000", "/never/x"}) {
        SCOPED_TRACE(path);
        QElapsedTimer took;
        took.start();
        EXPECT_THROW(downloadBytes(server.url(QString::fromLatin1(path)), slow), ETransferRefused);
        // Far above the 2 seconds set, to leave room for a busy machine, yet short enough to
        // notice a transfer that does not give up.
        EXPECT_LT(took.elapsed(), 15000);
    }

    std::atomic_bool cancel{false};
    TransferOptions options;
    options.cancel = &cancel;
    // The thread writes to cancel by reference, so it must be joined before cancel goes out of
    // scope. The check before the join is an EXPECT, which does not return early; leaving with the
    // thread still joinable would end the whole program.
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel.store(true);
    });
    QElapsedTimer took;
    took.start();
    EXPECT_THROW(downloadBytes(server.url(QStringLiteral("/trickle/100000")), options),
                 ETransferCancelled);
    later.join();
    EXPECT_LT(took.elapsed(), 5000);
}

// The per-user files are named after the account: neither the password nor
// the path that holds it may show in an error text.
TEST_F(HttpTransfer, ErrorTextHoldsNoSecret) {
    ASSERT_TRUE(server.running());
    const QString password = QStringLiteral("S3cr#t pw");
    const QString path = QStringLiteral("/online/files/anna_fuels_") +
                         QString::fromUtf8(QUrl::toPercentEncoding(password)) +
                         QStringLiteral(".csv");
    TransferOptions options;
    options.password = password;
    const QString error = errorOf([&] { downloadBytes(server.url(path), options); });
    EXPECT_TRUE(error.contains(QStringLiteral("404"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("127.0.0.1"))) << error.toStdString();
    // "S3cr" comes before the first character that gets encoded, so it is the same in the plain
    // and the encoded password and one search finds both. "fuels" belongs to the path alone and
    // catches an error text that quotes the path without the password.
    EXPECT_FALSE(error.contains(QStringLiteral("S3cr"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("fuels"))) << error.toStdString();
    // The request itself carried the password encoded.
    ASSERT_FALSE(logLines(root).isEmpty());
    EXPECT_EQ(logLines(root).last(), QStringLiteral("/online/files/anna_fuels_S3cr%23t%20pw.csv"));
}

// Keeps the account in options, so a test passes options along and changes just what it needs. The
// log has a folder of its own, which keeps it out of the listings of home.
class FtpTransfer : public ::testing::Test {
protected:
    FtpTransfer() {
        home.write(QStringLiteral("webdb.db3"), "remote content");
        options.userName = QString::fromLatin1(kFtpUser);
        options.password = QString::fromUtf8(kFtpPassword);
    }
    QString url(const QString& path) const { return server.url(path, QStringLiteral("ftp")); }

    TempFolder home, local, logs;
    TransferOptions options;
    StandIn server{QStringLiteral("tests/servers/ftpstandin.py"),
                   {QStringLiteral("--home"), home.path(), QStringLiteral("--user"),
                    QString::fromLatin1(kFtpUser), QStringLiteral("--password"),
                    QString::fromUtf8(kFtpPassword), QStringLiteral("--log"),
                    logs.file(QStringLiteral("log.txt"))}};
};

TEST_F(FtpTransfer, DownloadWithTheAccount) {
    ASSERT_TRUE(server.running());
    downloadFile(url(QStringLiteral("/webdb.db3")), local.file(QStringLiteral("webdb.db3")),
                 options);
    EXPECT_EQ(local.read(QStringLiteral("webdb.db3")), QByteArray("remote content"));
    EXPECT_TRUE(logLines(logs).contains(QStringLiteral("USER driver")));
}

TEST_F(FtpTransfer, RefusedLoginNamesNoPassword) {
    ASSERT_TRUE(server.running());
    local.write(QStringLiteral("webdb.db3"), "local copy");
    // Replaces the right password from the fixture; the address and the user name stay valid, so
    // the login itself is what fails.
    options.password = QStringLiteral("wrong-Pa55");
    const QString error = errorOf([&] {
        downloadFile(url(QStringLiteral("/webdb.db3")), local.file(QStringLiteral("webdb.db3")),
                     options);
    });
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(error.contains(QStringLiteral("Pa55"))) << error.toStdString();
    EXPECT_EQ(local.read(QStringLiteral("webdb.db3")), QByteArray("local copy"));
}

// The file goes up under a temporary name and takes the final one only
// after it arrived whole.
TEST_F(FtpTransfer, UploadIsRenamedIntoPlace) {
    ASSERT_TRUE(server.running());
    QDir(home.path()).mkdir(QStringLiteral("shared"));
    home.write(QStringLiteral("shared/webdb.db3"), "old remote");
    local.write(QStringLiteral("webdb.db3"), QByteArray(100000, 'x'));
    qint64 lastDone = 0;
    options.progress = [&](qint64 done, qint64) { lastDone = done; };
    uploadFile(local.file(QStringLiteral("webdb.db3")), url(QStringLiteral("/shared/webdb.db3")),
               options);
    EXPECT_EQ(home.read(QStringLiteral("shared/webdb.db3")), QByteArray(100000, 'x'));
    EXPECT_EQ(QDir(home.path() + QStringLiteral("/shared")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("webdb.db3")});
    EXPECT_EQ(lastDone, 100000);

    QString stored, renamedFrom, renamedTo;
    for (const QString& line : logLines(logs)) {
        // Each command and its space take 5 characters, so mid(5) leaves the name. Comparing with
        // the bare "webdb.db3" below also expects the commands to carry no folder.
        if (line.startsWith(QStringLiteral("STOR ")))
            stored = line.mid(5);
        else if (line.startsWith(QStringLiteral("RNFR ")))
            renamedFrom = line.mid(5);
        else if (line.startsWith(QStringLiteral("RNTO ")))
            renamedTo = line.mid(5);
    }
    EXPECT_NE(stored, QStringLiteral("webdb.db3"));
    EXPECT_EQ(renamedFrom, stored);
    EXPECT_EQ(renamedTo, QStringLiteral("webdb.db3"));
}

TEST_F(FtpTransfer, RefusedUploads) {
    ASSERT_TRUE(server.running());
    local.write(QStringLiteral("webdb.db3"), "new");
    struct Case {
        const char* name;
        QString local, remote;
    } cases[] = {
        {"missing local file", local.file(QStringLiteral("none.db3")),
         url(QStringLiteral("/webdb.db3"))},
        {"missing remote folder", local.file(QStringLiteral("webdb.db3")),
         url(QStringLiteral("/nofolder/webdb.db3"))},
        {"no file name", local.file(QStringLiteral("webdb.db3")), url(QStringLiteral("/"))},
        {"HTTP address", local.file(QStringLiteral("webdb.db3")),
         QStringLiteral("http://127.0.0.1:1/webdb.db3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(errorOf([&] { uploadFile(c.local, c.remote, options); }).isEmpty());
        // The fixture wrote this file and the local one says "new", so an upload that got through
        // to it would show.
        EXPECT_EQ(home.read(QStringLiteral("webdb.db3")), QByteArray("remote content"));
    }
}

TEST_F(FtpTransfer, RemoteFileTime) {
    ASSERT_TRUE(server.running());
    // A fixed moment in UTC, compared as seconds since the epoch: on a machine in another time
    // zone, a time wrongly taken as local would differ.
    const QDateTime stamp = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    QFile file(home.file(QStringLiteral("webdb.db3")));
    // setFileTime needs an open file, and ReadWrite opens it without cutting off its content.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(remoteFileTime(url(QStringLiteral("/webdb.db3")), options), 1700000000);
    // A missing file must be reported as an error, not as some time value a caller could mistake
    // for a real one.
    EXPECT_FALSE(
        errorOf([&] { remoteFileTime(url(QStringLiteral("/none.db3")), options); }).isEmpty());
}

} // namespace
