#include "Platform/FolderLock.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/FileLayer.h"
#include "Platform/Files.h"
#include "Platform/Warnings.h"

namespace platform {

namespace {

// A claim is one line of two numbers.
constexpr std::size_t kMaxClaimBytes = 64;
// A claim without its line yet is being written by its maker; one left so for this long is a crash's.
constexpr std::time_t kUnwrittenClaimSeconds = 10;
// Each try takes over a claim of a process that is gone; another game may take it first.
constexpr int kClaimTries = 4;

std::string Reason(int error) {
    return std::generic_category().message(error);
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.remove_suffix(1);
    return text;
}

// The process id the holder wrote, or an empty text while it has not written it yet.
std::string HolderOf(FileLayer& files, int fd) {
    char text[32] = {};
    const ssize_t got = files.ReadAt(fd, text, sizeof text - 1, 0);
    if (got <= 0) return {};
    const std::string_view id = Trimmed(std::string_view(text, static_cast<std::size_t>(got)));
    const bool digits = !id.empty() && id.find_first_not_of("0123456789") == std::string_view::npos;
    return digits ? std::string(id) : std::string();
}

std::optional<unsigned long long> NumberIn(std::string_view text) {
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// When the process started, in clock ticks since boot (the 22nd field of /proc/PID/stat, counted
// after the name in parentheses, which may hold spaces); nothing when it cannot be read.
std::optional<unsigned long long> StartTimeOf(pid_t pid) {
    std::string stat;
    try {
        stat = ReadFileText("/proc/" + std::to_string(pid) + "/stat", 4096);
    } catch (const FileError&) {
        return std::nullopt;
    }
    const auto nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) return std::nullopt;
    std::string_view rest = std::string_view(stat).substr(nameEnd + 1);
    // Fields from the 3rd (the state) on; the start time is the 22nd.
    for (int field = 3; field <= 22; ++field) {
        const auto start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(start);
        const auto end = rest.find(' ');
        const std::string_view value = rest.substr(0, end);
        if (field == 22) return NumberIn(Trimmed(value));
        if (end == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(end);
    }
    return std::nullopt;
}

std::string ClaimLine(pid_t pid) {
    const auto start = StartTimeOf(pid);
    return std::to_string(pid) + " " + (start ? std::to_string(*start) : std::string("0")) + "\n";
}

// Whether the process a claim names still runs: the id is taken and, where the system tells start
// times, by the process that started then.
bool ClaimantRuns(pid_t pid, unsigned long long startTime) {
    if (pid <= 0) return false;
    if (::kill(pid, 0) != 0 && errno != EPERM) return false;
    const auto start = StartTimeOf(pid);
    return !start || startTime == 0 || *start == startTime;
}

struct Claim {
    bool written = false;  // false: empty or not yet a whole line
    pid_t pid = 0;
    unsigned long long startTime = 0;
};

Claim ParseClaim(std::string_view text) {
    Claim claim;
    if (text.empty() || text.back() != '\n') return claim;
    text = Trimmed(text);
    const auto space = text.find(' ');
    if (space == std::string_view::npos) return claim;
    const auto pid = NumberIn(text.substr(0, space));
    const auto start = NumberIn(text.substr(space + 1));
    if (!pid || !start || *pid > static_cast<unsigned long long>(INT32_MAX)) return claim;
    claim.written = true;
    claim.pid = static_cast<pid_t>(*pid);
    claim.startTime = *start;
    return claim;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder)
    : path_(folder + "/" + kFileName), files_(&FileLayer::Current()) {
    // A folder that cannot be made shows as the lock file that cannot be opened.
    try {
        MakeFolders(folder, 0777);
    } catch (const FileError&) {
    }
    FileLayer& files = *files_;
    // A FIFO there would block the open, a device would be locked for nothing.
    try {
        RefuseUnlessRegularOrAbsent(path_, "lock");
    } catch (const FileError& e) {
        throw FolderLockError(e.what());
    }
    fd_ = files.Open(path_, O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0600);
    if (fd_ < 0) throw FolderLockError("cannot open the lock file " + path_ + ": " + Reason(errno));
    struct stat info {};
    if (files.StatusOf(fd_, info) != 0 || !S_ISREG(info.st_mode)) {
        files.Close(fd_);
        fd_ = -1;
        throw FolderLockError("cannot lock " + path_ + ": not a regular file");
    }
    while (files.Lock(fd_) != 0) {
        const int error = errno;
        if (error == EINTR) continue;
        if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS) {
            files.Close(fd_);
            fd_ = -1;
            TakeClaim(folder, error);
            return;
        }
        const std::string holder = error == EWOULDBLOCK ? HolderOf(files, fd_) : std::string();
        files.Close(fd_);
        fd_ = -1;
        if (error != EWOULDBLOCK) throw FolderLockError("cannot lock " + path_ + ": " + Reason(error));
        throw FolderLockError("the data folder " + folder + " is in use by another game process" +
                              (holder.empty() ? std::string() : " (pid " + holder + ")") +
                              "; one game at a time may use a data folder");
    }
    const std::string id = std::to_string(::getpid()) + "\n";
    // Only the message of a second game depends on the id, so a failure to write it is not an error.
    if (files.Truncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t written = files.WriteAt(fd_, id.data(), id.size(), 0);
    }
}

void FolderLock::TakeClaim(const std::string& folder, int flockError) {
    FileLayer& files = *files_;
    const std::string claimPath = folder + "/" + kClaimFileName;
    const std::string line = ClaimLine(::getpid());
    for (int attempt = 0; attempt < kClaimTries; ++attempt) {
        const int fd = files.Open(claimPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            const int error = WriteWhole(
                files, fd, std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
            files.Close(fd);
            if (error) {
                files.Remove(claimPath);
                throw FolderLockError("cannot write the lock file " + claimPath + ": " + Reason(error));
            }
            claimPath_ = claimPath;
            claimText_ = line;
            Warn("the file system of " + folder + " has no file locks (" + Reason(flockError) +
                 "): the data folder is held by " + claimPath + " instead, which names this process");
            return;
        }
        if (errno != EEXIST)
            throw FolderLockError("cannot make the lock file " + claimPath + ": " + Reason(errno));
        std::string text;
        struct stat info {};
        try {
            text = ReadFileText(claimPath, kMaxClaimBytes);
            if (files.Status(claimPath, info) != 0) continue;  // gone meanwhile: try again
        } catch (const FileError& e) {
            if (DescribeNonRegular(claimPath).empty() && files.Status(claimPath, info) != 0) continue;
            throw FolderLockError(e.what());
        }
        const Claim claim = ParseClaim(text);
        const bool fresh = std::time(nullptr) - info.st_mtime < kUnwrittenClaimSeconds;
        if (claim.written ? ClaimantRuns(claim.pid, claim.startTime) : fresh) {
            throw FolderLockError(
                "the data folder " + folder + " is in use by another game process" +
                (claim.written ? " (pid " + std::to_string(claim.pid) + ")" : std::string()) +
                "; one game at a time may use a data folder");
        }
        // Its maker is gone without removing it.
        Warn("taking over the lock file " + claimPath +
             (claim.written ? " of pid " + std::to_string(claim.pid) : "") + ", whose process is gone");
        if (files.Remove(claimPath) != 0 && errno != ENOENT)
            throw FolderLockError("cannot remove the stale lock file " + claimPath + ": " + Reason(errno));
    }
    throw FolderLockError("cannot take the lock file " + claimPath + ": other processes keep taking it");
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) files_->Close(fd_);
    if (!claimPath_.empty()) {
        // Only this process's own claim goes; one another game took over is left to it.
        try {
            if (ReadFileText(claimPath_, kMaxClaimBytes) == claimText_) files_->Remove(claimPath_);
        } catch (const FileError&) {
        }
    }
}

}  // namespace platform
