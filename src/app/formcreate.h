#pragma once

#include "base/dialogs.h"
#include "base/settingscontrols.h"

#include <QString>
#include <QStringList>

#include <optional>

class ErrorReport;
class MainIni;
struct FormatSettings;

// The main window's bounds: maximized or normal, and the normal bounds (for a
// maximized window those it returns to).
struct WindowPlacement {
    bool maximized = false;
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
};

// What the settings part of the window's creation gives the window.
struct FormCreateResult {
    // The last step done completely: 9 when all went through. An error stops
    // the creation at the step it happened in; the later fields keep their
    // empty values and the window skips the language and captions.
    int stepsDone = 2;

    Dialogs::Font font;                   // the window's font
    std::optional<int> toolbarStyleIndex; // none: the stored style is out of range
    RibbonStyle ribbonStyle = RibbonStyle::Office2007Silver;
    int starts = 0; // the start counter as written
    WindowPlacement placement;
    QStringList languages; // the lines of languages/language.txt
    QString language;      // the translator's language code
};

// The settings part of the main window's creation, after the settings file
// has been opened:
//   3  the program-wide formats: the system's, or the ones stored in the
//      settings file when UseDefaultDateFormat is off;
//   4  every control of `controls` loaded from its key through the ordinary
//      setters, so each handler writes its key whenever the stored value (or
//      its default) differs from the control's initial state; the date lists
//      take their values without a handler; the ribbon items of the module
//      switches and the panels of the panel switches shown as stored;
//   5  the style list and the ribbon style from ToolbarStyle;
//   6  FleetManagement;
//   7  the start counter read and written back plus one at once;
//   8  the window's state and bounds;
//   9  the language list from languages/language.txt in `shippedFolder` (the
//      folder of what ships with the program), when that file exists.
// Any error ends the creation: it is reported under "FormCreate" and the
// remaining steps are skipped. A write the settings file refuses goes to the
// file's own reporter and the creation goes on.
//
// `controls` works on the same settings file and formats as given here.
FormCreateResult FormCreate(MainIni& ini, FormatSettings& formats, SettingsControls& controls,
                            ErrorReport& report, const QString& shippedFolder);

// The window's font as the settings file stores it (FormCreateResult::font).
Dialogs::Font storedFont(const MainIni& ini);
