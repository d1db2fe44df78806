#pragma once

#include <QObject>
#include <QString>

#include <memory>

class ErrorReport;
class MainIni;
class QTimer;
class TBackupThread;
class Tdbmodule;
class TextTable;
struct FormatSettings;
struct Platform;

// What the main window shows of a running backup: the progress bar
// `DBprogress` and the labels `lbpagecount`, `lbremaining`, `lbbackup`.
// Called on the main thread only.
class BackupDisplay {
public:
    virtual ~BackupDisplay() = default;
    // Bar at 0 of 0..100, bar and labels visible.
    virtual void showBackup() = 0;
    // After every copy step: the pages still to copy and the total.
    virtual void OnBackupProgress(int remaining, int pageCount) = 0;
    virtual void hideBackup() = 0;
};

// The database backup as the user runs it from the Administration page, and
// the compaction of the Settings page.
//
// btnBackupClick asks for the target, stops the change lamp, shows the
// progress display and starts the copy on its worker thread (TBackupThread),
// then stores today as LastBackup. The worker's reports arrive here through
// queued signals: when its source connection is open, the notice msg_130 is
// shown (the worker waits for it); every step updates the display; when it
// ends, the end handling closes the main connection and restarts the
// program, after a successful copy and after a failed one alike. A failed
// copy is reported through ShowError as "TBackupThread.Execute" and never
// announced as finished; the target then stays as it was.
//
// One backup per run: once a backup has started, further clicks do nothing.
// Handlers report their own errors (guarded), so pages connect to them
// directly. Lives on the main thread.
class DatabaseBackup : public QObject {
    Q_OBJECT
public:
    // `changeLampTimer` is the change lamp's Timer1.
    DatabaseBackup(Tdbmodule& db, MainIni& ini, const FormatSettings& formats,
                   const TextTable& texts, const Platform& platform, ErrorReport& report,
                   BackupDisplay& display, QTimer& changeLampTimer, QObject* parent = nullptr);
    // Abandons a copy still running.
    ~DatabaseBackup() override;

    // For shut-down: a backup is running from the moment its progress display
    // is shown until the end handling (or abandon) hides it.
    bool isRunning() const { return state_ == State::Running; }

    // For shut-down, after the user has agreed to interrupt the backup
    // (msg_149): hides the progress display, stops the copy and waits for the
    // worker to end (at most one copy step). No end handling and no restart
    // follow; the target stays as it was. The caller goes on with msg_244.
    void abandon();

public slots:
    void btnBackupClick();
    // Compacts the open database file ("VACUUM;") on a handle of its own; the
    // main connection stays open. Nothing is shown on success.
    void btnVacuumClick();

private slots:
    void sourceConnected();
    void OnBackupProgress(int remaining, int pageCount);
    void BackupFinished();

private:
    enum class State { Idle, Running, Ended };

    QString databaseFile() const;
    void storeDefaultDatabaseName();

    Tdbmodule& db_;
    MainIni& ini_;
    const FormatSettings& formats_;
    const TextTable& texts_;
    const Platform& platform_;
    ErrorReport& report_;
    BackupDisplay& display_;
    QTimer& changeLampTimer_;
    State state_ = State::Idle;
    std::unique_ptr<TBackupThread> thread_;
};
