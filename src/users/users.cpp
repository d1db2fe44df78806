/*
 * Turns a user's rights and modules into comma-enclosed texts and back, and reads or writes single
 * USERS and SETTINGS rows by prepared statements. The text functions are pure and come in pairs:
 * what rightsText or modulesText writes, grantedRights or grantedModules reads. Password and
 * picture changes share one path, updateUser, which commits and then rereads the open USERS
 * datasets. The four switches are read and saved through one table, and the session takes over the
 * frozen flag only after the commit.
 */
#include "users/users.h"

#include "base/modulerights.h"
#include "base/session.h"
#include "data/dbmodule.h"
#include "data/moduledatasets.h"
#include "data/transaction.h"
#include "users/login.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace users {
namespace {

// This order is the order of the letters in both directions, so ticking D before N still stores
// ",N,D,".
constexpr std::array<char, 3> kRightLetters{'N', 'S', 'D'};

// The outer commas let a search for ",N," find whole entries only. An empty list gives a lone ",",
// which is not empty and so stays distinct from the text that grants the defaults.
QString enclosed(const QStringList& items) {
    return QLatin1Char(',') + items.join(QLatin1Char(',')) +
           (items.isEmpty() ? QString() : QStringLiteral(","));
}

// After a write that went past the datasets, their rows of USERS hold the old
// values, which the next save would take for another user's change.
void rereadUsers(Tdbmodule& db) {
    for (const auto& ds : db.datasets()) {
        if (ds->isOpen() && ds->table() == QLatin1String("USERS"))
            ds->refresh();
    }
}

// One column of one USERS row, bound by ID; false when the row is missing.
bool updateUser(Tdbmodule& db, const char* sql, const Value& value, std::int64_t id) {
    Connection& connection = db.connection();
    Transaction tx(connection);
    Statement st = connection.prepare(QString::fromLatin1(sql));
    st.bind(1, value);
    st.bind(2, id);
    st.step();
    // The count belongs to the latest statement, so it is read before anything else runs on the
    // connection. A missing ID changes 0 rows and leaves before the commit.
    if (connection.changes() != 1)
        return false; // rolled back by the guard
    tx.commit();
    // Only after the commit, so that the datasets pick up the new value.
    rereadUsers(db);
    return true;
}

// Pairs a SETTINGS parameter with the field that holds it, so loading and saving run through the
// same table and cannot disagree about which is which.
struct Switch {
    const char* parameter;
    bool SpecialSettings::*value;
};
constexpr std::array<Switch, 4> kSwitches{{
    {"AUTOSTART", &SpecialSettings::autoStart},
    {"HIDEDBPATH", &SpecialSettings::hideDbPath},
    {"USERLOG", &SpecialSettings::userLog},
    {"CLOSEDFROZEN", &SpecialSettings::closedFrozen},
}};

} // namespace

// An exact comparison: "Admin" is an ordinary account.
bool isBuiltIn(const QString& userName) {
    return userName == QLatin1String(kAdminUser) || userName == QLatin1String(kAutoLoginUser);
}

QString rightsText(const QString& letters) {
    QStringList granted;
    for (const char letter : kRightLetters) {
        if (letters.contains(QLatin1Char(letter)))
            granted << QString(QLatin1Char(letter));
    }
    return enclosed(granted);
}

QString grantedRights(const QString& rightsText) {
    QString letters;
    for (const char letter : kRightLetters) {
        // ",N,S," gives "NS", "," gives nothing and "" gives "NSD". A letter without a comma on
        // both sides, as in "N", does not count.
        if (rightsText.isEmpty() ||
            rightsText.contains(QStringLiteral(",%1,").arg(QLatin1Char(letter))))
            letters += QLatin1Char(letter);
    }
    return letters;
}

QString modulesText(std::vector<int> modules) {
    std::sort(modules.begin(), modules.end());
    // Removes only neighbouring repeats, hence the sort before it: {30, 1, 30} becomes {1, 30}.
    modules.erase(std::unique(modules.begin(), modules.end()), modules.end());
    QStringList numbers;
    for (const int m : modules)
        numbers << QString::number(m);
    return enclosed(numbers);
}

