#pragma once
// Bytes from a text and a whole file as text, through the file layer of this thread (on disk or in
// memory, whichever the test put in place).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Files.h"

namespace platform::testsupport {

inline std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

inline std::string ReadText(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace platform::testsupport
