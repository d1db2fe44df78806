#pragma once

#include <sqlite3.h>

#include <cstddef>

// What the values of a result read so far take, against the most a result a
// user wrote may hold in memory: a statement can give gigabytes (a huge blob,
// a never-ending row source), and the program would hold them all before the
// user could see any.
class ResultSize {
public:
    // The limit for statements a user typed or stored.
    static constexpr std::size_t kUserLimit = std::size_t{256} << 20;

    // `limit` 0: no limit.
    explicit ResultSize(std::size_t limit) : limit_(limit) {}
    // Counts the current row of `statement` (`columns` columns); throws
    // ERefused (msg_24, db_22 with the limit in MB) once past the limit.
    void add(sqlite3_stmt* statement, int columns);

private:
    std::size_t limit_;
    std::size_t bytes_ = 0;
};
