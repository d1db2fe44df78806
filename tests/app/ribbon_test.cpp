/*
 * Builds the ribbon, its toolbar panel and the left menu from the registered pages and a text
 * table, and checks their names, captions, enabled states, styles, visibility and reported clicks.
 * The page registrations yield the layout, the layout builds a Ribbon or a RibbonPanel, and the
 * text table supplies captions over those of the design. The module rights tie the numbers in a
 * user's module list to ribbon buttons, and the switch members tie buttons to workarea pages, so
 * several tests walk these tables in both directions to find an entry without its partner. Each
 * test makes its own objects, so none depends on another having run.
 */
#include "app/ribbon.h"

#include "app/leftmenu.h"
#include "app/moduletable.h"
#include "app/pages.h"
#include "app/workarea.h"
#include "base/mainini.h"
#include "base/settingskeys.h"
#include "base/texttable.h"
#include "base/translation.h"
#include "support/qtprinters.h"
#include "support/ribbonentries.h"
#include "support/tempfolder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

// The ribbon buttons that do something other than open a page.
bool switchesNoPage(const QString& button) {
    // A name listed here escapes the module switch check, so a new button that opens a page must
    // stay out of this set, and one that opens none must join it.
    static const std::set<QString> others = {
        "btnLogout",    "btnExit",     "mbtn76",        "btnReadme",  "btnEmail",
        "btnUserguide", "mbtn75",      "btnFacebook",   "btnYouTube", "btnWebsite",
        "btnBug",       "btnHelpDesk", "btnSupportPage"};
    return others.count(button) > 0;
}

// Reduces a state map to the names that are on. A name that is off and a name the map lacks look
// the same in the result, so callers check the map's size as well.
std::set<QString> enabledNames(const QMap<QString, bool>& states) {
    std::set<QString> names;
    for (auto it = states.begin(); it != states.end(); ++it) {
        if (it.value())
            names.insert(it.key());
    }
    return names;
}

// The name of the nearest named widget `w` lies in (a tab's row of panes
// lies in a scrolling area, which carries the tab's name).
QString parentName(const QWidget* w) {
    // Starts at the parent, so a widget is not taken for its own container, and a null widget
    // yields an empty name. Names with the "qt_" prefix are Qt's own, such as the viewport of a
    // scrolling area; stopping there would hide the tab's name one step further up.
    for (const QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            return p->objectName();
    }
    return {};
}

