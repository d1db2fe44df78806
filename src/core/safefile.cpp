/*
 * Writes a file through a temporary one and reports the first thing that went wrong. The calls run
 * in the order open, write, commit; once one fails, the stored error makes the later ones return
 * false at once. writeFileSafely hands that error back as text, while replaceFile throws it, with
 * throwWriteFailure choosing the exception by the system's error number.
 */
#include "core/safefile.h"

#include "core/exceptions.h"
#include "core/refusal.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

SafeFile::SafeFile(const QString& path) : file_(path) {}

SafeFile::~SafeFile() {
    // Cancelling keeps an unfinished write from replacing the existing file.
    if (file_.isOpen())
        file_.cancelWriting();
}

bool SafeFile::fail(const QString& reason, int systemError) {
    // Keeps the first failure only. A non-empty error_ is what marks the object as failed, so an
    // empty reason is replaced by a text.
    if (error_.isEmpty()) {
        error_ = reason.isEmpty() ? QStringLiteral("Unknown error") : reason;
        systemError_ = systemError;
    }
    if (file_.isOpen()) {
        // A cancelled commit only removes the temporary file.
        file_.cancelWriting();
        file_.commit();
    }
    return false;
}

// Qt may give no words for a failed write or flush; the system's then say
// what happened (a full disk, say).
QString SafeFile::reason(int systemError) const {
    const QString text = file_.errorString();
    if (systemError != 0 && (text.isEmpty() || text == QLatin1String("Unknown error")))
        return QString::fromStdString(std::generic_category().message(systemError));
    return text;
}

bool SafeFile::open(std::optional<QFileDevice::Permissions> permissions) {
    if (!error_.isEmpty())
        return false;
    // Cleared first, so that a number left by some earlier call is not taken for the cause of this
    // failure.
    errno = 0;
    if (!file_.open(QIODevice::WriteOnly)) {
        const int error = errno;
        return fail(file_.errorString(), error);
    }
    // Set before any content is written.
    if (permissions)
        file_.setPermissions(*permissions); // not every file system keeps modes
    return true;
}

bool SafeFile::write(QByteArrayView bytes) {
    if (!error_.isEmpty())
        return false;
    if (!file_.isOpen())
        return fail(QStringLiteral("The file is not open"));
    errno = 0;
    // A short count is a failure as well, even when no error is flagged.
    if (file_.write(bytes.data(), bytes.size()) != bytes.size() ||
        file_.error() != QFileDevice::NoError) {
        // Saved at once, because the calls that build the message may change errno.
        const int error = errno;
        return fail(reason(error), error);
    }
    return true;
}

bool SafeFile::commit() {
    if (!error_.isEmpty())
        return false;
    if (!file_.isOpen())
        return fail(QStringLiteral("The file is not open"));
    errno = 0;
    // Pushes Qt's buffer out before the sync, which can only cover bytes the system has already
    // received.
    if (!file_.flush() || file_.error() != QFileDevice::NoError) {
        const int error = errno;
        return fail(reason(error), error);
    }
#ifdef Q_OS_UNIX
    // Some file systems report a full disk only here. QSaveFile syncs too
    // but ignores the result; after this sync its own costs nothing.
    // A file that cannot be synced (EINVAL) is not an error.
    if (const int fd = file_.handle(); fd >= 0 && ::fsync(fd) != 0 && errno != EINVAL) {
        const int error = errno;
        return fail(QString::fromStdString(std::generic_category().message(error)), error);
    }
#endif
    // No error number is passed on here, so throwWriteFailure reports a failure of this step as
    // EInOutError.
    if (!file_.commit())
        return fail(file_.errorString());
    return true;
}

QString writeFileSafely(const QString& path, QByteArrayView bytes,
                        std::optional<QFileDevice::Permissions> permissions) {
    SafeFile file(path);
    // The result of commit can be ignored, since its failure is also kept in errorString.
    if (file.open(permissions) && file.write(bytes))
        file.commit();
    return file.errorString();
}

void throwWriteFailure(const QString& path, const QString& folder, int systemError,
                       const QString& why) {
    const QString message = QStringLiteral("%1: %2").arg(path, why);
    // No space left, an exhausted quota and a file grown too large share one message; an
    // input/output error has its own, which also gives the reason.
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        throw ERefused(message, "msg_1", "disk_1",
                       {QDir::toNativeSeparators(path), QDir::toNativeSeparators(folder)});
    case EIO:
        throw ERefused(message, "msg_1", "disk_2",
                       {QDir::toNativeSeparators(path), QDir::toNativeSeparators(folder), why});
    default:
        throw EInOutError(message);
    }
}

void throwWriteFailure(const QString& path, const SafeFile& file) {
    throwWriteFailure(path, QFileInfo(path).absolutePath(), file.systemError(),
                      file.errorString());
}

void replaceFile(const QString& path, QByteArrayView bytes) {
    SafeFile file(path);
    if (file.open() && file.write(bytes) && file.commit())
        return;
    // Reached only after a failed step, so the file object holds the reason to throw.
    throwWriteFailure(path, file);
}