std::vector<int> grantedModules(const QString& modulesText) {
    if (modulesText.isEmpty())
        return {std::begin(kModulesOpenToEveryone), std::end(kModulesOpenToEveryone)};
    // Only what stands between two commas counts, written as a plain number.
    std::vector<int> granted;
    const QStringList parts = modulesText.split(QLatin1Char(','));
    // Skips the first and last parts, which lack a comma on one side. ",1,4," splits into "", "1",
    // "4", "" and gives 1 and 4; "1,4," gives only 4; "," gives none.
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        bool ok = false;
        const int number = parts[i].toInt(&ok);
        // Writing the number back and comparing refuses other spellings, such as "04" or "+4".
        if (ok && number > 0 && parts[i] == QString::number(number))
            granted.push_back(number);
    }
    std::sort(granted.begin(), granted.end());
    granted.erase(std::unique(granted.begin(), granted.end()), granted.end());
    return granted;
}

std::optional<QString> storedUserName(Connection& db, std::int64_t id) {
    Statement st = db.prepare(QStringLiteral(R"(SELECT "USERNAME" FROM "USERS" WHERE "ID"=?)"));
    st.bind(1, id);
    if (!st.step())
        return std::nullopt;
    return st.value(0).toString();
}

std::optional<std::int64_t> userId(Connection& db, const QString& userName) {
    // Should several rows carry the name, the lowest ID is taken.
    Statement st = db.prepare(
        QStringLiteral(R"(SELECT "ID" FROM "USERS" WHERE "USERNAME"=? ORDER BY "ID" LIMIT 1)"));
    st.bind(1, userName);
    if (!st.step())
        return std::nullopt;
    return st.value(0).toInt64(0);
}

bool setPassword(Tdbmodule& db, std::int64_t id, const QString& password, int iterations) {
    if (password.isEmpty())
        return false;
    // The check uses the name in the database, and comes before the hashing, whose cost grows with
    // the iterations.
    const std::optional<QString> name = storedUserName(db.connection(), id);
    if (!name || *name == QLatin1String(kAutoLoginUser))
        return false;
    return updateUser(db, R"(UPDATE "USERS" SET "PASSWORD"=? WHERE "ID"=?)",
                      Value(hashPassword(password, iterations)), id);
}

bool setPicture(Tdbmodule& db, std::int64_t id, const QByteArray& bytes) {
    return updateUser(db, R"(UPDATE "USERS" SET "PICTURE"=? WHERE "ID"=?)",
                      bytes.isEmpty() ? Value() : Value(bytes), id);
}

SpecialSettings readSpecialSettings(Connection& db) {
    SpecialSettings settings;
    Statement st =
        db.prepare(QStringLiteral(R"(SELECT "VALUE" FROM "SETTINGS" WHERE "PARAMETER"=?)"));
    for (const Switch& s : kSwitches) {
        st.reset();
        st.bind(1, s.parameter);
        // A missing row ends the test at step(), so no value is read and the switch is off.
        settings.*s.value = st.step() && st.value(0).toString() == QLatin1String("1");
    }
    return settings;
}

void saveSpecialSettings(Tdbmodule& db, Session& session, const SpecialSettings& settings) {
    Connection& connection = db.connection();
    {
        // The block ends the transaction and both statements before the dataset is refreshed
        // below.
        Transaction tx(connection);
        Statement update = connection.prepare(
            QStringLiteral(R"(UPDATE "SETTINGS" SET "VALUE"=? WHERE "PARAMETER"=?)"));
        Statement insert = connection.prepare(
            QStringLiteral(R"(INSERT INTO "SETTINGS" ("PARAMETER", "VALUE") VALUES (?, ?))"));
        for (const Switch& s : kSwitches) {
            const QString value = settings.*s.value ? QStringLiteral("1") : QStringLiteral("0");
            update.reset();
            update.bind(1, value);
            update.bind(2, s.parameter);
            update.step();
            // The row existed and is updated; otherwise the insert below creates it.
            if (connection.changes() > 0)
                continue;
            insert.reset();
            insert.bind(1, s.parameter);
            insert.bind(2, value);
            insert.step();
        }
        tx.commit();
    }
    Dataset& settingsQuery = db.dataset(moduledata::tblSettings);
    if (settingsQuery.isOpen())
        settingsQuery.refresh();
    // Reached only once the commit has succeeded, so a failed save leaves the running session as
    // it was.
    session.ClosedFrozen = settings.closedFrozen;
}

} // namespace users
