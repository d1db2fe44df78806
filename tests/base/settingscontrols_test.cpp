/*
 * Drives the model behind the Settings page without a window. Controls are addressed by name; a
 * changed value of a control bound to a key goes to the settings file at once, and after that the
 * control's handlers run, which may show ribbon items or panels, change the date formats or set
 * other controls. Env wires the model to a temporary folder, recording effects, a recording opener
 * and scripted dialogs. The tests then compare the file as text, the recorded calls and the error
 * report.
 */
#include "base/settingscontrols.h"

#include "base/errorreport.h"
#include "base/mainini.h"
#include "base/platform.h"
#include "base/texttable.h"
#include "core/dateformat.h"
#include "core/encode64.h"
#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "support/fixedclock.h"
#include "support/scripteddialogs.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

// Keeps the model's calls in the order they came, so a test can compare a whole sequence and also
// notice a call too many.
class RecordingEffects : public SettingsEffects {
public:
    // Also hears of a control whose enabled state changed: unticking cbdefaultdateformat puts
    // cbdateformat in this list.
    void controlChanged(const ControlDef& control) override { changed.append(control.name); }
    void setRibbonItemsVisible(QLatin1String button, QLatin1String pane, bool visible) override {
        // Throws before recording, so a failed call leaves no entry in the list.
        if (throwOnRibbon)
            throw EInvalidOperation(QStringLiteral("ribbon item missing"));
        ribbon.append({button, pane, visible});
    }
    void setPanelVisible(QLatin1String panel, bool visible) override {
        panels.append({panel, visible});
    }
    // Keeps the formats of the last call; an empty optional means that no call has come.
    void formatsChanged(const FormatSettings& formats) override { shownDateFormat = formats; }

    // The defaulted comparison is what lets EXPECT_EQ compare whole lists of calls.
    struct RibbonCall {
        QString button, pane;
        bool visible;
        bool operator==(const RibbonCall&) const = default;
    };
    struct PanelCall {
        QString panel;
        bool visible;
        bool operator==(const PanelCall&) const = default;
    };
    QStringList changed;
    QList<RibbonCall> ribbon;
    QList<PanelCall> panels;
    std::optional<FormatSettings> shownDateFormat;
    bool throwOnRibbon = false;
};

// Reports success without launching anything; addresses and file paths share one list.
class RecordingOpener : public Opener {
public:
    bool openUrl(const QString& url) override {
        opened.append(url);
        return true;
    }
    bool openFile(const QString& path) override {
        opened.append(path);
        return true;
    }
    QStringList opened;
};

// One program folder with its settings file and the Settings-page model.
struct Env {
    // The body runs after controls has been built on formats, so the model works with the date
    // pattern set here only because it refers to this object and keeps no copy.
    Env() {
        folder.enter();
        formats.ShortDateFormat = QStringLiteral("DD/MM/YYYY");
        formats.DateSeparator = QLatin1Char('/');
    }

    // The settings file as another reader sees it: "Section/Key" -> value.
    QMap<QString, QString> file() const {
        QMap<QString, QString> values;
        QString section;
        for (const QString& line : QString::fromUtf8(folder.read(QStringLiteral("Rodavo.ini")))
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // The two brackets are cut off a section line. Elsewhere the key ends at the first '='
            // and the value is all that follows, so "A=b=c" gives "b=c" for A, and "A=" gives an
            // empty value.
            if (line.startsWith(QLatin1Char('[')))
                section = line.mid(1, line.size() - 2);
            else
                values.insert(section + QLatin1Char('/') + line.section(QLatin1Char('='), 0, 0),
                              line.section(QLatin1Char('='), 1));
        }
        return values;
    }
    QString stored(const char* sectionAndKey) const {
        // The marker separates a key that was never written from one written with an empty text.
        return file().value(QString::fromUtf8(sectionAndKey), QStringLiteral("<absent>"));
    }
    // The error dialog of one reported error.
    void expectError() { dialogs.expectMessage({}, {}); }

