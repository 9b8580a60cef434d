// The debug console on any script, in a fresh headless game on the shipped scenes: one command a
// line, as a play-through script runs. A command may fail with a message (a ConsoleFailure); the game
// may not crash, and an error the engine caught in the game's own code (a press, a frame, a routine)
// is a finding too, as long as the script has only played: pressed, clicked, dragged, scrolled, struck
// keys and let time pass. `call` and `set` reach past the screens (a scene opened with no character
// chosen, a field set out of range), as does a press before a screen's set-up ran, and what the game
// then refuses is the console's doing.
//
// Time passes: `wait` and `frames` run the frames they ask for, within a budget per input that lets a
// fight or a run end (a run lasts tens of seconds) while keeping the inputs many per second. Beyond
// the console's own commands the harness knows `wheel X Y STEPS`, the mouse wheel over a canvas point.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Engine/CanvasGeometry.h"
#include "Engine/Controls.h"
#include "Engine/Errors.h"
#include "Engine/GameLoop.h"
#include "Engine/Log.h"
#include "Engine/PointerInput.h"
#include "Engine/Scene.h"
#include "FuzzWorld.h"
#include "Host/Console.h"

namespace {

// Half the play-through scripts' rate: a slow machine's window. Every fixed step still runs, and a run
// ends as it does at 60 (the same result, the same coins), at half the frames.
constexpr double kFps = 30;
// Virtual seconds an input may run in all: enough for a run to end and its result to be shown.
constexpr long long kMostFrames = static_cast<long long>(60 * kFps);
// Lines read of an input: the longest play-through script has about 200, and a mutated script
// grows long by copying its own lines, which lines further on only repeat at a cost.
constexpr int kMostLines = 256;
// `print` and `expect-print` lines run per input. They only read, and a record's view is built whole
// for each (a hero's skills and items to read its level): beyond the first few they only cost time.
constexpr int kMostPrints = 4;

float HeadlessContentHeight(const engine::ScrollView& view) {
    return engine::ContentHeight(view, [](const engine::Label& label) { return label.GetRect().h; });
}

// The same pointer geometry as the console's own clicks and drags.
engine::PointerInput MakeWheelPointer() {
    return engine::PointerInput(
        [](const engine::ScrollView& view) {
            const engine::Scrollbar* bar = view.GetScrollbar();
            return engine::ScrollShift(bar ? bar->Value() : 1, HeadlessContentHeight(view), view.GetRect().h);
        },
        HeadlessContentHeight);
}

// The frames a `wait SECONDS` or `frames N` line asks for, or -1 when the line is neither or its
// number does not read (the console then refuses it itself).
long long FramesAsked(const std::vector<host::Word>& words) {
    if (words.size() != 2 || words[1].quoted) return -1;
    const bool wait = words[0].text == "wait";
    if (!wait && words[0].text != "frames") return -1;
    char* end = nullptr;
    const double value = std::strtod(words[1].text.c_str(), &end);
    if (end == words[1].text.c_str() || *end != '\0' || !std::isfinite(value) || value < 0) return -1;
    const double frames = wait ? std::ceil(value * kFps - 1e-6) : value;
    if (frames > 1e12 || (!wait && frames != std::floor(frames))) return -1;
    return static_cast<long long>(frames);
}

bool WheelLine(const std::vector<host::Word>& words, float& x, float& y, float& steps) {
    if (words.size() != 4 || words[0].text != "wheel") return false;
    float* out[] = {&x, &y, &steps};
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        *out[i] = std::strtof(words[static_cast<std::size_t>(i) + 1].text.c_str(), &end);
        if (*end != '\0' || !std::isfinite(*out[i])) return false;
    }
    return std::fabs(steps) <= 100;
}

// Whether a line may leave the game in a state no player could have brought about: a call or a set,
// or a press on a screen whose set-up has not run yet (a player's keys wait for it, and a click just
// after one that switched the screen presses nothing).
bool ReachesPastScreens(const std::vector<host::Word>& words, engine::GameLoop& loop) {
    if (words.empty()) return false;
    if (words[0].text == "call" || words[0].text == "set") return true;
    return words[0].text == "press" && loop.CurrentScene() && loop.CurrentScene()->HasUnstarted();
}

[[noreturn]] void Finding(const std::string& line, const std::string& what) {
    std::fprintf(stderr, "console: the line \"%s\" made an error the engine caught:\n%s\n", line.c_str(),
                 what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::StopEcho();
        return true;
    }();
    (void)quiet;
    fuzzworld::GameWorld game;
    host::Console console(game.Loop(), kFps);
    engine::PointerInput wheel = MakeWheelPointer();
    long long framesLeft = kMostFrames;
    bool onlyPlayed = true;
    int printsLeft = kMostPrints;
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (int lines = 0; start <= script.size() && lines < kMostLines; ++lines) {
        std::size_t end = script.find('\n', start);
        if (end == std::string_view::npos) end = script.size();
        std::string line(script.substr(start, end - start));
        start = end + 1;
        std::vector<host::Word> words;
        try {
            words = host::SplitWords(line);
        } catch (const host::ConsoleFailure&) {
            continue;
        }
        if (const long long asked = FramesAsked(words); asked >= 0) {
            const long long frames = std::min(asked, framesLeft);
            framesLeft -= frames;
            line = "frames " + std::to_string(frames);
        }
        if (!words.empty() && (words[0].text == "print" || words[0].text == "expect-print") &&
            printsLeft-- <= 0)
            continue;
        const std::uint64_t caughtBefore = engine::CallbackErrorCount();
        float x = 0, y = 0, steps = 0;
        if (WheelLine(words, x, y, steps)) {
            if (game.Loop().CurrentScene()) wheel.Wheel(game.Loop(), x, y, steps);
        } else {
            if (ReachesPastScreens(words, game.Loop())) onlyPlayed = false;
            try {
                console.Execute(line);
            } catch (const host::ConsoleFailure&) {
            }
        }
        if (onlyPlayed && engine::CallbackErrorCount() != caughtBefore)
            Finding(line, engine::LastCallbackError());
    }
    return 0;
}
