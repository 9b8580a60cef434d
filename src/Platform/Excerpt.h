#pragma once
// Values quoted in error messages are cut to a short excerpt: a message names what was wrong and
// where, and a 50 MB text pasted into it helps nobody (and costs its size again in every copy).
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t kExcerptLength = 80;

// `text` itself when it fits in `limit` bytes, else its first bytes (cut on a UTF-8 character
// boundary) followed by "…".
std::string Shortened(std::string_view text, std::size_t limit = kExcerptLength);

// The text in double quotes for a message; a cut one says how long it was: "abc…" (52428800 bytes).
std::string QuotedExcerpt(std::string_view text, std::size_t limit = kExcerptLength);

}  // namespace platform
