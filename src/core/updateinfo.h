#pragma once

#include "core/downloadcheck.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Compares two dotted version texts ("1.2.10" after "1.2.9"). Parts compare
// as numbers; a missing part counts as 0 ("1.2" equals "1.2.0"). Nullopt when
// either text is not a dotted row of decimal numbers (at most nine digits
// each).
std::optional<int> compareVersions(const QString& a, const QString& b);

// True only when `offered` is a well-formed version strictly newer than the
// well-formed `running` one: an older, equal or unreadable version offers
// nothing.
bool isNewerVersion(const QString& offered, const QString& running);

// The update description a server publishes, one item per line: version,
// release date, kind of upgrade, note, (unused), size in bytes, then one
// download address per line.
struct UpdateDescription {
    QString version;
    QString releaseDate;
    QString kind;
    QString note;
    QString sizeText; // as written: the downloaded size must read the same
    QStringList addresses;
};

// What a description may weigh: a few short lines.
inline constexpr qint64 kUpdateDescriptionBytes = 256 * 1024;

struct UpdateDescriptionRead {
    DownloadVerdict verdict;
    UpdateDescription description; // when the verdict is ok
};

// Reads a description (UTF-8 text; line breaks LF or CR LF; blank lines at
// its end passed over). Refused, with the line to blame: past
// kUpdateDescriptionBytes (TooLarge); a byte no text has, a first line that
// is no version (an error page, say), a size that is no whole number, an
// address that is no HTTP or FTP address, or fewer than seven lines that
// end with a line break (NotTheFormat); fewer than seven lines, the last
// without a line break (CutShort: the answer stopped there).
UpdateDescriptionRead readUpdateDescription(const QByteArray& text);

// The address to download from: the only one, or the one `pick` chooses
// among several (`pick` is taken modulo their number).
QString chooseDownloadAddress(const UpdateDescription& description, quint32 pick);

// The size of the setup program in MB (bytes / 2^20), or nullopt when the
// size line is not a whole number.
std::optional<double> sizeInMegabytes(const QString& sizeText);

// The server list: one Encode64-encoded address per line, blank lines
// skipped.
QStringList decodeServerList(const QByteArray& fileContent);

// The length a HEAD answer announces: the first header line whose upper-cased
// text holds "CONTENT-LENGTH:", the text after its first ":" read as a whole
// number; 0 when there is no such line or it holds no number.
qint64 announcedLength(const QList<QByteArray>& headerLines);

// How far a download into a file of `announced` bytes is at `position`, in
// whole percent truncated toward zero; 0 while nothing is announced.
int downloadPercent(qint64 position, qint64 announced);
