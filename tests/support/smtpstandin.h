/*
 * Runs a Python mail server as a child process, so that a test can send mail to it and check what
 * arrived. The constructor does the setup in a fixed order: output folder, certificate and key,
 * server process, then a wait for the line that names the port. These steps share one temporary
 * folder, and the server's results come back through it as numbered files. A failed certificate or
 * server start is recorded as a test failure and leaves port() at 0, but the test body still runs
 * on.
 */
#pragma once

// A loopback SMTP server for one test (smtpserver.py beside this file),
// with a certificate for 127.0.0.1 made by openssl for this run only. The
// server writes each message it receives as a JSON file; received() reads
// them back as Python's email package parsed them.

#include "support/tempfolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

struct ReceivedMail {
    QString mailFrom;
    QStringList rcptTos;
    bool encrypted = false;
    QString login;
    QString from, to, subject;
    QByteArray body;
    QMap<QString, QByteArray> attachments;
};

class SmtpStandIn {
public:
    enum class Mode { StartTls, Implicit, Plain };
    static constexpr const char* kUser = "mailer";
    static constexpr const char* kPassword = "s3cret pass";

    explicit SmtpStandIn(Mode mode) {
        // The server is given this folder as its --out argument, so it is made before the process
        // starts.
        QDir(dir_.path()).mkdir(QStringLiteral("out"));
        if (!makeCertificate())
            return;
        const QString script = qEnvironmentVariable("RODAVO_SOURCE_DIR") +
                               QStringLiteral("/tests/support/smtpserver.py");
        // Indexed by the value of Mode, so the order must match the enum: Mode::Implicit is 1 and
        // picks "implicit".
        const char* modes[] = {"starttls", "implicit", "plain"};
        // Keeps error output apart from standard output, where the PORT line is expected, and
        // leaves it readable for the failure text.
        server_.setProcessChannelMode(QProcess::SeparateChannels);
        server_.start(QStringLiteral("/usr/bin/python3"),
                      {script, QStringLiteral("--mode"),
                       QString::fromLatin1(modes[static_cast<int>(mode)]), QStringLiteral("--cert"),
                       certificate(), QStringLiteral("--key"), dir_.file(QStringLiteral("key.pem")),
                       QStringLiteral("--out"), dir_.file(QStringLiteral("out")),
                       QStringLiteral("--user"), QString::fromLatin1(kUser),
                       QStringLiteral("--password"), QString::fromLatin1(kPassword)});
        QElapsedTimer waited;
        waited.start();
        QByteArray line;
        // The line may arrive in pieces, so they are joined until the newline. A second without
        // output only ends the wait if the process is no longer running; otherwise it goes on for
        // about 30 seconds.
        while (!line.endsWith('\n') && waited.elapsed() < 30000) {
            if (!server_.waitForReadyRead(1000) && server_.state() != QProcess::Running)
                break;
            line += server_.readLine();
        }
        if (!line.startsWith("PORT ")) {
            ADD_FAILURE() << "the SMTP stand-in did not start: "
                          << server_.readAllStandardError().toStdString();
            return;
        }
        // "PORT 40123\n" loses its first five characters and the newline, giving 40123.
        port_ = line.mid(5).trimmed().toInt();
    }

    ~SmtpStandIn() {
        if (server_.state() == QProcess::NotRunning)
            return;
        // Closing the server's standard input lets it end by itself; it is killed only if it still
        // runs after 10 seconds. This happens before dir_ is destroyed, which removes the folder
        // the server works in.
        server_.closeWriteChannel();
        if (!server_.waitForFinished(10000)) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }

    int port() const { return port_; }
    QString certificate() const { return dir_.file(QStringLiteral("cert.pem")); }

    // The messages received so far, in the order they came.
    std::vector<ReceivedMail> received() const {
        std::vector<ReceivedMail> mails;
        // Files are numbered from 1 and the first one that cannot be opened ends the list: with
        // 1.json, 2.json and 4.json only two messages are returned. Each call reads the folder
        // afresh.
        for (int n = 1;; ++n) {
            QFile file(dir_.file(QStringLiteral("out/%1.json").arg(n)));
            if (!file.open(QIODevice::ReadOnly))
                break;
            // Text that does not parse gives an empty object, and a missing key gives an empty
            // string or false, so such a message is still counted.
            const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
            ReceivedMail m;
            m.mailFrom = o.value(QStringLiteral("mail_from")).toString();
            for (const QJsonValue& r : o.value(QStringLiteral("rcpt_tos")).toArray())
                m.rcptTos << r.toString();
            m.encrypted = o.value(QStringLiteral("encrypted")).toBool();
            m.login = o.value(QStringLiteral("login")).toString();
            m.from = o.value(QStringLiteral("from")).toString();
            m.to = o.value(QStringLiteral("to")).toString();
            m.subject = o.value(QStringLiteral("subject")).toString();
            // The body and the attachments are base64 in the JSON, which lets them hold arbitrary
            // bytes.
            m.body = QByteArray::fromBase64(o.value(QStringLiteral("body")).toString().toLatin1());
            const QJsonObject files = o.value(QStringLiteral("attachments")).toObject();
            for (auto it = files.begin(); it != files.end(); ++it)
                m.attachments.insert(it.key(),
                                     QByteArray::fromBase64(it.value().toString().toLatin1()));
            mails.push_back(m);
        }
        return mails;
    }

private:
    bool makeCertificate() {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), dir_.file(QStringLiteral("key.pem")),
                       QStringLiteral("-out"), certificate(), QStringLiteral("-days"),
                       QStringLiteral("1"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
        // The wait also fails when openssl cannot be started, not only after a minute.
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            ADD_FAILURE() << "openssl made no certificate: "
                          << openssl.readAllStandardError().toStdString();
            return false;
        }
        return true;
    }

    TempFolder dir_;
    QProcess server_;
    int port_ = 0;
};
