#pragma once

#include <QString>

class Dialogs;
class ErrorReport;
class Restarter;
class TextTable;

// How start-up's upgrade of the database file ended.
enum class UpgradeOutcome {
    // The version is not one the chain upgrades (the latest, a newer one, or
    // 0 for a file without DBVERSION): nothing was touched, nothing shown.
    NotRun,
    // The file reached the latest version; the message was shown and the
    // restart requested. Start-up ends here.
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

// Start-up's upgrade of the file at `databasePath` from `dbVersion` (see
// upgradeDatabaseFile). A failure is reported through `errors` under
// "DatabaseUpgrade"; rows left without parent are reported the same way but
// the upgrade stands. When the file reached the latest version, msg_128 is
// shown (caption msg_122, warning, OK) and the program restarted through
// `restarter`.
UpgradeResult DatabaseUpgrade(const QString& databasePath, int dbVersion, Dialogs& dialogs,
                              const TextTable& texts, ErrorReport& errors, Restarter& restarter);