TEST(RibbonTest, TheRibbonCarriesTheDesignsNamesAndStates) {
    TextTable texts;
    RibbonPanel panel(ribbonLayout(pageRegistrations()), texts);
    Ribbon& r = *panel.maintoolbar;
    EXPECT_EQ(panel.objectName(), QStringLiteral("pnlToolbar"));
    EXPECT_EQ(r.objectName(), QStringLiteral("maintoolbar"));
    EXPECT_TRUE(panel.isAncestorOf(&r));

    // Tab names are compared as an ordered list, so a tab that moved fails as surely as one that
    // is missing.
    QStringList tabs;
    for (int i = 0; i < r.count(); ++i)
        tabs << r.widget(i)->objectName();
    EXPECT_EQ(tabs, (QStringList{"spktab1", "spktab2", "spktab3", "spktab4", "spktab5", "spktab6",
                                 "SpkTab7"}));

    // Each item is paired with its nearest named container: a pane with its tab, a button with its
    // pane. For example, btnConsumptions must lie in SpkPane3, which itself must lie in spktab2.
    const struct {
        const char* item;
        const char* within;
    } places[] = {
        {"spkpanel18", "spktab2"}, {"SpkPane3", "spktab2"},     {"spkpanel19", "spktab4"},
        {"SpkPane1", "SpkTab7"},   {"btnLogout", "spkpanel1"},  {"btnConsumptions", "SpkPane3"},
        {"mbtn48", "spkpanel13"},  {"mbtn76", "spkpanel16"},    {"btnFleet", "spkpanel10"},
        {"mbtn24", "spkpanel11"},  {"btnHelpDesk", "SpkPane1"}, {"mbtn39", "spkpanel19"},
    };
    for (const auto& p : places) {
        const QString item = QLatin1String(p.item);
        // The name is tried as a button first and as a pane only if there is no such button, so
        // one table can hold both kinds.
        QWidget* w = r.button(item) ? static_cast<QWidget*>(r.button(item)) : r.pane(item);
        ASSERT_NE(w, nullptr) << p.item;
        EXPECT_EQ(parentName(w), QLatin1String(p.within)) << p.item;
    }

    // The design leaves these for the login to enable.
    const std::set<QString> off = {
        "btnLogout", "mbtn1",  "mbtn2",  "mbtn3",  "mbtn13", "mbtn5",  "mbtn11", "mbtn12", "mbtn21",
        "mbtn4",     "mbtn30", "mbtn43", "mbtn33", "mbtn34", "mbtn36", "mbtn37", "mbtn44", "mbtn46",
        "mbtn32",    "mbtn35", "mbtn17", "mbtn16", "mbtn18", "mbtn40", "mbtn42", "mbtn38", "mbtn41",
        "mbtn14",    "mbtn22", "mbtn23", "mbtn15", "mbtn45", "mbtn20"};
    // Collecting the disabled names and comparing whole sets catches both a button that is wrongly
    // enabled and one that is wrongly disabled.
    std::set<QString> disabled;
    for (const QString& name : r.buttonNames()) {
        ASSERT_NE(r.button(name), nullptr) << name.toStdString();
        if (!r.button(name)->isEnabled())
            disabled.insert(name);
    }
    EXPECT_EQ(disabled, off);
    EXPECT_EQ(r.buttonNames().size(), 59);

    // The toolbar area beside the ribbon.
    EXPECT_EQ(panel.lbactivemodule->objectName(), QStringLiteral("lbactivemodule"));
    EXPECT_EQ(panel.lbactivemodule->text(), QStringLiteral("Main"));
    EXPECT_FALSE(panel.vehicle->isEnabled());
    // The panel is not shown in this test, so isVisible() would be false for all its children.
    // isHidden() tells whether the widget itself was hidden.
    EXPECT_TRUE(panel.hidevehicle->isHidden());
    EXPECT_TRUE(panel.mesimg->isHidden());
    EXPECT_TRUE(panel.alarm->isHidden());
    EXPECT_EQ(panel.mesimg->toolTip(), QStringLiteral("Message arrived"));
    EXPECT_EQ(panel.alarm->toolTip(), QStringLiteral("Due item"));
    EXPECT_EQ(panel.toolbarpicture->objectName(), QStringLiteral("toolbarpicture"));
    // Finding the widgets by name proves that they carry these object names and belong to the
    // panel's tree, which the member pointers alone would not show.
    for (const char* name : {"vehicle", "hidevehicle", "mesimg", "alarm"})
        EXPECT_NE(panel.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
}

// Goes from the ribbon to the switch table, from the module rights to the ribbon, and then from
// each switch to its page in a real workarea.
TEST(RibbonTest, EveryButtonThatOpensAPageHasAModuleSwitch) {
    TextTable texts;
    Ribbon r(ribbonLayout(pageRegistrations()), texts);
    std::set<QString> switching;
    for (const QString& name : r.buttonNames()) {
        if (switchesNoPage(name))
            continue;
        const SwitchMember* m = findSwitchMember(name);
        ASSERT_NE(m, nullptr) << name.toStdString();
        EXPECT_EQ(QLatin1String(m->button), name);
        switching.insert(name);
    }
    // The ribbon has 59 buttons and switchesNoPage() names 13 of them, which leaves 46. A new
    // ribbon button changes this count whichever way it is classed, or the total of 59 in the test
    // above.
    EXPECT_EQ(switching.size(), 46u); // 45 of the table and Consumptions
    for (const ModuleRight& right : moduleRights())
        EXPECT_NE(r.button(QLatin1String(right.ribbonButton)), nullptr) << right.ribbonButton;

    // The page a switch selects is the one its key names.
    Workarea workarea(workareaPages(pageRegistrations()));
    // btnOldTireModule has a switch but is excused from being one of the ribbon's page buttons.
    // Its caption button, page and key are still checked like those of the other switches.
    for (const SwitchMember& m : switchMembers()) {
        SCOPED_TRACE(m.button);
        if (QLatin1String(m.button) != QLatin1String("btnOldTireModule")) {
            EXPECT_TRUE(switching.count(QLatin1String(m.button)));
        }
        EXPECT_NE(r.button(QLatin1String(m.captionButton)), nullptr);
        // The index is checked with ASSERT because the next line dereferences the widget found at
        // it.
        ASSERT_LT(m.pageIndex, workarea.count());
        EXPECT_EQ(workarea.widget(m.pageIndex)->objectName(), QLatin1String(m.page));
        EXPECT_NE(findPageKey(QLatin1String(m.key)), nullptr);
    }
}

// The numbers are what the users' stored module lists hold: each names one
// button, and no page opens without one.
TEST(ModuleRights, EveryStoredNumberHasItsButtonAndEverySwitchItsRight) {
    // The accepted numbers are these 9 single ones, the 15 from 10 to 24 and the 23 from 30 to 52,
    // 47 in all. Stored lists refer to them, so renumbering a right would change what existing
    // users may open.
    std::vector<int> expected = {1, 2, 3, 4, 5, 25, 26, 74, 76};
    for (int n = 10; n <= 24; ++n)
        expected.push_back(n);
    for (int n = 30; n <= 52; ++n)
        expected.push_back(n);
    // Only the expected numbers are sorted. The rights are compared in the order the table gives
    // them, so the table itself must be in ascending order.
    std::sort(expected.begin(), expected.end());
    std::vector<int> numbers;
    std::set<QString> buttons;
    for (const ModuleRight& right : moduleRights()) {
        numbers.push_back(right.number);
        // insert() reports false for a name already in the set, so a button that is given two
        // numbers fails here.
        EXPECT_TRUE(buttons.insert(QLatin1String(right.ribbonButton)).second) << right.ribbonButton;
    }
    EXPECT_EQ(numbers, expected);
    EXPECT_TRUE(moduleTable().problems().isEmpty())
        << moduleTable().problems().join(u'\n').toStdString();
    // A switch finds its right through its caption button, which need not be the button that
    // carries the switch.
    for (const SwitchMember& m : switchMembers())
        EXPECT_NE(findModuleRight(QLatin1String(m.captionButton)), nullptr) << m.button;
}

TEST(ModuleButtonStates, EveryButtonOfTheTableIsSetOnOrOff) {
    std::set<QString> allRibbon;
    for (const ModuleRight& m : moduleRights())
        allRibbon.insert(QString::fromLatin1(m.ribbonButton));
    const std::set<QString> allLeft = {"leftsettings", "leftreminder", "leftfuel", "leftexpense",
                                       "leftservice"};
    // A number counts only between commas: ",4," enables mbtn4, while a bare "4" enables nothing.
    // An empty list gives a user who is no administrator a small default set, and an administrator
    // gets everything whatever the list says. Numbers without a right, such as 6 and 99, are
    // ignored.
    const struct {
        const char* modules;
        bool admin;
        std::set<QString> ribbon; // enabled; "*" for all
        std::set<QString> left;
    } cases[] = {
        {",4,", true, {"*"}, {"*"}},
        {"", true, {"*"}, {"*"}},
        {",4,", false, {"mbtn4"}, {}},
        {",1,4,30,", false, {"mbtn1", "mbtn4", "mbtn30"}, {}},
        {"4", false, {}, {}},
        {"", false, {"mbtn2", "mbtn4", "mbtn5", "mbtn14"}, {"leftsettings"}},
        {",20,", false, {"mbtn20"}, {"leftreminder"}},
        {",31,", false, {"mbtn31"}, {"leftfuel"}},
        {",32,38,25,49,",
         false,
         {"mbtn32", "mbtn38", "btnSearch", "btnFleet"},
         {"leftexpense", "leftservice"}},
        {",6,99,", false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.modules) + (c.admin ? " admin" : ""));
        const ModuleButtons b = moduleButtonStates(QString::fromLatin1(c.modules), c.admin);
        // Every button must be in the map, on or off. enabledNames() drops the ones that are off,
        // so without the two size checks a button left out of the map would pass as disabled.
        EXPECT_EQ(b.ribbon.size(), 47);
        EXPECT_EQ(b.left.size(), 5);
        // "*" stands for the whole set, taken from the module table for the ribbon and from the
        // fixed list above for the left menu.
        EXPECT_EQ(enabledNames(b.ribbon), c.ribbon.contains("*") ? allRibbon : c.ribbon);
        EXPECT_EQ(enabledNames(b.left), c.left.contains("*") ? allLeft : c.left);
    }
}

