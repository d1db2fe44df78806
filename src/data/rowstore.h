#pragma once

#include "data/value.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3_stmt;

// Compact storage for the rows a dataset loads. A row is packed into one run
// of bytes in a large shared block: one type byte per column, then the
// contents (whole numbers as variable-length integers, reals as 8 bytes, text
// as UTF-8 and bytes, both after their length). No per-row allocation, no
// per-row column names. A packed row stays valid until clear(), or as long
// as a handle share() gave is kept.
class RowStore {
public:
    RowStore() = default;
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    // Packs the statement's current row.
    const std::byte* pack(sqlite3_stmt* stmt, int columns);
    const std::byte* pack(const std::vector<Value>& values);

    // `columns` is the width the row was packed with.
    static Value value(const std::byte* row, int columns, int column);
    static std::vector<Value> values(const std::byte* row, int columns);
    // The bytes of a text column as packed: for a row packed from a statement
    // the bytes the database stored, which need not be valid UTF-8 (value()
    // shows such bytes with replacement characters). Nothing when the column
    // holds no text.
    static std::optional<QByteArrayView> storedText(const std::byte* row, int columns, int column);

    void clear();

    // Keeps the rows packed so far valid for as long as the handle lives,
    // also after clear() (a dataset's snapshot keeps the rows it points to).
    std::shared_ptr<const void> share();
    // Keeps the rows of a handle share() gave valid until the next clear().
    void adopt(std::shared_ptr<const void> rows);

private:
    struct Cell {
        int type;
        std::uint64_t number; // zigzag whole number, bits of a real, or a length
        const void* bytes;
    };
    struct Free {
        void operator()(std::byte* p) const;
    };
    const std::byte* write(const std::vector<Cell>& cells);
    std::byte* allocate(std::size_t size);
    std::byte* newBlock(std::size_t size);

    std::vector<std::unique_ptr<std::byte, Free>> blocks_;
#ifdef __linux__
    struct Unmap {
        void operator()(std::byte* p) const;
    };
    std::vector<std::unique_ptr<std::byte, Unmap>> hugeBlocks_;
#endif
    // Blocks handed over to share(), each kept by the store and the handles.
    struct Shared;
    std::vector<std::shared_ptr<const void>> shared_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
    std::size_t reserved_ = 0; // bytes of all blocks
    std::vector<Cell> cells_;  // reused between rows
};
