/*
 * Runs FormCreate against a settings file in a temporary folder and checks what it returns, what
 * it puts into the controls and what it stores back. Start bundles the objects that one program
 * start needs, with stand-alone fakes for dialogs, clock, window effects and openers, while the
 * fixture holds the folder and the latest Start. A test writes the file first if it needs one,
 * then builds a Start, runs it and reads the outcome from the result, the controls, the recorded
 * visibility and the file. The folder outlives each Start, so a second start reads what the first
 * one stored.
 */
#include "app/formcreate.h"

#include "base/errorreport.h"
#include "base/mainini.h"
#include "base/platform.h"
#include "base/texttable.h"
#include "core/dateformat.h"
#include "core/encode64.h"
#include "core/formatsettings.h"
#include "support/fixedclock.h"
#include "support/scripteddialogs.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QMap>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>

namespace {

// Keeps the last visibility set for each name. Buttons, panes and panels share one map, so its
// size is the number of distinct names touched, however often each was set.
class RecordingEffects : public SettingsEffects {
public:
    void setRibbonItemsVisible(QLatin1String button, QLatin1String pane, bool visible) override {
        // An empty name means that there is no button, or below no pane, to switch. Storing it
        // would add an empty key and upset the count of names that the fresh installation test
        // checks.
        if (!button.isEmpty())
            visibleItems[button] = visible;
        if (!pane.isEmpty())
            visibleItems[pane] = visible;
    }
    void setPanelVisible(QLatin1String panel, bool visible) override {
        visibleItems[panel] = visible;
    }
    QMap<QString, bool> visibleItems;
};

// Answers false to each request and launches nothing, so SettingsControls can be built without a
// browser or viewer.
class NoOpener : public Opener {
public:
    bool openUrl(const QString&) override { return false; }
    bool openFile(const QString&) override { return false; }
};

// One start of the program: its own settings object, window model and
// formats over the program folder's settings file.
struct Start {
    // Without an explicit path the settings file is Rodavo.ini in the program folder. The error
    // callback captures this, so a Start has to stay where it was built; a copied or moved one
    // would still report into the old object.
    explicit Start(const QString& folder, const QString& iniFile = {})
        : programFolder(folder),
          ini(iniFile.isEmpty() ? folder + QStringLiteral("/Rodavo.ini") : iniFile,
              [this](const QString& errClass, const QString&) { iniProblems.append(errClass); }) {}

    FormCreateResult run() { return FormCreate(ini, formats, controls, report, programFolder); }

    // The order of these members matters, because C++ initialises them from top to bottom.
    // iniProblems has to exist before ini, whose callback appends to it, report is built from the
    // four members above it, and controls comes last because it takes most of the others.
    QString programFolder;
    QStringList iniProblems;
    MainIni ini;
    FormatSettings formats;
    TextTable texts;
    ScriptedDialogs dialogs;
    FixedClock clock;
    ErrorReport report{dialogs, texts, formats, clock};
    RecordingEffects effects;
    NoOpener opener;
    SettingsControls controls{ini, formats, report, effects, opener, programFolder};
};

class FormCreateTest : public ::testing::Test {
protected:
    FormCreateTest() { folder.enter(); }

    // Simulates the next program start over the same folder. The new Start is built before the
    // assignment destroys the previous one, and a reference returned by an earlier call dangles
    // from then on.
    Start& start() {
        last = std::make_unique<Start>(folder.path());
        return *last;
    }
    void writeIni(const char* text) { folder.write(QStringLiteral("Rodavo.ini"), text); }
    QString iniText() const { return QString::fromUtf8(folder.read(QStringLiteral("Rodavo.ini"))); }

