#pragma once
// The settings file as a file: where its path leads, the lock beside it that every write of it
// takes, the write that creates it only while it is absent, and the sweep of the temp files a
// killed write left. What the file says is Settings' business. Several games share one settings
// file (one per data folder) and the file may hold the save key, so none of this ever writes a key
// anywhere but in a regular file, nor over a key another game has just stored.
#include <string>
#include <string_view>

namespace platform {
class FileLayer;
}

namespace engine {

namespace settingsstore {

// The file a write of `path` replaces, its links followed. Throws DataError naming `path` and what
// it leads to when that is neither a regular file nor absent (a device such as /dev/null, a pipe, a
// folder, an open descriptor such as /dev/stdout): the key must never be "stored" where it cannot
// be read back, nor be printed.
std::string WriteTarget(const std::string& path);

// The lock of the settings file `target`, on a hidden lock file beside it, waited for while another
// game writes the file. A file system without locks gives none (Held() false): the writes then rely
// on the creation that never replaces.
class WriteLock {
public:
    // Throws DataError naming the settings file when another game holds the lock for far longer
    // than any write of it takes.
    explicit WriteLock(const std::string& target);
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    platform::FileLayer* files_;  // the layer the lock was taken through, which also lets it go
    int fd_ = -1;
};

// Replaces the file at `target` with `text` (mode 0600) durably.
void Replace(const std::string& target, std::string_view text);
// Creates the file at `target` with `text` (mode 0600) durably unless something has that name:
// false then, and nothing written. The file appears whole or not at all.
bool CreateIfAbsent(const std::string& target, std::string_view text);
// Removes the temp files that a killed write of `target` left beside it. Only under a held lock:
// without one a temp file may be another game's write in flight.
void SweepLeftTemps(const std::string& target);

}  // namespace settingsstore

}  // namespace engine
