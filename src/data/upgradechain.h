#pragma once

#include <QString>

class Connection;
struct UpgradeStep;

// How far an upgrade of a file came; filled in as the chain runs, so it
// tells the caller where the file stands also when the chain throws.
struct UpgradeProgress {
    int version = 0;     // the file's version: the one the chain started from, then each step's
    QString backupPath;  // the copy made before the first step; empty when none was made
    QString brokenLinks; // rows whose link names a missing parent after the upgrade; empty: none
};

// Whether the chain has a step for `dbVersion` (the DBVERSION start-up read;
// 0 when the row is missing): a version between 1 and 43.
bool upgradeRunsFrom(int dbVersion);

// Brings the database file at `databasePath` from progress.version to the
// latest version; does nothing for a version the chain has no step for. The
// file must hold that version. The chain opens a connection of its own and
// closes it; the caller closes its main connection before the call.
//
// Before the first step the file is copied beside itself (see
// backupBeforeUpgrade). Each step then runs as one transaction together
// with its version update, with foreign-key enforcement off, so a step is
// applied whole or not at all and an interrupted chain resumes at the first
// step not completed. Any error stops the chain and is thrown, naming the
// step and the statement. Rows whose link names a missing parent do not stop
// the upgrade (earlier versions did not always enforce the links); they are
// described in progress.brokenLinks.
void upgradeDatabaseFile(const QString& databasePath, UpgradeProgress& progress);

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
