#include "Platform/FolderLock.h"

#include <cerrno>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "Platform/FileLayer.h"
#include "Platform/Files.h"

namespace platform {

namespace {

std::string Reason(int error) {
    return std::generic_category().message(error);
}

// The process id the holder wrote, or an empty text while it has not written it yet.
std::string HolderOf(FileLayer& files, int fd) {
    char text[32] = {};
    const ssize_t got = files.ReadAt(fd, text, sizeof text - 1, 0);
    if (got <= 0) return {};
    std::string_view id(text, static_cast<std::size_t>(got));
    while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
        id.remove_suffix(1);
    const bool digits = !id.empty() && id.find_first_not_of("0123456789") == std::string_view::npos;
    return digits ? std::string(id) : std::string();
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
    fd_ = files.Open(path_, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) throw FolderLockError("cannot open the lock file " + path_ + ": " + Reason(errno));
    while (files.Lock(fd_) != 0) {
        const int error = errno;
        if (error == EINTR) continue;
        // A file system without locks (some network ones) must not keep the game from starting.
        if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS) {
            unlockedReason_ = Reason(error);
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

FolderLock::~FolderLock() {
    if (fd_ >= 0) files_->Close(fd_);
}

}  // namespace platform
