#include "core/safefile.h"

#include <cerrno>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

SafeFile::SafeFile(const QString& path) : file_(path) {}

SafeFile::~SafeFile() {
    if (file_.isOpen())
        file_.cancelWriting();
}

bool SafeFile::fail(const QString& reason) {
    if (error_.isEmpty())
        error_ = reason.isEmpty() ? QStringLiteral("Unknown error") : reason;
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
    if (!file_.open(QIODevice::WriteOnly))
        return fail(file_.errorString());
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
    if (file_.write(bytes.data(), bytes.size()) != bytes.size() ||
        file_.error() != QFileDevice::NoError)
        return fail(reason(errno));
    return true;
}

bool SafeFile::commit() {
    if (!error_.isEmpty())
        return false;
    if (!file_.isOpen())
        return fail(QStringLiteral("The file is not open"));
    errno = 0;
    if (!file_.flush() || file_.error() != QFileDevice::NoError)
        return fail(reason(errno));
#ifdef Q_OS_UNIX
    // Some file systems report a full disk only here. QSaveFile syncs too
    // but ignores the result; after this sync its own costs nothing.
    // A file that cannot be synced (EINVAL) is not an error.
    if (const int fd = file_.handle(); fd >= 0 && ::fsync(fd) != 0 && errno != EINVAL)
        return fail(QString::fromStdString(std::generic_category().message(errno)));
#endif
    if (!file_.commit())
        return fail(file_.errorString());
    return true;
}

QString writeFileSafely(const QString& path, QByteArrayView bytes,
                        std::optional<QFileDevice::Permissions> permissions) {
    SafeFile file(path);
    if (file.open(permissions) && file.write(bytes))
        file.commit();
    return file.errorString();
}
