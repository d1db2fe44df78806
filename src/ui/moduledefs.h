#pragma once

#include "data/datasetdefinition.h"
#include "ui/pageroutine.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

// What a module page declares of the module table: the switch that opens
// it (the steps the switch prepares before it shows the page), the page key
// LeaveModules presses the Home button for, and what that Home button tests
// and cancels. The window's module switch and page leave run these rows.

enum class SwitchStepKind : std::uint8_t {
    Run,      // runs a page routine: a list loader, a grid's row handler
    Check,    // checks a radio button or check box (its change handler runs)
    Uncheck,  // clears a check box (its change handler runs)
    Reload,   // re-reads `name` with the rows of `table` for the current vehicle
    Close,    // makes a data-module query inactive
    Click,    // clicks a button
    Show,     // makes a control visible
    Hide,     // hides a control
    Disable,  // disables a control
    FirstTab, // selects the first page of a page control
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
    // Reload, Close: the data module's dataset; Reload reads the vehicle's
    // rows of its table.
    const DatasetDefinition* dataset = nullptr;
    SwitchStepTime time = SwitchStepTime::Prepare;
    PageRoutine routine = {}; // Run
};

// Switches whose preparation is more than a list of steps.
enum class SwitchSpecial : std::uint8_t {
    None,
    OnEnter, // the page's own entry prepares it (Fuel, Vehicle, Tires, Fleet)
};

// The handler is named after the button (mbtn31Click) and the caption is
// the button's own unless another is given; the module table fills both in.
struct SwitchMember {
    const char* button = nullptr; // the button that runs the switch
    // The number of the module right that gives a user this button (stored
    // in the users' module lists); 0 where another switch's caption button
    // carries it or the page is open to every user.
    int module = 0;
    const char* handler = nullptr;       // its click handler, the name errors are reported under
    const char* captionButton = nullptr; // the ribbon button whose caption lbactivemodule shows
    const char* page = nullptr;          // object name of the page in workarea; a page's: its own
    int pageIndex = 0;                   // its place in workarea; the module table fills it in
    const char* key = nullptr;           // ActiveModule while the page is open
    bool vehicleBound = false;
    std::vector<SwitchStep> steps = {};
    const char* newButton = nullptr;               // clicked on an empty list with AutoFirstRecord
    const DatasetDefinition* newDataset = nullptr; // the list the New button fills
    SwitchSpecial special = SwitchSpecial::None;
    // Opens only while the FleetManagement setting is on; otherwise the user
    // is told so before the open page is asked to let go.
    bool fleetManagement = false;
};

// A numbered module a user may be given, the ribbon button it enables and
// that button's captions (see RibbonEntry), and the table whose records its
// record page keeps (where a record is made active again); none for a module
// without one.
struct ModuleRight {
    int number;
    const char* ribbonButton;
    const char* caption = nullptr;
    const char* textId = nullptr;
    const char* keeps = nullptr;
};

// A large button a page puts on the ribbon: the pane it stands in and its
// place there (1 the leftmost), its design caption, the text-table entry
// that captions it in the current language (none: the design caption, which
// a language file may translate), and whether the design enables it before
// the login (the login enables the others by the user's module rights).
struct RibbonEntry {
    const char* button = nullptr;
    const char* pane = nullptr;
    int slot = 0;
    const char* caption = nullptr;
    const char* textId = nullptr;
    bool enabled = false;
};

// A button of the window's left menu that runs one of the page's switches
// (`runs`, its ribbon button): its place among the menu's upper buttons
// (Home and Settings, the window's own, take places 0 and 1), its tool tip
// and its icon, one of the style's standard icons (a QStyle::StandardPixmap).
struct LeftMenuEntry {
    const char* button = nullptr;
    int slot = 0;
    const char* hint = nullptr;
    int icon = 0;
    const char* runs = nullptr;
};

