/*
 * Sends one e-mail over SMTP with libcurl, ties the stored password to a server, and writes the
 * reminder file. mailAccount() gathers the settings; sendMail() checks port and host, builds the
 * message in memory and lets libcurl pull it through readUpload() while stopWhenCancelled() polls
 * the caller's flag. sendMail() does not compare the password's server itself, so its caller asks
 * passwordBelongsToServer() first, and bindMailPassword() follows once a new password is stored.
 */
#include "base/mailer.h"

#include "base/mainini.h"
#include "base/nettransfer.h"
#include "base/settingskeys.h"
#include "core/exceptions.h"
#include "core/safefile.h"

#include <QDir>
#include <QRandomGenerator>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// Threads that send their first mail at the same moment wait here until one of them has finished
// the initialisation; later calls pass straight through.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Upload {
    QByteArray data;
    qsizetype at = 0;
};

// libcurl calls this for the next piece of the message. It copies the smaller of the buffer's room
// and the bytes left, then advances `at`: 40000 bytes with room for 16384 go out as 16384, 16384
// and 7232. A return of 0 tells libcurl that the data has ended.
size_t readUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const auto room = static_cast<qsizetype>(size * count);
    const qsizetype n = std::min(room, upload->data.size() - upload->at);
    std::memcpy(buffer, upload->data.constData() + upload->at, static_cast<size_t>(n));
    upload->at += n;
    return static_cast<size_t>(n);
}

// Blank text stands for the fallback port. Other text must be a whole number from 1 to 65535 once
// trimmed: " 465 " gives 465, while "0" and "70000" throw EConvertError.
int portOf(const QString& text) {
    const QString port = text.trimmed().isEmpty() ? QString(keys::EmailPortFallback) : text;
    bool ok = false;
    const int value = port.trimmed().toInt(&ok);
    if (!ok || value < 1 || value > 65535)
        throw EConvertError(QStringLiteral("'%1' is not a valid port").arg(port));
    return value;
}

// The host part of the server's URL: a name (international ones in their
// ASCII form) or an address, never anything that could change the URL.
QByteArray urlHost(const QString& host) {
    // toAce() gives an empty array for a name it cannot convert; the test below refuses that as
    // well as characters such as '/' or '@'.
    const QByteArray ace = QUrl::toAce(host);
    const bool clean = !ace.isEmpty() && std::all_of(ace.begin(), ace.end(), [](char ch) {
        return std::isalnum(static_cast<unsigned char>(ch)) || ch == '.' || ch == '-' || ch == ':';
    });
    if (!clean)
        throw EInOutError(QStringLiteral("'%1' is not a valid host name").arg(host));
    // An address with colons needs brackets in a URL, or its colons would be taken for the start
    // of the port.
    return ace.contains(':') ? '[' + ace + ']' : ace;
}

// A fresh 64-bit random number for each message makes it very unlikely that the content contains
// the boundary.
QByteArray randomBoundary() {
    return "=_rodavo_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

} // namespace

MailAccount mailAccount(const MainIni& ini) {
    MailAccount a;
    a.addresses.senderName = ini.get(keys::EmailSenderName);
    a.addresses.senderEmail = ini.get(keys::EmailSenderEmail);
    a.addresses.receiver = ini.get(keys::EmailReceiverEmail);
    a.userName = ini.get(keys::EmailSMTPUserName);
    a.password = ini.get(keys::EmailSMTPPassword);
    a.host = ini.get(keys::EmailHost);
    a.port = ini.get(keys::EmailPort);
    a.fullSsl = ini.get(keys::EmailFullSSL);
    a.tls = ini.get(keys::EmailTLS);
    a.caFile = qEnvironmentVariable("RODAVO_MAIL_CAFILE");
    return a;
}