    // The settings file as another reader sees it: "Section/Key" -> value.
    QMap<QString, QString> iniValues() const {
        // Parses the text by hand instead of through MainIni, so that a mistake in MainIni's own
        // reading cannot hide one in its writing. A key that occurs twice keeps its last value.
        QMap<QString, QString> values;
        QString section;
        for (const QString& line : iniText().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // Cuts off both brackets: "[Settings]" has 10 characters, so mid(1, 8) gives
            // "Settings". On other lines the key ends at the first equals sign and the rest is the
            // value, so an encoded value that ends in equals signs stays whole.
            if (line.startsWith(QLatin1Char('[')))
                section = line.mid(1, line.size() - 2);
            else
                values.insert(section + QLatin1Char('/') + line.section(QLatin1Char('='), 0, 0),
                              line.section(QLatin1Char('='), 1));
        }
        return values;
    }

    // Declared before last, so the Start is destroyed first, while its folder still exists.
    TempFolder folder;
    std::unique_ptr<Start> last;
};

} // namespace

TEST_F(FormCreateTest, AFreshInstallationStoresWhatTheHandlersWroteWhileLoading) {
    Start& s = start();
    const FormCreateResult r = s.run();

    // Every stored value or default that differs from its control's initial
    // state is written by that control's handler; equal ones (the limits, the
    // recurring-part edits, Vf1, Vt1, EmailTLS) and controls without a
    // handler (aval, tval, res) write nothing.
    QMap<QString, QString> expected;
    // Starts is 2 after the very first run: a missing counter counts as 1 and is then advanced.
    const char* settings[][2] = {
        {"DefaultCurrency", "EUR"},
        {"DefaultReminderDay", "15"},
        {"DefaultReminderOdometer", "500"},
        {"DefaultDecimalValue", "2"},
        {"DefaultDecimal", "0.00"},
        {"AutoIDLength", "6"},
        {"TripPrefix", "TRP_"},
        {"TirePrefix", "TIR_"},
        {"POPrefix", "PO_"},
        {"WOPrefix", "WO_"},
        {"SIPrefix", "SI_"},
        {"PartPrefix", "PRT_"},
        {"TravelOrderPrefix", "TO_"},
        {"AutoRecID", "1"},
        {"AutoFirstRecord", "1"},
        {"BackupDay", "30"},
        {"ReminderStatusLimit", "100"},
        {"CurrencyUnit", "EUR"},
        {"CalculateFuelReference", "1"},
        {"RIYellowLimit", "-5"},
        {"RIRedLimit", "-10"},
        {"CalculateFuelMileage", "1"},
        {"ConfirmNoSave", "1"},
        {"TotalCostControl", "1"},
        {"TripSubModule", "1"},
        {"TireSubModule", "1"},
        {"AccidentSubModule", "1"},
        {"BreakdownSubModule", "1"},
        {"ServiceSubModule", "1"},
        {"Vo1", "1"},
        {"Vs5", "1"},
        {"Vs10", "1"},
        {"DownloadMessages", "1"},
        {"UploadFuelData", "1"},
        {"Starts", "2"},
    };
    for (const auto& [key, value] : settings)
        expected.insert(QStringLiteral("Settings/") + QLatin1String(key), QLatin1String(value));
    for (const char* tax :
         {"CompanyPartTax", "CompanyMaterialTax", "CompanyLaborTax", "CompanyOtherTax",
          "CompanyDiscountTax", "CompanyExpenseTax", "CompanyFreightTax"})
        expected.insert(QStringLiteral("Company/") + QLatin1String(tax), QStringLiteral("0"));
    for (const char* module : {"SQL",         "Sites",          "Documents",    "Database Import",
                               "Comparison",  "Message",        "Odometer",     "Tire",
                               "Trip",        "Accident",       "Breakdown",    "Note",
                               "Reliability", "Online Data",    "Travel Order", "Fuel Price",
                               "Income",      "Purchase Order", "Work Order",   "Depreciation",
                               "Loan",        "Consumptions",   "Fleet"})
        expected.insert(QStringLiteral("Modules/") + QLatin1String(module), QStringLiteral("1"));
    // Compares the whole maps, so a key too many fails just as a missing one does. This is what
    // proves that the controls named above write nothing.
    EXPECT_EQ(iniValues(), expected);

    // Nine is the complete run; a creation that an error cuts short reports fewer steps.
    EXPECT_EQ(r.stepsDone, 9);
    EXPECT_EQ(r.starts, 2);
    EXPECT_EQ(s.formats, systemFormatSettings());
    EXPECT_TRUE(s.controls.checked("cbdefaultdateformat"));
    // The date format box is disabled while the system's formats are in use, though it still shows
    // the default choice.
    EXPECT_FALSE(s.controls.enabled("cbdateformat"));
    EXPECT_EQ(s.controls.text("cbdateformat"), QStringLiteral("DD/MM/YYYY"));
    EXPECT_EQ(s.controls.text("cbdateseparator"), QStringLiteral("/"));
    EXPECT_EQ(s.controls.text("aval"), QStringLiteral("100"));
    EXPECT_EQ(s.controls.text("res"), QStringLiteral("1"));
    EXPECT_EQ(s.controls.text("edtDefaultAttachmentFolder"), QString());
    EXPECT_EQ(r.font.name, QStringLiteral("Times New Roman"));
    EXPECT_EQ((std::array{r.font.charSet, r.font.color, r.font.size, r.font.style}),
              (std::array{238, 0, 9, 0}));
    // The style comes from a default that is not stored: ToolbarStyle is missing from the expected
    // keys above.
    EXPECT_EQ(r.toolbarStyleIndex, 1);
    EXPECT_EQ(r.ribbonStyle, RibbonStyle::Office2007Silver);
    EXPECT_EQ(s.controls.text("toolbarstyle"), QStringLiteral("spkOffice2007Silver"));
    EXPECT_FALSE(r.placement.maximized);
    // The order is top, left, height, width, so the default window is 1280 wide and 1024 high.
    EXPECT_EQ(
        (std::array{r.placement.top, r.placement.left, r.placement.height, r.placement.width}),
        (std::array{0, 0, 1024, 1280}));
    // The folder has no languages/language.txt here. That gives an empty list and the language
    // "en", not an error.
    EXPECT_TRUE(r.languages.isEmpty());
    EXPECT_EQ(r.language, QStringLiteral("en"));
    EXPECT_TRUE(s.effects.visibleItems.value(QStringLiteral("btnFleet")));
    EXPECT_TRUE(s.effects.visibleItems.value(QStringLiteral("SpkPane3")));
    EXPECT_TRUE(s.effects.visibleItems.value(QStringLiteral("pnlCost1")));
    // The default of true makes the check fail if the panel was never recorded. The three checks
    // above get the same effect from value(), which returns false for an unknown name.
    EXPECT_FALSE(s.effects.visibleItems.value(QStringLiteral("tbpicturepanel"), true));
    EXPECT_EQ(s.effects.visibleItems.size(), 23 + 3 + 6); // buttons, panes, panels
    EXPECT_TRUE(s.dialogs.shown().empty());
    EXPECT_TRUE(s.iniProblems.isEmpty());
}

