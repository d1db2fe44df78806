/*
 * Checks the life of a stored password: hashPassword makes a text of algorithm, iteration count,
 * salt and hash joined by '$', and verifyPassword reads these parts back to test a candidate. Its
 * result also says whether the caller should store a new hash, which covers low iteration counts
 * and older Encode64 values.
 */
#include "core/passwordhash.h"

#include "core/encode64.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {
constexpr int kFast = 1000; // keeps the tests quick; the format carries the count
}

TEST(PasswordHash, VerifiesOnlyTheRightPassword) {
    const QString stored = hashPassword(QStringLiteral("s3cret Ő"), kFast);
    // The count is part of the stored text, so a hash stays verifiable after the default count
    // changes.
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
    EXPECT_FALSE(stored.contains(QStringLiteral("s3cret")));

    // Near misses in accent and case must fail, so the password is not normalised before hashing.
    const struct {
        const char* candidate;
        bool ok;
    } cases[] = {{"s3cret Ő", true}, {"s3cret O", false}, {"S3cret Ő", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.candidate);
        const PasswordCheck check = verifyPassword(stored, QString::fromUtf8(c.candidate));
        EXPECT_EQ(check.ok, c.ok);
        // Fewer iterations than today's default ask for a new hash.
        EXPECT_EQ(check.needsRehash, c.ok);
    }
}

// Equal passwords can't be recognised by comparing stored values, so a check has to go through
// verifyPassword, which takes the salt from the text.
TEST(PasswordHash, SaltMakesEveryHashDifferent) {
    const QString a = hashPassword(QStringLiteral("admin"), kFast);
    const QString b = hashPassword(QStringLiteral("admin"), kFast);
    EXPECT_NE(a, b);
    EXPECT_TRUE(verifyPassword(a, QStringLiteral("admin")).ok);
    EXPECT_TRUE(verifyPassword(b, QStringLiteral("admin")).ok);
}

TEST(PasswordHash, LegacyEncodedValueVerifiesAndAsksForARehash) {
    const QString legacy = Encode64(QStringLiteral("fleet2020"));
    const PasswordCheck right = verifyPassword(legacy, QStringLiteral("fleet2020"));
    EXPECT_TRUE(right.ok);
    EXPECT_TRUE(right.needsRehash);
    EXPECT_FALSE(verifyPassword(legacy, QStringLiteral("fleet2021")).ok);
}

// The damaged texts have, in order, no content, a count that isn't a number, an empty salt, a
// count of zero and no hash part.
TEST(PasswordHash, EmptyOrDamagedStoredValuesNeverVerify) {
    const char* stored[] = {"", "pbkdf2-sha256$x$c2FsdA==$aGFzaA==", "pbkdf2-sha256$1000$$aGFzaA==",
                            "pbkdf2-sha256$0$c2FsdA==$aGFzaA==", "pbkdf2-sha256$1000$c2FsdA=="};
    for (const char* s : stored) {
        SCOPED_TRACE(s);
        // Tried with an empty candidate too, so that nothing stored can't be matched by nothing
        // typed.
        EXPECT_FALSE(verifyPassword(QString::fromLatin1(s), QString()).ok);
        EXPECT_FALSE(verifyPassword(QString::fromLatin1(s), QStringLiteral("admin")).ok);
    }
}

TEST(PasswordHash, GeneratedPasswordsAreLongAndDistinct) {
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString p = generatePassword();
        EXPECT_EQ(p.size(), 16);
        for (QChar c : p)
            EXPECT_TRUE(c.isLetterOrNumber()) << p.toStdString();
        seen.insert(p);
    }
    // A set drops duplicates, so 50 entries mean that no password was repeated.
    EXPECT_EQ(seen.size(), 50);
}