TEST(RibbonTest, CaptionsComeFromTheTextTableAndTheDesign) {
    TextTable texts;
    // The text entry's number is not always the control's: the text of mbtn54_1 has to appear on
    // mbtn48. The table is filled before the ribbon is built, so the constructor already shows
    // these texts.
    texts.replace({{TextTable::fullName("mbtn31_1"), QStringLiteral("Kraftstoff")},
                   {TextTable::fullName("spktab_3"), QStringLiteral("Fahrzeug")},
                   {TextTable::fullName("spkpanel_11"), QStringLiteral("Treibstoff")},
                   {TextTable::fullName("mbtn54_1"), QStringLiteral("Bewegungen")}});
    Ribbon r(ribbonLayout(pageRegistrations()), texts);
    const std::vector<Caption> captions = ribbonCaptions(ribbonLayout(pageRegistrations()), texts);
    // Checks that the ribbon shows what ribbonCaptions() computes for each control it lists. The
    // items in the design table below take their captions from the layout instead.
    for (const Caption& c : captions)
        EXPECT_EQ(r.caption(c.control), c.text) << c.control.toStdString();
    EXPECT_EQ(r.caption(QStringLiteral("mbtn48")), QStringLiteral("Bewegungen"));
    EXPECT_EQ(r.caption(QStringLiteral("spktab3")), QStringLiteral("Fahrzeug"));

    const struct {
        const char* item;
        const char* design;
    } design[] = {
        {"SpkTab7", "Support"},
        {"SpkPane1", "Support"},
        {"SpkPane3", "Extra's"},
        {"btnSearch", "Search"},
        {"btnComparison", "Comparison"},
        {"btnConsumptions", "Consumptions"},
        {"mbtn74", "Online Data"},
        {"btnFleet", "Fleet"},
        {"btnTravelOrder", "Travel Order"},
        {"btnReports", "Fuel Content"},
        {"mbtn76", "Certificate"},
        {"btnYouTube", "YouTube Videos"},
        {"btnHelpDesk", "Help Desk - create a Ticket"},
    };
    for (const auto& d : design)
        EXPECT_EQ(r.caption(QLatin1String(d.item)), QLatin1String(d.design)) << d.item;

    // Translated design captions reach only the items the text table leaves
    // alone, and an item the next language lacks is English again.
    DesignCaptions german;
    // A translation can be found by item name, as for btnFleet, or by the English design text, as
    // for btnSearch through "Search". mbtn31 is offered both "Tanken" by name and "Sprit" by text,
    // but must keep "Kraftstoff" from the text table.
    german.byName = {{QStringLiteral("btnFleet"), QStringLiteral("Flotte")},
                     {QStringLiteral("SpkTab7"), QStringLiteral("Hilfe")},
                     {QStringLiteral("mbtn31"), QStringLiteral("Tanken")}};
    german.byText = {{QStringLiteral("Search"), QStringLiteral("Suche")},
                     {QStringLiteral("Fuel"), QStringLiteral("Sprit")}};
    r.applyDesignCaptions(german);
    EXPECT_EQ(r.caption(QStringLiteral("btnFleet")), QStringLiteral("Flotte"));
    EXPECT_EQ(r.caption(QStringLiteral("SpkTab7")), QStringLiteral("Hilfe"));
    EXPECT_EQ(r.caption(QStringLiteral("btnSearch")), QStringLiteral("Suche"));
    EXPECT_EQ(r.caption(QStringLiteral("mbtn31")), QStringLiteral("Kraftstoff"));
    // An empty set of translations has to bring the English back, so the ribbon must still know
    // the design captions after it has shown translated ones.
    r.applyDesignCaptions({});
    EXPECT_EQ(r.caption(QStringLiteral("btnSearch")), QStringLiteral("Search"));
    EXPECT_EQ(r.caption(QStringLiteral("btnFleet")), QStringLiteral("Fleet"));
    EXPECT_EQ(r.caption(QStringLiteral("SpkTab7")), QStringLiteral("Support"));

    // The table's defaults reach the ribbon through applyCaptions(), which replaces the texts set
    // at the start of the test.
    texts.resetToDefaults();
    r.applyCaptions(texts);
    EXPECT_EQ(r.caption(QStringLiteral("mbtn31")), QStringLiteral("Fuel"));
    EXPECT_EQ(r.caption(QStringLiteral("spkpanel11")), QStringLiteral("Fuel"));
    // An unknown item yields an empty caption. QString compares null and empty as equal, so this
    // does not tell the two apart.
    EXPECT_EQ(r.caption(QStringLiteral("no such item")), QString());
}

