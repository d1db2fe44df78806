/*
 * Runs manual login, logout, automatic login and special login against a real database file made
 * afresh for each test. The code under test works on db, while a second connection to the same
 * file prepares users and reads the results back, so the checks see what another program would
 * see. The shared Session carries state from one call to the next: a login puts the id of its log
 * row into LogID, and the later logout writes its time into that row. A clock that stands still
 * until it is set makes those times comparable as text. The last-selection choice and the
 * path-based password are checked from plain values.
 */
#include "users/login.h"

#include "base/modulerights.h"
#include "base/session.h"
#include "core/encode64.h"
#include "core/exceptions.h"
#include "core/passwordhash.h"
#include "data/connection.h"
#include "data/dbmodule.h"
#include "data/newdatabase.h"
#include "support/fixedclock.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Used both where the tests make hashes and where Login is called, so a rewritten password is
// hashed at the same count.
constexpr int kIterations = 1000;
const QString kAdminPassword = QStringLiteral("secret-admin");

// A fresh database with a few users beside the built-in ones, the data
// module connected to it and a second connection standing for another
// program on the same file.
class LoginTest : public ::testing::Test {
protected:
    // The file must exist before either connection opens it, and addUser needs the second
    // connection, so this order is fixed.
    LoginTest() {
        createDatabase(path, kAdminPassword, kIterations);
        db.connect(path);
        other.open(path);
        // The quote in the name and in the password would end an SQL string early if either were
        // pasted into a statement's text. Rights and modules are lists with a comma at both ends.
        addUser("O'Brien", hashPassword(QStringLiteral("pa'ss"), kIterations), ",N,", ",31,", 0,
                "de");
        // Stored in the older encoded form instead of as a hash; the first accepted login replaces
        // it.
        addUser("legacy", Encode64(QStringLiteral("old-pw")), "", "", 0, "");
        addUser("blank", Value(""), "", "", 0, ""); // empty, not NULL
        // Log rows are written only with this on. A test that assigns a fresh Session has to turn
        // it on again.
        session.UserLogOn = true;
    }

    // The password is stored exactly as passed, so the caller picks a hash, an encoded text or an
    // empty value. The administrator flag is a Value so that NULL can be stored as well as 0, 1 or
    // an empty text.
    void addUser(const char* name, const Value& password, const char* rights, const char* modules,
                 const Value& admin, const char* language) {
        Statement st = other.prepare(QStringLiteral(
            R"(INSERT INTO "USERS" ("USERNAME", "PASSWORD", "ACCESSLEVEL", "ACCESSMODULE",)"
            R"( "ADMINISTRATOR", "LANGUAGE") VALUES (?, ?, ?, ?, ?, ?))"));
        st.bind(1, name);
        st.bind(2, password);
        st.bind(3, rights);
        st.bind(4, modules);
        st.bind(5, admin);
        st.bind(6, language);
        st.step();
    }

    LoginResult login(const QString& user, const QString& password) {
        return Login(db, session, user, password, clock, kIterations);
    }

    // Gives the first column of the first row. Without a row it returns a marker text, so a
    // missing row cannot pass for a NULL column in the isNull checks.
    Value query(const QString& sql, const Value& param = {}) {
        Statement st = other.prepare(sql);
        // A null parameter means the statement has no placeholder, so this helper cannot search
        // for NULL by binding it.
        if (!param.isNull())
            st.bind(1, param);
        return st.step() ? st.value(0) : Value(QStringLiteral("<no row>"));
    }
    std::int64_t logRows() { return query(QStringLiteral("SELECT COUNT(*) FROM LOG")).integer(); }
    QString storedPassword(const char* user) {
        return query(QStringLiteral(R"(SELECT "PASSWORD" FROM "USERS" WHERE "USERNAME"=?)"), user)
            .toString();
    }
    // The column goes into the SQL text because a name cannot be bound as a parameter; the id is
    // bound.
    Value logValue(const char* column, std::int64_t id) {
        return query(QStringLiteral(R"(SELECT "%1" FROM "LOG" WHERE "ID"=?)").arg(column), id);
    }

