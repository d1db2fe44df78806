#pragma once

#include "data/connection.h"

#include <sqlite3.h>

#include <QString>
#include <QStringList>

// The statements the engine starts on a connection while this lives, in
// order, each as written (`sql`, its parameters unbound) and with the
// values it was started with (`expanded`).
class StartedStatements {
public:
    explicit StartedStatements(Connection& db) : db_(db) {
        sqlite3_trace_v2(db_.handle(), SQLITE_TRACE_STMT, &StartedStatements::started, this);
    }
    ~StartedStatements() { sqlite3_trace_v2(db_.handle(), 0, nullptr, nullptr); }
    StartedStatements(const StartedStatements&) = delete;
    StartedStatements& operator=(const StartedStatements&) = delete;

    const QStringList& sql() const { return sql_; }
    const QStringList& expanded() const { return expanded_; }
    // Each statement's text once, its spacing made single, in the order
    // first started.
    QStringList eachOnce() const {
        QStringList texts;
        for (const QString& sql : sql_) {
            if (!texts.contains(sql.simplified()))
                texts << sql.simplified();
        }
        return texts;
    }

private:
    static int started(unsigned /*event*/, void* self, void* statement, void* /*text*/) {
        auto* log = static_cast<StartedStatements*>(self);
        auto* st = static_cast<sqlite3_stmt*>(statement);
        log->sql_ << QString::fromUtf8(sqlite3_sql(st));
        char* expanded = sqlite3_expanded_sql(st);
        log->expanded_ << QString::fromUtf8(expanded);
        sqlite3_free(expanded);
        return 0;
    }

    Connection& db_;
    QStringList sql_;
    QStringList expanded_;
};
