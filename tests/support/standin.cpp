/*
 * Starts a Python script as a child process, learns its port from the first line it prints, and
 * ends it in steps of growing force. If no PORT line comes, the failure is recorded with the
 * script's error output and port_ stays 0.
 */
#include "support/standin.h"

#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

QString StandIn::sourcePath(const QString& relative) {
    if (QDir::isAbsolutePath(relative))
        return relative;
    return qEnvironmentVariable("RODAVO_SOURCE_DIR") + QLatin1Char('/') + relative;
}

StandIn::StandIn(const QString& script, const QStringList& args, int startSeconds) {
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(QStringLiteral("/usr/bin/python3"), QStringList{sourcePath(script)} + args);
    QElapsedTimer waited;
    waited.start();
    QByteArray line;
    while (!line.endsWith('\n') && waited.elapsed() < startSeconds * 1000) {
        if (!process_.waitForReadyRead(200) && process_.state() != QProcess::Running)
            break;
        line += process_.readLine();
    }
    if (!line.startsWith("PORT ")) {
        ADD_FAILURE() << "the stand-in " << script.toStdString()
                      << " did not start: " << errorOutput().toStdString();
        return;
    }
    port_ = line.mid(5).trimmed().toInt();
}

StandIn::~StandIn() {
    stop();
}

// May be called repeatedly, since a process that is not running is left alone. The waits add up to
// 13 seconds at most.
void StandIn::stop() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.closeWriteChannel();
    if (process_.waitForFinished(3000))
        return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString StandIn::url(const QString& path, const QString& scheme) const {
    return QStringLiteral("%1://%2:%3%4").arg(scheme, host()).arg(port_).arg(path);
}

QString StandIn::errorOutput() {
    // Reading empties the process's buffer, so the text is gathered in errors_ and later calls
    // still return all of it.
    errors_ += process_.readAllStandardError();
    return QString::fromUtf8(errors_);
}
