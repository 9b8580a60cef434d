/*
 * Keeps a folder tree in memory and answers file calls for paths at or below its root, handing the
 * others to the FileLayer base. Calls by path ask Inside whether the path is ours and go on with
 * its plain form; calls by descriptor ask HandleOf. Names point to shared Content and an open
 * handle holds that Content too, so renaming or removing a name leaves open handles with their
 * bytes. Content may hold deferred bytes, which Settle makes once they are read or partly changed.
 * Failures are reported as the system does, with -1 and errno.
 */
#include "Platform/MemoryFolder.h"

#include <cerrno>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <fcntl.h>

#include "Platform/Clock.h"

namespace platform {

namespace {

// Far above any descriptor the system hands out, so the two never meet; a descriptor of ours that
// reached the system by mistake fails there with EBADF instead of touching some other file.
constexpr int kFirstHandle = 1 << 30;
constexpr std::string_view kNameLetters = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kTempPatternEnd = "XXXXXX";

int Fail(int error) {
    errno = error;
    return -1;
}

// `path` with "//", "." and ".." worked out; false when ".." climbs above `floor` characters of it
// (the root), and for a relative path.
bool PlainForm(std::string_view path, std::size_t floor, std::string& plain) {
    if (path.empty() || path.front() != '/') return false;
    plain.assign(path.substr(0, floor));
    // The character at `floor` is a '/' or the end of the path, so each turn starts one past a
    // slash. With floor 0, "/a/./b/../c" grows as "/a", "/a/b", back to "/a", and ends as "/a/c".
    std::size_t at = floor;
    while (at < path.size()) {
        const std::size_t start = at + 1;
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            // Nothing above the floor is left to drop; without this test ".." would cut into the
            // root itself.
            if (plain.size() <= floor) return false;
            plain.resize(plain.rfind('/'));
        } else if (!part.empty() && part != ".") {
            plain += '/';
            plain += part;
        }
        at = end;
    }
    return true;
}

std::string_view ParentOf(std::string_view plain) {
    return plain.substr(0, plain.rfind('/'));
}

}  // namespace

MemoryFolder::MemoryFolder(const std::string& root, Now now) : now_(std::move(now)) {
    // The root is kept in plain form, without a trailing slash, because Inside compares it as
    // text. A lone "/" comes out empty and is refused.
    if (!PlainForm(root, 0, root_) || root_.empty())
        throw std::invalid_argument("a memory folder needs an absolute path below / as its root, not \"" +
                                    root + "\"");
    // The root is a folder from the start and no method here takes it out again; the upward search
    // in ParentError relies on finding it.
    folders_.insert(root_);
}

MemoryFolder::~MemoryFolder() = default;

std::size_t MemoryFolder::ByteCount() const {
    std::set<const Content*> counted;
    std::size_t bytes = 0;
    // Names joined by Link share one Content, which must count once. Deferred bytes count with the
    // size they announce.
    for (const auto& [name, content] : files_)
        if (counted.insert(content.get()).second) bytes += SizeOf(*content);
    return bytes;
}

bool MemoryFolder::Inside(const std::string& path, std::string& plain) const {
    if (path.size() < root_.size() || path.compare(0, root_.size(), root_) != 0) return false;
    // The root must end at a name boundary: with root "/data", "/database/x" is not ours.
    if (path.size() > root_.size() && path[root_.size()] != '/') return false;
    // A path that climbs out of the root, such as "/data/../x", is not ours either and goes to the
    // base layer.
    return PlainForm(path, root_.size(), plain);
}

