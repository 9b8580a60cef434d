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
std::size_t TooDeepAt(std::string_view text, int maxDepth) {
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
            if (++depth > maxDepth) return i;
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

namespace {
std::string_view WithoutBom(std::string_view text) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    return text;
}
}  // namespace

Json ParseJson(std::string_view text) {
    return ParseJson(text, kMaxJsonDepth);
}

Json ParseJson(std::string_view text, int maxDepth) {
    text = WithoutBom(text);
    // Checked before the parse: the parser has no limit of its own, and everything that walks the
    // tree afterwards (the writer, the readers, the layout builder) recurses.
    if (const std::size_t at = TooDeepAt(text, maxDepth); at != std::string_view::npos) {
        throw JsonTooDeep("nested deeper than " + std::to_string(maxDepth) + " levels (at byte " +
                          std::to_string(at + 1) + ")");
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
