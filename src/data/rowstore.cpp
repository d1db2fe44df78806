/*
 * Packs rows into byte runs carved from larger blocks and decodes them again. Both pack()
 * overloads reduce a row to cells_, and write() measures them, allocates one run and fills it with
 * the tags and then the contents. The readers are static and get only a row pointer and the width
 * it was packed with, because a row doesn't record its own width. Contents vary in length, so a
 * column is reached by skipping those before it. Blocks start out owned by the store; share()
 * moves them to holders that handles can keep alive beyond clear().
 */
#include "data/rowstore.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

// Blocks grow with the rows held: a small table takes little memory, a large
// one few blocks. Full-size blocks are aligned for huge pages, so filling
// them costs one page fault per 2 MB instead of one per 4 KB; on a large
// table those faults otherwise cost as much as reading the rows.
constexpr std::size_t kFirstBlock = 4 * 1024;
// newBlock() compares a size with exactly this value to choose mapping over malloc, and Unmap
// gives back exactly this many bytes.
constexpr std::size_t kHugeBlock = 2 * 1024 * 1024;
constexpr std::size_t kOwnBlockFrom = 16 * 1024; // larger rows get a block of their own

enum Tag : std::uint8_t { TagNull, TagInteger, TagReal, TagText, TagBlob };

// Moves the sign into the lowest bit, so numbers near zero stay short as varints whatever their
// sign: 0, -1, 1, -2 become 0, 1, 2, 3.
std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}

// Reverses zigzag(): for 3 the shift gives 1, the low bit gives a mask of all ones, and their XOR
// is -2.
std::int64_t unzigzag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// Seven bits fit in a byte: 127 takes one byte, 128 two, a full 64-bit value ten. It must agree
// with putVarint(), since write() reserves the row by this count.
std::size_t varintSize(std::uint64_t v) {
    std::size_t n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

// Lowest seven bits first, with the high bit set on every byte but the last: 300 is written as AC
// 02. Returns the position after the last byte.
std::byte* putVarint(std::byte* p, std::uint64_t v) {
    while (v >= 0x80) {
        *p++ = static_cast<std::byte>((v & 0x7f) | 0x80);
        v >>= 7;
    }
    *p++ = static_cast<std::byte>(v);
    return p;
}

// Stops at the first byte below 0x80, so `p` must point at a number putVarint() wrote. AC 02 gives
// 44 + (2 << 7) = 300.
const std::byte* getVarint(const std::byte* p, std::uint64_t& v) {
    v = 0;
    for (int shift = 0;; shift += 7) {
        const auto b = std::to_integer<std::uint64_t>(*p++);
        v |= (b & 0x7f) << shift;
        if (b < 0x80)
            return p;
    }
}

// Skips the contents of one column; `p` points at its first content byte.
const std::byte* skip(const std::byte* p, std::uint8_t tag) {
    std::uint64_t n = 0;
    switch (tag) {
    case TagInteger:
        return getVarint(p, n);
    case TagReal:
        return p + sizeof(double);
    case TagText:
    case TagBlob:
        p = getVarint(p, n);
        return p + n;
    // A null has a tag but no content bytes.
    default:
        return p;
    }
}

Value read(const std::byte* p, std::uint8_t tag) {
    std::uint64_t n = 0;
    switch (tag) {
    case TagInteger:
        getVarint(p, n);
        return Value(unzigzag(n));
    case TagReal: {
        // Contents are packed without padding, so a real may start at an unaligned address and has
        // to be copied out.
        double d = 0;
        std::memcpy(&d, p, sizeof d);
        return Value(d);
    }
    case TagText:
        p = getVarint(p, n);
        return Value(
            QString::fromUtf8(reinterpret_cast<const char*>(p), static_cast<qsizetype>(n)));
    case TagBlob:
        p = getVarint(p, n);
        return Value(QByteArray(reinterpret_cast<const char*>(p), static_cast<qsizetype>(n)));
    default:
        return Value();
    }
}

} // namespace

