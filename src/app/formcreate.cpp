/*
 * Restores the stored settings into the controls and collects the start-up values for the caller.
 * FormCreate sets up the formats first, because numeric settings are read and printed with them,
 * and then loads the controls through Loader, which passes each stored value to SettingsControls.
 * Toolbar style, start counter, window placement and languages follow. The work is done in
 * numbered stages inside guarded, and the result records the last one completed.
 */
#include "app/formcreate.h"

#include "base/guarded.h"
#include "base/mainini.h"
#include "core/encode64.h"
#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "core/numberformat.h"

#include <QDir>
#include <QFile>

#include <initializer_list>
#include <stdexcept>
#include <string>

namespace {

// The module switches in the order their ribbon items are shown at start-up.
constexpr const char* kModuleVisibilityOrder[] = {
    "cbModule1",  "cbModule2",  "cbModule3",  "cbModule4",  "cbModule5",  "cbModule6",
    "cbModule7",  "cbModule8",  "cbModule9",  "cbModule10", "cbModule11", "cbModule12",
    "cbModule13", "cbModule14", "cbModule24", "cbModule16", "cbModule17", "cbModule18",
    "cbModule19", "cbModule20", "cbModule21", "cbModule22", "cbModule23",
};

// The default is kept as text, and only exactly "1" counts as true; a default of "true" would give
// false.
bool storedBool(const MainIni& ini, const keys::KeyDef& key) {
    return ini.readBool(key.section, key.name, key.defaultText == QLatin1String("1"));
}

// The value of a control's key as the control shows it.
QString storedText(const MainIni& ini, const keys::KeyDef& key, const FormatSettings& formats) {
    if (key.kind == keys::Kind::Number)
        return FloatToStr(
            ini.readFloat(key.section, key.name, QString(key.defaultText).toDouble(), formats),
            formats);
    const QString value = ini.readString(key.section, key.name, key.defaultText);
    // A default returned for an absent key is decoded too, so the default of an encoded key has to
    // be in encoded form.
    return key.encoded() ? Decode64(value) : value;
}

// Throws on an unknown name, so a misspelt entry in one of the name lists stops the loading there
// instead of leaving a control silently without its value.
const ControlDef& control(const char* name) {
    const ControlDef* found = findSettingsControl(name);
    if (!found)
        throw std::invalid_argument(std::string("no settings control named ") + name);
    return *found;
}

// Carries stored values from the ini file to the controls. It holds references only, so it must
// not outlive the three objects passed in.
class Loader {
public:
    Loader(const MainIni& ini, const FormatSettings& formats, SettingsControls& controls)
        : ini_(ini), formats_(formats), controls_(controls) {}

    // Each control takes its stored value through its ordinary setter.
    void load(const ControlDef& c) {
        // Each case dereferences the key, so a control loaded here must have one.
        switch (c.kind) {
        case ControlKind::CheckBox:
            controls_.setChecked(c.name, storedBool(ini_, *c.key));
            break;
        case ControlKind::Edit:
            controls_.setText(c.name, storedText(ini_, *c.key, formats_));
            break;
        case ControlKind::ComboBox:
            controls_.setComboTextQuietly(c.name, storedText(ini_, *c.key, formats_));
            break;
        }
    }

    void load(std::initializer_list<const char*> names) {
        for (const char* name : names)
            load(control(name));
    }

    // Loads a panel switch, then shows its panel as stored whether or not
    // the switch's handler ran.
    void loadPanelSwitch(const char* name) {
        const ControlDef& c = control(name);
        load(c);
        // A Qt check box sends no change signal when set to the state it already has, so relying
        // on its handler could leave the panel out of step with the setting.
        controls_.effects().setPanelVisible(c.panel, storedBool(ini_, *c.key));
    }

