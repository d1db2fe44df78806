#include "core/encode64.h"

#include <QStringDecoder>

#include <array>
#include <cstdint>

namespace {

// 64 distinct printable, non-blank ASCII characters in the program's own order.
constexpr char kSymbols[] = "Kq7XmZ2vRb9TfLw4HsJ0pYcN8gDx6EkU1aVrMtQ5iGzPo3CeWjBn-Fy_AuSlhdOI";
static_assert(sizeof(kSymbols) == 65, "the table holds 64 symbols");

constexpr std::array<int, 256> makeReverse() {
    std::array<int, 256> reverse{};
    for (int& v : reverse)
        v = -1;
    for (int i = 0; i < 64; ++i)
        reverse[static_cast<unsigned char>(kSymbols[i])] = i;
    return reverse;
}
constexpr std::array<int, 256> kReverse = makeReverse();

} // namespace

QByteArray Encode64Bytes(const QByteArray& bytes) {
    QByteArray out;
    out.reserve((bytes.size() * 8 + 5) / 6);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : bytes) {
        acc = (acc << 8) | static_cast<unsigned char>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.append(kSymbols[(acc >> bits) & 0x3F]);
            acc &= (1u << bits) - 1;
        }
    }
    if (bits > 0)
        out.append(kSymbols[(acc << (6 - bits)) & 0x3F]);
    return out;
}

QByteArray Decode64Bytes(const QByteArray& encoded) {
    QByteArray out;
    out.reserve(encoded.size() * 6 / 8);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : encoded) {
        const int v = kReverse[static_cast<unsigned char>(c)];
        if (v < 0)
            break;
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.append(static_cast<char>((acc >> bits) & 0xFF));
            acc &= (1u << bits) - 1;
        }
    }
    return out;
}

QString Encode64(const QString& text) {
    return QString::fromLatin1(Encode64Bytes(text.toUtf8()));
}

QString Decode64(const QString& encoded) {
    // Characters outside Latin-1 cannot be symbols; turn them into a blank so
    // decoding stops there.
    QByteArray latin;
    latin.reserve(encoded.size());
    for (QChar ch : encoded)
        latin.append(ch.unicode() < 128 ? static_cast<char>(ch.unicode()) : ' ');
    // A text may begin with U+FEFF (a zero-width no-break space): keep it as a
    // character instead of dropping it as a byte-order mark.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return utf8(Decode64Bytes(latin));
}