// Text and blob cells only borrow the statement's memory, which SQLite may free or reuse at the
// next step or reset; write() therefore copies them before this returns.
const std::byte* RowStore::pack(sqlite3_stmt* stmt, int columns) {
    cells_.resize(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        Cell& cell = cells_[static_cast<std::size_t>(c)];
        switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER:
            cell = {TagInteger, zigzag(sqlite3_column_int64(stmt, c)), nullptr};
            break;
        case SQLITE_FLOAT:
            cell = {TagReal, std::bit_cast<std::uint64_t>(sqlite3_column_double(stmt, c)), nullptr};
            break;
        case SQLITE_TEXT: {
            // The text is fetched before its length: sqlite3_column_text() may convert the value
            // to UTF-8, and sqlite3_column_bytes() then counts that form.
            const void* text = sqlite3_column_text(stmt, c);
            cell = {TagText, static_cast<std::uint64_t>(sqlite3_column_bytes(stmt, c)), text};
            break;
        }
        case SQLITE_BLOB: {
            const void* bytes = sqlite3_column_blob(stmt, c);
            cell = {TagBlob, static_cast<std::uint64_t>(sqlite3_column_bytes(stmt, c)), bytes};
            break;
        }
        default:
            cell = {TagNull, 0, nullptr};
        }
    }
    return write(cells_);
}

const std::byte* RowStore::pack(const std::vector<Value>& values) {
    std::vector<QByteArray> utf8; // keeps converted texts alive until written
    utf8.reserve(values.size());
    cells_.resize(values.size());
    for (std::size_t c = 0; c < values.size(); ++c) {
        const Value& v = values[c];
        Cell& cell = cells_[c];
        switch (v.type()) {
        case Value::Type::Integer:
            cell = {TagInteger, zigzag(v.integer()), nullptr};
            break;
        case Value::Type::Real:
            cell = {TagReal, std::bit_cast<std::uint64_t>(v.real()), nullptr};
            break;
        case Value::Type::Text:
            utf8.push_back(v.text().toUtf8());
            cell = {TagText, static_cast<std::uint64_t>(utf8.back().size()),
                    utf8.back().constData()};
            break;
        case Value::Type::Blob:
            cell = {TagBlob, static_cast<std::uint64_t>(v.blob().size()), v.blob().constData()};
            break;
        case Value::Type::Null:
            cell = {TagNull, 0, nullptr};
        }
    }
    return write(cells_);
}

// Two passes over the cells: the first adds up the exact size, the second fills it. The row 5,
// NULL, "ab" takes 7 bytes: three tags, one byte for 5 (zigzag 10), none for NULL, then the length
// 2 and two letters.
const std::byte* RowStore::write(const std::vector<Cell>& cells) {
    std::size_t size = cells.size();
    for (const Cell& cell : cells) {
        switch (cell.type) {
        case TagInteger:
            size += varintSize(cell.number);
            break;
        case TagReal:
            size += sizeof(double);
            break;
        case TagText:
        case TagBlob:
            size += varintSize(cell.number) + cell.number;
            break;
        }
    }
    std::byte* row = allocate(size);
    std::byte* p = row;
    for (const Cell& cell : cells)
        *p++ = static_cast<std::byte>(cell.type);
    for (const Cell& cell : cells) {
        switch (cell.type) {
        case TagInteger:
            p = putVarint(p, cell.number);
            break;
        case TagReal:
            std::memcpy(p, &cell.number, sizeof(double));
            p += sizeof(double);
            break;
        case TagText:
        case TagBlob:
            p = putVarint(p, cell.number);
            // SQLite returns a null pointer for an empty blob, and memcpy must not get one even
            // for zero bytes.
            if (cell.number)
                std::memcpy(p, cell.bytes, cell.number);
            p += cell.number;
            break;
        }
    }
    return row;
}

void RowStore::Free::operator()(std::byte* p) const {
    std::free(p);
}

#ifdef __linux__
void RowStore::Unmap::operator()(std::byte* p) const {
    munmap(p, kHugeBlock);
}

namespace {

// A 2 MB block on a 2 MB boundary: map twice the size, give back the ends.
std::byte* mapHugeBlock() {
    const std::size_t span = 2 * kHugeBlock;
    void* p = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    // Rounds up to the next 2 MB boundary. A mapping from 3 MB to 7 MB gives the block 4 to 6 MB,
    // and the 1 MB on each side is unmapped.
    const std::uintptr_t aligned = (start + kHugeBlock - 1) & ~(kHugeBlock - 1);
    if (aligned > start)
        munmap(p, aligned - start);
    if (const std::size_t tail = start + span - (aligned + kHugeBlock))
        munmap(reinterpret_cast<void*>(aligned + kHugeBlock), tail);
    // Only a hint: if the kernel declines it, the block works with ordinary pages, so the result
    // is not checked.
    madvise(reinterpret_cast<void*>(aligned), kHugeBlock, MADV_HUGEPAGE);
    return reinterpret_cast<std::byte*>(aligned);
}

} // namespace
#endif

