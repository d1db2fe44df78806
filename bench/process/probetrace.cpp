// The program's connections traced: sqlite3_open_v2 is taken over, and each
// connection to the program's database is given a statement trace before the
// program gets it.

#include "probetrace.h"

#include "probeprotocol.h"

#include <sqlite3.h>

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// A statement as the program ran it, and the rows it stepped through.
struct Run {
    std::string step;
    std::string sql;
    long rows = 0;
};

std::mutex gathered;
std::string currentStep = probe::kStartupStep;
// Elements keep their place while others are added: a row counts through a
// pointer without the lock.
std::deque<Run> runs;
std::size_t written = 0;
std::unordered_map<sqlite3_stmt*, long*> running;
// The statement that stepped last on this thread, and its count.
thread_local sqlite3_stmt* lastStatement = nullptr;
thread_local long* lastRows = nullptr;

bool active() {
    static const bool on = std::getenv(probe::kScriptVariable) != nullptr;
    return on;
}

std::string canonical(const char* path) {
    char resolved[PATH_MAX];
    return path && realpath(path, resolved) ? std::string(resolved) : std::string();
}

// The database in the program folder the runner prepared; any file when no
// folder is given.
bool isProgramDatabase(const char* filename) {
    const char* home = std::getenv("RODAVO_HOME");
    if (!home)
        return true;
    static const std::string program =
        canonical((std::string(home) + "/database/Rodavo.db3").c_str());
    return !program.empty() && canonical(filename) == program;
}

void started(sqlite3_stmt* statement, const char* unexpanded) {
    // A trigger's statements are reported as "-- trigger name": they run
    // again when the statement that fired them is replayed.
    if (unexpanded && std::strncmp(unexpanded, "--", 2) == 0)
        return;
    char* sql = sqlite3_expanded_sql(statement);
    if (!sql)
        return;
    const std::lock_guard<std::mutex> lock(gathered);
    runs.push_back({currentStep, sql, 0});
    sqlite3_free(sql);
    running[statement] = &runs.back().rows;
    lastStatement = statement;
    lastRows = &runs.back().rows;
}

void stepped(sqlite3_stmt* statement) {
    if (statement != lastStatement) {
        const std::lock_guard<std::mutex> lock(gathered);
        const auto found = running.find(statement);
        lastStatement = statement;
        lastRows = found == running.end() ? nullptr : found->second;
    }
    if (lastRows)
        ++*lastRows;
}

int onTrace(unsigned type, void*, void* statement, void* text) {
    if (type == SQLITE_TRACE_STMT)
        started(static_cast<sqlite3_stmt*>(statement), static_cast<const char*>(text));
    else if (type == SQLITE_TRACE_ROW)
        stepped(static_cast<sqlite3_stmt*>(statement));
    return 0;
}

} // namespace

namespace probe {

void setTraceStep(const std::string& step) {
    const std::lock_guard<std::mutex> lock(gathered);
    currentStep = step;
}

void flushTrace() {
    std::string text;
    {
        const std::lock_guard<std::mutex> lock(gathered);
        for (; written < runs.size(); ++written) {
            const Run& r = runs[written];
            text += r.step + '\t' + std::to_string(r.rows) + '\t' + std::to_string(r.sql.size()) +
                    '\n' + r.sql + '\n';
        }
    }
    const char* path = std::getenv(kOutVariable);
    if (!path || text.empty())
        return;
    if (FILE* out = std::fopen(path, "ab")) {
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
}

} // namespace probe

extern "C" __attribute__((visibility("default"))) int
sqlite3_open_v2(const char* filename, sqlite3** db, int flags, const char* vfs) {
    using Open = int (*)(const char*, sqlite3**, int, const char*);
    static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "sqlite3_open_v2"));
    const int rc = real(filename, db, flags, vfs);
    if (rc == SQLITE_OK && active() && isProgramDatabase(filename))
        sqlite3_trace_v2(*db, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, onTrace, nullptr);
    return rc;
}
