#include "data/backup.h"

#include "core/exceptions.h"
#include "core/safefile.h"
#include "data/statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

namespace {

// The files the engine keeps beside a database file.
constexpr std::array<const char*, 3> kCompanions{"-wal", "-shm", "-journal"};

// A copy is written to "<target>.part-" and six letters or digits.
constexpr const char* kPartInfix = ".part-";

// An absolute name free of links and "..", also for a file that does not
// exist yet (then its folder is resolved and the name appended).
QString canonicalName(const QString& path) {
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder) + QLatin1Char('/') +
           info.fileName();
}

bool sameExistingFile(const QString& a, const QString& b) {
    std::error_code error;
    return std::filesystem::equivalent(std::filesystem::path(QFile::encodeName(a).toStdString()),
                                       std::filesystem::path(QFile::encodeName(b).toStdString()),
                                       error) &&
           !error;
}

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;

struct BackupFinisher {
    void operator()(sqlite3_backup* backup) const { sqlite3_backup_finish(backup); }
};
using BackupHandle = std::unique_ptr<sqlite3_backup, BackupFinisher>;

// Holds one read transaction on a connection: everything read through it
// sees the database as it was when the transaction began.
class ReadSnapshot {
public:
    explicit ReadSnapshot(Connection& connection) : connection_(connection) {
        connection_.exec(QStringLiteral("BEGIN;"));
        try {
            // BEGIN alone takes no snapshot; the first read does.
            Statement read =
                connection_.prepare(QStringLiteral("SELECT count(*) FROM sqlite_schema;"));
            read.step();
        } catch (...) {
            end();
            throw;
        }
    }
    ~ReadSnapshot() { end(); }
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    void end() noexcept {
        try {
            if (connection_.isOpen() && connection_.inTransaction())
                connection_.exec(QStringLiteral("ROLLBACK;"));
        } catch (...) {
            // Closing the connection ends the transaction as well.
        }
    }

    Connection& connection_;
};

// The file the copy is written to: a new file beside the target, removed
// again unless it has been moved onto the target.
class PartFile {
public:
    explicit PartFile(const QString& target) {
        const QFileInfo info(target);
        // Created owner-only, like every database file of the program.
        QTemporaryFile file(info.absoluteFilePath() + QLatin1String(kPartInfix) +
                            QStringLiteral("XXXXXX"));
        file.setAutoRemove(false);
        if (!file.open())
            throw EInOutError(QStringLiteral("Cannot create a file in the folder ") +
                              QDir::toNativeSeparators(info.absolutePath()) + QStringLiteral(": ") +
                              file.errorString());
        name_ = file.fileName();
    }
    ~PartFile() {
        if (name_.isEmpty())
            return;
        QFile::remove(name_);
        for (const char* suffix : kCompanions)
            QFile::remove(name_ + QLatin1String(suffix));
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    const QString& name() const { return name_; }

    // Replaces the target in one step. Files of the engine left beside an
    // old target would be applied to the new one when it is opened, so they
    // go first.
    void moveOnto(const QString& target) {
        for (const char* suffix : kCompanions)
            QFile::remove(target + QLatin1String(suffix));
        if (std::rename(QFile::encodeName(name_).constData(),
                        QFile::encodeName(target).constData()) != 0)
            throw EInOutError(QStringLiteral("Cannot write ") + QDir::toNativeSeparators(target) +
                              QStringLiteral(": ") + systemError(errno));
        name_.clear();
    }

private:
    QString name_;
};

} // namespace

void removeUnfinishedBackups(const QString& targetFile) {
    const QFileInfo target(targetFile);
    const QDir folder = target.absoluteDir();
    const QString stem = target.fileName() + QLatin1String(kPartInfix);
    const QRegularExpression partName(QStringLiteral("^%1[A-Za-z0-9]{6}(-wal|-shm|-journal)?$")
                                          .arg(QRegularExpression::escape(stem)));
    for (const QString& name : folder.entryList({stem + QLatin1Char('*')}, QDir::Files)) {
        if (partName.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
    }
}

void checkBackupTarget(const QString& sourceFile, const QString& targetFile) {
    if (sourceFile.isEmpty())
        return;
    const QString target = canonicalName(targetFile);
    const QString source = canonicalName(sourceFile);
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        if (target == source + suffix || sameExistingFile(targetFile, sourceFile + suffix))
            throw EInOutError(QDir::toNativeSeparators(targetFile) +
                              QStringLiteral(" belongs to the open database and cannot take its "
                                             "backup. Please choose another file."));
    }
}

int remainingPercent(int remaining, int pageCount) {
    if (pageCount <= 0)
        return 0;
    const double share = static_cast<double>(remaining) / pageCount * 100.0;
    const double below = std::floor(share);
    const double fraction = share - below;
    const bool up = fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0);
    return static_cast<int>(up ? below + 1.0 : below);
}