int MemoryFolder::ParentError(const std::string& plain) const {
    // The root has no parent in this tree, so it passes without a lookup.
    if (plain.size() == root_.size()) return 0;
    std::string_view parent = ParentOf(plain);
    if (folders_.count(parent)) return 0;
    // The nearest name above that exists decides: a file there is "not a directory".
    for (; parent.size() >= root_.size(); parent = ParentOf(parent)) {
        // For "/data/a/b/c" with "/data/a" a file the answer is ENOTDIR; with "/data/a" missing
        // the search goes on to "/data" and gives ENOENT.
        if (files_.count(parent)) return ENOTDIR;
        if (folders_.count(parent)) return ENOENT;
    }
    return ENOENT;
}

// Only for names already found to be absent: it gives ENOENT even when the parent is in order.
int MemoryFolder::NotFound(const std::string& plain) const {
    const int error = ParentError(plain);
    return error ? error : ENOENT;
}

MemoryFolder::Handle* MemoryFolder::HandleOf(int fd) {
    const auto it = handles_.find(fd);
    return it == handles_.end() ? nullptr : &it->second;
}

int MemoryFolder::NewHandle(Handle handle) {
    // The lowest free number, as the system does, so a long run never runs out.
    int fd = kFirstHandle;
    while (handles_.count(fd))
        ++fd;
    handles_.emplace(fd, std::move(handle));
    return fd;
}

MemoryFolder::ContentPtr MemoryFolder::NewContent(mode_t mode) {
    auto content = std::make_shared<Content>();
    // The caller's mode is taken as it is, less the file type bits; no umask is applied here.
    content->mode = mode & 07777;
    content->writtenAt = NowMicros();
    // Describe reports the id as the inode number. It belongs to the content and not to a name, so
    // it survives a rename and is the same for linked names.
    content->id = nextContentId_++;
    return content;
}

std::int64_t MemoryFolder::NowMicros() const {
    return now_ ? now_() : Clock::Now().utcMicroseconds;
}

// Returns an errno value, or 0 once `bytes` holds the real content; setting errno is left to the
// caller. When Make throws, `pending` stays, so the size is still known and the next call tries
// again.
int MemoryFolder::Settle(Content& content) {
    if (!content.pending) return 0;
    try {
        content.bytes = content.pending->Make();
    } catch (const std::exception&) {
        return EIO;
    }
    content.pending.reset();
    return 0;
}

// Asks deferred bytes for their size without making them, so looking at a file's status does not
// force the work.
std::size_t MemoryFolder::SizeOf(const Content& content) {
    return content.pending ? content.pending->Size() : content.bytes.size();
}

// Moves no handle offset: Write advances its own afterwards, and WriteAt must leave it alone.
ssize_t MemoryFolder::WriteContent(Content& content, const void* data, std::size_t size, off_t offset) {
    if (offset < 0) return Fail(EINVAL);
    // Deferred bytes have to exist before a part of them can be overwritten or added to.
    if (const int error = Settle(content)) return Fail(error);
    const std::size_t at = static_cast<std::size_t>(offset);
    const auto* from = static_cast<const std::uint8_t*>(data);
    if (at == content.bytes.size()) {
        // The common case, a file written from start to end: no zeros written first.
        content.bytes.insert(content.bytes.end(), from, from + size);
    } else {
        // A write past the end fills the gap with zeros: 3 bytes at offset 10 of a 4-byte file
        // make it 13 long, with bytes 4 to 9 zero.
        if (content.bytes.size() < at + size) content.bytes.resize(at + size);
        // memcpy does not accept null pointers even for zero bytes, hence the test.
        if (size > 0) std::memcpy(content.bytes.data() + at, from, size);
    }
    content.writtenAt = NowMicros();
    return static_cast<ssize_t>(size);
}

