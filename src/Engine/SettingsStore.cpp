/*
 * Resolves a settings path to the file behind its links, keeps writers of that file apart with a
 * lock, and passes the writing itself to the platform layer. WriteTarget comes first, since the
 * lock's name and the temp files' place both follow from the resolved path. A WriteLock is then
 * held across the caller's read and its Replace or CreateIfAbsent. Failures of those two writes
 * leave as DataError.
 */
#include "Engine/SettingsStore.h"

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

#include "Engine/Errors.h"
#include "Platform/FileLayer.h"
#include "Platform/Files.h"

namespace engine::settingsstore {

namespace {

// Ends a circle of links: a to b to a is given up after 40 hops.
constexpr int kMaxLinkHops = 40;
// A write of the settings takes milliseconds; a holder this slow is stuck, and waiting on would
// only hang the game that asked.
constexpr auto kLongestLockWait = std::chrono::seconds(20);
// Tries 5 ms apart make at most about 4000 in the 20 seconds.
constexpr auto kLockRetry = std::chrono::milliseconds(5);

std::string Reason(int error) {
    return std::generic_category().message(error);
}

// "conf/settings.toml" gives "settings.toml"; a path without a slash is its own name.
std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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

}  // namespace

std::string WriteTarget(const std::string& path) {
    platform::FileLayer& files = platform::FileLayer::Current();
    std::string target = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (files.LinkStatus(target, info) != 0) {
            // Also the end of a link that points at nothing: the file is then created where the
            // link leads, and the link stays.
            if (errno == ENOENT) return target;
            throw DataError("cannot look at the settings file " + path + ": " + Reason(errno));
        }
        if (S_ISREG(info.st_mode)) return target;
        if (!S_ISLNK(info.st_mode)) RefuseTarget(path, KindOf(info.st_mode));
        std::string next;
        if (files.ReadLink(target, next) != 0)
            throw DataError("cannot read the link " + target + " of the settings file " + path + ": " +
                            Reason(errno));
        // A relative link counts from the folder of the link itself, not from the working folder:
        // "../b.toml" read at /x/y/a.toml becomes /x/y/../b.toml.
        if (next.empty() || next.front() != '/') next = platform::FolderOf(target) + "/" + next;
        // /dev/stdout and its kind: whatever the descriptor is open on, it is no settings file.
        if (next.starts_with("/proc/") || next.starts_with("/dev/fd/"))
            RefuseTarget(path, "a link to an open descriptor (" + next + ")");
        target = std::move(next);
    }
    throw DataError("cannot follow the links of the settings file " + path + ": " + Reason(ELOOP));
}

WriteLock::WriteLock(const std::string& target) : files_(&platform::FileLayer::Current()) {
    const std::string folder = platform::FolderOf(target);
    const std::string path = folder + "/." + BaseName(target) + ".lock";
    try {
        platform::MakeFolders(folder);
    } catch (const platform::FileError&) {
        // The write that follows names the folder it cannot make.
        return;
    }
    // The lock has a file of its own because an atomic replacement puts a new file under the
    // settings' name, and a lock on the old one would keep nobody out.
    fd_ = files_->Open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A folder that takes no new file takes no settings either; the write says why.
    if (fd_ < 0) return;
    // The steady clock keeps the wait's length right when the system time is changed.
    const auto giveUp = std::chrono::steady_clock::now() + kLongestLockWait;
    while (files_->Lock(fd_) != 0) {
        // Kept at once, as Close below may overwrite errno.
        const int error = errno;
        if (error == EINTR) continue;
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() > giveUp) {
            files_->Close(fd_);
            // The destructor doesn't run when a constructor throws, hence the Close here; on the
            // plain return, -1 makes Held() false and stops a second Close.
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
    // Closing the descriptor releases the lock; the lock file itself stays for the next writer.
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
    platform::WriteOptions options;
    options.mode = 0600;
    try {
        return platform::CreateFileIfAbsent(target, text, options);
    } catch (const platform::FileError& e) {
        throw DataError(e.what());
    }
}

// Takes no lock and checks for none: the caller looks at Held() first.
void SweepLeftTemps(const std::string& target) {
    platform::RemoveLeftTempsOf(target);
}

}  // namespace engine::settingsstore
