#pragma once

#include <QString>

class Connection;

// Runs "BEGIN IMMEDIATE" now and rolls back when it goes out of scope without
// commit(), also when an exception leaves the scope. Started while the
// connection is already inside a transaction, it is a part of that one (a
// savepoint): its commit keeps its writes for the outer transaction to
// commit, its rollback undoes only its own, and nothing reaches the file
// before the outermost commit. So an action that writes through several
// helpers, each with its own Transaction, opens one around all of them to
// make them one commit. The outermost one does not begin when the
// connection's file was moved or deleted (Connection::checkSameFile).
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws when COMMIT fails; the destructor then rolls back.
    void commit();
    void rollback();
    // Whether this is a part of an outer transaction.
    bool nested() const { return !savepoint_.isEmpty(); }

private:
    Connection& connection_;
    QString savepoint_; // empty for the outermost transaction
    bool open_ = false;
};