    // The order of the members matters: ini, report and controls are built from members declared
    // above them. Destruction runs the other way, so controls goes before the objects it refers
    // to, and the folder goes last.
    TempFolder folder;
    QStringList iniProblems;
    // The callback collects the error class of a problem with the settings file, so a test can
    // demand that there was none.
    MainIni ini{folder.file(QStringLiteral("Rodavo.ini")),
                [this](const QString& errClass, const QString&) { iniProblems.append(errClass); }};
    FormatSettings formats;
    TextTable texts;
    ScriptedDialogs dialogs;
    FixedClock clock;
    ErrorReport report{dialogs, texts, formats, clock};
    RecordingEffects effects;
    RecordingOpener opener;
    SettingsControls controls{ini, formats, report, effects, opener, folder.path()};
};

} // namespace

TEST(SettingsControlTable, NamesUniqueAndEveryCompanyEmailAndModuleKeyHasOneControl) {
    QSet<QString> names;
    QMap<QString, int> controlsPerKey;
    // The first loop checks the entries themselves and counts the controls for a key; the second
    // goes through the known keys and looks up those counts.
    for (const ControlDef& c : settingsControlTable()) {
        SCOPED_TRACE(QString(c.name).toStdString());
        EXPECT_FALSE(names.contains(c.name));
        names.insert(c.name);
        // An assertion that ends the test, because the next line dereferences the key.
        ASSERT_NE(c.key, nullptr);
        ++controlsPerKey[c.key->section + QLatin1Char('/') + c.key->name];
        // Compares addresses: the lookup has to return this very entry of the table, not an equal
        // one.
        EXPECT_EQ(findSettingsControl(c.name), &c);
        // Holds in both directions: a combo box must have items, and another kind of control must
        // have none.
        EXPECT_EQ(c.kind == ControlKind::ComboBox, !c.items.empty());
        if (c.family == Family::ModuleSwitch) {
            // A module switch may lack a button or a pane, but with neither it would have nothing
            // to show or hide.
            EXPECT_FALSE(c.ribbonButton.isEmpty() && c.ribbonPane.isEmpty());
        }
        if (c.family == Family::PanelSwitch) {
            EXPECT_FALSE(c.panel.isEmpty());
        }
    }
    // The Settings page writes every key of these sections; the addresses
    // of the online services are set in the settings file itself, and the
    // server the SMTP password belongs to is the program's own to write.
    for (const keys::KeyDef* key : keys::allKeys()) {
        if (key->section == keys::section::Settings || key->section == keys::section::Network ||
            key == &keys::EmailSMTPPasswordServer.def)
            continue;
        const QString name = key->section + QLatin1Char('/') + key->name;
        // A key without a control counts as 0 here, so a forgotten control fails just as a doubled
        // one does.
        EXPECT_EQ(controlsPerKey.value(name), 1) << name.toStdString();
    }
    EXPECT_EQ(findSettingsControl("cbModule15"), nullptr);
}

TEST(SettingsControls, StartUncheckedAndEmptyExceptTheDesignedStates) {
    Env env;
    const QSet<QString> checkedAtStart = {QStringLiteral("cbdefaultdateformat"),
                                          QStringLiteral("Vf1"), QStringLiteral("Vt1"),
                                          QStringLiteral("etls")};
    const QMap<QString, QString> textAtStart = {
        {QStringLiteral("limit1"), QStringLiteral("100")},
        {QStringLiteral("limit2"), QStringLiteral("75")},
        {QStringLiteral("limit3"), QStringLiteral("25")},
        {QStringLiteral("limit4"), QStringLiteral("0")},
        {QStringLiteral("edtlastdays"), QStringLiteral("365")},
        {QStringLiteral("edtrepeated"), QStringLiteral("5")},
    };
    for (const ControlDef& c : settingsControlTable()) {
        SCOPED_TRACE(QString(c.name).toStdString());
        switch (c.kind) {
        case ControlKind::CheckBox:
            EXPECT_EQ(env.controls.checked(c.name), checkedAtStart.contains(c.name));
            break;
        case ControlKind::Edit:
            // For a name not in the map, value() gives a null text, which equals an empty one;
            // edits not listed must therefore start empty.
            EXPECT_EQ(env.controls.text(c.name), textAtStart.value(c.name));
            break;
        case ControlKind::ComboBox:
            // An index of -1 means that nothing is selected.
            EXPECT_EQ(env.controls.comboIndex(c.name), -1);
            break;
        }
    }
    // The date lists follow the checked "use default setting of operating system".
    EXPECT_FALSE(env.controls.enabled("cbdateformat"));
    EXPECT_FALSE(env.controls.enabled("cbdateseparator"));
    EXPECT_TRUE(env.controls.enabled("toolbarstyle"));
    // Building the model and asking for its states must not write to the file.
    EXPECT_FALSE(env.folder.read(QStringLiteral("Rodavo.ini")).size());
}

