#pragma once

#include "core/passwordhash.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class Connection;
class Tdbmodule;
struct Session;

// The rules of user administration that need no window: the built-in
// accounts, the rights and module texts of a user, password and picture
// changes, and the four database-wide switches of the Administration page.
// Every value reaches SQL as a bound parameter, user names included.
namespace users {

inline constexpr const char* kAdminUser = "admin";

// The accounts that cannot be edited, saved or deleted: exactly "admin" and
// "auto-admin" (letter case counts).
bool isBuiltIn(const QString& userName);

// The rights text (USERS.ACCESSLEVEL) granting exactly `letters`, a selection
// of N (new), S (save) and D (delete): "NS" gives ",N,S,". The letters come out
// in the order N, S, D whatever their order in `letters`. No letter gives ","
// (an empty text would grant every right).
QString rightsText(const QString& letters);
// The letters a rights text grants, in the order N, S, D: an empty text
// grants all three, otherwise a letter must stand between commas.
QString grantedRights(const QString& rightsText);

// The module list (USERS.ACCESSMODULE) granting exactly `modules`:
// {1, 4, 30} gives ",1,4,30,", in ascending order without repeats. No module
// gives "," (an empty list would grant the default modules).
QString modulesText(std::vector<int> modules);
// The module numbers a module list grants a user who is not an administrator,
// in ascending order: an empty list grants Settings, Message, About and
// Calculator; otherwise a number must stand between commas (a number no
// module carries grants nothing, but is listed as it stands).
std::vector<int> grantedModules(const QString& modulesText);

// The name stored in the USERS row with this ID; nullopt when there is none.
std::optional<QString> storedUserName(Connection& db, std::int64_t id);
// The ID of the user with this name (exact); nullopt when there is none.
std::optional<std::int64_t> userId(Connection& db, const QString& userName);

// Gives the user with this ID a new password, stored as a salted hash, and
// commits it. Nothing is written (false) when the password is empty, the row
// does not exist, or the row is the automatic-login account, which never gets
// a usable password. Every open dataset of USERS is read again, so its next
// save does not take the row for one that another user changed.
bool setPassword(Tdbmodule& db, std::int64_t id, const QString& password,
                 int iterations = kDefaultPasswordIterations);

// Stores the bytes of a picture file unchanged as the user's picture (empty
// bytes: no picture) and commits it; the USERS datasets are read again.
// False when the row does not exist.
bool setPicture(Tdbmodule& db, std::int64_t id, const QByteArray& bytes);

// The four switches of SETTINGS kept on the Administration page; a switch is
// on only when its row holds "1".
struct SpecialSettings {
    bool autoStart = false;    // AUTOSTART
    bool hideDbPath = false;   // HIDEDBPATH
    bool userLog = false;      // USERLOG
    bool closedFrozen = false; // CLOSEDFROZEN

    bool operator==(const SpecialSettings&) const = default;
};

SpecialSettings readSpecialSettings(Connection& db);

// Writes the four switches as "1" or "0" in one transaction; a row that is
// missing is inserted. The settings dataset is read again when it is open,
// and ClosedFrozen takes effect at once; the other three are read at the next
// start of the program.
void saveSpecialSettings(Tdbmodule& db, Session& session, const SpecialSettings& settings);

} // namespace users