TEST(RibbonTest, TheStyleListPicksTheStyleAndIsStored) {
    TempFolder folder;
    MainIni ini(folder.file(QStringLiteral("Rodavo.ini")));
    TextTable texts;
    Ribbon r(ribbonLayout(pageRegistrations()), texts);
    EXPECT_EQ(r.ribbonStyle(), RibbonStyle::Office2007Silver);

    // The first case differs from the starting style, so a change that did nothing would fail at
    // once. Index 1 comes last because the check after the loop expects Office2007Silver to be the
    // style in force.
    const struct {
        int index;
        RibbonStyle style;
    } cases[] = {
        {3, RibbonStyle::MetroDark},        {4, RibbonStyle::MetroLight},
        {0, RibbonStyle::Office2007Blue},   {2, RibbonStyle::Office2007SilverTurquoise},
        {1, RibbonStyle::Office2007Silver},
    };
    std::set<QString> sheets;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // One call both applies the style and stores its index in the settings, and the lines
        // below check the two effects separately.
        r.toolbarstyleChange(c.index, ini);
        EXPECT_EQ(r.ribbonStyle(), c.style);
        EXPECT_EQ(ini.get(keys::ToolbarStyle), c.index);
        sheets.insert(r.styleSheet());
    }
    EXPECT_EQ(sheets.size(), 5u); // each style looks different

    // Indexes outside the list keep the style there is.
    EXPECT_FALSE(r.applyToolbarStyle(9));
    EXPECT_EQ(r.ribbonStyle(), RibbonStyle::Office2007Silver);
    // Moving to index 3 first shows that a refused index keeps the current style, MetroDark, and
    // does not fall back to the default.
    EXPECT_TRUE(r.applyToolbarStyle(3));
    EXPECT_FALSE(r.applyToolbarStyle(-1));
    EXPECT_EQ(r.ribbonStyle(), RibbonStyle::MetroDark);
}