TEST(SettingsControls, EachFamilyWritesItsKeyAtOnce) {
    Env env;
    const struct {
        const char* control;
        const char* text; // nullptr: check the box; "-": check, then uncheck
        const char* key;
        QString stored;
    } cases[] = {
        {"cbUnsavedData", nullptr, "Settings/ConfirmNoSave", "1"},
        {"cbColorGrid", nullptr, "Settings/ColouredGrid", "1"},
        {"etls", "-", "Email/EmailTLS", "0"},
        {"calculatefuelaverage", nullptr, "Settings/CalculateFuelReference", "1"},
        {"Vs3", nullptr, "Settings/Vs3", "1"},
        {"cbShowActiveVehicle", nullptr, "Settings/ShowActiveVehicle", "1"},
        {"cbModule14", "-", "Modules/Online Data", "0"},
        // Texts are stored as typed, numbers included.
        {"backupday", "3O", "Settings/BackupDay", "3O"},
        {"eport", "465", "Email/EmailPort", "465"},
        {"edtcompanyfreighttax", "21,5", "Company/CompanyFreightTax", "21,5"},
        {"edtlastdays", "30", "Settings/RecurrPartCheckDay", "30"},
        {"edtcompanyinsemail", "a@b.example", "Company/CompanyInsuranceEmail",
         Encode64(QStringLiteral("a@b.example"))},
        {"esmtppassword", "s3cret", "Email/EmailSMTPPassword", Encode64(QStringLiteral("s3cret"))},
    };
    // The cases share one Env, so their keys gather in the same settings file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        if (!c.text) {
            env.controls.setChecked(c.control, true);
        } else if (QLatin1String(c.text) == QLatin1String("-")) {
            // Ticking first makes the unticking a real change. cbModule14 starts unticked, and
            // unticking it straight away would write nothing; etls starts ticked, so for it only
            // the second call counts.
            env.controls.setChecked(c.control, true);
            env.controls.setChecked(c.control, false);
        } else {
            env.controls.setText(c.control, QString::fromUtf8(c.text));
        }
        EXPECT_EQ(env.stored(c.key), c.stored);
    }
    EXPECT_TRUE(env.iniProblems.isEmpty());
}

TEST(SettingsControls, HandlersRunOnlyWhenTheValueChanges) {
    Env env;
    // These three calls repeat the starting states: etls is ticked, limit1 holds 100 and
    // defcurrency is empty.
    env.controls.setChecked("etls", true);
    env.controls.setText("limit1", QStringLiteral("100"));
    env.controls.setText("defcurrency", QString());
    EXPECT_TRUE(env.effects.changed.isEmpty());
    EXPECT_TRUE(env.folder.read(QStringLiteral("Rodavo.ini")).isEmpty());

    env.controls.setText("defcurrency", QStringLiteral("USD"));
    env.controls.setText("defcurrency", QStringLiteral("USD"));
    // The second USD left no entry, so the list has one name after two calls.
    EXPECT_EQ(env.effects.changed, QStringList{QStringLiteral("defcurrency")});
    EXPECT_EQ(env.stored("Settings/DefaultCurrency"), QStringLiteral("USD"));
}

// A password typed whole counts even when it is the one stored: the handlers
// (the binding to the server shown) run again; the model reports no change.
TEST(SettingsControls, AConfirmedTextRunsItsHandlersEvenWhenUnchanged) {
    Env env;
    int ran = 0;
    env.controls.attachHandler("esmtppassword",
                               [&](SettingsControls&, const ControlDef&) { ++ran; });
    env.controls.setText("esmtppassword", QStringLiteral("s3cret"));
    env.controls.setText("esmtppassword", QStringLiteral("s3cret"));
    // The repeated setText was no change and did not reach the handler.
    EXPECT_EQ(ran, 1);
    // confirmText runs the handler for the same text too, but controlChanged is not called again.
    env.controls.confirmText("esmtppassword", QStringLiteral("s3cret"));
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(env.effects.changed, QStringList{QStringLiteral("esmtppassword")});
    env.controls.confirmText("esmtppassword", QStringLiteral("n3w"));
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(env.stored("Email/EmailSMTPPassword"), Encode64(QStringLiteral("n3w")));
    // One entry for s3cret and one for n3w, although the handler ran three times.
    EXPECT_EQ(env.effects.changed.size(), 2);
}

