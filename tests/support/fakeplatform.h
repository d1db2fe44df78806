#pragma once

#include "base/platform.h"
#include "core/exceptions.h"

#include <QStringList>

// An opener that records what it was asked to open and opens nothing.
class RecordingOpener final : public Opener {
public:
    bool openUrl(const QString& url) override {
        opened << url;
        return true;
    }
    bool openFile(const QString& path) override {
        opened << path;
        return true;
    }
    QStringList opened;
};

// A restarter that counts restarts instead of starting a process; with
// `fails` set it refuses as a process that cannot be started does.
class RecordingRestarter final : public Restarter {
public:
    void restart() override {
        if (fails)
            throw EOSError(QStringLiteral("The program could not be started again"));
        ++restarts;
    }
    int restarts = 0;
    bool fails = false;
};
