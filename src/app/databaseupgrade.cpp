/*
 * Runs the database upgrade and turns its end into an UpgradeResult. A version the chain does not
 * start from returns at once with the outcome still NotRun. Otherwise the version and backup path
 * are copied from the progress object on failure as well as on success, and only success leads to
 * the message and then the restart request.
 */
#include "app/databaseupgrade.h"

#include "base/dialogs.h"
#include "base/errorreport.h"
#include "base/platform.h"
#include "core/exceptions.h"
#include "data/upgradechain.h"

namespace {

const QString calledBy = QStringLiteral("DatabaseUpgrade");

} // namespace

UpgradeResult DatabaseUpgrade(const QString& databasePath, int dbVersion, Dialogs& dialogs,
                              const TextTable& texts, ErrorReport& errors, Restarter& restarter) {
    UpgradeResult result;
    result.version = dbVersion;
    if (!upgradeRunsFrom(dbVersion))
        return result;
    // Declared outside the try block so that what the chain recorded before an exception is still
    // readable in the handler.
    UpgradeProgress progress;
    progress.version = dbVersion;
    try {
        upgradeDatabaseFile(databasePath, progress);
    } catch (...) {
        const CaughtError error = currentError();
        errors.ShowError(error.className, error.message, calledBy, error.resultCode);
        result.outcome = UpgradeOutcome::Failed;
        result.version = progress.version;
        result.backupPath = progress.backupPath;
        return result;
    }
    result.version = progress.version;
    result.backupPath = progress.backupPath;
    if (!progress.brokenLinks.isEmpty())
        errors.ShowError(QStringLiteral("EDatabaseError"), progress.brokenLinks, calledBy);
    dialogs.showMessage(texts, "msg_122", "msg_128", Dialogs::Kind::Warning, Dialogs::Ok);
    result.outcome = UpgradeOutcome::Restarted;
    restarter.restart();
    return result;
}
