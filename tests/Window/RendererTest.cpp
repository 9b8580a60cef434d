// The renderer's pixels, drawn offscreen from a scene built here: letterbox bars, slider and image
// fills, hidden panels, rich-text colours, the selection outline, scroll-view clipping, and the
// Chinese glyphs the atlas must hold so no text is drawn as boxes.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>

#include <filesystem>
#include <functional>

#include "Engine/LoopFixture.h"
#include "Engine/Texture.h"
#include "Window/Window.h"

namespace {

using engine::Json;

struct Rgba {
    int r, g, b, a;
};

struct Frame {
    window::FramePixels pixels;
    Rgba At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * pixels.width + x) * 4;
        return {pixels.rgba[i], pixels.rgba[i + 1], pixels.rgba[i + 2], pixels.rgba[i + 3]};
    }
    // True when some pixel of the window rectangle satisfies `test`.
    bool Any(int x0, int y0, int x1, int y1, const std::function<bool(Rgba)>& test) const {
        for (int y = std::max(0, y0); y < std::min(y1, pixels.height); ++y)
            for (int x = std::max(0, x0); x < std::min(x1, pixels.width); ++x)
                if (test(At(x, y))) return true;
        return false;
    }
};

bool Near(Rgba p, int r, int g, int b, int tolerance = 3) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

::testing::AssertionResult IsColour(Rgba p, int r, int g, int b) {
    if (Near(p, r, g, b)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel is (" << p.r << ", " << p.g << ", " << p.b << "), wanted ("
                                         << r << ", " << g << ", " << b << ")";
}

constexpr const char* kScene = R"({
    "name": "Proof",
    "controls": [
        {"name": "Back", "kind": "panel", "rect": [0, 0, 720, 1280], "color": "#203040"},
        {"name": "Title", "kind": "label", "rect": [20, 20, 680, 60], "text": "幽暗要塞", "size": 48, "align": "center"},
        {"name": "Rich", "kind": "label", "rect": [20, 100, 680, 120], "size": 40,
         "text": "普通文字<color=red>红色的字红色的字</color=red>普通"},
        {"name": "Go", "kind": "button", "rect": [200, 260, 320, 100], "text": "开始战斗", "color": "#3060A0", "size": 40},
        {"name": "Off", "kind": "button", "rect": [200, 380, 320, 80], "text": "不能按", "color": "#3060A0",
         "interactable": false},
        {"name": "Bar", "kind": "slider", "rect": [100, 500, 520, 40], "value": 0.5, "fill": "#20C040", "back": "#402020"},
        {"name": "Icon", "kind": "image", "rect": [300, 580, 120, 120], "fill": 0.5, "color": "#FFFF00"},
        {"name": "Across", "kind": "image", "rect": [460, 580, 200, 40], "fill": 0.25, "fillMethod": "horizontal",
         "color": "#00FFFF"},
        {"name": "Secret", "kind": "panel", "rect": [0, 720, 720, 60], "color": "#FF00FF", "shown": false},
        {"name": "View", "kind": "scrollview", "rect": [20, 800, 640, 300], "scrollbar": "ViewBar",
         "children": [{"name": "Log", "kind": "label", "rect": [0, 0, 640, 40], "size": 32}]},
        {"name": "ViewBar", "kind": "scrollbar", "rect": [670, 800, 16, 300], "value": 1}
    ]
})";

class RendererDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixture.AddScene(0, Json::parse(kScene));
        fixture.Start(0);
        scene = fixture.loop->CurrentScene();
        std::string log;
        for (int i = 1; i <= 60; ++i)
            log += "<color=orange>第" + std::to_string(i) + "行</color=orange> 怪物攻击玩家\n";
        Find<engine::Label>("Log").SetText(log);
    }

    template <class T>
    T& Find(const char* name) {
        auto* control = dynamic_cast<T*>(scene->FindControl(name));
        if (!control) throw std::runtime_error(std::string("no control ") + name);
        return *control;
    }

    Frame Draw(window::WindowHost& host) {
        host.Draw(*fixture.loop);
        return Frame{host.ReadFrame()};
    }

    static window::WindowOptions Offscreen(int width, int height) {
        window::WindowOptions options;
        options.width = width;
        options.height = height;
        options.offscreen = true;
        return options;
    }

    enginetest::LoopFixture fixture;
    engine::Scene* scene = nullptr;
};

