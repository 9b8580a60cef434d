#pragma once
// A file layer for tests: it records every step of the durable write in order, with the path it
// touched (descriptors are traced back to the file or folder they were opened for), and fails one
// chosen step the way the system would: a full disk, a revoked permission, a failing device, or a
// write that takes only part of its bytes. Below it are the system's calls, or another layer (a
// folder in memory).
#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/FileLayer.h"

namespace platform::testsupport {

enum class Step {
    CreateTemp,
    SetMode,
    Write,
    SyncFile,
    CloseFile,
    Link,
    Rename,
    OpenFolder,
    SyncFolder,
    Remove,
    MakeFolder
};

inline const char* StepName(Step step) {
    switch (step) {
        case Step::CreateTemp:
            return "create";
        case Step::SetMode:
            return "set mode";
        case Step::Write:
            return "write";
        case Step::SyncFile:
            return "sync file";
        case Step::CloseFile:
            return "close";
        case Step::Link:
            return "link";
        case Step::Rename:
            return "rename";
        case Step::OpenFolder:
            return "open folder";
        case Step::SyncFolder:
            return "sync folder";
        case Step::Remove:
            return "remove";
        case Step::MakeFolder:
            return "make folder";
    }
    return "?";
}

struct StepEvent {
    Step step;
    std::string path;    // the file or folder; for a rename or link, the source
    std::string target;  // a rename's or link's destination
};

class FaultyFiles : public FileLayer {
public:
    struct Fault {
        Step step;
        int error = EIO;
        int nth = 1;              // which call of that step fails, counting from 1
        std::size_t shortBy = 0;  // for Write: take all but this many bytes instead of failing
    };

    explicit FaultyFiles(std::optional<Fault> fault = std::nullopt, FileLayer& below = FileLayer::System())
        : fault_(fault), below_(below) {}

    std::vector<StepEvent> events;

    // The steps only, in order.
    std::vector<Step> Steps() const {
        std::vector<Step> steps;
        for (const StepEvent& e : events)
            steps.push_back(e.step);
        return steps;
    }
    // The position of the first event of `step` on a path ending in `suffix`, or -1.
    int IndexOf(Step step, const std::string& suffix = {}) const {
        for (std::size_t i = 0; i < events.size(); ++i)
            if (events[i].step == step && EndsWith(events[i].path, suffix)) return static_cast<int>(i);
        return -1;
    }
    bool Fired() const { return fired_; }

    int CreateTemp(std::string& pattern) override {
        if (Failing(Step::CreateTemp, pattern)) return -1;
        const int fd = below_.CreateTemp(pattern);
        if (fd >= 0) open_[fd] = {pattern, Kind::Written};
        events.back().path = pattern;
        return fd;
    }
    int OpenFolder(const std::string& path) override {
        if (Failing(Step::OpenFolder, path)) return -1;
        const int fd = below_.OpenFolder(path);
        if (fd >= 0) open_[fd] = {path, Kind::Folder};
        return fd;
    }
    int MakeFolder(const std::string& path, mode_t mode) override {
        return Failing(Step::MakeFolder, path) ? -1 : below_.MakeFolder(path, mode);
    }
    int SetMode(int fd, mode_t mode) override {
        return Failing(Step::SetMode, PathOf(fd)) ? -1 : below_.SetMode(fd, mode);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (Failing(Step::Write, PathOf(fd))) {
            if (fault_->shortBy == 0) return -1;
            // Part of the bytes go in; the disk is full from here on.
            const std::size_t part = size > fault_->shortBy ? size - fault_->shortBy : 0;
            fault_ = Fault{Step::Write, fault_->error, nth_ + 1};
            return part == 0 ? (errno = fault_->error, -1) : below_.Write(fd, data, part);
        }
        return below_.Write(fd, data, size);
    }
    int Sync(int fd) override {
        const auto it = open_.find(fd);
        const bool folder = it != open_.end() && it->second.kind == Kind::Folder;
        if (Failing(folder ? Step::SyncFolder : Step::SyncFile, PathOf(fd))) return -1;
        return below_.Sync(fd);
    }
    int Close(int fd) override {
        const auto it = open_.find(fd);
        const bool written = it != open_.end() && it->second.kind == Kind::Written;
        const std::string path = PathOf(fd);
        if (it != open_.end()) open_.erase(it);
        // A folder's or a read file's descriptor is only read; its close is not a step of the write.
        if (!written) return below_.Close(fd);
        if (Failing(Step::CloseFile, path)) {
            below_.Close(fd);
            errno = fault_->error;
            return -1;
        }
        return below_.Close(fd);
    }
    int Rename(const std::string& from, const std::string& to) override {
        return Failing(Step::Rename, from, to) ? -1 : below_.Rename(from, to);
    }
    int Link(const std::string& from, const std::string& to) override {
        return Failing(Step::Link, from, to) ? -1 : below_.Link(from, to);
    }
    int Remove(const std::string& path) override {
        return Failing(Step::Remove, path) ? -1 : below_.Remove(path);
    }

    // Not steps of the write: they go below as they are.
    int Open(const std::string& path, int flags, mode_t mode = 0) override {
        const int fd = below_.Open(path, flags, mode);
        if (fd >= 0) open_[fd] = {path, Kind::Read};
        return fd;
    }
    ssize_t Read(int fd, void* data, std::size_t size) override { return below_.Read(fd, data, size); }
    ssize_t ReadAt(int fd, void* data, std::size_t size, off_t offset) override {
        return below_.ReadAt(fd, data, size, offset);
    }
    ssize_t WriteAt(int fd, const void* data, std::size_t size, off_t offset) override {
        return below_.WriteAt(fd, data, size, offset);
    }
    int Truncate(int fd, off_t size) override { return below_.Truncate(fd, size); }
    int Lock(int fd) override { return below_.Lock(fd); }
    int Status(const std::string& path, struct stat& info) override { return below_.Status(path, info); }
    int StatusOf(int fd, struct stat& info) override { return below_.StatusOf(fd, info); }
    int ListFolder(const std::string& path, std::vector<std::string>& names) override {
        return below_.ListFolder(path, names);
    }
    int RenameNoReplace(const std::string& from, const std::string& to) override {
        return below_.RenameNoReplace(from, to);
    }

private:
    enum class Kind { Written, Folder, Read };
    struct OpenFile {
        std::string path;
        Kind kind = Kind::Written;
    };

    static bool EndsWith(const std::string& text, const std::string& suffix) {
        return text.size() >= suffix.size() &&
               text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
    }
    std::string PathOf(int fd) const {
        const auto it = open_.find(fd);
        return it == open_.end() ? std::string() : it->second.path;
    }
    // Records the step; true (with errno set) when this is the call that fails.
    bool Failing(Step step, const std::string& path, const std::string& target = {}) {
        events.push_back({step, path, target});
        if (!fault_ || fault_->step != step) return false;
        if (++counts_[step] != fault_->nth) return false;
        nth_ = counts_[step];
        fired_ = true;
        errno = fault_->error;
        return true;
    }

    std::optional<Fault> fault_;
    std::map<Step, int> counts_;
    FileLayer& below_;
    std::map<int, OpenFile> open_;
    int nth_ = 0;
    bool fired_ = false;
};

}  // namespace platform::testsupport
