#include "Platform/Files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "Platform/FileLayer.h"
#include "Platform/Services.h"
#include "Platform/Warnings.h"

namespace platform {

namespace {

constexpr mode_t kNewFolderMode = 0700;
constexpr int kLinkNameAttempts = 16;
// Temp names end in six letters or digits, as mkostemp makes them; the sweep of left-over temp
// files matches exactly that.
constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempSuffixLength = 6;

[[noreturn]] void ThrowFileError(std::string_view action, const std::string& path, int error,
                                 std::string_view afterwards = {}) {
    throw FileError(
        fmt::format("cannot {} {}: {}{}", action, path, std::generic_category().message(error), afterwards));
}

// Closes the descriptor it holds when it goes out of scope, unless Close() already did; through the
// file layer that opened it, so a test sees (and may fail) that step.
class Descriptor {
public:
    Descriptor(int fd, FileLayer& layer) : fd_(fd), layer_(&layer) {}
    Descriptor(Descriptor&& other) noexcept
        : fd_(std::exchange(other.fd_, -1)), layer_(std::exchange(other.layer_, nullptr)) {}
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) CloseNow();
    }
    int Get() const { return fd_; }
    // close() can be the first to report a failed write (on network file systems), so it is checked.
    int Close() { return CloseNow() == 0 ? 0 : errno; }

private:
    int CloseNow() { return layer_->Close(std::exchange(fd_, -1)); }

    int fd_;
    FileLayer* layer_;
};

// Removes a temp file unless the write that made it went through.
class TempFileGuard {
public:
    TempFileGuard(FileLayer& files, std::string path) : files_(files), path_(std::move(path)) {}
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    ~TempFileGuard() {
        if (!committed_) files_.Remove(path_);
    }
    void Commit() { committed_ = true; }

private:
    FileLayer& files_;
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

// The hidden name prefix of every temp file made for `target`.
std::string TempPrefix(const std::string& target) {
    return "." + BaseName(target) + std::string(kTempMark);
}

bool IsFolder(FileLayer& files, const std::string& path) {
    struct stat info {};
    return files.Status(path, info) == 0 && S_ISDIR(info.st_mode);
}

// Creates `folder` and its missing parents: 0, or the errno of the first failure with `failed`
// naming the folder that could not be made.
int MakeMissingFolders(FileLayer& files, const std::string& folder, mode_t mode, std::string& failed) {
    if (IsFolder(files, folder)) return 0;
    const std::string parent = ParentFolder(folder);
    if (parent != folder)
        if (const int error = MakeMissingFolders(files, parent, mode, failed)) return error;
    int error = files.MakeFolder(folder, mode) == 0 ? 0 : errno;
    // Something already stands there: another writer's new folder is fine, a file is not.
    if (error == EEXIST) error = IsFolder(files, folder) ? 0 : ENOTDIR;
    if (error) failed = folder;
    return error;
}

// Errors name `target`, the file the caller meant.
void EnsureFolder(FileLayer& files, const std::string& folder, const std::string& target) {
    std::string failed;
    if (const int error = MakeMissingFolders(files, folder, kNewFolderMode, failed))
        ThrowFileError("create folder " + failed + " for", target, error);
}

// What a write puts in the file: bytes at hand, or bytes the file layer makes when it chooses.
struct Payload {
    std::span<const std::uint8_t> bytes;
    DeferredBytesPtr deferred;
};

// 0 or the errno of the failure.
int WritePayload(FileLayer& files, int fd, const Payload& payload) {
    if (!payload.deferred) return WriteWhole(files, fd, payload.bytes);
    return files.WriteDeferred(fd, payload.deferred) == 0 ? 0 : errno;
}

std::string KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a link";
    return "not a regular file";
}

// "is a FIFO", "is a link to /dev/null, a character device"; empty for a regular file (or a link to
// one) and for a name with nothing behind it.
std::string DescribeAt(FileLayer& files, const std::string& path) {
    struct stat info {};
    if (files.Status(path, info) != 0 || S_ISREG(info.st_mode)) return {};
    struct stat own {};
    std::string target;
    if (files.LinkStatus(path, own) == 0 && S_ISLNK(own.st_mode) && files.ReadLink(path, target) == 0)
        return "is a link to " + target + ", " + KindOf(info.st_mode);
    return "is " + KindOf(info.st_mode);
}

