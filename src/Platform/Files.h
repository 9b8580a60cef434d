#pragma once
// Whole-file reads, and the one place that writes files durably. A write goes to a temp file in the
// target's folder, is synced, and is renamed over the target, so a crash or a full disk leaves either
// the old file or the new one, never a half-written mix. What the bytes mean is the caller's business.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Clock.h"

namespace platform {

// A file operation that failed; the message names the path and the system's reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
// True for an existing regular file (or a link to one); false for folders and anything missing.
bool FileExists(const std::string& path);
DateTime LastWriteTime(const std::string& path);

struct WriteOptions {
    // Where to keep the previous content of the target, when there is one.
    std::optional<std::string> backupPath{};
    // Applied exactly, whatever the process umask: a file holding secrets asks for 0600.
    int mode = 0644;
};

// Missing parent folders are created with mode 0700. On any failure the target is left as it was,
// no temp file stays behind, and FileError is thrown.
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         const WriteOptions& options = {});
void WriteFileAtomically(const std::string& path, std::string_view text, const WriteOptions& options = {});

namespace testing {

// Lets a test break a write at the moment a crash would hurt most. Held per thread.
struct AtomicWriteHooks {
    // Called after the temp file is complete and synced (and the backup kept), just before it is
    // renamed over the target; it receives the temp file's path. Throwing aborts the write.
    std::function<void(const std::string& tempPath)> beforeRename;

    static AtomicWriteHooks& Current();
};

}  // namespace testing

}  // namespace platform
