/*
 * Builds the program's e-mails and turns them into the bytes sent over SMTP. reminderMail and
 * testMail fill a MailContent; mailMessage then writes its headers, an empty line and the body, as
 * one part or, with an attachment, as two. Header values pass through headerSafe, and text outside
 * printable ASCII becomes base64, in headers as in bodies.
 */
#include "core/mailmessage.h"

#include "core/dateformat.h"

namespace {

constexpr const char* kCrLf = "\r\n";

bool printableAscii(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// RFC 2047 B-encoding of a whole value.
QByteArray encodedWord(const QString& text) {
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

// Line breaks go first: they lie below 0x20, so a plain value holding one would otherwise be
// encoded.
QByteArray headerText(const QString& value) {
    const QString safe = headerSafe(value);
    return printableAscii(safe) ? safe.toLatin1() : encodedWord(safe);
}

// Base64 in lines of 76 characters, each ended by CR LF.
QByteArray base64Lines(const QByteArray& bytes) {
    const QByteArray encoded = bytes.toBase64();
    QByteArray out;
    for (qsizetype at = 0; at < encoded.size(); at += 76) {
        out += encoded.mid(at, 76);
        out += kCrLf;
    }
    return out;
}

QByteArray textPartHeaders() {
    return QByteArray("Content-Type: text/plain; charset=UTF-8") + kCrLf +
           "Content-Transfer-Encoding: base64" + kCrLf;
}

} // namespace

QString headerSafe(const QString& value) {
    QString safe = value;
    safe.remove(QLatin1Char('\r'));
    safe.remove(QLatin1Char('\n'));
    return safe;
}

QString senderLine(const QString& name, const QString& email) {
    const QString safeName = headerSafe(name);
    const QString address = QStringLiteral(" <") + headerSafe(email) + QLatin1Char('>');
    if (!printableAscii(safeName))
        return QString::fromLatin1(encodedWord(safeName)) + address;
    // These characters have a meaning of their own in an address line, so a name such as Fleet,
    // North must stand in quotes or its comma would end the address.
    static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
    const bool quote =
        std::any_of(safeName.begin(), safeName.end(), [](QChar c) { return specials.contains(c); });
    if (!quote)
        return safeName + address;
    QString quoted = safeName;
    // Backslashes are doubled before quotes are escaped; the other way round, the backslash put
    // before a quote would be doubled too and the quote would end the name early.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"') + address;
}

QByteArray mailMessage(const MailAddresses& to, const MailContent& content, const QDateTime& date,
                       const QByteArray& boundary) {
    QByteArray m;
    m += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + kCrLf;
    m += "From: " + senderLine(to.senderName, to.senderEmail).toLatin1() + kCrLf;
    m += "To: " + headerText(to.receiver) + kCrLf;
    m += "Subject: " + headerText(content.subject) + kCrLf;
    m += QByteArray("MIME-Version: 1.0") + kCrLf;
    // Base64 has no hyphen, so no encoded line can be taken for a boundary line.
    const QByteArray body = base64Lines(content.bodyLines.join(QLatin1String(kCrLf)).toUtf8());
    if (content.attachmentName.isEmpty()) {
        m += textPartHeaders() + kCrLf + body;
        return m;
    }
    // A quote inside the name would end the quoted parameter below too soon.
    const QByteArray name = headerText(content.attachmentName).replace('"', "");
    // The second CR LF makes the empty line that ends the message's headers.
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"" + kCrLf + kCrLf;
    m += "--" + boundary + kCrLf + textPartHeaders() + kCrLf + body;
    m += "--" + boundary + kCrLf;
    m += "Content-Type: text/plain; charset=UTF-8; name=\"" + name + "\"" + kCrLf;
    m += "Content-Disposition: attachment; filename=\"" + name + "\"" + kCrLf;
    m += QByteArray("Content-Transfer-Encoding: base64") + kCrLf + kCrLf;
    m += base64Lines(content.attachment);
    // The two hyphens after the boundary mark the end of the last part.
    m += "--" + boundary + "--" + kCrLf;
    return m;
}

MailContent reminderMail(const QByteArray& reminderFile, const QDateTime& now,
                         const FormatSettings& fs) {
    MailContent mail;
    mail.subject = QStringLiteral("Rodavo - Reminders - ") + DateTimeToStr(now, fs);
    mail.bodyLines << QStringLiteral(
                          "This is an automatic email sent by Rodavo - Reminder list is attached")
                   << QString();
    const QString text = QString::fromUtf8(reminderFile);
    QStringList lines = text.split(QLatin1String(kCrLf));
    // Text ending in CR LF splits into one empty string too many. An empty file also gives a
    // single empty string, so nothing follows the introduction.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line
    mail.bodyLines << lines;
    mail.attachmentName = QString::fromLatin1(kReminderFileName);
    mail.attachment = reminderFile;
    return mail;
}

MailContent testMail(const QDateTime& now, const FormatSettings& fs) {
    MailContent mail;
    mail.subject = QStringLiteral("Rodavo - Test Email - ") + DateTimeToStr(now, fs);
    mail.bodyLines << QStringLiteral("This is an automatic email sent by Rodavo");
    return mail;
}
