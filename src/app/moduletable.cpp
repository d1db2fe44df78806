/*
 * Merges the window's own rows with those the page registrations declare into one table of
 * switches, page keys, Home handlers, rights and left-menu buttons, and answers lookups by name
 * over it. The constructor works in a fixed order: page keys are sorted first because switches and
 * Home handlers are placed by them, and switches are complete before the left menu and the rights
 * look them up. Conflicting or dangling rows do not stop it; each adds a sentence to problems_.
 * The free functions read one shared table, built on first use and never changed afterwards, so
 * the pointers and spans they return stay valid.
 */
#include "app/moduletable.h"

#include "app/pages.h"
#include "app/ribbonlayout.h"
#include "app/workarea.h"
#include "base/modulerights.h"

#include <QByteArray>
#include <QLatin1String>

#include <QStyle>

#include <algorithm>
#include <array>

namespace {

using namespace moduledef;

// The Settings page, which the window builds itself.
std::vector<SwitchMember> makeMembers() {
    // handler and pageIndex stay unset here: the ModuleTable constructor fills them in on its own
    // copy of the row.
    return {{.button = "mbtn2",
             .module = 2,
             .captionButton = "mbtn2",
             .page = "tab5",
             .key = "settings",
             .steps = {page()}}};
}

// The window's own buttons outside the ribbon and the left menu that run a
// switch: the toolbar's message and due-item signs, the Main page's due
// item sign and Add vehicle button.
constexpr std::array kShortcuts{
    SwitchShortcut{"mesimg", "mbtn4"},
    SwitchShortcut{"alarm", "mbtn20"},
    SwitchShortcut{"alarm1", "mbtn20"},
    SwitchShortcut{"btnAddVehicle", "mbtn30"},
};

// The window's own left-menu buttons: Home and Settings at the top, the
// pages' buttons after them, these at the bottom.
constexpr std::array kLeftMenuTop{
    LeftMenuButton{"lefthome", "Home", false, true, nullptr, QStyle::SP_DirHomeIcon},
    LeftMenuButton{"leftsettings", "Settings", false, false, "mbtn2",
                   QStyle::SP_FileDialogDetailedView},
};
// A name in `runs` need not be a switch here. The constructor makes a shortcut only of those
// findSwitch knows and stays silent about the rest, whereas a page's entry that runs no switch is
// named as a problem.
constexpr std::array kLeftMenuBottom{
    LeftMenuButton{"leftyoutube", "YoutTube Videos", true, true, "btnYouTube",
                   QStyle::SP_MediaPlay},
    LeftMenuButton{"dbfleetbookingnote", "Facebook Page", true, true, "mbtn75",
                   QStyle::SP_DialogHelpButton},
    LeftMenuButton{"leftlogout", "Logout", true, false, "btnLogout", QStyle::SP_DialogCancelButton},
    LeftMenuButton{"leftexit", "Exit", true, true, "btnExit", QStyle::SP_TitleBarCloseButton},
};

// btnHome4 ties this key to btnHome4Click below: homePlace matches the two by button name. Unlike
// the constexpr arrays, this vector is filled during static initialization, so no ModuleTable may
// be built before that.
const std::vector<PageKey> kPageKeys{{"settings", "btnHome4"}};

// The page keys in the order LeaveModules compares them; the switches and
// Home handlers of the table follow the same order.
constexpr std::array kLeaveOrder{
    "administration", "settings",     "sql",           "about",
    "people",         "partners",     "document",      "databaseimport",
    "message",        "vehicle",      "odometer",      "tire",
    "trip",           "accident",     "breakdown",     "note",
    "reliability",    "fuel",         "fuelprice",     "expense",
    "income",         "partlist",     "purchaseorder", "partstock",
    "partsused",      "material",     "serviceitem",   "service",
    "serviceplan",    "workorder",    "variables",     "calculator",
    "depreciation",   "loan",         "querymaker",    "reports",
    "site",           "transaction",  "online",        "tires",
    "search",         "comparison",   "fleet",         "travelorder",
    "fuelreporting",  "consumptions",
};

// The Home handlers of the Settings page and those that leave pages of more
// than one registration (btnHome21Click also leaves the Fuel Price page,
// btnHome35Click the Loan page).
std::vector<HomeHandler> makeHomeHandlers() {
    // A handler with two buttons gets one place in the order, that of whichever of its pages comes
    // first among the keys.
    return {leaveOnlyHome("btnHome4Click", {"btnHome4"}),
            leaveOnlyHome("btnHome21Click", {"btnHome21", "btnHome39"}),
            leaveOnlyHome("btnHome35Click", {"btnHome35", "btnHome36"})};
}

// The table's own rows and those the registrations declare, in that order;
// `id` names a row, and a name is given once.
template <typename Row, typename Id, typename RowsOf>
std::vector<Row> assemble(const std::vector<Row>& table, const std::vector<PageRegistration>& pages,
                          RowsOf rowsOf, Id id, QStringList& problems) {
    // The table's own rows are copied unchecked; each declared row is then compared with
    // everything gathered so far, which also catches a name repeated within one registration. The
    // first row with a name wins, and a later one is dropped with a problem.
    std::vector<Row> rows = table;
    for (const PageRegistration& r : pages) {
        for (const Row& row : rowsOf(r)) {
            const auto same = [&](const Row& other) { return id(other) == id(row); };
            if (std::any_of(rows.begin(), rows.end(), same))
                problems << QStringLiteral("%1 is registered twice").arg(id(row));
            else
                rows.push_back(row);
        }
    }
    // The result is in order of declaration; callers sort it afterwards.
    return rows;
}

// The place of a page key in the leave order; keys it does not name follow.
std::size_t leavePlace(const char* key) {
    // The comparison is of text, since equal keys from different files may be different pointers.
    const auto it = std::find_if(kLeaveOrder.begin(), kLeaveOrder.end(),
                                 [&](const char* k) { return qstrcmp(k, key) == 0; });
    // An unknown key gets kLeaveOrder.size(), one past the last place. All such keys tie, so the
    // stable sort leaves them at the end in the order they were registered. For example,
    // "administration" gives 0 and "settings" 1.
    return static_cast<std::size_t>(it - kLeaveOrder.begin());
}

// Works for any row type with a `key` member. The pointer returned points into `rows`, so it is
// good only until that vector is sorted or grows. Where several rows share a key, the first is
// found.
template <typename Row> const Row* findRow(const std::vector<Row>& rows, QAnyStringView name) {
    for (const Row& row : rows) {
        if (QAnyStringView::equal(name, QLatin1String(row.key)))
            return &row;
    }
    return nullptr;
}

} // namespace

