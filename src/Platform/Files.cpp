#include "Platform/Files.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "Platform/Aes.h"

namespace platform {

namespace {

constexpr mode_t kNewFolderMode = 0700;
constexpr int kLinkNameAttempts = 16;

[[noreturn]] void ThrowFileError(std::string_view action, const std::string& path, int error) {
    throw FileError(fmt::format("cannot {} {}: {}", action, path, std::generic_category().message(error)));
}

// Closes the descriptor it holds when it goes out of scope, unless Close() already did.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }
    // close() can be the first to report a failed write (on network file systems), so it is checked.
    int Close() {
        const int result = ::close(std::exchange(fd_, -1));
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Removes a temp file unless the write that made it went through.
class TempFileGuard {
public:
    explicit TempFileGuard(std::string path) : path_(std::move(path)) {}
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    ~TempFileGuard() {
        if (!committed_) ::unlink(path_.c_str());
    }
    void Commit() { committed_ = true; }

private:
    std::string path_;
    bool committed_ = false;
};

std::string ParentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates `folder` and its missing parents; errors name `target`, the file the caller meant.
void EnsureFolder(const std::string& folder, const std::string& target) {
    if (IsFolder(folder)) return;
    const std::string parent = ParentFolder(folder);
    if (parent != folder) EnsureFolder(parent, target);
    if (::mkdir(folder.c_str(), kNewFolderMode) == 0) return;
    const int error = errno;
    if (error != EEXIST) ThrowFileError("create folder " + folder + " for", target, error);
    // Something already stands there: another writer's new folder is fine, a file is not.
    if (!IsFolder(folder)) ThrowFileError("create folder " + folder + " for", target, ENOTDIR);
}

// Returns 0 or the errno of the first failure; handles short writes and interrupted calls.
int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

// Everything from the start of a freshly opened file to its end; handles interrupted calls and
// throws naming `path`.
std::vector<std::uint8_t> ReadToEnd(const Descriptor& file, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    struct stat info {};
    if (::fstat(file.Get(), &info) == 0 && info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ThrowFileError("read", path, errno);
        if (got == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

// A fresh, exclusively created file next to `target`, hidden and marked as temporary.
std::pair<std::string, Descriptor> CreateTempFile(const std::string& target) {
    std::string name = ParentFolder(target) + "/." + BaseName(target) + ".tmp-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) ThrowFileError("create a temp file for", target, errno);
    return {name, Descriptor(fd)};
}

// Writes, applies the mode, syncs and closes; throws naming `target`, the file the caller meant.
void FillTempFile(Descriptor& file, std::span<const std::uint8_t> bytes, mode_t mode,
                  const std::string& target) {
    if (::fchmod(file.Get(), mode) != 0) ThrowFileError("set the mode of", target, errno);
    if (const int error = WriteAll(file.Get(), bytes)) ThrowFileError("write", target, error);
    if (::fsync(file.Get()) != 0) ThrowFileError("sync", target, errno);
    if (const int error = file.Close()) ThrowFileError("write", target, error);
}

void SyncFolder(const std::string& folder, const std::string& target) {
    Descriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.Get() < 0) ThrowFileError("open the folder of", target, errno);
    // Some file systems cannot sync a folder at all (EINVAL); nothing better can be done there.
    if (::fsync(handle.Get()) != 0 && errno != EINVAL) ThrowFileError("sync the folder of", target, errno);
}

void CopyToBackup(const std::string& target, const std::string& backup) {
    Descriptor source(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
    if (source.Get() < 0) ThrowFileError("read", target, errno);
    struct stat info {};
    if (::fstat(source.Get(), &info) != 0) ThrowFileError("read", target, errno);
    const std::vector<std::uint8_t> content = ReadToEnd(source, target);
    auto [tempPath, file] = CreateTempFile(backup);
    TempFileGuard guard(tempPath);
    // The backup keeps the target's mode: a secret file's backup must be as private as the file.
    FillTempFile(file, content, info.st_mode & 07777, backup);
    if (::rename(tempPath.c_str(), backup.c_str()) != 0) ThrowFileError("replace", backup, errno);
    guard.Commit();
}

// Points `backup` at the target's current content. A hard link under a temp name, renamed over the
// old backup, never leaves a moment without a backup; a copy serves where links cannot be made.
void KeepBackup(const std::string& target, const std::string& backup) {
    EnsureFolder(ParentFolder(backup), backup);
    for (int attempt = 0; attempt < kLinkNameAttempts; ++attempt) {
        const std::string linkName =
            ParentFolder(backup) + "/." + BaseName(backup) + ".tmp-" + ToHex(SecureRandomBytes(6));
        if (::link(target.c_str(), linkName.c_str()) == 0) {
            if (::rename(linkName.c_str(), backup.c_str()) != 0) {
                const int error = errno;
                ::unlink(linkName.c_str());
                ThrowFileError("replace", backup, error);
            }
            return;
        }
        if (errno != EEXIST) break;
    }
    CopyToBackup(target, backup);
}

}  // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) ThrowFileError("read", path, errno);
    return ReadToEnd(file, path);
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

DateTime LastWriteTime(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) ThrowFileError("read the time of", path, errno);
    return Clock::FromUtc(static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000 +
                          info.st_mtim.tv_nsec / 1'000);
}

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         const WriteOptions& options) {
    const std::string folder = ParentFolder(path);
    EnsureFolder(folder, path);
    auto [tempPath, file] = CreateTempFile(path);
    TempFileGuard guard(tempPath);
    FillTempFile(file, bytes, static_cast<mode_t>(options.mode & 07777), path);

    const bool keepBackup = options.backupPath && FileExists(path);
    if (keepBackup) KeepBackup(path, *options.backupPath);
    if (const auto& hook = testing::AtomicWriteHooks::Current().beforeRename) hook(tempPath);

    if (::rename(tempPath.c_str(), path.c_str()) != 0) ThrowFileError("replace", path, errno);
    guard.Commit();
    // The rename is atomic but only the folder's sync makes it survive a power cut.
    SyncFolder(folder, path);
    if (keepBackup && ParentFolder(*options.backupPath) != folder) {
        SyncFolder(ParentFolder(*options.backupPath), *options.backupPath);
    }
}

void WriteFileAtomically(const std::string& path, std::string_view text, const WriteOptions& options) {
    WriteFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                        options);
}

namespace testing {

AtomicWriteHooks& AtomicWriteHooks::Current() {
    thread_local AtomicWriteHooks hooks;
    return hooks;
}

}  // namespace testing

}  // namespace platform
