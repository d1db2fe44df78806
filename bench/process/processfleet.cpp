/*
 * Turns a fleet word such as 200n into a database file and adds the benchmark's report to a given
 * database. The parsed kind and the extra flags decide both the datagen arguments and the file
 * name, so equal requests lead to the same file. A file reported as kept is returned at once;
 * otherwise datagen runs, and its output gets the final name only after a clean exit. Failures to
 * generate, rename or write end in EInOutError.
 */
#include "processfleet.h"

#include "benchdatabase.h"
#include "core/exceptions.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

QString FleetKind::label() const {
    return QString::number(vehicles) + (neglected ? QStringLiteral("n") : QString());
}

// "200n" gives 200 and neglected; "n", "abc" and "-5" all give 0 vehicles. The neglected flag may
// stay set on such a word, so callers must test vehicles.
FleetKind parseFleetKind(const QString& word) {
    FleetKind kind;
    QString number = word;
    if (number.endsWith(QLatin1Char('n'))) {
        kind.neglected = true;
        number.chop(1);
    }
    bool ok = false;
    kind.vehicles = number.toInt(&ok);
    if (!ok || kind.vehicles <= 0)
        kind.vehicles = 0;
    return kind;
}

QStringList extraDatagenFlags() {
    return qEnvironmentVariable("RODAVO_BENCH_DATAGEN_FLAGS")
        .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

QString datagenFleet(const FleetKind& kind, const QString& datagen) {
    QStringList flags{QStringLiteral("--vehicles"), QString::number(kind.vehicles),
                      QStringLiteral("--due-items")};
    if (kind.neglected)
        flags << QStringLiteral("--neglected");
    const QStringList extra = extraDatagenFlags();
    flags << extra;
    QString name = QStringLiteral("-datagen-%1v-due").arg(kind.vehicles);
    if (kind.neglected)
        name += QStringLiteral("-neglected");
    // The extra flags change the content, so eight hex digits of their hash go into the name.
    // Their order counts too, since they are hashed as joined.
    if (!extra.isEmpty())
        name += QLatin1Char('-') +
                QString::fromLatin1(QCryptographicHash::hash(extra.join(QLatin1Char(' ')).toUtf8(),
                                                             QCryptographicHash::Sha1)
                                        .toHex()
                                        .left(8));
    name += QStringLiteral(".db3");

    // Static, so that every call shares one folder and returned paths stay valid until exit.
    static QTemporaryDir folder; // removed when the program ends
    bool kept = false;
    const QString path = fleetPath(name, folder, kept);
    if (kept)
        return path;
    std::fprintf(stderr, "Generating %s: datagen %s ...\n", qPrintable(path),
                 qPrintable(flags.join(QLatin1Char(' '))));
    QProcess tool;
    // Setting an environment replaces the inherited one, hence the copy of the system's with the
    // password added.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RODAVO_ADMIN_PASSWORD"), QString::fromLatin1(kBenchFleetPassword));
    tool.setProcessEnvironment(env);
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Written under another name first: a fleet cut short is never reused.
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    tool.start(datagen, flags << partial);
    // The first test also catches a tool that never started.
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        throw EInOutError(QStringLiteral("datagen failed with exit code %1").arg(tool.exitCode()));
    if (!QFile::rename(partial, path))
        throw EInOutError(QStringLiteral("cannot name the fleet ") + path);
    std::fprintf(stderr, "%s", tool.readAllStandardOutput().constData());
    return path;
}

void storeReport(const QString& database) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        // SQLite can hand out a handle even when opening fails, so it is closed here too.
        sqlite3_close_v2(db);
        throw EInOutError(QStringLiteral("cannot open ") + database);
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO REPORT (USER, CREATOR, NAME, SQL, PUBLIC, CREATEDBY, "
                       "CREATEDON) VALUES ('admin', 'Admin', ?1, "
                       "'SELECT VEHICLEID, SUM(COST) FROM FUEL GROUP BY VEHICLEID', 0, 'admin', "
                       "DATETIME('now'))",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, kReportName, -1, SQLITE_STATIC);
    // A failed prepare leaves a null statement, for which this step returns an error code, so one
    // check of rc covers both.
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    // Copied before the close, which frees SQLite's own text.
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close_v2(db);
    if (rc != SQLITE_DONE)
        throw EInOutError(QStringLiteral("cannot store the report: ") + message);
}
