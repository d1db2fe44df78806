#include "app/moduletable.h"

#include <QByteArray>
#include <QLatin1String>

#include <array>

namespace {

using K = SwitchStepKind;

SwitchStep run(const char* routine) {
    return {K::Run, routine};
}
SwitchStep check(const char* control) {
    return {K::Check, control};
}
SwitchStep uncheck(const char* control) {
    return {K::Uncheck, control};
}
SwitchStep reload(const char* table, const char* query) {
    return {K::Reload, query, table};
}
SwitchStep grid(const char* name) {
    return {K::Grid, name};
}
SwitchStep closed(const char* query) {
    return {K::Close, query};
}
SwitchStep page() {
    return {K::Page, ""};
}

// The handler name is filled in from the button (see Members).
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
        member("mbtn1", "tab4", 4, "administration", false, {page()}),
        member("mbtn2", "tab5", 5, "settings", false, {page()}),
        member("mbtn3", "tab6", 6, "sql", false, {closed("qrySql"), page()}),
        member("mbtn4", "tab8", 7, "message", false,
               {{K::Show, "dbnewmestext"},
                {K::Hide, "encyptedmessage"},
                {K::FirstTab, "PageControl1"},
                page()}),
        member("mbtn5", "tab7", 8, "about", false, {page()}),
        member("mbtn10", "tab12", 12, "people", false,
               {run("LoadPeopleLists"), run("LoadTrainingLists"), run("LoadPenaltyLists"),
                check("all2"), page(), grid("DBGrid12")},
               "btnNewPeople", "tblPeople"),
        member("mbtn11", "tab21", 21, "partners", false,
               {run("LoadContactLists"), check("all7"), page()}, "btnNewContact", "tblPartner"),
        member("mbtn12", "tab11", 11, "document", false,
               {run("LoadDocumentLists"), uncheck("docfilter"), uncheck("onlyactivedocuments"),
                page()},
               "btnNewDocument", "tblDocument"),
        member("mbtn13", "tab23", 23, "variables", false, {run("btnLoadListItemClick"), page()}),
        member("mbtn14", "tab19", 19, "calculator", false, {page()}),
        member("mbtn15", "tab3", 3, "querymaker", false,
               {{K::Hide, "DBGrid1"}, {K::UserName, "reportcreated"}, page()}),
        member("mbtn16", "tab13", 13, "partlist", false,
               {run("LoadPartLists"),
                page(),
                {K::Grid, "DBGrid58", nullptr, SwitchStepTime::AfterKey}},
               "btnNewPart", "tblPart"),
        member("mbtn17", "tab26", 26, "purchaseorder", false,
               {run("LoadPurchaseOrderLists"), closed("qryAdHoc"), grid("DBGrid26"), check("all10"),
                page()},
               "btnNewPO", "tblPurchaseOrder"),
        member("mbtn18", "tab27", 27, "partstock", false, {run("LoadPartInventoryLists"), page()}),
        member("mbtn19", "tab29", 29, "serviceitem", false,
               {run("LoadServiceItemLists"), check("all11"), page()}, "btnNewServiceItem",
               "tblServiceItem"),
        member("mbtn20", "tab18", 18, "reminder", false,
               {{K::Click, "btnReminderRefresh"}, page()}),
        member("mbtn21", "tab32", 32, "databaseimport", V, {page()}),
        special("mbtn22", "tab34", 34, "depreciation", false, SwitchSpecial::Depreciation),
        member("mbtn23", "tab36", 36, "loan", false, {page()}),
        special("mbtn24", "tab37", 37, "fuelprice", false, SwitchSpecial::FuelPrice),
        special("mbtn30", "tab1", 1, "vehicle", false, SwitchSpecial::OnEnter, "btnNewVehicle",
                "tblVehicle"),
        special("mbtn31", "tab2", 2, "fuel", V, SwitchSpecial::OnEnter, "btnNewFuel", "tblFuel"),
        member("mbtn32", "tab10", 10, "expense", V,
               {check("all1"), reload("EXPENSE", "tblExpense"), grid("DBGrid10"),
                run("LoadExpenseLists"), page()},
               "btnNewExpense", "tblExpense"),
        special("mbtn33", "tab40", 40, "tires", V, SwitchSpecial::Tires),
        member("mbtn34", "tab15", 15, "trip", V,
               {{K::Disable, "btnTransferTripIncome", nullptr, SwitchStepTime::Start},
                check("all3"),
                reload("TRIP", "tblTrip"),
                grid("DBGrid15"),
                run("LoadTripLists"),
                page()},
               "btnNewTrip", "tblTrip"),
        member("mbtn35", "tab17", 17, "income", V,
               {check("all5"), reload("INCOME", "tblIncome"), grid("DBGrid17"),
                run("LoadIncomeLists"), page()},
               "btnNewIncome", "tblIncome"),
        member("mbtn36", "tab20", 20, "accident", V,
               {check("all6"), reload("ACCIDENT", "tblAccident"), grid("DBGrid18"),
                run("LoadAccidentLists"), page()},
               "btnNewAccident", "tblAccident"),
        member("mbtn37", "tab22", 22, "breakdown", V,
               {check("all8"), reload("BREAKDOWN", "tblBreakdown"), grid("DBGrid20"),
                run("LoadBreakdownLists"), page()},
               "btnNewBreakdown", "tblBreakdown"),
        member("mbtn38", "tab9", 9, "service", V,
               {check("all13"), reload("SERVICE", "tblService"), grid("DBGrid9"),
                run("LoadServiceLists"), closed("qryAdHoc"), closed("qryAdHoc2"), page()},
               "btnNewService", "tblService"),
        member("mbtn39", "tab28", 28, "serviceplan", V,
               {check("all12"), reload("MAINTENANCE", "tblMaintenance"), grid("DBGrid38"), page()}),
        member("mbtn40", "tb30", 30, "partsused", V,
               {check("partusedfilter"),
                reload("PARTUSED", "tblPartUsed"),
                grid("DBGrid35"),
                page(),
                {K::Close, "qryAdHocNoConn", nullptr, SwitchStepTime::EvenWithoutVehicle}}),
        member("mbtn41", "tab24", 24, "workorder", V,
               {check("all14"), reload("WORKORDER", "tblWorkOrder"), grid("DBGrid42"),
                closed("qryAdHoc"), page()},
               "btnNewWorkorder", "tblWorkOrder"),
        member("mbtn42", "tab31", 31, "material", V, {closed("qryAdHoc"), page()}),
        member("mbtn43", "tab14", 14, "odometer", V, {reload("ODOREADING", "tblOdo"), page()}),
        member("mbtn44", "tab25", 25, "note", V,
               {check("all9"), reload("NOTE", "tblNote"), grid("DBGrid24"), run("LoadNoteLists"),
                page()},
               "btnNewNote", "tblNote"),
        special("mbtn45", "tab33", 33, "reports", false, SwitchSpecial::Reports),
        member("mbtn46", "tab35", 35, "reliability", false, {page()}),
        member("mbtn47", "tab38", 38, "site", false, {run("LoadSiteLists"), page()}, "btnNewSite",
               "tblSite"),
        member("mbtn48", "tab39", 39, "transaction", false, {run("LoadTransactionLists"), page()},
               "btnNewMovement", "tblMovement"),
        member("mbtn74", "tab41", 41, "online", false, {page()}),
        member("btnSearch", "tab42", 42, "search", false, {page()}),
        member("btnComparison", "tab43", 43, "comparison", false, {page()}),
        special("btnFleet", "tab44", 44, "fleet", V, SwitchSpecial::Fleet),
        member("btnTravelOrder", "tab45", 45, "travelorder", V,
               {reload("TRAVELORDER", "tblTravelOrder"), grid("DBGrid73"),
                run("LoadTravelOrderLists"), page()}),
        member("btnReports", "tab46", 46, "fuelreporting", V, {page()}),
        member("btnConsumptions", "TabSheet81", 47, "consumptions", false,
               {run("LoadConsumptionLists"), page()}),
        member("btnOldTireModule", "tab16", 16, "tire", V,
               {check("all4"), reload("TIRE", "tblTire"), grid("DBGrid16"), run("LoadTireLists"),
                page()},
               "btnNewTire", "tblTire"),
    };
    m.back().captionButton = "mbtn33";
    return m;
}

