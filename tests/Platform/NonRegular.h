#pragma once
// The things that stand where a file of the game belongs and are no regular file: links to the
// devices that read as nothing and as no end, a FIFO, a folder, a socket. Each is planted in a test's
// folder, described as the refusal must name it, and checked afterwards to be exactly as planted.
#include <cstdio>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::testsupport {

struct NonRegularKind {
    const char* name;
    const char* described;  // what the refusal says is there
};

inline const std::vector<NonRegularKind>& NonRegularKinds() {
    static const std::vector<NonRegularKind> kinds = {
        {"link to /dev/null", "is a link to /dev/null, a character device"},
        {"link to /dev/zero", "is a link to /dev/zero, a character device"},
        {"FIFO", "is a FIFO"},
        {"folder", "is a folder"},
        {"socket", "is a socket"},
    };
    return kinds;
}

// What a planted thing is, to tell that nothing replaced or changed it.
struct Planted {
    mode_t type = 0;
    ino_t inode = 0;
    off_t size = 0;
    bool operator==(const Planted&) const = default;
};

inline Planted LookAt(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return {};
    return {static_cast<mode_t>(info.st_mode & S_IFMT), info.st_ino,
            S_ISDIR(info.st_mode) ? 0 : info.st_size};
}

// Plants `kind` at `path`; a socket stays bound while `socketFd` is open. False when it could not.
inline bool Plant(const NonRegularKind& kind, const std::string& path, int& socketFd) {
    const std::string name = kind.name;
    if (name == "link to /dev/null") return ::symlink("/dev/null", path.c_str()) == 0;
    if (name == "link to /dev/zero") return ::symlink("/dev/zero", path.c_str()) == 0;
    if (name == "FIFO") return ::mkfifo(path.c_str(), 0600) == 0;
    if (name == "folder") return ::mkdir(path.c_str(), 0700) == 0;
    socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    return socketFd >= 0 &&
           ::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

}  // namespace platform::testsupport
