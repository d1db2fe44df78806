/*
 * Checks how user accounts are written and read back, in two layers. The tests of rights and
 * modules need no database: they turn choices into comma-delimited text, then ask the session and
 * the module check what that text grants. The database tests share a fixture in which writes go
 * through the data module and are judged by a second connection on the same file, so a value
 * counts once it is committed. Password tests go one step further and log in with the result. The
 * fixture must create the file and add its extra account before the module opens its datasets.
 */
#include "users/users.h"

#include "base/modulerights.h"
#include "base/session.h"
#include "core/passwordhash.h"
#include "data/connection.h"
#include "data/dbmodule.h"
#include "data/newdatabase.h"
#include "support/fixedclock.h"
#include "support/qtprinters.h"
#include "support/tempfolder.h"
#include "users/login.h"

#include <gtest/gtest.h>

namespace {

// Goes into the fixture's hashes and into the calls under test. The password test spells the same
// number in the expected prefix "pbkdf2-sha256$1000$", so the two must change together.
constexpr int kIterations = 1000;

// ---- rights and modules ----------------------------------------------------

// Each text is read by the login's own tests of rights and modules, so what
// the editors write is what the user gets.
TEST(UserRights, TextGrantsExactlyTheChosenLetters) {
    // The order of the input does not matter: "SN" and "NS" both give ",N,S,". No letters must
    // give "," and not an empty text, because an empty text grants N, S and D.
    const struct {
        const char* letters;
        const char* text;
        const char* readBack;
    } cases[] = {
        {"NS", ",N,S,", "NS"},     {"SN", ",N,S,", "NS"}, {"D", ",D,", "D"},
        {"NSD", ",N,S,D,", "NSD"}, {"", ",", ""},
    };
    for (const auto& c : cases) {
        const QString text = users::rightsText(QString::fromLatin1(c.letters));
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.letters;
        Session session;
        session.UserRights = text;
        // Letters that were not chosen are asked for too, so a text that grants too much fails as
        // well as one that grants too little.
        for (const char letter : {'N', 'S', 'D'}) {
            EXPECT_EQ(session.HasRight(letter), QByteArray(c.letters).contains(letter))
                << c.letters << " " << letter;
        }
        EXPECT_EQ(users::grantedRights(text), QString::fromLatin1(c.readBack)) << c.letters;
    }
}

TEST(UserRights, StoredTextsReadBackAsTheLettersTheyGrant) {
    // The empty text and the lone comma are opposites: "" reads as "NSD", "," as nothing. A letter
    // counts when it has a comma on both sides.
    const struct {
        const char* text;
        const char* granted;
    } cases[] = {
        {",N,S,", "NS"}, {",S,", "S"}, {"", "NSD"},
        {",", ""},       {"S", ""}, // no commas: grants nothing
        {",s,", ""},                // letter case counts
        {",D,N,", "ND"},            // read in the order N, S, D
    };
    for (const auto& c : cases)
        EXPECT_EQ(users::grantedRights(QString::fromLatin1(c.text)), QString::fromLatin1(c.granted))
            << c.text;
}

TEST(UserModules, TextGrantsExactlyTheChosenModules) {
    // {30, 4, 1, 4} shows both rules of the writer: numbers are sorted and a repeated one is
    // written once, giving ",1,4,30,". No modules give ",", since "" would grant the default
    // modules.
    const struct {
        std::vector<int> modules;
        const char* text;
    } cases[] = {
        {{1, 4, 30}, ",1,4,30,"},
        {{30, 4, 1, 4}, ",1,4,30,"},
        {{76}, ",76,"},
        {{}, ","},
    };
    for (const auto& c : cases) {
        const QString text = users::modulesText(c.modules);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        // The range runs past the highest number chosen here, 76, and catches matches on part of a
        // number: with ",1,4,30," module 3 must stay off although "30" holds its digit.
        for (int number = 1; number <= 80; ++number) {
            const bool chosen =
                std::find(c.modules.begin(), c.modules.end(), number) != c.modules.end();
            // The last argument says whether the user is an administrator; with false the text
            // alone decides.
            EXPECT_EQ(moduleEnabled(number, text, false), chosen) << c.text << " " << number;
        }
    }
}

TEST(UserModules, StoredListsReadBackAsTheModulesTheyGrant) {
    // Reading is stricter than splitting at commas: "01" is dropped for its leading zero, "x" for
    // not being a number, and the empty item between two commas is skipped.
    const struct {
        const char* text;
        std::vector<int> granted;
    } cases[] = {
        {",1,4,30,", {1, 4, 30}},
        {"", {2, 4, 5, 14}}, // the modules open to everyone
        {",", {}},
        {"4", {}},                  // no commas
        {",30,99,1,", {1, 30, 99}}, // in ascending order
        {",31,", {31}},
        {",1,4", {1}},        // 4 is not closed by a comma
        {",x,01,,5,5,", {5}}, // only plain numbers count, once
    };
    for (const auto& c : cases) {
        const std::vector<int> granted = users::grantedModules(QString::fromLatin1(c.text));
        EXPECT_EQ(granted, c.granted) << c.text;
        // Written back, the list grants the same.
        EXPECT_EQ(users::grantedModules(users::modulesText(granted)), c.granted) << c.text;
    }
}

TEST(BuiltInUsers, OnlyTheExactNamesAreBuiltIn) {
    // Case and a trailing space both matter. "Admin" is therefore an ordinary account, which the
    // page tests rename and delete.
    const struct {
        const char* name;
        bool builtIn;
    } cases[] = {
        {"admin", true},   {"auto-admin", true},  {"Admin", false},
        {"admin ", false}, {"AUTO-ADMIN", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(users::isBuiltIn(QString::fromLatin1(c.name)), c.builtIn) << c.name;
}

// ---- database --------------------------------------------------------------

// A fresh database with the built-in accounts and O'Brien; the data module is
// connected with its users and settings datasets open, and a second
// connection reads what was committed.
class UsersDbTest : public ::testing::Test {
protected:
    // The order matters: the file must exist before the second connection opens it, and O'Brien
    // must be stored before the module opens its datasets, or they would not hold the row from the
    // start.
    UsersDbTest() {
        createDatabase(path, QStringLiteral("admin-pw"), kIterations);
        other.open(path);
        Statement st = other.prepare(
            QStringLiteral(R"(INSERT INTO "USERS" ("USERNAME", "PASSWORD") VALUES (?, ?))"));
        // The quote in the name would end a string literal early in SQL put together from text, so
        // functions that don't bind their values fail with this user.
        st.bind(1, "O'Brien");
        st.bind(2, hashPassword(QStringLiteral("old-pw"), kIterations));
        st.step();
        db.connect(path);
        db.open({"tblUsers", "tblSettings"});
    }

    Value query(const QString& sql, const Value& param = {}) {
        Statement st = other.prepare(sql);
        // A null parameter means that there is nothing to bind, so this helper can't look for NULL
        // itself.
        if (!param.isNull())
            st.bind(1, param);
        return st.step() ? st.value(0) : Value(QStringLiteral("<none>"));
    }
    QString password(const char* user) {
        return query(QStringLiteral(R"(SELECT "PASSWORD" FROM "USERS" WHERE "USERNAME"=?)"), user)
            .toString();
    }
    QString setting(const char* parameter) {
        return query(QStringLiteral(R"(SELECT "VALUE" FROM "SETTINGS" WHERE "PARAMETER"=?)"),
                     parameter)
            .toString();
    }
    // The user must exist, because the optional is dereferenced without a check.
    std::int64_t id(const char* user) { return *users::userId(db.connection(), user); }

    // Members are built in this order and destroyed in reverse: path needs folder, and both
    // connections are gone before the folder is.
    TempFolder folder;
    QString path = folder.file(QStringLiteral("fleet.db3"));
    Connection other;
    Tdbmodule db;
};

TEST_F(UsersDbTest, NamesAndIdsAreFoundByBoundValues) {
    const std::int64_t obrien = id("O'Brien");
    EXPECT_EQ(users::storedUserName(db.connection(), obrien), QStringLiteral("O'Brien"));
    // Lookup is by exact case, so the lower-case spelling finds nothing. The next text would match
    // every row if it were pasted into the SQL; bound, it is just a name that nobody has.
    EXPECT_EQ(users::userId(db.connection(), QStringLiteral("o'brien")), std::nullopt);
    EXPECT_EQ(users::userId(db.connection(), QStringLiteral("x' OR '1'='1")), std::nullopt);
    EXPECT_EQ(users::storedUserName(db.connection(), 9999), std::nullopt);
}

TEST_F(UsersDbTest, NewPasswordIsAFreshHashAndTheOldOneNoLongerVerifies) {
    const QString before = password("O'Brien");
    ASSERT_TRUE(users::setPassword(db, id("O'Brien"), QStringLiteral("n3w pw"), kIterations));

    const QString after = password("O'Brien");
    EXPECT_TRUE(after.startsWith(QLatin1String("pbkdf2-sha256$1000$"))) << after.toStdString();
    EXPECT_FALSE(after.contains(QLatin1String("n3w pw")));
    EXPECT_TRUE(verifyPassword(after, QStringLiteral("n3w pw")).ok);
    EXPECT_FALSE(verifyPassword(after, QStringLiteral("old-pw")).ok);
    EXPECT_NE(after, before);

    // The datasets hold the stored row, and the login takes the new password.
    Dataset& tblUsers = db.dataset(u"tblUsers");
    // No refresh is called here, so setPassword itself must have brought the new hash into the
    // open dataset.
    ASSERT_TRUE(tblUsers.locate(u"USERNAME", Value("O'Brien")));
    EXPECT_EQ(tblUsers.value(u"PASSWORD").toString(), after);
    db.announceCommits(); // what follows the handler
    EXPECT_EQ(db.LastDataVersion(), db.dataVersion());
    Session session;
    FixedClock clock;
    EXPECT_TRUE(
        Login(db, session, QStringLiteral("O'Brien"), QStringLiteral("n3w pw"), clock, kIterations)
            .accepted);
    EXPECT_FALSE(
        Login(db, session, QStringLiteral("O'Brien"), QStringLiteral("old-pw"), clock, kIterations)
            .accepted);
}

TEST_F(UsersDbTest, PasswordIsRefusedWhenEmptyForTheAutomaticLoginAndForNoRow) {
    // The hash is kept for comparison, because a refusal must leave the row as it was and not
    // merely return false.
    const QString obrien = password("O'Brien");
    EXPECT_FALSE(users::setPassword(db, id("O'Brien"), QString(), kIterations));
    EXPECT_EQ(password("O'Brien"), obrien);

    EXPECT_FALSE(users::setPassword(db, id("auto-admin"), QStringLiteral("pw"), kIterations));
    EXPECT_TRUE(
        query(QStringLiteral(R"(SELECT "PASSWORD" FROM "USERS" WHERE "USERNAME"=?)"), "auto-admin")
            .isNull());

    EXPECT_FALSE(users::setPassword(db, 9999, QStringLiteral("pw"), kIterations));

    // The administrator's own account may be given a new one.
    EXPECT_TRUE(users::setPassword(db, id("admin"), QStringLiteral("pw2"), kIterations));
    EXPECT_TRUE(verifyPassword(password("admin"), QStringLiteral("pw2")).ok);
}

TEST_F(UsersDbTest, PictureBytesAreStoredUnchangedAndRemoved) {
    // The length is given because two zero bytes sit inside: without it the array would end after
    // 8 bytes. Ten bytes up to and including the zeros and ten of text make 20.
    const QByteArray bytes("\x89PNG\r\n\x1a\n\0\0 any bytes", 20);
    ASSERT_TRUE(users::setPicture(db, id("O'Brien"), bytes));
    EXPECT_EQ(
        query(QStringLiteral(R"(SELECT "PICTURE" FROM "USERS" WHERE "USERNAME"=?)"), "O'Brien")
            .toByteArray(),
        bytes);
    // An empty array must be stored as NULL and not as a blob of length zero, which isNull() below
    // tells apart.
    ASSERT_TRUE(users::setPicture(db, id("O'Brien"), QByteArray()));
    EXPECT_TRUE(
        query(QStringLiteral(R"(SELECT "PICTURE" FROM "USERS" WHERE "USERNAME"=?)"), "O'Brien")
            .isNull());
    EXPECT_FALSE(users::setPicture(db, 9999, bytes));
}

TEST_F(UsersDbTest, SwitchesAreWrittenAsOneOrZeroAndReadBack) {
    EXPECT_EQ(users::readSpecialSettings(db.connection()), users::SpecialSettings{});
    // One switch at a time shows two that are mixed up. The cases share one database, so the last
    // one also proves that a stored "1" goes back to "0".
    const users::SpecialSettings cases[] = {
        {true, false, false, false}, {false, true, false, false}, {false, false, true, false},
        {false, false, false, true}, {true, true, true, true},    {false, false, false, false},
    };
    for (const users::SpecialSettings& s : cases) {
        // A new session for each case, so the ClosedFrozen seen below can't be left over from the
        // case before.
        Session session;
        users::saveSpecialSettings(db, session, s);
        const auto expected = [](bool on) {
            return on ? QStringLiteral("1") : QStringLiteral("0");
        };
        EXPECT_EQ(setting("AUTOSTART"), expected(s.autoStart));
        EXPECT_EQ(setting("HIDEDBPATH"), expected(s.hideDbPath));
        EXPECT_EQ(setting("USERLOG"), expected(s.userLog));
        EXPECT_EQ(setting("CLOSEDFROZEN"), expected(s.closedFrozen));
        EXPECT_EQ(users::readSpecialSettings(db.connection()), s);
        EXPECT_EQ(session.ClosedFrozen, s.closedFrozen);
        // Only ClosedFrozen is taken at once.
        EXPECT_FALSE(session.AutoStart);
        EXPECT_FALSE(session.UserLogOn);
    }
}

TEST_F(UsersDbTest, MissingSwitchRowsAreInsertedOnce) {
    other.exec(QStringLiteral(
        R"(DELETE FROM "SETTINGS" WHERE "PARAMETER" IN ('USERLOG', 'CLOSEDFROZEN'))"));
    EXPECT_EQ(users::readSpecialSettings(db.connection()), users::SpecialSettings{});

    Session session;
    // The first save has to insert the two deleted rows and the second has to update them. A
    // second insert would leave two USERLOG rows and fail the count below.
    users::saveSpecialSettings(db, session, {false, false, true, true});
    users::saveSpecialSettings(db, session, {false, false, false, true});
    EXPECT_EQ(setting("USERLOG"), QStringLiteral("0"));
    EXPECT_EQ(setting("CLOSEDFROZEN"), QStringLiteral("1"));
    EXPECT_EQ(
        query(QStringLiteral(R"(SELECT COUNT(*) FROM "SETTINGS" WHERE "PARAMETER"=?)"), "USERLOG")
            .toInt64(0),
        1);
    // Nine is the total with the two deleted rows back and nothing added beside them.
    EXPECT_EQ(query(QStringLiteral(R"(SELECT COUNT(*) FROM "SETTINGS")")).toInt64(0), 9);

    // The settings dataset holds the written rows.
    Dataset& tblSettings = db.dataset(u"tblSettings");
    ASSERT_TRUE(tblSettings.locate(u"PARAMETER", Value("CLOSEDFROZEN")));
    EXPECT_EQ(tblSettings.value(u"VALUE").toString(), QStringLiteral("1"));
}

} // namespace
