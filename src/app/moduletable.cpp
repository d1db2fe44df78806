#include "app/moduletable.h"

#include "app/pages.h"

#include <QByteArray>
#include <QLatin1String>

#include <algorithm>
#include <array>

namespace {

using K = SwitchStepKind;
using namespace moduledef;

// The place of a row a page registration declares (SwitchMember: no page;
// PageKey: no Home button; HomeHandler: no buttons).
SwitchMember registered(const char* button) {
    return {.button = button};
}
bool isPlace(const SwitchMember& m) {
    return !m.page;
}
bool isPlace(const PageKey& k) {
    return !k.homeButton;
}
bool isPlace(const HomeHandler& h) {
    return h.buttons.empty();
}
HomeHandler registeredHome(const char* handler) {
    return {.handler = handler};
}

// The handler name is filled in from the button (see ModuleTable).
SwitchMember member(const char* button, const char* page, int index, const char* key,
                    bool vehicleBound, std::vector<SwitchStep> steps,
                    const char* newButton = nullptr, const char* newDataset = nullptr) {
    return {.button = button,
            .handler = nullptr,
            .captionButton = button,
            .page = page,
            .pageIndex = index,
            .key = key,
            .vehicleBound = vehicleBound,
            .steps = std::move(steps),
            .newButton = newButton,
            .newDataset = newDataset};
}

std::vector<SwitchMember> makeMembers() {
    std::vector<SwitchMember> m = {
        registered("mbtn1"),
        member("mbtn2", "tab5", 5, "settings", false, {page()}),
        registered("mbtn3"),
        registered("mbtn4"),
        registered("mbtn5"),
        registered("mbtn10"),
        registered("mbtn11"),
        registered("mbtn12"),
        registered("mbtn13"),
        registered("mbtn14"),
        registered("mbtn15"),
        registered("mbtn16"),
        registered("mbtn17"),
        registered("mbtn18"),
        registered("mbtn19"),
        registered("mbtn20"),
        registered("mbtn21"),
        registered("mbtn22"),
        registered("mbtn23"),
        registered("mbtn24"),
        registered("mbtn30"),
        registered("mbtn31"),
        registered("mbtn32"),
        registered("mbtn33"),
        registered("mbtn34"),
        registered("mbtn35"),
        registered("mbtn36"),
        registered("mbtn37"),
        registered("mbtn38"),
        registered("mbtn39"),
        registered("mbtn40"),
        registered("mbtn41"),
        registered("mbtn42"),
        registered("mbtn43"),
        registered("mbtn44"),
        registered("mbtn45"),
        registered("mbtn46"),
        registered("mbtn47"),
        registered("mbtn48"),
        registered("mbtn74"),
        registered("btnSearch"),
        registered("btnComparison"),
        registered("btnFleet"),
        registered("btnTravelOrder"),
        registered("btnReports"),
        registered("btnConsumptions"),
        registered("btnOldTireModule"),
    };
    return m;
}

constexpr std::array kShortcuts{
    SwitchShortcut{"leftsettings", "mbtn2"},   SwitchShortcut{"leftfuel", "mbtn31"},
    SwitchShortcut{"leftservice", "mbtn38"},   SwitchShortcut{"leftexpense", "mbtn32"},
    SwitchShortcut{"leftreminder", "mbtn20"},  SwitchShortcut{"mesimg", "mbtn4"},
    SwitchShortcut{"alarm", "mbtn20"},         SwitchShortcut{"alarm1", "mbtn20"},
    SwitchShortcut{"btnAddVehicle", "mbtn30"},
};

constexpr std::array kLeftMenu{
    LeftMenuButton{"lefthome", "Home", false, true, nullptr},
    LeftMenuButton{"leftsettings", "Settings", false, false, "mbtn2"},
    LeftMenuButton{"leftfuel", "Fuel", false, false, "mbtn31"},
    LeftMenuButton{"leftservice", "Service", false, false, "mbtn38"},
    LeftMenuButton{"leftexpense", "Expense", false, false, "mbtn32"},
    LeftMenuButton{"leftreminder", "Reminder", false, false, "mbtn20"},
    LeftMenuButton{"leftyoutube", "YoutTube Videos", true, true, "btnYouTube"},
    LeftMenuButton{"dbfleetbookingnote", "Facebook Page", true, true, "mbtn75"},
    LeftMenuButton{"leftlogout", "Logout", true, false, "btnLogout"},
    LeftMenuButton{"leftexit", "Exit", true, true, "btnExit"},
};

const std::vector<PageKey> kPageKeys{
    {"administration"},
    {"settings", "btnHome4", "Settings"},
    {"sql"},
    {"about"},
    {"people"},
    {"partners"},
    {"document"},
    {"databaseimport"},
    {"message"},
    {"vehicle"},
    {"odometer"},
    {"tire"},
    {"trip"},
    {"accident"},
    {"breakdown"},
    {"note"},
    {"reliability"},
    {"fuel"},
    {"fuelprice"},
    {"expense"},
    {"income"},
    {"partlist"},
    {"purchaseorder"},
    {"partstock"},
    {"partsused"},
    {"material"},
    {"serviceitem"},
    {"service"},
    {"serviceplan"},
    {"workorder"},
    {"variables"},
    {"calculator"},
    {"depreciation"},
    {"loan"},
    {"querymaker"},
    {"reports"},
    {"site"},
    {"transaction"},
    {"online"},
    {"tires"},
    {"search"},
    {"comparison"},
    {"fleet"},
    {"travelorder"},
    {"fuelreporting"},
    {"consumptions"},
};

using T = LeaveTest::Kind;
using S = LeaveStep::Kind;

std::vector<HomeHandler> makeHomeHandlers() {
    std::vector<HomeHandler> h;
    for (const char* handler : {"btnHome1Click", "btnHome2Click", "btnHome3Click", "btnHome6Click",
                                "btnHome7Click", "btnHome8Click", "btnHome9Click"})
        h.push_back(registeredHome(handler));

    h.push_back(registeredHome("btnHome10Click"));

    h.push_back(registeredHome("btnHome12Click"));

    h.push_back(registeredHome("btnHome13Click"));
    for (const char* handler :
         {"btnHome14Click", "btnHome15Click", "btnHome16Click", "btnHome17Click", "btnHome20Click"})
        h.push_back(registeredHome(handler));
    for (const char* handler : {"btnHome22Click", "btnHome23Click", "btnHome24Click",
                                "btnHome25Click", "btnHome26Click", "btnHome28Click"})
        h.push_back(registeredHome(handler));
    h.push_back(registeredHome("btnHome40Click"));
    h.push_back(registeredHome("btnHome41Click"));
    h.push_back(registeredHome("btnHome43Click"));

    // The short ones.
    h.push_back(registeredHome("btnHome46Click"));
    h.push_back(registeredHome("btnHome11Click"));
    h.push_back(registeredHome("btnHome30Click"));
    h.push_back(registeredHome("btnHome18Click"));
    h.push_back(registeredHome("btnHome19Click"));
    h.push_back(registeredHome("btnHome31Click"));
    h.push_back(registeredHome("btnHome32Click"));
    h.push_back(registeredHome("btnHome44Click"));
    h.push_back(leaveOnlyHome("btnHome4Click", {"btnHome4"}));
    h.push_back(registeredHome("btnHome5Click"));
    h.push_back(registeredHome("btnHome27Click"));
    h.push_back(registeredHome("btnHome33Click"));
    h.push_back(registeredHome("btnHome42Click"));
    h.push_back(registeredHome("btnHome45Click"));
    h.push_back(registeredHome("btnHome48Click"));
    h.push_back(registeredHome("btnHome50Click"));
    h.push_back(leaveOnlyHome("btnHome21Click", {"btnHome21", "btnHome39"}));
    h.push_back(leaveOnlyHome("btnHome35Click", {"btnHome35", "btnHome36"}));
    h.push_back(registeredHome("btnHome47Click"));
    return h;
}

// Fills each place of `table` with the row the registrations declare for it
// and appends their rows the table has no place for. `id` names a row.
template <typename Row, typename Id, typename RowsOf>
std::vector<Row> assemble(const std::vector<Row>& table, const std::vector<PageRegistration>& pages,
                          RowsOf rowsOf, Id id, QStringList& problems) {
    struct Declared {
        const Row* row;
        const PageRegistration* page;
        bool placed = false;
    };
    std::vector<Declared> declared;
    for (const PageRegistration& r : pages) {
        for (const Row& row : rowsOf(r)) {
            const auto same = [&](const Declared& d) { return id(*d.row) == id(row); };
            if (std::any_of(declared.begin(), declared.end(), same))
                problems << QStringLiteral("%1 is registered twice").arg(id(row));
            else
                declared.push_back({&row, &r});
        }
    }
    std::vector<Row> rows;
    for (const Row& row : table) {
        const auto it = std::find_if(declared.begin(), declared.end(),
                                     [&](const Declared& d) { return id(*d.row) == id(row); });
        if (it != declared.end()) {
            it->placed = true;
            rows.push_back(*it->row);
            if (!isPlace(row))
                problems << QStringLiteral("%1 is registered by page %2 and in the module table")
                                .arg(id(row), it->page->page);
        } else if (isPlace(row)) {
            problems << QStringLiteral("%1 is registered by no page").arg(id(row));
        } else {
            rows.push_back(row);
        }
    }
    for (const Declared& d : declared) {
        if (!d.placed)
            rows.push_back(*d.row);
    }
    return rows;
}

template <typename Row> const Row* findRow(const std::vector<Row>& rows, QAnyStringView name) {
    for (const Row& row : rows) {
        if (QAnyStringView::equal(name, QLatin1String(row.key)))
            return &row;
    }
    return nullptr;
}

} // namespace