[[noreturn]] void ThrowNotRegular(std::string_view action, const std::string& path, const std::string& kind) {
    throw FileError(fmt::format("cannot {} {}: {}, not a regular file", action, path, kind));
}

[[noreturn]] void ThrowTooLarge(const std::string& path, std::size_t maxBytes) {
    throw FileError(
        fmt::format("cannot read {}: larger than the {} bytes a file of its kind may hold", path, maxBytes));
}

// Everything from the start of a freshly opened regular file to its end, at most `maxBytes`;
// handles interrupted calls and throws naming `path`.
std::vector<std::uint8_t> ReadToEnd(FileLayer& files, const Descriptor& file, const std::string& path,
                                    std::size_t maxBytes = kDefaultReadLimit) {
    // Checked on the open descriptor, so what is read is what was checked whatever the name leads to
    // by now; a device or a FIFO slipped in after the look at the name never gets its first read.
    struct stat info {};
    if (files.StatusOf(file.Get(), info) != 0) ThrowFileError("read", path, errno);
    if (!S_ISREG(info.st_mode)) ThrowNotRegular("read", path, "is " + KindOf(info.st_mode));
    const std::size_t expected = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    if (expected > maxBytes) ThrowTooLarge(path, maxBytes);
    // Read straight into the result, sized for the whole file and one byte more, so the read that
    // finds the end needs no room of its own; a file that grows meanwhile still comes whole, up to
    // the bound (one byte past it tells that it went beyond).
    std::vector<std::uint8_t> bytes(std::min(std::max<std::size_t>(expected + 1, 4096), maxBytes + 1));
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > maxBytes) ThrowTooLarge(path, maxBytes);
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t got = files.Read(file.Get(), bytes.data() + have, bytes.size() - have);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ThrowFileError("read", path, errno);
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    if (have > maxBytes) ThrowTooLarge(path, maxBytes);
    bytes.resize(have);
    return bytes;
}

// Opened without waiting: a FIFO that slipped in between the look at the name and the open would
// otherwise block the open until a writer came. (A socket cannot be opened at all: ENXIO.)
Descriptor OpenToRead(FileLayer& files, const std::string& path) {
    if (std::string kind = DescribeAt(files, path); !kind.empty()) ThrowNotRegular("read", path, kind);
    Descriptor file(files.Open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK), files);
    if (file.Get() < 0) {
        const int error = errno;
        if (std::string kind = DescribeAt(files, path); !kind.empty()) ThrowNotRegular("read", path, kind);
        ThrowFileError("read", path, error);
    }
    return file;
}

// A fresh, exclusively created file next to `target`, hidden and marked as temporary.
std::pair<std::string, Descriptor> CreateTempFile(FileLayer& files, const std::string& target) {
    std::string name = ParentFolder(target) + "/" + TempPrefix(target) + "XXXXXX";
    const int fd = files.CreateTemp(name);
    if (fd < 0) ThrowFileError("create the temp file for", target, errno);
    return {name, Descriptor(fd, files)};
}

// Writes, applies the mode, syncs and closes; throws naming `target`, the file the caller meant.
void FillTempFile(FileLayer& files, Descriptor& file, const Payload& payload, mode_t mode,
                  const std::string& target) {
    if (files.SetMode(file.Get(), mode) != 0) {
        const int error = errno;
        // FAT and some network file systems keep no modes and refuse to set one; there the mode is
        // whatever the mount gives every file, and refusing to save would keep nothing safer.
        if (error != EPERM && error != EOPNOTSUPP && error != ENOTSUP && error != ENOSYS)
            ThrowFileError("set the mode of the temp file for", target, error);
        WarnOnce("files.mode " + ParentFolder(target),
                 fmt::format("cannot set the mode of files in {} ({}): they are written with "
                             "the mode the file system gives them",
                             ParentFolder(target), std::generic_category().message(error)));
    }
    if (const int error = WritePayload(files, file.Get(), payload)) ThrowFileError("write", target, error);
    if (files.Sync(file.Get()) != 0) ThrowFileError("sync the temp file of", target, errno);
    if (const int error = file.Close()) ThrowFileError("close the temp file of", target, error);
}

