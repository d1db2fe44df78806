// The row cache against a plain vector of the same values: rows of random
// widths, types and sizes (up to past the largest block) are packed, and
// every row kept reads back unchanged after all the others were packed.
#include "data/rowstore.h"
#include "data/value.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Keeps one input's memory bounded while still crossing the 2 MB block size.
constexpr std::size_t kMaxBytesPerInput = 3 * 1024 * 1024;

// A length: mostly small, else near one of the block boundaries or anywhere
// below 2 MB + 4 KB.
std::size_t consumeLength(FuzzedDataProvider& in) {
    static constexpr std::size_t boundaries[] = {64,        4 * 1024, 16 * 1024,
                                                 64 * 1024, 1 << 20,  2 * 1024 * 1024};
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 4: {
        const std::size_t at = in.PickValueInArray(boundaries);
        return at + in.ConsumeIntegralInRange<std::size_t>(0, 32) - 16;
    }
    case 5:
        return in.ConsumeIntegralInRange<std::size_t>(0, 20 * 1024);
    case 6:
        return in.ConsumeIntegralInRange<std::size_t>(0, 256 * 1024);
    case 7:
        return in.ConsumeIntegralInRange<std::size_t>(0, 2 * 1024 * 1024 + 4096);
    default:
        return in.ConsumeIntegralInRange<std::size_t>(0, 64);
    }
}

// Contents that differ from row to row, so a row overwritten by another
// shows: the seed repeated, with a mark every 61 bytes.
QByteArray fill(std::size_t length, std::uint8_t seed) {
    QByteArray bytes(static_cast<qsizetype>(length), static_cast<char>(seed));
    for (std::size_t i = 0; i < length; i += 61)
        bytes[static_cast<qsizetype>(i)] = static_cast<char>(i / 61 + seed);
    return bytes;
}

// Text of at most `length` UTF-8 bytes, with characters of one to four bytes.
QString fillText(std::size_t length, std::uint8_t seed) {
    static const QString pattern = QStringLiteral("a\u00e9\u20ac\U0001F697 "); // 11 bytes
    QString text = pattern.repeated(static_cast<qsizetype>(length / 11));
    for (std::size_t i = 0; i < length % 11; ++i)
        text += QLatin1Char(static_cast<char>('a' + (seed + i) % 26));
    return text;
}

bool same(const Value& a, const Value& b) {
    if (a.type() == Value::Type::Real && b.type() == Value::Type::Real)
        return std::bit_cast<std::uint64_t>(a.real()) == std::bit_cast<std::uint64_t>(b.real());
    return a == b;
}

bool same(const std::vector<Value>& a, const std::vector<Value>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i]))
            return false;
    return true;
}

void check(const std::byte* row, const std::vector<Value>& expected) {
    const auto columns = static_cast<int>(expected.size());
    if (!same(RowStore::values(row, columns), expected))
        std::abort();
    for (int c = 0; c < columns; ++c)
        if (!same(RowStore::value(row, columns, c), expected[static_cast<std::size_t>(c)]))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    RowStore store;
    std::vector<std::pair<const std::byte*, std::vector<Value>>> rows;
    std::size_t budget = kMaxBytesPerInput;

    while (in.remaining_bytes() > 0) {
        if (in.ConsumeIntegralInRange(0, 63) == 0) {
            store.clear();
            rows.clear();
            continue;
        }
        std::vector<Value> values(in.ConsumeIntegralInRange<std::size_t>(0, 12));
        for (Value& v : values) {
            switch (in.ConsumeIntegralInRange(0, 5)) {
            case 0:
                break;
            case 1:
                v = Value(static_cast<long long>(in.ConsumeIntegral<std::int64_t>()));
                break;
            case 2:
                v = Value(std::bit_cast<double>(in.ConsumeIntegral<std::uint64_t>()));
                break;
            case 3:
            case 4: {
                const std::size_t length = std::min(consumeLength(in), budget);
                budget -= length;
                const auto seed = in.ConsumeIntegral<std::uint8_t>();
                v = in.ConsumeBool() ? Value(fill(length, seed)) : Value(fillText(length, seed));
                break;
            }
            default:
                v = Value(QString::fromStdString(in.ConsumeRandomLengthString(32)));
            }
        }
        const std::byte* row = store.pack(values);
        check(row, values);
        rows.emplace_back(row, std::move(values));
    }
    for (const auto& [row, values] : rows)
        check(row, values);
    return 0;
}
