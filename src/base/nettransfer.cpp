/*
 * Moves files and header lines over HTTP and FTP with libcurl, each call on a handle of its own
 * and on the calling thread. A public function checks the address, builds a Transfer with the
 * shared options, adds its own options to the handle and runs perform(), which turns a failure
 * into an exception. Meanwhile libcurl calls back: body bytes pass through toSink() into memory or
 * a file, and onProgress() watches for cancelling and stalling. A callback can only tell libcurl
 * to stop, so the size, line and stall checks leave flags in the Transfer, from which perform()
 * picks the exception.
 */
#include "base/nettransfer.h"

#include "core/exceptions.h"
#include "core/safefile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>

namespace {

// Transfers may start on several threads at once; call_once runs the library's set-up a single
// time and makes the other callers wait until it is done.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// What an error text may tell about the address: scheme, host and port.
// The path and the query can carry an account (the per-user online files
// are named after user and password), so they never reach the text.
QString shownAddress(const QUrl& url) {
    QString text = url.scheme() + QStringLiteral("://") + url.host();
    // port() is -1 when the address names no port, so a default port is not shown.
    if (url.port() > 0)
        text += QLatin1Char(':') + QString::number(url.port());
    return text;
}

bool isHttp(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool isFtp(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("ftp") || scheme == QLatin1String("ftps");
}

// Strict parsing refuses malformed text instead of repairing it. Such text appears in the error as
// "?", because quoting it could show an account written inside it.
QUrl checkedUrl(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !(isHttp(url) || isFtp(url)))
        throw EInOutError(QStringLiteral("'%1' is not an HTTP or FTP address")
                              .arg(url.isValid() ? shownAddress(url) : QStringLiteral("?")));
    return url;
}

// Declared ahead because receiveInto() takes a Sink, while Sink in turn refers to a Transfer.
struct Sink;

// One libcurl transfer with the options every call shares.
class Transfer {
public:
    // Keeps a reference to `options`, so the caller's object must outlive the transfer. libcurl
    // also holds the addresses of error_ and of this object, so a Transfer must stay where it was
    // built until perform() is over.
    Transfer(const QUrl& url, const TransferOptions& options) : url_(url), options_(options) {
        globalInit();
        curl_.reset(curl_easy_init());
        if (!curl_)
            throw EInOutError(QStringLiteral("The transfer library could not be started"));
        // The account goes through its own options, never inside the URL.
        QUrl bare = url;
        bare.setUserInfo(QString());
        address_ = bare.toEncoded();
        user_ = options.userName.toUtf8();
        password_ = options.password.toUtf8();
        // An account inside the address counts only when the options name no user. Name and
        // password are then both taken from the address, so the two sources never mix.
        if (!url.userName().isEmpty() && user_.isEmpty()) {
            user_ = url.userName().toUtf8();
            password_ = url.password().toUtf8();
        }
        CURL* c = curl_.get();
        curl_easy_setopt(c, CURLOPT_URL, address_.constData());
        // Keeps libcurl from using signals for its timeouts, which would disturb a program with
        // several threads.
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_);
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https,ftp,ftps");
        // The first address may be FTP, but a redirect may lead only to HTTP or HTTPS, at most
        // five times in a row.
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
        // libcurl reads 0 here as its own default and 0 for the whole transfer as no limit, so
        // both settings are raised to at least one second.
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT,
                         static_cast<long>(std::max(1, options.connectTimeoutSeconds)));
        curl_easy_setopt(c, CURLOPT_TIMEOUT,
                         static_cast<long>(std::max(1, options.timeoutSeconds)));
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        // The value 2 demands that the certificate names the host asked for; the line above
        // demands that it comes from a known authority.
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!user_.isEmpty()) {
            curl_easy_setopt(c, CURLOPT_USERNAME, user_.constData());
            curl_easy_setopt(c, CURLOPT_PASSWORD, password_.constData());
        }
        // libcurl does not copy this list, so headers_ keeps it alive for as long as the handle
        // may use it.
        if (isHttp(url) && !options.acceptHeader.isEmpty()) {
            headers_.reset(curl_slist_append(nullptr, options.acceptHeader.constData()));
            curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers_.get());
        }
        if (isFtp(url)) {
            curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L);
            // Binary mode: the server must not convert line breaks, or the file would change and
            // its size no longer fit.
            curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
        }
        // libcurl calls the progress function only when this is 0; without it neither cancelling
        // nor the stall check would work.
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    }

    CURL* handle() const { return curl_.get(); }
    // Chooses which pair of counters onProgress() hands to the caller, sent or received bytes.
    void countUpload(bool upload) { upload_ = upload; }

    // The body goes to `sink`. An answer that announces more than the
    // download may hold is refused before its body; one that does not is
    // counted as it comes.
    void receiveInto(Sink& sink);

    // Counts received body bytes and lines; false (and the transfer is to
    // stop) once they pass the limit.
    bool accept(QByteArrayView bytes) {
        // The total is raised before the limit is tested, so exactly maxBytes still passes and one
        // byte more does not.
        received_ += bytes.size();
        if (options_.maxBytes > 0 && received_ > options_.maxBytes)
            tooLarge_ = true;
        // With maxLines 2, "a\nb\n" counts 2 and passes, while "a\nb\nc" counts 2 + 1 and is
        // stopped. The extra line is not added to lines_, so a line split over two blocks is
        // counted once.
        if (options_.maxLines > 0) {
            lines_ += std::count(bytes.begin(), bytes.end(), '\n');
            // A last line without a line break counts too.
            tooManyLines_ = lines_ + (bytes.endsWith('\n') ? 0 : 1) > options_.maxLines;
        }
        return !tooLarge_ && !tooManyLines_;
    }

    // Runs the transfer; throws when it failed or an HTTP answer was not 2xx.
    void perform(const QString& what) {
        const auto started = std::chrono::steady_clock::now();
        // The stall clock starts here and not in the constructor, so time spent on setting up,
        // such as opening a file, does not count as silence.
        stallCheck_ = {started, 0};
        const CURLcode result = curl_easy_perform(curl_.get());
        // The flags are tested before the result code, since libcurl reports a stop by toSink() as
        // a plain write error. The result code covers the other case, a size announced beforehand.
        // With the default limit the text says 2097152 / 1024 = 2048 KB.
        if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED)
            throw ETransferRefused(
                QStringLiteral("%1 %2 was stopped: the server sent more than %3 KB, more than "
                               "this file may hold")
                    .arg(what, shownAddress(url_))
                    .arg(options_.maxBytes / 1024));
        if (tooManyLines_)
            throw ETransferRefused(
                QStringLiteral("%1 %2 was stopped: the server sent more than %3 lines, more "
                               "than this file may hold")
                    .arg(what, shownAddress(url_))
                    .arg(options_.maxLines));
        // Must come before the test for cancelling: a stall also ends the transfer through
        // onProgress() and gives the same result code.
        if (stalled_)
            throw ETransferRefused(
                QStringLiteral("%1 %2 was given up: the server sent almost nothing for %3 seconds")
                    .arg(what, shownAddress(url_))
                    .arg(options_.lowSpeedSeconds));
        if (result == CURLE_ABORTED_BY_CALLBACK)
            throw ETransferCancelled(
                QStringLiteral("%1 %2 was cancelled").arg(what, shownAddress(url_)));
        if (result != CURLE_OK) {
            // libcurl does not fill the buffer for every error; when it is empty, the general text
            // for the code is used.
            QString detail = QString::fromUtf8(*error_ ? error_ : curl_easy_strerror(result));
            throw EInOutError(
                QStringLiteral("%1 %2 failed: %3").arg(what, shownAddress(url_), scrubbed(detail)));
        }
        // For libcurl an answer such as 404 is a completed transfer, so the status is tested here.
        // The body of the error page has already reached the sink by then, and callers must drop
        // it when this throws.
        if (isHttp(url_)) {
            const long status = responseCode();
            if (status < 200 || status > 299)
                throw EInOutError(QStringLiteral("%1 %2 failed: the server answered %3")
                                      .arg(what, shownAddress(url_))
                                      .arg(status));
        }
    }

    long responseCode() const {
        long status = 0;
        curl_easy_getinfo(curl_.get(), CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

private:
    // An error text of the library may quote what it was given: the account
    // never stays in it.
    QString scrubbed(QString text) const {
        for (const QString& secret :
             {options_.password, QString::fromUtf8(QUrl::toPercentEncoding(options_.password)),
              url_.password(), QString::fromUtf8(url_.path(QUrl::FullyEncoded).toUtf8())}) {
            // Replacing an empty text would put stars between all letters, and a path of "/" would
            // blank out every slash, so entries shorter than two characters are skipped.
            if (secret.size() > 1)
                text.replace(secret, QStringLiteral("***"));
        }
        return text;
    }

    // libcurl calls this regularly even while no data flows, so cancelling and stalling are
    // noticed during a wait for the server. Any result but 0 ends the transfer. It runs on the
    // thread that called perform().
    static int onProgress(void* self, curl_off_t downTotal, curl_off_t downDone, curl_off_t upTotal,
                          curl_off_t upDone) {
        auto* t = static_cast<Transfer*>(self);
        if (t->options_.cancel && t->options_.cancel->load())
            return 1;
        if (t->stalledAt(static_cast<qint64>(downDone + upDone)))
            return 1;
        if (t->options_.progress) {
            if (t->upload_)
                t->options_.progress(static_cast<qint64>(upDone), static_cast<qint64>(upTotal));
            else
                t->options_.progress(static_cast<qint64>(downDone), static_cast<qint64>(downTotal));
        }
        return 0;
    }

    // True once fewer than lowSpeedBytes a second came or went over the
    // last lowSpeedSeconds (waiting for the server's first byte included).
    bool stalledAt(qint64 moved) {
        // Measures in windows that follow one another. With 16 bytes and 30 seconds a window must
        // move 16 * 30 = 480 bytes: at 479 the transfer is stalled, at 480 a new window starts
        // from the present total. A setting of 0 seconds or less turns the check off.
        if (options_.lowSpeedSeconds <= 0)
            return false;
        const auto now = std::chrono::steady_clock::now();
        if (now - stallCheck_.since < std::chrono::seconds(options_.lowSpeedSeconds))
            return false;
        if (moved - stallCheck_.moved <
            static_cast<qint64>(options_.lowSpeedBytes) * options_.lowSpeedSeconds) {
            stalled_ = true;
            return true;
        }
        stallCheck_ = {now, moved};
        return false;
    }

    QUrl url_;
    const TransferOptions& options_;
    std::unique_ptr<CURL, CurlDeleter> curl_;
    std::unique_ptr<curl_slist, ListDeleter> headers_;
    QByteArray address_, user_, password_;
    char error_[CURL_ERROR_SIZE] = {};
    bool upload_ = false;
    qint64 received_ = 0;
    qint64 lines_ = 0;
    bool tooLarge_ = false;
    bool tooManyLines_ = false;
    bool stalled_ = false;
    struct {
        std::chrono::steady_clock::time_point since;
        qint64 moved = 0;
    } stallCheck_;
};

// Where a body goes: into memory or a file, counted against the limit.
struct Sink {
    Transfer& transfer;
    QByteArray* bytes = nullptr;
    SafeFile* file = nullptr;
};

// Returning fewer bytes than were offered makes libcurl stop with an error. The limits are tested
// first, so the block that passes one is not stored.
size_t toSink(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const auto n = static_cast<qsizetype>(size * count);
    if (!sink->transfer.accept(QByteArrayView(data, n)))
        return 0;
    if (sink->bytes)
        sink->bytes->append(data, n);
    if (sink->file && !sink->file->write(QByteArrayView(data, n)))
        return 0;
    return size * count;
}

// What a request without a body (HEAD, a time query) still receives.
size_t toNowhere(char*, size_t size, size_t count, void*) {
    return size * count;
}

// Defined down here because it needs the complete Sink and toSink(). libcurl keeps the address of
// `sink`, which must live until perform() is over.
void Transfer::receiveInto(Sink& sink) {
    CURL* c = curl_.get();
    if (options_.maxBytes > 0)
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, toSink);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
}

