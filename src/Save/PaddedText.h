#pragma once
// A save document's text in a buffer that owns the parser's padding: the JSON parser reads up to
// kPadding bytes past a text's end (never taking them as text), so a text that brings them in its own
// buffer is parsed where it lies instead of being copied first. The padding is part of the buffer
// this type allocates, never the spare room of some other string.
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace GlobalClass {

class PaddedText {
public:
    // The save reader checks that this covers its parser's reach.
    static constexpr std::size_t kPadding = 64;

    // Empty, with its padding like any other. A moved-from one is empty with no buffer at all, fit
    // only to be assigned or destroyed.
    PaddedText() : PaddedText(Room{0}) {}
    PaddedText(PaddedText&& other) noexcept
        : bytes_(std::move(other.bytes_)),
          room_(std::exchange(other.room_, 0)),
          size_(std::exchange(other.size_, 0)) {}
    PaddedText& operator=(PaddedText&& other) noexcept {
        bytes_ = std::move(other.bytes_);
        room_ = std::exchange(other.room_, 0);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }
    // A copy of `text`.
    explicit PaddedText(std::string_view text) : PaddedText(Room{text.size()}) {
        if (!text.empty()) std::memcpy(bytes_.get(), text.data(), text.size());
        Keep(text.size());
    }

    // Room for a text of at most `most` bytes, to be written into Writable() and then kept with
    // Keep(size); until then the text is empty. The room is not cleared: whoever writes it fills it.
    struct Room {
        std::size_t most;
    };
    explicit PaddedText(Room room)
        : bytes_(std::make_unique_for_overwrite<char[]>(room.most + kPadding)), room_(room.most) {
        Keep(0);
    }

    std::span<char> Writable() { return {bytes_.get(), room_}; }
    // The text is the first `size` bytes of the room (at most all of it); the padding after it is
    // cleared, so the parser's look past the text meets nothing left over.
    void Keep(std::size_t size) {
        size_ = size < room_ ? size : room_;
        std::memset(bytes_.get() + size_, 0, kPadding);
    }

    std::string_view View() const { return {bytes_.get(), size_}; }
    const char* Data() const { return bytes_.get(); }
    std::size_t Size() const { return size_; }
    std::string ToString() const { return std::string(View()); }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t room_ = 0;
    std::size_t size_ = 0;
};

}  // namespace GlobalClass
