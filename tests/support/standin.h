#pragma once

// A loopback server for one test: a script started as
// `/usr/bin/python3 <script> <args...>` that listens on 127.0.0.1 on a port
// the system picks and prints "PORT <n>" as its first line once it accepts
// connections. The server is stopped when the StandIn goes: its standard
// input is closed first (a script may end on that), then it is terminated,
// then killed.

#include <QProcess>
#include <QString>
#include <QStringList>

class StandIn {
public:
    // `script` is absolute or relative to the source tree (RODAVO_SOURCE_DIR),
    // e.g. "tests/servers/httpstandin.py". A server that prints no PORT line
    // within `startSeconds` fails the running test and leaves port() at 0.
    explicit StandIn(const QString& script, const QStringList& args = {}, int startSeconds = 30);
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    // Stops the server now (the destructor does it otherwise).
    void stop();
    bool running() const { return port_ != 0 && process_.state() == QProcess::Running; }
    int port() const { return port_; }
    static QString host() { return QStringLiteral("127.0.0.1"); }
    // "<scheme>://127.0.0.1:<port><path>"; `path` starts with '/' or is empty.
    QString url(const QString& path = {}, const QString& scheme = QStringLiteral("http")) const;
    // What the server wrote to its standard error so far (for failure texts).
    QString errorOutput();

    // A file of the source tree, e.g. sourcePath("tests/fixtures/online").
    static QString sourcePath(const QString& relative);

private:
    QProcess process_;
    int port_ = 0;
    QByteArray errors_;
};
