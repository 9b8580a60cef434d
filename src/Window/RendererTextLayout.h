#pragma once
// Texts of labels and button captions laid out in lines, in canvas units: colour runs from the one
// rich-text parser, "\n" breaks, and wrapping that may break between any two Chinese characters but
// keeps closing punctuation on its line. The combat log is one label that grows by appends for a
// whole fight, so a cached layout extends itself by the new tail instead of starting over.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <imgui.h>

#include "Engine/Color.h"

namespace window {

struct TextStyle {
    float fontSize = 28;  // canvas units
    float wrapWidth = 0;  // canvas units; 0 lays every paragraph out as one line
    bool rich = true;
    bool operator==(const TextStyle&) const = default;
};

// Lines are spaced a little wider than the glyphs' own height, so stacked Chinese lines do not touch.
inline constexpr float kLineSpacing = 1.2f;

class TextLayout {
public:
    struct Segment {
        std::uint32_t begin = 0, end = 0;  // bytes of PlainText()
        float x = 0;                       // from the line's start, canvas units
        engine::Color color;
        bool baseColor = true;  // drawn in the control's own colour, whatever it is at the time
    };
    struct Line {
        std::uint32_t firstSegment = 0, segmentCount = 0;
        float width = 0;  // trailing spaces excluded, for alignment
    };

    // Lays `text` out anew.
    void LayOut(std::string_view text, const TextStyle& style, const ImFont& font);
    // `text` starts with the text laid out last; lays out only what follows the last line break that
    // ends outside every colour tag, which gives the same lines as laying out `text` anew.
    void Extend(std::string_view text, const ImFont& font);

    const TextStyle& Style() const { return style_; }
    const std::vector<Line>& Lines() const { return lines_; }
    const Segment* SegmentsOf(const Line& line) const { return segments_.data() + line.firstSegment; }
    const char* PlainText() const { return plain_.data(); }
    float LineHeight() const { return style_.fontSize * kLineSpacing; }
    float Height() const { return static_cast<float>(lines_.size()) * LineHeight(); }
    // Bytes of source text parsed by the last LayOut or Extend (shows the tail-only path).
    std::size_t LastParsedBytes() const { return lastParsed_; }

private:
    struct Piece {
        std::uint32_t begin, end;
        engine::Color color;
        bool baseColor;
    };
    // Where a layout may resume: just after a "\n" with no colour tag open.
    struct Resume {
        std::size_t source = 0;
        std::size_t lines = 0, segments = 0, plain = 0;
    };

    void LayOutFrom(std::string_view text, const ImFont& font);
    void FinishParagraph(const ImFont& font);
    void EmitLine(std::uint32_t begin, std::uint32_t end, float width, const ImFont& font);

    TextStyle style_;
    std::string plain_;
    std::vector<Segment> segments_;
    std::vector<Line> lines_;
    std::vector<Piece> paragraph_;
    Resume resume_;
    std::size_t lastParsed_ = 0;
};

// One layout per control that draws text, kept between frames. A layout is reused while its text,
// style and font build stay the same, and extended when the new text merely extends the old one; the
// text itself is compared, so a new control that happens to reuse a freed one's address never gets
// the old picture.
class TextLayoutCache {
public:
    // Called with every text laid out for the first time (whole or tail), so the font atlas can ask
    // for its glyphs before the frame that draws it.
    explicit TextLayoutCache(std::function<void(std::string_view)> onNewText = {});

    const TextLayout& Get(const void* owner, std::string_view text, const TextStyle& style,
                          const ImFont& font, std::uint64_t fontGeneration);
    // Drops layouts that no frame asked for in a while (controls gone or hidden long).
    void EndFrame();
    void Clear() { entries_.clear(); }
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::string text;
        std::uint64_t generation = 0;
        std::uint64_t lastUse = 0;
        TextLayout layout;
    };
    std::function<void(std::string_view)> onNewText_;
    std::unordered_map<const void*, Entry> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace window
