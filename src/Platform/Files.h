#pragma once
// Whole-file reads, and the one place that writes files durably. A write goes to a temp file in the
// target's folder, is synced, and is renamed over the target, so a crash or a full disk leaves either
// the old file or the new one, never a half-written mix. What the bytes mean is the caller's business.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Clock.h"

namespace platform {

class DeferredBytes;
using DeferredBytesPtr = std::shared_ptr<DeferredBytes>;

// A file operation that failed; the message names the path and the system's reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a read takes at most when its caller names no bound of its own kind: far beyond any file the
// game keeps, and still a size a machine holds.
inline constexpr std::size_t kDefaultReadLimit = std::size_t{256} << 20;

// Every call here goes through FileLayer::Current(), the file layer of this thread's world, so a world
// whose data folder lives in memory reads and writes it with the same code.
//
// The one reader of the game's files. Only a regular file is read (a link to one is followed): a FIFO
// would block, a device never ends, a folder or a socket holds no content; each is refused at once,
// without waiting on it, and FileError names the path and what is there ("is a FIFO", "is a link
// to /dev/null, a character device"). A file of more than `maxBytes` bytes is refused unread (or when
// it grows past them while read).
std::vector<std::uint8_t> ReadFileBytes(const std::string& path, std::size_t maxBytes = kDefaultReadLimit);
std::string ReadFileText(const std::string& path, std::size_t maxBytes = kDefaultReadLimit);
// Throws FileError as ReadFileBytes would, naming `action`, when something that is no regular file
// stands at `path`; nothing when a regular file (or a link to one) is there or nothing is. For a file
// another library opens (the log), so that it never opens a FIFO or a device.
void RefuseUnlessRegularOrAbsent(const std::string& path, std::string_view action);
// What stands at `path`, for a message: "is a FIFO", "is a folder", "is a link to X, a socket"; empty
// for a regular file (or a link to one) and for nothing at all.
std::string DescribeNonRegular(const std::string& path);
// True for an existing regular file (or a link to one); false for folders and anything missing.
bool FileExists(const std::string& path);
// The size of a regular file; nothing for folders and anything missing.
std::optional<std::uintmax_t> FileSize(const std::string& path);
bool FolderExists(const std::string& path);
DateTime LastWriteTime(const std::string& path);
// Creates the folder and its missing parents with `mode` (less the umask, as mkdir does); FileError
// names the folder that could not be made.
void MakeFolders(const std::string& folder, int mode = 0700);
// The names of the regular files in `folder`, sorted; none when it cannot be listed.
std::vector<std::string> FileNamesIn(const std::string& folder);
// The folder a path names a file in ("." for a bare name, "/" for one at the root).
std::string FolderOf(const std::string& path);
// Removes the temp files that an interrupted write of `target` left beside it (housekeeping: a
// name that cannot be removed stays). Only where one process at a time writes `target`, or under a
// lock of its own.
void RemoveLeftTempsOf(const std::string& target);
// Renames `from` to `to` unless a file or folder already has that name (false then, nothing moved).
// Throws FileError naming both for any other failure.
bool MoveUnlessTaken(const std::string& from, const std::string& to);

struct WriteOptions {
    // Where to keep the previous content of the target, when there is one.
    std::optional<std::string> backupPath{};
    // Applied exactly, whatever the process umask: a file holding secrets asks for 0600.
    int mode = 0644;
    // Removes first the temp files that an interrupted write of this target (or of its backup, in the
    // same folder) left behind. Only for files that one process writes at a time, as a save slot.
    // Such a file is read back, so it must be a regular file or nothing yet: a pipe, a device, a
    // folder or a socket there (or a link to one) is refused rather than written through, since
    // what goes into /dev/null never comes back and the game would make the same new hero for ever.
    bool removeLeftTemps = false;
};

// The mode is applied where the file system keeps modes; one that refuses them (FAT mounted without
// "quiet") still takes the file, and the first such refusal is told once through Warn (Warnings.h).
// Missing parent folders are created with mode 0700. The steps: a temp file in the target's folder
// is created, written, synced and closed; the backup is pointed at the old content; the temp file is
// renamed over the target and the folder is synced. On any failure FileError names the target and
// the step, no temp file stays behind and the target is left as it was (only when the folder's sync
// fails and no previous content can be put back does the message say the new one is in place).
// Every step goes through FileLayer::Current().
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         const WriteOptions& options = {});
void WriteFileAtomically(const std::string& path, std::string_view text, const WriteOptions& options = {});
// The same with bytes the file layer makes when it chooses (FileLayer.h): at once on disk, when first
// read in a folder held in memory.
void WriteFileAtomically(const std::string& path, DeferredBytesPtr bytes, const WriteOptions& options = {});
// Makes the file with `text` only if nothing has its name yet, the same durable way (a temp file
// written and synced, then given the name by a link or a rename that never replaces, the folder
// synced): false when the name was taken, even by a process that made it a moment before. Only the
// mode of `options` applies. Throws FileError naming the path and the step.
bool CreateFileIfAbsent(const std::string& path, std::string_view text, const WriteOptions& options = {});

}  // namespace platform
