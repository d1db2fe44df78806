/*
 * Puts a SQLite file layer in front of the default one, so that a test can make database writes
 * fail as a full or broken disk would. The constructor registers a copy of the default layer as
 * the new default, and `open` then pairs each file with the real layer's own. The file methods
 * forward to that real file; writes and truncates first ask `refuse`, which reads the fault held
 * by the FailingDisk. Files keep a pointer to that object, so connections must be closed before it
 * is destroyed.
 */
#include "support/failingdisk.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

FailingDisk* disk(sqlite3_vfs* vfs) {
    return static_cast<FailingDisk*>(vfs->pAppData);
}

} // namespace

// The engine's file object: ours first, the real layer's right after it.
struct FailingDisk::File {
    // Must stay the first member: SQLite passes a pointer to this base, and `of` casts it to the
    // whole File.
    sqlite3_file base;
    FailingDisk* disk;
    bool database;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    static File* of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* real(sqlite3_file* f) { return of(f)->real(); }

    // The write fails as the disk fails, or goes through.
    static int refuse(sqlite3_file* f, int ioError) {
        File* self = of(f);
        FailingDisk* d = self->disk;
        const Fault fault = d->fault_;
        // Journals and temporary files go through even while a fault is set, and are not counted
        // as refused.
        if (!self->database || fault == Fault::None)
            return SQLITE_OK;
        ++d->refused_;
        // Fault::Full gives ENOSPC and SQLITE_FULL; another fault gives EIO and the caller's code,
        // such as SQLITE_IOERR_WRITE from `writeFile`.
        d->lastErrno_ = fault == Fault::Full ? ENOSPC : EIO;
        errno = d->lastErrno_;
        return fault == Fault::Full ? SQLITE_FULL : ioError;
    }

    static const sqlite3_io_methods methods;
};

namespace {

using File = FailingDisk::File;

int closeFile(sqlite3_file* f) {
    sqlite3_file* real = File::real(f);
    // SQLite owns the memory of both file objects, so closing frees nothing here.
    const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    return rc;
}
int readFile(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = File::real(f);
    return real->pMethods->xRead(real, buffer, amount, offset);
}
int writeFile(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    if (const int rc = File::refuse(f, SQLITE_IOERR_WRITE))
        return rc;
    sqlite3_file* real = File::real(f);
    return real->pMethods->xWrite(real, buffer, amount, offset);
}
int truncateFile(sqlite3_file* f, sqlite3_int64 size) {
    if (const int rc = File::refuse(f, SQLITE_IOERR_TRUNCATE))
        return rc;
    sqlite3_file* real = File::real(f);
    return real->pMethods->xTruncate(real, size);
}
// Syncing does not consult the fault; a set fault shows up at the write or truncate.
int syncFile(sqlite3_file* f, int flags) {
    sqlite3_file* real = File::real(f);
    return real->pMethods->xSync(real, flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    sqlite3_file* real = File::real(f);
    return real->pMethods->xFileSize(real, size);
}
int lockFile(sqlite3_file* f, int level) {
    sqlite3_file* real = File::real(f);
    return real->pMethods->xLock(real, level);
}
int unlockFile(sqlite3_file* f, int level) {
    sqlite3_file* real = File::real(f);
    return real->pMethods->xUnlock(real, level);
}
int checkReserved(sqlite3_file* f, int* out) {
    sqlite3_file* real = File::real(f);
    return real->pMethods->xCheckReservedLock(real, out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    sqlite3_file* real = File::real(f);
    return real->pMethods->xFileControl(real, op, arg);
}
int sectorSize(sqlite3_file* f) {
    sqlite3_file* real = File::real(f);
    return real->pMethods->xSectorSize(real);
}
int deviceCharacteristics(sqlite3_file* f) {
    sqlite3_file* real = File::real(f);
    return real->pMethods->xDeviceCharacteristics(real);
}
// WAL mode needs the shared-memory methods; they go straight to the real file, so a fault does not
// touch the WAL index.
int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    sqlite3_file* real = File::real(f);
    return real->pMethods->xShmMap(real, page, size, extend, out);
}
int shmLock(sqlite3_file* f, int offset, int n, int flags) {
    sqlite3_file* real = File::real(f);
    return real->pMethods->xShmLock(real, offset, n, flags);
}
void shmBarrier(sqlite3_file* f) {
    sqlite3_file* real = File::real(f);
    real->pMethods->xShmBarrier(real);
}
int shmUnmap(sqlite3_file* f, int deleteFlag) {
    sqlite3_file* real = File::real(f);
    return real->pMethods->xShmUnmap(real, deleteFlag);
}

} // namespace

// Memory mapping is left out (version 2 methods), so every page of the
// database is written through xWrite.
const sqlite3_io_methods FailingDisk::File::methods = {
    2,          closeFile,   readFile,    writeFile, truncateFile,          syncFile,
    fileSize,   lockFile,    unlockFile,  checkReserved, fileControl, sectorSize,
    deviceCharacteristics, shmMap, shmLock, shmBarrier, shmUnmap,   nullptr,
    nullptr};

FailingDisk::FailingDisk() : real_(sqlite3_vfs_find(nullptr)), own_(new sqlite3_vfs(*real_)) {
    if (!real_)
        throw std::runtime_error("no file layer to stand in for");
    // SQLite allocates this many bytes per file, so it must cover both objects: a 24-byte File
    // before a real one of 120 needs 144.
    own_->szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    own_->zName = "failingdisk";
    own_->pNext = nullptr;
    own_->pAppData = this;
    own_->xOpen = &FailingDisk::open;
    own_->xGetLastError = &FailingDisk::lastError;
    // The 1 makes this layer the default, which connections that name no layer will use.
    sqlite3_vfs_register(own_, 1);
}

FailingDisk::~FailingDisk() {
    // SQLite's list holds this pointer, so it is taken out before the delete.
    sqlite3_vfs_unregister(own_);
    sqlite3_vfs_register(real_, 1);
    delete own_;
}

int FailingDisk::open(sqlite3_vfs* vfs, const char* name, sqlite3_file* out, int flags,
                      int* outFlags) {
    FailingDisk* self = disk(vfs);
    auto* file = reinterpret_cast<File*>(out);
    // Zeroing leaves `base.pMethods` null, which tells SQLite not to call xClose if the open
    // fails.
    std::memset(file, 0, sizeof(File));
    file->disk = self;
    file->database = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0;
    // The real layer gets its own vfs, because the copy's pAppData now points to the FailingDisk.
    const int rc = self->real_->xOpen(self->real_, name, file->real(), flags, outFlags);
    if (rc != SQLITE_OK)
        return rc;
    file->base.pMethods = &File::methods;
    return SQLITE_OK;
}

int FailingDisk::lastError(sqlite3_vfs* vfs, int size, char* text) {
    FailingDisk* self = disk(vfs);
    // The recorded errno counts only while a fault is set; after that the real layer answers
    // again.
    if (self->fault_ != Fault::None && self->lastErrno_ != 0)
        return self->lastErrno_;
    return self->real_->xGetLastError ? self->real_->xGetLastError(self->real_, size, text) : 0;
}
