/*
 * Holds the live value of each settings control and carries a change through to the settings file,
 * the program's formats and the window. A setter finds the control's table row, stores the value,
 * announces it through changed and then lets runHandler write the key, so whatever a handler reads
 * back is already new. The quiet setters stop before the handler, which lets loading fill controls
 * without writing. The odometer calculator works on the same states but stores its three texts
 * only on Apply.
 */
#include "base/settingscontrols.h"

#include "base/guarded.h"
#include "base/mainini.h"
#include "base/platform.h"
#include "core/encode64.h"
#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "core/numberformat.h"
#include "core/plausiblevalues.h"
#include "core/typedinput.h"

#include <QFileInfo>

#include <stdexcept>
#include <utility>

namespace {

// Wording for the exception text of indexOf; the last return covers a value outside the
// enumerators.
const char* kindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::CheckBox:
        return "check box";
    case ControlKind::Edit:
        return "edit";
    case ControlKind::ComboBox:
        return "combo box";
    }
    return "control";
}

// The number pattern for DefaultDecimalValue "0" to "4"; empty for any other
// text, which leaves the stored pattern as it is.
QString decimalPattern(const QString& decimals) {
    static const QLatin1String patterns[] = {QLatin1String("0"), QLatin1String("0.0"),
                                             QLatin1String("0.00"), QLatin1String("0.000"),
                                             QLatin1String("0.0000")};
    // The text must match exactly: "3" gives "0.000", while "03" or " 3" gives the empty pattern.
    for (int n = 0; n < 5; ++n)
        if (decimals == QString::number(n))
            return patterns[n];
    return {};
}

} // namespace

// states_[i] belongs to row i of the table, and both keep their size from here on. The start
// values come from the table, not from the settings file, and are set without any handler or
// notification.
SettingsControls::SettingsControls(MainIni& ini, FormatSettings& formats, ErrorReport& report,
                                   SettingsEffects& effects, Opener& opener, QString programFolder)
    : ini_(ini), formats_(formats), report_(report), effects_(effects), opener_(opener),
      programFolder_(std::move(programFolder)) {
    const auto table = settingsControlTable();
    states_.resize(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        states_[i].text = table[i].initialText;
        states_[i].checked = table[i].initiallyChecked;
    }
    // The date lists are usable only while the system's formats are not.
    const bool systemFormats = states_[indexOf("cbdefaultdateformat")].checked;
    states_[indexOf("cbdateformat")].enabled = !systemFormats;
    states_[indexOf("cbdateseparator")].enabled = !systemFormats;
}

// The difference between the found pointer and the table's start is the row number. This works
// because findSettingsControl points into the same contiguous table that data() returns.
std::size_t SettingsControls::indexOf(QAnyStringView name) const {
    const ControlDef* control = findSettingsControl(name);
    if (!control)
        throw std::invalid_argument("no settings control named " + name.toString().toStdString());
    return static_cast<std::size_t>(control - settingsControlTable().data());
}

// Used where an operation suits one kind only, so that setText on a check box throws before any
// state is touched.
std::size_t SettingsControls::indexOf(QAnyStringView name, ControlKind kind) const {
    const std::size_t i = indexOf(name);
    if (settingsControlTable()[i].kind != kind)
        throw std::invalid_argument("the settings control " + name.toString().toStdString() +
                                    " is no " + kindName(kind));
    return i;
}

// A combo box's text is derived from its index and never kept in State::text. A check box has none
// and throws.
QString SettingsControls::text(QAnyStringView name) const {
    const std::size_t i = indexOf(name);
    const ControlDef& control = settingsControlTable()[i];
    if (control.kind == ControlKind::ComboBox) {
        const int index = states_[i].index;
        return index < 0 ? QString() : QString(control.items[static_cast<std::size_t>(index)]);
    }
    if (control.kind != ControlKind::Edit)
        throw std::invalid_argument("the settings control " + name.toString().toStdString() +
                                    " has no text");
    return states_[i].text;
}

bool SettingsControls::checked(QAnyStringView name) const {
    return states_[indexOf(name, ControlKind::CheckBox)].checked;
}

int SettingsControls::comboIndex(QAnyStringView name) const {
    return states_[indexOf(name, ControlKind::ComboBox)].index;
}

bool SettingsControls::enabled(QAnyStringView name) const {
    return states_[indexOf(name)].enabled;
}

// The early return also ends the echo when a widget sends back the value it was just given through
// controlChanged.
void SettingsControls::setText(QAnyStringView name, const QString& text) {
    const std::size_t i = indexOf(name, ControlKind::Edit);
    if (states_[i].text == text)
        return;
    states_[i].text = text;
    changed(i);
    runHandler(i);
}

