#pragma once
// The one CJK font of the window: which file it is (the [ui] font setting, else fontconfig's match for
// Chinese) and which glyphs the ImGui atlas holds. The atlas holds only the glyphs of the texts in use,
// since the whole Chinese range would cost a quarter of a second at start-up; a text with a glyph not
// asked for yet marks the atlas for a rebuild, which the window host does between frames.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "Engine/Controls.h"

namespace window {

struct FontSource {
    std::string path;
    int index = 0;  // the face inside a collection (.ttc)
};

// The set file when there is one (it must exist), else fontconfig's best match for ":lang=zh-cn" when
// that font really covers Chinese. Throws std::runtime_error with a message that says what to do.
FontSource FindFontSource(const std::optional<std::string>& fontFile);

class FontAtlas {
public:
    // Glyphs are rasterised this large and scaled down per label, so one atlas serves every size.
    static constexpr float kPixelSize = 40;

    // Reads the font file once; throws std::runtime_error naming it when it cannot be read.
    explicit FontAtlas(FontSource source);

    // Asks for the glyphs of `text`. A code point asked for once is never asked for again, so a
    // character the font lacks costs one rebuild, not one per frame.
    void Want(std::string_view text);
    // Every label and button text under `root`, container templates included, shown or not.
    void WantControlTexts(const engine::Control& root);
    bool NeedsBuild() const { return dirty_; }

    // Clears `atlas` and fills it with the glyphs asked for so far plus the default Latin range;
    // returns the one font. The previous ImFont of that atlas is gone afterwards.
    ImFont* Build(ImFontAtlas& atlas);
    // Grows on every build: layouts measured with an older build must be measured again.
    std::uint64_t Generation() const { return generation_; }
    const FontSource& Source() const { return source_; }

private:
    FontSource source_;
    std::vector<unsigned char> data_;  // the file's bytes; the atlas borrows them while it builds
    ImFontGlyphRangesBuilder wanted_;
    ImVector<ImWchar> ranges_;  // read by the atlas during Build, so it lives as long as this object
    bool dirty_ = true;
    std::uint64_t generation_ = 0;
};

}  // namespace window
