#pragma once
// One game process per data folder. Two games on one folder would both write the same slot, and the
// last writer would silently win; so a game holds an advisory lock (flock) on a lock file in the
// folder for as long as it runs. The system drops the lock when the process ends, however it ends,
// so a crash never leaves a folder locked. The file holds the holder's process id, for the message
// a second game shows. Tools that only read saves take no lock.
#include <stdexcept>
#include <string>

namespace platform {

class FileLayer;

class FolderLockError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FolderLock {
public:
    static constexpr const char* kFileName = "gloomhold.lock";

    // Takes the lock of `folder`, creating the folder when it is missing, through this thread's file
    // layer (a folder in memory is locked in memory). Throws
    // FolderLockError naming the folder and the process that holds it, or the system's reason.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    const std::string& Path() const { return path_; }
    // Empty while the lock is held; the system's reason when the folder's file system has no locks,
    // where the game runs on without one.
    const std::string& UnlockedReason() const { return unlockedReason_; }

private:
    std::string path_;
    FileLayer* files_;  // the layer the lock was taken through, which also lets it go
    int fd_ = -1;
    std::string unlockedReason_;
};

}  // namespace platform
