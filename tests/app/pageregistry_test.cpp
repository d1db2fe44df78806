#include "app/moduletable.h"
#include "app/pagecontrols.h"
#include "app/pages.h"
#include "app/workarea.h"
#include "core/exceptions.h"
#include "fuel/fueldatasets.h"
#include "fuel/fuelpage.h"
#include "masterdata/documentpage.h"
#include "services/partsusedpage.h"
#include "support/qtprinters.h"
#include "support/windowtest.h"
#include "ui/gridcolours.h"
#include "ui/gridsort.h"
#include "ui/recordpage.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QListWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

namespace {

PageRegistration& registration(std::vector<PageRegistration>& pages, const char* page) {
    const auto it = std::find_if(pages.begin(), pages.end(), [&](const PageRegistration& r) {
        return r.page == QLatin1String(page);
    });
    if (it == pages.end())
        throw std::invalid_argument(page);
    return *it;
}

// The registration without its buttons, module-table rows and declaration,
// at the place after the last of `pages` (the Main and Settings pages and
// the registered ones).
PageRegistration bareCopy(std::vector<PageRegistration>& pages, const char* page) {
    PageRegistration copy = registration(pages, page);
    copy.place = {static_cast<int>(pages.size()) + 2, "Copy"};
    copy.declaration = nullptr;
    copy.datasets.clear();
    copy.buttons.clear();
    copy.ribbon.clear();
    copy.switches.clear();
    copy.pageKeys.clear();
    copy.homeHandlers.clear();
    return copy;
}

using PageRegistryTest = WindowTest;

TEST_F(PageRegistryTest, TheWindowBuildsEveryRegisteredPageInItsPlace) {
    Tmainfrm& w = start();
    const std::vector<PageRegistration> pages = pageRegistrations();
    EXPECT_EQ(pageRegistryProblems(pages), QStringList{});
    EXPECT_NO_THROW(checkPageRegistry(pages));
    for (const PageRegistration& r : pages) {
        SCOPED_TRACE(r.page.toStdString());
        QWidget* page = w.builtPage(r.page);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(w.workarea->page(r.page), page);
        EXPECT_EQ(w.workarea->indexOf(page), r.place.index);
        EXPECT_EQ(w.workarea->caption(r.place.index), QLatin1String(r.place.caption));
        for (const QString& home : r.homeButtons)
            EXPECT_NE(page->findChild<QAbstractButton*>(home), nullptr) << home.toStdString();
    }
}

// The window's own pages and the registered ones fill the places of
// workarea once each, and their buttons the places of the ribbon's panes; a
// place given twice, left empty or outside the area, a pane the ribbon lacks
// and a module without its button are named; so are the places of the left
// menu and a left-menu button that runs no switch.
TEST(PagePlaces, EachPageAndRibbonButtonHasAPlaceOfItsOwn) {
    QStringList problems;
    const std::vector<WorkareaPage> places = workareaPages(pageRegistrations(), &problems);
    EXPECT_EQ(problems, QStringList{});
    ASSERT_EQ(places.size(), 48u);
    const struct {
        std::size_t index;
        const char* name;
        const char* caption;
    } fixed[] = {{0, "tab0", "Main"},
                 {5, "tab5", "Settings"},
                 {7, "tab8", "Message"}, // the Message page stands before the About page
                 {8, "tab7", "About"},
                 {30, "tb30", "Parts Used"},
                 {47, "TabSheet81", "Consumptions"}};
    for (const auto& f : fixed) {
        EXPECT_EQ(places[f.index].name, QLatin1String(f.name));
        EXPECT_EQ(places[f.index].caption, QLatin1String(f.caption));
    }

    const struct {
        QStringList expected;
        std::function<void(std::vector<PageRegistration>&)> mutate;
    } cases[] = {
        {{"page tab37 has place -1, outside workarea's 48 pages",
          "place 37 of workarea holds no page"},
         [](auto& pages) { registration(pages, "tab37").place = {}; }},
        {{"place 2 of workarea is given to tab2 and tab37", "place 37 of workarea holds no page"},
         [](auto& pages) { registration(pages, "tab37").place.index = 2; }},
        {{"place 5 of workarea is given to tab5 and tab37", "place 37 of workarea holds no page"},
         [](auto& pages) { registration(pages, "tab37").place.index = 5; }},
        {{"page tab37 has place 48, outside workarea's 48 pages",
          "place 37 of workarea holds no page"},
         [](auto& pages) { registration(pages, "tab37").place.index = 48; }},
        // The ribbon: mbtn24 stands second in the Fuel pane, after mbtn31;
        // mbtn13 fourth in the Configuration pane, where the window's own
        // mbtn2 stands second.
        {{"place 1 of spkpanel11 is given to mbtn31 and mbtn24",
          "module 24 has no ribbon button mbtn24"},
         [](auto& pages) { registration(pages, "tab37").ribbon.front().slot = 1; }},
        {{"place 2 of spkpanel2 is given to mbtn2 and mbtn13",
          "module 13 has no ribbon button mbtn13"},
         [](auto& pages) { registration(pages, "tab23").ribbon.front().slot = 2; }},
        {{"ribbon button mbtn24 stands in spkpanel99, no pane of the ribbon",
          "module 24 has no ribbon button mbtn24"},
         [](auto& pages) { registration(pages, "tab37").ribbon.front().pane = "spkpanel99"; }},
        {{"module 24 has no ribbon button mbtn24"},
         [](auto& pages) { registration(pages, "tab37").ribbon.clear(); }},
        {{"ribbon button mbtn31 is registered twice"},
         [](auto& pages) {
             registration(pages, "tab37").ribbon.push_back(registration(pages, "tab2").ribbon[0]);
         }},
        // The left menu: Home and Settings take places 0 and 1, the Fuel,
        // Service, Expense and Reminder buttons 2 to 5.
        {{"place 2 of the left menu holds no button",
          "place 3 of the left menu is given to leftfuel and leftservice"},
         [](auto& pages) { registration(pages, "tab2").leftMenu.front().slot = 3; }},
        {{"place 1 of the left menu is the window's, not leftreminder's"},
         [](auto& pages) { registration(pages, "tab18").leftMenu.front().slot = 1; }},
        {{"leftexpense runs mbtn99, which is no switch"},
         [](auto& pages) { registration(pages, "tab10").leftMenu.front().runs = "mbtn99"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.join(QLatin1Char('|')).toStdString());
        std::vector<PageRegistration> pages = pageRegistrations();
        c.mutate(pages);
        EXPECT_EQ(pageRegistryProblems(pages), c.expected);
        EXPECT_THROW(checkPageRegistry(pages), EInvalidOperation);
    }
}

// The Administration page lists each module right by the caption of its
// ribbon button, whether the text table or the design gives it.
TEST_F(PageRegistryTest, TheModuleListShowsEachModuleByItsRibbonCaption) {
    Tmainfrm& w = start();
    login();
    clickRibbon("mbtn1");
    auto* modules = w.findChild<QListWidget*>(QStringLiteral("lbUserModules"));
    ASSERT_NE(modules, nullptr);
    ASSERT_EQ(modules->count(), static_cast<int>(moduleRights().size()));
    std::map<int, QString> shown;
    for (int i = 0; i < modules->count(); ++i) {
        const QString text = modules->item(i)->text();
        EXPECT_FALSE(text.contains(QLatin1String("btn"))) << text.toStdString();
        shown[modules->item(i)->data(Qt::UserRole).toInt()] = text;
    }
    EXPECT_EQ(shown[31], QStringLiteral("31 Fuel"));
    EXPECT_EQ(shown[48], QStringLiteral("48 Movements"));   // the entry of another name
    EXPECT_EQ(shown[74], QStringLiteral("74 Online Data")); // the design caption
    EXPECT_EQ(shown[49], QStringLiteral("49 Fleet"));
}

// Each mutation of the real registrations is found, by the line that names it.
TEST_F(PageRegistryTest, TheCheckNamesEachMistakeOfTheRegistrations) {
    const struct {
        const char* expected;
        std::function<void(std::vector<PageRegistration>&)> mutate;
    } cases[] = {
        {"page tab99 is no module page",
         [](auto& pages) {
             pages.push_back(bareCopy(pages, "tab21"));
             pages.back().page = QStringLiteral("tab99");
         }},
        {"btnHome99 of page tab2 leads to no Home handler",
         [](auto& pages) { registration(pages, "tab2").homeButtons << "btnHome99"; }},
        {"page tab4 has no Home button",
         [](auto& pages) { registration(pages, "tab4").homeButtons.clear(); }},
        {"button mbtn76 is registered twice",
         [](auto& pages) {
             PageButton copy = registration(pages, "tab35").buttons.front();
             copy.module = 0;
             registration(pages, "tab7").buttons.push_back(copy);
         }},
        // One module right given by two buttons.
        {"module 31 is registered twice",
         [](auto& pages) { registration(pages, "tab37").switches.front().module = 31; }},
        {"page tab1 is registered twice",
         [](auto& pages) { pages.push_back(bareCopy(pages, "tab1")); }},
        // A dataset owned by two pages, or by a page and the data module.
        {"dataset tblFuel is registered twice",
         [](auto& pages) { registration(pages, "tab37").datasets.push_back(&fuel::tblFuel); }},
        {"dataset tblVehicle is registered twice",
         [](auto& pages) {
             static constexpr DatasetDefinition vehicles{"tblVehicle", "SELECT * FROM VEHICLE",
                                                         "VEHICLE"};
             registration(pages, "tab37").datasets.push_back(&vehicles);
         }},
        {"page tab14 has nothing that creates it",
         [](auto& pages) { registration(pages, "tab14").create = nullptr; }},
        // The rows of the module table a page registers.
        {"settings is registered twice",
         [](auto& pages) {
             registration(pages, "tab21").pageKeys.push_back({"settings", "btnHome4"});
         }},
        {"btnHome35Click is registered twice",
         [](auto& pages) {
             registration(pages, "tab21")
                 .homeHandlers.push_back(
                     moduledef::leaveOnlyHome("btnHome35Click", {"btnHome35", "btnHome36"}));
         }},
        {"partners is registered twice",
         [](auto& pages) {
             registration(pages, "tab12")
                 .pageKeys.push_back(registration(pages, "tab21").pageKeys.front());
         }},
        // A record page's list buttons and the columns its export writes.
        {"button btnFirst4 is registered twice",
         [](auto& pages) {
             registration(pages, "tab2").declaration = [] {
                 RecordDeclaration d = FuelPage::pageDeclaration();
                 d.firstButton = QStringLiteral("btnFirst4");
                 return d;
             };
         }},
        {"btnExport4 of tab11 names NAME twice",
         [](auto& pages) {
             registration(pages, "tab11").declaration = [] {
                 RecordDeclaration d = DocumentPage::pageDeclaration();
                 d.exportColumns << QStringLiteral("NAME");
                 return d;
             };
         }},
        {"button active4 is registered twice",
         [](auto& pages) {
             registration(pages, "tab2").declaration = [] {
                 RecordDeclaration d = FuelPage::pageDeclaration();
                 d.filter = RecordDeclaration::numberedFilter(4, "FULL", FilterScope::Vehicle);
                 d.filter->radios[0] = QStringLiteral("allfuel");
                 d.filter->radios[2] = QStringLiteral("inactivefuel");
                 return d;
             };
         }},
        {"the list filter of tab11 needs SITE, no column of tblDocument",
         [](auto& pages) {
             registration(pages, "tab11").declaration = [] {
                 RecordDeclaration d = DocumentPage::pageDeclaration();
                 d.filter = RecordDeclaration::numberedFilter(77, "ACTIVE", FilterScope::Site);
                 return d;
             };
         }},
        {"btnExport4 of tab11 names EXPIRY, no column of tblDocument",
         [](auto& pages) {
             registration(pages, "tab11").declaration = [] {
                 RecordDeclaration d = DocumentPage::pageDeclaration();
                 d.exportColumns.replace(d.exportColumns.indexOf(u"EXPIRATION"),
                                         QStringLiteral("EXPIRY"));
                 return d;
             };
         }},
        // A list's columns, each with its title.
        {"DBGrid11 of tab11 titles NAME twice",
         [](auto& pages) {
             registration(pages, "tab11").declaration = [] {
                 RecordDeclaration d = DocumentPage::pageDeclaration();
                 d.columnTitles.push_back({"NAME", "title_11_0"});
                 return d;
             };
         }},
        {"DBGrid11 of tab11 titles EXPIRY, no column of tblDocument",
         [](auto& pages) {
             registration(pages, "tab11").declaration = [] {
                 RecordDeclaration d = DocumentPage::pageDeclaration();
                 d.columnTitles.push_back({"EXPIRY", "title_11_1"});
                 return d;
             };
         }},
        {"DBGrid2 of tab2 titles CO2WEIGTH, which it does not show",
         [](auto& pages) {
             registration(pages, "tab2").declaration = [] {
                 RecordDeclaration d = FuelPage::pageDeclaration();
                 d.gridColumns.removeAll(QStringLiteral("CO2WEIGTH"));
                 return d;
             };
         }},
        {"DBGrid11 of tab11 titles VEHICLEID with title_11_99, no text of the table",
         [](auto& pages) {
             registration(pages, "tab11").declaration = [] {
                 RecordDeclaration d = DocumentPage::pageDeclaration();
                 d.columnTitles.front().textId = "title_11_99";
                 return d;
             };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        std::vector<PageRegistration> pages = pageRegistrations();
        c.mutate(pages);
        EXPECT_EQ(pageRegistryProblems(pages), QStringList{QLatin1String(c.expected)});
        EXPECT_THROW(checkPageRegistry(pages), EInvalidOperation);
    }
    // A page that leaves out its Home handler: its Home button leads nowhere.
    std::vector<PageRegistration> pages = pageRegistrations();
    registration(pages, "tab23").homeHandlers.clear();
    EXPECT_EQ(pageRegistryProblems(pages),
              QStringList{"btnHome18 of page tab23 leads to no Home handler"});
}

// Every grid a registered page shows takes its sort and colour rules from
// one place: the registration of the page that shows it; a record page's
// declaration uses the rules its registration names.
TEST_F(PageRegistryTest, EveryGridOfARegisteredPageHasItsRulesFromOnePlace) {
    Tmainfrm& w = start();
    const std::vector<PageRegistration> pages = pageRegistrations();
    std::map<QString, int> sortSources;
    std::map<QString, int> colourSources;
    for (const PageRegistration& r : pages) {
        for (const GridSortRule* rule : r.gridSorts)
            ++sortSources[QLatin1String(rule->grid)];
        for (const GridColourRule* rule : r.gridColours)
            ++colourSources[QLatin1String(rule->grid)];
    }
    for (const auto& [grid, sources] : sortSources)
        EXPECT_EQ(sources, 1) << "sort rule of " << grid.toStdString();
    for (const auto& [grid, sources] : colourSources)
        EXPECT_EQ(sources, 1) << "colour rule of " << grid.toStdString();

    for (const PageRegistration& r : pages) {
        SCOPED_TRACE(r.page.toStdString());
        QWidget* page = w.builtPage(r.page);
        ASSERT_NE(page, nullptr);
        // The rules a page registers are those of grids it shows.
        for (const GridSortRule* rule : r.gridSorts)
            EXPECT_NE(page->findChild<QTableView*>(QLatin1String(rule->grid)), nullptr)
                << rule->grid;
        for (const GridColourRule* rule : r.gridColours)
            EXPECT_NE(page->findChild<QTableView*>(QLatin1String(rule->grid)), nullptr)
                << rule->grid;
        // Its record pages declare the same rules.
        QList<RecordPage*> records = page->findChildren<RecordPage*>();
        if (auto* own = qobject_cast<RecordPage*>(page))
            records << own;
        for (const RecordPage* record : records) {
            const RecordPage::Declaration& d = record->declaration();
            SCOPED_TRACE(d.grid.toStdString());
            if (d.sortRule) {
                EXPECT_EQ(std::count(r.gridSorts.begin(), r.gridSorts.end(), d.sortRule), 1);
                EXPECT_EQ(QLatin1String(d.sortRule->grid), d.grid);
            }
            if (d.colourRule) {
                EXPECT_EQ(std::count(r.gridColours.begin(), r.gridColours.end(), d.colourRule), 1);
                EXPECT_EQ(QLatin1String(d.colourRule->grid), d.grid);
            }
            // A record grid with a registered rule takes it in its declaration.
            if (!d.grid.isEmpty() && colourSources.count(d.grid)) {
                EXPECT_NE(d.colourRule, nullptr);
            }
            if (!d.grid.isEmpty() && sortSources.count(d.grid)) {
                EXPECT_NE(d.sortRule, nullptr);
            }
        }
    }
}

// The page keys come in the order LeaveModules compares them; the switches
// and the Home handlers follow the order of their page keys.
TEST(ModuleTableTest, TheRowsFollowTheLeaveOrder) {
    const auto firstOf = [](const auto& rows, auto name, std::size_t n) {
        QStringList names;
        for (std::size_t i = 0; i < n && i < rows.size(); ++i)
            names << QLatin1String(name(rows[i]));
        return names;
    };
    EXPECT_EQ(
        firstOf(
            switchMembers(), [](const SwitchMember& m) { return m.button; }, 8),
        (QStringList{"mbtn1", "mbtn2", "mbtn3", "mbtn5", "mbtn10", "mbtn11", "mbtn12", "mbtn21"}));
    const std::vector<PageKey> keys(pageKeys().begin(), pageKeys().end());
    EXPECT_EQ(firstOf(
                  keys, [](const PageKey& k) { return k.key; }, 7),
              (QStringList{"administration", "settings", "sql", "about", "people", "partners",
                           "document"}));
    EXPECT_EQ(firstOf(
                  homeHandlers(), [](const HomeHandler& h) { return h.handler; }, 4),
              (QStringList{"btnHome3Click", "btnHome4Click", "btnHome19Click", "btnHome5Click"}));
    // Each switch has the place of its key, each Home handler that of the
    // first key it leaves.
    const auto keyPlace = [](const char* key) {
        return findPageKey(QLatin1String(key)) - pageKeys().data();
    };
    for (std::size_t i = 1; i < switchMembers().size(); ++i)
        EXPECT_LE(keyPlace(switchMembers()[i - 1].key), keyPlace(switchMembers()[i].key));
    EXPECT_EQ(moduleTable().problems(), QStringList{});
    // The table fills in what a registration leaves out.
    const SwitchMember& expense = *findSwitchMember(u"mbtn32Click");
    EXPECT_STREQ(expense.button, "mbtn32");
    EXPECT_STREQ(expense.captionButton, "mbtn32");
    EXPECT_STREQ(expense.page, "tab10");
    EXPECT_STREQ(findSwitchMember(u"btnOldTireModule")->captionButton, "mbtn33");
    EXPECT_STREQ(findPageKey(u"expense")->homeButton, "btnHome7");
}

// A record is made active again on the one page that keeps its table: the
// page of the module that keeps it. Each table a "+" adds to has one.
TEST(ModuleTableTest, EachTableAPlusAddsToIsKeptByOneModule) {
    const struct {
        const char* table;
        int module;
    } cases[] = {{"LIST", 13}, {"PEOPLE", 10}, {"PARTNER", 11}, {"SITE", 47}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        std::vector<int> keepers;
        for (const ModuleRight& right : moduleRights()) {
            if (right.keeps && qstrcmp(right.keeps, c.table) == 0)
                keepers.push_back(right.number);
        }
        EXPECT_EQ(keepers, std::vector<int>{c.module});
    }
}

// A record page's Home handler follows from its declaration: its Save state
// and its dataset are tested, its Cancel button drops both; a registration
// adds to it what its page does beyond that.
TEST(ModuleTableTest, ARecordPageLeavesByItsDeclaration) {
    using T = LeaveTest::Kind;
    using S = LeaveStep::Kind;
    const auto tests = [](const HomeHandler& h) {
        QStringList lines;
        for (const LeaveTest& t : h.tests) {
            QString line = QLatin1String(t.kind == T::SaveEnabled ? "save " : "changes ") +
                           QLatin1String(t.name) + QLatin1String(":");
            for (const char* c : t.cancels)
                line += QLatin1Char(' ') + QLatin1String(c);
            lines << line;
        }
        return lines;
    };
    const auto steps = [](const std::vector<LeaveStep>& list) {
        QStringList names;
        for (const LeaveStep& s : list)
            names << (s.kind == S::Cancel ? QLatin1String("cancel ") + QLatin1String(s.name)
                                          : QStringLiteral("other"));
        return names;
    };
    const auto buttons = [](const HomeHandler& h) {
        QStringList names;
        for (const char* b : h.buttons)
            names << QLatin1String(b);
        return names;
    };
    const struct {
        const char* button;
        const char* handler;
        QStringList buttons;
        QStringList tests;
        QStringList final;
    } cases[] = {
        {"btnHome2",
         "btnHome2Click",
         {"btnHome2"},
         {"save btnSaveFuel: btnCancelFuel", "changes tblFuel: btnCancelFuel"},
         {"cancel btnCancelFuel"}},
        // Buttons named in the declaration.
        {"btnHome26",
         "btnHome26Click",
         {"btnHome26"},
         {"save btnSavePartBin: btnCancelPartBin", "changes tblPartInventory: btnCancelPartBin"},
         {"cancel btnCancelPartBin"}},
        {"btnHome1",
         "btnHome1Click",
         {"btnHome1"},
         {"save btnSaveVehicle: btnCancelVehicle btnCancelReminder btnCancelLicense",
          "changes tblVehicle: btnCancelVehicle btnCancelReminder btnCancelLicense"},
         {"cancel btnCancelVehicle", "cancel btnCancelReminder", "cancel btnCancelLicense"}},
        {"btnHome49",
         "btnHome47Click",
         {"btnHome47", "btnHome49"},
         {"save btnSaveTravelOrder: btnCancelTravelOrder",
          "changes tblTravelOrder: btnCancelTravelOrder"},
         {"cancel btnCancelTravelOrder"}},
        {"btnHome51",
         "btnHome24Click",
         {"btnHome24", "btnHome51"},
         {"save btnSavePartUsed: btnCancelPartUsed", "changes tblPartUsed: btnCancelPartUsed"},
         {"cancel btnCancelPartUsed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const HomeHandler* h = findHomeHandler(QLatin1String(c.button));
        ASSERT_NE(h, nullptr);
        EXPECT_STREQ(h->handler, c.handler);
        EXPECT_TRUE(h->full);
        EXPECT_EQ(buttons(*h), c.buttons);
        EXPECT_EQ(tests(*h), c.tests);
        EXPECT_EQ(steps(h->final), c.final);
    }
    // The Vehicle page's Home brings the Main page's vehicle summary up to
    // date; leaving Parts used empties its recurring parts' list.
    const auto runs = [](const std::vector<LeaveStep>& list, const PageRoutine& routine) {
        return list.size() == 1 && list.front().kind == S::Run && list.front().routine == routine;
    };
    EXPECT_TRUE(
        runs(findHomeHandler(u"btnHome1")->afterLeave, routine<&PageShell::DBGrid8CellClick>()));
    EXPECT_TRUE(runs(findHomeHandler(u"btnHome24")->closing,
                     routine<&PartsUsedPage::CloseRecurringParts>()));
}

TEST_F(PageRegistryTest, AWindowWithPagesThatDisagreeDoesNotStart) {
    // A page that leads to no Home handler.
    windowPages = pageRegistrations();
    registration(*windowPages, "tab23").homeHandlers.clear();
    EXPECT_THROW(start(), EInvalidOperation);
    EXPECT_FALSE(window);

    // A page whose widget is named otherwise than its registration.
    windowPages = pageRegistrations();
    registration(*windowPages, "tab21").create = registration(*windowPages, "tab12").create;
    EXPECT_THROW(start(), EInvalidOperation);
}

// A step, a button or a leave step of the module table that names no
// control of the window, or a control of another kind, is found once the
// pages are built, and such a window does not start.
TEST_F(PageRegistryTest, ANameThatLeadsNowhereStopsTheStart) {
    Tmainfrm& w = start();
    EXPECT_EQ(pageControlProblems(pageRegistrations(), w), QStringList{});
    const auto stepNamed = [](std::vector<SwitchStep>& steps, const char* name) -> SwitchStep& {
        const auto it = std::find_if(steps.begin(), steps.end(), [&](const SwitchStep& step) {
            return qstrcmp(step.name, name) == 0;
        });
        if (it == steps.end())
            throw std::invalid_argument(name);
        return *it;
    };
    const struct {
        QString expected;
        std::function<void(std::vector<PageRegistration>&)> mutate;
    } cases[] = {
        {"the switch of mbtn4 names PageControl7, no control of the window",
         [&](auto& pages) {
             stepNamed(registration(pages, "tab8").switches[0].steps, "PageControl1").name =
                 "PageControl7";
         }},
        {"the switch of mbtn4 names dbnewmestext, no page control",
         [&](auto& pages) {
             stepNamed(registration(pages, "tab8").switches[0].steps, "PageControl1").name =
                 "dbnewmestext";
         }},
        {"the switch of mbtn34 names btnTransferTripIncom, no control of the window",
         [&](auto& pages) {
             stepNamed(registration(pages, "tab15").switches[0].steps, "btnTransferTripIncome")
                 .name = "btnTransferTripIncom";
         }},
        {"the switch of mbtn31 names DBGrid2, no button",
         [&](auto& pages) { registration(pages, "tab2").switches[0].newButton = "DBGrid2"; }},
        {"the switch of mbtn34 names btnNewTripp, no control of the window",
         [&](auto& pages) { registration(pages, "tab15").switches[0].newButton = "btnNewTripp"; }},
        {"btnHome23Click names pnMakeServic1, no control of the window",
         [&](auto& pages) {
             registration(pages, "tab29").homeHandlers[0].closing[1].name = "pnMakeServic1";
         }},
        {"page tab35 names mbtn76x, no control of the window",
         [&](auto& pages) { registration(pages, "tab35").buttons[0].button = "mbtn76x"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        std::vector<PageRegistration> pages = pageRegistrations();
        c.mutate(pages);
        EXPECT_EQ(pageControlProblems(pages, w), QStringList{c.expected});
    }

    // The window checks itself as it starts.
    window.reset();
    windowPages = pageRegistrations();
    cases[0].mutate(*windowPages);
    try {
        start();
        ADD_FAILURE() << "the window started";
    } catch (const EInvalidOperation& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("PageControl7")))
            << e.message().toStdString();
    }
}

// The Sites switch runs the list loader its page registers.
TEST_F(PageRegistryTest, ASwitchRunsTheRoutinesItsPageRegisters) {
    Tmainfrm& w = start();
    login();
    clickRibbon("mbtn47");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(context->session.ActiveModule, QStringLiteral("site"));
    EXPECT_EQ(w.workarea->currentWidget()->objectName(), QStringLiteral("tab38"));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("error.log"))));
}

} // namespace