TEST(SettingsControls, AnEncodedTextKeepsItsAccentsAndTheEmptyTextIsStoredEmpty) {
    Env env;
    const QString name = QStringLiteral("Flotte Générale Ørsted Kft.");
    env.controls.setText("edtcompanyname", name);
    EXPECT_EQ(env.stored("Company/CompanyName"), Encode64(name));
    // Without this check the line above would also pass if Encode64 returned its input unchanged.
    EXPECT_NE(env.stored("Company/CompanyName"), name);
    // Reading through MainIni decodes the text, so the accents must survive the way there and
    // back.
    EXPECT_EQ(env.ini.get(keys::CompanyName), name);

    env.controls.setText("edtcompanyname", QString());
    // The key is present with an empty value; a key that was missing would read as "<absent>".
    EXPECT_EQ(env.stored("Company/CompanyName"), QString());
}

TEST(SettingsControls, DecimalsStoreTheTextAndThePatternOnlyForZeroToFour) {
    const struct {
        const char* typed;
        const char* pattern;
    } cases[] = {
        {"0", "0"},   {"1", "0.0"}, {"3", "0.000"}, {"4", "0.0000"},
        {"7", "0.0"}, {"x", "0.0"}, {"", "0.0"},    {" 2", "0.0"},
    };
    // Two keys are involved: the typed text always goes to DefaultDecimalValue, while
    // DefaultDecimal gets a pattern with that many decimals. Typing "3" stores "3" and "0.000";
    // typing "7", or " 2" with its leading blank, stores the text but leaves "0.0".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Env env;
        env.controls.setText("defdecimal", QStringLiteral("1")); // the pattern before: "0.0"
        env.controls.setText("defdecimal", QString::fromUtf8(c.typed));
        EXPECT_EQ(env.stored("Settings/DefaultDecimalValue"), QString::fromUtf8(c.typed));
        EXPECT_EQ(env.stored("Settings/DefaultDecimal"), QString::fromUtf8(c.pattern));
    }
}

TEST(SettingsControls, TheDateSwitchOnlyEnablesTheListsAndAPickAppliesAtOnce) {
    Env env;
    const FormatSettings before = env.formats;
    const QDate newYearsEve(2024, 12, 31);

    // Unticking writes its own key and enables both lists, yet leaves the formats alone until
    // something is picked.
    env.controls.setChecked("cbdefaultdateformat", false);
    EXPECT_EQ(env.stored("Settings/UseDefaultDateFormat"), QStringLiteral("0"));
    EXPECT_TRUE(env.controls.enabled("cbdateformat"));
    EXPECT_TRUE(env.controls.enabled("cbdateseparator"));
    EXPECT_TRUE(env.effects.changed.contains(QStringLiteral("cbdateformat")));
    EXPECT_EQ(env.formats, before);
    EXPECT_FALSE(env.effects.shownDateFormat);

    // Loading takes a value without the handler.
    env.controls.setComboIndexQuietly("cbdateseparator", 1);
    // The quiet call does select the item, as its text shows; only the storing and the applying
    // are left out.
    EXPECT_EQ(env.controls.text("cbdateseparator"), QStringLiteral("."));
    EXPECT_EQ(env.stored("Settings/DefaultDateSeparatorFormat"), QStringLiteral("<absent>"));
    EXPECT_EQ(env.formats, before);

    // Index 1 is already selected by the quiet call, so picking it directly would be no change and
    // run no handler. Going to 2 first makes the pick of 1 count.
    env.controls.setComboIndex("cbdateseparator", 2);
    env.controls.setComboIndex("cbdateseparator", 1);
    EXPECT_EQ(env.stored("Settings/DefaultDateSeparatorFormat"), QStringLiteral("."));
    // The pattern is still DD/MM/YYYY; its slashes stand for the date separator, which is now a
    // dot.
    EXPECT_EQ(DateToStr(newYearsEve, env.formats), QStringLiteral("31.12.2024"));
    // Ends the test if no formats arrived, because the next line dereferences the optional.
    ASSERT_TRUE(env.effects.shownDateFormat);
    EXPECT_EQ(*env.effects.shownDateFormat, env.formats);

    env.controls.setComboIndex("cbdateformat", 9);
    EXPECT_EQ(env.stored("Settings/DefaultDateFormat"), QStringLiteral("YYYY/MM/DD"));
    // The stored pattern has slashes, but the separator picked earlier still applies, so the date
    // shows dots.
    EXPECT_EQ(DateToStr(newYearsEve, env.formats), QStringLiteral("2024.12.31"));

    // An index past the items selects nothing.
    env.controls.setComboIndexQuietly("cbdateformat", 11);
    EXPECT_EQ(env.controls.comboIndex("cbdateformat"), -1);
    EXPECT_EQ(env.controls.text("cbdateformat"), QString());

    env.controls.setChecked("cbdefaultdateformat", true);
    EXPECT_FALSE(env.controls.enabled("cbdateformat"));
    // Ticking the switch again disables the lists but does not take back the formats already
    // applied.
    EXPECT_EQ(DateToStr(newYearsEve, env.formats), QStringLiteral("2024.12.31"));
}

