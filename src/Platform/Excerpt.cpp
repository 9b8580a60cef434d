#include "Platform/Excerpt.h"

namespace platform {

namespace {

// The longest prefix of at most `limit` bytes that ends on a character boundary.
std::string_view Head(std::string_view text, std::size_t limit) {
    std::size_t end = limit;
    // Step back over continuation bytes (10xxxxxx) so no character is split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

}  // namespace

std::string Shortened(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    std::string out(Head(text, limit));
    out += "…";
    return out;
}

std::string QuotedExcerpt(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return "\"" + std::string(text) + "\"";
    return "\"" + Shortened(text, limit) + "\" (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace platform
