#pragma once
// A data folder held in memory, for a world whose files nobody looks at afterwards (the simulator
// writes hundreds of saves per game hour; through the kernel each costs a temp file, a sync, renames
// and a link, and the kernel's locks are shared by every thread). Paths under the root are served
// here, with the system calls' own rules and errors: files with their bytes, mode and write time,
// folders, second names of one content (links), renames, descriptors with offsets, advisory locks.
// Every other path, and every descriptor not made here, goes to the system, so the assets stay on
// disk. The durable write runs its real steps against it. Deferred bytes (FileLayer.h) are kept
// as they come and made when something first reads the file or writes into the middle of it; bytes
// replaced unread are never made. One thread uses a folder at a time.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform/FileLayer.h"

namespace platform {

class MemoryFolder : public FileLayer {
public:
    // The instant a write happens, in microseconds since 1970 UTC.
    using Now = std::function<std::int64_t()>;

    // `root` must be an absolute path; it exists from the start, empty. Write times come from `now`,
    // by default platform::Clock (the world's clock, virtual in a headless world), so a simulation
    // stays the same from run to run.
    explicit MemoryFolder(const std::string& root, Now now = {});
    ~MemoryFolder() override;
    MemoryFolder(const MemoryFolder&) = delete;
    MemoryFolder& operator=(const MemoryFolder&) = delete;

    const std::string& Root() const { return root_; }
    // What it holds: names of files, and bytes of their contents (a content under two names counts
    // once).
    std::size_t FileCount() const { return files_.size(); }
    std::size_t ByteCount() const;

    int CreateTemp(std::string& pattern) override;
    int OpenFolder(const std::string& path) override;
    int MakeFolder(const std::string& path, mode_t mode) override;
    int SetMode(int fd, mode_t mode) override;
    ssize_t Write(int fd, const void* data, std::size_t size) override;
    int WriteDeferred(int fd, DeferredBytesPtr bytes) override;
    int Sync(int fd) override;
    int Close(int fd) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Link(const std::string& from, const std::string& to) override;
    int Remove(const std::string& path) override;
    int Open(const std::string& path, int flags, mode_t mode = 0) override;
    ssize_t Read(int fd, void* data, std::size_t size) override;
    ssize_t ReadAt(int fd, void* data, std::size_t size, off_t offset) override;
    ssize_t WriteAt(int fd, const void* data, std::size_t size, off_t offset) override;
    int Truncate(int fd, off_t size) override;
    int Lock(int fd) override;
    int Status(const std::string& path, struct stat& info) override;
    int StatusOf(int fd, struct stat& info) override;
    // There are no symbolic links here: a name is what it names, and reading it as a link fails.
    int LinkStatus(const std::string& path, struct stat& info) override;
    int ReadLink(const std::string& path, std::string& target) override;
    int ListFolder(const std::string& path, std::vector<std::string>& names) override;
    int RenameNoReplace(const std::string& from, const std::string& to) override;

private:
    struct Content {
        std::vector<std::uint8_t> bytes;
        DeferredBytesPtr pending;  // the bytes, not made yet; `bytes` is empty meanwhile
        mode_t mode = 0600;
        std::int64_t writtenAt = 0;  // microseconds since 1970 UTC
        std::uint64_t id = 0;        // the inode number a stat shows
    };
    using ContentPtr = std::shared_ptr<Content>;
    // An open descriptor: of a file's content, or of a folder (`content` empty).
    struct Handle {
        ContentPtr content;
        std::string folder;
        bool readable = false;
        bool writable = false;
        bool locked = false;
        off_t offset = 0;
    };

    // True, with the path in its plain form (no "//", "." or ".."), when it lies under the root.
    bool Inside(const std::string& path, std::string& plain) const;
    // 0 when the parent of `plain` is a folder here, else the errno the system would give.
    int ParentError(const std::string& plain) const;
    // The errno for a name that is neither a file nor a folder here.
    int NotFound(const std::string& plain) const;
    Handle* HandleOf(int fd);
    int NewHandle(Handle handle);
    ContentPtr NewContent(mode_t mode);
    int Move(const std::string& from, const std::string& to, bool replace);
    // Makes the content's pending bytes: 0, or EIO when making them threw (they stay pending, and
    // the next read asks again).
    static int Settle(Content& content);
    static std::size_t SizeOf(const Content& content);
    ssize_t WriteContent(Content& content, const void* data, std::size_t size, off_t offset);
    void Describe(const Handle& handle, struct stat& info) const;
    std::int64_t NowMicros() const;

    std::string root_;
    Now now_;
    std::map<std::string, ContentPtr, std::less<>> files_;
    std::set<std::string, std::less<>> folders_;
    std::map<int, Handle> handles_;
    std::uint64_t nextTempName_ = 0;
    std::uint64_t nextContentId_ = 1;
};

}  // namespace platform
