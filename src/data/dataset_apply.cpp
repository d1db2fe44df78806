// Writing a dataset's pending changes back to its table.
#include "data/dataset.h"

#include "core/exceptions.h"
#include "core/refusal.h"
#include "data/connection.h"
#include "data/constraintrefusal.h"
#include "data/identifier.h"
#include "data/transaction.h"

#include <QStringList>

#include <map>

void Dataset::applyUpdates(Connection& connection) {
    ensureLoaded();
    requireOpen();
    ChangeScope scope(*this);
    postPending();
    if (changeCount() == 0)
        return;
    requireWritable();

    // The rows as the table stored them (defaults, the new ID, the column's
    // type applied), one per change, taken only once everything is committed.
    std::vector<const std::byte*> stored(changes_.size());
    // Rows that were current stay current: what this apply wrote is read
    // back below.
    const bool current = !stale() && &connection == connection_;
    try {
        Transaction transaction(connection);
        writeChanges(connection, stored);
        transaction.commit();
    } catch (...) {
        // A delete that was not written is dropped: its row shows again as
        // it was read, and the next apply does not try it again. Edits and
        // new rows stay pending for the user to mend and save again.
        std::uint32_t restored = kNone;
        for (PendingChange& change : changes_) {
            Slot& s = slots_[change.slot];
            if (change.state != RowState::Deleted || !s.data)
                continue;
            change.state = RowState::Unchanged;
            s.change = kNone;
            restored = change.slot;
        }
        if (restored != kNone) {
            noteChange(Change::Rows);
            rebuildView(restored, pos_);
        }
        throw;
    }

    for (std::size_t i = 0; i < changes_.size(); ++i) {
        const PendingChange& change = changes_[i];
        Slot& s = slots_[change.slot];
        s.change = kNone;
        if (change.state == RowState::Deleted)
            s.data = nullptr;
        else if (change.state != RowState::Unchanged)
            s.data = stored[i];
    }
    changes_.clear();
    if (current)
        readWrites_ = connection.writes().now();
    noteChange(Change::Rows);
    dropChanges();
}