// 0 or the errno of the failed step.
int SyncFolder(FileLayer& files, const std::string& folder) {
    Descriptor handle(files.OpenFolder(folder), files);
    if (handle.Get() < 0) return errno;
    // Some file systems cannot sync a folder at all (EINVAL); nothing better can be done there.
    if (files.Sync(handle.Get()) != 0 && errno != EINVAL) return errno;
    return 0;
}

void CopyToBackup(FileLayer& files, const std::string& target, const std::string& backup) {
    const Descriptor source = OpenToRead(files, target);
    struct stat info {};
    if (files.StatusOf(source.Get(), info) != 0) ThrowFileError("read", target, errno);
    const std::vector<std::uint8_t> content = ReadToEnd(files, source, target);
    auto [tempPath, file] = CreateTempFile(files, backup);
    TempFileGuard guard(files, tempPath);
    // The backup keeps the target's mode: a secret file's backup must be as private as the file.
    FillTempFile(files, file, Payload{content, nullptr}, info.st_mode & 07777, backup);
    if (files.Rename(tempPath, backup) != 0) ThrowFileError("rename the temp file over", backup, errno);
    guard.Commit();
}

// Six hex digits for a temp name. The name only has to be unlikely to be taken (a taken one is
// tried again) in a folder of our own, so the cryptographic generator, with its per-call checks, is
// not needed; each thread's sequence starts from the system's entropy once.
std::string TempNameDigits() {
    thread_local std::minstd_rand digits(std::random_device{}());
    return fmt::format("{:06x}", digits() & 0xffffffu);
}

// A second name for `existing` next to `near`, hidden and marked as temporary; nothing when links
// cannot be made there.
std::optional<std::string> LinkUnderTempName(FileLayer& files, const std::string& existing,
                                             const std::string& near) {
    for (int attempt = 0; attempt < kLinkNameAttempts; ++attempt) {
        std::string linkName = ParentFolder(near) + "/" + TempPrefix(near) + TempNameDigits();
        if (files.Link(existing, linkName) == 0) return linkName;
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

bool IsTempNameOf(std::string_view name, const std::string& prefix) {
    if (!name.starts_with(prefix) || name.size() != prefix.size() + kTempSuffixLength) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes the temp files that an interrupted write of one of `targets` left in `folder`. Housekeeping
// only: a name that cannot be removed stays for the next write.
void RemoveLeftTemps(FileLayer& files, const std::string& folder, const std::vector<std::string>& targets) {
    std::vector<std::string> names;
    if (files.ListFolder(folder, names) != 0) return;
    std::vector<std::string> prefixes;
    for (const std::string& target : targets)
        prefixes.push_back(TempPrefix(target));
    for (const std::string& name : names)
        for (const std::string& prefix : prefixes)
            if (IsTempNameOf(name, prefix)) files.Remove(folder + "/" + name);
}

}  // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::string& path, std::size_t maxBytes) {
    FileLayer& files = FileLayer::Current();
    return ReadToEnd(files, OpenToRead(files, path), path, maxBytes);
}

std::string ReadFileText(const std::string& path, std::size_t maxBytes) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path, maxBytes);
    return std::string(bytes.begin(), bytes.end());
}

void RefuseUnlessRegularOrAbsent(const std::string& path, std::string_view action) {
    if (std::string kind = DescribeAt(FileLayer::Current(), path); !kind.empty())
        ThrowNotRegular(action, path, kind);
}