TEST(SettingsControls, ModuleSwitchesWriteTheirKeyAndShowOrHideTheirRibbonItems) {
    const struct {
        const char* control;
        const char* key;
        const char* button;
        const char* pane;
    } cases[] = {
        {"cbModule2", "Modules/Sites", "mbtn47", "spkpanel18"},
        {"cbModule23", "Modules/Consumptions", "", "SpkPane3"},
        {"cbModule1", "Modules/SQL", "mbtn3", ""},
        {"cbModule4", "Modules/Database Import", "mbtn21", ""},
        {"cbModule24", "Modules/Fleet", "btnFleet", ""},
    };
    // A new Env for each case keeps the recorded ribbon calls to those of one switch.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        Env env;
        using Call = RecordingEffects::RibbonCall;
        const QString button = QString::fromUtf8(c.button), pane = QString::fromUtf8(c.pane);
        // On, off and on again are three changes, so three ribbon calls must follow in that order.
        // A button or pane the switch does not have is passed on as an empty name, as with
        // cbModule23, which has only a pane.
        env.controls.setChecked(c.control, true);
        env.controls.setChecked(c.control, false);
        EXPECT_EQ(env.stored(c.key), QStringLiteral("0"));
        env.controls.setChecked(c.control, true);
        EXPECT_EQ(env.stored(c.key), QStringLiteral("1"));
        EXPECT_EQ(env.effects.ribbon,
                  (QList<Call>{{button, pane, true}, {button, pane, false}, {button, pane, true}}));
    }
}

TEST(SettingsControls, PanelSwitchesShowTheirPanelAsStored) {
    Env env;
    using Call = RecordingEffects::PanelCall;
    // TripSubModule goes on and off and so ends as 0 with two calls for its panel;
    // ServiceSubModule is ticked once and ends as 1.
    env.controls.setChecked("cbTripSubModule", true);
    env.controls.setChecked("cbTripSubModule", false);
    env.controls.setChecked("cbServiceSubModule", true);
    EXPECT_EQ(env.stored("Settings/TripSubModule"), QStringLiteral("0"));
    EXPECT_EQ(env.stored("Settings/ServiceSubModule"), QStringLiteral("1"));
    EXPECT_EQ(env.effects.panels, (QList<Call>{{QStringLiteral("pnlCost1"), true},
                                               {QStringLiteral("pnlCost1"), false},
                                               {QStringLiteral("pnPObottom1"), true}}));
}

