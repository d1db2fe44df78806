#include "app/moduletable.h"
#include "app/pages.h"
#include "app/workarea.h"
#include "core/exceptions.h"
#include "support/windowtest.h"
#include "ui/gridcolours.h"
#include "ui/gridsort.h"
#include "ui/recordpage.h"

#include <QAbstractButton>
#include <QFileInfo>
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

// The registration without its routines and module-table rows.
PageRegistration bareCopy(const PageRegistration& r) {
    PageRegistration copy = r;
    copy.routines.clear();
    copy.switches.clear();
    copy.pageKeys.clear();
    copy.homeHandlers.clear();
    return copy;
}

void dropRoutine(PageRegistration& r, const char* name) {
    std::erase_if(r.routines,
                  [&](const PageRoutine& routine) { return routine.name == QLatin1String(name); });
}

using PageRegistryTest = WindowTest;

TEST_F(PageRegistryTest, TheWindowBuildsEveryRegisteredPageInItsPlace) {
    Tmainfrm& w = start();
    const std::vector<PageRegistration> pages = pageRegistrations();
    EXPECT_EQ(pageRegistryProblems(pages, w.windowRoutines()), QStringList{});
    EXPECT_NO_THROW(checkPageRegistry(pages, w.windowRoutines()));
    for (const PageRegistration& r : pages) {
        SCOPED_TRACE(r.page.toStdString());
        QWidget* page = w.builtPage(r.page);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(w.workarea->page(r.page), page);
        for (const QString& home : r.homeButtons)
            EXPECT_NE(page->findChild<QAbstractButton*>(home), nullptr) << home.toStdString();
    }
}

