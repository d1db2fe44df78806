#pragma once

#include <QByteArray>
#include <QString>

// The program's own reversible text encoding for values kept obscured in the
// settings file and the database (database path, company data, credentials).
// Six bits per symbol, most significant first, from a fixed 64-symbol table;
// no fill characters, so n bytes give ceil(n * 8 / 6) symbols. It is an
// obfuscation, not encryption: it uses no key.
//
// The symbol table must never change: stored values are only readable with
// the table that wrote them.
QString Encode64(const QString& text);
QByteArray Encode64Bytes(const QByteArray& bytes);

// Decoding stops at the first character outside the table; the bytes decoded
// so far are the result. Leftover bits (fewer than eight) are dropped.
QString Decode64(const QString& encoded);
QByteArray Decode64Bytes(const QByteArray& encoded);
