#pragma once

#include <atomic>

struct sqlite3_vfs;
struct sqlite3_file;

// The disk or network folder that holds the database, as the engine sees it,
// able to fail: while a FailingDisk lives, every database file the engine
// opens goes through it (it is the engine's default file layer), and once
// fail() is called every write into a database file itself or its
// write-ahead log (not its rollback journal) fails as the disk would: full
// (ENOSPC) or with an I/O error (EIO). Reads and the rollback journal's
// writes go on, so a commit in that mode fails after its journal was
// written. heal() lets writes through again.
class FailingDisk {
public:
    enum class Fault { None, Full, IoError };

    FailingDisk();
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    void fail(Fault fault) { fault_ = fault; }
    void heal() { fault_ = Fault::None; }
    Fault fault() const { return fault_; }
    // Writes into a database file refused since the disk was made.
    int refusedWrites() const { return refused_; }

    // The engine's file object of this layer.
    struct File;

private:
    static int open(sqlite3_vfs* vfs, const char* name, struct sqlite3_file* file, int flags,
                    int* outFlags);
    static int lastError(sqlite3_vfs* vfs, int size, char* text);

    sqlite3_vfs* real_;
    sqlite3_vfs* own_;
    std::atomic<Fault> fault_{Fault::None};
    std::atomic<int> refused_{0};
    std::atomic<int> lastErrno_{0};
};
