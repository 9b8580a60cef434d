// Line layout of rich texts, and the per-control cache that extends the combat log by its tail.
#include "Window/RendererTextLayout.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cstring>

#include "Engine/RichText.h"

namespace window {

namespace {

// Text outside every colour tag gets this colour from the parser, which no tag can produce, so a
// run in it is known to lie outside all tags and is drawn in the control's colour.
constexpr engine::Color kBaseMarker{-1, -1, -1, -1};

bool IsSpace(unsigned c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Scripts written without spaces, where a line may break between any two characters.
bool IsWide(unsigned c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool IsOneOf(unsigned c, std::u32string_view set) {
    return set.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

// Punctuation that must not start a line, and brackets that must not end one.
bool NoBreakBefore(unsigned c) {
    return IsOneOf(c, U"，。、；：！？）」』》〉】〕’”…—～％,.;:!?)]}%");
}
bool NoBreakAfter(unsigned c) {
    return IsOneOf(c, U"（「『《〈【〔‘“([{");
}

bool CanBreakBetween(unsigned previous, unsigned c) {
    if (IsSpace(c)) return false;
    if (IsSpace(previous)) return true;
    if (NoBreakBefore(c) || NoBreakAfter(previous)) return false;
    return IsWide(previous) || IsWide(c);
}

// Reads one code point the way ImGui reads it when it draws, so measured and drawn widths agree.
int Decode(const char* s, const char* end, unsigned* c) {
    if (static_cast<unsigned char>(*s) < 0x80) {
        *c = static_cast<unsigned char>(*s);
        return 1;
    }
    const int length = ImTextCharFromUtf8(c, s, end);
    if (*c > IM_UNICODE_CODEPOINT_MAX) *c = IM_UNICODE_CODEPOINT_INVALID;
    return length > 0 ? length : 1;
}

float Advance(const ImFont& font, unsigned c) {
    if (c == '\r') return 0;  // ImGui skips it when it draws
    return font.GetCharAdvance(static_cast<ImWchar>(c));
}

}  // namespace

// ---- TextLayout ----------------------------------------------------------------------------

void TextLayout::LayOut(std::string_view text, const TextStyle& style, const ImFont& font) {
    style_ = style;
    resume_ = {};
    LayOutFrom(text, font);
}

void TextLayout::Extend(std::string_view text, const ImFont& font) {
    LayOutFrom(text, font);
}

void TextLayout::LayOutFrom(std::string_view text, const ImFont& font) {
    lines_.resize(resume_.lines);
    segments_.resize(resume_.segments);
    plain_.resize(resume_.plain);
    paragraph_.clear();

    const std::string_view tail = text.substr(std::min(resume_.source, text.size()));
    lastParsed_ = tail.size();
    std::vector<engine::TextRun> runs;
    if (style_.rich) {
        runs = engine::ParseRichText(tail, kBaseMarker);
    } else if (!tail.empty()) {
        runs.push_back({std::string(tail), kBaseMarker});
    }

    // A valid colour tag never holds a "\n", so the n-th "\n" of the runs is the n-th of the source.
    std::size_t sourceCursor = resume_.source;
    for (const engine::TextRun& run : runs) {
        const bool base = run.color == kBaseMarker;
        for (std::size_t pos = 0;;) {
            const std::size_t newline = run.text.find('\n', pos);
            const std::size_t end = newline == std::string::npos ? run.text.size() : newline;
            if (end > pos) {
                const auto begin = static_cast<std::uint32_t>(plain_.size());
                plain_.append(run.text, pos, end - pos);
                paragraph_.push_back({begin, static_cast<std::uint32_t>(plain_.size()), run.color, base});
            }
            if (newline == std::string::npos) break;
            FinishParagraph(font);
            sourceCursor = text.find('\n', sourceCursor) + 1;
            if (base) resume_ = {sourceCursor, lines_.size(), segments_.size(), plain_.size()};
            pos = newline + 1;
        }
    }
    if (!text.empty()) FinishParagraph(font);
}

void TextLayout::FinishParagraph(const ImFont& font) {
    const float scale = style_.fontSize / font.FontSize;
    const bool wrap = style_.wrapWidth > 0;
    const auto paragraphBegin =
        paragraph_.empty() ? static_cast<std::uint32_t>(plain_.size()) : paragraph_.front().begin;
    const std::uint32_t paragraphEnd = paragraph_.empty() ? paragraphBegin : paragraph_.back().end;
    const char* text = plain_.data();

    std::uint32_t lineStart = paragraphBegin;
    float x = 0;        // pen position from the line's start
    float content = 0;  // end of the last non-space character
    std::uint32_t breakAt = lineStart;
    float xAtBreak = 0, contentAtBreak = 0;
    unsigned previous = 0;
    for (std::uint32_t p = paragraphBegin; p < paragraphEnd;) {
        unsigned c = 0;
        const int length = Decode(text + p, text + paragraphEnd, &c);
        const float advance = Advance(font, c) * scale;
        if (p > lineStart && CanBreakBetween(previous, c)) {
            breakAt = p;
            xAtBreak = x;
            contentAtBreak = content;
        }
        // Spaces may hang past the edge; anything else that does not fit starts a new line, at the
        // last break opportunity when there is one, else right here (a word wider than the line).
        while (wrap && !IsSpace(c) && p > lineStart && x + advance > style_.wrapWidth) {
            if (breakAt > lineStart) {
                EmitLine(lineStart, breakAt, contentAtBreak, font);
                x -= xAtBreak;
                content = std::max(0.f, content - xAtBreak);
                lineStart = breakAt;
            } else {
                EmitLine(lineStart, p, content, font);
                x = 0;
                content = 0;
                lineStart = p;
            }
            breakAt = lineStart;
        }
        x += advance;
        if (!IsSpace(c)) content = x;
        previous = c;
        p += static_cast<std::uint32_t>(length);
    }
    EmitLine(lineStart, paragraphEnd, content, font);
    paragraph_.clear();
}

void TextLayout::EmitLine(std::uint32_t begin, std::uint32_t end, float width, const ImFont& font) {
    const float scale = style_.fontSize / font.FontSize;
    Line line{static_cast<std::uint32_t>(segments_.size()), 0, width};
    float x = 0;
    const char* text = plain_.data();
    for (const Piece& piece : paragraph_) {
        const std::uint32_t b = std::max(piece.begin, begin);
        const std::uint32_t e = std::min(piece.end, end);
        if (b >= e) continue;
        segments_.push_back({b, e, x, piece.color, piece.baseColor});
        for (std::uint32_t p = b; p < e;) {
            unsigned c = 0;
            p += static_cast<std::uint32_t>(Decode(text + p, text + e, &c));
            x += Advance(font, c) * scale;
        }
    }
    line.segmentCount = static_cast<std::uint32_t>(segments_.size()) - line.firstSegment;
    lines_.push_back(line);
}

// ---- TextLayoutCache -----------------------------------------------------------------------

namespace {
// About ten seconds at 60 frames a second: a panel hidden for a moment keeps its texts laid out.
constexpr std::uint64_t kKeepFrames = 600;
}  // namespace

TextLayoutCache::TextLayoutCache(std::function<void(std::string_view)> onNewText)
    : onNewText_(std::move(onNewText)) {}

const TextLayout& TextLayoutCache::Get(const void* owner, std::string_view text, const TextStyle& style,
                                       const ImFont& font, std::uint64_t fontGeneration) {
    auto [it, inserted] = entries_.try_emplace(owner);
    Entry& entry = it->second;
    entry.lastUse = frame_;
    if (!inserted && entry.generation == fontGeneration && entry.layout.Style() == style) {
        const std::size_t known = entry.text.size();
        if (text.size() >= known && std::memcmp(text.data(), entry.text.data(), known) == 0) {
            if (text.size() == known) return entry.layout;
            const std::string_view added = text.substr(known);
            if (onNewText_) onNewText_(added);
            entry.text.append(added);
            entry.layout.Extend(text, font);
            return entry.layout;
        }
    }
    if (onNewText_) onNewText_(text);
    entry.text.assign(text);
    entry.generation = fontGeneration;
    entry.layout.LayOut(text, style, font);
    return entry.layout;
}

void TextLayoutCache::EndFrame() {
    ++frame_;
    std::erase_if(entries_, [&](const auto& item) { return frame_ - item.second.lastUse > kKeepFrames; });
}

}  // namespace window
