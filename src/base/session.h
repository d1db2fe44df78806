#pragma once

#include "base/dueitems.h"
#include "base/workingvehicle.h"

#include <QString>

#include <cstdint>

// The program-wide state of one run: who is logged in with which rights,
// the database's shared switches, and where start-up stands. One instance,
// owned by the application and passed by reference to whoever needs it.
// (The data version last taken as seen lives in Tdbmodule.)
struct Session {
    // Login (set by the login, cleared in part by the logout).
    QString CurrentUser;
    QString StatusUser;  // panel 0 of the status bar: the name every stamp takes
    QString UserRights;  // operations as ",N,S,D," letters between commas; empty: all
    QString UserModules; // module numbers between commas
    bool UserIsAdmin = false;
    bool FleetApprover = false;

    // Login log.
    bool UserLogOn = false; // SETTINGS USERLOG, read at start-up
    std::int64_t LogID = 0;
    QString LogUser;
    bool LogoutDone = false;

    // Shared switches of the database (SETTINGS), read at start-up.
    bool AutoStart = false;
    bool HideLogPanel = false;
    bool HideDbPath = false;
    bool ClosedFrozen = false;
    QString AppVersion;
    int DbVersion = 0;

    // Where the run stands.
    bool StartupDone = false;
    QString ActiveModule;
    bool ModulesLeft = true;

    // The vehicle, site and odometer the Main page has chosen and shows.
    WorkingVehicle working;

    // The alarm and the Main page's due items of the last due-item scan.
    DueItems due;

    // May the logged-in user perform the operation N (new), S (save) or
    // D (delete)? Yes when no rights are recorded, for administrators, and
    // when the letter stands between commas in UserRights (exact case).
    bool HasRight(char letter) const;
};
