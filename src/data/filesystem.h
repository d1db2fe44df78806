#pragma once

#include <QString>

// What kind of file system holds a database file. The write-ahead log needs
// every process that opens the file to share memory on one host, which a
// network file system cannot give: there the rollback journal is used.

enum class FileSystemKind { Local, Network };

// Tells the kind of file system that holds a folder. The program asks the
// system; tests install their own answer.
class FileSystemProbe {
public:
    virtual ~FileSystemProbe() = default;
    virtual FileSystemKind kindOf(const QString& folder) const = 0;
};

// The kind of a file system by its type number (statfs f_type): the network
// file systems (NFS, SMB/CIFS, AFS, Coda, NCP, 9P, Ceph, cluster file
// systems, FUSE mounts such as sshfs) are Network; any other is Local.
FileSystemKind fileSystemKindOf(unsigned long typeNumber);

// The probe Connection::open asks: the system's, unless a test installed
// another.
const FileSystemProbe& fileSystemProbe();

// Installs `probe` for its lifetime and puts the previous one back.
class ScopedFileSystemProbe {
public:
    explicit ScopedFileSystemProbe(const FileSystemProbe& probe);
    ~ScopedFileSystemProbe();
    ScopedFileSystemProbe(const ScopedFileSystemProbe&) = delete;
    ScopedFileSystemProbe& operator=(const ScopedFileSystemProbe&) = delete;

private:
    const FileSystemProbe* previous_;
};
