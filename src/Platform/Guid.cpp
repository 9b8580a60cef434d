#include "Platform/Guid.h"

#include <stdexcept>

#include "Platform/Aes.h"

namespace platform {

namespace {

// Positions of the hyphens in the 36-character text, in increasing order.
constexpr std::array<std::size_t, 4> kHyphens = {8, 13, 18, 23};
constexpr std::size_t kTextLength = 36;

}  // namespace

std::string Guid::ToString() const {
    std::string text = ToHex(bytes);
    for (std::size_t hyphen : kHyphens)
        text.insert(hyphen, 1, '-');
    return text;
}

std::uint32_t Guid::FirstWordLittleEndian() const {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

Guid Guid::Parse(std::string_view text) {
    // The error is made only when it is thrown: saves parse hundreds of identifiers.
    auto error = [text] {
        return std::invalid_argument("not a GUID (8-4-4-4-12 hex digits): \"" + std::string(text) + "\"");
    };
    if (text.size() != kTextLength) throw error();
    Guid guid;
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hyphenHere = i == kHyphens[0] || i == kHyphens[1] || i == kHyphens[2] || i == kHyphens[3];
        if (hyphenHere != (text[i] == '-')) throw error();
        if (hyphenHere) continue;
        const int value = HexDigitValue(text[i]);
        if (value < 0) throw error();
        guid.bytes[next / 2] = static_cast<std::uint8_t>((guid.bytes[next / 2] << 4) | value);
        ++next;
    }
    return guid;
}

}  // namespace platform

std::size_t std::hash<platform::Guid>::operator()(const platform::Guid& guid) const noexcept {
    // FNV-1a over the bytes: random ids are already uniform, this only folds them to a size_t.
    std::uint64_t hash = 14695981039346656037ull;
    for (std::uint8_t byte : guid.bytes) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return static_cast<std::size_t>(hash);
}