// A result of 0 tells libcurl that the file has ended, so a read error must be passed on as an
// abort; otherwise a cut-off file would look complete.
size_t fromFile(char* buffer, size_t size, size_t count, void* user) {
    const qint64 n = static_cast<QFile*>(user)->read(buffer, static_cast<qint64>(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
}

// Header lines of the answers; a status line starts a new answer, so only the
// final one (after redirects) is kept. Answers whose headers run past a size
// no real server sends are stopped.
constexpr qsizetype kMaxHeaderBytes = 256 * 1024;

struct HeaderSink {
    QList<QByteArray> lines;
    qsizetype held = 0;
};

size_t toHeaderLines(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<HeaderSink*>(user);
    // The block is not null-terminated and is valid only during this call, so it is copied with
    // its length.
    const QByteArray line(data, static_cast<qsizetype>(size * count));
    if (line.startsWith("HTTP/")) {
        sink->lines.clear();
        sink->held = 0;
    }
    sink->held += line.size();
    if (sink->held > kMaxHeaderBytes)
        return 0;
    sink->lines.append(line);
    return size * count;
}

// A name fit for an FTP command line: no line breaks, no path.
bool plainRemoteName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('\r')) &&
           !name.contains(QLatin1Char('\n')) && !name.contains(QLatin1Char('/')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

QList<QByteArray> headerLines(const QString& url, const TransferOptions& options) {
    const QUrl address = checkedUrl(url);
    if (!isHttp(address))
        throw EInOutError(QStringLiteral("%1 is not an HTTP address").arg(shownAddress(address)));
    Transfer transfer(address, options);
    HeaderSink headers;
    curl_easy_setopt(transfer.handle(), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(transfer.handle(), CURLOPT_HEADERFUNCTION, toHeaderLines);
    curl_easy_setopt(transfer.handle(), CURLOPT_HEADERDATA, &headers);
    curl_easy_setopt(transfer.handle(), CURLOPT_WRITEFUNCTION, toNowhere);
    transfer.perform(QStringLiteral("The header request to"));
    // perform() lets any 2xx answer pass; here only 200 will do, so a 204 throws as well.
    if (const long status = transfer.responseCode(); status != 200)
        throw EInOutError(QStringLiteral("The header request to %1 failed: the server answered %2")
                              .arg(shownAddress(address))
                              .arg(status));
    return headers.lines;
}

// The body is returned only when perform() did not throw, so a partial download never reaches the
// caller.
QByteArray downloadBytes(const QString& url, const TransferOptions& options) {
    const QUrl address = checkedUrl(url);
    Transfer transfer(address, options);
    QByteArray body;
    Sink sink{transfer, &body, nullptr};
    transfer.receiveInto(sink);
    transfer.perform(QStringLiteral("The download from"));
    return body;
}

void downloadFile(const QString& url, const QString& path, const TransferOptions& options) {
    const QUrl address = checkedUrl(url);
    Transfer transfer(address, options);
    SafeFile file(path);
    if (!file.open())
        throw EInOutError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    Sink sink{transfer, nullptr, &file};
    transfer.receiveInto(sink);
    // An empty remote file still has to replace the old one.
    transfer.perform(QStringLiteral("The download from"));
    // Reached only after perform() succeeded, so neither a partial body nor an error page replaces
    // the file at `path`.
    if (!file.commit())
        throw EInOutError(QStringLiteral("%1: %2").arg(path, file.errorString()));
}

void uploadFile(const QString& path, const QString& url, const TransferOptions& options) {
    const QUrl address = checkedUrl(url);
    if (!isFtp(address))
        throw EInOutError(QStringLiteral("%1 is not an FTP address").arg(shownAddress(address)));
    // fileName() decodes the name, so "%0A" in the address is a real line break here. Inside the
    // rename commands below it would end one command and begin another, hence the check.
    const QString finalName = address.fileName();
    if (!plainRemoteName(finalName))
        throw EInOutError(
            QStringLiteral("The upload to %1 names no file").arg(shownAddress(address)));
    // The random number in hexadecimal keeps two uploads of the same file from writing to the same
    // temporary name.
    const QString temporaryName = QStringLiteral(".%1.%2.part")
                                      .arg(finalName)
                                      .arg(QRandomGenerator::global()->generate64(), 0, 16);
    QUrl temporary = address;
    // path() and fileName() are both decoded, so their lengths fit together: "/data/a.txt" less 5
    // characters leaves "/data/".
    temporary.setPath(address.path().left(address.path().size() - finalName.size()) +
                      temporaryName);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("%1: %2").arg(path, file.errorString()));

    // Built with the final address so that error texts refer to it; the handle is then pointed at
    // the temporary name.
    Transfer transfer(address, options);
    CURL* c = transfer.handle();
    const QByteArray temporaryUrl = [&] {
        QUrl bare = temporary;
        bare.setUserInfo(QString());
        return bare.toEncoded();
    }();
    curl_easy_setopt(c, CURLOPT_URL, temporaryUrl.constData());
    transfer.countUpload(true);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, fromFile);
    curl_easy_setopt(c, CURLOPT_READDATA, &file);
    // Knowing the size, libcurl reports an upload of another length as failed, and the rename
    // commands are then not sent.
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.size()));
    // After the whole file arrived (and only then) it takes the final name;
    // the commands run in the folder curl changed into for the upload.
    const QByteArray renameFrom = "RNFR " + temporaryName.toUtf8();
    const QByteArray renameTo = "RNTO " + finalName.toUtf8();
    // RNFR must come directly before RNTO. libcurl uses the list without copying it, so it has to
    // live until perform() returns.
    std::unique_ptr<curl_slist, ListDeleter> after(
        curl_slist_append(nullptr, renameFrom.constData()));
    curl_slist_append(after.get(), renameTo.constData());
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, after.get());
    transfer.perform(QStringLiteral("The upload to"));
}

qint64 remoteFileTime(const QString& url, const TransferOptions& options) {
    const QUrl address = checkedUrl(url);
    Transfer transfer(address, options);
    curl_easy_setopt(transfer.handle(), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(transfer.handle(), CURLOPT_FILETIME, 1L);
    // Without a body the FTP answer comes as header lines: kept off stdout.
    curl_easy_setopt(transfer.handle(), CURLOPT_WRITEFUNCTION, toNowhere);
    transfer.perform(QStringLiteral("The time query to"));
    curl_off_t time = -1;
    // The time is known only after perform(). libcurl leaves it at -1 when the server gave none,
    // whereas a missing HTTP file has already thrown.
    if (curl_easy_getinfo(transfer.handle(), CURLINFO_FILETIME_T, &time) != CURLE_OK)
        return -1;
    return time < 0 ? -1 : static_cast<qint64>(time);
}
