#pragma once

#include "core/passwordhash.h"

#include <QString>
#include <QStringList>

class Clock;
class Tdbmodule;
struct Session;

// The database and session side of logging in and out. The window calls
// these from its handlers and applies what they return to its widgets
// (language, panels, dialogs). Every function throws on a
// database error; the window's handler reports it.

struct LoginResult {
    bool accepted = false; // false: wrong password or no such user; nothing changed
    QString language;      // the user's language; empty: keep the one in force
};

// Logs `userName` in with `password`. The password is tested against the
// user's stored hash; a missing or empty stored value never matches. A value
// still in the old reversible form, or hashed with fewer rounds than
// `passwordIterations`, is replaced by a fresh hash as soon as it has been
// accepted. On success the session takes the user's name, rights, module
// list and administrator flag, LogoutDone is cleared, a LOG row is written
// and committed when the login log is on (LogID is the ID of that very row),
// and the message lists tblMessage and tblMessageSent are read for the user.
// On refusal nothing changes and no LOG row is written.
LoginResult Login(Tdbmodule& db, Session& session, const QString& userName, const QString& password,
                  const Clock& clock, int passwordIterations = kDefaultPasswordIterations);

// The user name of the automatic login.
inline constexpr const char* kAutoLoginUser = "auto-admin";

// The session side of the automatic login: the built-in account, with every
// right (no rights text, no module list), administrator; its message lists
// are read. Its LOG row follows later, in AutoLoginLog.
void AutoLogin(Tdbmodule& db, Session& session);

// The automatic login's LOG row: written and committed only when the
// automatic login ran (AutoStart) and the login log is on.
void AutoLoginLog(Tdbmodule& db, Session& session, const Clock& clock);

// Reads tblMessage (received) and tblMessageSent (sent) again for `user`.
void selectUserMessages(Tdbmodule& db, const QString& user);

// Whether somebody is logged in (by the login or the automatic login): the
// status bar then shows a user.
bool loggedIn(const Session& session);

// Whether writing the logout time marks the current login as logged out:
// the logout and the Exit button do, closing the window does not.
enum class LogoutMark { SetLogoutDone, KeepLogoutDone };

// Writes the logout time into the current login's LOG row and commits it at
// once. Does nothing (and returns false) unless the login log is on and
// somebody is logged in.
bool WriteLogoutTime(Tdbmodule& db, Session& session, const Clock& clock, LogoutMark mark);

// The data part of the logout: the logout time (as above, marking the login
// logged out), then the user's name, rights, modules and administrator flag
// are cleared. CurrentUser and LogID stay until the next login.
void Logout(Tdbmodule& db, Session& session, const Clock& clock);

// What the login brings back of the site and vehicle in use at the last exit.
struct RestoreChoice {
    bool restore = false;       // there are active vehicles: the restore runs at all
    bool runSiteSelect = false; // run the site list's selection handler
    int siteIndex = -1;         // select this entry first; -1: leave the list as it is
    int vehicleRecNo = 0;       // move the active-vehicle list here; 0: leave it
};
// `lastSite` is an index into the active sites, `lastVehicle` a 1-based record
// number among the active vehicles (both -1 when none was stored). A stored
// vehicle number outside 1..activeVehicleCount is left out; the rest of the
// restore goes on.
RestoreChoice restoreChoice(int lastSite, int lastVehicle, int activeVehicleCount, int siteCount);

// Special login: a reconnection to the configured database, protected by a
// password of ten characters derived from the configured database path: the
// first ten hexadecimal digits (lower case) of the SHA-256 of the path's
// UTF-8 text, exactly as configured. Support staff compute it with
//     printf '%s' "$path" | sha256sum | cut -c1-10
// The password is stored nowhere; an empty path has none.
QString specialLoginPassword(const QString& databasePath);
// Exact, case-sensitive comparison in constant time; false for an empty path.
bool specialLoginPasswordMatches(const QString& typed, const QString& databasePath);

// Closes every dataset and the connection, connects again to the configured
// database file (whatever the status bar shows) and opens `datasets` in their
// order. A configured file that is missing throws before anything is closed.
void SpecialLogin(Tdbmodule& db, const QString& configuredPath, const QStringList& datasets);
