#pragma once
// The save file's value forms, for every record written into it: GUIDs as 8-4-4-4-12 text, dates as
// ISO 8601 with the local offset, absent texts as null. The reader matches members ignoring letter
// case, leaves a missing member at its default, ignores members it does not know, and throws a
// DataError naming the member's path for a value of the wrong kind.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Errors.h"
#include "Platform/Clock.h"
#include "Platform/Guid.h"
#include "Platform/Json.h"

namespace GlobalClass {

using platform::Json;

Json TextToJson(const std::optional<std::string>& text);

class ObjectReader {
public:
    // `path` names the object in messages ("backpackManager.3"); throws unless `object` is an object.
    ObjectReader(const Json& object, std::string path);

    const Json* Find(std::string_view member) const;
    std::string PathOf(std::string_view member) const;
    const std::string& Path() const { return path_; }
    [[noreturn]] void Fail(std::string_view member, const std::string& problem) const;

    void Read(std::string_view member, int& out) const;
    void Read(std::string_view member, float& out) const;
    void Read(std::string_view member, bool& out) const;
    void Read(std::string_view member, std::string& out) const;
    void Read(std::string_view member, std::optional<std::string>& out) const;
    void Read(std::string_view member, platform::Guid& out) const;
    void Read(std::string_view member, platform::DateTime& out) const;
    void Read(std::string_view member, std::optional<std::vector<std::string>>& out) const;

private:
    const Json& object_;
    std::string path_;
};

}  // namespace GlobalClass
