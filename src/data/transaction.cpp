#include "data/transaction.h"

#include "core/exceptions.h"
#include "data/connection.h"

Transaction::Transaction(Connection& connection) : connection_(connection) {
    if (connection_.inTransaction())
        throw EDatabaseError(QStringLiteral("A transaction is already active"));
    connection_.exec(QStringLiteral("BEGIN IMMEDIATE"));
    open_ = true;
}

Transaction::~Transaction() {
    if (!open_)
        return;
    try {
        rollback();
    } catch (...) {
        // Nothing more can be done here; the engine ends the transaction when
        // the connection closes.
    }
}

void Transaction::commit() {
    if (!open_)
        throw EDatabaseError(QStringLiteral("No transaction to commit"));
    connection_.exec(QStringLiteral("COMMIT"));
    open_ = false;
}

void Transaction::rollback() {
    if (!open_)
        return;
    open_ = false;
    // Some errors (a full disk, an I/O error) end the transaction on their own.
    if (connection_.isOpen() && connection_.inTransaction())
        connection_.exec(QStringLiteral("ROLLBACK"));
}
