#pragma once

#include "core/mailmessage.h"

#include <QDateTime>
#include <QString>

#include <atomic>

class MainIni;

// The SMTP account of the settings file's Email section.
struct MailAccount {
    MailAddresses addresses;
    QString userName;
    QString password; // decoded; never written to a log or an error text
    QString host;
    QString port;         // as stored; empty: 587
    bool fullSsl = false; // TLS from the first byte (smtps)
    bool tls = true;      // STARTTLS, required: no TLS offered, nothing sent
    // A file of trusted certificates (PEM) instead of the system's; the
    // environment variable RODAVO_MAIL_CAFILE gives it.
    QString caFile;
    int connectTimeoutSeconds = 20;
    int timeoutSeconds = 120; // the whole transfer
};

// The account as the settings file has it (the password decoded).
MailAccount mailAccount(const MainIni& ini);

// The stored password goes only to the server it was given for: the host,
// the port and the TLS choice of the moment it was stored. After any of
// them changed, the password is asked again before anything is sent.
QString mailServerOf(const MailAccount& account);
bool passwordBelongsToServer(const MainIni& ini, const MailAccount& account);
// Records that the password stored now belongs to the server the settings
// name now (when the password is typed in the settings or asked again).
void bindMailPassword(MainIni& ini);

// Sends one e-mail over SMTP with libcurl and returns when the server took
// it. With fullSsl the connection is TLS from the start; otherwise with tls
// the session must switch to TLS (STARTTLS) before anything is sent, and a
// server that offers no TLS gets no mail. The server's certificate and host
// name are always checked. Blocks: call it off the GUI thread. A failure
// (no connection, refused login, bad certificate, time-out, a port that is
// no number) throws EInOutError or EConvertError, whose text never holds
// the password. Setting `cancel` from another thread ends the sending
// early: it then throws ETransferCancelled.
void sendMail(const MailAccount& account, const MailContent& content, const QDateTime& now,
              const std::atomic_bool* cancel = nullptr);

// Writes reminder.txt into `folder`, replacing an old one completely or not
// at all; returns its path. A failure throws EInOutError.
QString writeReminderFile(const QString& folder, const QByteArray& text);