    // Members are built in this order and destroyed in reverse: the path needs the folder, and
    // both connections are gone before the folder is.
    TempFolder folder;
    QString path = folder.file(QStringLiteral("Rodavo.db3"));
    Tdbmodule db;
    Connection other;
    Session session;
    FixedClock clock;
};

// The login's part of the session, for comparing before and after.
QStringList loginState(const Session& s) {
    // Only what a login sets is listed. Settings such as UserLogOn and AutoStart are left out, so
    // a change to them would not show in the comparison.
    return {s.StatusUser,
            s.CurrentUser,
            s.UserRights,
            s.UserModules,
            QString::number(s.UserIsAdmin),
            QString::number(s.LogID),
            s.LogUser,
            QString::number(s.LogoutDone)};
}

} // namespace

TEST_F(LoginTest, PasswordDecidesAndARefusalChangesNothing) {
    const struct {
        const char* user;
        const char* password;
        bool accepted;
    } cases[] = {
        {"admin", "secret-admin", true},
        {"admin", "wrong", false},
        {"admin", "Secret-admin", false},
        {"admin", "", false},
        {"auto-admin", "", false}, // no password stored
        {"auto-admin", "secret-admin", false},
        {"blank", "", false}, // an empty stored value opens nothing either
        {"O'Brien", "pa'ss", true},
        {"O'Brien", "pa", false},
        {"nobody", "", false},
        {"admin' OR '1'='1", "secret-admin", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " / " + c.password);
        session = Session{};
        session.UserLogOn = true;
        // A refusal that reset the log id or the logout mark would now differ from the state taken
        // before the call.
        session.LogID = 99;
        session.LogoutDone = true;
        const QStringList before = loginState(session);
        // Rows of earlier accepted cases stay in the table, so the growth is checked, not the
        // total: admin takes it from 0 to 1, O'Brien later from 1 to 2.
        const std::int64_t rowsBefore = logRows();

        const LoginResult result = login(QString::fromUtf8(c.user), QString::fromUtf8(c.password));

        EXPECT_EQ(result.accepted, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(session.StatusUser, QString::fromUtf8(c.user));
            EXPECT_EQ(session.CurrentUser, QString::fromUtf8(c.user));
            EXPECT_EQ(logRows(), rowsBefore + 1);
        } else {
            EXPECT_EQ(loginState(session), before);
            EXPECT_EQ(logRows(), rowsBefore);
        }
    }
}

TEST_F(LoginTest, LegacyPasswordIsAcceptedOnceAndReplacedByAHash) {
    // Opened before the login, so the list already holds the old password and the check further
    // down shows that the login refreshed it.
    db.open({"tblUsers"});
    ASSERT_TRUE(login(QStringLiteral("legacy"), QStringLiteral("wrong")).accepted == false);
    // A refused attempt must not trigger the rewrite.
    EXPECT_EQ(storedPassword("legacy"), Encode64(QStringLiteral("old-pw")));

    ASSERT_TRUE(login(QStringLiteral("legacy"), QStringLiteral("old-pw")).accepted);
    const QString stored = storedPassword("legacy");
    EXPECT_TRUE(stored.startsWith(QLatin1String("pbkdf2-sha256$"))) << stored.toStdString();
    EXPECT_TRUE(verifyPassword(stored, QStringLiteral("old-pw")).ok);

    // The users list shows the new value, so saving that row later is no
    // conflict with "another user".
    Dataset& users = db.dataset(u"tblUsers");
    ASSERT_TRUE(users.locate(u"USERNAME", Value("legacy")));
    EXPECT_EQ(users.value(u"PASSWORD").toString(), stored);

    EXPECT_TRUE(login(QStringLiteral("legacy"), QStringLiteral("old-pw")).accepted);
    // After the rewrite, the encoded text that used to be stored does not work as a typed
    // password.
    EXPECT_FALSE(login(QStringLiteral("legacy"), Encode64(QStringLiteral("old-pw"))).accepted);
}

