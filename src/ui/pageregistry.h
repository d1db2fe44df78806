#pragma once

#include "data/datasetdefinition.h"
#include "ui/moduledefs.h"
#include "ui/recorddeclaration.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class AppContext;
class Dataset;
class PageShell;
class QWidget;
struct GridColourRule;
struct GridSortRule;

// What a page's own entry step (onEnter) may do while a module switch opens
// the page: the switch has asked the open page to let go and tested the
// vehicle; the hook prepares the page and ends the switch.
class PageEntry {
public:
    virtual ~PageEntry() = default;

    // The current vehicle (IDNAME); empty when none is picked.
    virtual QString vehicle() const = 0;
    // A dataset of the data module.
    virtual Dataset& dataset(const DatasetDefinition& definition) = 0;
    // Re-reads `query` with the rows of its table for the current vehicle.
    virtual Dataset& reload(const DatasetDefinition& query) = 0;
    // A routine of the window's pages (see PageRoutine); the controls the
    // window knows by name.
    virtual void runRoutine(const PageRoutine& routine) = 0;
    // A step of the program's logic below the pages (the Main page's
    // odometer summary, odoregister::CalcOdo), run on the program's context
    // at this point of the entry; skipped, as a routine is, while the page
    // is not built.
    virtual void runStep(void (*step)(AppContext& app)) = 0;
    virtual void setChecked(const QString& control, bool checked) = 0;
    // Clicks a button of the window by its name (btnRefreshTireConfig).
    virtual void click(const QString& button) = 0;
    // Selects the page; shows the module's caption in lbactivemodule.
    virtual void selectPage() = 0;
    virtual void showCaption() = 0;
    void showPage() {
        selectPage();
        showCaption();
    }
    // Clicks the module's New button when its list is empty and
    // AutoFirstRecord is on.
    virtual void newOnEmpty() = 0;
    // ActiveModule takes the module's key.
    virtual void setActiveModule() = 0;
};

// A button outside the page that opens no page but runs a handler of this
// one (mbtn76 runs the Reliability page's mbtn76Click).
struct PageButton {
    QString button;
    std::function<void(QWidget& page)> click;
    int module = 0; // the module right that gives a user the button (see SwitchMember)
};

// A page's place in workarea: its index, which the switches select, and the
// caption it carries there.
struct PagePlace {
    int index = -1;
    const char* caption = nullptr;
};

// One module page, described in one place: its object name in workarea and
// its place there, the Home button(s) that leave it, the datasets it owns, how it is made, the
// buttons it answers, the steps it takes when it is entered or shown, its rows of the module table
// and the rules of its grids. A record page names its declaration instead of what follows from it
// (completeRegistration).
struct PageRegistration {
    QString page = {}; // tab21; a record page's: its declaration's
    PagePlace place = {};
    QStringList homeButtons = {}; // btnHome16; a record page's: its declaration's first
    // A record page's declaration (PartnerPage::pageDeclaration).
    RecordDeclaration (*declaration)() = nullptr;
    // The datasets the page owns (its folder's *datasets.h); the window adds
    // them to the data module before the login opens them.
    std::vector<const DatasetDefinition*> datasets = {};
    std::function<QWidget*(AppContext& app, PageShell& shell)> create;
    std::vector<PageButton> buttons = {};
    // The page's large buttons on the ribbon: its switches' and its own.
    std::vector<RibbonEntry> ribbon = {};
    // Its buttons in the window's left menu.
    std::vector<LeftMenuEntry> leftMenu = {};
    // Prepares the page instead of the module table's steps; the module
    // table marks its switch as one that runs the page's own entry.
    std::function<void(PageEntry& entry)> onEnter = {};
    // Runs each time the window selects the page.
    std::function<void(QWidget& page, PageShell& shell)> onShow = {};
    // Lifts the page's narrowing to the Main page's site (the Main page's
    // button that resets the site filter); run on the page when it is built
    // (only a built page narrows its lists).
    PageRoutine onSiteReset = {};
    // The switch(es) that open the page, its page key(s) and the Home
    // handler(s) LeaveModules runs for it. A switch opens this page, and runs
    // its own entry when it has one; a page key without a Home button takes
    // the page's first; a Home handler without a name or buttons is named
    // after the page's first Home button and run by all of them. A record
    // page without a Home handler of its own has the one of its declaration
    // (a Save state and a query, its Cancel button), with what homeExtras
    // adds to it.
    std::vector<SwitchMember> switches = {};
    std::vector<PageKey> pageKeys = {};
    std::vector<HomeHandler> homeHandlers = {};
    std::function<void(HomeHandler& home)> homeExtras = {};
    // How the page's grids sort on a title click and colour their rows; the
    // page's declarations use the same rules. A record page's declaration
    // adds its own grid's rules.
    std::vector<const GridSortRule*> gridSorts = {};
    std::vector<const GridColourRule*> gridColours = {};
};

// Helpers that keep a registration typed while the registry holds widgets.
template <typename Page> auto makePage() {
    return [](AppContext& app, PageShell& shell) -> QWidget* { return new Page(app, shell); };
}

template <typename Page>
PageButton pageButton(const char* button, void (Page::*click)(), int module = 0) {
    return {QString::fromLatin1(button),
            [click](QWidget& page) { (static_cast<Page&>(page).*click)(); }, module};
}

// Fills in what a registration leaves to its declaration and to its page
// (see PageRegistration).
void completeRegistration(PageRegistration& r);

// The Home handler of a record page: Save enabled and the dataset's pending
// changes are tested, and its Cancel button cancels both.
HomeHandler recordHome(const RecordDeclaration& d);

// A name the module table's rows can keep for as long as the program runs.
const char* lastingName(const QString& name);

// The registration of `page` among `pages`, or nullptr.
const PageRegistration* findPageRegistration(const std::vector<PageRegistration>& pages,
                                             const QString& page);
