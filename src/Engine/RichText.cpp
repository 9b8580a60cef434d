/*
 * Splits marked-up text into coloured runs with a stack of open colours. ReadTag decides whether a
 * '<' starts a colour tag; ParseRichText buffers literal text and flushes it before a tag changes
 * the stack. StripRichText joins the same runs, so both agree on what is a tag.
 */
#include "Engine/RichText.h"

namespace engine {

namespace {

enum class TagKind { None, Open, Close };

struct Tag {
    TagKind kind = TagKind::None;
    Color color;
    std::size_t length = 0;
};

// Reads a colour tag starting at text[pos] == '<'.
Tag ReadTag(std::string_view text, std::size_t pos) {
    const std::size_t end = text.find('>', pos);
    if (end == std::string_view::npos) return {};
    const std::string_view inner = text.substr(pos + 1, end - pos - 1);
    // Counts both brackets: "<color=red>" is 11, which takes the parser just past the tag.
    const std::size_t length = end - pos + 1;
    constexpr std::string_view kOpen = "color=";
    constexpr std::string_view kClose = "/color";
    if (inner.starts_with(kOpen)) {
        if (auto color = ColorByName(inner.substr(kOpen.size()))) return {TagKind::Open, *color, length};
        return {};
    }
    if (inner == kClose) return {TagKind::Close, {}, length};
    if (inner.starts_with(kClose) && inner.size() > kClose.size() && inner[kClose.size()] == '=') {
        // The name must be a known colour but is not compared with the open one.
        if (ColorByName(inner.substr(kClose.size() + 1))) return {TagKind::Close, {}, length};
    }
    return {};
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    std::vector<Color> stack;
    std::string current;
    auto colorNow = [&] { return stack.empty() ? base : stack.back(); };
    auto flush = [&] {
        if (current.empty()) return;
        // Joins neighbours of equal colour, so an empty tag pair between "a" and "b" still yields
        // one run, "ab".
        if (!runs.empty() && runs.back().color == colorNow()) {
            runs.back().text += current;
        } else {
            runs.push_back({current, colorNow()});
        }
        current.clear();
    };
    for (std::size_t pos = 0; pos < text.size();) {
        if (text[pos] == '<') {
            const Tag tag = ReadTag(text, pos);
            if (tag.kind != TagKind::None) {
                // Must precede the stack change, because flush colours the buffer from the stack's
                // top.
                flush();
                if (tag.kind == TagKind::Open) {
                    stack.push_back(tag.color);
                } else if (!stack.empty()) {
                    stack.pop_back();
                }
                pos += tag.length;
                continue;
            }
        }
        // A '<' that starts no tag is kept alone, so a real tag right after it is still found.
        current += text[pos++];
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string plain;
    for (const TextRun& run : ParseRichText(text, colors::kWhite))
        plain += run.text;
    return plain;
}

}  // namespace engine
