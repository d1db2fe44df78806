#include "users/login.h"

#include "base/session.h"
#include "core/clock.h"
#include "core/dateformat.h"
#include "core/exceptions.h"
#include "data/dbmodule.h"
#include "data/moduledatasets.h"
#include "data/transaction.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <openssl/crypto.h>

#include <optional>

namespace {

struct UserRow {
    std::int64_t id;
    QString name;
    QString password;
    QString rights;
    QString modules;
    bool admin;
    QString language;
};

std::optional<UserRow> readUser(Connection& connection, const QString& userName) {
    Statement st = connection.prepare(QStringLiteral(
        R"(SELECT "ID", "USERNAME", "PASSWORD", "ACCESSLEVEL", "ACCESSMODULE", "ADMINISTRATOR",)"
        R"( "LANGUAGE" FROM "USERS" WHERE "USERNAME"=? ORDER BY "ID" LIMIT 1)"));
    st.bind(1, userName);
    if (!st.step())
        return std::nullopt;
    return UserRow{st.value(0).toInt64(0), st.value(1).toString(), st.value(2).toString(),
                   st.value(3).toString(), st.value(4).toString(), st.value(5).isTrue(),
                   st.value(6).toString()};
}

// Replaces an outdated stored password by a fresh hash. The old value is part
// of the condition, so a password changed meanwhile elsewhere is left alone.
// The users datasets are read again, or their next save would take the row
// for one that another user changed.
void rehashPassword(Tdbmodule& db, const UserRow& user, const QString& password, int iterations) {
    const QString fresh = hashPassword(password, iterations);
    Connection& connection = db.connection();
    Transaction tx(connection);
    Statement st = connection.prepare(
        QStringLiteral(R"(UPDATE "USERS" SET "PASSWORD"=? WHERE "ID"=? AND "PASSWORD"=?)"));
    st.bind(1, fresh);
    st.bind(2, user.id);
    st.bind(3, user.password);
    st.step();
    tx.commit();
    for (const auto& ds : db.datasets()) {
        if (ds->isOpen() && ds->table() == QLatin1String("USERS"))
            ds->refresh();
    }
}

// Appends the LOG row of the login of `user` and commits it. LogID is the ID
// the engine gave this very row, not the last row of the table, which may
// already be someone else's.
void writeLoginLog(Tdbmodule& db, Session& session, const QString& user, const Clock& clock) {
    Connection& connection = db.connection();
    Transaction tx(connection);
    Statement st = connection.prepare(
        QStringLiteral(R"(INSERT INTO "LOG" ("USER", "LOGINDATE") VALUES (?, ?))"));
    st.bind(1, user);
    st.bind(2, storedDateTime(clock.now()));
    st.step();
    const std::int64_t id = connection.lastInsertRowId();
    tx.commit();
    session.LogID = id;
    session.LogUser = user;
}

} // namespace

LoginResult Login(Tdbmodule& db, Session& session, const QString& userName, const QString& password,
                  const Clock& clock, int passwordIterations) {
    const std::optional<UserRow> user = readUser(db.connection(), userName);
    if (!user)
        return {};
    const PasswordCheck check = verifyPassword(user->password, password);
    if (!check.ok)
        return {};
    if (check.needsRehash)
        rehashPassword(db, *user, password, passwordIterations);

    session.StatusUser = user->name;
    session.UserRights = user->rights;
    session.UserModules = user->modules;
    session.UserIsAdmin = user->admin;
    // A new login has not been logged out, whatever an earlier logout in this
    // run did: closing the window must write this login's logout time.
    session.LogoutDone = false;

    LoginResult result;
    result.accepted = true;
    result.language = user->language;

    if (session.UserLogOn)
        writeLoginLog(db, session, session.StatusUser, clock);

    session.CurrentUser = session.StatusUser;
    selectUserMessages(db, session.CurrentUser);
    return result;
}

