#include "data/writelog.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <utility>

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
                          const char* table, std::int64_t /*rowid*/) {
    auto* log = static_cast<WriteLog*>(self);
    ++log->count_;
    // Rows of one table mostly come in runs: the same table as the last row
    // costs a compare.
    if (!log->lastSlot_ || log->lastTable_ != table) {
        std::string name(table ? table : "");
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        log->open_.insert(name);
        log->lastSlot_ = &log->lastWrite_[name];
        log->lastTable_ = table ? table : "";
    }
    *log->lastSlot_ = log->count_;
}

void WriteLog::rolledBack(void* self) {
    auto* log = static_cast<WriteLog*>(self);
    ++log->count_;
    for (const std::string& table : log->open_)
        log->lastWrite_[table] = log->count_;
    log->endTransaction();
}

void WriteLog::committing() {
    committed_ = true;
    endTransaction();
}

void WriteLog::endTransaction() {
    const bool wrote = !open_.empty();
    ended_.insert(open_.begin(), open_.end());
    open_.clear();
    lastSlot_ = nullptr;
    lastTable_.clear();
    if (wrote && onEnd_)
        onEnd_();
}

bool WriteLog::writtenSince(const QStringList& tables, std::uint64_t since) const {
    if (count_ <= since)
        return false;
    for (const QString& table : tables) {
        const auto it = lastWrite_.find(table.toStdString());
        if (it != lastWrite_.end() && it->second > since)
            return true;
    }
    return false;
}

WriteLog::Ended WriteLog::takeEnded() {
    Ended ended;
    ended.committed = std::exchange(committed_, false);
    for (const std::string& table : ended_)
        ended.tables << QString::fromStdString(table);
    ended_.clear();
    ended.tables.sort();
    return ended;
}
