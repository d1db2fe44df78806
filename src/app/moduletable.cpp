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

SwitchMember special(const char* button, const char* page, int index, const char* key,
                     bool vehicleBound, SwitchSpecial kind, const char* newButton = nullptr,
                     const char* newDataset = nullptr) {
    SwitchMember m = member(button, page, index, key, vehicleBound, {}, newButton, newDataset);
    m.special = kind;
    return m;
}

std::vector<SwitchMember> makeMembers() {
    constexpr bool V = true;
    std::vector<SwitchMember> m = {
        registered("mbtn1"),
        member("mbtn2", "tab5", 5, "settings", false, {page()}),
        member("mbtn3", "tab6", 6, "sql", false, {closed("qrySql"), page()}),
        registered("mbtn4"),
        member("mbtn5", "tab7", 8, "about", false, {page()}),
        registered("mbtn10"),
        registered("mbtn11"),
        registered("mbtn12"),
        registered("mbtn13"),
        member("mbtn14", "tab19", 19, "calculator", false, {page()}),
        member("mbtn15", "tab3", 3, "querymaker", false,
               {{K::Hide, "DBGrid1"}, {K::UserName, "reportcreated"}, page()}),
        registered("mbtn16"),
        registered("mbtn17"),
        registered("mbtn18"),
        registered("mbtn19"),
        registered("mbtn20"),
        member("mbtn21", "tab32", 32, "databaseimport", V, {page()}),
        registered("mbtn22"),
        member("mbtn23", "tab36", 36, "loan", false, {page()}),
        special("mbtn24", "tab37", 37, "fuelprice", false, SwitchSpecial::FuelPrice),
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
        special("mbtn45", "tab33", 33, "reports", false, SwitchSpecial::Reports),
        member("mbtn46", "tab35", 35, "reliability", false, {page()}),
        member("mbtn47", "tab38", 38, "site", false, {run("LoadSiteLists"), page()}, "btnNewSite",
               "tblSite"),
        member("mbtn48", "tab39", 39, "transaction", false, {run("LoadTransactionLists"), page()},
               "btnNewMovement", "tblMovement"),
        member("mbtn74", "tab41", 41, "online", false, {page()}),
        member("btnSearch", "tab42", 42, "search", false, {page()}),
        member("btnComparison", "tab43", 43, "comparison", false, {page()}),
        registered("btnFleet"),
        registered("btnTravelOrder"),
        member("btnReports", "tab46", 46, "fuelreporting", V, {page()}),
        member("btnConsumptions", "TabSheet81", 47, "consumptions", false,
               {run("LoadConsumptionLists"), page()}),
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
    {"sql", "btnHome19", "SQL"},
    {"about", "btnHome5", "About"},
    {"people"},
    {"partners"},
    {"document"},
    {"databaseimport", "btnHome33", "DB Import"},
    {"message"},
    {"vehicle"},
    {"odometer"},
    {"tire"},
    {"trip"},
    {"accident"},
    {"breakdown"},
    {"note"},
    {"reliability", "btnHome35", "Reliability Index"},
    {"fuel"},
    {"fuelprice", "btnHome39", "Fuel Price"},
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
    {"calculator", "btnHome21", "Calculator"},
    {"depreciation"},
    {"loan", "btnHome36", "Loan"},
    {"querymaker", "btnHome31", "Querymaker"},
    {"reports", "btnHome32", "Report"},
    {"site", "btnHome40", "Sites"},
    {"transaction", "btnHome41", "Movement"},
    {"online", "btnHome42", "Online Data"},
    {"tires"},
    {"search", "btnHome44", "Search"},
    {"comparison", "btnHome45", "Comparison"},
    {"fleet"},
    {"travelorder"},
    {"fuelreporting", "btnHome48", "Fuel Content"},
    {"consumptions", "btnHome50", "Consumptions"},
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
    h.push_back(
        recordHome("btnHome40Click", "btnHome40", "btnSaveSite", "tblSite", {"btnCancelSite"}));
    h.push_back(recordHome("btnHome41Click", "btnHome41", "btnSaveMovement", "tblMovement",
                           {"btnCancelMovement"}));
    h.push_back(registeredHome("btnHome43Click"));

    // The short ones.
    h.push_back(registeredHome("btnHome46Click"));
    h.push_back(registeredHome("btnHome11Click"));
    h.push_back(registeredHome("btnHome30Click"));
    h.push_back(registeredHome("btnHome18Click"));
    h.push_back(leaveOnlyHome("btnHome19Click", {"btnHome19"}));
    h.back().final = {{S::Close, "qrySql"}, {S::MarkSeen}};
    h.push_back(leaveOnlyHome("btnHome31Click", {"btnHome31"}));
    h.back().final = {{S::Close, "tblStatistics"}};
    h.push_back(leaveOnlyHome("btnHome32Click", {"btnHome32"}));
    h.back().final = {{S::Cancel, "btnCancelReport"}, {S::Close, "tblStatistics"}};
    h.push_back(leaveOnlyHome("btnHome44Click", {"btnHome44"}));
    h.back().closing = {{S::Close, "qryAdHocNoConn"}};
    h.push_back(leaveOnlyHome("btnHome4Click", {"btnHome4"}));
    h.push_back(leaveOnlyHome("btnHome5Click", {"btnHome5"}));
    h.push_back(registeredHome("btnHome27Click"));
    h.push_back(leaveOnlyHome("btnHome33Click", {"btnHome33"}));
    h.push_back(leaveOnlyHome("btnHome42Click", {"btnHome42"}));
    h.push_back(leaveOnlyHome("btnHome45Click", {"btnHome45"}));
    h.push_back(leaveOnlyHome("btnHome48Click", {"btnHome48"}));
    h.push_back(leaveOnlyHome("btnHome50Click", {"btnHome50"}));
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