void AutoLogin(Tdbmodule& db, Session& session) {
    session.StatusUser = QString::fromLatin1(kAutoLoginUser);
    session.UserIsAdmin = true;
    session.CurrentUser = session.StatusUser;
    selectUserMessages(db, session.CurrentUser);
}

void AutoLoginLog(Tdbmodule& db, Session& session, const Clock& clock) {
    if (session.AutoStart && session.UserLogOn)
        writeLoginLog(db, session, QString::fromLatin1(kAutoLoginUser), clock);
}

void selectUserMessages(Tdbmodule& db, const QString& user) {
    const auto select = [&](const DatasetDefinition& definition, const char* sql) {
        Dataset& ds = db.dataset(definition);
        ds.setSql(QString::fromLatin1(sql), {{QStringLiteral(":user"), user}});
        ds.open(db.connection());
    };
    select(moduledata::tblMessage, R"(SELECT * FROM "MESSAGE" WHERE "RECEIVER"=:user)");
    select(moduledata::tblMessageSent, R"(SELECT * FROM "MESSAGE" WHERE "SENDER"=:user)");
}

bool loggedIn(const Session& session) {
    return !session.StatusUser.isEmpty();
}

bool WriteLogoutTime(Tdbmodule& db, Session& session, const Clock& clock, LogoutMark mark) {
    if (!session.UserLogOn || !loggedIn(session))
        return false;
    Connection& connection = db.connection();
    Transaction tx(connection);
    Statement st =
        connection.prepare(QStringLiteral(R"(UPDATE "LOG" SET "LOGOUTDATE"=? WHERE "ID"=?)"));
    st.bind(1, storedDateTime(clock.now()));
    st.bind(2, session.LogID);
    st.step();
    tx.commit();
    if (mark == LogoutMark::SetLogoutDone)
        session.LogoutDone = true;
    return true;
}

void Logout(Tdbmodule& db, Session& session, const Clock& clock) {
    // The time first: should it fail, the user is still logged in, on screen
    // and in the session alike.
    WriteLogoutTime(db, session, clock, LogoutMark::SetLogoutDone);
    session.StatusUser.clear();
    session.UserRights.clear();
    session.UserModules.clear();
    session.UserIsAdmin = false;
    session.FleetApprover = false;
}

RestoreChoice restoreChoice(int lastSite, int lastVehicle, int activeVehicleCount, int siteCount) {
    RestoreChoice choice;
    if (activeVehicleCount <= 0)
        return choice;
    choice.restore = true;
    if (lastSite >= 0 && siteCount > 0) {
        // A stored index beyond the list selects nothing; the handler still
        // runs with what the list shows.
        choice.runSiteSelect = true;
        choice.siteIndex = lastSite < siteCount ? lastSite : -1;
    }
    if (lastVehicle >= 1 && lastVehicle <= activeVehicleCount)
        choice.vehicleRecNo = lastVehicle;
    return choice;
}

QString specialLoginPassword(const QString& databasePath) {
    if (databasePath.isEmpty())
        return {};
    const QByteArray digest =
        QCryptographicHash::hash(databasePath.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(digest.left(10));
}

bool specialLoginPasswordMatches(const QString& typed, const QString& databasePath) {
    const QByteArray expected = specialLoginPassword(databasePath).toUtf8();
    const QByteArray given = typed.toUtf8();
    if (expected.isEmpty() || given.size() != expected.size())
        return false;
    return CRYPTO_memcmp(given.constData(), expected.constData(), expected.size()) == 0;
}

void SpecialLogin(Tdbmodule& db, const QString& configuredPath, const QStringList& datasets) {
    if (configuredPath.isEmpty() || !QFileInfo(configuredPath).isFile())
        throw EInOutError(
            QStringLiteral("The configured database file %1 does not exist").arg(configuredPath));
    db.disconnect();
    db.connect(configuredPath);
    db.openDeferred(datasets);
}