// Rows are copied but their names remain bare character pointers, so the strings behind them must
// outlive the table.
ModuleTable::ModuleTable(const std::vector<PageRegistration>& pages) {
    static const std::vector<SwitchMember> tableSwitches = makeMembers();
    static const std::vector<HomeHandler> tableHomes = makeHomeHandlers();

    keys_ = assemble(
        kPageKeys, pages, [](const PageRegistration& r) -> auto& { return r.pageKeys; },
        [](const PageKey& k) { return QLatin1String(k.key); }, problems_);
    // This must precede keyPlace and homePlace, which both use a key's index in keys_ as its
    // place.
    std::stable_sort(keys_.begin(), keys_.end(), [](const PageKey& a, const PageKey& b) {
        return leavePlace(a.key) < leavePlace(b.key);
    });
    // The index in the sorted keys_, taken as the distance from its first element. A switch whose
    // key is in no PageKey gets keys_.size() and sorts to the end.
    const auto keyPlace = [this](const char* key) {
        const PageKey* k = findRow(keys_, QLatin1String(key));
        return k ? static_cast<std::size_t>(k - keys_.data()) : keys_.size();
    };

    switches_ = assemble(
        tableSwitches, pages, [](const PageRegistration& r) -> auto& { return r.switches; },
        [](const SwitchMember& m) { return QLatin1String(m.button); }, problems_);
    // Stable, so several switches of one page keep the order in which they were declared, and a
    // lookup by key gives the first of them.
    std::stable_sort(switches_.begin(), switches_.end(),
                     [&](const SwitchMember& a, const SwitchMember& b) {
                         return keyPlace(a.key) < keyPlace(b.key);
                     });
    const std::vector<WorkareaPage> places = workareaPages(pages, &problems_);
    // The index of a page in the list workareaPages returned, or -1 when the list lacks it.
    const auto pageIndex = [&](const char* page) {
        for (std::size_t i = 0; i < places.size(); ++i) {
            if (places[i].name == QLatin1String(page))
                return static_cast<int>(i);
        }
        return -1;
    };
    handlerNames_.reserve(switches_.size());
    for (SwitchMember& m : switches_) {
        // The switch keeps a pointer to the bytes held in handlerNames_ ("mbtn2" gives
        // "mbtn2Click"), so these names must not change while the table lives. A copied table
        // would still point into the original, which is one reason copying is deleted.
        handlerNames_.push_back(QByteArray(m.button) + "Click");
        m.handler = handlerNames_.back().constData();
        // A switch that names no caption button takes its caption from its own.
        if (!m.captionButton)
            m.captionButton = m.button;
        m.pageIndex = pageIndex(m.page);
        // A registered page without a place has had its problem named.
        const bool registered = std::any_of(pages.begin(), pages.end(), [&](const auto& r) {
            return r.page == QLatin1String(m.page);
        });
        if (m.pageIndex < 0 && !registered)
            problems_ << QStringLiteral("%1 opens %2, which workarea does not hold")
                             .arg(QLatin1String(m.button), QLatin1String(m.page));
    }

    // The left menu: the window's upper buttons, the pages' by their places,
    // the window's lower buttons; a button that runs a switch is a shortcut.
    leftMenu_.assign(kLeftMenuTop.begin(), kLeftMenuTop.end());
    std::vector<LeftMenuEntry> entries;
    for (const PageRegistration& r : pages)
        entries.insert(entries.end(), r.leftMenu.begin(), r.leftMenu.end());
    // Sorting by slot brings equal slots together, so the loop below need only compare neighbours.
    // Stability keeps the two names in registration order in the message.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const LeftMenuEntry& a, const LeftMenuEntry& b) { return a.slot < b.slot; });
    // The window's two upper buttons hold places 0 and 1, so the pages' places begin at 2.
    const int first = static_cast<int>(kLeftMenuTop.size());
    int next = first; // the place the next button should take
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const LeftMenuEntry& e = entries[i];
        // The first entry has no neighbour to compare with. A repeated slot is reported as such
        // even when it is also one of the window's.
        if (i > 0 && entries[i - 1].slot == e.slot)
            problems_ << QStringLiteral("place %1 of the left menu is given to %2 and %3")
                             .arg(e.slot)
                             .arg(QLatin1String(entries[i - 1].button), QLatin1String(e.button));
        else if (e.slot < first)
            problems_ << QStringLiteral("place %1 of the left menu is the window's, not %2's")
                             .arg(e.slot)
                             .arg(QLatin1String(e.button));
        // Names each place skipped before this entry. With slots 2, 3 and 5, next runs 2, 3, 4; at
        // slot 5 place 4 is reported and next becomes 6.
        for (; next < e.slot; ++next)
            problems_ << QStringLiteral("place %1 of the left menu holds no button").arg(next);
        // max keeps next from going back: an entry at slot 0 would otherwise set it to 1 and have
        // place 1, the window's, reported as empty.
        next = std::max(next, e.slot + 1);
        // findSwitch also compares handler names, so the loop that sets them has to come first.
        if (!findSwitch(QLatin1String(e.runs)))
            problems_ << QStringLiteral("%1 runs %2, which is no switch")
                             .arg(QLatin1String(e.button), QLatin1String(e.runs));
        // An entry joins the menu even when a problem was named for it. Only the order of the
        // slots counts here, so a gap closes up.
        leftMenu_.push_back({e.button, e.hint, false, false, e.runs, e.icon});
    }
    leftMenu_.insert(leftMenu_.end(), kLeftMenuBottom.begin(), kLeftMenuBottom.end());
    // Covers all three groups of the menu. lefthome runs nothing and is passed over; leftsettings
    // yields the pair leftsettings, mbtn2.
    for (const LeftMenuButton& b : leftMenu_)
        if (b.runs && findSwitch(QLatin1String(b.runs)))
            shortcuts_.push_back({b.name, b.runs});
    shortcuts_.insert(shortcuts_.end(), kShortcuts.begin(), kShortcuts.end());

    // The module rights: those of the switches and of the pages' own buttons.
    const auto addRight = [this](int number, const char* button) {
        // Number 0 marks a button that needs no right, so findModuleRight gives nullptr for it.
        if (number == 0)
            return;
        const auto same = [&](const ModuleRight& r) { return r.number == number; };
        // The first button to claim a number keeps it. Switches are added before the pages' own
        // buttons and so take precedence.
        if (std::any_of(rights_.begin(), rights_.end(), same))
            problems_ << QStringLiteral("module %1 is registered twice").arg(number);
        else
            rights_.push_back({number, button});
    };
    for (const SwitchMember& m : switches_)
        addRight(m.module, m.button);
    for (const PageRegistration& r : pages) {
        for (const PageButton& b : r.buttons)
            addRight(b.module, lastingName(b.button));
    }
    // Numbers are unique by now, so the sort need not be stable.
    std::sort(rights_.begin(), rights_.end(),
              [](const ModuleRight& a, const ModuleRight& b) { return a.number < b.number; });
    // A record page's module keeps the table its declaration edits.
    for (const PageRegistration& r : pages) {
        if (!r.declaration)
            continue;
        const DatasetDefinition* edited = r.declaration().dataset;
        // A declaration without a dataset, or whose dataset has no table name, leaves `keeps`
        // untouched.
        if (!edited || !edited->table || !*edited->table)
            continue;
        // The right is found by module number, not by button. Each switch of the page that has a
        // module gets the same table.
        for (const SwitchMember& m : r.switches) {
            for (ModuleRight& right : rights_) {
                if (m.module != 0 && right.number == m.module)
                    right.keeps = edited->table;
            }
        }
    }
    // Each right is shown by its button's captions.
    const RibbonLayout ribbon = ribbonLayout(pages, &problems_);
    // A right without a ribbon button stays in the list without the caption and text id set here.
    for (ModuleRight& right : rights_) {
        const RibbonLayout::Button* b = ribbon.findButton(QLatin1String(right.ribbonButton));
        if (!b) {
            problems_ << QStringLiteral("module %1 has no ribbon button %2")
                             .arg(right.number)
                             .arg(QLatin1String(right.ribbonButton));
            continue;
        }
        right.caption = b->caption;
        right.textId = b->textId;
    }

    homeHandlers_ = assemble(
        tableHomes, pages, [](const PageRegistration& r) -> auto& { return r.homeHandlers; },
        [](const HomeHandler& h) { return QLatin1String(h.handler); }, problems_);
    // A Home handler takes the place of the first page key it leaves.
    const auto homePlace = [&](const HomeHandler& h) {
        // Keys are walked in leave order, so the first hit is the earliest page the handler
        // leaves. Keys without a Home button are skipped, and a handler that matches none goes
        // last.
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            const char* home = keys_[i].homeButton;
            if (home && std::any_of(h.buttons.begin(), h.buttons.end(),
                                    [&](const char* b) { return qstrcmp(b, home) == 0; }))
                return i;
        }
        return keys_.size();
    };
    std::stable_sort(
        homeHandlers_.begin(), homeHandlers_.end(),
        [&](const HomeHandler& a, const HomeHandler& b) { return homePlace(a) < homePlace(b); });
}

