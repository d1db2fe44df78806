/*
 * Hashes login passwords into one text with '$' between its parts and checks a typed password
 * against such a text. hashPassword stores the salt and the iteration count beside the hash;
 * verifyPassword splits them out and repeats the derivation with them, so stored texts still
 * verify after the default count changes. Text of any other shape is compared as the Encode64
 * form.
 */
#include "core/passwordhash.h"

#include "core/encode64.h"
#include "core/exceptions.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

QByteArray randomBytes(int n) {
    QByteArray bytes(n, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), n) != 1)
        throw EOSError(QStringLiteral("No random bytes available"));
    return bytes;
}

QByteArray derive(const QString& password, const QByteArray& salt, int iterations, int length) {
    const QByteArray pw = password.toUtf8();
    QByteArray out(length, '\0');
    if (PKCS5_PBKDF2_HMAC(pw.constData(), static_cast<int>(pw.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), length,
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw EOSError(QStringLiteral("Password hashing failed"));
    return out;
}

bool sameBytes(const QByteArray& a, const QByteArray& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), a.size()) == 0;
}

} // namespace

// The salt is drawn anew for each call, so texts of the same password differ and only
// verifyPassword can match them. With 310000 iterations a text has 13 + 6 + 24 + 44 characters and
// three separators, 90 in all.
QString hashPassword(const QString& password, int iterations) {
    const QByteArray salt = randomBytes(kSaltBytes);
    const QByteArray hash = derive(password, salt, iterations, kHashBytes);
    return kScheme + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') +
           QString::fromLatin1(hash.toBase64());
}

PasswordCheck verifyPassword(const QString& stored, const QString& password) {
    if (stored.isEmpty())
        return {};
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() == 4 && parts[0] == kScheme) {
        bool numeric = false;
        const int iterations = parts[1].toInt(&numeric);
        const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
        const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
        // A damaged hash text fails here and does not fall through to the legacy comparison.
        if (!numeric || iterations < 1 || salt.isEmpty() || expected.isEmpty())
            return {};
        const QByteArray actual =
            derive(password, salt, iterations, static_cast<int>(expected.size()));
        const bool ok = sameBytes(actual, expected);
        // A rehash is asked for only after a match: 100000 stored iterations then give {true,
        // true}, 310000 give {true, false}.
        return {ok, ok && iterations < kDefaultPasswordIterations};
    }
    // The legacy reversible form.
    const bool ok = sameBytes(Encode64(password).toLatin1(), stored.toLatin1());
    return {ok, ok};
}

QString generatePassword(int length) {
    static const char kAlphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // Without the closing null the size is 56; 256 % 56 is 32, so bytes from 224 up are dropped
    // and each symbol keeps four byte values.
    constexpr int kAlphabetSize = sizeof(kAlphabet) - 1;
    QString out;
    // Dropped bytes can leave a batch short, so another is drawn, and the inner length test
    // ignores its surplus.
    while (out.size() < length) {
        for (char b : randomBytes(length)) {
            const auto v = static_cast<unsigned char>(b);
            // Reject the top values so every symbol is equally likely.
            if (v < 256 - 256 % kAlphabetSize && out.size() < length)
                out.append(QLatin1Char(kAlphabet[v % kAlphabetSize]));
        }
    }
    return out;
}
