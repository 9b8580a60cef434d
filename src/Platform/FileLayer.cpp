#include "Platform/FileLayer.h"

#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int FileLayer::CreateTemp(std::string& pattern) {
    return ::mkostemp(pattern.data(), O_CLOEXEC);
}

int FileLayer::OpenFolder(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int FileLayer::MakeFolder(const std::string& path, mode_t mode) {
    return ::mkdir(path.c_str(), mode);
}

int FileLayer::SetMode(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

ssize_t FileLayer::Write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

int FileLayer::Sync(int fd) {
    return ::fsync(fd);
}

int FileLayer::Close(int fd) {
    return ::close(fd);
}

int FileLayer::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int FileLayer::Link(const std::string& from, const std::string& to) {
    return ::link(from.c_str(), to.c_str());
}

int FileLayer::Remove(const std::string& path) {
    return ::unlink(path.c_str());
}

FileLayer& FileLayer::System() {
    static FileLayer system;
    return system;
}

FileLayer*& FileLayer::Installed() {
    thread_local FileLayer* installed = nullptr;
    return installed;
}

FileLayer& FileLayer::Current() {
    FileLayer* installed = Installed();
    return installed ? *installed : System();
}

ScopedFileLayer::ScopedFileLayer(FileLayer& layer) : previous_(FileLayer::Installed()) {
    FileLayer::Installed() = &layer;
}

ScopedFileLayer::~ScopedFileLayer() {
    FileLayer::Installed() = previous_;
}

}  // namespace platform
