#pragma once

#include <QString>

#include <cstdint>
#include <initializer_list>

struct DatasetDefinition;
class AppContext;
class Dataset;
class ModuleHost;
class PageLeave;
struct PageRoutine;
struct SwitchMember;
enum class SwitchStepTime : std::uint8_t;

// The module switches: one handler shape for every button that opens a
// module page, driven by the table switchMembers().
//
// A module outside the user's module list does not open, whatever runs the
// switch: the user is told (msg_12 / user_2) and the open page stays.
// A switch shows the hourglass and hides workarea, asks the open page to let
// go (LeaveModules; a refusal ends it on the open page), refuses a
// vehicle-bound module without a current vehicle (msg_59 / msg_72, the Main
// page stays), prepares the page (filters, the vehicle's rows, grids, list
// loaders), selects it with its caption in lbactivemodule, starts a new
// record on an empty list when AutoFirstRecord is on, and records the page's
// key in ActiveModule. workarea is shown again and the cursor restored on
// every way out; an error is reported under the handler's own name
// (mbtn31Click) and ends the switch where it stands.
//
// A page with an entry of its own (Fuel, Vehicle) prepares itself: the
// switch hands it a PageEntry through the window once the vehicle test is
// passed. The vehicle's rows are read with the vehicle as a bound
// parameter; the table name comes from the module table alone.
class ModuleSwitch {
public:
    ModuleSwitch(AppContext& app, PageLeave& leave, ModuleHost& host);
    ModuleSwitch(const ModuleSwitch&) = delete;
    ModuleSwitch& operator=(const ModuleSwitch&) = delete;

    // The click handler of a switch button (mbtn31, btnFleet ...) or of a
    // button that runs one (leftfuel, mesimg, alarm, btnAddVehicle). Returns
    // false, doing nothing, for any other name.
    bool click(const QString& button);
    void run(const SwitchMember& member);

    // The left menu's Home: LeaveModules, then the Main page when it was left.
    void lefthomeClick();

private:
    class Entry;

    void switchTo(const SwitchMember& m);
    void runSteps(const SwitchMember& m, std::initializer_list<SwitchStepTime> times);
    void showPage(const SwitchMember& m);
    void newOnEmpty(const SwitchMember& m);
    Dataset& reload(const DatasetDefinition& query);
    void setActiveModule(const SwitchMember& m);
    // A routine of the member's page; skipped while the page is not built.
    void runRoutine(const SwitchMember& m, const PageRoutine& routine);

    AppContext& app_;
    PageLeave& leave_;
    ModuleHost& host_;
    QString vehicle_; // the current vehicle while a switch runs
};
