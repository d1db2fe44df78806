/*
 * Creates databases, both by calling createDatabase and by running the makedb program as a
 * separate process, and checks the files from outside. Structure and settings are read with the
 * sqlite3 command line, which must be installed, and password hashes through a fresh Connection.
 * The tests share no state, as each works in its own temporary folder.
 */
#include "data/newdatabase.h"

#include "core/exceptions.h"
#include "core/passwordhash.h"
#include "data/connection.h"
#include "support/tempfolder.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// What the sqlite3 command line prints for `sql` on `file`, with foreign keys on.
QString sqliteCli(const QString& file, const QString& sql) {
    // A failed run is recorded as a test failure and the function still returns what was printed.
    // Empty output therefore counts as a result only when no failure was added.
    QProcess cli;
    cli.start(QStringLiteral("sqlite3"),
              {QStringLiteral("-cmd"), QStringLiteral("pragma foreign_keys=1"), file, sql});
    if (!cli.waitForFinished(30000) || cli.exitCode() != 0)
        ADD_FAILURE() << "sqlite3 failed: " << cli.readAllStandardError().toStdString();
    return QString::fromUtf8(cli.readAllStandardOutput()).trimmed();
}

// The EXPECT tells a missing user from one whose stored password is empty; both could otherwise
// come back as an empty string.
QString storedPassword(const QString& file, const char* user) {
    Connection db;
    db.open(file);
    Statement st = db.prepare(QStringLiteral("SELECT PASSWORD FROM USERS WHERE USERNAME=?"));
    st.bind(1, QString::fromLatin1(user));
    EXPECT_TRUE(st.step()) << user;
    return st.value(0).toString();
}

struct MakeDb {
    int exitCode;
    QString out;
};

// Runs makedb and returns its exit code with standard output followed by standard error, so a
// message is found whichever stream it went to.
MakeDb runMakeDb(const QStringList& args, const QString& envPassword = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A variable set in the shell that runs the tests would otherwise reach makedb. With an empty
    // envPassword it stays unset.
    env.remove(QStringLiteral("RODAVO_ADMIN_PASSWORD"));
    if (!envPassword.isEmpty())
        env.insert(QStringLiteral("RODAVO_ADMIN_PASSWORD"), envPassword);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(RODAVO_MAKEDB), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

} // namespace

TEST(NewDatabase, IsReadableByTheCommandLineWithLinksCheckedAndAdminHashed) {
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("database/Rodavo.db3"));
    createDatabase(file, QStringLiteral("fleet manager"), 1000);

    EXPECT_EQ(sqliteCli(file, QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
    EXPECT_EQ(sqliteCli(file, QStringLiteral("pragma foreign_key_check")), QString());
    // Write-ahead-log mode is recorded in the file itself, which is why another process sees it.
    EXPECT_EQ(sqliteCli(file, QStringLiteral("pragma journal_mode")), QStringLiteral("wal"));
    EXPECT_EQ(
        sqliteCli(file, QStringLiteral("SELECT VALUE FROM SETTINGS WHERE PARAMETER='DBVERSION'")),
        QStringLiteral("44"));

    const QString admin = storedPassword(file, "admin");
    EXPECT_TRUE(admin.startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_TRUE(verifyPassword(admin, QStringLiteral("fleet manager")).ok);
    EXPECT_FALSE(verifyPassword(admin, QStringLiteral("admin")).ok);
    // The auto-admin row has to exist, but with no hash in it.
    EXPECT_TRUE(storedPassword(file, "auto-admin").isEmpty());
}

TEST(NewDatabase, NeverOverwritesAnExistingFile) {
    TempFolder folder;
    folder.write(QStringLiteral("Rodavo.db3"), "precious");
    EXPECT_THROW(createDatabase(folder.file(QStringLiteral("Rodavo.db3")), QStringLiteral("pw")),
                 EInOutError);
    // The exception alone would not show that the file was left as it was, so its bytes are
    // compared too.
    EXPECT_EQ(folder.read(QStringLiteral("Rodavo.db3")), QByteArray("precious"));
}

TEST(MakeDb, PasswordFromArgumentEnvironmentOrGenerated) {
    TempFolder folder;
    const QString a = folder.file(QStringLiteral("a.db3"));
    const QString b = folder.file(QStringLiteral("b.db3"));
    const QString c = folder.file(QStringLiteral("c.db3"));

    // Both sources are given: the argument must win over the environment, and the output must not
    // repeat it.
    MakeDb r = runMakeDb({QStringLiteral("--admin-password"), QStringLiteral("from-arg"), a},
                         QStringLiteral("from-env"));
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("from-arg")));
    EXPECT_TRUE(verifyPassword(storedPassword(a, "admin"), QStringLiteral("from-arg")).ok);
    // The database holds password hashes: its owner's only, as the settings.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(a).constData(), &info), 0);
    // The mask drops the file type bits; 0600 is read and write for the owner and nothing for
    // group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    r = runMakeDb({b}, QStringLiteral("from-env"));
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(verifyPassword(storedPassword(b, "admin"), QStringLiteral("from-env")).ok);

    // Neither argument nor environment: makedb makes up a password and prints it, the one time it
    // can be learned, since the file keeps only the hash.
    r = runMakeDb({c});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    const QString marker = QStringLiteral("The password of the user admin is: ");
    const qsizetype at = r.out.indexOf(marker);
    ASSERT_GE(at, 0) << r.out.toStdString();
    // Takes the text from the end of the marker to the line break, so later output is not read as
    // part of the password.
    const QString generated = r.out.mid(at + marker.size()).section(QLatin1Char('\n'), 0, 0);
    EXPECT_EQ(generated.size(), 16);
    EXPECT_TRUE(verifyPassword(storedPassword(c, "admin"), generated).ok);

    // An existing file: an error, or nothing at all with --if-missing.
    const QByteArray before = folder.read(QStringLiteral("c.db3"));
    // Exit codes: 1 when the file exists, 0 for the same with --if-missing, 2 when no file is
    // named. The byte comparison covers both runs on c.
    EXPECT_EQ(runMakeDb({c}).exitCode, 1);
    EXPECT_EQ(runMakeDb({QStringLiteral("--if-missing"), c}).exitCode, 0);
    EXPECT_EQ(folder.read(QStringLiteral("c.db3")), before);
    EXPECT_EQ(runMakeDb({}).exitCode, 2);
}