void compactDatabase(const QString& databaseFile) {
    if (databaseFile.isEmpty())
        throw EDatabaseError(QStringLiteral("No database file is open"));
    Connection connection;
    connection.open(databaseFile);
    connection.exec(QStringLiteral("VACUUM;"));
    connection.exec(QStringLiteral("pragma wal_checkpoint(TRUNCATE);"));
}

BackupJob::BackupJob(QString sourceFile, QString targetFile)
    : sourceFile_(std::move(sourceFile)), targetFile_(std::move(targetFile)) {}

void BackupJob::connectSource() {
    // An empty name would give the engine's private temporary database.
    if (sourceFile_.isEmpty())
        throw EDatabaseError(QStringLiteral("Database connect failed: no database file name"));
    source_.open(sourceFile_);
}

BackupJob::Result BackupJob::copy(const Progress& progress, const std::atomic<bool>& abandon) {
    if (!source_.isOpen())
        connectSource();
    checkBackupTarget(sourceFile_, targetFile_);
    removeUnfinishedBackups(targetFile_);

    // With the rollback journal (a database on a network share) the read
    // transaction below keeps writers from committing while it lasts: the
    // copy then goes in one step, without pauses, to hold them up as
    // briefly as the copy allows.
    const int pagesPerStep = source_.journalMode() == u"wal" ? PagesPerStep : -1;
    const ReadSnapshot snapshot(source_);
    PartFile part(targetFile_);
    sqlite3* opened = nullptr;
    const int openResult = sqlite3_open_v2(QFile::encodeName(part.name()).constData(), &opened,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    DatabaseHandle target(opened);
    if (openResult != SQLITE_OK)
        throw ESQLDatabaseError(opened ? QString::fromUtf8(sqlite3_errmsg(opened))
                                       : QString::fromUtf8(sqlite3_errstr(openResult)));

    BackupHandle backup(sqlite3_backup_init(target.get(), "main", source_.handle(), "main"));
    if (!backup)
        throw ESQLDatabaseError(QString::fromUtf8(sqlite3_errmsg(target.get())));
    for (;;) {
        const int step = sqlite3_backup_step(backup.get(), pagesPerStep);
        progress(sqlite3_backup_remaining(backup.get()), sqlite3_backup_pagecount(backup.get()));
        if (abandon.load())
            return Result::Abandoned;
        if (step != SQLITE_OK && step != SQLITE_BUSY && step != SQLITE_LOCKED)
            break;
        sqlite3_sleep(PauseMs);
        if (abandon.load())
            return Result::Abandoned;
    }
    if (sqlite3_backup_finish(backup.release()) != SQLITE_OK) {
        // A target whose disk is full or failing is told as such, naming the
        // target; the copy made so far is dropped and an earlier backup of
        // that name stays.
        const QString why = QString::fromUtf8(sqlite3_errmsg(target.get()));
        const int result = sqlite3_extended_errcode(target.get());
        const int systemError = (result & 0xff) == SQLITE_FULL ? ENOSPC
                                : (result & 0xff) == SQLITE_IOERR
                                    ? sqlite3_system_errno(target.get())
                                    : 0;
        if (systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG ||
            systemError == EIO)
            throwWriteFailure(targetFile_, QFileInfo(targetFile_).absolutePath(), systemError,
                              why);
        throw ESQLDatabaseError(why, result);
    }
    if (sqlite3_close(target.get()) != SQLITE_OK)
        throw ESQLDatabaseError(QString::fromUtf8(sqlite3_errmsg(target.get())));
    target.release();
    part.moveOnto(targetFile_);
    return Result::Copied;
}

TBackupThread::TBackupThread(QString sourceFile, QString targetFile, QObject* parent)
    : QThread(parent), sourceFile_(std::move(sourceFile)), targetFile_(std::move(targetFile)) {
    setStackSize(0x400000);
}

TBackupThread::~TBackupThread() {
    abandon();
    wait();
}

void TBackupThread::proceed() {
    gate_.release();
}

void TBackupThread::abandon() {
    abandon_.store(true);
    gate_.release();
}

TBackupThread::Result TBackupThread::result() const {
    const QMutexLocker lock(&resultLock_);
    return result_;
}

void TBackupThread::run() {
    Result result;
    try {
        BackupJob job(sourceFile_, targetFile_);
        job.connectSource();
        emit sourceConnected();
        gate_.acquire();
        if (abandon_.load()) {
            result.outcome = Outcome::Abandoned;
        } else {
            const auto copied =
                job.copy([this](int remaining,
                                int pageCount) { emit OnBackupProgress(remaining, pageCount); },
                         abandon_);
            result.outcome =
                copied == BackupJob::Result::Copied ? Outcome::Copied : Outcome::Abandoned;
        }
    } catch (const ERefused& refused) {
        result = {Outcome::Failed, QString::fromLatin1(refused.className()), refused.message(), 0,
                  refused};
    } catch (...) {
        const CaughtError error = currentError();
        result = {Outcome::Failed, error.className, error.message, error.resultCode, {}};
    }
    const QMutexLocker lock(&resultLock_);
    result_ = std::move(result);
}