TEST(RibbonTest, ButtonsAndPanesAreHiddenOneByOne) {
    TextTable texts;
    Ribbon r(ribbonLayout(pageRegistrations()), texts);
    for (const char* item : {"mbtn47", "spkpanel18", "SpkPane3", "btnFleet"})
        r.setItemVisible(QLatin1String(item), false);
    // Unknown and empty names must be accepted without effect, so callers need not check a name
    // before hiding it.
    r.setItemVisible(QStringLiteral("no such item"), false);
    r.setItemVisible(QString(), false);
    for (const char* item : {"mbtn47", "spkpanel18", "SpkPane3", "btnFleet"})
        EXPECT_FALSE(r.itemVisible(QLatin1String(item))) << item;
    // An item's visibility is its own, not that of its surroundings: btnConsumptions lies in the
    // hidden SpkPane3 and still counts as visible. Nor does hiding btnFleet hide spkpanel10, the
    // pane it lies in.
    for (const char* item : {"mbtn31", "btnConsumptions", "spkpanel10", "btnTravelOrder"})
        EXPECT_TRUE(r.itemVisible(QLatin1String(item))) << item;
    r.setItemVisible(QStringLiteral("btnFleet"), true);
    EXPECT_TRUE(r.itemVisible(QStringLiteral("btnFleet")));
}

