#include "core/encode64.h"

#include <gtest/gtest.h>

#include <set>

// Values stored by earlier runs must stay readable: these encodings pin the
// symbol table.
TEST(Encode64, KnownEncodingsNeverChange) {
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {
        {"", ""},
        {"a", "8H"},
        {"Rodavo", "pQdM8Nge"},
        {"database/Rodavo.db3", "g2Z-8cba6ypepQdM8NgeTQsVfW"},
        {"Żółć €", "jxeXohc7jR61Ai9o"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(Encode64(QString::fromUtf8(c.plain)), QString::fromLatin1(c.encoded));
        EXPECT_EQ(Decode64(QString::fromLatin1(c.encoded)), QString::fromUtf8(c.plain));
    }
}

// A stored text comes back whole, whatever character it begins with; U+FEFF
// at the start is a character of the text, not a byte-order mark to drop.
TEST(Encode64, EveryTextRoundTrips) {
    const QString cases[] = {
        QString(),
        QStringLiteral("Rodavo"),
        QString(QChar(0xFEFF)) + QStringLiteral("i"),
        QString(2, QChar(0xFEFF)) + QStringLiteral("i"),
        QString(QChar(0xFEFF)),
        QStringLiteral("a") + QChar(0xFEFF),
        QString::fromUtf8("\xF0\x9F\x9A\x97 Żółć"),
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(Decode64(Encode64(text)), text);
    }
}

TEST(Encode64, LengthIsEightBitsPerByteInSixBitSymbolsRoundedUp) {
    const int expected[] = {0, 2, 3, 4, 6, 7, 8, 10};
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Encode64Bytes(QByteArray(n, 'x')).size(), expected[n]);
    }
}

TEST(Encode64, EveryByteStringRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    for (int len = 0; len <= all.size(); len += 37) {
        SCOPED_TRACE(len);
        EXPECT_EQ(Decode64Bytes(Encode64Bytes(all.left(len))), all.left(len));
    }
    EXPECT_EQ(Decode64Bytes(Encode64Bytes(all)), all);
}

TEST(Encode64, SymbolsAreSixtyFourPrintableNonBlankCharacters) {
    // Three bytes of 0x00..0xFF patterns produce every 6-bit value somewhere.
    QByteArray bytes;
    for (int v = 0; v < 64; ++v) {
        const unsigned bits = static_cast<unsigned>(v) << 18;
        bytes.append(static_cast<char>(bits >> 16));
        bytes.append(static_cast<char>(bits >> 8));
        bytes.append(static_cast<char>(bits));
    }
    std::set<char> symbols;
    for (char c : Encode64Bytes(bytes)) {
        EXPECT_GT(c, ' ');
        EXPECT_LT(c, 127);
        symbols.insert(c);
    }
    EXPECT_EQ(symbols.size(), 64u);
}

TEST(Decode64, StopsAtTheFirstForeignCharacter) {
    const QString encoded = Encode64(QStringLiteral("C:/fleet/Rodavo.db3"));
    const struct {
        QString input;
        QString expected;
    } cases[] = {
        // Four symbols carry three bytes; what follows a blank is ignored.
        {encoded.left(4) + QLatin1Char(' ') + encoded.mid(4), QStringLiteral("C:/")},
        {encoded.left(4) + QLatin1Char('\n') + encoded.mid(4), QStringLiteral("C:/")},
        {encoded.left(4) + QStringLiteral("=="), QStringLiteral("C:/")},
        {encoded.left(4) + QStringLiteral("é") + encoded.mid(4), QStringLiteral("C:/")},
        {QStringLiteral(" ") + encoded, QString()},
        // A single symbol holds six bits, not a byte.
        {encoded.left(1), QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(Decode64(c.input), c.expected);
    }
}
