// The text encoding of stored secrets: any bytes and any text survive
// Encode64 then Decode64 unchanged, and decoding arbitrary text never fails.
#include "core/encode64.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QByteArray encoded = Encode64Bytes(bytes);
    if (encoded.size() != (bytes.size() * 8 + 5) / 6 || Decode64Bytes(encoded) != bytes)
        std::abort();

    // Text as it is stored: through UTF-8, so a valid text comes back whole.
    const QString text = QString::fromUtf8(bytes);
    if (Decode64(Encode64(text)) != text)
        std::abort();

    // Arbitrary input as encoded text, read as bytes and as UTF-16 units.
    (void)Decode64Bytes(bytes);
    (void)Decode64(text);
    QString units(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    std::memcpy(units.data(), data, size / 2 * 2);
    (void)Decode64(units);
    return 0;
}