// A page key and the Home button LeaveModules presses for it, in the order
// LeaveModules compares them.
struct PageKey {
    const char* key = nullptr;
    const char* homeButton = nullptr;
};
struct LeaveTest {
    enum class Kind : std::uint8_t {
        SaveEnabled, // the page's Save button `name` is enabled
        Changes,     // the dataset `query` holds cached changes
    };
    Kind kind;
    const char* name = nullptr;
    std::vector<const char*> cancels = {}; // Cancel buttons pressed after a Yes
    const DatasetDefinition* query = nullptr;
};

struct LeaveStep {
    enum class Kind : std::uint8_t {
        Cancel,       // presses the page's Cancel button `name`
        CancelIfOpen, // the same, when the dataset `dataset` is open
        Close,        // makes the dataset `dataset` inactive
        MarkSeen,     // takes the present data version as seen
        Hide,         // hides the control `name`
        Enable,       // enables the control `name`
        Run,          // runs `routine`
    };
    Kind kind;
    const char* name = nullptr;
    const DatasetDefinition* dataset = nullptr;
    PageRoutine routine = {};
};

// A Home click handler. The full ones (record pages) show the hourglass,
// leave the page at the first Yes and report their own errors; the short ones
// ask before anything is cancelled and report nothing themselves.
struct HomeHandler {
    const char* handler = nullptr;
    std::vector<const char*> buttons = {}; // the Home buttons that run it
    bool full = false;
    std::vector<LeaveTest> tests = {};      // in the order they are made
    std::vector<LeaveStep> final = {};      // before the last leave
    std::vector<LeaveStep> afterLeave = {}; // after each leave
    std::vector<LeaveStep> closing = {};    // after the last leave
    std::vector<LeaveStep> onError = {};    // full handlers: after an exception
};

// Shorthands for the rows of the table and of the page registrations.
namespace moduledef {

// Runs the page routine `Method` (see routine()).
template <auto Method, typename Page = typename pageroutine::ClassOf<decltype(Method)>::type>
SwitchStep run(SwitchStepTime time = SwitchStepTime::Prepare) {
    return {SwitchStepKind::Run, "", nullptr, time, routine<Method, Page>()};
}
inline SwitchStep check(const char* control) {
    return {SwitchStepKind::Check, control};
}
inline SwitchStep uncheck(const char* control) {
    return {SwitchStepKind::Uncheck, control};
}
inline SwitchStep reload(const DatasetDefinition& query) {
    return {SwitchStepKind::Reload, query.name, &query};
}
inline SwitchStep closed(const DatasetDefinition& query) {
    return {SwitchStepKind::Close, query.name, &query};
}
inline SwitchStep page() {
    return {SwitchStepKind::Page, ""};
}

// A Home handler's test: `query` holds cached changes; `cancels` are pressed
// after a Yes.
inline LeaveTest changes(const DatasetDefinition& query,
                         std::vector<const char*> cancelButtons = {}) {
    return {LeaveTest::Kind::Changes, query.name, std::move(cancelButtons), &query};
}
// A Home handler's step that makes `query` inactive.
inline LeaveStep closes(const DatasetDefinition& query) {
    return {LeaveStep::Kind::Close, query.name, &query};
}

inline std::vector<LeaveStep> cancels(std::initializer_list<const char*> buttons) {
    std::vector<LeaveStep> steps;
    for (const char* b : buttons)
        steps.push_back({LeaveStep::Kind::Cancel, b});
    return steps;
}

// Further Cancel buttons a record page's Home handler presses wherever it
// presses the record's own (the page's other records).
inline void alsoCancels(HomeHandler& h, std::initializer_list<const char*> buttons) {
    for (LeaveTest& t : h.tests)
        t.cancels.insert(t.cancels.end(), buttons);
    for (const char* b : buttons)
        h.final.push_back({LeaveStep::Kind::Cancel, b});
}

// A short Home handler: it leaves without a test unless the page adds some.
// Without a name and buttons it is named after its page's first Home button
// and run by all of them.
inline HomeHandler leaveOnlyHome(const char* handler = nullptr,
                                 std::vector<const char*> buttons = {}) {
    return {.handler = handler, .buttons = std::move(buttons)};
}

} // namespace moduledef