TEST(SettingsControls, AFailingHandlerIsReportedUnderItsOwnName) {
    Env env;
    env.effects.throwOnRibbon = true;
    // Announced beforehand, because the report shows its dialog while setChecked is still running.
    env.expectError();
    env.controls.setChecked("cbModule10", true);
    // The reported name is the name of the control with "Change" added.
    EXPECT_EQ(env.report.CalledBy(), QStringLiteral("cbModule10Change"));
    EXPECT_EQ(env.report.ErrClass(), QStringLiteral("EInvalidOperation"));
    EXPECT_EQ(env.stored("Modules/Accident"), QStringLiteral("1")); // written before the ribbon
    // The exception neither leaves setChecked nor takes back the tick.
    EXPECT_TRUE(env.controls.checked("cbModule10"));

    // An attached handler of a control without one of its own.
    env.controls.attachHandler("limit2", [](SettingsControls&, const ControlDef&) {
        throw EConvertError(QStringLiteral("\"\" is an invalid float"));
    });
    // Emptying limit2 changes its starting text of 100, and so the attached handler runs and
    // throws.
    env.expectError();
    env.controls.setText("limit2", QString());
    EXPECT_EQ(env.report.CalledBy(), QStringLiteral("limit2Change"));
    EXPECT_EQ(env.report.ErrClass(), QStringLiteral("EConvertError"));
    // One dialog for each of the two failures.
    EXPECT_EQ(env.dialogs.shown().size(), 2u);
}

TEST(SettingsControls, AnAttachedRuleRunsAfterTheSwitchIsStored) {
    Env env;
    QString seen;
    // A rule of the kind the cost switches get: a ticked switch clears another.
    env.controls.attachHandler("Vs5", [&](SettingsControls& controls, const ControlDef& control) {
        // Reads the file from inside the handler, which shows that the new value was on disk
        // before the rule ran.
        seen = env.stored("Settings/Vs5");
        // Only ticking Vs5 clears Vs1; without this condition unticking it would do so too. The
        // nested setChecked takes the usual path, so Vs1 is also written to the file.
        if (controls.checked(control.name))
            controls.setChecked("Vs1", false);
    });
    // Vs1 has to be ticked first, or the rule would have nothing to clear and its key would not be
    // written as 0.
    env.controls.setChecked("Vs1", true);
    env.controls.setChecked("Vs5", true);
    EXPECT_EQ(seen, QStringLiteral("1"));
    EXPECT_FALSE(env.controls.checked("Vs1"));
    EXPECT_EQ(env.stored("Settings/Vs1"), QStringLiteral("0"));
}

TEST(SettingsControls, CalculateOffsetShowsATwoDecimalFactorAndStoresNothing) {
    const struct {
        const char* a;
        const char* t;
        const char* res; // the text of `res` afterwards
    } cases[] = {
        {"100", "98", "1.02"},
        {"100", "100", "1.00"},
        {"99.5", "100", "1.00"}, // 0.995 rounds up
    };
    // The factor is A divided by T, rounded to two decimals: 100 / 98 is 1.0204 and shows as 1.02.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.t);
        Env env;
        env.controls.setText("aval", QString::fromUtf8(c.a));
        env.controls.setText("tval", QString::fromUtf8(c.t));
        // Starting from "1" makes even a result of "1.00" a visible change.
        env.controls.setText("res", QStringLiteral("1"));
        env.controls.btnCalcOffsetClick();
        EXPECT_EQ(env.controls.text("res"), QString::fromUtf8(c.res));
        // Neither the typed texts nor the result reach the file before btnApplyOffsetClick.
        EXPECT_TRUE(env.folder.read(QStringLiteral("Rodavo.ini")).isEmpty());
    }
}

