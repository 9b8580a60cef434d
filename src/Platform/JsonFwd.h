#pragma once
// The game's JSON type by name only, for headers that pass it along without looking inside: the
// full nlohmann header stays with the few files that read or write JSON (Platform/Json.h).
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

}  // namespace platform