TEST_F(LoginTest, RightsModulesAdministratorFlagAndLanguageComeFromTheUserRow) {
    const struct {
        const char* name;
        Value admin;
        bool isAdmin;
    } cases[] = {
        {"flag-null", Value(), false},
        {"flag-empty", Value(""), false},
        {"flag-zero", Value(0), false},
        {"flag-one", Value(1), true},
    };
    // One hash serves all four users, since it depends on the password and not on the user name.
    const QString pw = hashPassword(QStringLiteral("pw"), kIterations);
    for (const auto& c : cases)
        addUser(c.name, pw, ",S,D,", ",1,4,", c.admin, "hu");

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the opposite value, so a login that left the flag alone would fail here.
        session.UserIsAdmin = !c.isAdmin;
        const LoginResult result = login(QString::fromLatin1(c.name), QStringLiteral("pw"));
        ASSERT_TRUE(result.accepted);
        EXPECT_EQ(session.UserRights, QStringLiteral(",S,D,"));
        EXPECT_EQ(session.UserModules, QStringLiteral(",1,4,"));
        EXPECT_EQ(session.UserIsAdmin, c.isAdmin);
        // The list ,S,D, has no N, so only the administrator flag can grant it.
        EXPECT_EQ(session.HasRight('N'), c.isAdmin);
        EXPECT_EQ(result.language, QStringLiteral("hu"));
        EXPECT_TRUE(moduleEnabled(4, session.UserModules, session.UserIsAdmin));
        // Module 4 is in ,1,4, and is open to all four users; 30 is not, so only the administrator
        // gets it.
        EXPECT_EQ(moduleEnabled(30, session.UserModules, session.UserIsAdmin), c.isAdmin);
    }

    const LoginResult noLanguage = login(QStringLiteral("legacy"), QStringLiteral("old-pw"));
    EXPECT_TRUE(noLanguage.language.isEmpty());
    EXPECT_TRUE(session.UserRights.isEmpty());
    // An empty rights list restricts nothing: this user is no administrator and still has D. A
    // filled list grants just its letters.
    EXPECT_TRUE(session.HasRight('D'));
}

TEST_F(LoginTest, LogIdIsTheInsertedRowEvenWhenOthersWriteLogRowsAroundIt) {
    // Another program logs in just before, and adds a row of its own right
    // after each of ours: the last row of the table is then never ours.
    other.exec(QStringLiteral(R"(INSERT INTO "LOG" ("USER") VALUES ('intruder'))"));
    // The WHEN clause skips the trigger's own kind of row, so one login row brings exactly one
    // follower.
    other.exec(QStringLiteral(
        R"(CREATE TRIGGER follow AFTER INSERT ON "LOG" WHEN NEW."USER" <> 'intruder')"
        R"( BEGIN INSERT INTO "LOG" ("USER") VALUES ('intruder'); END)"));

    ASSERT_TRUE(login(QStringLiteral("admin"), kAdminPassword).accepted);

    const std::int64_t ours =
        query(QStringLiteral(R"(SELECT "ID" FROM "LOG" WHERE "USER"='admin')")).integer();
    const std::int64_t last = query(QStringLiteral(R"(SELECT MAX("ID") FROM "LOG")")).integer();
    // With ids counted from 1, the early row is 1, admin's is 2 and the follower is 3. LogID must
    // be 2; taking the highest id would give 3, and the logout time would land in the wrong row.
    EXPECT_EQ(session.LogID, ours);
    EXPECT_GT(last, ours);
    EXPECT_EQ(session.LogUser, QStringLiteral("admin"));
    EXPECT_EQ(logValue("LOGINDATE", ours).toString(), QStringLiteral("2026-03-05 07:08:09"));
    EXPECT_TRUE(logValue("LOGOUTDATE", ours).isNull());
    EXPECT_FALSE(db.connection().inTransaction());
}