ModuleTable::ModuleTable(const std::vector<PageRegistration>& pages) {
    static const std::vector<SwitchMember> tableSwitches = makeMembers();
    static const std::vector<HomeHandler> tableHomes = makeHomeHandlers();

    switches_ = assemble(
        tableSwitches, pages, [](const PageRegistration& r) -> auto& { return r.switches; },
        [](const SwitchMember& m) { return QLatin1String(m.button); }, problems_);
    handlerNames_.reserve(switches_.size());
    for (SwitchMember& m : switches_) {
        handlerNames_.push_back(QByteArray(m.button) + "Click");
        m.handler = handlerNames_.back().constData();
        if (!m.captionButton)
            m.captionButton = m.button;
    }
    keys_ = assemble(
        kPageKeys, pages, [](const PageRegistration& r) -> auto& { return r.pageKeys; },
        [](const PageKey& k) { return QLatin1String(k.key); }, problems_);
    homeHandlers_ = assemble(
        tableHomes, pages, [](const PageRegistration& r) -> auto& { return r.homeHandlers; },
        [](const HomeHandler& h) { return QLatin1String(h.handler); }, problems_);

    for (const PageRegistration& r : pages) {
        for (const SwitchMember& m : r.switches) {
            if (QLatin1String(m.page) != r.page)
                problems_ << QStringLiteral("%1 of page %2 opens page %3")
                                 .arg(QLatin1String(m.button), r.page, QLatin1String(m.page));
        }
    }
}

