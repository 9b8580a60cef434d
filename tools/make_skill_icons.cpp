// Draws the game's skill icons: each skill's first character on a rounded tile, active skills in
// warm colours and passive ones in cool colours, plus skill0.png, the dim frame of an empty usable
// slot. 128 x 128 RGBA PNGs written into the folder given on the command line:
//
//   make_skill_icons assets/image
//
// The CJK font is the one fontconfig offers for Chinese (wqy-microhei on our machines).
#include <fontconfig/fontconfig.h>
#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 128;

struct Skill {
    int id;
    const char* name;  // as in the skill catalog; the icon shows its first character
    bool active;
};

// The catalog's names and kinds (SkillDataTables.cpp); the tool links the engine only.
constexpr std::array<Skill, 12> kSkills = {{
    {1, "破甲打击", true},
    {2, "盾牌猛击", true},
    {3, "铁壁防御", false},
    {4, "致命一击", true},
    {5, "勇气突袭", true},
    {6, "守护之力", false},
    {7, "战争践踏", true},
    {8, "专注训练", false},
    {9, "嗜血渴望", true},
    {10, "无尽怒火", false},
    {11, "毁灭狂暴", true},
    {12, "剑刃风暴", true},
}};

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Hue in degrees, saturation and value in [0, 1].
Rgb FromHsv(float h, float s, float v) {
    const float c = v * s;
    const float hp = std::fmod(h / 60.f, 6.f);
    const float x = c * (1 - std::fabs(std::fmod(hp, 2.f) - 1));
    Rgb rgb{0, 0, 0};
    if (hp < 1)
        rgb = {c, x, 0};
    else if (hp < 2)
        rgb = {x, c, 0};
    else if (hp < 3)
        rgb = {0, c, x};
    else if (hp < 4)
        rgb = {0, x, c};
    else if (hp < 5)
        rgb = {x, 0, c};
    else
        rgb = {c, 0, x};
    const float m = v - c;
    return {rgb.r + m, rgb.g + m, rgb.b + m};
}

class Canvas {
public:
    Canvas() : pixels_(kSize * kSize * 4, 0) {}

    // Blends `color` with coverage `alpha` over the pixel (straight alpha).
    void Blend(int x, int y, Rgb color, float alpha) {
        if (x < 0 || y < 0 || x >= kSize || y >= kSize || alpha <= 0) return;
        alpha = std::min(alpha, 1.f);
        std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * kSize + x) * 4];
        const float dstA = p[3] / 255.f;
        const float outA = alpha + dstA * (1 - alpha);
        auto channel = [&](std::uint8_t dst, float src) {
            const float value = (src * alpha + dst / 255.f * dstA * (1 - alpha)) / outA;
            return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.f, 1.f) * 255));
        };
        p[0] = channel(p[0], color.r);
        p[1] = channel(p[1], color.g);
        p[2] = channel(p[2], color.b);
        p[3] = static_cast<std::uint8_t>(std::lround(outA * 255));
    }

    void WritePng(const std::string& path) const {
        if (!stbi_write_png(path.c_str(), kSize, kSize, 4, pixels_.data(), kSize * 4))
            throw std::runtime_error(path + ": cannot write the picture");
    }

private:
    std::vector<std::uint8_t> pixels_;
};

// Signed distance from the pixel centre to a rounded square inset by `inset`, negative inside.
float RoundedSquareDistance(int x, int y, float inset, float radius) {
    const float half = kSize / 2.f - inset;
    const float px = std::fabs(x + 0.5f - kSize / 2.f) - (half - radius);
    const float py = std::fabs(y + 0.5f - kSize / 2.f) - (half - radius);
    const float outside = std::hypot(std::max(px, 0.f), std::max(py, 0.f));
    return outside + std::min(std::max(px, py), 0.f) - radius;
}

// A filled rounded tile with a vertical gradient and a thin light frame just inside its edge.
void DrawTile(Canvas& canvas, Rgb top, Rgb bottom, Rgb frame, float opacity) {
    for (int y = 0; y < kSize; ++y) {
        const Rgb fill = Mix(top, bottom, static_cast<float>(y) / (kSize - 1));
        for (int x = 0; x < kSize; ++x) {
            const float d = RoundedSquareDistance(x, y, 4, 20);
            canvas.Blend(x, y, fill, std::clamp(0.5f - d, 0.f, 1.f) * opacity);
            const float ring = std::fabs(RoundedSquareDistance(x, y, 10, 14)) - 1.25f;
            canvas.Blend(x, y, frame, std::clamp(0.5f - ring, 0.f, 1.f) * 0.8f);
        }
    }
}

