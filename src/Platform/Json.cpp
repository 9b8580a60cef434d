/*
 * Turns text into the game's Json value and finds members by name with tolerance for letter case.
 * Both parsers drop a leading byte-order mark before nlohmann sees the text.
 */
#include "Platform/Json.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

const Json* FindMember(const Json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    const Json* loose = nullptr;
    // A loose match does not end the loop, since an exact one may follow: in {"Name":1,"name":2},
    // "name" gives 2, while "NAME" gives 1, the first loose match.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == name) return &it.value();
        if (!loose && EqualsIgnoreCase(it.key(), name)) loose = &it.value();
    }
    return loose;
}

namespace {
std::string_view WithoutBom(std::string_view text) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    return text;
}
}  // namespace

Json ParseJson(std::string_view text) {
    text = WithoutBom(text);
    return Json::parse(text.begin(), text.end());
}

Json ParseJson(std::string_view text, int maxDepth) {
    text = WithoutBom(text);
    // The callback sees the depth of every value as it opens; the parse stops at the first too deep.
    const Json::parser_callback_t limit = [maxDepth](int depth, Json::parse_event_t event, Json&) {
        // The outermost value opens at depth 0, so with maxDepth 2 the text [[1]] passes and
        // [[[1]]] throws at its third bracket. Plain values are not limited.
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= maxDepth)
            throw JsonTooDeep("nested deeper than " + std::to_string(maxDepth) + " levels");
        return true;
    };
    return Json::parse(text.begin(), text.end(), limit);
}

}  // namespace platform
