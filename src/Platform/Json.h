#pragma once
// The one JSON type of the game: members keep their order, and floats are single precision, so a
// float is written as the shortest text that reads back to the same float, with ".0" on whole
// numbers (30 -> 30.0).
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/JsonFwd.h"

namespace platform {

// Member lookup that ignores ASCII letter case, as the save reader matches members; an exact match
// wins over a case-insensitive one. Returns nullptr when absent or when `object` is not an object.
const Json* FindMember(const Json& object, std::string_view name);

// How deeply a parsed document may nest arrays and objects. Every document of the game stays far
// below it; the limit keeps whatever walks a tree recursively (the writer, a reader, a layout) from
// running out of stack on hostile text.
inline constexpr int kMaxJsonDepth = 128;

// Parses UTF-8 text, skipping a leading byte-order mark. Throws Json::parse_error for text that is not
// JSON, and JsonTooDeep for objects and lists nested deeper than kMaxJsonDepth (or `maxDepth`).
Json ParseJson(std::string_view text);
Json ParseJson(std::string_view text, int maxDepth);

class JsonTooDeep : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value as compact JSON for an error message, cut after about `limit` bytes with "…" (long
// strings inside are cut too). It never walks deeper than it has written, so any depth is safe.
std::string JsonExcerpt(const Json& value, std::size_t limit = 80);

}  // namespace platform