TEST(RibbonTest, ClicksAreReportedByName) {
    TextTable texts;
    RibbonPanel panel(ribbonLayout(pageRegistrations()), texts);
    QStringList clicked;
    QObject::connect(&panel, &RibbonPanel::buttonClicked,
                     [&](const QString& name) { clicked << name; });
    // click() does nothing on a disabled button, so mbtn30 is reported once, after it has been
    // enabled, although it is clicked twice.
    panel.button(QStringLiteral("btnFleet"))->click();
    panel.button(QStringLiteral("mbtn30"))->click(); // disabled until the login
    panel.button(QStringLiteral("mbtn30"))->setEnabled(true);
    panel.button(QStringLiteral("mbtn30"))->click();
    // The message and alarm buttons lie beside the ribbon but report through the same signal, and
    // the panel's button() finds them by name too. They start hidden, which does not matter here
    // because click() only requires an enabled button.
    panel.mesimg->click();
    panel.button(QStringLiteral("alarm"))->click();
    EXPECT_EQ(clicked, (QStringList{"btnFleet", "mbtn30", "mesimg", "alarm"}));

    // The apostrophe must come back as typed, with no quoting added. The field starts disabled,
    // but setText() works on a disabled field.
    panel.vehicle->setText(QStringLiteral("O'Brien's car"));
    EXPECT_EQ(panel.currentVehicle(), QStringLiteral("O'Brien's car"));
    panel.setVehicleCovered(true);
    EXPECT_FALSE(panel.hidevehicle->isHidden());
    panel.setVehicleCovered(false);
    EXPECT_TRUE(panel.hidevehicle->isHidden());
}

TEST(LeftMenuTest, TheColumnOfShortcuts) {
    LeftMenu menu;
    EXPECT_EQ(menu.objectName(), QStringLiteral("leftpanel"));
    EXPECT_EQ(menu.width(), 48);
    // The rows are in the order of the column. The five shortcuts that follow the module rights
    // start disabled, and so does leftlogout; the rest can be used at once.
    const struct {
        const char* name;
        const char* hint;
        bool enabled;
    } buttons[] = {
        {"lefthome", "Home", true},
        {"leftsettings", "Settings", false},
        {"leftfuel", "Fuel", false},
        {"leftservice", "Service", false},
        {"leftexpense", "Expense", false},
        {"leftreminder", "Reminder", false},
        {"leftyoutube", "YoutTube Videos", true},
        {"dbfleetbookingnote", "Facebook Page", true},
        {"leftlogout", "Logout", false},
        {"leftexit", "Exit", true},
    };
    QStringList order;
    // Qt lists direct children in the order they were added, so the comparison with the expected
    // names checks the sequence and also finds a button missing from the table above.
    for (QToolButton* b : menu.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        order << b->objectName();
    QStringList expected;
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        expected << QLatin1String(b.name);
        QToolButton* button = menu.button(QLatin1String(b.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), QLatin1String(b.hint));
        EXPECT_EQ(button->isEnabled(), b.enabled);
        EXPECT_EQ(button->size(), QSize(38, 38));
        EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(order, expected);

    QStringList clicked;
    QObject::connect(&menu, &LeftMenu::buttonClicked,
                     [&](const QString& name) { clicked << name; });
    menu.button(QStringLiteral("lefthome"))->click();
    menu.button(QStringLiteral("leftexit"))->click();
    EXPECT_EQ(clicked, (QStringList{"lefthome", "leftexit"}));
}

} // namespace