TEST_F(FormCreateTest, LaterStartsOnlyAdvanceTheStartCounter) {
    start().run();
    const QString first = iniText();
    EXPECT_EQ(start().run().starts, 3);
    QString second = iniText();
    // replace() changes second in place, setting the counter back from 3 to 2. Equality with the
    // first text then shows that the second start changed nothing else, not even the order of the
    // lines.
    EXPECT_EQ(second.replace(QStringLiteral("Starts=3"), QStringLiteral("Starts=2")), first);

    writeIni("[Settings]\nStarts=10\n");
    EXPECT_EQ(start().run().starts, 11);
    EXPECT_EQ(iniValues().value(QStringLiteral("Settings/Starts")), QStringLiteral("11"));
}

TEST_F(FormCreateTest, StoredValuesReachTheirControlsDecodedAndThePanelsAndButtonsAsStored) {
    // The letters ő and ű and the long dash do not exist in Latin-1, so a conversion through an
    // 8-bit Latin-1 string on the way to the control or back would show up.
    const QString company = QStringLiteral("Árvíztűrő Flotta Kft. – Société Générale");
    // The user name, company name and password are stored encoded, the other values plain. The
    // three-argument arg() fills the places in one pass, so a percent sign inside an inserted
    // value is not taken for a place.
    folder.write(QStringLiteral("Rodavo.ini"),
                 QStringLiteral("[Settings]\nOnlineUN=%1\nLimitYellow=80\nTripSubModule=0\n"
                                "ShowActiveVehicle=1\nRecurrPartRepeated=9\n"
                                "[Company]\nCompanyName=%2\nCompanyLaborTax=27\n"
                                "[Email]\nEmailSMTPPassword=%3\nEmailTLS=0\n"
                                "[Modules]\nSites=0\nConsumptions=0\n")
                     .arg(Encode64(QStringLiteral("fleet-user")), Encode64(company),
                          Encode64(QStringLiteral("pässwörd")))
                     .toUtf8());
    Start& s = start();
    EXPECT_EQ(s.run().stepsDone, 9);

    const struct {
        const char* control;
        QString text;
    } edits[] = {
        {"edtcompanyname", company},
        {"edOnlineUsername", QStringLiteral("fleet-user")},
        {"esmtppassword", QStringLiteral("pässwörd")},
        {"edtcompanylabortax", QStringLiteral("27")},
        {"limit2", QStringLiteral("80")},
        {"edtrepeated", QStringLiteral("9")},
    };
    for (const auto& e : edits)
        EXPECT_EQ(s.controls.text(e.control), e.text) << e.control;
    EXPECT_FALSE(s.controls.checked("etls"));
    EXPECT_FALSE(s.controls.checked("cbTripSubModule"));
    EXPECT_FALSE(s.controls.checked("cbModule2"));
    // Has no entry in the file, so it keeps its default of ticked.
    EXPECT_TRUE(s.controls.checked("cbModule3"));

    const auto& visible = s.effects.visibleItems;
    // After a fresh start pnlCost1 and SpkPane3 are visible and tbpicturepanel is hidden; the
    // stored values turn all three round. Each loop passes the opposite of what it expects as the
    // default, so a name never recorded fails.
    for (const char* hidden : {"pnlCost1", "mbtn47", "spkpanel18", "SpkPane3"})
        EXPECT_FALSE(visible.value(QLatin1String(hidden), true)) << hidden;
    for (const char* shown : {"pnlCost", "tbpicturepanel", "mbtn12", "spkpanel7", "btnFleet"})
        EXPECT_TRUE(visible.value(QLatin1String(shown), false)) << shown;

    // The stored values went back unchanged.
    const QMap<QString, QString> values = iniValues();
    // Compared in encoded form, so a company name written back decoded, or encoded twice, would
    // fail.
    EXPECT_EQ(values.value(QStringLiteral("Company/CompanyName")), Encode64(company));
    EXPECT_EQ(values.value(QStringLiteral("Email/EmailTLS")), QStringLiteral("0"));
    EXPECT_EQ(values.value(QStringLiteral("Modules/Sites")), QStringLiteral("0"));
    EXPECT_EQ(values.value(QStringLiteral("Settings/LimitYellow")), QStringLiteral("80"));
}

