/*
 * Writes rows through a single statement built from the first row's columns, then checks later
 * rows against those columns before running it.
 */
#include "inserter.h"

#include "core/exceptions.h"
#include "data/connection.h"

#include <QStringList>

#include <cstring>

namespace fleet {

void Inserter::insert(std::initializer_list<Field> row) {
    if (!statement_)
        prepare(row);
    if (row.size() != columns_.size())
        fail();
    int index = 0;
    for (const Field& field : row) {
        const char* column = columns_[static_cast<std::size_t>(index)];
        // Comparing pointers first usually saves the string comparison, as a call site passes the
        // same literals again.
        if (field.column != column && std::strcmp(field.column, column) != 0)
            fail();
        statement_->bind(++index, field.value);
    }
    statement_->step();
    statement_->reset();
    ++rows_;
}

void Inserter::prepare(std::initializer_list<Field> row) {
    QStringList names;
    for (const Field& field : row) {
        // Only the pointer is kept, so column names must outlive the inserter, as literals do.
        columns_.push_back(field.column);
        // Quoted because names such as GROUP are SQL keywords.
        names << QLatin1Char('"') + QLatin1String(field.column) + QLatin1Char('"');
    }
    const QString placeholders = QStringList(names.size(), QStringLiteral("?")).join(u',');
    statement_.emplace(
        db_.prepare(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                        .arg(QLatin1String(table_), names.join(u','), placeholders)));
}

void Inserter::fail() const {
    throw EDatabaseError(QStringLiteral("%1: a row with other columns").arg(QLatin1String(table_)));
}

} // namespace fleet