TEST(RibbonTest, AnAmpersandInACaptionIsShownNotTakenAsAShortcut) {
    TextTable texts;
    RibbonPanel panel(ribbonLayout(pageRegistrations()), texts);
    Ribbon& ribbon = *panel.maintoolbar;
    // caption() returns the plain text, while the tab's own text doubles the ampersand. Qt takes a
    // single "&" in a tab text as the mark of a shortcut key and draws "&&" as one ampersand.
    EXPECT_EQ(ribbon.caption(QStringLiteral("spktab5")), QStringLiteral("Calculators & Reports"));
    EXPECT_EQ(ribbon.tabText(ribbon.indexOf(ribbon.tab(QStringLiteral("spktab5")))),
              QStringLiteral("Calculators && Reports"));
}

TEST(RibbonTest, GermanCaptionsFitTheirButtonsOnTheSmallestScreen) {
    TextTable texts;
    // The language files are found through the environment variable RODAVO_SOURCE_DIR, which must
    // be set for this test. The call fills the text table and returns the translated design
    // captions, so it has to come before the panel is built.
    const auto german = switchLanguage(
        texts, qEnvironmentVariable("RODAVO_SOURCE_DIR") + QStringLiteral("/resources"),
        QStringLiteral("de"));
    ASSERT_TRUE(german.has_value());
    RibbonPanel panel(ribbonLayout(pageRegistrations()), texts);
    panel.applyDesignCaptions(*german);
    // A layout does not shrink below its minimum, so a wider minimum would make the resize to 1280
    // meaningless for the checks below.
    EXPECT_LE(panel.minimumSizeHint().width(), 1280);
    panel.resize(1280, panel.sizeHint().height());
    panel.show();
    Ribbon& r = *panel.maintoolbar;
    for (int t = 0; t < r.count(); ++t) {
        r.setCurrentIndex(t);
        // A tab's page gets its final geometry only once it is current and the pending layout
        // events have run. Without this, the widths and positions below could be those from before
        // the layout.
        QApplication::processEvents();
        const QList<QToolButton*> buttons = r.widget(t)->findChildren<QToolButton*>();
        for (const QToolButton* b : buttons) {
            SCOPED_TRACE(b->objectName().toStdString());
            // A long caption may take two lines, broken at a blank or after
            // a hyphen; each of its words fits the button.
            static const QRegularExpression breaks(QStringLiteral("(?<=-)|\\s"));
            // The pattern also splits at the empty place after a hyphen, so the hyphen stays with
            // the word before it: "Online-Daten neu" gives "Online-", "Daten" and "neu". Each part
            // is measured in the button's own font.
            for (const QString& word : b->text().split(breaks, Qt::SkipEmptyParts))
                EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(word))
                    << b->text().toStdString();
            // The point at x = width is the button's right edge. Mapped to the panel, it must not
            // pass 1280, or the button would be cut off on that screen.
            EXPECT_LE(b->mapTo(&panel, QPoint(b->width(), 0)).x(), 1280);
            for (const QToolButton* other : buttons)
                if (other != b && other->parentWidget() == b->parentWidget()) {
                    // geometry() is relative to the parent, so only buttons with the same parent
                    // can be compared this way.
                    EXPECT_FALSE(b->geometry().intersects(other->geometry()))
                        << other->objectName().toStdString();
                }
        }
    }
}

