#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QSaveFile>
#include <QString>

#include <optional>

// Replaces a file only by complete new content. The bytes go to a temporary
// file in the same folder; it is renamed over the file only when every write,
// the flush of the write buffer and the sync to disk have succeeded. On any
// failure the temporary file is removed and a file of that name stays as it
// was.
//
// QSaveFile alone does not give this: Qt 6.4 ignores a write error that shows
// only when its buffer is flushed inside commit(), so on a full disk it
// renames a truncated file over a good one and reports success.
class SafeFile {
public:
    explicit SafeFile(const QString& path);
    ~SafeFile(); // an uncommitted file is discarded
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // Creates the temporary file. The permissions, when given, are applied
    // to it as far as the file system keeps them.
    bool open(std::optional<QFileDevice::Permissions> permissions = std::nullopt);
    // Appends bytes. False once anything has failed; later writes do nothing.
    bool write(QByteArrayView bytes);
    // Flushes, syncs and renames. False, with the old file kept, when this
    // or any earlier step failed.
    bool commit();

    // Why the first failing step failed; empty while nothing failed.
    const QString& errorString() const { return error_; }
    // The system's error number of the first failing step, when it gave one
    // (ENOSPC for a full disk); 0 otherwise.
    int systemError() const { return systemError_; }

private:
    bool fail(const QString& reason, int systemError = 0);
    QString reason(int systemError) const;

    QSaveFile file_;
    QString error_;
    int systemError_ = 0;
};

// Throws what a failed SafeFile tells of `path`: a full disk (or a file
// larger than the disk allows) and a failing disk as a refusal in plain words
// naming the file and its folder (disk_1, disk_2: nothing of the program is
// at fault and the earlier file is kept), anything else as EInOutError with
// the file's name and the reason.
[[noreturn]] void throwWriteFailure(const QString& path, const SafeFile& file);
// The same for a write into `folder` on the way to `path` (a library's
// temporary file) that failed with the system's error number and reason.
[[noreturn]] void throwWriteFailure(const QString& path, const QString& folder, int systemError,
                                    const QString& why);

// Replaces the file as writeFileSafely does; a failure is thrown as
// throwWriteFailure throws it.
void replaceFile(const QString& path, QByteArrayView bytes);

// The whole content at once: empty when the file was replaced, else why not.
QString writeFileSafely(const QString& path, QByteArrayView bytes,
                        std::optional<QFileDevice::Permissions> permissions = std::nullopt);
