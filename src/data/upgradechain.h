#pragma once

#include <QString>

class Connection;
class Dialogs;
class ErrorReport;
class Restarter;
class TextTable;
struct UpgradeStep;

// How a call of DatabaseUpgrade ended.
enum class UpgradeOutcome {
    // The version is not one the chain upgrades (the latest, a newer one, or
    // 0 for a file without DBVERSION): nothing was touched, nothing shown.
    NotRun,
    // The file reached the latest version; the connection was closed, the
    // message shown and the restart requested. Start-up ends here.
    Restarted,
    // A step failed and was reported under "DatabaseUpgrade"; the file keeps
    // the version of the last completed step and no restart was requested.
    // Start-up ends here.
    Failed,
};

struct UpgradeResult {
    UpgradeOutcome outcome = UpgradeOutcome::NotRun;
    int version = 0;    // the file's version when the chain ended
    QString backupPath; // the copy made before the first step; empty when none was made
};

// Brings the database file at `databasePath` from `dbVersion` (the DBVERSION
// start-up read; 0 when the row is missing) to the latest version. Runs only
// for a version between 1 and 43, which must be the one the file holds. The
// chain opens a connection of its own; the caller closes its main connection
// before the call.
//
// Before the first step the file is copied beside itself (see
// backupBeforeUpgrade). Each step then runs as one transaction together
// with its version update, with foreign-key enforcement off, so a step is
// applied whole or not at all and an interrupted chain resumes at the first
// step not completed. Any error stops the chain and is reported through
// `errors` under "DatabaseUpgrade". When all steps are done, rows whose link
// names a missing parent are reported the same way but do not stop the
// upgrade; then the connection is closed, msg_128 is shown (caption msg_122,
// warning, OK) and the program restarted through `restarter`.
UpgradeResult DatabaseUpgrade(const QString& databasePath, int dbVersion, Dialogs& dialogs,
                              const TextTable& texts, ErrorReport& errors, Restarter& restarter);

// Copies the database open on `db` with SQLite's online backup to a new file
// beside `databasePath` named after the version it holds:
// "Rodavo.db3.v30.bak", or "Rodavo.db3.v30-2.bak", "-3" ... when that name is
// taken; an existing copy is never overwritten, and unfinished copies of an
// earlier, interrupted run are removed first (removeUnfinishedUpgradeCopies). The copy is a
// self-contained file (rollback journal, no -wal beside it), readable by its owner only. Returns
// its path; throws EInOutError or ESQLDatabaseError, removing a half-written copy.
QString backupBeforeUpgrade(Connection& db, const QString& databasePath, int version);

// Removes what backupBeforeUpgrade leaves beside `databasePath` when the
// program is stopped while it copies: a copy of 0 bytes, or a copy with the
// engine's -journal beside it (the copy was still being written), with that
// journal. Finished copies are kept. Failures to remove are ignored.
void removeUnfinishedUpgradeCopies(const QString& databasePath);

// Runs one step on `db` (not inside a transaction): switches foreign-key
// enforcement off, and in one transaction checks that the file's DBVERSION
// is step.from, runs the step's statements and sets DBVERSION to
// step.from + 1; then switches enforcement back on. On any error the
// transaction is rolled back and the error rethrown, naming the step and the
// statement that failed.
void runUpgradeStep(Connection& db, const UpgradeStep& step);
