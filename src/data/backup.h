#pragma once

#include "core/refusal.h"
#include "data/connection.h"

#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <optional>

// Refuses (EInOutError) a backup target that is the database file itself or
// one of the files the engine keeps beside it (-wal, -shm, -journal), also
// when reached through another name (a link, "..", a relative path). The copy
// replaces its target at the end, and replacing the open database would cut
// the running program off its own data. An empty source refuses nothing.
void checkBackupTarget(const QString& sourceFile, const QString& targetFile);

// Removes what a copy into `targetFile` leaves when the program is stopped
// before it ends: the file the copy was written to ("<target>.part-" and six
// letters or digits) and the engine's files beside it. The target itself is
// not touched. Failures to remove are ignored.
void removeUnfinishedBackups(const QString& targetFile);

// The share of the database still to be copied in whole percent:
// remaining ÷ pageCount × 100, rounded to the nearest integer and a value
// exactly halfway to the even one (12.5 gives 12, 37.5 gives 38). With no
// pages at all nothing remains (0).
int remainingPercent(int remaining, int pageCount);

// Rewrites the database file compactly ("VACUUM;") on a connection of its
// own; other connections may stay open. VACUUM writes the new pages into the
// write-ahead log, so they are checkpointed right away: only then does the
// file itself shrink. Throws ESQLDatabaseError, e.g. when another connection
// holds a write lock for longer than the busy timeout.
void compactDatabase(const QString& databaseFile);

// One copy of a database file into another with the engine's online backup,
// on connections of its own, while other connections keep reading and
// writing the source.
//
// The copy goes PagesPerStep pages at a time with a pause of PauseMs after
// every step that leaves work to do. It is written to a temporary file in the
// target's folder (owner-only, as the database) and renamed over the target
// only when it is complete, so a failed or abandoned copy leaves the target
// as it was and no partial file; what a killed copy left is removed by the
// next copy into the same target (removeUnfinishedBackups).
//
// The source is read in one read transaction held for the whole copy. The
// engine restarts an online backup from the first page whenever another
// connection changes the source between two steps, which on a database that
// is saved to every few seconds could go on for ever. Inside one read
// transaction the source does not change: in write-ahead-log mode (which
// Connection::open sets) writers append to the log and are not blocked, and
// the copy is the database as it was when the copy began. With the rollback
// journal (a database on a network share, see data/filesystem.h) readers do
// hold writers up, so there the copy goes in one step without pauses.
class BackupJob {
public:
    static constexpr int PagesPerStep = 10;
    static constexpr int PauseMs = 100;

    // Called after every step with the pages still to copy and the total.
    using Progress = std::function<void(int remaining, int pageCount)>;
    enum class Result { Copied, Abandoned };

    BackupJob(QString sourceFile, QString targetFile);

    // Opens the source connection as the program's main connection is opened
    // (write-ahead log, busy timeout, foreign keys). Throws EDatabaseError for
    // an empty name, ESQLDatabaseError from the engine.
    void connectSource();

    // Copies the source (connecting first when connectSource was not called)
    // into the target. When `abandon` is found set after a step, the copy
    // stops and Abandoned is returned. Throws on every failure, the target
    // refused by checkBackupTarget among them; an exception from `progress`
    // ends the copy as a failure.
    Result copy(const Progress& progress, const std::atomic<bool>& abandon);

    // Closes the source connection (also done by the destructor).
    void close() { source_.close(); }

private:
    QString sourceFile_;
    QString targetFile_;
    Connection source_;
};

// The backup's worker thread: runs one BackupJob while the main thread goes
// on. It never touches a window, a dialog or the settings: it reports through
// queued signals. After opening the source it emits sourceConnected() and
// waits until the main thread calls proceed() (the main thread shows its
// notice meanwhile) or abandon(). When run() has ended the connections are
// closed, result() holds the outcome and QThread::finished() follows.
class TBackupThread : public QThread {
    Q_OBJECT
public:
    enum class Outcome { Copied, Failed, Abandoned };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString errClass; // Failed: the error's class name and message
        QString errMsg;
        int resultCode = 0; // and the engine's result, when it was the engine's
        // Failed for a reason the user can mend (the target's disk is full
        // or failing): told as this refusal instead.
        std::optional<ERefused> refusal;
    };

    // Not started yet; start() runs it on a stack of 4 MiB.
    TBackupThread(QString sourceFile, QString targetFile, QObject* parent = nullptr);
    // Abandons a copy still running and waits for the worker to end.
    ~TBackupThread() override;

    // Lets the copy begin after sourceConnected().
    void proceed();
    // Asks the worker to stop, at the latest after the step under way (a
    // wait for proceed() ends at once); the target stays as it was. Any
    // thread.
    void abandon();

    // The outcome; meaningful once the thread has finished.
    Result result() const;

signals:
    void sourceConnected();
    void OnBackupProgress(int remaining, int pageCount);

protected:
    // The thread body.
    void run() override;

private:
    QString sourceFile_;
    QString targetFile_;
    QSemaphore gate_;
    std::atomic<bool> abandon_{false};
    mutable QMutex resultLock_;
    Result result_;
};
