#pragma once

class Connection;

// Runs "BEGIN IMMEDIATE" now and rolls back when it goes out of scope without
// commit(), also when an exception leaves the scope. Transactions do not nest:
// starting one while the connection is already inside a transaction throws
// EDatabaseError, so an action that writes through several helpers opens one
// Transaction around all of them.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws when COMMIT fails; the destructor then rolls back.
    void commit();
    void rollback();

private:
    Connection& connection_;
    bool open_ = false;
};