TEST_F(FormCreateTest, DateFormatsComeFromTheFileOnlyWhenTheSystemsAreSwitchedOff) {
    // An index of -1 means that the stored format is not among the box's entries; it is still used
    // for the dates. The slashes in a format stand for the separator: YYYY/MM/DD with a dot gives
    // 2024.12.31. The third case switches the system's formats off but names no others, and falls
    // back to DD/MM/YYYY with a slash.
    const struct {
        const char* ini;
        bool systemFormats;
        const char* shortDate;
        char dateSeparator;
        int formatIndex, separatorIndex;
        const char* newYearsEve;
    } cases[] = {
        {"", true, nullptr, 0, 4, 0, nullptr},
        {"[Settings]\nUseDefaultDateFormat=0\nDefaultDateFormat=YYYY/MM/DD\n"
         "DefaultDateSeparatorFormat=.\n",
         false, "YYYY/MM/DD", '.', 9, 1, "2024.12.31"},
        {"[Settings]\nUseDefaultDateFormat=0\n", false, "DD/MM/YYYY", '/', 4, 0, "31/12/2024"},
        {"[Settings]\nUseDefaultDateFormat=0\nDefaultDateFormat=DD-MM-YYYY\n"
         "DefaultDateSeparatorFormat=-\nDefaultTimeSeparatorFormat=.\n",
         false, "DD-MM-YYYY", '-', -1, 2, "31-12-2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        // Each case needs a file with its own text alone, because the run before it stored values
        // in the same file.
        writeIni(c.ini);
        Start& s = start();
        s.run();
        EXPECT_EQ(s.controls.checked("cbdefaultdateformat"), c.systemFormats);
        EXPECT_EQ(s.controls.enabled("cbdateformat"), !c.systemFormats);
        EXPECT_EQ(s.controls.comboIndex("cbdateformat"), c.formatIndex);
        EXPECT_EQ(s.controls.comboIndex("cbdateseparator"), c.separatorIndex);
        // The first case has null pointers for the format and the date, so it has to leave the
        // loop body before they are read.
        if (c.systemFormats) {
            EXPECT_EQ(s.formats, systemFormatSettings());
            continue;
        }
        EXPECT_EQ(s.formats.ShortDateFormat, QLatin1String(c.shortDate));
        EXPECT_EQ(s.formats.DateSeparator, QLatin1Char(c.dateSeparator));
        EXPECT_EQ(s.formats.LongTimeFormat, QStringLiteral("hh:mm:ss"));
        EXPECT_EQ(DateToStr(QDate(2024, 12, 31), s.formats), QLatin1String(c.newYearsEve));
        // Switching off the system's date formats leaves its number formats in force.
        EXPECT_EQ(s.formats.DecimalSeparator, systemFormatSettings().DecimalSeparator);
    }
    // last still holds the Start of the final case, the one that stores a dot as time separator.
    // Its LongTimeFormat passed the check above with colons, so the separator is kept apart from
    // the pattern.
    EXPECT_EQ(last->formats.TimeSeparator, QLatin1Char('.'));
}

TEST_F(FormCreateTest, TheToolbarStyleSelectsAnItemOnlyWithinRange) {
    // Indexes 0 to 4 select an item. An absent value selects item 1, whereas 9 and -1 select none,
    // yet the ribbon gets the same silver style in all three cases.
    const struct {
        const char* stored; // nullptr: absent
        std::optional<int> index;
        RibbonStyle style;
        const char* item;
    } cases[] = {
        {nullptr, 1, RibbonStyle::Office2007Silver, "spkOffice2007Silver"},
        {"0", 0, RibbonStyle::Office2007Blue, "spkOffice2007Blue"},
        {"2", 2, RibbonStyle::Office2007SilverTurquoise, "spkOffice2007SilverTurquoise"},
        {"3", 3, RibbonStyle::MetroDark, "spkMetroDark"},
        {"4", 4, RibbonStyle::MetroLight, "spkMetroLight"},
        {"9", std::nullopt, RibbonStyle::Office2007Silver, ""},
        {"-1", std::nullopt, RibbonStyle::Office2007Silver, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        // constData() points into a temporary QByteArray, which lives until the end of this whole
        // statement and so through the call. Keeping the pointer in a variable first would leave
        // it dangling.
        writeIni(c.stored ? (QByteArray("[Settings]\nToolbarStyle=") + c.stored + "\n").constData()
                          : "");
        Start& s = start();
        const FormCreateResult r = s.run();
        EXPECT_EQ(r.toolbarStyleIndex, c.index);
        EXPECT_EQ(r.ribbonStyle, c.style);
        EXPECT_EQ(s.controls.text("toolbarstyle"), QLatin1String(c.item));
        // A value out of range stays in the file as it was, and an absent one is not filled in
        // with the default.
        EXPECT_EQ(iniValues().value(QStringLiteral("Settings/ToolbarStyle")),
                  c.stored ? QLatin1String(c.stored) : QString());
    }
}

TEST_F(FormCreateTest, WindowPlacementAndLanguages) {
    writeIni("[Settings]\nFullScreen=1\nTop=20\nLeft=30\nHeight=700\nWidth=900\nLanguage=hu\n");
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("languages")));
    // Mixes both kinds of line ending and has a blank line. The carriage returns are dropped, the
    // blank line stays as an empty entry, and the final line break adds none, which makes four
    // entries.
    folder.write(QStringLiteral("languages/language.txt"), "en\r\nde\n\nhu\n");
    Start& s = start();
    const FormCreateResult r = s.run();
    EXPECT_TRUE(r.placement.maximized);
    EXPECT_EQ(
        (std::array{r.placement.top, r.placement.left, r.placement.height, r.placement.width}),
        (std::array{20, 30, 700, 900}));
    EXPECT_TRUE(s.controls.checked("cbFullScreen"));
    EXPECT_EQ(r.languages, (QStringList{QStringLiteral("en"), QStringLiteral("de"), QString(),
                                        QStringLiteral("hu")}));
    EXPECT_EQ(r.language, QStringLiteral("hu"));
}

