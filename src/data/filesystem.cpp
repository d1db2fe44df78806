#include "data/filesystem.h"

#include <QFile>

#include <sys/vfs.h>

#include <atomic>

namespace {

// Type numbers of the file systems whose files live on another host, or
// whose locking and shared memory cannot be trusted to span the processes
// that open a file (FUSE: sshfs and the like).
constexpr unsigned long kNetworkTypes[] = {
    0x6969,     // NFS
    0x517B,     // SMB
    0xFF534D42, // CIFS
    0xFE534D42, // SMB2
    0x5346414F, // AFS
    0x6B414653, // kAFS
    0x73757245, // Coda
    0x564C,     // NCP
    0x01021997, // 9P
    0x00C36400, // Ceph
    0x01161970, // GFS2
    0x7461636F, // OCFS2
    0x0BD00BD0, // Lustre
    0x65735546, // FUSE
};

class SystemProbe final : public FileSystemProbe {
public:
    FileSystemKind kindOf(const QString& folder) const override {
        struct statfs info {};
        if (::statfs(QFile::encodeName(folder).constData(), &info) != 0)
            return FileSystemKind::Local; // the open that follows reports a missing folder
        return fileSystemKindOf(static_cast<unsigned long>(info.f_type));
    }
};

const SystemProbe systemProbe;
std::atomic<const FileSystemProbe*> installed{&systemProbe};

} // namespace

FileSystemKind fileSystemKindOf(unsigned long typeNumber) {
    for (const unsigned long network : kNetworkTypes) {
        if ((typeNumber & 0xFFFFFFFFul) == network)
            return FileSystemKind::Network;
    }
    return FileSystemKind::Local;
}

const FileSystemProbe& fileSystemProbe() {
    return *installed.load();
}

ScopedFileSystemProbe::ScopedFileSystemProbe(const FileSystemProbe& probe)
    : previous_(installed.exchange(&probe)) {}

ScopedFileSystemProbe::~ScopedFileSystemProbe() {
    installed.store(previous_);
}