// Every block counts in reserved_, also one made for a single large row, and so speeds up the
// growth in allocate().
std::byte* RowStore::newBlock(std::size_t size) {
    reserved_ += size;
#ifdef __linux__
    if (size == kHugeBlock) {
        hugeBlocks_.emplace_back(mapHugeBlock());
        return hugeBlocks_.back().get();
    }
#endif
    void* p = std::malloc(size);
    if (!p)
        throw std::bad_alloc();
    blocks_.emplace_back(static_cast<std::byte*>(p));
    return blocks_.back().get();
}

// A row with its own block leaves next_ and left_ alone, so the current block goes on filling
// afterwards. Rows are placed without alignment.
std::byte* RowStore::allocate(std::size_t size) {
    if (size >= kOwnBlockFrom)
        return newBlock(size);
    // The new block is as large as everything reserved so far, within the two bounds: 4 KB, 4 KB,
    // 8 KB, 16 KB and on up to 2 MB. What was left of the old block stays unused.
    if (size > left_) {
        // While the blocks are still small a row below kOwnBlockFrom can be
        // larger than the next block: that block is made large enough for it.
        const std::size_t blockSize =
            std::max(std::clamp(reserved_, kFirstBlock, kHugeBlock), size);
        next_ = newBlock(blockSize);
        left_ = blockSize;
    }
    std::byte* p = next_;
    next_ += size;
    left_ -= size;
    return p;
}

struct RowStore::Shared {
    std::vector<std::unique_ptr<std::byte, Free>> blocks;
#ifdef __linux__
    std::vector<std::unique_ptr<std::byte, Unmap>> hugeBlocks;
#endif
};

// Moves the blocks made since the last call into a new holder and returns a copy of the whole
// holder list, adopted handles included. The store keeps the holders too, so next_ stays valid
// until clear().
std::shared_ptr<const void> RowStore::share() {
    // The blocks move, their bytes stay: the block being filled goes on
    // taking rows.
    auto moved = std::make_shared<Shared>();
    moved->blocks = std::move(blocks_);
    blocks_.clear();
#ifdef __linux__
    moved->hugeBlocks = std::move(hugeBlocks_);
    hugeBlocks_.clear();
#endif
    shared_.push_back(std::move(moved));
    return std::make_shared<std::vector<std::shared_ptr<const void>>>(shared_);
}

void RowStore::adopt(std::shared_ptr<const void> rows) {
    if (rows)
        shared_.push_back(std::move(rows));
}

// Rows a handle still holds survive this. next_ and left_ must be reset with the blocks, or the
// next row would be written into memory already given up; reserved_ at 0 starts the growth again
// at 4 KB.
void RowStore::clear() {
    blocks_.clear();
#ifdef __linux__
    hugeBlocks_.clear();
#endif
    shared_.clear();
    next_ = nullptr;
    left_ = 0;
    reserved_ = 0;
}

// The contents begin right after the tags, at `row + columns`, so a wrong width would read tags as
// contents. The cost grows with the column's position.
Value RowStore::value(const std::byte* row, int columns, int column) {
    const std::byte* p = row + columns;
    for (int c = 0; c < column; ++c)
        p = skip(p, std::to_integer<std::uint8_t>(row[c]));
    return read(p, std::to_integer<std::uint8_t>(row[column]));
}

// The view points into the packed row without copying, so it is valid only as long as the row is.
std::optional<QByteArrayView> RowStore::storedText(const std::byte* row, int columns, int column) {
    if (std::to_integer<std::uint8_t>(row[column]) != TagText)
        return std::nullopt;
    const std::byte* p = row + columns;
    for (int c = 0; c < column; ++c)
        p = skip(p, std::to_integer<std::uint8_t>(row[c]));
    std::uint64_t n = 0;
    p = getVarint(p, n);
    return QByteArrayView(p, static_cast<qsizetype>(n));
}

// One walk through the contents, where calling value() for each column would start from the first
// one every time.
std::vector<Value> RowStore::values(const std::byte* row, int columns) {
    std::vector<Value> out;
    out.reserve(static_cast<std::size_t>(columns));
    const std::byte* p = row + columns;
    for (int c = 0; c < columns; ++c) {
        const auto tag = std::to_integer<std::uint8_t>(row[c]);
        out.push_back(read(p, tag));
        p = skip(p, tag);
    }
    return out;
}
