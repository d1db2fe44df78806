/*
 * Checks how ticking one cost switch changes others, and that the figures see the same ticks. Each
 * test gets a new fixture with its own temporary folder, so no tick carries over from one test to
 * the next. A test ticks through the controls, then compares two views: the state the controls
 * report and the text of the settings file. A rule that changed only one of them would fail.
 */
#include "base/fullstat.h"

#include "base/errorreport.h"
#include "base/mainini.h"
#include "base/platform.h"
#include "base/settingscontrols.h"
#include "base/texttable.h"
#include "core/formatsettings.h"
#include "support/fixedclock.h"
#include "support/scripteddialogs.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

namespace {

class NoOpener : public Opener {
public:
    bool openUrl(const QString&) override { return true; }
    bool openFile(const QString&) override { return true; }
};

// The settings controls over a settings file of their own, with the rules
// attached as the Main page attaches them.
class CostSwitchInterlocks : public ::testing::Test {
protected:
    CostSwitchInterlocks() {
        // Runs after all the members below are built, so the controls already exist when the rules
        // are attached.
        folder.enter();
        attachCostSwitchRules(controls);
    }

    // The key of section Settings as the file holds it: "1", "0" or "<absent>".
    QString stored(const char* key) const {
        // The equals sign keeps a key from matching a longer one: "Vs1=" does not match the line
        // "Vs10=1".
        const QString prefix = QString::fromLatin1(key) + QLatin1Char('=');
        bool inSettings = false;
        for (const QString& line : QString::fromUtf8(folder.read(QStringLiteral("Rodavo.ini")))
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString l = line.trimmed();
            // Every section header sets the flag anew, so a key of the same name in another
            // section is passed over.
            if (l.startsWith(QLatin1Char('[')))
                inSettings = l == QLatin1String("[Settings]");
            else if (inSettings && l.startsWith(prefix))
                return l.mid(prefix.size());
        }
        return QStringLiteral("<absent>");
    }

    // Members are built in this order, and later ones take earlier ones as arguments, so the
    // folder must stay first and the controls last.
    TempFolder folder;
    MainIni ini{folder.file(QStringLiteral("Rodavo.ini"))};
    FormatSettings formats;
    TextTable texts;
    ScriptedDialogs dialogs;
    FixedClock clock;
    ErrorReport report{dialogs, texts, formats, clock};
    SettingsEffects effects;
    NoOpener opener;
    SettingsControls controls{ini, formats, report, effects, opener, folder.path()};
};

TEST_F(CostSwitchInterlocks, ATotalOrAllUnticksAndGreysItsParts) {
    const struct {
        const char* whole;
        std::vector<const char*> parts;
    } groups[] = {
        {"Vs5", {"Vs1", "Vs2", "Vs3", "Vs4"}},
        {"Vs10", {"Vs6", "Vs7", "Vs8", "Vs9"}},
    };
    for (const auto& g : groups) {
        // The parts are ticked first; otherwise the checks for unticked parts would pass without
        // any rule at work.
        for (const char* p : g.parts)
            controls.setChecked(p, true);
        controls.setChecked(g.whole, true);
        EXPECT_EQ(stored(g.whole), "1") << g.whole;
        for (const char* p : g.parts) {
            EXPECT_FALSE(controls.checked(p)) << p;
            EXPECT_FALSE(controls.enabled(p)) << p;
            // Expecting "0" and not "<absent>" proves that the forced untick was written to the
            // file.
            EXPECT_EQ(stored(p), "0") << p;
        }
        // Unticking the whole only enables the parts again.
        controls.setChecked(g.whole, false);
        for (const char* p : g.parts) {
            EXPECT_TRUE(controls.enabled(p)) << p;
            EXPECT_FALSE(controls.checked(p)) << p;
        }
        controls.setChecked(g.parts.front(), true);
        EXPECT_TRUE(controls.checked(g.parts.front()));
        EXPECT_FALSE(controls.checked(g.whole));
    }
}

TEST_F(CostSwitchInterlocks, PurchasePriceAndResidualValueExcludeEachOther) {
    controls.setChecked("Vv1", true);
    controls.setChecked("Vv2", true);
    EXPECT_FALSE(controls.checked("Vv1"));
    EXPECT_EQ(stored("Vv1"), "0");
    EXPECT_EQ(stored("Vv2"), "1");
    // Unlike the parts of a group, the switch that lost its tick stays enabled, so the next tick
    // can swap the pair back.
    EXPECT_TRUE(controls.enabled("Vv1"));
    controls.setChecked("Vv1", true);
    EXPECT_FALSE(controls.checked("Vv2"));
    EXPECT_EQ(stored("Vv2"), "0");
    EXPECT_EQ(stored("Vv1"), "1");
}

TEST_F(CostSwitchInterlocks, TheFiguresReadTheSwitchesAsTicked) {
    controls.setChecked("Vf2", true);
    controls.setChecked("Vb1", true);
    const CostSwitches on = costSwitches(controls);
    EXPECT_TRUE(on.Vf2);
    EXPECT_TRUE(on.Vb1);
    // Switches left alone must read false, which would expose a field filled from the wrong
    // switch.
    EXPECT_FALSE(on.Vb2);
    EXPECT_FALSE(on.Vs1);
}

} // namespace
