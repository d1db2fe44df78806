/*
 * Drives one copy of the database from the main thread while a worker does the copying. state_
 * moves from Idle to Running to Ended and is not set back to Idle, and the slots for the worker's
 * signals check it first, so a queued signal that arrives late is dropped. The worker's opening
 * report is answered with proceed(), and its end leads to the result dialogs, a restart and only
 * then the disconnect.
 */
#include "base/databasebackup.h"

#include "base/dialogs.h"
#include "base/errorreport.h"
#include "base/guarded.h"
#include "base/mainini.h"
#include "base/platform.h"
#include "base/settingskeys.h"
#include "base/texttable.h"
#include "core/clock.h"
#include "data/backup.h"
#include "data/dbmodule.h"

#include <QFileInfo>
#include <QTimer>

#include <sqlite3.h>

DatabaseBackup::DatabaseBackup(Tdbmodule& db, MainIni& ini, const FormatSettings& formats,
                               const TextTable& texts, const Platform& platform,
                               ErrorReport& report, BackupDisplay& display, QTimer& changeLampTimer,
                               QObject* parent)
    : QObject(parent), db_(db), ini_(ini), formats_(formats), texts_(texts), platform_(platform),
      report_(report), display_(display), changeLampTimer_(changeLampTimer) {}

// Defined here because unique_ptr needs the complete TBackupThread to delete it, and the header
// only forward-declares that class.
DatabaseBackup::~DatabaseBackup() = default;

QString DatabaseBackup::databaseFile() const {
    if (!db_.connected())
        return {};
    // SQLite owns the returned text, so it is copied into a QString. It can be null or empty for
    // an in-memory or temporary database.
    const char* name = sqlite3_db_filename(db_.connection().handle(), "main");
    return name ? QString::fromUtf8(name) : QString();
}

void DatabaseBackup::btnBackupClick() {
    guarded(report_, "btnBackupClick", [this] {
        if (state_ != State::Idle)
            return;
        Dialogs& dialogs = platform_.dialogs;
        dialogs.showMessage(texts_, "msg_7", "msg_248", Dialogs::Kind::Information, Dialogs::Ok);
        Dialogs::FileChoice choice;
        choice.filter = QStringLiteral("Database|*.db3");
        choice.initialDir = platform_.programFolder;
        const std::optional<QString> target = dialogs.saveFile(choice);
        // Leaving here, or at the overwrite question, happens before state_, the lamp or the
        // display change, so the button works again afterwards.
        if (!target || target->isEmpty())
            return;
        const QString source = databaseFile();
        checkBackupTarget(source, *target);
        if (QFileInfo::exists(*target) &&
            dialogs.message(QString(), texts_.text("msg_17"), Dialogs::Kind::Confirmation,
                            Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
            return;

        changeLampTimer_.stop();
        display_.showBackup();
        state_ = State::Running;
        thread_ = std::make_unique<TBackupThread>(source, *target);
        // The signals are connected before start(), so no early one is lost. Queued delivery runs
        // the slots from this object's event loop, where dialogs and display may be used.
        connect(thread_.get(), &TBackupThread::sourceConnected, this,
                &DatabaseBackup::sourceConnected, Qt::QueuedConnection);
        connect(thread_.get(), &TBackupThread::OnBackupProgress, this,
                &DatabaseBackup::OnBackupProgress, Qt::QueuedConnection);
        connect(thread_.get(), &QThread::finished, this, &DatabaseBackup::BackupFinished,
                Qt::QueuedConnection);
        thread_->start();
        // The date of the start counts, whatever the outcome.
        ini_.set(keys::LastBackup, platform_.clock.today(), formats_);
    });
}

// The settings belong to the main thread, so the worker's source connection
// leaves this step of its connect to us.
void DatabaseBackup::storeDefaultDatabaseName() {
    // A name already stored is kept, and the standard path is stored only when that file exists.
    if (ini_.exists(keys::DatabaseName))
        return;
    const QFileInfo standard(platform_.programFolder + QStringLiteral("/database/Rodavo.db3"));
    if (standard.exists())
        ini_.set(keys::DatabaseName, standard.absoluteFilePath());
}

void DatabaseBackup::sourceConnected() {
    if (!isRunning())
        return;
    guarded(report_, "TBackupThread.Execute", [this] {
        storeDefaultDatabaseName();
        platform_.dialogs.showMessage(texts_, "msg_7", "msg_130", Dialogs::Kind::Information,
                                      Dialogs::Ok);
    });
    // Stands outside guarded, so the worker is released even when storing the name or showing the
    // notice failed; otherwise it would go on waiting.
    thread_->proceed();
}

void DatabaseBackup::OnBackupProgress(int remaining, int pageCount) {
    if (!isRunning())
        return;
    guarded(report_, "OnBackupProgress", [&] { display_.OnBackupProgress(remaining, pageCount); });
}

void DatabaseBackup::BackupFinished() {
    if (!isRunning())
        return;
    // Set before the dialogs below: they can process events, and isRunning() must already answer
    // false then.
    state_ = State::Ended;
    // QThread emits finished just before the thread really ends, so the result is read only after
    // the wait.
    thread_->wait();
    const TBackupThread::Result result = thread_->result();
    if (result.outcome == TBackupThread::Outcome::Failed && result.refusal)
        report_.ShowRefusal(result.refusal->captionId(), result.refusal->textId(),
                            result.refusal->args());
    else if (result.outcome == TBackupThread::Outcome::Failed)
        report_.ShowError(result.errClass, result.errMsg, QStringLiteral("TBackupThread.Execute"),
                          result.resultCode);
    guarded(report_, "BackupFinished", [&] {
        display_.hideBackup();
        if (result.outcome == TBackupThread::Outcome::Copied)
            platform_.dialogs.showMessage(texts_, "msg_7", "msg_236", Dialogs::Kind::Information,
                                          Dialogs::Ok);
        changeLampTimer_.stop();
        platform_.dialogs.showMessage(texts_, "msg_7", "msg_249", Dialogs::Kind::Information,
                                      Dialogs::Ok);
        // The database is let go only once the new run is under way; when it
        // cannot be started, this run goes on with the database open.
        if (!guarded(report_, "btnRestartClick", [this] { platform_.restarter.restart(); })) {
            // The lamp was stopped for the backup and resumes because this run goes on. state_
            // stays Ended, so a further backup needs a new start of the program.
            changeLampTimer_.start();
            return;
        }
        db_.disconnect();
    });
}

void DatabaseBackup::abandon() {
    if (!isRunning())
        return;
    // Set first, so that reports still queued from the worker find isRunning() false and touch
    // neither the display nor the end handling.
    state_ = State::Ended;
    display_.hideBackup();
    thread_->abandon();
    thread_->wait();
}

void DatabaseBackup::btnVacuumClick() {
    guarded(report_, "btnVacuumClick", [this] { compactDatabase(databaseFile()); });
}
