#pragma once
// How the game's own value types travel through the debug console and layout bindings: an item
// identifier as its 8-4-4-4-12 text.
#include "Engine/Operations.h"
#include "Platform/Guid.h"
#include "Platform/Json.h"

namespace engine {
template <>
struct ArgTraits<platform::Guid> {
    static constexpr ArgType kType = ArgType::String;
    static platform::Guid FromArg(const Arg& v) { return platform::Guid::Parse(std::get<std::string>(v)); }
};
}  // namespace engine

namespace platform {
inline Json ToConsoleJson(const Guid& id) {
    return Json(id.ToString());
}
}  // namespace platform
