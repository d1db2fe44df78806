/*
 * Adds the byte length of each column value plus one, so NULLs and empty values count too, and
 * throws once the running total passes a nonzero limit.
 */
#include "data/resultsize.h"

#include "core/refusal.h"

#include <QString>

void ResultSize::add(sqlite3_stmt* statement, int columns) {
    if (limit_ == 0)
        return;
    for (int c = 0; c < columns; ++c)
        bytes_ += static_cast<std::size_t>(sqlite3_column_bytes(statement, c)) + 1;
    if (bytes_ > limit_)
        throw ERefused(QStringLiteral("The result is larger than %1 bytes").arg(limit_),
                       QByteArrayLiteral("msg_24"), QByteArrayLiteral("db_22"),
                       {QString::number(limit_ >> 20)});
}