// controlChanged is still sent only for a real difference; just the handler runs regardless.
void SettingsControls::confirmText(QAnyStringView name, const QString& text) {
    const std::size_t i = indexOf(name, ControlKind::Edit);
    const bool differs = states_[i].text != text;
    states_[i].text = text;
    if (differs)
        changed(i);
    runHandler(i);
}

void SettingsControls::setChecked(QAnyStringView name, bool on) {
    const std::size_t i = indexOf(name, ControlKind::CheckBox);
    if (states_[i].checked == on)
        return;
    states_[i].checked = on;
    changed(i);
    runHandler(i);
}

// The stored index is compared before and after because the quiet setter normalises it. With
// nothing selected, index 9 in a list of three becomes -1 again, and the handler stays silent.
void SettingsControls::setComboIndex(QAnyStringView name, int index) {
    const std::size_t i = indexOf(name, ControlKind::ComboBox);
    const int before = states_[i].index;
    setComboIndexQuietly(name, index);
    if (states_[i].index != before)
        runHandler(i);
}

// The window is still told of the change. With the three date separators, index 2 is kept and 3
// becomes -1.
void SettingsControls::setComboIndexQuietly(QAnyStringView name, int index) {
    const std::size_t i = indexOf(name, ControlKind::ComboBox);
    const auto count = static_cast<int>(settingsControlTable()[i].items.size());
    const int selected = index >= 0 && index < count ? index : -1;
    if (states_[i].index == selected)
        return;
    states_[i].index = selected;
    changed(i);
}

// The comparison is case-sensitive: "dd/mm/yyyy" does not select "DD/MM/YYYY" but clears the
// selection.
void SettingsControls::setComboTextQuietly(QAnyStringView name, const QString& text) {
    const std::size_t i = indexOf(name, ControlKind::ComboBox);
    const auto items = settingsControlTable()[i].items;
    int index = -1;
    for (std::size_t n = 0; n < items.size(); ++n)
        if (items[n] == text) {
            index = static_cast<int>(n);
            break;
        }
    setComboIndexQuietly(name, index);
}

void SettingsControls::setEnabled(QAnyStringView name, bool on) {
    const std::size_t i = indexOf(name);
    if (states_[i].enabled == on)
        return;
    states_[i].enabled = on;
    changed(i);
}

// There is one slot per control: a second call replaces the first handler, and an empty Handler
// removes it.
void SettingsControls::attachHandler(QAnyStringView name, Handler handler) {
    states_[indexOf(name)].attached = std::move(handler);
}

void SettingsControls::changed(std::size_t i) {
    effects_.controlChanged(settingsControlTable()[i]);
}

void SettingsControls::runHandler(std::size_t i) {
    const ControlDef& control = settingsControlTable()[i];
    if (control.family == Family::None && !states_[i].attached)
        return;
    // The byte array needs a name of its own, since guarded receives a pointer into it that must
    // stay valid for the whole call.
    const QByteArray calledBy = control.handlerName().toLatin1();
    guarded(report_, calledBy.constData(), [&] {
        // If this throws, the attached handler is skipped, because both run in the same guarded
        // call.
        ownHandler(control, states_[i]);
        // A copy: the attached handler may replace itself.
        if (const Handler attached = states_[i].attached)
            attached(*this, control);
    });
}

