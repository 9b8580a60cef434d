// Every shipped layout stays readable at the default window (540 x 960 for a 720 x 1280 canvas, so a
// quarter smaller): no text is set smaller than about 14 pixels on screen, and the coloured names the
// screens put on dark buttons and panels (a monster's by its kind, an item's by its grade) stand out
// from what lies under them by at least 3:1, as relative luminance measures contrast. The background
// is worked out from the layout itself: the colours of the controls around the text, laid one over
// the other, and where a picture lies under it, the picture's average colour beneath the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Color.h"
#include "Engine/Texture.h"
#include "Game/GlobalData.h"
#include "Game/ItemShow.h"
#include "Platform/Json.h"
#include "Screens/MonsterLook.h"

namespace {

using engine::Color;
using platform::Json;

// Canvas units: 19 x 0.75 is just over 14 pixels.
constexpr double kSmallestTextSize = 19;
constexpr double kLeastContrast = 3;
// What the engine gives a label, a button and its caption that the layout leaves out.
constexpr double kDefaultTextSize = 28;
constexpr Color kDefaultButtonColor{0.25f, 0.25f, 0.3f, 1};

const std::string kAssetFolder = std::string(GLOOMHOLD_SOURCE_DIR) + "/assets";

Json ReadLayout(const std::string& file) {
    std::ifstream in(kAssetFolder + "/scenes/" + file);
    return Json::parse(in);
}

std::vector<std::string> LayoutFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(kAssetFolder + "/scenes"))
        if (entry.path().extension() == ".json") files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The control a container copies: written in place or named from the layout's templates.
const Json* TemplateOf(const Json& layout, const Json& control) {
    const auto found = control.find("template");
    if (found == control.end()) return nullptr;
    if (found->is_object()) return &*found;
    const auto& templates = layout.at("templates");
    return &templates.at(found->get<std::string>());
}

// Calls `visit` for every control of the layout, templates' controls included, with the chain of
// controls from the outermost one down to it.
template <class Visit>
void EachControl(const Json& layout, const Json& control, std::vector<const Json*>& chain, Visit& visit) {
    chain.push_back(&control);
    visit(control, chain);
    if (const auto children = control.find("children"); children != control.end())
        for (const Json& child : *children)
            EachControl(layout, child, chain, visit);
    if (const Json* copied = TemplateOf(layout, control)) EachControl(layout, *copied, chain, visit);
    chain.pop_back();
}

template <class Visit>
void EachControl(const Json& layout, Visit visit) {
    std::vector<const Json*> chain;
    for (const Json& control : layout.at("controls"))
        EachControl(layout, control, chain, visit);
}

TEST(ReadableLayouts, NoTextIsSetSmallerThanAbout14PixelsAtTheDefaultWindow) {
    for (const std::string& file : LayoutFiles()) {
        SCOPED_TRACE(file);
        const Json layout = ReadLayout(file);
        int texts = 0;
        EachControl(layout, [&](const Json& control, const std::vector<const Json*>&) {
            const std::string kind = control.value("kind", "");
            if (kind != "label" && kind != "button") return;
            ++texts;
            const double size = control.value("size", kDefaultTextSize);
            EXPECT_GE(size, kSmallestTextSize)
                << control.value("name", "") << " is drawn " << size * 0.75 << " pixels tall";
        });
        EXPECT_GT(texts, 0) << "the walk reached the layout's texts";
    }
}

// ---- contrast ------------------------------------------------------------------------------

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
double Luminance(const Color& c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}
double Contrast(const Color& a, const Color& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color ColorOf(const Json& control, const char* key, Color otherwise) {
    const auto found = control.find(key);
    if (found == control.end()) return otherwise;
    const auto color = engine::ColorByName(found->get<std::string>());
    if (!color) throw std::runtime_error("no colour " + found->get<std::string>());
    return *color;
}

engine::Rect RectOf(const Json& control) {
    const auto found = control.find("rect");
    if (found == control.end()) return {};
    return {(*found)[0].get<float>(), (*found)[1].get<float>(), (*found)[2].get<float>(),
            (*found)[3].get<float>()};
}

// The average colour of the part of a picture stretched over `place` that lies under `under` (both
// in canvas units, the same origin).
Color AverageUnder(const engine::Texture& picture, const engine::Rect& place, const engine::Rect& under) {
    const auto column = [&](float x) {
        return std::clamp(static_cast<int>((x - place.x) / place.w * picture.width), 0, picture.width);
    };
    const auto row = [&](float y) {
        return std::clamp(static_cast<int>((y - place.y) / place.h * picture.height), 0, picture.height);
    };
    const int left = column(under.x), right = column(under.x + under.w);
    const int top = row(under.y), bottom = row(under.y + under.h);
    double sum[3] = {0, 0, 0};
    int pixels = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * picture.width + x) * 4;
            for (int k = 0; k < 3; ++k)
                sum[k] += picture.rgba[at + k] / 255.0;
            ++pixels;
        }
    }
    if (pixels == 0) throw std::runtime_error("the text lies outside the picture " + picture.location);
    return {static_cast<float>(sum[0] / pixels), static_cast<float>(sum[1] / pixels),
            static_cast<float>(sum[2] / pixels), 1};
}

Color Over(const Color& top, const Color& under) {
    const auto mix = [&](float a, float b) { return a * top.a + b * (1 - top.a); };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 1};
}