TEST_F(LoginTest, LogoutWritesTheTimeCommittedAndTheNextLoginStartsAfresh) {
    ASSERT_TRUE(login(QStringLiteral("O'Brien"), QStringLiteral("pa'ss")).accepted);
    const std::int64_t first = session.LogID;

    // The clock moves before each write, so the time found in a row tells which call wrote it.
    clock.set(QDateTime(QDate(2026, 3, 5), QTime(9, 30, 0)));
    Logout(db, session, clock);

    // Seen at once by another program: nothing waits in an open transaction.
    EXPECT_FALSE(db.connection().inTransaction());
    EXPECT_EQ(logValue("LOGOUTDATE", first).toString(), QStringLiteral("2026-03-05 09:30:00"));
    EXPECT_TRUE(session.LogoutDone);
    EXPECT_FALSE(loggedIn(session));
    EXPECT_TRUE(session.StatusUser.isEmpty());
    EXPECT_TRUE(session.UserRights.isEmpty());
    EXPECT_TRUE(session.UserModules.isEmpty());
    EXPECT_FALSE(session.UserIsAdmin);
    // The name and the log id outlive the logout, so neither tells whether somebody is logged in;
    // loggedIn does.
    EXPECT_EQ(session.CurrentUser, QStringLiteral("O'Brien"));
    EXPECT_EQ(session.LogID, first);

    // Exit after the logout: nobody is logged in, no row is touched.
    clock.set(QDateTime(QDate(2026, 3, 5), QTime(10, 0, 0)));
    // False means that no time was written. The clock has moved on, so a second write to the first
    // row would show in the next check.
    EXPECT_FALSE(WriteLogoutTime(db, session, clock, LogoutMark::SetLogoutDone));
    EXPECT_EQ(logValue("LOGOUTDATE", first).toString(), QStringLiteral("2026-03-05 09:30:00"));

    ASSERT_TRUE(login(QStringLiteral("admin"), kAdminPassword).accepted);
    EXPECT_FALSE(session.LogoutDone);
    EXPECT_NE(session.LogID, first);
    EXPECT_TRUE(session.UserIsAdmin);

    // Closing the window now writes the second login's time as well.
    clock.set(QDateTime(QDate(2026, 3, 5), QTime(11, 0, 0)));
    // KeepLogoutDone writes the time but leaves the mark false, where SetLogoutDone would set it.
    EXPECT_TRUE(WriteLogoutTime(db, session, clock, LogoutMark::KeepLogoutDone));
    EXPECT_EQ(logValue("LOGOUTDATE", session.LogID).toString(),
              QStringLiteral("2026-03-05 11:00:00"));
    EXPECT_FALSE(session.LogoutDone);
    EXPECT_EQ(logValue("LOGOUTDATE", first).toString(), QStringLiteral("2026-03-05 09:30:00"));
}

TEST_F(LoginTest, WithTheLoginLogOffNoLogRowIsWrittenOrTouched) {
    session.UserLogOn = false;
    // A value no login here produces, to show that LogID is left alone when no row is inserted.
    session.LogID = 77;
    ASSERT_TRUE(login(QStringLiteral("admin"), kAdminPassword).accepted);
    EXPECT_EQ(logRows(), 0);
    EXPECT_EQ(session.LogID, 77);

    Logout(db, session, clock);
    // The user is logged out all the same, but the mark stays false because no time was written.
    EXPECT_FALSE(session.LogoutDone);
    EXPECT_FALSE(loggedIn(session));

    // Automatic start is on, so the switched-off log is the only thing that keeps AutoLoginLog
    // from adding a row.
    session.AutoStart = true;
    AutoLogin(db, session);
    AutoLoginLog(db, session, clock);
    EXPECT_FALSE(WriteLogoutTime(db, session, clock, LogoutMark::SetLogoutDone));
    EXPECT_EQ(logRows(), 0);
    EXPECT_FALSE(session.LogoutDone);
}

TEST_F(LoginTest, AutomaticLoginIsTheBuiltInAdministratorWithItsOwnLogRow) {
    // The order matters, as the log is not emptied between rounds: false expects 0 rows, then true
    // expects 1. The checks after the loop look at the session of the second round.
    for (const bool autoStart : {false, true}) {
        SCOPED_TRACE(autoStart);
        session = Session{};
        session.UserLogOn = true;
        session.AutoStart = autoStart;
        if (autoStart)
            AutoLogin(db, session);
        AutoLoginLog(db, session, clock);
        EXPECT_EQ(logRows(), autoStart ? 1 : 0);
    }
    EXPECT_EQ(session.StatusUser, QStringLiteral("auto-admin"));
    EXPECT_EQ(session.CurrentUser, QStringLiteral("auto-admin"));
    EXPECT_TRUE(session.UserIsAdmin);
    EXPECT_TRUE(session.UserRights.isEmpty());
    EXPECT_TRUE(session.UserModules.isEmpty());
    EXPECT_EQ(logValue("USER", session.LogID).toString(), QStringLiteral("auto-admin"));
    EXPECT_EQ(session.LogUser, QStringLiteral("auto-admin"));

    // Exit after the automatic login writes its logout time.
    EXPECT_TRUE(WriteLogoutTime(db, session, clock, LogoutMark::SetLogoutDone));
    EXPECT_EQ(logValue("LOGOUTDATE", session.LogID).toString(),
              QStringLiteral("2026-03-05 07:08:09"));
    EXPECT_TRUE(session.LogoutDone);
}