// Trimming and lower case keep a mere change of spelling from unbinding the password: host "Mail "
// with an empty port and tls gives "mail:587:tls". When both TLS flags are set, fullSsl decides.
QString mailServerOf(const MailAccount& account) {
    const QString port = account.port.trimmed().isEmpty() ? QString(keys::EmailPortFallback)
                                                          : account.port.trimmed();
    return account.host.trimmed().toLower() + QLatin1Char(':') + port +
           (account.fullSsl ? QStringLiteral(":ssl")
            : account.tls   ? QStringLiteral(":tls")
                            : QStringLiteral(":plain"));
}

bool passwordBelongsToServer(const MainIni& ini, const MailAccount& account) {
    return ini.get(keys::EmailSMTPPasswordServer) == mailServerOf(account);
}

// Reads the account back from the settings, so a new host, port or TLS choice must be stored
// before this call.
void bindMailPassword(MainIni& ini) {
    ini.set(keys::EmailSMTPPasswordServer, mailServerOf(mailAccount(ini)));
}

namespace {

// A nonzero return makes curl_easy_perform() end with CURLE_ABORTED_BY_CALLBACK. A null flag means
// that the sending cannot be cancelled.
int stopWhenCancelled(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* flag = static_cast<const std::atomic_bool*>(cancel);
    return flag && flag->load() ? 1 : 0;
}

} // namespace

void sendMail(const MailAccount& account, const MailContent& content, const QDateTime& now,
              const std::atomic_bool* cancel) {
    const int port = portOf(account.port);
    const QString host = headerSafe(account.host).trimmed();
    if (host.isEmpty())
        throw EInOutError(QStringLiteral("No SMTP host is given"));
    globalInit();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw EInOutError(QStringLiteral("The mail library could not be started"));
    CURL* c = curl.get();

    const QByteArray url = (account.fullSsl ? QByteArray("smtps://") : QByteArray("smtp://")) +
                           urlHost(host) + ':' + QByteArray::number(port);
    const QByteArray from = '<' + headerSafe(account.addresses.senderEmail).toUtf8() + '>';
    const QByteArray to = '<' + headerSafe(account.addresses.receiver).toUtf8() + '>';
    std::unique_ptr<curl_slist, ListDeleter> recipients(curl_slist_append(nullptr, to.constData()));
    const QByteArray user = account.userName.toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray caFile = account.caFile.toLocal8Bit();
    // libcurl keeps bare pointers to this object, the recipient list and the error buffer, so they
    // must live until curl_easy_perform() has returned.
    Upload upload{mailMessage(account.addresses, content, now, randomBoundary())};
    char error[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // Keeps libcurl from using signals for its time-outs, which would disturb a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(account.connectTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(account.timeoutSeconds));
    // CURLUSESSL_ALL ends the session when TLS cannot be had, where CURLUSESSL_TRY would go on in
    // plain text.
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     account.fullSsl || account.tls ? static_cast<long>(CURLUSESSL_ALL)
                                                    : static_cast<long>(CURLUSESSL_NONE));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    // Without a user name the password is not handed to libcurl either.
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload.data.size()));

    // libcurl calls no progress function while this option has its default of 1, so cancelling
    // depends on it.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, stopWhenCancelled);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic_bool*>(cancel));

    const CURLcode result = curl_easy_perform(c);
    if (result == CURLE_ABORTED_BY_CALLBACK)
        throw ETransferCancelled(
            QStringLiteral("The e-mail was not sent (%1:%2): cancelled").arg(host).arg(port));
    if (result != CURLE_OK) {
        // libcurl leaves the buffer empty for some failures; the general text of the result code
        // then takes its place.
        const QString detail = QString::fromUtf8(*error ? error : curl_easy_strerror(result));
        throw EInOutError(
            QStringLiteral("The e-mail was not sent (%1:%2): %3").arg(host).arg(port).arg(detail));
    }
}

QString writeReminderFile(const QString& folder, const QByteArray& text) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(kReminderFileName));
    SafeFile file(path);
    if (!file.open() || !file.write(text) || !file.commit())
        throw EInOutError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    return path;
}
