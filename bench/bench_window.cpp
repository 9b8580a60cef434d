// The desktop renderer, offscreen: start-up to the first drawn frame, and the frame time of a busy
// screen (about 200 controls) whose combat log holds 2,000 rich-text lines in a scroll view, both
// standing still and growing by a line a frame as it does in a fight.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "Engine/GameLoop.h"
#include "Engine/Layout.h"
#include "Engine/World.h"
#include "Platform/Json.h"
#include "Window/FontAtlas.h"
#include "Window/Window.h"

namespace {

using engine::Json;

constexpr int kLogLines = 2000;

std::string LogLine(int i) {
    switch (i % 3) {
        case 0:
            return "<color=blue>玩家攻击骷髅战士造成" + std::to_string(100 + i % 97) +
                   "点伤害</color=blue>\n";
        case 1:
            return "<color=red>怪物骷髅战士攻击被格挡</color=red>\n";
        default:
            return "<color=orange>技能火球术命中，造成" + std::to_string(300 + i % 53) +
                   "点伤害</color=orange>\n";
    }
}

// A fight-like screen: header texts, bars, a grid of 90 item slots (button, icon, caption) made
// from a template, and the combat log in a scroll view.
Json BusyScreen() {
    Json controls = Json::array();
    controls.push_back(
        {{"name", "Back"}, {"kind", "panel"}, {"rect", {0, 0, 720, 1280}}, {"color", "#1A2230"}});
    for (int i = 0; i < 12; ++i) {
        controls.push_back(
            {{"name", "Info" + std::to_string(i)},
             {"kind", "label"},
             {"rect", {20 + (i % 2) * 350, 20 + (i / 2) * 36, 330, 36}},
             {"text", "生命：" + std::to_string(1000 + i) + " / 2000  <color=orange>等级</color>"}});
    }
    for (int i = 0; i < 6; ++i) {
        controls.push_back({{"name", "Bar" + std::to_string(i)},
                            {"kind", "slider"},
                            {"rect", {20, 250 + i * 30, 680, 20}},
                            {"value", 0.1 * (i + 1)}});
    }
    Json slot = {
        {"name", "Slot"},
        {"kind", "button"},
        {"rect", {0, 0, 64, 64}},
        {"text", "物品"},
        {"size", 20},
        {"children",
         Json::array(
             {Json{{"name", "Icon"}, {"kind", "image"}, {"rect", {8, 8, 48, 30}}, {"color", "#C0A060"}}})}};
    controls.push_back({{"name", "Grid"},
                        {"kind", "container"},
                        {"rect", {20, 440, 680, 400}},
                        {"arrangement", "grid"},
                        {"columns", 10},
                        {"spacing", 4},
                        {"template", slot}});
    controls.push_back(
        {{"name", "View"},
         {"kind", "scrollview"},
         {"rect", {20, 860, 660, 400}},
         {"scrollbar", "ViewBar"},
         {"children",
          Json::array({Json{{"name", "Log"}, {"kind", "label"}, {"rect", {0, 0, 660, 40}}, {"size", 26}}})}});
    controls.push_back(
        {{"name", "ViewBar"}, {"kind", "scrollbar"}, {"rect", {690, 860, 14, 400}}, {"value", 0}});
    return {{"scene", 3}, {"name", "Busy"}, {"controls", controls}};
}

struct Screen {
    engine::World world;  // first, so the loop ends before it
    engine::BehaviourRegistry behaviours;
    engine::RecordRegistry records;
    std::unique_ptr<engine::GameLoop> loop;
    engine::Label* log = nullptr;
    int lines = 0;

    explicit Screen(int logLines) {
        engine::LayoutContext context;
        context.behaviours = &behaviours;
        context.records = &records;
        const Json layout = BusyScreen();
        loop = std::make_unique<engine::GameLoop>(
            [layout, context](int, const engine::FrameClock& clock) {
                return engine::BuildLayout(layout, "busy.json", clock, context);
            },
            engine::LoopSettings{});
        loop->LoadScene(3);
        auto* grid = dynamic_cast<engine::Container*>(loop->CurrentScene()->FindControl("Grid"));
        for (int i = 0; i < 90; ++i)
            grid->AddCopy();
        log = dynamic_cast<engine::Label*>(loop->CurrentScene()->FindControl("Log"));
        std::string text;
        for (; lines < logLines; ++lines)
            text += LogLine(lines);
        log->SetText(std::move(text));
    }
    void AddLine() { log->AppendText(LogLine(lines++)); }
    int Controls() {
        int count = 0;
        loop->CurrentScene()->Root().Visit([&](engine::Control&) { ++count; });
        return count;
    }
};

window::WindowOptions Offscreen() {
    window::WindowOptions options;
    options.offscreen = true;
    return options;
}

// From nothing to the first frame on screen: SDL, the window, ImGui, the font lookup and the atlas
// of the screen's texts, the layout of every text including the whole log.
void BM_StartupToFirstFrame(benchmark::State& state) {
    Screen screen(kLogLines);
    for (auto _ : state) {
        auto host = std::make_unique<window::WindowHost>(Offscreen());
        host->Draw(*screen.loop);
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
    state.counters["controls"] = screen.Controls();
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

// Where start-up goes: fontconfig's lookup, and building the atlas of one screen's glyphs.
void BM_FindFont(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(window::FindFontSource(std::nullopt));
}
BENCHMARK(BM_FindFont)->Unit(benchmark::kMillisecond);

void BM_BuildAtlasOfOneScreen(benchmark::State& state) {
    Screen screen(kLogLines);
    window::FontAtlas fonts(window::FindFontSource(std::nullopt));
    fonts.WantControlTexts(screen.loop->CurrentScene()->Root());
    for (auto _ : state) {
        ImFontAtlas atlas;
        benchmark::DoNotOptimize(fonts.Build(atlas));
    }
}
BENCHMARK(BM_BuildAtlasOfOneScreen)->Unit(benchmark::kMillisecond);

// One frame of the busy screen, its log standing still: RunFrame with the drawing and the present.
void BM_FrameWithLog(benchmark::State& state) {
    Screen screen(kLogLines);
    window::WindowHost host(Offscreen());
    window::RenderHookScope hook(*screen.loop, [&] { host.Draw(*screen.loop); });
    screen.loop->RunFrame(1.0 / 60);
    for (auto _ : state)
        screen.loop->RunFrame(1.0 / 60);
    state.counters["controls"] = screen.Controls();
}
BENCHMARK(BM_FrameWithLog)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same frame while the fight appends a line every frame, as the log is scrolled to its end.
void BM_FrameWhileLogGrows(benchmark::State& state) {
    Screen screen(kLogLines);
    window::WindowHost host(Offscreen());
    window::RenderHookScope hook(*screen.loop, [&] { host.Draw(*screen.loop); });
    screen.loop->RunFrame(1.0 / 60);
    for (auto _ : state) {
        screen.AddLine();
        screen.loop->RunFrame(1.0 / 60);
    }
}
BENCHMARK(BM_FrameWhileLogGrows)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