// Each mutation of the real registrations is found, by the line that names it.
TEST_F(PageRegistryTest, TheCheckNamesWhatDisagreesWithTheModuleTable) {
    const struct {
        const char* expected;
        std::function<void(std::vector<PageRegistration>&)> mutate;
    } cases[] = {
        {"mbtn11Click runs LoadContactLists, which page tab21 does not register",
         [](auto& pages) { dropRoutine(registration(pages, "tab21"), "LoadContactLists"); }},
        {"mbtn10Click runs DBGrid12, which page tab12 does not register",
         [](auto& pages) { registration(pages, "tab12").routines.back().name = "DBGrid21"; }},
        {"page tab99 is no module page",
         [](auto& pages) {
             pages.push_back(bareCopy(registration(pages, "tab21")));
             pages.back().page = QStringLiteral("tab99");
         }},
        {"btnHome9 is not a Home button of page tab21",
         [](auto& pages) { registration(pages, "tab21").homeButtons = {"btnHome9"}; }},
        {"btnHome99 is not a Home button of page tab2",
         [](auto& pages) { registration(pages, "tab2").homeButtons << "btnHome99"; }},
        {"page tab4 has no Home button",
         [](auto& pages) { registration(pages, "tab4").homeButtons.clear(); }},
        {"mbtn31Click runs the entry of page tab2, which has none",
         [](auto& pages) { registration(pages, "tab2").onEnter = nullptr; }},
        {"mbtn11Click does not run the entry of page tab21",
         [](auto& pages) { registration(pages, "tab21").onEnter = [](PageEntry&) {}; }},
        {"routine LoadContactLists is registered twice",
         [](auto& pages) {
             registration(pages, "tab12").routines.push_back({"LoadContactLists", nullptr});
         }},
        {"routine CalcOdo is registered twice",
         [](auto& pages) {
             registration(pages, "tab2").routines.push_back({"CalcOdo", nullptr});
         }},
        {"page tab1 is registered twice",
         [](auto& pages) { pages.push_back(bareCopy(registration(pages, "tab1"))); }},
        {"page tab14 has nothing that creates it",
         [](auto& pages) { registration(pages, "tab14").create = nullptr; }},
        // The rows of the module table a page registers.
        {"settings is registered by page tab21 and in the module table",
         [](auto& pages) {
             registration(pages, "tab21").pageKeys.push_back({"settings", "btnHome4", "Settings"});
         }},
        {"btnHome35Click is registered by page tab21 and in the module table",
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
        {"mbtn44 of page tab9 opens page tab25",
         [](auto& pages) {
             PageRegistration& note = registration(pages, "tab25");
             registration(pages, "tab9").switches.push_back(note.switches.front());
             note.switches.clear();
         }},
    };
    const QStringList windowRoutines = {"DBGrid8", "CalcOdo"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        std::vector<PageRegistration> pages = pageRegistrations();
        c.mutate(pages);
        EXPECT_EQ(pageRegistryProblems(pages, windowRoutines),
                  QStringList{QLatin1String(c.expected)});
        EXPECT_THROW(checkPageRegistry(pages, windowRoutines), EInvalidOperation);
    }
    // A page that leaves out its Home handler leaves its place in the table
    // empty, and its Home button leads nowhere.
    std::vector<PageRegistration> pages = pageRegistrations();
    registration(pages, "tab23").homeHandlers.clear();
    EXPECT_EQ(pageRegistryProblems(pages, windowRoutines),
              (QStringList{"btnHome18Click is registered by no page",
                           "btnHome18 is not a Home button of page tab23"}));
    // The Main page's routines are the window's, not a page's.
    EXPECT_EQ(pageRegistryProblems(pageRegistrations(), {}).size(), 0);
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

// The rows the pages register take their places among the table's: the
// switches in ribbon order, the page keys in the order LeaveModules
// compares them, the Home handlers as the table lists them.
TEST(ModuleTableTest, RegisteredRowsKeepTheirPlaces) {
    const auto firstOf = [](const auto& rows, auto name, std::size_t n) {
        QStringList names;
        for (std::size_t i = 0; i < n && i < rows.size(); ++i)
            names << QLatin1String(name(rows[i]));
        return names;
    };
    EXPECT_EQ(
        firstOf(
            switchMembers(), [](const SwitchMember& m) { return m.button; }, 8),
        (QStringList{"mbtn1", "mbtn2", "mbtn3", "mbtn4", "mbtn5", "mbtn10", "mbtn11", "mbtn12"}));
    const std::vector<PageKey> keys(pageKeys().begin(), pageKeys().end());
    EXPECT_EQ(firstOf(
                  keys, [](const PageKey& k) { return k.key; }, 7),
              (QStringList{"administration", "settings", "sql", "about", "people", "partners",
                           "document"}));
    EXPECT_EQ(firstOf(
                  homeHandlers(), [](const HomeHandler& h) { return h.handler; }, 4),
              (QStringList{"btnHome1Click", "btnHome2Click", "btnHome3Click", "btnHome6Click"}));
    EXPECT_EQ(moduleTable().problems(), QStringList{});
    // The table fills in what a registration leaves out.
    const SwitchMember& expense = *findSwitchMember(u"mbtn32Click");
    EXPECT_STREQ(expense.button, "mbtn32");
    EXPECT_STREQ(expense.captionButton, "mbtn32");
    EXPECT_STREQ(findSwitchMember(u"btnOldTireModule")->captionButton, "mbtn33");
}

TEST_F(PageRegistryTest, AWindowWithPagesThatDisagreeDoesNotStart) {
    windowPages = pageRegistrations();
    dropRoutine(registration(*windowPages, "tab23"), "btnLoadListItemClick");
    EXPECT_THROW(start(), EInvalidOperation);
    EXPECT_FALSE(window);

    // A page whose widget is named otherwise than its registration.
    windowPages = pageRegistrations();
    registration(*windowPages, "tab21").create = registration(*windowPages, "tab12").create;
    EXPECT_THROW(start(), EInvalidOperation);
}

// The table's check passes (the Vehicle switch runs the page's own entry),
// but the entry asks for a row handler the page does not register: the
// switch reports it under its own name and ends tidily.
TEST_F(PageRegistryTest, AnUnknownRoutineOfABuiltPageIsReported) {
    windowPages = pageRegistrations();
    dropRoutine(registration(*windowPages, "tab1"), "DBGrid3");
    Tmainfrm& w = start();
    login();
    dialogs.expectMessage(QStringLiteral("ERROR"), {});
    clickRibbon("mbtn30");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(context->report.CalledBy(), QStringLiteral("mbtn30Click"));
    EXPECT_TRUE(context->report.ErrMsg().contains(QStringLiteral("DBGrid3")));
    EXPECT_TRUE(folder.read(QStringLiteral("error.log")).contains("DBGrid3"));
    EXPECT_TRUE(w.workarea->isVisibleTo(&w));
    EXPECT_NE(context->session.ActiveModule, QStringLiteral("vehicle"));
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