// What can not give a factor is refused under "User input", naming the
// field as the user reads it and quoting what was typed; the result keeps
// its text and nothing is stored, least of all an infinite factor.
TEST(SettingsControls, CalculateOffsetRefusesWhatGivesNoFactor) {
    // A text that is no number gets input_3, an empty one input_5, zero or less input_6, and a
    // size out of range input_4. The range covers the factor too: 100 / 1 and 1 / 100 consist of
    // ordinary numbers, yet 100 and 0.01 are refused with T named. 100 / 1e-308 would be 1e310,
    // more than a double can hold.
    const struct {
        const char* a;
        const char* t;
        const char* textId;
        const char* field;
    } cases[] = {
        {"100", "0", "input_6", "T"},      {"abc", "98", "input_3", "A"},
        {"100", "", "input_5", "T"},       {"-1", "98", "input_6", "A"},
        {"1e308", "98", "input_4", "A"},   {"1e308", "1e-308", "input_4", "A"},
        {"100", "1e-308", "input_4", "T"}, {"99999999999999", "1", "input_4", "A"},
        {"100", "1", "input_4", "T"},      {"1", "100", "input_4", "T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.t);
        Env env;
        env.controls.setText("aval", QString::fromUtf8(c.a));
        env.controls.setText("tval", QString::fromUtf8(c.t));
        // A known text in the result field, to show later that the refusal did not touch it.
        env.controls.setText("res", QStringLiteral("1"));
        env.dialogs.expectMessage(env.texts.text("msg_93"), {});
        env.controls.btnCalcOffsetClick();
        // Ends the test when no dialog came, because front() needs an element.
        ASSERT_EQ(env.dialogs.shown().size(), 1u);
        const QString told = env.dialogs.shown().front().text;
        EXPECT_TRUE(told.contains(QStringLiteral("\"Odometer Accuracy - %1\"")
                                      .arg(QString::fromUtf8(c.field))))
            << told.toStdString();
        // The text of the refusal, its %1, %2 ... filled in.
        const QString pattern =
            QRegularExpression::escape(env.texts.text(c.textId))
                .replace(QRegularExpression(QStringLiteral("\\\\%\\d")), QStringLiteral(".+"));
        // Escaping turns "%1" into "\%1", which the replacement makes ".+", so something must
        // stand in the place of each number. The anchored pattern demands that the whole message
        // match, not just a part of it.
        EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(pattern))
                        .match(told)
                        .hasMatch())
            << told.toStdString();
        // An infinite factor written into the message as text would contain "inf".
        EXPECT_FALSE(told.contains(QStringLiteral("inf"), Qt::CaseInsensitive));
        EXPECT_EQ(env.controls.text("res"), QStringLiteral("1"));
        EXPECT_TRUE(env.folder.read(QStringLiteral("Rodavo.ini")).isEmpty());
    }
}

TEST(SettingsControls, ApplyOffsetStoresTheThreeTextsInOrder) {
    Env env;
    env.controls.setText("aval", QStringLiteral("100"));
    env.controls.setText("tval", QStringLiteral("98"));
    // Fills the result field with 1.02, which the next click stores as O_Offset; applying alone
    // would store whatever the field held.
    env.controls.btnCalcOffsetClick();
    env.controls.btnApplyOffsetClick();
    // Compares the complete file, so the order of the keys counts and an additional key would
    // fail.
    EXPECT_EQ(QString::fromUtf8(env.folder.read(QStringLiteral("Rodavo.ini"))),
              QStringLiteral("[Settings]\nA_Offset=100\nT_Offset=98\nO_Offset=1.02\n"));
}

TEST(SettingsControls, GuideButtonsOpenTheirPictureOnlyWhenItExists) {
    const struct {
        // A pointer to the click method lets both buttons go through the same steps.
        void (SettingsControls::*click)();
        const char* picture;
    } cases[] = {
        {&SettingsControls::btnOdoAccuracyClick, "odometeraccuracy.png"},
        {&SettingsControls::btnFuelCalculationClick, "fuelcalculation.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        Env env;
        (env.controls.*c.click)();
        // With no picture in the folder the click opens nothing, and it raises no dialog that the
        // test would have to expect.
        EXPECT_TRUE(env.opener.opened.isEmpty());

        ASSERT_TRUE(QDir(env.folder.path()).mkpath(QStringLiteral("doc")));
        const QString picture = QStringLiteral("doc/") + QString::fromUtf8(c.picture);
        // These four bytes are no complete picture; the click depends on the file being there, not
        // on its content.
        env.folder.write(picture, "\x89PNG");
        (env.controls.*c.click)();
        // The same model now opens the file, so its existence is looked up at the click and not
        // once at the start. The opener gets the full path inside the program folder.
        EXPECT_EQ(env.opener.opened, QStringList{env.folder.file(picture)});
    }
}

// These exceptions reach the caller instead of going to the error report, unlike those thrown by a
// handler. A name must match exactly, so "edtcompany" does not find edtcompanyname, and a combo
// box does not take setText although its text can be read.
TEST(SettingsControls, UnknownNamesAndWrongKindsAreProgrammingErrors) {
    Env env;
    EXPECT_THROW(env.controls.setText("edtcompany", QString()), std::invalid_argument);
    EXPECT_THROW(env.controls.setChecked("defcurrency", true), std::invalid_argument);
    EXPECT_THROW(env.controls.setText("cbdateformat", QString()), std::invalid_argument);
    EXPECT_THROW((void)env.controls.checked("cbModule15"), std::invalid_argument);
}
