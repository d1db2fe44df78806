#pragma once

#include "ui/leavablepage.h"

#include <QHash>
#include <QString>

class AppContext;
class PageEntry;
struct HomeHandler;
struct PageRoutine;
struct LeaveStep;
struct LeaveTest;

// What the module switches and the page leave protocol need of the main
// window. Pages and controls are reached by their names, routines by their
// members; the switches skip the routines of pages not built yet.
class ModuleHost {
public:
    virtual ~ModuleHost() = default;

    // The current vehicle: IDNAME in the toolbar's `vehicle`; empty when none.
    virtual QString currentVehicle() const = 0;
    // The hourglass; the calls nest, so a cursor set inside a switch does
    // not end the switch's own.
    virtual void beginWait() = 0;
    virtual void endWait() = 0;
    // Takes the page shown out of sight while a switch prepares the next.
    virtual void setWorkareaVisible(bool visible) = 0;
    // Selects a page of workarea by index.
    virtual void selectPage(int index) = 0;
    // lbactivemodule shows the caption of the named button: a ribbon button,
    // or btnHome1 ("Main") for the Main page.
    virtual void showModuleCaption(const QString& button) = 0;

    // Whether the page (object name, tab21) is built. A switch to a page
    // not built yet skips the page's routines.
    virtual bool pageBuilt(const QString& page) const {
        (void)page;
        return true;
    }
    // Runs the page's own entry step and returns true; false when the page
    // has none (or is not built).
    virtual bool enterPage(const QString& page, PageEntry& entry) {
        (void)page, (void)entry;
        return false;
    }

    // The steps of the module table. Every name they give is a control of
    // the window (the start-up check makes sure of it), so a name that
    // leads nowhere is a fault of the program.
    //
    // Routines of the pages and the Main page: list loaders (LoadFuelLists),
    // grid row handlers (DBGrid2CellClick), FuelStat, the vehicle pick
    // (DBGrid8CellClick).
    virtual void runRoutine(const PageRoutine& routine) = 0;
    // Clicks a button: New buttons, btnReminderRefresh, btnRefreshTireConfig.
    virtual void clickButton(const QString& button) = 0;
    // Checks or clears a radio button or check box; its change handler runs
    // when the state changes.
    virtual void setChecked(const QString& control, bool checked) = 0;
    virtual void setControlVisible(const QString& control, bool visible) = 0;
    virtual void setControlEnabled(const QString& control, bool enabled) = 0;
    // Selects the first page of a page control.
    virtual void selectFirstTab(const QString& pageControl) = 0;
};

// The hourglass for one scope of a handler; release() ends it early.
class HostWait {
public:
    explicit HostWait(ModuleHost& host) : host_(host) { host_.beginWait(); }
    ~HostWait() { release(); }
    HostWait(const HostWait&) = delete;
    HostWait& operator=(const HostWait&) = delete;
    void release() {
        if (on_)
            host_.endWait();
        on_ = false;
    }

private:
    ModuleHost& host_;
    bool on_ = true;
};

// The page leave protocol: the Home buttons of the module pages and
// LeaveModules, which presses the Home button of the page named by
// ActiveModule before a module switch, the left menu's Home, logout and exit.
//
// A Home button drops the page's pending edits and shows the Main page. With
// ConfirmNoSave on it asks first (msg_156 "Save", msg_155); the answer No
// keeps the page and its edits, and ModulesLeft stays false when
// LeaveModules pressed the button. What each Home button tests and cancels
// is the table homeHandlers().
class PageLeave {
public:
    PageLeave(AppContext& app, ModuleHost& host);
    PageLeave(const PageLeave&) = delete;
    PageLeave& operator=(const PageLeave&) = delete;

    // Any of the page's Home buttons names the page (btnHome24 or btnHome51).
    // Unknown Home buttons are refused with std::invalid_argument.
    void registerPage(const QString& homeButton, LeavablePage& page);
    void unregisterPage(const QString& homeButton);

    // Presses the Home button of the open page and returns ModulesLeft: true
    // when the page was left or no module was opened yet. Errors are
    // reported, never passed on.
    bool LeaveModules();

    // The click handler of every Home button (btnHome1 ... btnHome51).
    // Returns false for a name that is no Home button.
    bool homeClick(const QString& homeButton);

private:
    void runHome(const HomeHandler& handler);
    void runFull(const HomeHandler& handler, LeavablePage* page);
    void runShort(const HomeHandler& handler, LeavablePage* page);
    bool pending(const LeaveTest& test, const LeavablePage* page) const;
    void dropCachedChanges(const LeaveTest& test);
    void leave(const HomeHandler& handler, LeavablePage* page);
    void runSteps(const std::vector<LeaveStep>& steps, LeavablePage* page);

    AppContext& app_;
    ModuleHost& host_;
    QHash<QString, LeavablePage*> pages_; // by Home handler
};