void Dataset::writeChanges(Connection& connection, std::vector<const std::byte*>& stored) {
    const QString table = quotedIdentifier(table_);

    // A written row is read back as a load reads it, so the cache holds what
    // the table stored: defaults, the new ID, values converted to the
    // column's type, text as its stored bytes. (RETURNING is not used for
    // this: it reports a whole real of a DOUBLE column as an integer.) The
    // rows are packed at once; when the transaction fails they stay unused in
    // the store until the next load.
    QStringList all;
    for (const DatasetColumn& column : columns_)
        all << quotedIdentifier(column.name);
    Statement readBack =
        connection.prepare(QStringLiteral("SELECT ") + all.join(QLatin1Char(',')) +
                           QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE rowid = ?"));
    const auto read = [&](std::int64_t rowid) {
        readBack.bind(1, Value(rowid));
        if (!readBack.step())
            fail(QStringLiteral("the written row of %1 cannot be read back").arg(table_));
        const std::byte* row = store_.pack(readBack.handle(), columnCount());
        readBack.reset();
        return row;
    };

    // The row to update or delete is found by all its values as loaded,
    // except bytes (pictures, files), or by its ID alone.
    std::vector<int> locateBy;
    if (options_.locateByKey) {
        const int id = columnIndex(u"ID");
        if (id < 0)
            fail(QStringLiteral("no ID column to locate rows by"));
        locateBy.push_back(id);
    } else {
        for (int c = 0; c < columnCount(); ++c) {
            if (columns_[static_cast<std::size_t>(c)].kind != FieldKind::Blob)
                locateBy.push_back(c);
        }
    }
    if (locateBy.empty())
        fail(QStringLiteral("no column to locate rows by"));
    QStringList conditions;
    for (int c : locateBy)
        conditions << quotedIdentifier(columns_[static_cast<std::size_t>(c)].name) +
                          QStringLiteral(" IS ?");
    const QString where = QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));

    std::map<QString, Statement> prepared;
    const auto statementFor = [&](const QString& sql) -> Statement& {
        auto it = prepared.find(sql);
        if (it == prepared.end())
            it = prepared.emplace(sql, connection.prepare(sql)).first;
        return it->second;
    };
    // Runs the statement to its end; gives the rowid the statement returned.
    const auto run = [&](Statement& statement) {
        std::int64_t rowid = 0;
        while (statement.step())
            rowid = statement.value(0).toInt64(0);
        statement.reset();
        return rowid;
    };
    const auto requireOneRow = [&] {
        if (connection.changes() != 1)
            throw ERecordChanged(table_);
    };
    // Text is matched by the bytes the table holds, not by the text read
    // from them: text that is not valid UTF-8 reads with replacement
    // characters and, written back, would never match its row again.
    const auto bindLocate = [&](Statement& statement, int first, const std::byte* row,
                                const std::vector<Value>& old) {
        for (int c : locateBy) {
            if (const auto bytes = RowStore::storedText(row, columnCount(), c))
                statement.bindText(first++, *bytes);
            else
                statement.bind(first++, old[static_cast<std::size_t>(c)]);
        }
    };

    for (std::size_t i = 0; i < changes_.size(); ++i) {
        const PendingChange& change = changes_[i];
        const Slot& s = slots_[change.slot];
        try {
            switch (change.state) {
            case RowState::Unchanged:
                break;
            case RowState::Inserted: {
                // NULL columns are left out, so the table's defaults apply.
                QStringList names;
                std::vector<const Value*> values;
                for (int c = 0; c < columnCount(); ++c) {
                    const Value& v = change.values[static_cast<std::size_t>(c)];
                    if (v.isNull())
                        continue;
                    names << quotedIdentifier(columns_[static_cast<std::size_t>(c)].name);
                    values.push_back(&v);
                }
                QString sql = QStringLiteral("INSERT INTO ") + table;
                if (names.isEmpty()) {
                    sql += QStringLiteral(" DEFAULT VALUES");
                } else {
                    sql += QStringLiteral(" (") + names.join(QLatin1Char(',')) +
                           QStringLiteral(") VALUES (") +
                           QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                           QLatin1Char(')');
                }
                Statement& statement = statementFor(sql);
                for (std::size_t k = 0; k < values.size(); ++k)
                    statement.bind(static_cast<int>(k) + 1, *values[k]);
                run(statement);
                const std::int64_t rowid = connection.lastInsertRowId();
                if (rowWritten_)
                    rowWritten_(connection, rowid, RowState::Inserted);
                stored[i] = read(rowid);
                break;
            }
            case RowState::Modified: {
                const std::vector<Value> old = RowStore::values(s.data, columnCount());
                QStringList assignments;
                std::vector<int> changed;
                for (int c = 0; c < columnCount(); ++c) {
                    if (change.values[static_cast<std::size_t>(c)] ==
                        old[static_cast<std::size_t>(c)])
                        continue;
                    assignments << quotedIdentifier(columns_[static_cast<std::size_t>(c)].name) +
                                       QStringLiteral("=?");
                    changed.push_back(c);
                }
                Statement& statement =
                    statementFor(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                                 assignments.join(QLatin1Char(',')) + where +
                                 QStringLiteral(" RETURNING rowid"));
                int param = 1;
                for (int c : changed)
                    statement.bind(param++, change.values[static_cast<std::size_t>(c)]);
                bindLocate(statement, param, s.data, old);
                const std::int64_t rowid = run(statement);
                requireOneRow();
                if (rowWritten_)
                    rowWritten_(connection, rowid, RowState::Modified);
                stored[i] = read(rowid);
                break;
            }
            case RowState::Deleted: {
                if (!s.data)
                    break; // appended and deleted again: never written
                Statement& statement = statementFor(QStringLiteral("DELETE FROM ") + table + where);
                bindLocate(statement, 1, s.data, RowStore::values(s.data, columnCount()));
                run(statement);
                requireOneRow();
                break;
            }
            }
        } catch (const ESQLDatabaseError& error) {
            // A rule of the tables refused the row: told with what is in the way.
            const bool deleting = change.state == RowState::Deleted;
            const std::vector<Value> values =
                deleting ? RowStore::values(s.data, columnCount()) : change.values;
            const auto column = [&](const QString& name) {
                const int c = columnIndex(name);
                return c < 0 ? Value() : values[static_cast<std::size_t>(c)];
            };
            if (auto refusal = refusalOfWrite(connection, error, table_, deleting, column))
                throw *refusal;
            throw;
        }
    }
}
