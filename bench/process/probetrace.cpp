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
#include <mutex>
#include <string>

namespace {

std::mutex gathered;
std::string currentStep = probe::kStartupStep;
std::string buffer;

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

int onStatement(unsigned type, void*, void* statement, void* text) {
    if (type != SQLITE_TRACE_STMT)
        return 0;
    // A trigger's statements are reported as "-- trigger name": they run
    // again when the statement that fired them is replayed.
    const char* unexpanded = static_cast<const char*>(text);
    if (unexpanded && std::strncmp(unexpanded, "--", 2) == 0)
        return 0;
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    if (!sql)
        return 0;
    const std::size_t length = std::strlen(sql);
    {
        const std::lock_guard<std::mutex> lock(gathered);
        buffer += currentStep;
        buffer += '\t';
        buffer += std::to_string(length);
        buffer += '\n';
        buffer.append(sql, length);
        buffer += '\n';
    }
    sqlite3_free(sql);
    return 0;
}

} // namespace

namespace probe {

void setTraceStep(const std::string& step) {
    const std::lock_guard<std::mutex> lock(gathered);
    currentStep = step;
}

void flushTrace() {
    std::string written;
    {
        const std::lock_guard<std::mutex> lock(gathered);
        written.swap(buffer);
    }
    const char* path = std::getenv(kOutVariable);
    if (!path || written.empty())
        return;
    if (FILE* out = std::fopen(path, "ab")) {
        std::fwrite(written.data(), 1, written.size(), out);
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
        sqlite3_trace_v2(*db, SQLITE_TRACE_STMT, onStatement, nullptr);
    return rc;
}
