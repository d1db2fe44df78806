#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QTemporaryDir;

// Files whose whole content is kept in the database (pictures, documents):
// written out again on request or opened through a private copy; the file
// at the stored path is never opened and nothing stored is ever run.
namespace storedfile {

// The file-name part of a stored path: the text after the last '/' or '\'
// (a path recorded on another system keeps its own delimiter).
QString fileNamePart(const QString& path);

// Whether a file (not a folder) is at the path; false for an empty path.
bool fileExists(const QString& path);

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

} // namespace storedfile