TEST_F(LoginTest, LogoutTimeThatCannotBeWrittenLeavesTheUserLoggedIn) {
    ASSERT_TRUE(login(QStringLiteral("admin"), kAdminPassword).accepted);
    other.exec(QStringLiteral(R"(DROP TABLE "LOG")"));
    // The missing table makes the write fail. The time has to be written before the session is
    // cleared, otherwise the user would be logged out without a logout time.
    EXPECT_THROW(Logout(db, session, clock), ESQLDatabaseError);
    EXPECT_FALSE(session.LogoutDone);
    EXPECT_TRUE(loggedIn(session));
    EXPECT_TRUE(session.UserIsAdmin);
    // The failed write must not leave its transaction open.
    EXPECT_FALSE(db.connection().inTransaction());
}

TEST_F(LoginTest, MessageListsSelectTheLoggedInUsersMessages) {
    const auto send = [&](const char* from, const char* to, const char* subject) {
        Statement st = other.prepare(QStringLiteral(
            R"(INSERT INTO "MESSAGE" ("SENDER", "RECEIVER", "SUBJECT") VALUES (?, ?, ?))"));
        st.bind(1, from);
        st.bind(2, to);
        st.bind(3, subject);
        st.step();
    };
    // Both users who log in below have sent and received something, and the four expected sets all
    // differ, so mixing up the two lists or the two users would show.
    send("admin", "O'Brien", "to obrien");
    send("O'Brien", "admin", "from obrien");
    send("admin", "legacy", "to legacy");
    send("legacy", "admin", "from legacy");

    const auto subjects = [&](const char16_t* name) {
        Dataset& ds = db.dataset(name);
        // A set makes the order of the records irrelevant; the subjects are distinct, so none is
        // lost.
        std::set<QString> found;
        for (int i = 0; i < ds.recordCount(); ++i)
            found.insert(ds.row(i).value(u"SUBJECT").toString());
        return found;
    };

    ASSERT_TRUE(login(QStringLiteral("O'Brien"), QStringLiteral("pa'ss")).accepted);
    EXPECT_EQ(subjects(u"tblMessage"), std::set<QString>{"to obrien"});
    EXPECT_EQ(subjects(u"tblMessageSent"), std::set<QString>{"from obrien"});

    Logout(db, session, clock);
    // The second login on the same module must replace the selection, or admin would still see
    // O'Brien's messages.
    ASSERT_TRUE(login(QStringLiteral("admin"), kAdminPassword).accepted);
    EXPECT_EQ(subjects(u"tblMessage"), (std::set<QString>{"from obrien", "from legacy"}));
    EXPECT_EQ(subjects(u"tblMessageSent"), (std::set<QString>{"to obrien", "to legacy"}));
}