// The first code point of a UTF-8 text.
int FirstCodePoint(const char* text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    if (s[0] < 0x80) return s[0];
    if ((s[0] & 0xE0) == 0xC0) return ((s[0] & 0x1F) << 6) | (s[1] & 0x3F);
    if ((s[0] & 0xF0) == 0xE0) return ((s[0] & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
    return ((s[0] & 0x07) << 18) | ((s[1] & 0x3F) << 12) | ((s[2] & 0x3F) << 6) | (s[3] & 0x3F);
}

class Font {
public:
    Font() {
        if (!FcInit()) throw std::runtime_error("fontconfig cannot start");
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=zh-cn"));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) throw std::runtime_error("fontconfig offers no font for Chinese");
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
            FcPatternDestroy(match);
            throw std::runtime_error("the Chinese font has no file");
        }
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        path_ = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);

        std::ifstream in(path_, std::ios::binary);
        if (!in) throw std::runtime_error(path_ + ": cannot open the font");
        data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const auto* bytes = reinterpret_cast<const unsigned char*>(data_.data());
        const int offset = stbtt_GetFontOffsetForIndex(bytes, index);
        if (offset < 0 || !stbtt_InitFont(&info_, bytes, offset))
            throw std::runtime_error(path_ + ": not a font stb_truetype can read (face " +
                                     std::to_string(index) + ")");
    }

    const std::string& Path() const { return path_; }

    // Draws one character centred on the canvas, `height` pixels tall, with a soft shadow below.
    void DrawCentred(Canvas& canvas, int codePoint, float height, Rgb color) const {
        if (!stbtt_FindGlyphIndex(&info_, codePoint))
            throw std::runtime_error(path_ + ": no glyph for U+" + std::to_string(codePoint));
        const float scale = stbtt_ScaleForPixelHeight(&info_, height);
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* bitmap =
            stbtt_GetCodepointBitmap(&info_, scale, scale, codePoint, &w, &h, &xoff, &yoff);
        const int left = (kSize - w) / 2;
        const int top = (kSize - h) / 2;
        for (int pass = 0; pass < 2; ++pass) {
            const int shift = pass == 0 ? 3 : 0;
            const Rgb ink = pass == 0 ? Rgb{0, 0, 0} : color;
            const float strength = pass == 0 ? 0.45f : 1.f;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    canvas.Blend(left + x + shift, top + y + shift, ink,
                                 bitmap[y * w + x] / 255.f * strength);
        }
        stbtt_FreeBitmap(bitmap, nullptr);
    }

private:
    std::string path_;
    std::vector<char> data_;
    stbtt_fontinfo info_{};
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    try {
        const Font font;
        std::printf("font: %s\n", font.Path().c_str());

        // The empty slot: a dim, half-transparent frame with nothing on it.
        Canvas empty;
        DrawTile(empty, {0.22f, 0.22f, 0.24f}, {0.12f, 0.12f, 0.13f}, {0.45f, 0.45f, 0.47f}, 0.6f);
        empty.WritePng(folder + "/skill0.png");

        int activeIndex = 0, passiveIndex = 0;
        for (const Skill& skill : kSkills) {
            // Active skills run from crimson to amber, passive ones from teal to indigo, so the two
            // kinds read apart at a glance and neighbours still differ.
            const float hue = skill.active ? 355.f + 6.f * activeIndex++ : 185.f + 15.f * passiveIndex++;
            const Rgb top = FromHsv(std::fmod(hue, 360.f), 0.70f, 0.88f);
            const Rgb bottom = FromHsv(std::fmod(hue + 8.f, 360.f), 0.85f, 0.42f);
            const Rgb frame = FromHsv(std::fmod(hue, 360.f), 0.25f, 1.f);
            Canvas canvas;
            DrawTile(canvas, top, bottom, frame, 1.f);
            font.DrawCentred(canvas, FirstCodePoint(skill.name), 84.f, {1.f, 0.98f, 0.94f});
            canvas.WritePng(folder + "/skill" + std::to_string(skill.id) + ".png");
        }
        std::printf("wrote skill0.png … skill12.png into %s\n", folder.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_skill_icons: %s\n", e.what());
        return 1;
    }
    return 0;
}