void MemoryFolder::Describe(const Handle& handle, struct stat& info) const {
    info = {};
    info.st_blksize = 4096;
    // A handle without content stands for a folder.
    if (!handle.content) {
        info.st_mode = S_IFDIR | 0700;
        info.st_nlink = 2;
        return;
    }
    const Content& content = *handle.content;
    info.st_mode = S_IFREG | content.mode;
    info.st_nlink = 1;
    info.st_ino = static_cast<ino_t>(content.id);
    const std::size_t size = SizeOf(content);
    info.st_size = static_cast<off_t>(size);
    // Counted in 512-byte blocks, rounded up: 513 bytes give 2.
    info.st_blocks = static_cast<blkcnt_t>((size + 511) / 512);
    // Whole seconds rounded down, also before 1970.
    std::int64_t seconds = content.writtenAt / 1'000'000;
    std::int64_t micros = content.writtenAt % 1'000'000;
    // Division truncates toward zero, so -1 microsecond arrives as 0 seconds and -1; it becomes
    // second -1 plus 999999 microseconds, since a timespec's nanoseconds may not be negative.
    if (micros < 0) {
        micros += 1'000'000;
        --seconds;
    }
    info.st_mtim = {static_cast<time_t>(seconds), static_cast<long>(micros * 1000)};
    info.st_atim = info.st_mtim;
    info.st_ctim = info.st_mtim;
}

// ---- names ---------------------------------------------------------------------------------

int MemoryFolder::CreateTemp(std::string& pattern) {
    std::string plain;
    if (!Inside(pattern, plain)) return FileLayer::CreateTemp(pattern);
    if (!std::string_view(plain).ends_with(kTempPatternEnd)) return Fail(EINVAL);
    if (const int error = ParentError(plain)) return Fail(error);
    // Names from a counter rather than chance: a simulation makes the same names every time.
    const std::size_t base = kNameLetters.size();
    // The counter is written in base 62 with the last letter changing fastest: 0 gives "000000",
    // 10 gives "00000a" and 62 gives "000010". Names already taken are skipped.
    for (;;) {
        std::uint64_t n = nextTempName_++;
        for (std::size_t i = 0; i < kTempPatternEnd.size(); ++i, n /= base)
            plain[plain.size() - 1 - i] = kNameLetters[n % base];
        if (!files_.count(plain) && !folders_.count(plain)) break;
    }
    Handle handle;
    handle.content = NewContent(0600);
    handle.readable = handle.writable = true;
    files_.emplace(plain, handle.content);
    // The caller's pattern changes only on success, and then holds the plain form of the path.
    pattern = plain;
    return NewHandle(std::move(handle));
}

