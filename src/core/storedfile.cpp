/*
 * Judges, writes out and copies file content held in memory, raising EInOutError when something
 * cannot be created or written. The writing functions do not consult the runnable check; it is a
 * separate question for the caller. Each private copy's folder is owned by its PrivateCopies
 * object and disappears with it, so that object has to live as long as the returned paths are in
 * use.
 */
#include "core/storedfile.h"

#include "core/exceptions.h"
#include "core/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>

namespace storedfile {

namespace {

// Names whose extension makes the system run the file instead of showing it.
bool runnableExtension(const QString& fileName) {
    static const QStringList kRunnable = {
        QStringLiteral("exe"),     QStringLiteral("com"),      QStringLiteral("bat"),
        QStringLiteral("cmd"),     QStringLiteral("msi"),      QStringLiteral("msp"),
        QStringLiteral("scr"),     QStringLiteral("pif"),      QStringLiteral("cpl"),
        QStringLiteral("vbs"),     QStringLiteral("vbe"),      QStringLiteral("js"),
        QStringLiteral("jse"),     QStringLiteral("wsf"),      QStringLiteral("wsh"),
        QStringLiteral("ps1"),     QStringLiteral("psm1"),     QStringLiteral("hta"),
        QStringLiteral("jar"),     QStringLiteral("lnk"),      QStringLiteral("reg"),
        QStringLiteral("url"),     QStringLiteral("inf"),      QStringLiteral("scf"),
        QStringLiteral("sh"),      QStringLiteral("bash"),     QStringLiteral("csh"),
        QStringLiteral("ksh"),     QStringLiteral("zsh"),      QStringLiteral("run"),
        QStringLiteral("bin"),     QStringLiteral("appimage"), QStringLiteral("desktop"),
        QStringLiteral("command"), QStringLiteral("app"),      QStringLiteral("py"),
        QStringLiteral("pl"),      QStringLiteral("rb"),       QStringLiteral("deb"),
        QStringLiteral("rpm"),     QStringLiteral("dmg"),      QStringLiteral("pkg"),
    };
    // Only the text after the last dot counts: "report.pdf.EXE" gives "exe" and matches, while a
    // plain "run" does not.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    return kRunnable.contains(fileName.mid(dot + 1).toLower());
}

// Content that starts as a Windows or ELF program, or a script with its
// interpreter line.
bool runnableContent(const QByteArray& content) {
    // The ELF mark is written as two literals because a hex escape takes in every hex digit that
    // follows, and the E would become part of it.
    return content.startsWith("MZ") ||
           content.startsWith("\x7f"
                              "ELF") ||
           content.startsWith("#!");
}

} // namespace

QString fileNamePart(const QString& path) {
    // Without a delimiter both searches give -1, so the cut falls at 0 and the whole text is the
    // name.
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

bool fileExists(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

// A write that fails (a full disk) keeps any earlier file of that name.
void saveContent(const QByteArray& content, const QString& target) {
    const QString reason = writeFileSafely(target, content);
    if (!reason.isEmpty())
        throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(target), reason));
}

bool isRunnable(const QString& fileName, const QByteArray& content) {
    return runnableExtension(fileName) || runnableContent(content);
}

// Both are defined here, where QTemporaryDir is a complete type; the header only declares it, and
// destroying the list of unique_ptrs needs the full type.
PrivateCopies::PrivateCopies() = default;
PrivateCopies::~PrivateCopies() = default;

QString PrivateCopies::write(const QByteArray& content, const QString& storedPath) {
    // QTemporaryDir makes its folder with owner-only access.
    auto folder =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/rodavo-XXXXXX"));
    if (!folder->isValid())
        throw EInOutError(
            QStringLiteral("Cannot create a temporary folder. %1").arg(folder->errorString()));
    QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QString name = fileNamePart(storedPath);
    // These names would point at the folder itself or its parent instead of a file in it.
    if (name.isEmpty() || name == u"." || name == u"..")
        name = QStringLiteral("attachment");
    const QString copy = folder->filePath(name);
    QFile file(copy);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(copy), file.errorString()));
    // Access is narrowed before any content goes in.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // write() may only fill a buffer, so flush() is what brings out a full disk.
    if (file.write(content) != content.size() || !file.flush())
        throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(copy), file.errorString()));
    file.close();
    // Only a finished copy is kept; on an earlier throw the local folder object goes out of scope
    // and removes the folder.
    folders_.push_back(std::move(folder));
    return copy;
}

} // namespace storedfile