TEST(RibbonCaptions, RibbonControlsTakeTheirEntries) {
    // With every entry's text set to its own id, a caption shows which entry
    // the control takes.
    TextTable texts;
    QHash<QString, QString> byId;
    for (const TextTable::Entry& e : texts.entries())
        byId.insert(TextTable::fullName(e.id), QString::fromLatin1(e.id));
    texts.replace(byId);

    const std::vector<Caption> ribbon = ribbonCaptions(ribbonLayout(pageRegistrations()), texts);
    std::set<QString> controls;
    std::set<QString> used;
    const QRegularExpression numbered(QStringLiteral("^(spktab|spkpanel)([0-9]+)$"));
    // These controls do not follow the usual rule of lower-case name plus "_1". By that rule
    // mbtn48 would take mbtn48_1, but that entry belongs to btnReadme, and mbtn48 takes mbtn54_1.
    const QHash<QString, QString> differs{
        {QStringLiteral("mbtn48"), QStringLiteral("mbtn54_1")},
        {QStringLiteral("btnReadme"), QStringLiteral("mbtn48_1")},
        {QStringLiteral("btnEmail"), QStringLiteral("mbtn49_1")},
        {QStringLiteral("btnWebsite"), QStringLiteral("mbtn51_1")},
        {QStringLiteral("btnBug"), QStringLiteral("mbtn52_1")}};
    for (std::size_t i = 0; i < ribbon.size(); ++i) {
        const Caption& c = ribbon[i];
        SCOPED_TRACE(c.control.toStdString());
        // Neither a control nor a text entry may occur twice, and the count at the end relies on
        // this one-to-one pairing.
        EXPECT_TRUE(controls.insert(c.control).second);
        EXPECT_TRUE(used.insert(c.text).second);
        const auto m = numbered.match(c.control);
        // A numbered tab or pane gets an underscore before its number, so spkpanel11 takes
        // spkpanel_11. Other controls take their listed exception or the usual rule, so mbtn31
        // takes mbtn31_1.
        const QString entry =
            m.hasMatch() ? m.captured(1) + QLatin1Char('_') + m.captured(2)
                         : differs.value(c.control, c.control.toLower() + QStringLiteral("_1"));
        EXPECT_EQ(c.text, entry);
        // Tabs first, then panes, then buttons.
        const int group = c.control.startsWith(QStringLiteral("spktab"))     ? 0
                          : c.control.startsWith(QStringLiteral("spkpanel")) ? 1
                                                                             : 2;
        // Positions 0 to 5 hold the six tabs, 6 to 23 the eighteen panes, and the buttons follow
        // from 24 on.
        EXPECT_EQ(group, i < 6 ? 0 : i < 24 ? 1 : 2);
    }
    // Every ribbon entry of the table captions some control.
    std::size_t ribbonEntries = 0;
    // Checks the reverse direction: a ribbon entry must be used exactly once, and an entry meant
    // for some other part of the window not at all.
    for (const TextTable::Entry& e : texts.entries()) {
        if (isRibbonEntry(e.id))
            ++ribbonEntries;
        EXPECT_EQ(used.count(QString::fromLatin1(e.id)), isRibbonEntry(e.id) ? 1u : 0u)
            << e.id.toStdString();
    }
    EXPECT_EQ(ribbonEntries, ribbon.size());
    // Ribbon items that keep their design captions are not listed.
    for (const char* name : {"btnReports", "btnSearch", "btnComparison", "mbtn74", "mbtn76",
                             "SpkTab7", "btnYouTube", "btnHelpDesk"})
        EXPECT_EQ(controls.count(QString::fromLatin1(name)), 0u) << name;
}

TEST(RibbonCaptions, RibbonShowsTheTableWhereTheDesignDiffers) {
    const TextTable texts;
    QHash<QString, QString> byControl;
    for (const Caption& c : ribbonCaptions(ribbonLayout(pageRegistrations()), texts))
        byControl.insert(c.control, c.text);
    const QHash<QString, QString> expected{
        {QStringLiteral("spktab1"), QStringLiteral("Application")},
        {QStringLiteral("spkpanel14"), QStringLiteral("Maintenance")},
        {QStringLiteral("mbtn39"), QStringLiteral("Recurring Tasks")},
        {QStringLiteral("mbtn41"), QStringLiteral("Workorder")},
        {QStringLiteral("mbtn48"), QStringLiteral("Movements")},
        {QStringLiteral("mbtn75"), QStringLiteral("Official Facebook page")},
        {QStringLiteral("btnReadme"), QStringLiteral("Readme file")},
        {QStringLiteral("btnBug"), QStringLiteral("Report bug")},
        {QStringLiteral("btnFacebook"), QStringLiteral("Closed Facebook Group")},
    };
    // value() returns an empty string for a control that is not in the map, so a missing caption
    // fails with the control's name and not only a wrong one.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(byControl.value(it.key()), it.value()) << it.key().toStdString();
}
