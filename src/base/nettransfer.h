#pragma once

#include "core/exceptions.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>

// File transfers over HTTP(S) and FTP with libcurl. Every call blocks: run
// it off the GUI thread (ui/backgroundwork.h). Failures throw EInOutError,
// whose text names the host and the cause but never holds the password; a
// transfer given up because of what the server did (it sent more than the
// download may hold, or almost nothing for a long time) throws
// ETransferRefused, and one the user cancelled ETransferCancelled.

// What a download may bring when the caller names nothing else: the small
// text files of the maker's server (news, online data) stay far below it.
inline constexpr qint64 kSmallDownloadBytes = 2 * 1024 * 1024;

class ETransferRefused : public EInOutError {
public:
    using EInOutError::EInOutError;
    const char* className() const override { return "ETransferRefused"; }
};

class ETransferCancelled : public EInOutError {
public:
    using EInOutError::EInOutError;
    const char* className() const override { return "ETransferCancelled"; }
};

struct TransferOptions {
    QString userName;
    QString password; // never written to a log, an error text or the screen
    QByteArray acceptHeader = "Accept: text/html";
    int connectTimeoutSeconds = 15;
    int timeoutSeconds = 120; // the whole transfer
    // A download that brings more is stopped and nothing of it is kept; an
    // answer that announces more is refused before its body is read.
    qint64 maxBytes = kSmallDownloadBytes;
    // For a table in text: a download of more lines is stopped the same
    // way (0: any number), as a grid of that many rows would not be usable.
    qint64 maxLines = 0;
    // A transfer slower than this many bytes a second for that many seconds
    // is given up as stalled.
    int lowSpeedBytes = 16;
    int lowSpeedSeconds = 30;
    // Called from the transferring thread with bytes done and the total
    // (0 while unknown).
    std::function<void(qint64 done, qint64 total)> progress;
    // Set from another thread to end the transfer early (it then throws).
    const std::atomic_bool* cancel = nullptr;
};

// Sends an HTTP HEAD request for `url` and returns the header lines of the
// final answer (after redirects), each as received. Any status but 200
// throws.
QList<QByteArray> headerLines(const QString& url, const TransferOptions& options);

// Fetches `url` into memory, at most options.maxBytes of it. HTTP answers
// other than 2xx throw.
QByteArray downloadBytes(const QString& url, const TransferOptions& options);

// Fetches `url` into `path`: the body goes to a temporary file beside it,
// which replaces `path` only when the whole body arrived with a 2xx answer
// (or a completed FTP transfer). On any failure `path` stays as it was.
void downloadFile(const QString& url, const QString& path, const TransferOptions& options);

// Sends the file `path` to the FTP address `url`: first under a temporary
// name in the same remote folder, renamed to the final name only when the
// whole file arrived.
void uploadFile(const QString& path, const QString& url, const TransferOptions& options);

// The remote file's modification time as seconds since the epoch, or -1
// when the server does not tell.
qint64 remoteFileTime(const QString& url, const TransferOptions& options);
