#pragma once

// The program's context in a program folder of its own, over the scripted
// platform: the dialogs answer as the test scripts them, the opener and the
// restarter only record, the clock is fixed. The folder is the current one
// while the test runs; the test connects the database it makes there.

#include "base/appcontext.h"
#include "support/fakeplatform.h"
#include "support/fixedclock.h"
#include "support/scripteddialogs.h"
#include "support/tempfolder.h"

#include <memory>

struct ScriptedProgram {
    ScriptedProgram() {
        folder.enter();
        app = std::make_unique<AppContext>(
            Platform{dialogs, opener, restarter, clock, folder.path()});
    }

    TempFolder folder;
    ScriptedDialogs dialogs;
    RecordingOpener opener;
    RecordingRestarter restarter;
    FixedClock clock;
    std::unique_ptr<AppContext> app;
};
