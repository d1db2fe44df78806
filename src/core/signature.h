#pragma once

#include <QByteArray>
#include <QString>

// Whether `signature` is a valid detached Ed25519 signature of `data` made
// with the private key of `publicKey`. The key is given as PEM
// ("-----BEGIN PUBLIC KEY-----" ...), as the base64 of its DER form, or as
// the base64 of the raw 32 key bytes; the signature as its 64 raw bytes or
// their base64. Any unreadable key or signature gives false.
bool verifyEd25519(const QByteArray& data, const QByteArray& signature, const QString& publicKey);