// The handler names live beside the members, built once from the buttons.
struct Members {
    std::vector<SwitchMember> members;
    std::vector<QByteArray> handlers;

    Members() : members(makeMembers()) {
        handlers.reserve(members.size());
        for (const SwitchMember& m : members)
            handlers.push_back(QByteArray(m.button) + "Click");
        for (std::size_t i = 0; i < members.size(); ++i)
            members[i].handler = handlers[i].constData();
    }
};

const Members& allMembers() {
    static const Members m;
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

constexpr std::array<PageKey, 47> kPageKeys{{
    {"administration", "btnHome3", "Administration"},
    {"settings", "btnHome4", "Settings"},
    {"sql", "btnHome19", "SQL"},
    {"about", "btnHome5", "About"},
    {"people", "btnHome9", "People"},
    {"partners", "btnHome16", "Partner"},
    {"document", "btnHome8", "Document"},
    {"databaseimport", "btnHome33", "DB Import"},
    {"message", "btnHome30", "Message"},
    {"vehicle", "btnHome1", "Vehicle"},
    {"odometer", "btnHome11", "Odometer"},
    {"tire", "btnHome13", "Tire"},
    {"trip", "btnHome12", "Trip"},
    {"accident", "btnHome15", "Accident"},
    {"breakdown", "btnHome17", "Breakdown"},
    {"note", "btnHome20", "Note"},
    {"reliability", "btnHome35", "Reliability Index"},
    {"fuel", "btnHome2", "Fuel"},
    {"fuelprice", "btnHome39", "Fuel Price"},
    {"expense", "btnHome7", "Expense"},
    {"income", "btnHome14", "Income"},
    {"partlist", "btnHome10", "Part"},
    {"purchaseorder", "btnHome22", "Purchase Order"},
    {"partstock", "btnHome26", "Part Inventory"},
    {"partsused", "btnHome24", "Parts Used"},
    {"material", "btnHome27", "Material"},
    {"serviceitem", "btnHome23", "Tasks"},
    {"service", "btnHome6", "Service"},
    {"serviceplan", "btnHome25", "Recurring Tasks"},
    {"workorder", "btnHome28", "Work Order"},
    {"variables", "btnHome18", "Variables"},
    {"calculator", "btnHome21", "Calculator"},
    {"depreciation", "btnHome34", "Depreciation"},
    {"loan", "btnHome36", "Loan"},
    {"querymaker", "btnHome31", "Querymaker"},
    {"reports", "btnHome32", "Report"},
    {"reminder", "btnHome29", "Reminder"},
    {"site", "btnHome40", "Sites"},
    {"transaction", "btnHome41", "Movement"},
    {"online", "btnHome42", "Online Data"},
    {"tires", "btnHome43", "Tires"},
    {"search", "btnHome44", "Search"},
    {"comparison", "btnHome45", "Comparison"},
    {"fleet", "btnHome46", "Fleet"},
    {"travelorder", "btnHome47", "Travel Order"},
    {"fuelreporting", "btnHome48", "Fuel Content"},
    {"consumptions", "btnHome50", "Consumptions"},
}};

using T = LeaveTest::Kind;
using S = LeaveStep::Kind;

std::vector<LeaveStep> cancels(std::initializer_list<const char*> buttons) {
    std::vector<LeaveStep> steps;
    for (const char* b : buttons)
        steps.push_back({S::Cancel, b});
    return steps;
}

// A record page with one Save button and one query, both cancelled alike.
HomeHandler record(const char* handler, const char* home, const char* save, const char* query,
                   std::vector<const char*> cancelButtons) {
    HomeHandler h{handler, {home}, true, {}, {}, {}, {}, {}};
    h.tests = {{T::SaveEnabled, save, cancelButtons}, {T::Changes, query, cancelButtons}};
    for (const char* b : cancelButtons)
        h.final.push_back({S::Cancel, b});
    return h;
}

HomeHandler leaveOnly(const char* handler, std::vector<const char*> buttons) {
    return {handler, std::move(buttons), false, {}, {}, {}, {}, {}};
}

std::vector<HomeHandler> makeHomeHandlers() {
    std::vector<HomeHandler> h;
    const std::vector<const char*> vehicle = {"btnCancelVehicle", "btnCancelReminder",
                                              "btnCancelLicense"};
    h.push_back(record("btnHome1Click", "btnHome1", "btnSaveVehicle", "tblVehicle", vehicle));
    h.back().afterLeave = {{S::Grid, "DBGrid8"}};
    h.push_back(record("btnHome2Click", "btnHome2", "btnSaveFuel", "tblFuel", {"btnCancelFuel"}));
    h.push_back(record("btnHome3Click", "btnHome3", "btnSaveUser", "tblUsers", {"btnCancelUser"}));

    HomeHandler service{"btnHome6Click", {"btnHome6"}, true, {}, {}, {}, {}, {}};
    service.tests = {{T::SaveEnabled, "btnSaveService", {"btnCancelService"}},
                     {T::SaveEnabled, "btnSaveServiceLabor", {"btnCancelServiceLabor"}},
                     {T::Changes, "tblService", {"btnCancelService"}},
                     {T::Changes, "qryServiceLabor", {"btnCancelServiceLabor"}}};
    service.final = cancels({"btnCancelService"});
    h.push_back(service);

    h.push_back(
        record("btnHome7Click", "btnHome7", "btnSaveExpense", "tblExpense", {"btnCancelExpense"}));
    h.push_back(record("btnHome8Click", "btnHome8", "btnSaveDocument", "tblDocument",
                       {"btnCancelDocument"}));

    const std::vector<const char*> people = {"btnCancelPeople", "btnCancelTraining",
                                             "btnCancelPenalty"};
    HomeHandler peoplePage{"btnHome9Click", {"btnHome9"}, true, {}, {}, {}, {}, {}};
    peoplePage.tests = {
        {T::SaveEnabled, "btnSavePeople", people},   {T::Changes, "tblPeople", people},
        {T::SaveEnabled, "btnSaveTraining", people}, {T::Changes, "tblTraining", people},
        {T::SaveEnabled, "btnSavePenalty", people},  {T::Changes, "tblPenalty", people}};
    peoplePage.final = cancels({"btnCancelPeople", "btnCancelTraining", "btnCancelPenalty"});
    h.push_back(peoplePage);

    h.push_back(record("btnHome10Click", "btnHome10", "btnSavePart", "tblPart", {"btnCancelPart"}));

    HomeHandler trip{"btnHome12Click", {"btnHome12"}, true, {}, {}, {}, {}, {}};
    trip.tests = {{T::SaveEnabled, "btnSaveTrip", {"btnCancelTrip"}},
                  {T::Changes, "tblTrip", {"btnCancelTrip"}},
                  {T::Changes, "tblTripStop", {"btnTripStopCancel"}}};
    trip.final = cancels({"btnCancelTrip"});
    h.push_back(trip);

    h.push_back(record("btnHome13Click", "btnHome13", "btnSaveTire", "tblTire", {"btnCancelTire"}));
    h.push_back(
        record("btnHome14Click", "btnHome14", "btnSaveIncome", "tblIncome", {"btnCancelIncome"}));
    h.push_back(record("btnHome15Click", "btnHome15", "btnSaveAccident", "tblAccident",
                       {"btnCancelAccident"}));
    h.push_back(record("btnHome16Click", "btnHome16", "btnSaveContact", "tblPartner",
                       {"btnCancelContact"}));
    h.push_back(record("btnHome17Click", "btnHome17", "btnSaveBreakdown", "tblBreakdown",
                       {"btnCancelBreakdown"}));
    h.push_back(record("btnHome20Click", "btnHome20", "btnSaveNote", "tblNote", {"btnCancelNote"}));
    h.push_back(record("btnHome22Click", "btnHome22", "btnSavePO", "tblPurchaseOrder",
                       {"btnCancelPO", "btnCancelPOPart"}));
    h.push_back(record("btnHome23Click", "btnHome23", "btnSaveServiceItem", "tblServiceItem",
                       {"btnCancelServiceItem"}));
    h.back().closing = {
        {S::Hide, "pnMakeService2"}, {S::Hide, "pnMakeService1"}, {S::Enable, "DBGrid34"}};
    h.back().onError = {{S::Enable, "DBGrid34"}};
    h.push_back(record("btnHome24Click", "btnHome24", "btnSavePartUsed", "tblPartUsed",
                       {"btnCancelPartUsed"}));
    h.back().buttons.push_back("btnHome51");
    h.back().closing = {{S::Close, "qryAdHocNoConn"}};
    h.back().onError = {{S::Close, "qryAdHocNoConn"}};
    h.push_back(record("btnHome25Click", "btnHome25", "btnSaveMaintenance", "tblMaintenance",
                       {"btnCancelMaintenance"}));
    h.back().closing = {{S::Hide, "pnMakeService"}, {S::Enable, "DBGrid38"}};
    h.back().onError = {{S::Enable, "DBGrid38"}};
    h.push_back(record("btnHome26Click", "btnHome26", "btnSavePartBin", "tblPartInventory",
                       {"btnCancelPartBin"}));
    h.push_back(record("btnHome28Click", "btnHome28", "btnSaveWorkorder", "tblWorkOrder",
                       {"btnCancelWorkorder"}));
    h.push_back(record("btnHome40Click", "btnHome40", "btnSaveSite", "tblSite", {"btnCancelSite"}));
    h.push_back(record("btnHome41Click", "btnHome41", "btnSaveMovement", "tblMovement",
                       {"btnCancelMovement"}));
    h.push_back(
        record("btnHome43Click", "btnHome43", "btnSaveTires", "tblTires", {"btnCancelTires"}));

    // The short ones.
    HomeHandler fleet = leaveOnly("btnHome46Click", {"btnHome46"});
    fleet.tests = {{T::Changes, "tblFleet", {}}, {T::SaveEnabled, "btnSaveFleetBook", {}}};
    fleet.final = cancels({"btnCancelFleetBook"});
    h.push_back(fleet);
    HomeHandler odometer = leaveOnly("btnHome11Click", {"btnHome11"});
    odometer.tests = {{T::Changes, "tblOdo", {}}};
    h.push_back(odometer);
    h.push_back(leaveOnly("btnHome30Click", {"btnHome30", "btnHome37", "btnHome38"}));
    h.back().final = {{S::CancelIfOpen, "btnCancelMessage", "tblMessageSending"}};
    h.push_back(leaveOnly("btnHome18Click", {"btnHome18"}));
    h.back().final = cancels({"btnCancelListItem", "btnCancelExchange"});
    h.push_back(leaveOnly("btnHome19Click", {"btnHome19"}));
    h.back().final = {{S::Close, "qrySql"}, {S::MarkSeen}};
    h.push_back(leaveOnly("btnHome31Click", {"btnHome31"}));
    h.back().final = {{S::Close, "tblStatistics"}};
    h.push_back(leaveOnly("btnHome32Click", {"btnHome32"}));
    h.back().final = {{S::Cancel, "btnCancelReport"}, {S::Close, "tblStatistics"}};
    h.push_back(leaveOnly("btnHome44Click", {"btnHome44"}));
    h.back().closing = {{S::Close, "qryAdHocNoConn"}};
    h.push_back(leaveOnly("btnHome4Click", {"btnHome4"}));
    h.push_back(leaveOnly("btnHome5Click", {"btnHome5"}));
    h.push_back(leaveOnly("btnHome27Click", {"btnHome27"}));
    h.push_back(leaveOnly("btnHome29Click", {"btnHome29"}));
    h.push_back(leaveOnly("btnHome33Click", {"btnHome33"}));
    h.push_back(leaveOnly("btnHome34Click", {"btnHome34"}));
    h.push_back(leaveOnly("btnHome42Click", {"btnHome42"}));
    h.push_back(leaveOnly("btnHome45Click", {"btnHome45"}));
    h.push_back(leaveOnly("btnHome48Click", {"btnHome48"}));
    h.push_back(leaveOnly("btnHome50Click", {"btnHome50"}));
    h.push_back(leaveOnly("btnHome21Click", {"btnHome21", "btnHome39"}));
    h.push_back(leaveOnly("btnHome35Click", {"btnHome35", "btnHome36"}));
    h.push_back(leaveOnly("btnHome47Click", {"btnHome47", "btnHome49"}));
    return h;
}

} // namespace

