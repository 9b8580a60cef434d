// Finding the CJK font and keeping the ImGui atlas down to the glyphs in use.
#include "Window/FontAtlas.h"

#include <fontconfig/fontconfig.h>
#include <imgui_internal.h>
#include <stb_truetype.h>

#include <memory>
#include <stdexcept>

#include "Platform/Files.h"

namespace window {

namespace {

constexpr const char* kChinesePattern = ":lang=zh-cn";

struct FcPatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FcConfigFree {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};

}  // namespace

FontSource FindFontSource(const std::optional<std::string>& fontFile) {
    if (fontFile) {
        if (!platform::FileExists(*fontFile))
            throw std::runtime_error("the font file \"" + *fontFile +
                                     "\" from the [ui] font setting does not exist");
        return {*fontFile, 0};
    }
    std::unique_ptr<FcConfig, FcConfigFree> config(FcInitLoadConfigAndFonts());
    std::unique_ptr<FcPattern, FcPatternFree> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>(kChinesePattern)));
    if (!config || !pattern) throw std::runtime_error("fontconfig could not be started to look for a font");
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, FcPatternFree> match(FcFontMatch(config.get(), pattern.get(), &result));

    // fontconfig always answers with some font; only one that covers Chinese will do, or every label
    // would be drawn as boxes.
    const char* kHint =
        "no Chinese font found: install fonts-wqy-microhei, or name a .ttf/.ttc file in the [ui] font "
        "setting";
    if (!match) throw std::runtime_error(kHint);
    FcLangSet* langs = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetLangSet(match.get(), FC_LANG, 0, &langs) != FcResultMatch ||
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) == FcLangDifferentLang ||
        FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        throw std::runtime_error(kHint);
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    // The upper half of FC_INDEX numbers a named instance of a variable font; the face is the lower.
    return {reinterpret_cast<const char*>(file), index & 0xFFFF};
}

FontAtlas::FontAtlas(FontSource source) : source_(std::move(source)) {
    try {
        data_ = platform::ReadFileBytes(source_.path);
    } catch (const std::exception& e) {
        throw std::runtime_error("the font \"" + source_.path + "\" cannot be read: " + e.what());
    }
    // ImGui asserts on a file it cannot read as a font, so the file is checked here, where a clear
    // error can still be given. (stb_truetype trusts the tables it reads: a font file is trusted input.)
    constexpr std::size_t kFontHeaderSize = 12;
    const int offset =
        data_.size() < kFontHeaderSize ? -1 : stbtt_GetFontOffsetForIndex(data_.data(), source_.index);
    stbtt_fontinfo info;
    if (offset < 0 || !stbtt_InitFont(&info, data_.data(), offset))
        throw std::runtime_error("the font \"" + source_.path +
                                 "\" is not a TrueType/OpenType font with a face " +
                                 std::to_string(source_.index));
}

void FontAtlas::Want(std::string_view text) {
    const char* s = text.data();
    const char* end = s + text.size();
    while (s < end) {
        unsigned int c = 0;
        const int length = ImTextCharFromUtf8(&c, s, end);
        if (length <= 0) break;
        s += length;
        if (c > IM_UNICODE_CODEPOINT_MAX || wanted_.GetBit(c)) continue;
        wanted_.SetBit(c);
        dirty_ = true;
    }
}

void FontAtlas::WantControlTexts(const engine::Control& root) {
    if (auto* label = dynamic_cast<const engine::Label*>(&root)) Want(label->Text());
    if (auto* button = dynamic_cast<const engine::Button*>(&root)) Want(button->Text());
    if (auto* container = dynamic_cast<const engine::Container*>(&root))
        if (const engine::Control* templ = container->Template()) WantControlTexts(*templ);
    for (const auto& child : root.Children())
        WantControlTexts(*child);
}

ImFont* FontAtlas::Build(ImFontAtlas& atlas) {
    ImFontGlyphRangesBuilder builder = wanted_;
    builder.AddRanges(atlas.GetGlyphRangesDefault());
    ranges_.clear();
    builder.BuildRanges(&ranges_);

    atlas.Clear();
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;
    config.FontNo = source_.index;
    // Glyphs are large and scaled down: sub-pixel oversampling would triple the atlas for nothing.
    config.OversampleH = 1;
    config.OversampleV = 1;
    ImFont* font = atlas.AddFontFromMemoryTTF(data_.data(), static_cast<int>(data_.size()), kPixelSize,
                                              &config, ranges_.Data);
    if (!font || !atlas.Build())
        throw std::runtime_error("the font \"" + source_.path + "\" (face " + std::to_string(source_.index) +
                                 ") could not be turned into glyphs");
    dirty_ = false;
    ++generation_;
    return font;
}

}  // namespace window