    // Loads, in table order, the controls of one page and family whose key
    // is in `section` (any section when empty).
    void loadAll(Page page, Family family, QLatin1String section = {}) {
        // The key's section is compared only when a section was given.
        for (const ControlDef& c : settingsControlTable())
            if (c.page == page && c.family == family &&
                (section.isEmpty() || c.key->section == section))
                load(c);
    }

private:
    const MainIni& ini_;
    const FormatSettings& formats_;
    SettingsControls& controls_;
};

void applyStoredFormats(const MainIni& ini, FormatSettings& formats) {
    // Starting again from the system's settings discards earlier changes, so whatever is not
    // overwritten below follows the system.
    formats = systemFormatSettings();
    if (ini.get(keys::UseDefaultDateFormat))
        return;
    formats.LongTimeFormat = ini.get(keys::DefaultLongTimeFormat);
    formats.ShortDateFormat = ini.get(keys::DefaultDateFormat);
    // No control stores an empty separator; a hand-edited one keeps the system's.
    if (const QString date = ini.get(keys::DefaultDateSeparatorFormat); !date.isEmpty())
        formats.DateSeparator = date.front();
    // Only the first character of a stored separator counts, here as for the date: "::" gives ":".
    if (const QString time = ini.get(keys::DefaultTimeSeparatorFormat); !time.isEmpty())
        formats.TimeSeparator = time.front();
}

// The order matters where a setter triggers a handler: it sees stored values in the controls
// already loaded and initial values in those still to come.
void loadControls(const MainIni& ini, const FormatSettings& formats, SettingsControls& controls) {
    Loader loader(ini, formats, controls);
    loader.load({"cbFullScreen", "cbCheckUpdate"});
    loader.load({"defcurrency", "defreminderday", "defreminderodo", "defdecimal", "limit1",
                 "limit2", "limit3", "limit4"});
    loader.load({"cbConfirmExit", "cbRecordAllOdometer"});
    loader.load({"defidlength", "deftripprefix", "deftireprefix", "defpoprefix", "defwoprefix",
                 "defsiprefix", "defpartprefix", "deftoprefix", "autorecid", "cbAutoFirstRecord"});
    loader.load({"backupreminder", "backupday"});
    loader.load({"reminderstatuslimit", "aval", "tval", "res", "currencyunit",
                 "calculatefuelaverage", "riyellow", "rired", "rienabled", "cbCalculateFuelMileage",
                 "cbUnsavedData"});
    loader.load({"cbdefaultdateformat", "cbdateformat", "cbdateseparator"});
    loader.load({"cbPartMovement", "cbTotalCost"});
    for (const char* name : {"cbTripSubModule", "cbTireSubModule", "cbaccidentSubModule",
                             "cbBreakdownSubModule", "cbServiceSubModule"})
        loader.loadPanelSwitch(name);
    loader.load({"edtlastdays", "edtrepeated"});
    // Selected by page and family alone, so a matching control added to the table is loaded
    // without a change here.
    loader.loadAll(Page::Main, Family::CheckToKey);
    // Company: identity and insurance decoded, then the tax rates as stored.
    loader.loadAll(Page::Settings, Family::EncodedEditToKey, keys::section::Company);
    loader.loadAll(Page::Settings, Family::EditToKey, keys::section::Company);
    loader.load({"edOnlineUsername", "edOnlinePassword"});
    loader.load({"esendername", "esenderemail", "ereceiveremail", "esmtpusername", "esmtppassword",
                 "ehost", "eport", "efullssl", "etls", "cbReminderEmailStart",
                 "cbReminderEmailClose"});
    loader.load({"edtDefaultAttachmentFolder"});
}

void loadModules(const MainIni& ini, const FormatSettings& formats, SettingsControls& controls) {
    // Visibility comes straight from the ini file and does not depend on a switch's handler. A
    // switch present only in the table is still loaded by loadAll below, but its ribbon items are
    // not set by this loop.
    for (const char* name : kModuleVisibilityOrder) {
        const ControlDef& c = control(name);
        controls.effects().setRibbonItemsVisible(c.ribbonButton, c.ribbonPane,
                                                 storedBool(ini, *c.key));
    }
    Loader(ini, formats, controls).loadAll(Page::Settings, Family::ModuleSwitch);
}

// The lines of the file; a line break at the end does not start another line.
QStringList readLines(const QString& path) {
    // Opened without text translation, so "\r\n" endings arrive unchanged and the "\r" is cut off
    // line by line at the end.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Unable to open file \"%1\": %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    // Splitting "a\nb\n" gives "a", "b" and an empty string, which is dropped. Just one is
    // removed, so earlier blank lines survive, and an empty file gives an empty list.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

} // namespace

Dialogs::Font storedFont(const MainIni& ini) {
    Dialogs::Font font;
    font.name = ini.get(keys::FontName);
    font.charSet = ini.get(keys::FontCharSet);
    font.color = ini.get(keys::FontColor);
    font.size = ini.get(keys::FontSize);
    font.style = ini.get(keys::FontStyle);
    return font;
}

FormCreateResult FormCreate(MainIni& ini, FormatSettings& formats, SettingsControls& controls,
                            ErrorReport& report, const QString& shippedFolder) {
    FormCreateResult result;
    guarded(report, "FormCreate", [&] {
        applyStoredFormats(ini, formats);
        // A stage's number is set only after its work is done: if loadControls throws, the value
        // stays 3.
        result.stepsDone = 3;

        loadControls(ini, formats, controls);
        result.font = storedFont(ini);
        loadModules(ini, formats, controls);
        Loader loader(ini, formats, controls);
        loader.loadPanelSwitch("cbShowActiveVehicle");
        loader.load({"cbDownloadMessages", "cbuploadfueldata"});
        result.stepsDone = 4;

        const auto styles = toolbarStyleItems();
        const int style = ini.get(keys::ToolbarStyle);
        // The stored style is an index into the list and is checked before the unsigned cast,
        // which would turn a negative into a huge number. A value outside the list leaves the
        // style index unset, and the combo box is given -1.
        if (style >= 0 && style < static_cast<int>(styles.size())) {
            result.toolbarStyleIndex = style;
            result.ribbonStyle = styles[static_cast<std::size_t>(style)].style;
        }
        controls.setComboIndexQuietly("toolbarstyle", result.toolbarStyleIndex.value_or(-1));
        result.stepsDone = 5;

        loader.load({"cbFleetManagement"});
        result.stepsDone = 6;

        // Counts the present start, so a stored 41 becomes 42 in both the result and the ini file.
        // If an earlier stage throws, the start is not counted.
        result.starts = ini.get(keys::Starts) + 1;
        ini.set(keys::Starts, result.starts);
        result.stepsDone = 7;

        // The placement is only read and handed to the caller; no window is moved here.
        result.placement.maximized = ini.get(keys::FullScreen);
        result.placement.top = ini.get(keys::Top);
        result.placement.left = ini.get(keys::Left);
        result.placement.height = ini.get(keys::Height);
        result.placement.width = ini.get(keys::Width);
        result.stepsDone = 8;

        // A missing list is accepted and the stored language is still read. A list that exists but
        // cannot be opened makes readLines throw, which skips the language and leaves stepsDone at
        // 8.
        const QString languageList = shippedFolder + QStringLiteral("/languages/language.txt");
        if (QFile::exists(languageList))
            result.languages = readLines(languageList);
        result.language = ini.get(keys::Language);
        result.stepsDone = 9;
    });
    return result;
}