TEST_F(RendererDrawTest, LetterboxBarsFrameTheCanvasInAWideOrTallWindow) {
    struct Case {
        const char* name;
        int width, height;
        int barEnd, canvasEnd;  // along the axis that has bars
        bool wide;
    };
    // 720 x 1280 into 1000 x 500: scale 0.390625, canvas 281.25 wide from x = 359.375.
    // 720 x 1280 into 500 x 1200: scale 0.6944, canvas 888.9 high from y = 155.6.
    for (const Case& c :
         {Case{"wide", 1000, 500, 359, 640, true}, Case{"tall", 500, 1200, 155, 1044, false}}) {
        SCOPED_TRACE(c.name);
        window::WindowHost host(Offscreen(c.width, c.height));
        const Frame frame = Draw(host);
        ASSERT_EQ(frame.pixels.width, c.width);
        ASSERT_EQ(frame.pixels.height, c.height);
        // A point of the background panel ("Back", #203040) near the canvas's left or top edge.
        auto at = [&](int along) { return c.wide ? frame.At(along, c.height - 5) : frame.At(5, along); };
        EXPECT_TRUE(IsColour(at(c.barEnd - 2), 6, 6, 8)) << "bar before the canvas";
        EXPECT_TRUE(IsColour(at(c.barEnd + 2), 0x20, 0x30, 0x40)) << "canvas just inside its first edge";
        EXPECT_TRUE(IsColour(at(c.canvasEnd - 2), 0x20, 0x30, 0x40)) << "canvas just inside its far edge";
        EXPECT_TRUE(IsColour(at(c.canvasEnd + 2), 6, 6, 8)) << "bar after the canvas";
        EXPECT_TRUE(IsColour(frame.At(3, 3), 6, 6, 8)) << "a corner is always a bar";
    }
}

TEST_F(RendererDrawTest, FillsHiddenPanelsAndRichTextShowAsTheyShould) {
    window::WindowHost host(Offscreen(720, 1280));
    const Frame frame = Draw(host);

    // Slider at 0.5 over x 100..620: fill in the left half, background in the right.
    EXPECT_TRUE(IsColour(frame.At(120, 520), 0x20, 0xC0, 0x40));
    EXPECT_TRUE(IsColour(frame.At(350, 520), 0x20, 0xC0, 0x40));
    EXPECT_TRUE(IsColour(frame.At(370, 520), 0x40, 0x20, 0x20));
    EXPECT_TRUE(IsColour(frame.At(600, 520), 0x40, 0x20, 0x20));

    // Image filled to 0.5 from the bottom (y 580..700), and one filled to 0.25 from the left.
    EXPECT_TRUE(IsColour(frame.At(360, 690), 255, 255, 0));
    EXPECT_TRUE(IsColour(frame.At(360, 645), 255, 255, 0));
    EXPECT_TRUE(IsColour(frame.At(360, 635), 0x20, 0x30, 0x40));
    EXPECT_TRUE(IsColour(frame.At(470, 600), 0, 255, 255));
    EXPECT_TRUE(IsColour(frame.At(520, 600), 0x20, 0x30, 0x40));

    // The hidden panel's magenta appears nowhere.
    EXPECT_FALSE(frame.Any(0, 0, 720, 1280, [](Rgba p) { return Near(p, 255, 0, 255, 10); }));

    // The red run is drawn red inside the label's box, after the plain words; the plain words white.
    const auto red = [](Rgba p) { return p.r > 200 && p.g < 60 && p.b < 60; };
    EXPECT_TRUE(frame.Any(20, 100, 700, 220, red));
    EXPECT_FALSE(frame.Any(20, 100, 150, 220, red)) << "the first four characters are plain";
    EXPECT_TRUE(frame.Any(20, 100, 150, 220, [](Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; }));
    EXPECT_FALSE(frame.Any(0, 230, 720, 800, red)) << "no red outside the label";

    // Buttons: the enabled one in its colour, the disabled one washed out.
    EXPECT_TRUE(IsColour(frame.At(215, 275), 0x30, 0x60, 0xA0));
    EXPECT_FALSE(Near(frame.At(215, 395), 0x30, 0x60, 0xA0, 10));
    EXPECT_TRUE(frame.Any(200, 260, 520, 360, [](Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; }))
        << "the caption is drawn";

    // The scroll view clips its 60-line log: nothing of it between the view and the canvas's end.
    EXPECT_TRUE(frame.Any(20, 800, 660, 1100, [](Rgba p) { return p.r > 200 && p.b < 60; }))
        << "orange line numbers";
    EXPECT_FALSE(frame.Any(0, 1102, 720, 1280, [](Rgba p) { return !Near(p, 0x20, 0x30, 0x40); }));
}

TEST_F(RendererDrawTest, TheAtlasHoldsTheChineseGlyphsInUseAndNoMore) {
    window::WindowHost host(Offscreen(540, 960));
    Draw(host);
    const ImFont* font = host.Font();
    ASSERT_NE(font, nullptr);
    for (char32_t c : std::u32string(U"幽暗要塞普通文字红色的开始战斗不能按第行怪物攻击玩家"))
        EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
            << "U+" << std::hex << static_cast<int>(c);
    // Only the texts in use are rasterised, which keeps start-up fast.
    EXPECT_EQ(font->FindGlyphNoFallback(static_cast<ImWchar>(U'龘')), nullptr);

    // A text that brings new glyphs gets them before the very frame that draws it.
    Find<engine::Label>("Title").SetText("龘龍");
    Draw(host);
    EXPECT_NE(host.Font()->FindGlyphNoFallback(static_cast<ImWchar>(U'龘')), nullptr);
    EXPECT_NE(host.Font()->FindGlyphNoFallback(static_cast<ImWchar>(U'龍')), nullptr);
}

