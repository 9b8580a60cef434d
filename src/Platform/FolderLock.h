#pragma once
// One game process per data folder. Two games on one folder would both write the same slot, and the
// last writer would silently win; so a game holds an advisory lock (flock) on a lock file in the
// folder for as long as it runs. The system drops the lock when the process ends, however it ends,
// so a crash never leaves a folder locked. The file holds the holder's process id, for the message
// a second game shows. Tools that only read saves take no lock.
//
// Some file systems (some FUSE and network mounts) have no flock. There the folder is held by a
// claim file made with O_EXCL, which names its maker's process id and start time; it is removed when
// the lock ends, and one that a crash left behind is taken over once the process it names is gone
// (a process id used again by another process does not count, its start time differs).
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
    // The claim file of a folder whose file system has no flock.
    static constexpr const char* kClaimFileName = "gloomhold.lock.claim";

    // Takes the lock of `folder`, creating the folder when it is missing, through this thread's file
    // layer (a folder in memory is locked in memory). Throws
    // FolderLockError naming the folder and the process that holds it, or the system's reason; also
    // when something that is no regular file stands where the lock file or the claim belongs.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    const std::string& Path() const { return path_; }
    // True while the folder is held by the claim file rather than by flock.
    bool HeldByClaim() const { return !claimPath_.empty(); }

private:
    void TakeClaim(const std::string& folder, int flockError);

    std::string path_;
    FileLayer* files_;  // the layer the lock was taken through, which also lets it go
    int fd_ = -1;
    std::string claimPath_;
    std::string claimText_;  // what this process wrote into the claim
};

}  // namespace platform
