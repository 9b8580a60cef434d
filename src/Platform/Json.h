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

namespace platform {

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

// Member lookup that ignores ASCII letter case, as the save reader matches members; an exact match
// wins over a case-insensitive one. Returns nullptr when absent or when `object` is not an object.
const Json* FindMember(const Json& object, std::string_view name);

// Parses UTF-8 text, skipping a leading byte-order mark. Throws Json::parse_error.
Json ParseJson(std::string_view text);
// The same, refusing objects and lists nested deeper than `maxDepth` with a JsonTooDeep.
Json ParseJson(std::string_view text, int maxDepth);

class JsonTooDeep : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform
