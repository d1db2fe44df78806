#pragma once

#include <QAnyStringView>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

// The module pages as data: what each switch handler prepares before it
// shows its page, which Home button leaves each page and what that Home
// button tests and cancels, and which left-menu and toolbar buttons run a
// switch. ModuleSwitch and PageLeave run these tables; the window only
// resolves the names they hand it.

// ---- module switches ------------------------------------------------------

enum class SwitchStepKind : std::uint8_t {
    Run,      // runs a page routine by name: a list loader, btnLoadListItemClick
    Check,    // checks a radio button or check box (its change handler runs)
    Uncheck,  // clears a check box (its change handler runs)
    Reload,   // re-reads `name` with the rows of `table` for the current vehicle
    Grid,     // runs a grid's cell-click handler with no column
    Close,    // makes a data-module query inactive
    Click,    // clicks a button
    Show,     // makes a control visible
    Hide,     // hides a control
    Disable,  // disables a control
    FirstTab, // selects the first page of a page control
    UserName, // an edit takes the current user's name
    Page,     // selects the module's page and shows its caption in lbactivemodule
};

// When a step runs within the switch.
enum class SwitchStepTime : std::uint8_t {
    Prepare,            // in table order, after the vehicle test
    Start,              // before the page is asked to let go, whatever it answers
    EvenWithoutVehicle, // after the preparation, and also when the vehicle test refused
    AfterKey,           // after ActiveModule took the key
};

struct SwitchStep {
    SwitchStepKind kind;
    const char* name;
    const char* table = nullptr; // Reload: the table whose rows are read
    SwitchStepTime time = SwitchStepTime::Prepare;
};

// Switches whose preparation is more than a list of steps.
enum class SwitchSpecial : std::uint8_t {
    None,
    OnEnter,      // the page's own entry prepares it (Fuel, Vehicle)
    Tires,        // wheel configuration row, tire filters, date pickers
    Fleet,        // fleet management setting, approval right of the user
    FuelPrice,    // the price date picker and its date order
    Depreciation, // the depreciation models into two combo boxes
    Reports,      // the stored reports of the user and the public ones
};

struct SwitchMember {
    const char* button;        // the button that runs the switch
    const char* handler;       // its click handler, the name errors are reported under
    const char* captionButton; // the ribbon button whose caption lbactivemodule shows
    const char* page;          // object name of the page in workarea
    int pageIndex;
    const char* key; // ActiveModule while the page is open
    bool vehicleBound;
    std::vector<SwitchStep> steps;
    const char* newButton = nullptr; // clicked on an empty list with AutoFirstRecord
    const char* newDataset = nullptr;
    SwitchSpecial special = SwitchSpecial::None;
};

// Every switch: the 45 ribbon switches, then the Consumptions switch and the
// old per-vehicle Tire switch (btnOldTireModule, on the Tires page).
const std::vector<SwitchMember>& switchMembers();
// By button name ("mbtn31", "btnFleet") or handler name ("mbtn31Click");
// nullptr when there is none.
const SwitchMember* findSwitchMember(QAnyStringView buttonOrHandler);
const SwitchMember* findSwitchMemberByKey(QAnyStringView key);

// Buttons outside the ribbon that run a switch handler: the left menu's
// shortcuts, the toolbar's message and due-item signs, the Main page's due
// item sign and Add vehicle button.
struct SwitchShortcut {
    const char* button;
    const char* runs; // the ribbon button whose handler runs
};
std::span<const SwitchShortcut> switchShortcuts();
// The ribbon button whose switch `button` runs: itself for a switch button,
// the target of a shortcut, or nullptr.
const SwitchMember* switchFor(QAnyStringView button);

// ---- the left menu --------------------------------------------------------

struct LeftMenuButton {
    const char* name;
    const char* hint;
    bool bottom;          // anchored to the bottom of the column
    bool enabledInDesign; // the others are enabled by the login
    const char* runs;     // the button whose handler it runs; nullptr for lefthome
};
// From top to bottom.
std::span<const LeftMenuButton> leftMenuButtons();

// ---- the page leave protocol ----------------------------------------------

// A page key and the Home button LeaveModules presses for it, in the order
// LeaveModules compares them.
struct PageKey {
    const char* key;
    const char* homeButton;
    const char* pageCaption;
};
std::span<const PageKey> pageKeys(); // 47 keys
const PageKey* findPageKey(QAnyStringView key);

struct LeaveTest {
    enum class Kind : std::uint8_t {
        SaveEnabled, // the page's Save button `name` is enabled
        Changes,     // the query `name` holds cached changes
    };
    Kind kind;
    const char* name;
    std::vector<const char*> cancels; // Cancel buttons pressed after a Yes
};

struct LeaveStep {
    enum class Kind : std::uint8_t {
        Cancel,       // presses the page's Cancel button `name`
        CancelIfOpen, // the same, when the query `dataset` is open
        Close,        // makes the query `name` inactive
        MarkSeen,     // takes the present data version as seen
        Hide,         // hides the control `name`
        Enable,       // enables the control `name`
        Grid,         // runs the grid's cell-click handler with no column
    };
    Kind kind;
    const char* name = nullptr;
    const char* dataset = nullptr;
};

// A Home click handler. The full ones (record pages) show the hourglass,
// leave the page at the first Yes and report their own errors; the short ones
// ask before anything is cancelled and report nothing themselves.
struct HomeHandler {
    const char* handler;
    std::vector<const char*> buttons; // the Home buttons that run it
    bool full;
    std::vector<LeaveTest> tests;      // in the order they are made
    std::vector<LeaveStep> final;      // before the last leave
    std::vector<LeaveStep> afterLeave; // after each leave
    std::vector<LeaveStep> closing;    // after the last leave
    std::vector<LeaveStep> onError;    // full handlers: after an exception
};

const std::vector<HomeHandler>& homeHandlers(); // 45 handlers of 51 buttons
// By Home button ("btnHome51") or handler name ("btnHome24Click").
const HomeHandler* findHomeHandler(QAnyStringView buttonOrHandler);