TEST_F(RendererDrawTest, TheSelectedButtonIsOutlined) {
    window::WindowHost host(Offscreen(720, 1280));
    const auto light = [](Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    // Along the top edge of "Go", away from its caption.
    EXPECT_FALSE(Draw(host).Any(240, 258, 300, 263, light));
    ASSERT_TRUE(fixture.loop->Press(Find<engine::Button>("Go")));
    EXPECT_TRUE(Draw(host).Any(240, 258, 300, 263, light));
    fixture.loop->PressNothing();
    EXPECT_FALSE(Draw(host).Any(240, 258, 300, 263, light));
}

TEST_F(RendererDrawTest, PicturesAreDrawnTintedAndCut) {
    auto texture = std::make_shared<engine::Texture>();
    texture->width = 2;
    texture->height = 2;
    texture->id = 987654;
    texture->rgba = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    auto& icon = Find<engine::Image>("Icon");
    icon.SetPicture(engine::MakeSprite(texture, {0, 0, 2, 2}, 0.5f, 0.5f));
    icon.SetColor({1, 0, 0, 1});
    icon.SetFillAmount(1);
    window::WindowHost host(Offscreen(720, 1280));
    const Frame whole = Draw(host);
    EXPECT_TRUE(IsColour(whole.At(360, 600), 255, 0, 0));  // white picture tinted red
    EXPECT_TRUE(IsColour(whole.At(360, 690), 255, 0, 0));
    icon.SetFillAmount(NAN);
    const Frame none = Draw(host);
    EXPECT_TRUE(IsColour(none.At(360, 600), 0x20, 0x30, 0x40));
    EXPECT_TRUE(IsColour(none.At(360, 690), 0x20, 0x30, 0x40));
}

TEST_F(RendererDrawTest, AButtonsPictureLiesUnderItsCaptionAndDimsWhenDisabled) {
    auto texture = std::make_shared<engine::Texture>();
    texture->width = 1;
    texture->height = 1;
    texture->id = 987655;
    texture->rgba = {0, 200, 0, 255};
    auto& off = Find<engine::Button>("Off");  // [200, 380, 320, 80], caption in the middle
    off.SetPicture(engine::MakeSprite(texture, {0, 0, 1, 1}, 0.5f, 0.5f));
    window::WindowHost host(Offscreen(720, 1280));
    const Frame disabled = Draw(host);
    off.SetInteractable(true);
    const Frame enabled = Draw(host);
    EXPECT_TRUE(IsColour(enabled.At(215, 395), 0, 200, 0)) << "the picture covers the button";
    const Rgba dim = disabled.At(215, 395);
    EXPECT_LT(dim.g, 200) << "a disabled button's picture is dimmed";
    EXPECT_GT(dim.g, dim.r) << "and still the picture's colour";
    EXPECT_TRUE(enabled.Any(300, 400, 420, 440, [](Rgba p) { return p.r > 200 && p.b > 200; }))
        << "the caption is drawn over the picture";
}

TEST_F(RendererDrawTest, ALabelInsideADisabledButtonFadesAsItsCaptionWould) {
    // A button whose text is a label of its own (as the skill screen's act button is), in white
    // and in a rich-text colour.
    auto& off = Find<engine::Button>("Off");  // [200, 380, 320, 80]
    off.SetText("");
    auto label = std::make_unique<engine::Label>("OffText");
    label->SetRect({0, 16, 320, 48});
    label->fontSize = 40;
    label->align = engine::TextAlign::Center;
    label->SetText("装备<color=#FFFF00>装备</color=#FFFF00>");
    off.Adopt(std::move(label));
    const auto white = [](Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    const auto yellow = [](Rgba p) { return p.r > 200 && p.g > 200 && p.b < 60; };
    window::WindowHost host(Offscreen(720, 1280));
    const Frame disabled = Draw(host);
    EXPECT_FALSE(disabled.Any(200, 380, 520, 460, white)) << "the label fades with its button";
    EXPECT_FALSE(disabled.Any(200, 380, 520, 460, yellow)) << "coloured runs too";
    off.SetInteractable(true);
    const Frame enabled = Draw(host);
    EXPECT_TRUE(enabled.Any(200, 380, 520, 460, white));
    EXPECT_TRUE(enabled.Any(200, 380, 520, 460, yellow));
}

TEST_F(RendererDrawTest, AFrameIsWrittenAsAPng) {
    fixture.loop->Press(Find<engine::Button>("Go"));
    window::WindowHost host(Offscreen(540, 960));
    Draw(host);
    const std::string path = ::testing::TempDir() + "gloomhold_renderer_proof.png";
    host.SavePng(path);
    const auto texture = engine::LoadTextureFile(path);
    EXPECT_EQ(texture->width, 540);
    EXPECT_EQ(texture->height, 960);
    std::printf("renderer proof picture: %s\n", path.c_str());
}

}  // namespace
