// The shared vehicle database: the checks a downloaded copy must pass, the
// user's row written with its consumption in every unit, and the round trip
// through a loopback FTP server.
#include "online/webdb.h"

#include "core/exceptions.h"
#include "data/connection.h"
#include "data/statement.h"
#include "support/standin.h"
#include "support/tempfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Checks the functions that validate, edit and exchange the shared vehicle database, first on
// local files and then against a loopback FTP server. Each test writes a fixture into a temporary
// folder and lets the functions work on that copy, so the source tree stays unchanged. The results
// are read back through separate read-only connections, which see what is really in the file. For
// the server the order is fetch, upsert, publish, and the value returned by fetch is handed to
// publish so that it can notice a change made in between.
QByteArray fixture(const char* name) {
    QFile file(StandIn::sourcePath(QStringLiteral("tests/fixtures/online/")) +
               QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// A value of DATA by a bound query on a connection of its own.
QString cell(const QString& path, const char* column, const char* user, const char* vehicle) {
    Connection db;
    db.open(path, Connection::OpenMode::ReadOnly);
    // User and vehicle are bound as parameters, but a column name cannot be, so it is put into the
    // text in double quotes, which names such as L/100KM need.
    Statement q = db.prepare(QStringLiteral("SELECT \"%1\" FROM DATA WHERE USERID=?1 AND "
                                            "VEHICLEID=?2")
                                 .arg(QLatin1String(column)));
    q.bind(1, Value(QString::fromLatin1(user)));
    q.bind(2, Value(QString::fromLatin1(vehicle)));
    if (!q.step())
        return QStringLiteral("<none>");
    return q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString();
}

int rowCount(const QString& path) {
    Connection db;
    db.open(path, Connection::OpenMode::ReadOnly);
    Statement q = db.prepare(QStringLiteral("SELECT COUNT(*) FROM DATA"));
    // COUNT(*) yields one row even for an empty table, so the result of the step needs no check.
    q.step();
    return static_cast<int>(q.value(0).toInt64(0));
}

// A complete vehicle that the fixture does not contain yet. The consumption is in the unit chosen
// by methodItem, here 0 for litres per 100 km; without a value it means that no average is known.
// Tests change single fields of it for their own case.
webdb::Vehicle van(std::optional<double> consumption = 8.0) {
    webdb::Vehicle v;
    v.userId = QStringLiteral("anna");
    v.vehicleId = QStringLiteral("VAN-1");
    v.date = QDate(2026, 3, 4);
    v.year = QStringLiteral("2019");
    v.maker = QStringLiteral("Ford");
    v.model = QStringLiteral("Transit");
    v.engine = QStringLiteral("2.0");
    v.transmission = QStringLiteral("Manual");
    v.fuel = QStringLiteral("Diesel");
    v.bhp = QStringLiteral("130");
    v.kw = QStringLiteral("96");
    v.odometer = QStringLiteral("12345");
    v.distance = QStringLiteral("2345");
    v.methodItem = 0;
    v.fillups = QStringLiteral("7");
    v.consumption = consumption;
    return v;
}

TEST(WebDbCheck, OnlyAnIntactSharedTableIsUsed) {
    TempFolder dir;
    // One usable file against six that must be refused, each for another reason. The empty one
    // matters because SQLite opens a file of zero bytes as a valid empty database, so it has to
    // fail on the missing table and not on opening. A trigger would run along with our own write
    // to DATA.
    const struct {
        const char* name;
        QByteArray bytes;
        bool usable;
    } cases[] = {
        {"the shared file", fixture("webdb.db3"), true},
        {"damaged pages", fixture("webdb-damaged.db3"), false},
        {"DATA without the consumption columns", fixture("webdb-foreign.db3"), false},
        {"a trigger on DATA", fixture("webdb-trigger.db3"), false},
        {"a web page", "<!DOCTYPE html><html></html>", false},
        {"cut short", fixture("webdb.db3").left(5000), false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, so check() must have closed it again, whether it
        // returned or threw.
        dir.write(QStringLiteral("webdb.db3"), c.bytes);
        if (c.usable)
            EXPECT_NO_THROW(webdb::check(dir.file(QStringLiteral("webdb.db3"))));
        else
            EXPECT_THROW(webdb::check(dir.file(QStringLiteral("webdb.db3"))), EDatabaseError);
    }
}

TEST(WebDbUpsert, NewRowWithTheConsumptionInEveryUnit) {
    TempFolder dir;
    const QString path = dir.file(QStringLiteral("webdb.db3"));
    dir.write(QStringLiteral("webdb.db3"), fixture("webdb.db3"));
    webdb::upsert(path, van());
    EXPECT_EQ(rowCount(path), 3);
    // Everything follows from 8 litres per 100 km. 100 / 8 gives 12.50 km per litre, and divided
    // by 1.609344 that is 7.77 miles. 235.215 / 8 is 29.40 miles per US gallon and 282.481 / 8 is
    // 35.31 per UK gallon. Over 100 miles 12.87 litres are used, which is 3.40 US or 2.83 UK
    // gallons.
    const struct {
        const char* column;
        const char* value;
    } expected[] = {{"L/100KM", "8.00"},
                    {"L/KM", "0.08"},
                    {"MPG US", "29.40"},
                    {"MPG UK", "35.31"},
                    {"KM/L", "12.50"},
                    {"MILES/L", "7.77"},
                    {"GAL/100MILES US", "3.40"},
                    {"GAL/100MILES UK", "2.83"},
                    {"METHOD", "L/100km"},
                    {"METHODITEM", "0"},
                    {"DATE", "2026-03-04"},
                    {"MAKER", "Ford"},
                    {"FILLUPS", "7"},
                    {"ACTIVE", "1"}};
    for (const auto& e : expected)
        EXPECT_EQ(cell(path, e.column, "anna", "VAN-1"), QString::fromLatin1(e.value)) << e.column;
    // The copy stays one file, as it goes to the server.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
    // Bytes 18 and 19 of the SQLite header hold the write and read version: 1 means a rollback
    // journal, 2 would mean WAL. In WAL mode changes may sit in a second file, which an upload of
    // the database alone would leave behind.
    EXPECT_EQ(dir.read(QStringLiteral("webdb.db3")).mid(18, 2), QByteArray("\x01\x01", 2));
}

TEST(WebDbUpsert, ExistingRowIsEditedInPlace) {
    TempFolder dir;
    const QString path = dir.file(QStringLiteral("webdb.db3"));
    dir.write(QStringLiteral("webdb.db3"), fixture("webdb.db3"));
    // Anna already has a row for CAR-1, so user and vehicle match and the row count must stay at
    // 2. The missing consumption tests that an update without an average still writes the other
    // columns.
    webdb::Vehicle v = van(std::nullopt);
    v.vehicleId = QStringLiteral("CAR-1");
    v.methodItem = 2;
    webdb::upsert(path, v);
    EXPECT_EQ(rowCount(path), 2);
    EXPECT_EQ(cell(path, "MAKER", "anna", "CAR-1"), QStringLiteral("Ford"));
    EXPECT_EQ(cell(path, "METHOD", "anna", "CAR-1"), QStringLiteral("MPG US"));
    // Without an average the old values stay.
    EXPECT_EQ(cell(path, "MPG US", "anna", "CAR-1"), QStringLiteral("26.13"));
    // Another user's row of the same name is not touched.
    EXPECT_EQ(cell(path, "MAKER", "peter", "GOLF-1"), QStringLiteral("Volkswagen"));

    // The unit is still item 2, so 29.4 is read as miles per US gallon and converted back: 235.215
    // / 29.4 = 8.00 litres per 100 km.
    v.consumption = 29.4;
    webdb::upsert(path, v);
    EXPECT_EQ(cell(path, "L/100KM", "anna", "CAR-1"), QStringLiteral("8.00"));
    EXPECT_EQ(rowCount(path), 2);
}

TEST(WebDbUpsert, RefusedFileIsLeftAlone) {
    TempFolder dir;
    const QString path = dir.file(QStringLiteral("webdb.db3"));
    dir.write(QStringLiteral("webdb.db3"), fixture("webdb-trigger.db3"));
    // upsert() refuses the file by itself, without a call to check() beforehand. The comparison of
    // all bytes below shows that nothing was written before the refusal.
    EXPECT_THROW(webdb::upsert(path, van()), EDatabaseError);
    EXPECT_EQ(dir.read(QStringLiteral("webdb.db3")), fixture("webdb-trigger.db3"));
}

class WebDbServer : public ::testing::Test {
protected:
    // Puts an intact shared file on the server and fills the account with the same credentials
    // that the server was started with.
    WebDbServer() {
        home.write(QStringLiteral("webdb.db3"), fixture("webdb.db3"));
        account.url = server.url(QStringLiteral("/webdb.db3"), QStringLiteral("ftp"));
        account.user = QStringLiteral("rodavo");
        account.password = QStringLiteral("ftp pass");
    }
    QString local() const { return dir.file(QStringLiteral("webdb.db3")); }
    // Reads the server's log anew at each call, one FTP command per line, so it has to be called
    // after the transfer in question.
    QStringList commands() const {
        return QString::fromUtf8(logs.read(QStringLiteral("log.txt")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // home is the server's folder, dir takes the downloaded copy, and logs is kept apart so that
    // the log does not show up when home is listed. All three stand before the server, which needs
    // two of their paths when it is built.
    TempFolder home, dir, logs;
    onlineserver::WebDbAccount account;
    StandIn server{QStringLiteral("tests/servers/ftpstandin.py"),
                   {QStringLiteral("--home"), home.path(), QStringLiteral("--user"),
                    QStringLiteral("rodavo"), QStringLiteral("--password"),
                    QStringLiteral("ftp pass"), QStringLiteral("--log"),
                    logs.file(QStringLiteral("log.txt"))}};
};

TEST_F(WebDbServer, UpdateGoesUpUnderATemporaryName) {
    ASSERT_TRUE(server.running());
    // The result is the modification time of the remote file in seconds since the epoch, and
    // publish() gets it back for comparison.
    const qint64 fetched = webdb::fetch(account, local());
    EXPECT_GT(fetched, 0);
    webdb::upsert(local(), van());
    webdb::publish(account, local(), fetched);
    const QString remote = home.file(QStringLiteral("webdb.db3"));
    EXPECT_EQ(rowCount(remote), 3);
    EXPECT_EQ(cell(remote, "MPG UK", "anna", "VAN-1"), QStringLiteral("35.31"));
    // Hidden files are listed as well, so a temporary upload left behind under a dotted name would
    // be noticed.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("webdb.db3")});
    QString stored;
    // Picks the name used for the upload; the 5 cuts off the command and its space. It must differ
    // from the real name, which appears only in the rename that follows, so a broken upload does
    // not destroy the shared file.
    for (const QString& line : commands())
        if (line.startsWith(QStringLiteral("STOR ")))
            stored = line.mid(5);
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_NE(stored, QStringLiteral("webdb.db3"));
    EXPECT_TRUE(commands().contains(QStringLiteral("RNTO webdb.db3")));
}

// Another user's upload between our download and ours is not overwritten.
TEST_F(WebDbServer, RemoteChangeSinceTheDownloadIsKept) {
    ASSERT_TRUE(server.running());
    const qint64 fetched = webdb::fetch(account, local());
    webdb::upsert(local(), van());
    QFile remote(home.file(QStringLiteral("webdb.db3")));
    // Qt sets a file time on an open file only. ReadWrite opens it without emptying it, so the
    // content stays the same.
    ASSERT_TRUE(remote.open(QIODevice::ReadWrite));
    // An hour later than the time seen at the download, with unchanged content, so it is the time
    // alone that makes publish() refuse.
    ASSERT_TRUE(remote.setFileTime(QDateTime::fromSecsSinceEpoch(fetched + 3600),
                                   QFileDevice::FileModificationTime));
    remote.close();
    EXPECT_THROW(webdb::publish(account, local(), fetched), EInOutError);
    // Still the two original rows: the local copy with VAN-1 did not replace the file.
    EXPECT_EQ(rowCount(home.file(QStringLiteral("webdb.db3"))), 2);
}

TEST_F(WebDbServer, DamagedRemoteFileIsRefused) {
    ASSERT_TRUE(server.running());
    // Replaces the intact file from the constructor. The transfer itself works, so the exception
    // shows that fetch() checks what it has downloaded before anyone uses it.
    home.write(QStringLiteral("webdb.db3"), fixture("webdb-damaged.db3"));
    EXPECT_THROW(webdb::fetch(account, local()), EDatabaseError);
}

} // namespace
