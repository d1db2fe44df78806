#include "data/transaction.h"

#include "core/exceptions.h"
#include "data/connection.h"

namespace {

int savepoints = 0; // names the savepoints of nested transactions

} // namespace

Transaction::Transaction(Connection& connection) : connection_(connection) {
    if (connection_.inTransaction()) {
        savepoint_ = QStringLiteral("rodavo_part_%1").arg(++savepoints);
        connection_.exec(QStringLiteral("SAVEPOINT ") + savepoint_);
    } else {
        // Writes into a file that is no longer at its path would be lost.
        connection_.checkSameFile();
        connection_.exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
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
    connection_.exec(nested() ? QStringLiteral("RELEASE ") + savepoint_ : QStringLiteral("COMMIT"));
    open_ = false;
}

void Transaction::rollback() {
    if (!open_)
        return;
    open_ = false;
    // Some errors (a full disk, an I/O error) end the transaction on their own.
    if (!connection_.isOpen() || !connection_.inTransaction())
        return;
    if (nested()) {
        connection_.exec(QStringLiteral("ROLLBACK TO ") + savepoint_);
        connection_.exec(QStringLiteral("RELEASE ") + savepoint_);
    } else {
        connection_.exec(QStringLiteral("ROLLBACK"));
    }
}