const std::vector<SwitchMember>& switchMembers() {
    return allMembers().members;
}

const SwitchMember* findSwitchMember(QAnyStringView buttonOrHandler) {
    for (const SwitchMember& m : switchMembers()) {
        if (QAnyStringView::equal(buttonOrHandler, QLatin1String(m.button)) ||
            QAnyStringView::equal(buttonOrHandler, QLatin1String(m.handler)))
            return &m;
    }
    return nullptr;
}

const SwitchMember* findSwitchMemberByKey(QAnyStringView key) {
    for (const SwitchMember& m : switchMembers()) {
        if (QAnyStringView::equal(key, QLatin1String(m.key)))
            return &m;
    }
    return nullptr;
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
    return kPageKeys;
}

const PageKey* findPageKey(QAnyStringView key) {
    for (const PageKey& k : kPageKeys) {
        if (QAnyStringView::equal(key, QLatin1String(k.key)))
            return &k;
    }
    return nullptr;
}

const std::vector<HomeHandler>& homeHandlers() {
    static const std::vector<HomeHandler> handlers = makeHomeHandlers();
    return handlers;
}

const HomeHandler* findHomeHandler(QAnyStringView buttonOrHandler) {
    for (const HomeHandler& h : homeHandlers()) {
        if (QAnyStringView::equal(buttonOrHandler, QLatin1String(h.handler)))
            return &h;
        for (const char* b : h.buttons) {
            if (QAnyStringView::equal(buttonOrHandler, QLatin1String(b)))
                return &h;
        }
    }
    return nullptr;
}
