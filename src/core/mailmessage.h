#pragma once

#include "core/formatsettings.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

// What one e-mail says: its subject, its body lines and at most one file
// attached by name and content.
struct MailContent {
    QString subject;
    QStringList bodyLines;
    QString attachmentName; // empty: no attachment
    QByteArray attachment;
};

// The addresses of an e-mail.
struct MailAddresses {
    QString senderName;
    QString senderEmail;
    QString receiver;
};

// A header value made safe for one header line: CR and LF are dropped, so a
// value can never start a header of its own.
QString headerSafe(const QString& value);

// The From line's value: "<name> <<address>>", both stripped of CR and LF;
// a name with characters outside printable ASCII is written as an RFC 2047
// word, a name with other specials in quotes.
QString senderLine(const QString& name, const QString& email);

// The message as it goes over SMTP (RFC 5322 with MIME): Date, From, To,
// Subject and MIME headers; the body as UTF-8 text with CR LF between its
// lines; the attachment byte for byte as a base64 part named by its file
// name. `boundary` separates the parts (only used with an attachment).
QByteArray mailMessage(const MailAddresses& to, const MailContent& content, const QDateTime& date,
                       const QByteArray& boundary);

// The reminder e-mail: its subject carries the date and time `now` in the
// program's format; its body is the introductory line, an empty line and
// the lines of reminder.txt; the same file is attached as reminder.txt.
MailContent reminderMail(const QByteArray& reminderFile, const QDateTime& now,
                         const FormatSettings& fs);

// The test e-mail of the Settings page: one body line, no attachment.
MailContent testMail(const QDateTime& now, const FormatSettings& fs);

inline constexpr const char* kReminderFileName = "reminder.txt";
