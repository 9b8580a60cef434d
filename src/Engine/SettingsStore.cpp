#include "Engine/SettingsStore.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include "Engine/Errors.h"
#include "Platform/FileLayer.h"
#include "Platform/Files.h"

namespace engine::settingsstore {

namespace {

constexpr int kMaxLinkHops = 40;
// A write of the settings takes milliseconds; a holder this slow is stuck, and waiting on would
// only hang the game that asked.
constexpr auto kLongestLockWait = std::chrono::seconds(20);
constexpr auto kLockRetry = std::chrono::milliseconds(5);
// The temp names of the durable write (Platform/Files.cpp), which both writes here make, so that
// one sweep finds what either left: ".<file>.tmp-" and six letters or digits.
constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempSuffixLength = 6;

std::string Reason(int error) {
    return std::generic_category().message(error);
}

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

std::string TempPrefix(const std::string& target) {
    return "." + BaseName(target) + std::string(kTempMark);
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

[[noreturn]] void RefuseTarget(const std::string& path, const std::string& what) {
    throw DataError(path + ": the settings file must be a regular file, and this is " + what +
                    "; nothing is read from it or written to it (give --config the path of a file)");
}

// Removes the file it names unless Keep() was called, through the layer that made it.
class TempName {
public:
    TempName(platform::FileLayer& files, std::string path) : files_(files), path_(std::move(path)) {}
    TempName(const TempName&) = delete;
    TempName& operator=(const TempName&) = delete;
    ~TempName() {
        if (!kept_) files_.Remove(path_);
    }
    const std::string& Path() const { return path_; }
    void Keep() { kept_ = true; }

private:
    platform::FileLayer& files_;
    std::string path_;
    bool kept_ = false;
};

// Only the folder's sync makes a new name survive a power cut; a file system that cannot sync a
// folder (EINVAL) offers nothing better.
void SyncFolder(platform::FileLayer& files, const std::string& folder, const std::string& target) {
    const int fd = files.OpenFolder(folder);
    if (fd < 0) throw DataError("cannot sync the folder of " + target + ": " + Reason(errno));
    const int error = files.Sync(fd) != 0 && errno != EINVAL ? errno : 0;
    files.Close(fd);
    if (error) throw DataError("cannot sync the folder of " + target + ": " + Reason(error));
}

}  // namespace

std::string WriteTarget(const std::string& path) {
    platform::FileLayer& files = platform::FileLayer::Current();
    std::string target = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (files.LinkStatus(target, info) != 0) {
            if (errno == ENOENT) return target;
            throw DataError("cannot look at the settings file " + path + ": " + Reason(errno));
        }
        if (S_ISREG(info.st_mode)) return target;
        if (!S_ISLNK(info.st_mode)) RefuseTarget(path, KindOf(info.st_mode));
        std::string next;
        if (files.ReadLink(target, next) != 0)
            throw DataError("cannot read the link " + target + " of the settings file " + path + ": " +
                            Reason(errno));
        if (next.empty() || next.front() != '/') next = ParentFolder(target) + "/" + next;
        // /dev/stdout and its kind: whatever the descriptor is open on, it is no settings file.
        if (next.starts_with("/proc/") || next.starts_with("/dev/fd/"))
            RefuseTarget(path, "a link to an open descriptor (" + next + ")");
        target = std::move(next);
    }
    throw DataError("cannot follow the links of the settings file " + path + ": " + Reason(ELOOP));
}

WriteLock::WriteLock(const std::string& target) : files_(&platform::FileLayer::Current()) {
    const std::string folder = ParentFolder(target);
    const std::string path = folder + "/." + BaseName(target) + ".lock";
    try {
        platform::MakeFolders(folder);
    } catch (const platform::FileError&) {
        // The write that follows names the folder it cannot make.
        return;
    }
    fd_ = files_->Open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A folder that takes no new file takes no settings either; the write says why.
    if (fd_ < 0) return;
    const auto giveUp = std::chrono::steady_clock::now() + kLongestLockWait;
    while (files_->Lock(fd_) != 0) {
        const int error = errno;
        if (error == EINTR) continue;
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() > giveUp) {
            files_->Close(fd_);
            fd_ = -1;
            if (error == EWOULDBLOCK)
                throw DataError("the settings file " + target + " has been held by another game for " +
                                std::to_string(kLongestLockWait.count()) + " seconds (the lock " + path +
                                "); nothing was written");
            // No locks on this file system (ENOLCK, EOPNOTSUPP, ...): the writes go on without.
            return;
        }
        std::this_thread::sleep_for(kLockRetry);
    }
}

WriteLock::~WriteLock() {
    if (fd_ >= 0) files_->Close(fd_);
}

void Replace(const std::string& target, std::string_view text) {
    platform::WriteOptions options;
    options.mode = 0600;
    try {
        platform::WriteFileAtomically(target, text, options);
    } catch (const platform::FileError& e) {
        throw DataError(e.what());
    }
}

bool CreateIfAbsent(const std::string& target, std::string_view text) {
    platform::FileLayer& files = platform::FileLayer::Current();
    const std::string folder = ParentFolder(target);
    auto fail = [&](const std::string& step, int error) -> DataError {
        return DataError("cannot " + step + " " + target + ": " + Reason(error));
    };
    try {
        platform::MakeFolders(folder);
    } catch (const platform::FileError& e) {
        throw DataError(e.what());
    }
    std::string pattern = folder + "/" + TempPrefix(target) + "XXXXXX";
    const int fd = files.CreateTemp(pattern);
    if (fd < 0) throw fail("create the temp file for", errno);
    TempName temp(files, pattern);
    int error = files.SetMode(fd, 0600) != 0 ? errno : 0;
    if (!error)
        error = platform::WriteWhole(
            files, fd, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!error && files.Sync(fd) != 0) error = errno;
    if (files.Close(fd) != 0 && !error) error = errno;
    if (error) throw fail("write the temp file for", error);
    // A second name that is refused when the name is taken: of two games making the file at once
    // one makes it, the other finds it made.
    if (files.Link(temp.Path(), target) != 0) {
        if (errno == EEXIST) return false;
        // Some file systems make no second names; a rename that never replaces does the same.
        if (files.RenameNoReplace(temp.Path(), target) != 0) {
            if (errno == EEXIST) return false;
            throw fail("create", errno);
        }
        temp.Keep();
    }
    SyncFolder(files, folder, target);
    return true;
}

void SweepLeftTemps(const std::string& target) {
    platform::FileLayer& files = platform::FileLayer::Current();
    const std::string folder = ParentFolder(target);
    const std::string prefix = TempPrefix(target);
    std::vector<std::string> names;
    if (files.ListFolder(folder, names) != 0) return;
    for (const std::string& name : names) {
        if (!name.starts_with(prefix) || name.size() != prefix.size() + kTempSuffixLength) continue;
        const bool tempName =
            std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
        // Housekeeping only: a name that cannot be removed waits for the next write.
        if (tempName) files.Remove(folder + "/" + name);
    }
}

}  // namespace engine::settingsstore