// Takes either form, "mbtn2" or "mbtn2Click", and returns a pointer into switches_, or nullptr.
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

// A handler's name cannot be derived from a button's, since handlers may serve several:
// "btnHome36" finds btnHome35Click through its button list.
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

// Built on the first call and kept to the end of the program. Nothing the ModuleTable constructor
// runs may call this function or the free functions below, as entering the static's initialization
// again is undefined; the constructor uses its own findSwitch instead.
const ModuleTable& moduleTable() {
    static const ModuleTable table(pageRegistrations());
    return table;
}

const std::vector<ModuleRight>& moduleRights() {
    return moduleTable().rights();
}

const ModuleRight* findModuleRight(QAnyStringView ribbonButton) {
    for (const ModuleRight& r : moduleRights()) {
        if (QAnyStringView::equal(ribbonButton, QLatin1String(r.ribbonButton)))
            return &r;
    }
    return nullptr;
}

// moduleEnabled decides once per right, and the result goes to the ribbon button and to the
// left-menu buttons whose `runs` is exactly that name. Module 2, for instance, sets mbtn2 and
// leftsettings alike. Buttons without a right, such as lefthome, are in neither map.
ModuleButtons moduleButtonStates(const QString& userModules, bool isAdmin) {
    ModuleButtons buttons;
    for (const ModuleRight& m : moduleRights()) {
        const bool on = moduleEnabled(m.number, userModules, isAdmin);
        buttons.ribbon.insert(QString::fromLatin1(m.ribbonButton), on);
        // A left-menu button that runs the module's switch goes with it.
        for (const LeftMenuButton& left : leftMenuButtons()) {
            if (left.runs && qstrcmp(left.runs, m.ribbonButton) == 0)
                buttons.left.insert(QString::fromLatin1(left.name), on);
        }
    }
    return buttons;
}

const std::vector<SwitchMember>& switchMembers() {
    return moduleTable().switches();
}

const SwitchMember* findSwitchMember(QAnyStringView buttonOrHandler) {
    return moduleTable().findSwitch(buttonOrHandler);
}

// Keys, unlike button names, may repeat among switches; the first in table order is returned.
const SwitchMember* findSwitchMemberByKey(QAnyStringView key) {
    return findRow(switchMembers(), key);
}

std::span<const SwitchShortcut> switchShortcuts() {
    return moduleTable().shortcuts();
}

// Shortcuts are tried first: "alarm" leads to the switch of mbtn20, or to nullptr if there is
// none. Unlike findSwitchMember, this does not accept a handler name, so "mbtn2Click" gives
// nullptr.
const SwitchMember* switchFor(QAnyStringView button) {
    for (const SwitchShortcut& s : switchShortcuts()) {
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
    return moduleTable().leftMenu();
}

// Already in leave order, so a caller that walks the span from the front needs no sorting of its
// own.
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