const SwitchMember* ModuleTable::findSwitch(QAnyStringView buttonOrHandler) const {
    for (const SwitchMember& m : switches_) {
        if (QAnyStringView::equal(buttonOrHandler, QLatin1String(m.button)) ||
            QAnyStringView::equal(buttonOrHandler, QLatin1String(m.handler)))
            return &m;
    }
    return nullptr;
}

const PageKey* ModuleTable::findKey(QAnyStringView key) const {
    return findRow(keys_, key);
}

const HomeHandler* ModuleTable::findHome(QAnyStringView buttonOrHandler) const {
    for (const HomeHandler& h : homeHandlers_) {
        if (QAnyStringView::equal(buttonOrHandler, QLatin1String(h.handler)))
            return &h;
        for (const char* b : h.buttons) {
            if (QAnyStringView::equal(buttonOrHandler, QLatin1String(b)))
                return &h;
        }
    }
    return nullptr;
}

const ModuleTable& moduleTable() {
    static const ModuleTable table(pageRegistrations());
    return table;
}

const std::vector<SwitchMember>& switchMembers() {
    return moduleTable().switches();
}

const SwitchMember* findSwitchMember(QAnyStringView buttonOrHandler) {
    return moduleTable().findSwitch(buttonOrHandler);
}

const SwitchMember* findSwitchMemberByKey(QAnyStringView key) {
    return findRow(switchMembers(), key);
}

std::span<const SwitchShortcut> switchShortcuts() {
    return kShortcuts;
}

const SwitchMember* switchFor(QAnyStringView button) {
    for (const SwitchShortcut& s : kShortcuts) {
        if (QAnyStringView::equal(button, QLatin1String(s.button)))
            return findSwitchMember(QLatin1String(s.runs));
    }
    for (const SwitchMember& m : switchMembers()) {
        if (QAnyStringView::equal(button, QLatin1String(m.button)))
            return &m;
    }
    return nullptr;
}

std::span<const LeftMenuButton> leftMenuButtons() {
    return kLeftMenu;
}

std::span<const PageKey> pageKeys() {
    return moduleTable().keys();
}

const PageKey* findPageKey(QAnyStringView key) {
    return moduleTable().findKey(key);
}

const std::vector<HomeHandler>& homeHandlers() {
    return moduleTable().homeHandlers();
}

const HomeHandler* findHomeHandler(QAnyStringView buttonOrHandler) {
    return moduleTable().findHome(buttonOrHandler);
}
