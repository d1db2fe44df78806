#pragma once

#include "base/settingskeys.h"

#include <QAnyStringView>
#include <QLatin1String>
#include <QString>

#include <functional>
#include <span>
#include <vector>

class ErrorReport;
class MainIni;
class Opener;
class SettingsControls;
struct FormatSettings;

// The controls that show and write the settings file: every control of the
// Settings page with a value, and the controls of other pages that the
// window's creation fills from the file. One row per control; the Settings
// page binds its widgets to SettingsControls by these names.

enum class ControlKind { CheckBox, Edit, ComboBox };

// What a control's change handler does.
enum class Family {
    CheckToKey,       // writes the checked state as a boolean
    EditToKey,        // writes the text as typed
    EncodedEditToKey, // writes Encode64 of the text (the empty text as the empty value)
    ModuleSwitch,     // writes the checked state to Modules, then shows or hides ribbon items
    PanelSwitch,      // writes the checked state, then shows or hides a panel by the stored value
    Single,           // a handler of its own (defdecimal and the date settings)
    None,             // no change handler here; the page owning the control may attach one
};

// The page that shows the control.
enum class Page {
    Settings,
    Main,             // the cost switches of the Main page's settings sub-page
    VehicleReminders, // the limit edits of a vehicle's reminders
    PartsUsed,        // the recurring-part check
    OnlineData,       // the online account
    ReliabilityIndex, // the reliability index module page
};

struct ControlDef {
    QLatin1String name{};
    ControlKind kind = ControlKind::Edit;
    Family family = Family::None;
    const keys::KeyDef* key = nullptr; // the key the control is filled from and writes
    Page page = Page::Settings;
    QLatin1String tab{};         // tab of the Settings page ("Company, Identity"); empty elsewhere
    QLatin1String caption{};     // caption or label, empty where the control has none of its own
    QLatin1String initialText{}; // edits: the text before the settings are loaded
    bool initiallyChecked = false;
    int upDownMax = -1; // edits with an up-down control from 0 to this; -1 none
    // A password: the edit shows "*" for every character; the Settings page
    // never shows the stored one, only that one is stored.
    bool password = false;
    QLatin1String ribbonButton{}; // module switches: the ribbon button shown or hidden
    QLatin1String ribbonPane{};   // module switches: the ribbon pane shown or hidden, if any
    QLatin1String panel{};        // panel switches: the panel shown or hidden
    std::span<const QLatin1String> items{}; // combo boxes: the items in list order

    QString handlerName() const { return QString(name) + QLatin1String("Change"); }
};

// Every control, in table order (the families in the order of the Settings
// page's description, then the controls of other pages and those without a
// handler).
std::span<const ControlDef> settingsControlTable();
// nullptr when no control has this name.
const ControlDef* findSettingsControl(QAnyStringView name);

// The items of the style list `toolbarstyle` and the ribbon style each one
// selects. The ribbon orders the two Metro styles the other way round, so
// item 3 ("spkMetroDark") is the ribbon's fifth style and item 4 its fourth.
enum class RibbonStyle {
    Office2007Blue,
    Office2007Silver, // the ribbon's designed style
    Office2007SilverTurquoise,
    MetroLight,
    MetroDark,
};
struct ToolbarStyleItem {
    QLatin1String text;
    RibbonStyle style;
};
std::span<const ToolbarStyleItem> toolbarStyleItems();

// What the controls' handlers do outside the settings file. The main window
// implements it; every function does nothing by default.
class SettingsEffects {
public:
    virtual ~SettingsEffects() = default;

    // A control's value or enabled state changed in the model: loading, a
    // handler, a calculator or another control's rule set it.
    virtual void controlChanged(const ControlDef& control) { (void)control; }
    // Show or hide a module's ribbon button and pane (either may be empty).
    virtual void setRibbonItemsVisible(QLatin1String button, QLatin1String pane, bool visible) {
        (void)button, (void)pane, (void)visible;
    }
    // Show or hide a panel of a record page or of the ribbon.
    virtual void setPanelVisible(QLatin1String panel, bool visible) { (void)panel, (void)visible; }
    // The program-wide short date format or date separator changed; shown
    // dates should be drawn again.
    virtual void formatsChanged(const FormatSettings& formats) { (void)formats; }
};

// The current state of every control of the table, with the setters a widget
// offers. Like a widget's change signal, a setter runs the control's change
// handler only when the value differs from the current one; the handler
// writes the control's key at once. Every handler runs guarded under its own
// name ("cbModule10Change"), so an error inside it is reported through the
// error report and goes no further; the control keeps its new value.
//
// Names that are not in the table, or a setter that does not fit the
// control's kind, are programming errors: std::invalid_argument.
class SettingsControls {
public:
    // A handler that another page adds to a control (the limit edits, the
    // rule that keeps excluding cost switches apart). It runs inside the same
    // guarded call, after the control's own handler.
    using Handler = std::function<void(SettingsControls&, const ControlDef&)>;

    // `formats` is the program-wide format value the date handlers change.
    SettingsControls(MainIni& ini, FormatSettings& formats, ErrorReport& report,
                     SettingsEffects& effects, Opener& opener, QString programFolder);
    SettingsControls(const SettingsControls&) = delete;
    SettingsControls& operator=(const SettingsControls&) = delete;

    QString text(QAnyStringView name) const; // edits; combo boxes: the selected item or ""
    bool checked(QAnyStringView name) const;
    int comboIndex(QAnyStringView name) const; // -1: no item selected
    bool enabled(QAnyStringView name) const;

    void setText(QAnyStringView name, const QString& text);
    // An entry the user confirmed as a whole (a password typed and finished):
    // the handler runs even when the text equals the current one.
    void confirmText(QAnyStringView name, const QString& text);
    void setChecked(QAnyStringView name, bool on);
    // A pick from the list; -1 or an index past the items selects nothing.
    void setComboIndex(QAnyStringView name, int index);
    // Loading: the value only, the handler does not run.
    void setComboIndexQuietly(QAnyStringView name, int index);
    // Loading: selects the item equal to `text`, or nothing when none is.
    void setComboTextQuietly(QAnyStringView name, const QString& text);
    void setEnabled(QAnyStringView name, bool on);

    void attachHandler(QAnyStringView name, Handler handler);

    // The odometer accuracy tab. Calculate: `res` := aval / tval as "0.00",
    // nothing stored; a text that is no number or tval = 0 is reported and
    // `res` keeps its text. Apply: stores the three texts as they stand.
    void btnCalcOffsetClick();
    void btnApplyOffsetClick();
    // The guide pictures doc/odometeraccuracy.png and doc/fuelcalculation.png
    // of the program folder, opened by the system; nothing when missing.
    void btnOdoAccuracyClick();
    void btnFuelCalculationClick();

    SettingsEffects& effects() const { return effects_; }

private:
    struct State {
        QString text;
        bool checked = false;
        int index = -1;
        bool enabled = true;
        Handler attached;
    };

    std::size_t indexOf(QAnyStringView name, ControlKind kind) const;
    std::size_t indexOf(QAnyStringView name) const;
    void changed(std::size_t i);
    void runHandler(std::size_t i);
    void ownHandler(const ControlDef& control, const State& state);
    void defdecimalChange(const QString& text);
    void openGuide(const char* calledBy, const QString& picture);
    static QString fieldCaption(const char* name);

    MainIni& ini_;
    FormatSettings& formats_;
    ErrorReport& report_;
    SettingsEffects& effects_;
    Opener& opener_;
    QString programFolder_;
    std::vector<State> states_;
};