int MemoryFolder::OpenFolder(const std::string& path) {
    std::string plain;
    if (!Inside(path, plain)) return FileLayer::OpenFolder(path);
    return Open(plain, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int MemoryFolder::MakeFolder(const std::string& path, mode_t mode) {
    std::string plain;
    if (!Inside(path, plain)) return FileLayer::MakeFolder(path, mode);
    if (files_.count(plain) || folders_.count(plain)) return Fail(EEXIST);
    if (const int error = ParentError(plain)) return Fail(error);
    // A folder is only a name here; the mode is not stored, and Describe reports 0700 for each
    // folder.
    folders_.insert(plain);
    return 0;
}

// The file's permission bits are not consulted; the access flags alone decide what the handle may
// do.
int MemoryFolder::Open(const std::string& path, int flags, mode_t mode) {
    std::string plain;
    if (!Inside(path, plain)) return FileLayer::Open(path, flags, mode);
    const int access = flags & O_ACCMODE;
    const bool exclusive = (flags & O_CREAT) && (flags & O_EXCL);
    Handle handle;
    handle.readable = access != O_WRONLY;
    handle.writable = access != O_RDONLY;
    if (folders_.count(plain)) {
        if (exclusive) return Fail(EEXIST);
        if (handle.writable) return Fail(EISDIR);
        handle.folder = plain;
        return NewHandle(std::move(handle));
    }
    const auto file = files_.find(plain);
    if (file != files_.end()) {
        if (exclusive) return Fail(EEXIST);
        if (flags & O_DIRECTORY) return Fail(ENOTDIR);
        handle.content = file->second;
        // Emptying acts on the shared content, so linked names and other open handles see it too.
        // Deferred bytes are dropped without being made.
        if ((flags & O_TRUNC) && handle.writable) {
            handle.content->bytes.clear();
            handle.content->pending.reset();
            handle.content->writtenAt = NowMicros();
        }
        return NewHandle(std::move(handle));
    }
    // O_DIRECTORY never creates anything, even together with O_CREAT.
    if (!(flags & O_CREAT) || (flags & O_DIRECTORY)) return Fail(NotFound(plain));
    if (const int error = ParentError(plain)) return Fail(error);
    handle.content = NewContent(mode);
    files_.emplace(plain, handle.content);
    return NewHandle(std::move(handle));
}

// Expects plain names inside the root. The checks come before the first change, so a refused move
// alters nothing.
int MemoryFolder::Move(const std::string& from, const std::string& to, bool replace) {
    const auto source = files_.find(from);
    // Moving a folder is nothing the game does; it is refused as a move across file systems is.
    if (source == files_.end()) return Fail(folders_.count(from) ? EXDEV : NotFound(from));
    if (const int error = ParentError(to)) return Fail(error);
    if (folders_.count(to)) return Fail(EISDIR);
    const auto target = files_.find(to);
    if (target != files_.end()) {
        if (!replace) return Fail(EEXIST);
        // Two names of one content: the system leaves both as they are.
        if (target->second == source->second) return 0;
        // Only this name is pointed at the new content. Handles opened on the old one, and other
        // names linked to it, keep the old bytes.
        target->second = source->second;
    } else {
        files_.emplace(to, source->second);
    }
    // Erased last, because the content is copied from this entry above.
    files_.erase(source);
    return 0;
}

int MemoryFolder::Rename(const std::string& from, const std::string& to) {
    std::string plainFrom, plainTo;
    const bool fromInside = Inside(from, plainFrom), toInside = Inside(to, plainTo);
    if (!fromInside && !toInside) return FileLayer::Rename(from, to);
    // A rename between memory and disk is refused as one between two file systems would be.
    if (fromInside != toInside) return Fail(EXDEV);
    return Move(plainFrom, plainTo, true);
}

int MemoryFolder::RenameNoReplace(const std::string& from, const std::string& to) {
    std::string plainFrom, plainTo;
    const bool fromInside = Inside(from, plainFrom), toInside = Inside(to, plainTo);
    if (!fromInside && !toInside) return FileLayer::RenameNoReplace(from, to);
    if (fromInside != toInside) return Fail(EXDEV);
    return Move(plainFrom, plainTo, false);
}

int MemoryFolder::Link(const std::string& from, const std::string& to) {
    std::string plainFrom, plainTo;
    const bool fromInside = Inside(from, plainFrom), toInside = Inside(to, plainTo);
    if (!fromInside && !toInside) return FileLayer::Link(from, to);
    if (fromInside != toInside) return Fail(EXDEV);
    const auto source = files_.find(plainFrom);
    if (source == files_.end()) return Fail(folders_.count(plainFrom) ? EPERM : NotFound(plainFrom));
    if (files_.count(plainTo) || folders_.count(plainTo)) return Fail(EEXIST);
    if (const int error = ParentError(plainTo)) return Fail(error);
    // Both names now share one Content: a write through either shows in both, while a later Rename
    // over one of them leaves the other with the old bytes. That lets a linked name serve as a
    // backup.
    files_.emplace(plainTo, source->second);
    return 0;
}

int MemoryFolder::Remove(const std::string& path) {
    std::string plain;
    if (!Inside(path, plain)) return FileLayer::Remove(path);
    // Only the name goes; the content lives on while a linked name or an open handle holds it.
    if (files_.erase(plain)) return 0;
    return Fail(folders_.count(plain) ? EISDIR : NotFound(plain));
}

int MemoryFolder::Status(const std::string& path, struct stat& info) {
    std::string plain;
    if (!Inside(path, plain)) return FileLayer::Status(path, info);
    // A temporary handle that never enters handles_, so that Describe can serve both Status and
    // StatusOf.
    Handle look;
    if (const auto file = files_.find(plain); file != files_.end()) {
        look.content = file->second;
    } else if (!folders_.count(plain)) {
        return Fail(NotFound(plain));
    }
    Describe(look, info);
    return 0;
}

int MemoryFolder::LinkStatus(const std::string& path, struct stat& info) {
    std::string plain;
    if (!Inside(path, plain)) return FileLayer::LinkStatus(path, info);
    // This tree holds no symbolic links, so the link's status is the status of the name itself.
    return Status(plain, info);
}

int MemoryFolder::ReadLink(const std::string& path, std::string& target) {
    std::string plain;
    if (!Inside(path, plain)) return FileLayer::ReadLink(path, target);
    // EINVAL is what readlink gives for a name that exists but is not a link.
    if (files_.count(plain) || folders_.count(plain)) return Fail(EINVAL);
    return Fail(NotFound(plain));
}

int MemoryFolder::ListFolder(const std::string& path, std::vector<std::string>& names) {
    std::string plain;
    if (!Inside(path, plain)) return FileLayer::ListFolder(path, names);
    if (!folders_.count(plain)) return Fail(files_.count(plain) ? ENOTDIR : NotFound(plain));
    // The closing slash keeps neighbours out: listing "/data/a" must not pick up "/data/ab".
    const std::string prefix = plain + "/";
    // Names below the folder sort together, right after it; only those without a further "/" are
    // its own.
    auto take = [&](std::string_view name) {
        if (!name.starts_with(prefix)) return false;
        const std::string_view rest = name.substr(prefix.size());
        if (rest.find('/') == std::string_view::npos) names.emplace_back(rest);
        return true;
    };
    // The scan stops at the first name outside the folder. When listing "/data", "/data/s/1" is
    // left out but does not stop it.
    for (auto it = files_.lower_bound(prefix); it != files_.end() && take(it->first); ++it) {
    }
    // Subfolders are appended after the files, so the combined list is not sorted as a whole.
    for (auto it = folders_.lower_bound(prefix); it != folders_.end() && take(*it); ++it) {
    }
    return 0;
}

// ---- descriptors ---------------------------------------------------------------------------

int MemoryFolder::SetMode(int fd, mode_t mode) {
    Handle* handle = HandleOf(fd);
    if (!handle) return FileLayer::SetMode(fd, mode);
    // For a folder the call succeeds without storing anything.
    if (handle->content) handle->content->mode = mode & 07777;
    return 0;
}

ssize_t MemoryFolder::Write(int fd, const void* data, std::size_t size) {
    Handle* handle = HandleOf(fd);
    if (!handle) return FileLayer::Write(fd, data, size);
    if (!handle->content || !handle->writable) return Fail(EBADF);
    const ssize_t written = WriteContent(*handle->content, data, size, handle->offset);
    // A failed write leaves the offset where it was, so the caller can try again from the same
    // place.
    if (written > 0) handle->offset += written;
    return written;
}

int MemoryFolder::WriteDeferred(int fd, DeferredBytesPtr bytes) {
    Handle* handle = HandleOf(fd);
    if (!handle) return FileLayer::WriteDeferred(fd, std::move(bytes));
    if (!handle->content || !handle->writable) return Fail(EBADF);
    Content& content = *handle->content;
    // Kept unmade only as the whole of a file written from its start, the way the durable write
    // fills its temp file; anything else is an ordinary write of the made bytes.
    if (handle->offset != 0 || content.pending || !content.bytes.empty())
        return FileLayer::WriteDeferred(fd, std::move(bytes));
    // The size must be read before the pointer is moved away. The offset ends up where an ordinary
    // write of these bytes would leave it.
    handle->offset = static_cast<off_t>(bytes->Size());
    content.pending = std::move(bytes);
    content.writtenAt = NowMicros();
    return 0;
}

ssize_t MemoryFolder::WriteAt(int fd, const void* data, std::size_t size, off_t offset) {
    Handle* handle = HandleOf(fd);
    if (!handle) return FileLayer::WriteAt(fd, data, size, offset);
    if (!handle->content || !handle->writable) return Fail(EBADF);
    return WriteContent(*handle->content, data, size, offset);
}

ssize_t MemoryFolder::ReadAt(int fd, void* data, std::size_t size, off_t offset) {
    Handle* handle = HandleOf(fd);
    if (!handle) return FileLayer::ReadAt(fd, data, size, offset);
    if (!handle->content) return Fail(EISDIR);
    if (!handle->readable) return Fail(EBADF);
    if (offset < 0) return Fail(EINVAL);
    // The first read of a deferred file makes its bytes here, so a failure to make them shows up
    // as a read error, EIO.
    if (const int error = Settle(*handle->content)) return Fail(error);
    const std::vector<std::uint8_t>& bytes = handle->content->bytes;
    const std::size_t at = static_cast<std::size_t>(offset);
    if (at >= bytes.size()) return 0;
    // Reading 8 bytes at offset 6 of a 10-byte file gives 4; at offset 10 the test above gives 0,
    // the end of the file.
    const std::size_t got = std::min(size, bytes.size() - at);
    std::memcpy(data, bytes.data() + at, got);
    return static_cast<ssize_t>(got);
}

ssize_t MemoryFolder::Read(int fd, void* data, std::size_t size) {
    Handle* handle = HandleOf(fd);
    if (!handle) return FileLayer::Read(fd, data, size);
    // ReadAt does the checks and the copying; only the bytes really read move the offset.
    const ssize_t got = ReadAt(fd, data, size, handle->offset);
    if (got > 0) handle->offset += got;
    return got;
}

int MemoryFolder::Truncate(int fd, off_t size) {
    Handle* handle = HandleOf(fd);
    if (!handle) return FileLayer::Truncate(fd, size);
    if (!handle->content || !handle->writable || size < 0) return Fail(EINVAL);
    // Cutting to nothing needs no old bytes, so deferred ones are dropped unmade. For other sizes
    // they are made first, as part of them stays.
    if (size == 0) {
        handle->content->pending.reset();
    } else if (const int error = Settle(*handle->content)) {
        return Fail(error);
    }
    // Growing adds zeros. The handle's offset is not moved.
    handle->content->bytes.resize(static_cast<std::size_t>(size));
    handle->content->writtenAt = NowMicros();
    return 0;
}

// Does not block: a lock held through another handle gives EWOULDBLOCK at once, which FolderLock
// turns into its "in use" message. Asking again through the handle that holds the lock succeeds.
int MemoryFolder::Lock(int fd) {
    Handle* handle = HandleOf(fd);
    if (!handle) return FileLayer::Lock(fd);
    // As flock: the lock belongs to the open descriptor, and another one on the same file waits.
    if (handle->content)
        for (const auto& [other, held] : handles_)
            if (other != fd && held.locked && held.content == handle->content) return Fail(EWOULDBLOCK);
    handle->locked = true;
    return 0;
}

int MemoryFolder::StatusOf(int fd, struct stat& info) {
    const Handle* handle = HandleOf(fd);
    if (!handle) return FileLayer::StatusOf(fd, info);
    Describe(*handle, info);
    return 0;
}

int MemoryFolder::Sync(int fd) {
    // Content in memory has nothing to flush, so a known handle just succeeds.
    return HandleOf(fd) ? 0 : FileLayer::Sync(fd);
}

int MemoryFolder::Close(int fd) {
    // Erasing the handle also drops its lock and its share of the content, and frees the number
    // for NewHandle to give out again.
    return handles_.erase(fd) ? 0 : FileLayer::Close(fd);
}

}  // namespace platform
