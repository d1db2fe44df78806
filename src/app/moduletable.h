#pragma once

#include "ui/moduledefs.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <span>
#include <vector>

struct PageRegistration;

// The module pages as data: what each switch handler prepares before it
// shows its page, which Home button leaves each page and what that Home
// button tests and cancels, and which left-menu and toolbar buttons run a
// switch. ModuleSwitch and PageLeave run these tables; the window only
// resolves the names they hand it. A built page declares its own rows in
// its registration; the table here holds the rows of the pages the window
// builds itself and of Home handlers that several pages share, and the
// order LeaveModules compares the page keys in.

// Buttons outside the ribbon that run a switch handler: the left menu's
// shortcuts, the toolbar's message and due-item signs, the Main page's due
// item sign and Add vehicle button.
struct SwitchShortcut {
    const char* button;
    const char* runs; // the ribbon button whose handler runs
};
// A button of the left menu `leftpanel`.
struct LeftMenuButton {
    const char* name;
    const char* hint;
    bool bottom;          // anchored to the bottom of the column
    bool enabledInDesign; // the others are enabled by the login
    const char* runs;     // the button whose handler it runs; nullptr for lefthome
    int icon;             // a QStyle::StandardPixmap
};

// The module table of a set of page registrations: the table's own rows and
// theirs, the page keys in the order LeaveModules compares them and the
// switches and Home handlers in the order of their page keys, and the left
// menu. `problems` names each row that is registered twice, and a left-menu
// place given twice, left empty or taken by a button that runs no switch.
class ModuleTable {
public:
    explicit ModuleTable(const std::vector<PageRegistration>& pages);
    ModuleTable(const ModuleTable&) = delete;
    ModuleTable& operator=(const ModuleTable&) = delete;

    const std::vector<SwitchMember>& switches() const { return switches_; }
    const std::vector<PageKey>& keys() const { return keys_; }
    const std::vector<HomeHandler>& homeHandlers() const { return homeHandlers_; }
    // The module rights a user may be given, by number.
    const std::vector<ModuleRight>& rights() const { return rights_; }
    // The left menu from top to bottom: the window's upper buttons, the
    // pages' buttons by their places, then the window's lower buttons.
    const std::vector<LeftMenuButton>& leftMenu() const { return leftMenu_; }
    // The buttons outside the ribbon that run a switch.
    const std::vector<SwitchShortcut>& shortcuts() const { return shortcuts_; }
    const QStringList& problems() const { return problems_; }

    const SwitchMember* findSwitch(QAnyStringView buttonOrHandler) const;
    const PageKey* findKey(QAnyStringView key) const;
    const HomeHandler* findHome(QAnyStringView buttonOrHandler) const;

private:
    std::vector<SwitchMember> switches_;
    std::vector<PageKey> keys_;
    std::vector<HomeHandler> homeHandlers_;
    std::vector<ModuleRight> rights_;
    std::vector<LeftMenuButton> leftMenu_;
    std::vector<SwitchShortcut> shortcuts_;
    std::vector<QByteArray> handlerNames_; // the switches' handler names
    QStringList problems_;
};

// The module table of the pages the window builds (pageRegistrations()).
const ModuleTable& moduleTable();

// ---- module rights --------------------------------------------------------

// The module rights of the pages the window builds, by number (the numbers
// the users' module lists hold).
const std::vector<ModuleRight>& moduleRights();
// The right that gives a user `ribbonButton`; nullptr for a button every
// user may press.
const ModuleRight* findModuleRight(QAnyStringView ribbonButton);

// The Enabled state of the module buttons for a user: ribbon button name ->
// enabled, and the left-menu buttons that run a module's switch likewise.
// Every module button is listed, so the window sets each one, on or off.
struct ModuleButtons {
    QMap<QString, bool> ribbon;
    QMap<QString, bool> left;
};
ModuleButtons moduleButtonStates(const QString& userModules, bool isAdmin);

// ---- module switches ------------------------------------------------------

// Every switch: the 45 ribbon switches, then the Consumptions switch and the
// old per-vehicle Tire switch (btnOldTireModule, on the Tires page).
const std::vector<SwitchMember>& switchMembers();
// By button name ("mbtn31", "btnFleet") or handler name ("mbtn31Click");
// nullptr when there is none.
const SwitchMember* findSwitchMember(QAnyStringView buttonOrHandler);
const SwitchMember* findSwitchMemberByKey(QAnyStringView key);

// The left menu's buttons that run a switch, then the window's others.
std::span<const SwitchShortcut> switchShortcuts();
// The ribbon button whose switch `button` runs: itself for a switch button,
// the target of a shortcut, or nullptr.
const SwitchMember* switchFor(QAnyStringView button);

// ---- the left menu --------------------------------------------------------

// From top to bottom.
std::span<const LeftMenuButton> leftMenuButtons();

// ---- the page leave protocol ----------------------------------------------

std::span<const PageKey> pageKeys(); // 47 keys
const PageKey* findPageKey(QAnyStringView key);

const std::vector<HomeHandler>& homeHandlers(); // 45 handlers of 51 buttons
// By Home button ("btnHome51") or handler name ("btnHome24Click").
const HomeHandler* findHomeHandler(QAnyStringView buttonOrHandler);
