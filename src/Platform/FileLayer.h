#pragma once
// The system calls of the durable write behind one small interface, held per thread. The game always
// runs on the system's own calls; a test installs a layer of its own to watch the order of the steps
// and to make any one of them fail the way a full disk, a revoked permission or a failing device
// would (the way trusted databases test their storage layer).
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace platform {

class FileLayer {
public:
    virtual ~FileLayer() = default;

    // Each does what its POSIX call does and reports like it: -1 (or a short count) with errno set.
    virtual int CreateTemp(std::string& pattern);  // mkostemp(pattern, O_CLOEXEC)
    virtual int OpenFolder(const std::string& path);
    virtual int MakeFolder(const std::string& path, mode_t mode);
    virtual int SetMode(int fd, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const std::string& from, const std::string& to);
    virtual int Link(const std::string& from, const std::string& to);
    virtual int Remove(const std::string& path);

    // The layer of this thread: the system's, unless a ScopedFileLayer put another in.
    static FileLayer& Current();
    static FileLayer& System();

private:
    friend class ScopedFileLayer;
    static FileLayer*& Installed();
};

// Puts a layer in place on this thread for its lifetime, then restores the one before.
class ScopedFileLayer {
public:
    explicit ScopedFileLayer(FileLayer& layer);
    ~ScopedFileLayer();
    ScopedFileLayer(const ScopedFileLayer&) = delete;
    ScopedFileLayer& operator=(const ScopedFileLayer&) = delete;

private:
    FileLayer* previous_;
};

}  // namespace platform
