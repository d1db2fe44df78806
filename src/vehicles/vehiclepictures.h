#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class Connection;
class QTemporaryDir;

// The files kept in PICTURE rows: a file's whole content in the PICTURE blob
// beside the full name it was taken from (PATH). The content can be written
// out again or opened through a private copy; nothing stored is ever run.
namespace vehiclepictures {

// The list statement of a vehicle's pictures, the IDNAME bound as :vehicle.
QString pictureListSql();

// The file-name part of a stored path: the text after the last '/' or '\'
// (a path recorded on another system keeps its own delimiter).
QString fileNamePart(const QString& path);

// Whether a file (not a folder) is at the path; false for an empty path.
bool fileExists(const QString& path);

// Reads the whole file and stores it with its full name in the PICTURE row
// `id`, at once and outside any pending edits. Throws EInOutError when the
// file cannot be read; the engine's errors pass through.
void attachFile(Connection& db, std::int64_t id, const QString& path);

// Writes the content to `target`, replacing a file that is there. The file
// appears complete or not at all; throws EInOutError on failure.
void saveContent(const QByteArray& content, const QString& target);

// Whether stored content would be run rather than shown when handed to the
// system: a program or script by the extension of its name, or content that
// starts as a program or script does.
bool isRunnable(const QString& fileName, const QByteArray& content);

// Private copies of stored content for the system's viewer. Each copy lives
// in a folder of its own that only the user can enter, under the stored
// file's own name (so the extension still tells the viewer the type), and is
// readable and writable by the user alone, never executable. The copies are
// removed with the object.
class PrivateCopies {
public:
    PrivateCopies();
    ~PrivateCopies();
    PrivateCopies(const PrivateCopies&) = delete;
    PrivateCopies& operator=(const PrivateCopies&) = delete;

    // Writes the content and returns the copy's full name. Throws
    // EInOutError when the copy cannot be made.
    QString write(const QByteArray& content, const QString& storedPath);

private:
    std::vector<std::unique_ptr<QTemporaryDir>> folders_;
};

} // namespace vehiclepictures
