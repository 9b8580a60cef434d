/*
 * Forwards file operations to the matching POSIX calls, leaving results and errno for the caller
 * to read. Code reaches a layer through Current, which picks the one set in the thread's services
 * or falls back to the shared System object. Deferred bytes are made first, then go through
 * WriteWhole, which calls back into the layer's virtual Write, so an override of Write sees them
 * too. Link reading and folder listing do more than forward, since their calls leave truncation or
 * failure ambiguous.
 */
#include "Platform/FileLayer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Services.h"

namespace platform {

int FileLayer::CreateTemp(std::string& pattern) {
    // mkostemp replaces the six trailing X characters in place, so afterwards `pattern` holds the
    // name of the file created.
    return ::mkostemp(pattern.data(), O_CLOEXEC);
}

int FileLayer::OpenFolder(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int FileLayer::MakeFolder(const std::string& path, mode_t mode) {
    return ::mkdir(path.c_str(), mode);
}

int FileLayer::SetMode(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

ssize_t FileLayer::Write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

int FileLayer::WriteDeferred(int fd, DeferredBytesPtr bytes) {
    const std::vector<std::uint8_t> made = bytes->Make();
    if (const int error = WriteWhole(*this, fd, made)) {
        // WriteWhole returns the error number itself, while this method's callers expect -1 and
        // errno.
        errno = error;
        return -1;
    }
    return 0;
}

// Each pass drops what was accepted: if 10 bytes are given and Write takes 4, the next call gets
// the last 6. Empty input returns 0 without calling Write. After a failure, the bytes already
// accepted stay written.
int WriteWhole(FileLayer& files, int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = files.Write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A device that takes nothing and reports no error would keep this loop going for ever.
        if (written == 0) return EIO;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

int FileLayer::Sync(int fd) {
    return ::fsync(fd);
}

int FileLayer::Close(int fd) {
    return ::close(fd);
}

int FileLayer::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int FileLayer::Link(const std::string& from, const std::string& to) {
    return ::link(from.c_str(), to.c_str());
}

int FileLayer::Remove(const std::string& path) {
    return ::unlink(path.c_str());
}

int FileLayer::Open(const std::string& path, int flags, mode_t mode) {
    return ::open(path.c_str(), flags, mode);
}

ssize_t FileLayer::Read(int fd, void* data, std::size_t size) {
    return ::read(fd, data, size);
}

ssize_t FileLayer::ReadAt(int fd, void* data, std::size_t size, off_t offset) {
    return ::pread(fd, data, size, offset);
}

ssize_t FileLayer::WriteAt(int fd, const void* data, std::size_t size, off_t offset) {
    return ::pwrite(fd, data, size, offset);
}

int FileLayer::Truncate(int fd, off_t size) {
    return ::ftruncate(fd, size);
}

int FileLayer::Lock(int fd) {
    // With LOCK_NB a lock held elsewhere gives -1 and EWOULDBLOCK at once instead of waiting.
    return ::flock(fd, LOCK_EX | LOCK_NB);
}

int FileLayer::Status(const std::string& path, struct stat& info) {
    return ::stat(path.c_str(), &info);
}

int FileLayer::StatusOf(int fd, struct stat& info) {
    return ::fstat(fd, &info);
}

int FileLayer::LinkStatus(const std::string& path, struct stat& info) {
    return ::lstat(path.c_str(), &info);
}

int FileLayer::ReadLink(const std::string& path, std::string& target) {
    char buffer[PATH_MAX];
    const ssize_t size = ::readlink(path.c_str(), buffer, sizeof buffer);
    if (size < 0) return -1;
    // readlink cuts a long target silently, so a completely filled buffer may be missing its end
    // and counts as too long.
    if (static_cast<std::size_t>(size) == sizeof buffer) {
        errno = ENAMETOOLONG;
        return -1;
    }
    target.assign(buffer, static_cast<std::size_t>(size));
    return 0;
}

int FileLayer::ListFolder(const std::string& path, std::vector<std::string>& names) {
    DIR* listing = ::opendir(path.c_str());
    if (!listing) return -1;
    // readdir returns null both at the end and on failure; only errno tells them apart, so it must
    // start at zero.
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    // Saved first because closedir may change errno. Names are appended to the caller's list, and
    // those read before a failure remain there.
    const int error = errno;
    ::closedir(listing);
    errno = error;
    return error == 0 ? 0 : -1;
}

int FileLayer::RenameNoReplace(const std::string& from, const std::string& to) {
    // An existing `to` makes this fail with EEXIST, where Rename would replace it.
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}

FileLayer& FileLayer::System() {
    static FileLayer system;
    return system;
}

FileLayer& FileLayer::Current() {
    FileLayer* files = Services::Current().files;
    return files ? *files : System();
}

}  // namespace platform
