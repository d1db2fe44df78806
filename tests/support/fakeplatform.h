#pragma once

#include "ui/platform.h"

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

// A restarter that counts restarts instead of starting a process.
class RecordingRestarter final : public Restarter {
public:
    void restart() override { ++restarts; }
    int restarts = 0;
};
