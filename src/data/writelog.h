#pragma once

#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct sqlite3;

// What one connection has written, table by table. Every row the
// connection inserts, updates or deletes (also through a trigger or a
// link's cascade) raises a counter; each table keeps the counter's value at
// its last written row. A reader that noted the counter when it read can
// tell whether a table it read has changed since (writtenSince). A rollback
// counts as a write of every table the transaction wrote: what was read
// inside it is gone.
//
// The tables of each commit (and rollback) are kept until taken, and the
// end callback is called from inside the engine's commit or rollback: it
// may note that something is to be done, but must not use the connection.
class WriteLog {
public:
    WriteLog() = default;
    WriteLog(const WriteLog&) = delete;
    WriteLog& operator=(const WriteLog&) = delete;

    void attach(sqlite3* db);
    void detach(sqlite3* db);

    std::uint64_t now() const { return count_; }
    // True when a row of one of `tables` (upper-case names) was written
    // after the counter stood at `since`.
    bool writtenSince(const QStringList& tables, std::uint64_t since) const;
    // True when every row written after `since` to one of `tables` is a row
    // of `table` whose rowid is one of `rowids`: a reader that has read
    // those rows again holds what the tables hold. False when a row of
    // another table or another rowid was written, or when the log no longer
    // knows every row written since (it keeps the last few hundred; a
    // rollback forgets them all).
    bool onlyRowsWrittenSince(const QStringList& tables, std::uint64_t since, const QString& table,
                              const std::vector<std::int64_t>& rowids) const;

    // The connection's commit goes through (called by its commit hook). A
    // commit that then fails to write the file (a full or failing disk) is
    // rolled back by the engine, and counts as a rollback of what it wrote.
    void committing();
    // The transactions that ended since the last call: whether one of them
    // committed, and the tables they wrote (upper-case, sorted).
    struct Ended {
        bool committed = false;
        QStringList tables;
    };
    Ended takeEnded();
    // Called when a transaction that wrote ends, by commit or rollback.
    void setOnEnd(std::function<void()> callback) { onEnd_ = std::move(callback); }

private:
    static void rowWritten(void* self, int operation, const char* database, const char* table,
                           std::int64_t rowid);
    static void rolledBack(void* self);
    void endTransaction();
    void commitEnded();

    std::uint64_t count_ = 0;
    // The last rows written, in a ring: the counter value each raised, its
    // table's number in tableIds_ and its rowid. Every write after
    // knownFrom_ - 1 is still in the ring.
    struct RowWrite {
        std::uint64_t count = 0;
        std::uint32_t table = 0;
        std::int64_t rowid = 0;
    };
    static constexpr std::size_t kRecent = 512;
    std::vector<RowWrite> recent_ = std::vector<RowWrite>(kRecent);
    std::uint64_t knownFrom_ = 1;
    std::unordered_map<std::string, std::uint32_t> tableIds_;
    std::uint32_t lastTableId_ = 0;
    // Node-based, so the cached slot of the last written table stays valid.
    std::unordered_map<std::string, std::uint64_t> lastWrite_;
    std::string lastTable_;
    std::uint64_t* lastSlot_ = nullptr;
    std::unordered_set<std::string> open_;  // written in the open transaction
    std::unordered_set<std::string> ended_; // committed or rolled back, not yet taken
    bool committed_ = false;
    // Between the commit hook and the end of the commit: the tables the
    // commit writes, and whether an earlier commit is still to be taken.
    bool commitEnding_ = false;
    bool committedBefore_ = false;
    std::unordered_set<std::string> committing_;
    std::function<void()> onEnd_;
};