// The key is dereferenced before the family is looked at, so every table row needs one, even a
// Family::None row that gets here only through an attached handler. Family::Single leaves the
// switch and is told apart by name below.
void SettingsControls::ownHandler(const ControlDef& control, const State& state) {
    const keys::KeyDef& key = *control.key;
    switch (control.family) {
    case Family::CheckToKey:
        ini_.writeBool(key.section, key.name, state.checked);
        return;
    case Family::EditToKey:
        ini_.writeString(key.section, key.name, state.text);
        return;
    case Family::EncodedEditToKey:
        ini_.writeString(key.section, key.name,
                         state.text.isEmpty() ? QString() : Encode64(state.text));
        return;
    case Family::ModuleSwitch:
        ini_.writeBool(key.section, key.name, state.checked);
        effects_.setRibbonItemsVisible(control.ribbonButton, control.ribbonPane, state.checked);
        return;
    case Family::PanelSwitch:
        ini_.writeBool(key.section, key.name, state.checked);
        // The visibility follows what the file gives back, with a default text of "1" counting as
        // true.
        effects_.setPanelVisible(
            control.panel,
            ini_.readBool(key.section, key.name, key.defaultText == QLatin1String("1")));
        return;
    case Family::None:
        return;
    case Family::Single:
        break;
    }

    if (control.name == QLatin1String("defdecimal")) {
        defdecimalChange(state.text);
    } else if (control.name == QLatin1String("cbdefaultdateformat")) {
        ini_.set(keys::UseDefaultDateFormat, state.checked);
        // The formats in force stay; start-up applies the switch.
        setEnabled("cbdateformat", !state.checked);
        setEnabled("cbdateseparator", !state.checked);
    } else if (control.name == QLatin1String("cbdateformat")) {
        ini_.set(keys::DefaultDateFormat, text("cbdateformat"));
        formats_.ShortDateFormat = ini_.get(keys::DefaultDateFormat);
        effects_.formatsChanged(formats_);
    } else if (control.name == QLatin1String("cbdateseparator")) {
        ini_.set(keys::DefaultDateSeparatorFormat, text("cbdateseparator"));
        const QString separator = ini_.get(keys::DefaultDateSeparatorFormat);
        // Only the first character is used. An empty text leaves the separator in force, and
        // front() must not be called on it.
        if (!separator.isEmpty())
            formats_.DateSeparator = separator.front();
        effects_.formatsChanged(formats_);
    }
}

// The text is stored whatever it is, the pattern only for a known one: "2" stores "2" and "0.00",
// while "7" stores "7" and leaves the old pattern.
void SettingsControls::defdecimalChange(const QString& text) {
    ini_.set(keys::DefaultDecimalValue, text);
    if (const QString pattern = decimalPattern(text); !pattern.isEmpty())
        ini_.set(keys::DefaultDecimal, pattern);
}

// Two distances, each above 0 and within what an odometer counts, whose
// quotient is a factor an odometer can be off by (plausible values); anything
// else is refused naming the field.
void SettingsControls::btnCalcOffsetClick() {
    guarded(report_, "btnCalcOffsetClick", [this] {
        const auto distance = [this](const char* name) {
            const QString caption = fieldCaption(name);
            const double value = typed::number(caption, text(name), formats_);
            typed::above(caption, value, 0, formats_);
            return typed::within(caption, value, 0, plausible::kHighest, formats_);
        };
        // A has to be read first because the range allowed for T is computed from it. The larger
        // factor gives the smaller T, so it forms the lower bound.
        const double a = distance("aval");
        // T is refused where A / T would be no factor an odometer can be off
        // by, with the range A allows.
        const double t = typed::within(fieldCaption("tval"), distance("tval"),
                                       a / plausible::kHighestOdometerFactor,
                                       a / plausible::kLowestOdometerFactor, formats_);
        // With A = 100 and T = 98 the quotient 1.0204 is shown with two decimals, as 1.02. A
        // refused entry throws before this point, which leaves the old result standing.
        setText("res", FormatFloat(QStringLiteral("0.00"), a / t, formats_));
    });
}

// "Odometer Accuracy - A": the tab and the label, as the user reads them.
QString SettingsControls::fieldCaption(const char* name) {
    const ControlDef* c = findSettingsControl(QLatin1String(name));
    // An unknown name is returned as it is, whereas indexOf would throw.
    return c ? QString(c->tab) + QStringLiteral(" - ") + QString(c->caption)
             : QString::fromLatin1(name);
}

// These edits have no change handler of their own, so typing in them does not write their keys.
// Nothing is recalculated here: the stored result matches A and T only if Calculate ran after
// their last edit.
void SettingsControls::btnApplyOffsetClick() {
    guarded(report_, "btnApplyOffsetClick", [this] {
        ini_.set(keys::A_Offset, text("aval"));
        ini_.set(keys::T_Offset, text("tval"));
        ini_.set(keys::O_Offset, text("res"));
    });
}

void SettingsControls::btnOdoAccuracyClick() {
    openGuide("btnOdoAccuracyClick", QStringLiteral("odometeraccuracy.png"));
}

void SettingsControls::btnFuelCalculationClick() {
    openGuide("btnFuelCalculationClick", QStringLiteral("fuelcalculation.png"));
}

// `calledBy` carries the button's name, so an error is reported under the button pressed and not
// under this shared helper.
void SettingsControls::openGuide(const char* calledBy, const QString& picture) {
    guarded(report_, calledBy, [&] {
        const QString path = programFolder_ + QStringLiteral("/doc/") + picture;
        if (QFileInfo(path).isFile())
            opener_.openFile(path);
    });
}
