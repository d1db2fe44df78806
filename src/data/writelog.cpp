/*
 * Keeps a running count of row writes on one SQLite connection and answers from it whether data
 * read earlier is still current. The update hook feeds rowWritten(), which stamps the table and
 * fills the ring; committing() and rolledBack() close the transaction through endTransaction(),
 * which moves its tables from open_ to ended_ for takeEnded(). A commit stays provisional until
 * the next write, commit or takeEnded() call settles it through commitEnded(), so a rollback
 * arriving before that is taken as the failure of that commit.
 */
#include "data/writelog.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <utility>

// The hooks hold a plain pointer to this object, so it must outlive them or detach() must run
// first. The commit hook is not set here; its owner has to call committing().
void WriteLog::attach(sqlite3* db) {
    sqlite3_update_hook(
        db,
        [](void* self, int operation, const char* database, const char* table,
           sqlite3_int64 rowid) { rowWritten(self, operation, database, table, rowid); },
        this);
    sqlite3_rollback_hook(db, &WriteLog::rolledBack, this);
}

void WriteLog::detach(sqlite3* db) {
    sqlite3_update_hook(db, nullptr, nullptr);
    sqlite3_rollback_hook(db, nullptr, nullptr);
}

void WriteLog::rowWritten(void* self, int /*operation*/, const char* /*database*/,
                          const char* table, std::int64_t rowid) {
    auto* log = static_cast<WriteLog*>(self);
    log->commitEnded();
    ++log->count_;
    // Rows of one table mostly come in runs: the same table as the last row
    // costs a compare.
    if (!log->lastSlot_ || log->lastTable_ != table) {
        // Names are folded to upper case only on a cache miss; lastTable_ keeps the spelling
        // SQLite passed, so the next row compares directly.
        std::string name(table ? table : "");
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        log->open_.insert(name);
        log->lastSlot_ = &log->lastWrite_[name];
        log->lastTable_ = table ? table : "";
        log->lastTableId_ =
            log->tableIds_.try_emplace(name, static_cast<std::uint32_t>(log->tableIds_.size()))
                .first->second;
    }
    *log->lastSlot_ = log->count_;
    // The count picks the slot, so write 513 lands in slot 1 and replaces write 1.
    log->recent_[log->count_ % kRecent] = RowWrite{log->count_, log->lastTableId_, rowid};
}

void WriteLog::rolledBack(void* self) {
    auto* log = static_cast<WriteLog*>(self);
    if (log->commitEnding_) {
        // The commit failed after its hook: what it wrote is undone.
        log->commitEnding_ = false;
        log->committed_ = log->committedBefore_;
        // committing() has already emptied open_, so the tables are put back to be stamped as
        // rolled back below.
        log->open_.insert(log->committing_.begin(), log->committing_.end());
        log->committing_.clear();
    }
    ++log->count_;
    for (const std::string& table : log->open_)
        log->lastWrite_[table] = log->count_;
    // The rows the transaction wrote are back as they were, and which rows
    // those were is not known row by row any more.
    log->knownFrom_ = log->count_ + 1;
    log->endTransaction();
}

void WriteLog::committing() {
    commitEnded();
    commitEnding_ = true;
    committedBefore_ = committed_;
    // The copy must be taken before endTransaction() clears open_.
    committing_ = open_;
    committed_ = true;
    endTransaction();
}

// Whatever the connection does next, the commit before it went through.
void WriteLog::commitEnded() {
    if (!commitEnding_)
        return;
    commitEnding_ = false;
    committing_.clear();
}

void WriteLog::endTransaction() {
    const bool wrote = !open_.empty();
    ended_.insert(open_.begin(), open_.end());
    open_.clear();
    // Dropping the cached slot makes the first row of the next transaction enter its table in
    // open_ again, even when it is the same table.
    lastSlot_ = nullptr;
    lastTable_.clear();
    if (wrote && onEnd_)
        onEnd_();
}

bool WriteLog::writtenSince(const QStringList& tables, std::uint64_t since) const {
    if (count_ <= since)
        return false;
    // Names are looked up as given, without folding, so they must already be in upper case.
    for (const QString& table : tables) {
        const auto it = lastWrite_.find(table.toStdString());
        if (it != lastWrite_.end() && it->second > since)
            return true;
    }
    return false;
}

bool WriteLog::onlyRowsWrittenSince(const QStringList& tables, std::uint64_t since,
                                    const QString& table,
                                    const std::vector<std::int64_t>& rowids) const {
    if (count_ <= since)
        return true;
    // With count_ at 600, a reader at 88 needs writes 89 to 600, exactly the 512 the ring holds; a
    // reader at 87 gets false.
    if (since + 1 < knownFrom_ || count_ - since > kRecent)
        return false;
    std::vector<std::uint32_t> read;
    for (const QString& t : tables) {
        // A table without a number has had no row written, so it can be left out.
        const auto it = tableIds_.find(t.toUpper().toStdString());
        if (it != tableIds_.end())
            read.push_back(it->second);
    }
    const auto own = tableIds_.find(table.toUpper().toStdString());
    for (std::uint64_t c = since + 1; c <= count_; ++c) {
        const RowWrite& w = recent_[c % kRecent];
        if (std::find(read.begin(), read.end(), w.table) == read.end())
            continue;
        if (own == tableIds_.end() || w.table != own->second ||
            std::find(rowids.begin(), rowids.end(), w.rowid) == rowids.end())
            return false;
    }
    return true;
}

WriteLog::Ended WriteLog::takeEnded() {
    // Taking the result settles the last commit, so this must not be called from the end callback,
    // where that commit may still fail.
    commitEnded();
    Ended ended;
    ended.committed = std::exchange(committed_, false);
    for (const std::string& table : ended_)
        ended.tables << QString::fromStdString(table);
    ended_.clear();
    ended.tables.sort();
    return ended;
}
