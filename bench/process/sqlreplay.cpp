/*
 * Runs the SQL recorded from the program again on a bare SQLite connection, to show how much of
 * each step's time the database itself needs. readTrace() parses the recorded statements, and
 * replay() executes them in order on one connection, adding up time and refusals by step. The
 * order matters because the statements include writes that later ones may depend on, and these
 * change the database given.
 */
#include "sqlreplay.h"

#include "core/passwordhash.h"
#include "data/connection.h"

#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

namespace {

// At most `steps` steps (all when negative), every column read; whether
// the engine took it.
bool run(sqlite3* db, const QByteArray& sql, long steps, std::int64_t& bytes) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    // Starts as a row so that a limit of 0 steps counts as success.
    int rc = SQLITE_ROW;
    for (long n = 0; (steps < 0 || n < steps) && (rc = sqlite3_step(st)) == SQLITE_ROW; ++n) {
        // Fetching each value makes SQLite decode it, as a program using the row would.
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            (void)sqlite3_column_value(st, c);
            bytes += sqlite3_column_bytes(st, c);
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

// Verifies the stored hash as a login does. The 1 or 0 only joins the byte total.
std::int64_t checkPassword(sqlite3* db, const QString& password) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT PASSWORD FROM USERS WHERE USERNAME='admin'", -1, &st, nullptr);
    std::int64_t ok = 0;
    if (sqlite3_step(st) == SQLITE_ROW) {
        const QString stored =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        ok = verifyPassword(stored, password).ok ? 1 : 0;
    }
    sqlite3_finalize(st);
    return ok;
}

} // namespace

std::vector<TracedStatement> readTrace(const QString& path) {
    std::vector<TracedStatement> trace;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return trace;
    const QByteArray all = file.readAll();
    qsizetype at = 0;
    while (at < all.size()) {
        const qsizetype end = all.indexOf('\n', at);
        // A record is step, row count and SQL length parted by tabs, a newline, the SQL and
        // another newline. After "login", 1 and 8, the next 8 bytes are the SQL, which may
        // therefore contain newlines itself. A broken head ends the reading and keeps what came
        // before.
        const QList<QByteArray> head = all.mid(at, end - at).split('\t');
        if (end < 0 || head.size() != 3)
            break;
        const qsizetype length = head[2].toLongLong();
        trace.push_back({QString::fromUtf8(head[0]), all.mid(end + 1, length), head[1].toLong()});
        at = end + 1 + length + 1;
    }
    return trace;
}

std::map<QString, ReplayedStep> replay(const std::vector<TracedStatement>& trace,
                                       const QString& database, const QString& password,
                                       bool allRows) {
    std::map<QString, ReplayedStep> steps;
    sqlite3* db = nullptr;
    sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    sqlite3_busy_timeout(db, 5000);
    for (const char* pragma :
         {"pragma journal_mode=wal;", "pragma foreign_keys = 1;", Connection::kPageCachePragma})
        sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
    std::int64_t bytes = 0;
    QString last;
    QElapsedTimer timer;
    for (const TracedStatement& s : trace) {
        // Steps starting with '-' are executed for their effects but not timed.
        const bool timed = !s.step.startsWith(QLatin1Char('-'));
        ReplayedStep& step = steps[s.step];
        timer.start();
        // Done once at the start of a stretch of login statements and inside the timing, since
        // checking the hash is part of the login's cost.
        if (s.step == QLatin1String("login") && last != s.step)
            bytes += checkPassword(db, password);
        // With 3 traced rows a fourth step is allowed, which lets a statement ending there finish;
        // an INSERT with 0 rows still gets its one step.
        if (!run(db, s.sql, allRows ? -1 : s.rows + 1, bytes))
            ++step.failed;
        if (timed)
            step.ms += static_cast<double>(timer.nsecsElapsed()) / 1e6;
        ++step.statements;
        last = s.step;
    }
    sqlite3_close_v2(db);
    // The total cannot fall below 0; testing it gives the column reads a visible use.
    if (bytes < 0)
        steps[QStringLiteral("-nothing read")];
    return steps;
}
