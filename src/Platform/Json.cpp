#include "Platform/Json.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "Platform/Excerpt.h"

namespace platform {

namespace {
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
// Where the text first opens an array or object past the depth limit, or npos. Brackets inside
// strings do not count; the parser judges everything else.
std::size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// Appends until `out` holds more than `limit` bytes; each level writes a bracket before it goes
// deeper, so the recursion is never deeper than the limit.
void AppendExcerpt(std::string& out, const Json& value, std::size_t limit) {
    if (out.size() > limit) return;
    if (value.is_array() || value.is_object()) {
        const bool object = value.is_object();
        out += object ? '{' : '[';
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
            if (!first) out += ',';
            first = false;
            if (object) {
                out += Json(Shortened(it.key(), limit)).dump(-1, ' ', false, Json::error_handler_t::replace);
                out += ':';
            }
            AppendExcerpt(out, *it, limit);
        }
        out += object ? '}' : ']';
        return;
    }
    if (value.is_string()) {
        out += Json(Shortened(value.get_ref<const std::string&>(), limit))
                   .dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    out += value.dump();
}

}  // namespace

const Json* FindMember(const Json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    const Json* loose = nullptr;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == name) return &it.value();
        if (!loose && EqualsIgnoreCase(it.key(), name)) loose = &it.value();
    }
    return loose;
}

Json ParseJson(std::string_view text) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    if (const std::size_t at = TooDeepAt(text); at != std::string_view::npos) {
        throw Json::parse_error::create(
            101, at + 1, "arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth), nullptr);
    }
    return Json::parse(text.begin(), text.end());
}

std::string JsonExcerpt(const Json& value, std::size_t limit) {
    std::string out;
    AppendExcerpt(out, value, limit);
    if (out.size() > limit) out = Shortened(out, limit);
    return out;
}

}  // namespace platform
