#pragma once
// The system calls the game makes on its data folder, behind one small interface of each world:
// the durable write's steps, whole-file reads, the folder lock, listings. The game runs on the
// system's own calls; a test installs a layer of its own to watch the order of the steps and to make
// any one of them fail the way a full disk, a revoked permission or a failing device would (the way
// trusted databases test their storage layer); a world that needs no disk keeps its folder in
// memory (MemoryFolder.h).
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Bytes handed to a write as the way to make them, so that a layer may put the work off until
// something reads them: a folder held in memory never encrypts a save that the next save replaces
// unread. The system's layer makes them at once. Their size is known before they are made.
class DeferredBytes {
public:
    virtual ~DeferredBytes() = default;
    virtual std::size_t Size() const = 0;
    // Exactly Size() bytes. A layer calls it once (again only after it threw), so each write takes
    // an object of its own.
    virtual std::vector<std::uint8_t> Make() = 0;
};
using DeferredBytesPtr = std::shared_ptr<DeferredBytes>;

class FileLayer {
public:
    virtual ~FileLayer() = default;

    // Each does what its POSIX call does and reports like it: -1 (or a short count) with errno set.
    virtual int CreateTemp(std::string& pattern);  // mkostemp(pattern, O_CLOEXEC)
    virtual int OpenFolder(const std::string& path);
    virtual int MakeFolder(const std::string& path, mode_t mode);
    virtual int SetMode(int fd, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    // All of the deferred bytes at the descriptor's offset: 0, or -1 with errno set. By default
    // they are made now and written with Write.
    virtual int WriteDeferred(int fd, DeferredBytesPtr bytes);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const std::string& from, const std::string& to);
    virtual int Link(const std::string& from, const std::string& to);
    virtual int Remove(const std::string& path);

    virtual int Open(const std::string& path, int flags, mode_t mode = 0);
    virtual ssize_t Read(int fd, void* data, std::size_t size);
    virtual ssize_t ReadAt(int fd, void* data, std::size_t size, off_t offset);         // pread
    virtual ssize_t WriteAt(int fd, const void* data, std::size_t size, off_t offset);  // pwrite
    virtual int Truncate(int fd, off_t size);                                           // ftruncate
    virtual int Lock(int fd);                                            // flock(fd, LOCK_EX | LOCK_NB)
    virtual int Status(const std::string& path, struct stat& info);      // stat
    virtual int StatusOf(int fd, struct stat& info);                     // fstat
    virtual int LinkStatus(const std::string& path, struct stat& info);  // lstat
    // readlink: the link's text in `target`; 0, or -1 with errno set.
    virtual int ReadLink(const std::string& path, std::string& target);
    // opendir/readdir/closedir: every name in the folder but "." and "..", in no particular order.
    virtual int ListFolder(const std::string& path, std::vector<std::string>& names);
    virtual int RenameNoReplace(const std::string& from, const std::string& to);  // renameat2

    // The layer of this thread's world (platform::Services): the system's unless the world has another.
    static FileLayer& Current();
    static FileLayer& System();
};

// Writes all of `bytes` through `files`, going on after short writes and interrupted calls: 0 or
// the errno of the failure.
int WriteWhole(FileLayer& files, int fd, std::span<const std::uint8_t> bytes);

}  // namespace platform
