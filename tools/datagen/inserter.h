#pragma once

#include "data/statement.h"
#include "data/value.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

class Connection;

namespace fleet {

struct Field {
    const char* column;
    Value value;
};

// One prepared INSERT into a table, made from the columns of the first row;
// every later row names the same columns in the same order (EDatabaseError
// otherwise). Values are bound afresh for every row.
class Inserter {
public:
    Inserter(Connection& db, const char* table) : db_(db), table_(table) {}

    void insert(std::initializer_list<Field> row);
    std::int64_t rows() const { return rows_; }
    const char* table() const { return table_; }

private:
    void prepare(std::initializer_list<Field> row);
    [[noreturn]] void fail() const;

    Connection& db_;
    const char* table_;
    std::optional<Statement> statement_;
    std::vector<const char*> columns_;
    std::int64_t rows_ = 0;
};

} // namespace fleet
