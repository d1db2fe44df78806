#pragma once

#include "core/exceptions.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// What a download is checked for before anything of it is taken: a file
// from a server replaces what the program kept, or is shown, only when it
// reads as the format it should have.

// Why a download was not taken.
enum class DownloadFault {
    None,
    WebPage,      // an error page of the server instead of the file
    NotTheFormat, // empty, binary, the wrong header, a line of the wrong shape
    CutShort,     // it ends inside a record: the rest never came
    TooLarge,     // more bytes or lines than such a file may have
};

struct DownloadVerdict {
    DownloadFault fault = DownloadFault::None;
    // The line (from 1) where it went wrong; 0 when no line is to blame.
    int line = 0;

    bool ok() const { return fault == DownloadFault::None; }
    bool operator==(const DownloadVerdict&) const = default;
};

// The first line (from 1) holding a byte that no text has: a control
// character other than tab, line feed and carriage return. 0 when there is
// none.
int firstLineNotText(const QByteArray& bytes);

// The number of lines, a last line without a line break counted too, as a
// transfer counts them against its limit.
qint64 lineCount(const QByteArray& bytes);

// Where an answer came from, as a message may name it: scheme, host and
// port. The path never shows: it can carry an account.
QString serverOf(const QString& url);

// What a download into memory brought: the answer, or how it failed and
// whether the answer was cut short (the server announced a length and less
// of it came before the transfer failed), as against one that was refused,
// missing or never reached.
struct FetchedAnswer {
    QByteArray bytes;
    std::optional<CaughtError> failed;
    bool cutShort = false;
};

// A transfer's progress: bytes received and the length announced (0 while
// none).
using TransferProgress = std::function<void(qint64 done, qint64 total)>;

// Runs `fetch`, a download into memory that reports its progress to the
// function it is handed (which passes it on to `progress`, when set), and
// keeps what it brought or how it failed. Safe off the window's thread.
FetchedAnswer fetchAnswer(const TransferProgress& progress,
                          const std::function<QByteArray(const TransferProgress&)>& fetch);
