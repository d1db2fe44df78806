// The row cache against a plain vector of the same values: rows of random
// widths, types and sizes are packed, each reads back unchanged at once, and
// every row kept still reads back unchanged after all the others were packed.
//
// A run is kept cheap so the fuzzer tries thousands a second: byte columns are
// slices of one pattern made at the first run, texts stay short, and an input
// packs at most kBudget bytes of texts and bytes. That crosses the first
// block, the 16 KB size from which a row gets a block of its own, and several
// block growths. Rows around the 2 MB block size cost milliseconds each under
// the sanitizers; tests/data/rowstore_test.cpp packs those.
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

constexpr std::size_t kBudget = 64 * 1024;
constexpr std::size_t kMaxLength = 64 * 1024 + 64;
// Texts go through UTF-8 both ways; past the 16 KB own-block size they show
// nothing that bytes of the same length do not.
constexpr std::size_t kMaxTextLength = 20 * 1024;

// A length: mostly small, else near a block size or anywhere up to
// kMaxLength.
std::size_t consumeLength(FuzzedDataProvider& in) {
    static constexpr std::size_t boundaries[] = {64,        4 * 1024,  8 * 1024,
                                                 16 * 1024, 32 * 1024, 64 * 1024};
    switch (in.ConsumeIntegralInRange(0, 6)) {
    case 4: {
        const std::size_t at = in.PickValueInArray(boundaries);
        return at + in.ConsumeIntegralInRange<std::size_t>(0, 32) - 16;
    }
    case 5:
        return in.ConsumeIntegralInRange<std::size_t>(0, 20 * 1024);
    case 6:
        return in.ConsumeIntegralInRange<std::size_t>(0, kMaxLength);
    default:
        return in.ConsumeIntegralInRange<std::size_t>(0, 64);
    }
}

// Bytes of `length` starting at `seed` in a pattern that does not repeat, so
// a row overwritten by another shows. The slice shares the pattern's memory.
QByteArray bytesOf(std::size_t length, std::uint8_t seed) {
    static const QByteArray pattern = [] {
        QByteArray bytes(static_cast<qsizetype>(kMaxLength + 256), Qt::Uninitialized);
        std::uint32_t state = 2463534242u;
        for (char& b : bytes) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            b = static_cast<char>(state >> 24);
        }
        return bytes;
    }();
    return QByteArray::fromRawData(pattern.constData() + seed, static_cast<qsizetype>(length));
}

// Text of at most `length` UTF-8 bytes, with characters of one to four bytes.
QString textOf(std::size_t length, std::uint8_t seed) {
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

// Right after packing: the whole row at once.
void checkRow(const std::byte* row, const std::vector<Value>& expected) {
    const std::vector<Value> read = RowStore::values(row, static_cast<int>(expected.size()));
    if (read.size() != expected.size())
        std::abort();
    for (std::size_t c = 0; c < expected.size(); ++c)
        if (!same(read[c], expected[c]))
            std::abort();
}

// After all rows were packed: each column on its own.
void checkColumns(const std::byte* row, const std::vector<Value>& expected) {
    const auto columns = static_cast<int>(expected.size());
    for (int c = 0; c < columns; ++c)
        if (!same(RowStore::value(row, columns, c), expected[static_cast<std::size_t>(c)]))
            std::abort();
}

} // namespace

// AddressSanitizer holds freed memory back from reuse so that a use after
// free shows. 16 MB is still many runs' worth; the default 256 MB makes
// nearly every allocation fresh memory and halves the runs a second.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    std::size_t budget = kBudget;
    RowStore store;
    std::vector<std::pair<const std::byte*, std::vector<Value>>> rows;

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
                const auto seed = in.ConsumeIntegral<std::uint8_t>();
                if (in.ConsumeBool()) {
                    const std::size_t length = std::min(consumeLength(in), budget);
                    v = Value(bytesOf(length, seed));
                    budget -= length;
                } else {
                    const std::size_t length =
                        std::min({consumeLength(in), budget, kMaxTextLength});
                    v = Value(textOf(length, seed));
                    budget -= length;
                }
                break;
            }
            default:
                v = Value(QString::fromStdString(in.ConsumeRandomLengthString(32)));
            }
        }
        const std::byte* row = store.pack(values);
        checkRow(row, values);
        rows.emplace_back(row, std::move(values));
    }
    for (const auto& [row, values] : rows)
        checkColumns(row, values);
    return 0;
}
