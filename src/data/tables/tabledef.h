#pragma once

#include "core/measure.h"

#include <QStringView>

#include <array>
#include <cstdint>
#include <span>

// The one description of the database at the current schema version: every
// table with its columns in stored order. The generated CREATE TABLE text, the
// schema checks of an opened file, the grid titles and the form binding all
// read it, so a column is described here once and nowhere else.
//
// Everything below is constant data built at compile time; the strings are
// the stored names, spelt exactly as existing files carry them.

// The declared type word of a column. The data module derives the field kind
// of a column from it.
enum class ColumnType : std::uint8_t {
    Integer,
    Varchar,
    Double,
    Date,
    DateTime,
    Boolean,
    Text,
    Blob
};

// "INTEGER", "VARCHAR", "DOUBLE", "DATE", "DATETIME", "BOOLEAN", "TEXT" or "BLOB".
const char* typeWord(ColumnType type);

// The parent key a linked column refers to (table and its unique column).
struct ParentKey {
    const char* table = nullptr;
    const char* column = nullptr;
};

struct ColumnDef {
    const char* name = "";
    ColumnType type = ColumnType::Varchar;
    bool primaryKey = false; // INTEGER PRIMARY KEY AUTOINCREMENT
    bool notNull = false;
    bool unique = false;
    const char* defaultValue = nullptr; // SQL default expression, e.g. "(0)"; null: none
    ParentKey link;                     // table null: not a link
    // What a number column measures: the range a typed value must lie in.
    Measure measure = Measure::Number;

    constexpr bool isLink() const { return link.table != nullptr; }
    constexpr bool hasDefault() const { return defaultValue != nullptr; }

    // Builders for the table descriptions.
    constexpr ColumnDef withNotNull() const {
        ColumnDef c = *this;
        c.notNull = true;
        return c;
    }
    constexpr ColumnDef withUnique() const {
        ColumnDef c = *this;
        c.unique = true;
        return c;
    }
    constexpr ColumnDef measures(Measure what) const {
        ColumnDef c = *this;
        c.measure = what;
        return c;
    }
    constexpr ColumnDef withDefault(const char* expression) const {
        ColumnDef c = *this;
        c.defaultValue = expression;
        return c;
    }
};

struct TableDef {
    const char* name = "";
    std::span<const ColumnDef> columns;

    // Column names compare as SQL names do: ASCII letters without regard to case.
    const ColumnDef* findColumn(QStringView columnName) const;
    // Position of the column in the row (from 0), or -1.
    int columnIndex(QStringView columnName) const;
};

// All tables in a fixed order in which every parent table stands before the
// tables that link to it, so creating them in this order never names a table
// that does not exist yet.
std::span<const TableDef* const> allTables();

// The table of that name (without regard to case), or null.
const TableDef* findTable(QStringView tableName);
// What the column measures; Number for a column or table not described here.
Measure columnMeasure(QStringView tableName, QStringView columnName);

// A plain index over one column of a table, named IX_<TABLE>_<COLUMN>
// (IX_FUEL_VEHICLEID). The indexes serve the statements that read the rows
// of one vehicle or one person, so that these search instead of reading the
// whole table. An index changes neither what a file holds nor how older
// programs read it: adding one leaves the schema version as it is.
struct IndexDef {
    const char* table = "";
    const char* column = "";
    // A second column, and a condition that makes the index partial (only
    // statements whose WHERE implies it can use it); null for none.
    const char* column2 = nullptr;
    const char* where = nullptr;
    // Further columns after the second, in order, up to the first null: a
    // statement that reads only indexed columns leaves the table's rows
    // alone. They are part of the name too.
    std::array<const char*, 6> more = {};
    // A name of its own instead of the one formed from the table and the
    // columns: a partial index over the same columns as another.
    const char* name = nullptr;
};

// Every index, in a fixed order, each on a table of allTables().
std::span<const IndexDef> allIndexes();
