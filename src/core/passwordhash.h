#pragma once

#include <QString>

// Login passwords are stored only as salted PBKDF2-HMAC-SHA256 hashes in a
// self-describing text:
//     pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>
// Older databases hold the password in the reversible Encode64 form; such a
// value still verifies once and is then to be replaced by a hash.

inline constexpr int kDefaultPasswordIterations = 310000;

QString hashPassword(const QString& password, int iterations = kDefaultPasswordIterations);

struct PasswordCheck {
    bool ok = false;
    bool needsRehash = false; // legacy form, or fewer iterations than today's
};

// Compares in constant time. An empty or NULL stored value never verifies,
// so an account without a password cannot be logged into with one.
PasswordCheck verifyPassword(const QString& stored, const QString& password);

// A random password for a new database's administrator (letters and digits).
QString generatePassword(int length = 16);
