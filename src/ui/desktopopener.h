#pragma once

#include "base/platform.h"

// Opens web addresses, mailto: links and files with the desktop's handlers.
class DesktopOpener final : public Opener {
public:
    bool openUrl(const QString& url) override;
    bool openFile(const QString& path) override;
};
