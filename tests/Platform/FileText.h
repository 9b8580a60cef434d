#pragma once
// Bytes from a text and a whole file as text, through the file layer of this thread (on disk or in
// memory, whichever the test put in place), and deferred bytes that count how often they are made.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/FileLayer.h"
#include "Platform/Files.h"

namespace platform::testsupport {

inline std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

inline std::string ReadText(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The bytes of a text, made on request; `failures` makings throw before one succeeds.
class DeferredText final : public DeferredBytes {
public:
    explicit DeferredText(std::string text, int failures = 0) : text_(std::move(text)), failures_(failures) {}
    std::size_t Size() const override { return text_.size(); }
    std::vector<std::uint8_t> Make() override {
        ++made_;
        if (failures_-- > 0) throw std::runtime_error("the bytes could not be made");
        return Bytes(text_);
    }
    int Made() const { return made_; }

private:
    std::string text_;
    int failures_;
    int made_ = 0;
};

inline std::shared_ptr<DeferredText> Deferred(std::string text, int failures = 0) {
    return std::make_shared<DeferredText>(std::move(text), failures);
}

}  // namespace platform::testsupport