TEST_F(FormCreateTest, AnErrorIsReportedOnceAndEndsTheCreationAtItsStep) {
    // A language list that cannot be read: the folder holds a folder by that name.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("languages/language.txt")));
    Start& s = start();
    // Has to be queued before run(), because the message appears during the creation.
    s.dialogs.expectMessage({}, {});
    const FormCreateResult r = s.run();
    // The step that reads the languages fails and is not counted, so 8 of the 9 are done. The
    // language stays empty rather than falling back to "en", and the start counter has already
    // been stored by then.
    EXPECT_EQ(r.stepsDone, 8);
    EXPECT_EQ(s.report.CalledBy(), QStringLiteral("FormCreate"));
    EXPECT_EQ(s.report.ErrClass(), QStringLiteral("EInOutError"));
    EXPECT_TRUE(r.language.isEmpty());
    EXPECT_EQ(iniValues().value(QStringLiteral("Settings/Starts")), QStringLiteral("2"));
}

TEST_F(FormCreateTest, ASettingsFileThatCannotBeWrittenIsReportedOnceAndCreationGoesOn) {
    // Built directly because start() takes no path for the settings file. The program folder is
    // still the real one; just the file's own folder is missing.
    Start s(folder.path(), folder.file(QStringLiteral("no such folder/Rodavo.ini")));
    const FormCreateResult r = s.run();
    // One entry for the whole run, although a fresh start stores dozens of values. The problem
    // reaches the callback given to MainIni and shows no dialog.
    EXPECT_EQ(s.iniProblems, QStringList{QStringLiteral("EInOutError")});
    EXPECT_TRUE(s.dialogs.shown().empty());
    EXPECT_EQ(r.stepsDone, 9);
    EXPECT_EQ(r.starts, 2);
    EXPECT_EQ(s.controls.text("defdecimal"), QStringLiteral("2"));
    // The value written by the control's handler can be read back from memory even though no file
    // exists, so the program works on with its settings for this run.
    EXPECT_EQ(s.ini.get(keys::DefaultDecimal), QStringLiteral("0.00"));
    EXPECT_FALSE(QFile::exists(s.ini.fileName()));
}
