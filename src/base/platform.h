#pragma once

#include <QString>

class Clock;
class Dialogs;

// Hands a web address, a mailto: link or a file to the system's handler.
class Opener {
public:
    virtual ~Opener() = default;
    virtual bool openUrl(const QString& url) = 0;
    virtual bool openFile(const QString& path) = 0;
};

// Starts the program's own executable anew and ends this run. When the new
// process cannot be started, restart() throws (EOSError) and this run goes
// on; the caller lets go of the database only after restart() returned.
class Restarter {
public:
    virtual ~Restarter() = default;
    virtual void restart() = 0;
};

// The side effects the program's logic and pages may cause, passed in from
// the application (production) or from a test (scripted and recording fakes).
struct Platform {
    Dialogs& dialogs;
    Opener& opener;
    Restarter& restarter;
    const Clock& clock;
    QString programFolder; // what the user owns; ends without a separator
    // What ships with the program (languages/): the executable's folder.
    // Empty: the same as programFolder (a test that keeps both in one).
    QString shippedFolder = {};
};
