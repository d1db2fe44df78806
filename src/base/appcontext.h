#pragma once

#include "base/dialogs.h"
#include "base/errorreport.h"
#include "base/mainini.h"
#include "base/platform.h"
#include "base/session.h"
#include "base/texttable.h"
#include "core/clock.h"
#include "core/formatsettings.h"
#include "data/dbmodule.h"

// Everything the program holds for one run, in the order it is made: the
// platform's seams, the texts, the formats, the error report, the settings
// file (Rodavo.ini in the program folder), the data module and the session.
// The window and the pages get it by reference; there are no globals.
class AppContext {
public:
    explicit AppContext(Platform platform);
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    Platform platform;
    TextTable texts;
    FormatSettings formats;
    ErrorReport report;
    MainIni ini;
    Tdbmodule db;
    Session session;

    Dialogs& dialogs() { return platform.dialogs; }
    // The rights test of every handler that writes: true when the user holds
    // the right `letter` ('N' new, 'S' save, 'D' delete ...); otherwise the
    // user is told so (caption msg_12, text `textId`) and false returned.
    bool rightGranted(char letter, const char* textId);
    // Before pending edits are dropped, with ConfirmNoSave on: asks msg_155
    // under msg_156 (Yes, No). Only No keeps the edits: false then.
    bool dropEditsConfirmed();
    const Clock& clock() const { return platform.clock; }
    const QString& programFolder() const { return platform.programFolder; }
    QString shippedFolder() const {
        return platform.shippedFolder.isEmpty() ? platform.programFolder : platform.shippedFolder;
    }
};
