#pragma once
// A test's file layer (a failing disk, a folder in memory) in place of the current world's for the
// scope's life; the world's own comes back after.
#include "Platform/FileLayer.h"
#include "Platform/Services.h"

namespace platform::testsupport {

class UsingFiles {
public:
    explicit UsingFiles(FileLayer& layer)
        : services_(Services::Installed("use a test's file layer")), previous_(services_.files) {
        services_.files = &layer;
    }
    ~UsingFiles() { services_.files = previous_; }
    UsingFiles(const UsingFiles&) = delete;
    UsingFiles& operator=(const UsingFiles&) = delete;

private:
    Services& services_;
    FileLayer* previous_;
};

}  // namespace platform::testsupport