TEST(RestoreChoice, OnlyWithActiveVehiclesAndOnlyVehicleNumbersInRange) {
    // Sites count from 0 with -1 for none, vehicles from 1 with 0 for none. Of 3 sites, 2 is thus
    // the last valid one, while of 4 vehicles 4 is still valid and 5 falls back to 0.
    const struct {
        int lastSite, lastVehicle, vehicles, sites;
        RestoreChoice expected;
    } cases[] = {
        // No active vehicle: nothing at all.
        {2, 1, 0, 3, {false, false, -1, 0}},
        // Sites.
        {-1, -1, 4, 3, {true, false, -1, 0}},
        {0, -1, 4, 3, {true, true, 0, 0}},
        {2, -1, 4, 3, {true, true, 2, 0}},
        {3, -1, 4, 3, {true, true, -1, 0}},  // beyond the list: no entry, handler runs
        {1, -1, 4, 0, {true, false, -1, 0}}, // no active site
        // Vehicles.
        {-1, 0, 4, 3, {true, false, -1, 0}}, // stored after an exit without a list
        {-1, 1, 4, 3, {true, false, -1, 1}},
        {-1, 4, 4, 3, {true, false, -1, 4}},
        {-1, 5, 4, 3, {true, false, -1, 0}}, // vehicles deactivated since
        {1, 9, 4, 3, {true, true, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.lastSite << " " << c.lastVehicle << " " << c.vehicles << " " << c.sites);
        const RestoreChoice r = restoreChoice(c.lastSite, c.lastVehicle, c.vehicles, c.sites);
        EXPECT_EQ(r.restore, c.expected.restore);
        EXPECT_EQ(r.runSiteSelect, c.expected.runSiteSelect);
        EXPECT_EQ(r.siteIndex, c.expected.siteIndex);
        EXPECT_EQ(r.vehicleRecNo, c.expected.vehicleRecNo);
    }
}

TEST(SpecialLoginPassword, TenHexDigitsOfThePathsSha256ComparedExactly) {
    const QString path = QStringLiteral("/srv/fleet/Rodavo.db3");
    // The support recipe: printf '%s' "$path" | sha256sum | cut -c1-10
    const QString pw = QStringLiteral("06ed9fa005");
    EXPECT_EQ(specialLoginPassword(path), pw);

    // Length and letter case count: upper case, nine digits and eleven digits are all refused. A
    // path that differs in the case of one letter has another digest.
    const struct {
        QString typed;
        QString path;
        bool matches;
    } cases[] = {
        {pw, path, true},
        {pw.toUpper(), path, false},
        {pw.left(9), path, false},
        {pw + QLatin1Char('0'), path, false},
        {QString(), path, false},
        {pw, QStringLiteral("/srv/fleet/rodavo.db3"), false},
        {QString(), QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.typed + QStringLiteral(" @ ") + c.path).toStdString());
        EXPECT_EQ(specialLoginPasswordMatches(c.typed, c.path), c.matches);
    }
}

TEST_F(LoginTest, SpecialLoginReconnectsToTheConfiguredFileAndOpensTheGivenDatasets) {
    ASSERT_TRUE(login(QStringLiteral("O'Brien"), QStringLiteral("pa'ss")).accepted);
    {
        Statement st = other.prepare(
            QStringLiteral(R"(INSERT INTO "MESSAGE" ("SENDER", "RECEIVER") VALUES ('admin', ?))"));
        st.bind(1, "O'Brien");
        st.step();
    }
    // The module is on some other file when the special login starts.
    const QString elsewhere = folder.file(QStringLiteral("other.db3"));
    // This file lacks the users added by the fixture, so finding O'Brien afterwards proves the
    // module is back on the configured file.
    createDatabase(elsewhere, kAdminPassword, kIterations);
    db.disconnect();
    db.connect(elsewhere);
    db.open({"tblVehicle"});

    SpecialLogin(db, path, {QStringLiteral("tblUsers"), QStringLiteral("tblMessage")});

    ASSERT_TRUE(db.connected());
    Dataset& users = db.dataset(u"tblUsers");
    ASSERT_TRUE(users.isOpen());
    EXPECT_TRUE(users.locate(u"USERNAME", Value("O'Brien")));
    // The message list keeps the logged-in user's selection.
    EXPECT_EQ(db.dataset(u"tblMessage").recordCount(), 1);
    // It was open on the other file but is not in the given list, so the reconnect leaves it
    // closed.
    EXPECT_FALSE(db.dataset(u"tblVehicle").isOpen());
    EXPECT_FALSE(db.dataset(u"tblMessageSent").isOpen());
}

TEST_F(LoginTest, SpecialLoginWithoutAConfiguredFileLeavesTheConnectionAlone) {
    db.open({"tblUsers"});
    for (const QString& configured : {QString(), folder.file(QStringLiteral("missing.db3"))}) {
        SCOPED_TRACE(configured.toStdString());
        // An empty path and a file that does not exist are both refused before the present
        // connection is given up, so the open dataset survives too.
        EXPECT_THROW(SpecialLogin(db, configured, {QStringLiteral("tblUsers")}), EInOutError);
        EXPECT_TRUE(db.connected());
        EXPECT_TRUE(db.dataset(u"tblUsers").isOpen());
    }
}