std::string DescribeNonRegular(const std::string& path) {
    return DescribeAt(FileLayer::Current(), path);
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return FileLayer::Current().Status(path, info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::uintmax_t> FileSize(const std::string& path) {
    struct stat info {};
    if (FileLayer::Current().Status(path, info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<std::uintmax_t>(info.st_size);
}

bool FolderExists(const std::string& path) {
    return IsFolder(FileLayer::Current(), path);
}

DateTime LastWriteTime(const std::string& path) {
    struct stat info {};
    if (FileLayer::Current().Status(path, info) != 0) ThrowFileError("read the time of", path, errno);
    return Clock::FromUtc(static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000 +
                          info.st_mtim.tv_nsec / 1'000);
}

namespace {

constexpr int kMaxLinkHops = 40;

// A pipe, a terminal or an open descriptor (`--out /dev/stdout`) cannot be replaced by a rename:
// that would put a plain file where the device or the link was (as root, even /dev/stdout itself).
// Such a target takes the bytes as a stream does, after what its holder wrote; there is no old
// content to keep.
void WriteToStream(FileLayer& files, const std::string& path, const Payload& payload) {
    const int fd = files.Open(path, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) ThrowFileError("open", path, errno);
    Descriptor stream(fd, files);
    if (const int error = WritePayload(files, stream.Get(), payload)) ThrowFileError("write", path, error);
    if (const int error = stream.Close()) ThrowFileError("close", path, error);
}

// Where a write to `path` goes: a link is followed, so the link stays and what it leads to is
// replaced. A link into /proc names an open descriptor rather than a file.
struct WriteTarget {
    std::string path;
    bool descriptor = false;
};

WriteTarget ResolveLinks(FileLayer& files, const std::string& path) {
    WriteTarget target{path};
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (files.LinkStatus(target.path, info) != 0 || !S_ISLNK(info.st_mode)) return target;
        std::string next;
        if (files.ReadLink(target.path, next) != 0) ThrowFileError("read the link", target.path, errno);
        if (next.empty() || next.front() != '/') next = ParentFolder(target.path) + "/" + next;
        if (next.starts_with("/proc/")) return WriteTarget{path, true};
        target.path = std::move(next);
    }
    ThrowFileError("follow the links of", path, ELOOP);
}

void WriteReplacing(FileLayer& files, const std::string& path, const Payload& payload,
                    const WriteOptions& options) {
    const std::string folder = ParentFolder(path);
    EnsureFolder(files, folder, path);
    if (options.removeLeftTemps) {
        std::vector<std::string> targets{path};
        if (options.backupPath && ParentFolder(*options.backupPath) == folder)
            targets.push_back(*options.backupPath);
        RemoveLeftTemps(files, folder, targets);
    }
    auto [tempPath, file] = CreateTempFile(files, path);
    TempFileGuard guard(files, tempPath);
    FillTempFile(files, file, payload, static_cast<mode_t>(options.mode & 07777), path);

    // The old content gets a second name before the target is replaced; it becomes the backup only
    // once the new content is safely in place, so a failed write leaves the old backup too. Where no
    // link can be made (another file system) the backup is a copy, made first.
    struct stat targetInfo {};
    const bool hadTarget = files.Status(path, targetInfo) == 0 && S_ISREG(targetInfo.st_mode);
    const bool keepBackup = options.backupPath && hadTarget;
    std::optional<std::string> oldContent;
    if (keepBackup) {
        EnsureFolder(files, ParentFolder(*options.backupPath), *options.backupPath);
        if (ParentFolder(*options.backupPath) == folder)
            oldContent = LinkUnderTempName(files, path, *options.backupPath);
        if (!oldContent) CopyToBackup(files, path, *options.backupPath);
    }
    std::optional<TempFileGuard> oldContentGuard;
    if (oldContent) oldContentGuard.emplace(files, *oldContent);
    if (const auto& hook = Services::Current().writeHooks.beforeRename) hook(tempPath);

    if (files.Rename(tempPath, path) != 0) ThrowFileError("rename the temp file over", path, errno);
    guard.Commit();
    // The rename is atomic but only the folder's sync makes it survive a power cut. When that sync
    // fails the caller hears of a failed write, so the previous content goes back where it can: an
    // error then means the files are as they were.
    if (const int error = SyncFolder(files, folder)) {
        bool restored = false;
        if (oldContent) {
            restored = files.Rename(*oldContent, path) == 0;
        } else if (!hadTarget) {
            restored = files.Remove(path) == 0;
        }
        ThrowFileError("sync the folder of", path, error,
                       restored ? " (the previous content is back in place)"
                                : " (the new content is in place but may not survive a power cut)");
    }
    if (oldContent) {
        // Made durable by the next write's folder sync: until then a power cut can only leave the
        // backup one save older.
        if (files.Rename(*oldContent, *options.backupPath) != 0) {
            const int error = errno;
            const bool restored = files.Rename(*oldContent, path) == 0;
            ThrowFileError("rename the old content over", *options.backupPath, error,
                           restored ? " (the previous content is back in place)" : "");
        }
        oldContentGuard->Commit();
    } else if (keepBackup && ParentFolder(*options.backupPath) != folder) {
        if (const int error = SyncFolder(files, ParentFolder(*options.backupPath)))
            ThrowFileError("sync the folder of", *options.backupPath, error);
    }
}

void WriteAtomically(const std::string& path, const Payload& payload, const WriteOptions& options) {
    FileLayer& files = FileLayer::Current();
    const WriteTarget target = ResolveLinks(files, path);
    if (options.removeLeftTemps) {
        if (std::string kind = DescribeAt(files, path); !kind.empty()) ThrowNotRegular("write", path, kind);
        if (target.descriptor) ThrowNotRegular("write", path, "is a link to an open descriptor");
    }
    if (target.descriptor) return WriteToStream(files, path, payload);
    struct stat existing {};
    if (files.Status(target.path, existing) == 0) {
        if (S_ISFIFO(existing.st_mode) || S_ISCHR(existing.st_mode))
            return WriteToStream(files, target.path, payload);
        if (!S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode))
            throw FileError(fmt::format("cannot write {}: not a regular file", path));
    }
    WriteReplacing(files, target.path, payload, options);
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         const WriteOptions& options) {
    WriteAtomically(path, Payload{bytes, nullptr}, options);
}

void WriteFileAtomically(const std::string& path, DeferredBytesPtr bytes, const WriteOptions& options) {
    WriteAtomically(path, Payload{{}, std::move(bytes)}, options);
}

void WriteFileAtomically(const std::string& path, std::string_view text, const WriteOptions& options) {
    WriteFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                        options);
}

bool CreateFileIfAbsent(const std::string& path, std::string_view text, const WriteOptions& options) {
    FileLayer& files = FileLayer::Current();
    const std::string folder = ParentFolder(path);
    EnsureFolder(files, folder, path);
    auto [tempPath, file] = CreateTempFile(files, path);
    TempFileGuard guard(files, tempPath);
    const Payload payload{std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                          nullptr};
    FillTempFile(files, file, payload, static_cast<mode_t>(options.mode & 07777), path);
    // A second name is refused when the name is taken: of two processes making the file at once one
    // makes it, the other finds it made.
    if (files.Link(tempPath, path) != 0) {
        if (errno == EEXIST) return false;
        // Some file systems make no second names; a rename that never replaces does the same.
        if (files.RenameNoReplace(tempPath, path) != 0) {
            if (errno == EEXIST) return false;
            ThrowFileError("create", path, errno);
        }
        guard.Commit();
    }
    if (const int error = SyncFolder(files, folder)) ThrowFileError("sync the folder of", path, error);
    return true;
}

void RemoveLeftTempsOf(const std::string& target) {
    FileLayer& files = FileLayer::Current();
    RemoveLeftTemps(files, ParentFolder(target), {target});
}

std::string FolderOf(const std::string& path) {
    return ParentFolder(path);
}

void MakeFolders(const std::string& folder, int mode) {
    std::string failed;
    if (const int error = MakeMissingFolders(FileLayer::Current(), folder, static_cast<mode_t>(mode), failed))
        ThrowFileError("create the folder", failed, error);
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
    FileLayer& files = FileLayer::Current();
    std::vector<std::string> names;
    if (files.ListFolder(folder, names) != 0) return {};
    std::erase_if(names, [&](const std::string& name) {
        struct stat info {};
        return files.Status(folder + "/" + name, info) != 0 || !S_ISREG(info.st_mode);
    });
    std::sort(names.begin(), names.end());
    return names;
}

bool MoveUnlessTaken(const std::string& from, const std::string& to) {
    if (FileLayer::Current().RenameNoReplace(from, to) == 0) return true;
    if (errno == EEXIST) return false;
    ThrowFileError("move " + from + " to", to, errno);
}

}  // namespace platform