// What lies under the last control of `chain`: the controls around it painted from the outermost in,
// over a black window. `picture`, when given, is the one a screen puts on the innermost control that
// carries a picture in place of the layout's.
Color BackgroundOf(const Json& layout, const std::vector<const Json*>& chain,
                   const std::optional<std::string>& picture) {
    std::vector<engine::Rect> places;  // canvas rects, outermost first
    for (const Json* control : chain) {
        engine::Rect rect = RectOf(*control);
        if (!places.empty()) {
            rect.x += places.back().x;
            rect.y += places.back().y;
        }
        places.push_back(rect);
    }
    const std::size_t text = chain.size() - 1;
    std::size_t lastPictured = chain.size();
    for (std::size_t i = 0; i < text; ++i)
        if (chain[i]->contains("picture")) lastPictured = i;

    Color background = engine::colors::kBlack;
    for (std::size_t i = 0; i < text; ++i) {
        const Json& control = *chain[i];
        const std::string kind = control.value("kind", "");
        if (kind != "panel" && kind != "image" && kind != "button") continue;
        const Color otherwise = kind == "button"  ? kDefaultButtonColor
                                : kind == "image" ? engine::colors::kWhite
                                                  : engine::colors::kClear;
        const Color tint = ColorOf(control, "color", otherwise);
        if (!control.contains("picture")) {
            background = Over(tint, background);
            continue;
        }
        std::string name = i == lastPictured && picture ? *picture : control.at("picture").get<std::string>();
        if (const auto images = layout.find("images"); images != layout.end() && images->contains(name))
            name = images->at(name).get<std::string>();
        const auto texture = engine::LoadTextureFile(kAssetFolder + "/" + name);
        const Color seen = AverageUnder(*texture, places[i], places[text]);
        background = Over({seen.r * tint.r, seen.g * tint.g, seen.b * tint.b, tint.a}, background);
    }
    return background;
}

struct NamedColor {
    std::string name;
    Color color;
};

// A monster's name, by its kind (the main screen's groups, the fight's panels).
std::vector<NamedColor> MonsterNameColours() {
    return {{"grey prefix", GlobalData::GrayColor()},          {"white prefix", engine::colors::kWhite},
            {"blue prefix", GlobalData::BlueColor()},          {"yellow prefix", screens::kMonsterYellow},
            {"orange, a champion", GlobalData::OrangeColor()}, {"red, a boss", GlobalData::RedColor()}};
}

// An item's name, by its grade (the lists of items).
std::vector<NamedColor> GradeColours() {
    std::vector<NamedColor> colours;
    for (int grade = 0; grade <= 3; ++grade) {
        const std::string name(ItemShow::GradeColor(grade));
        colours.push_back({"grade " + std::to_string(grade) + ", " + name, *engine::ColorByName(name)});
    }
    return colours;
}

// Colours as rich text names them.
std::vector<NamedColor> NamedColours(std::initializer_list<const char*> names) {
    std::vector<NamedColor> colours;
    for (const char* name : names)
        colours.push_back({name, *engine::ColorByName(name)});
    return colours;
}

TEST(ReadableLayouts, ColouredNamesStandOutFromTheButtonsAndPanelsUnderThem) {
    struct Case {
        const char* file;
        const char* text;                    // the label, as the layout names it
        std::optional<std::string> picture;  // the look a screen puts on the button under it
        std::vector<NamedColor> colours;
    };
    std::vector<NamedColor> groupColours = MonsterNameColours();
    groupColours.push_back({"green, the chosen character", GlobalData::GreenColor()});
    const Case cases[] = {
        {"main.json", "GroupText{i}", "groupOther", groupColours},
        {"main.json", "GroupText{i}", "groupChosen", groupColours},
        {"fight.json", "MonsterName{i}", std::nullopt, MonsterNameColours()},
        {"items.json", "BackpackEntryName", std::nullopt, GradeColours()},
        {"npc.json", "ShopEntryName", std::nullopt, GradeColours()},
        {"npc.json", "WarehouseEntryName", std::nullopt, GradeColours()},
        // An item's description opens with its name in the grade's colour, its affixes in orange.
        {"items.json", "BackpackDescription", std::nullopt, GradeColours()},
        {"npc.json", "ShopDescription", std::nullopt, GradeColours()},
        {"npc.json", "WarehouseDescription", std::nullopt, GradeColours()},
        {"character.json", "Equipmenttext", std::nullopt, GradeColours()},
        {"fight.json", "FigthInfo", std::nullopt, NamedColours({"blue", "red", "orange"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.text + " " + c.picture.value_or(""));
        const Json layout = ReadLayout(c.file);
        std::optional<Color> background;
        EachControl(layout, [&](const Json& control, const std::vector<const Json*>& chain) {
            if (control.value("name", "") == c.text) background = BackgroundOf(layout, chain, c.picture);
        });
        ASSERT_TRUE(background) << "no such text";
        for (const NamedColor& colour : c.colours)
            EXPECT_GE(Contrast(colour.color, *background), kLeastContrast)
                << colour.name << " on " << engine::ColorToText(*background);
    }
}

// The measure itself, on pairs whose ratios are known.
TEST(ReadableLayouts, ContrastIsMeasuredAsRelativeLuminanceGivesIt) {
    struct Case {
        Color a, b;
        double ratio;
    };
    const Case cases[] = {
        {engine::colors::kWhite, engine::colors::kBlack, 21},
        {engine::colors::kBlack, engine::colors::kWhite, 21},
        {{0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, 1},
        {{0.4627f, 0.4627f, 0.4627f, 1}, engine::colors::kWhite, 4.54},  // #767676, the usual 4.5:1 grey
        {{0, 72 / 255.f, 1, 1}, engine::colors::kBlack, 3.37},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Contrast(c.a, c.b), c.ratio, 0.01);
}

}  // namespace
