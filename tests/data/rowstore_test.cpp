#include "data/rowstore.h"

#include "data/connection.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr std::size_t kMB = 1024 * 1024;

// Bytes of a length as the store writes it: 7 bits a byte.
std::size_t lengthBytes(std::size_t n) {
    std::size_t bytes = 1;
    for (; n >= 0x80; n >>= 7)
        ++bytes;
    return bytes;
}

// A row of one blob column that takes exactly `packed` bytes in the store:
// its type byte, the blob's length, the blob. The contents depend on `seed`,
// so a row written over another shows.
std::vector<Value> rowOfSize(std::size_t packed, int seed) {
    std::size_t n = packed - 2;
    while (1 + lengthBytes(n) + n > packed)
        --n;
    EXPECT_EQ(1 + lengthBytes(n) + n, packed) << "no blob packs to " << packed << " bytes";
    QByteArray bytes(static_cast<qsizetype>(n), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 31 + seed * 7) & 0xff);
    return {Value(bytes)};
}

struct Packed {
    const std::byte* row;
    std::vector<Value> values;
};

// Every row still holds what was packed.
void expectIntact(const std::vector<Packed>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<Value> read =
            RowStore::values(rows[i].row, static_cast<int>(rows[i].values.size()));
        EXPECT_TRUE(read == rows[i].values) << "row " << i << " of " << rows.size();
    }
}

} // namespace

// Rows around each block size, packed into a store that is empty, that holds
// one small row (its first block is partly free), and that holds enough small
// rows to have grown to larger blocks. A row that does not fit the block
// made for it overflows the heap (AddressSanitizer reports it) or overwrites
// its neighbours; rows packed after it must still land after it.
TEST(RowStoreTest, RowsOfEverySizeAroundTheBlockSizesFit) {
    const std::size_t sizes[] = {1,     100,   4095,  4096,        4097,    8193,       12000,
                                 16383, 16384, 16385, 2 * kMB - 1, 2 * kMB, 2 * kMB + 1};
    const struct {
        const char* name;
        int smallRowsBefore;
    } stores[] = {
        {"empty", 0},
        {"one small row", 1},
        {"blocks of 4 and 8 KB in use", 60},
        {"blocks past 16 KB in use", 400},
    };
    for (const auto& store : stores) {
        for (std::size_t size : sizes) {
            SCOPED_TRACE(testing::Message() << store.name << ", row of " << size << " bytes");
            RowStore rows;
            std::vector<Packed> packed;
            int seed = 0;
            const auto pack = [&](std::size_t bytes) {
                std::vector<Value> values = rowOfSize(bytes, ++seed);
                packed.push_back({rows.pack(values), std::move(values)});
            };
            for (int i = 0; i < store.smallRowsBefore; ++i)
                pack(100);
            pack(size);
            pack(size); // a second one where the first left the block
            for (int i = 0; i < 50; ++i)
                pack(100);
            expectIntact(packed);
        }
    }
}

// A store emptied by clear() starts again with small blocks, and large rows
// still fit.
TEST(RowStoreTest, ClearedStoreTakesRowsAgain) {
    RowStore rows;
    for (int i = 0; i < 100; ++i)
        rows.pack(rowOfSize(3000, i));
    rows.clear();
    std::vector<Packed> packed;
    for (std::size_t size : {std::size_t{4097}, std::size_t{16383}, std::size_t{100}}) {
        std::vector<Value> values = rowOfSize(size, static_cast<int>(size));
        packed.push_back({rows.pack(values), std::move(values)});
    }
    expectIntact(packed);
}

// Every storage class comes back as packed, each column read alone or all at
// once.
TEST(RowStoreTest, ValuesKeepTheirStorageClass) {
    const std::vector<Value> values = {
        Value(),
        Value(0),
        Value(-1),
        Value(std::numeric_limits<std::int64_t>::min()),
        Value(std::numeric_limits<std::int64_t>::max()),
        Value(12480.300000000001),
        Value(-0.0),
        Value(QString()),
        Value(QString::fromUtf8("Grüße, 燃料 🚗")),
        Value(QByteArray()),
        Value(QByteArray("\x00\xff", 2)),
        Value(QString(6000, QLatin1Char('n'))),
    };
    RowStore rows;
    const std::byte* row = rows.pack(values);
    const int columns = static_cast<int>(values.size());
    EXPECT_TRUE(RowStore::values(row, columns) == values);
    for (int c = 0; c < columns; ++c) {
        SCOPED_TRACE(c);
        const Value v = RowStore::value(row, columns, c);
        EXPECT_EQ(v.type(), values[static_cast<std::size_t>(c)].type());
        EXPECT_TRUE(v == values[static_cast<std::size_t>(c)]);
    }
}

// Text packed from a statement keeps the bytes the database holds, also when
// they are not valid UTF-8; read as a value it shows replacement characters.
TEST(RowStoreTest, StoredTextKeepsTheDatabaseBytes) {
    Connection db;
    db.open(QStringLiteral(":memory:"), Connection::OpenMode::ReadWriteCreate);
    Statement s = db.prepare(QStringLiteral(
        "SELECT CAST(X'C328' AS TEXT), 'Grüße', '', NULL, 7, X'C328', CAST(X'61FF62' AS TEXT)"));
    ASSERT_TRUE(s.step());
    RowStore rows;
    const std::byte* row = rows.pack(s.handle(), 7);

    const struct {
        int column;
        std::optional<QByteArray> bytes;
    } cases[] = {
        {0, QByteArray("\xc3\x28")},
        {1, QByteArray("Gr\xc3\xbc\xc3\x9f"
                       "e")},
        {2, QByteArray("")},
        {3, std::nullopt},
        {4, std::nullopt},
        {5, std::nullopt}, // bytes, not text
        {6, QByteArray("a\xff"
                       "b")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const std::optional<QByteArrayView> bytes = RowStore::storedText(row, 7, c.column);
        ASSERT_EQ(bytes.has_value(), c.bytes.has_value());
        if (bytes) {
            EXPECT_EQ(bytes->toByteArray(), *c.bytes);
        }
    }
    EXPECT_EQ(RowStore::value(row, 7, 0).type(), Value::Type::Text);
    EXPECT_EQ(RowStore::value(row, 7, 0).text(), QString::fromUtf8("\xc3\x28"));
}
