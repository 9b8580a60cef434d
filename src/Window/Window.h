#pragma once
// The desktop window of the game: an SDL2 window (or an offscreen one, which needs no display) that
// draws the current scene of a game loop and turns the mouse into presses, with a debug console on
// F1 or `. It only reads the control tree; what a press does is the game's business.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/GameLoop.h"

struct ImFont;

namespace window {

struct WindowOptions {
    int width = 540, height = 960;        // initial window size (resizable)
    std::optional<std::string> fontFile;  // [ui] font setting; else fontconfig (:lang=zh-cn)
    bool offscreen = false;               // SDL offscreen driver + software renderer, no display needed
    // Runs one debug-console line and returns its output (may be empty).
    std::function<std::string(const std::string&)> console;
};

// No window could be opened because there is no display to open it on.
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Frames since a point: each one the loop ran while the window was shown, and those of them that
// looked different and so were drawn and presented.
struct FrameCounts {
    std::uint64_t run = 0;
    std::uint64_t presented = 0;
};

// No two frames start closer than this (about 60 a second).
inline constexpr double kShortestFrame = 1.0 / 60;

struct FramePixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // rows from the top
};

class WindowHost {
public:
    // Throws NoDisplayError when no window can be opened, std::runtime_error for anything else (no
    // font, no renderer). Only one host may exist at a time: SDL and ImGui are process-wide.
    explicit WindowHost(const WindowOptions& options);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Handles the SDL events waiting: clicks press buttons, the wheel scrolls, F1 or ` toggles the
    // console, whose entered lines run here, between frames. False once the window is closed.
    bool PollInput(engine::GameLoop& loop);
    // Draws loop.CurrentScene() and presents it, unless it looks as the frame presented last or the
    // window is hidden or minimised.
    void Draw(engine::GameLoop& loop);
    // Sleeps up to `seconds` (none when not above 0; for good when infinite), until an event comes.
    void WaitForInput(double seconds);
    // Whether the window needs frames whatever the loop has due (the console is open).
    bool WantsFrameSoon() const;
    bool Shown() const;
    FrameCounts Counts() const;
    // The last drawn frame as RGBA; throws when nothing was drawn yet or SDL cannot read it.
    FramePixels ReadFrame();
    // The last drawn frame as a PNG file; throws naming the path on failure.
    void SavePng(const std::string& path);

    const ImFont* Font() const;
    bool ConsoleOpen() const;
    const std::string& ConsoleOutput() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Sets the loop's render hook for as long as it lives, so a hook that draws into a host never
// outlives the host.
class RenderHookScope {
public:
    RenderHookScope(engine::GameLoop& loop, std::function<void()> hook) : loop_(loop) {
        loop_.SetRenderHook(std::move(hook));
    }
    ~RenderHookScope() { loop_.SetRenderHook(nullptr); }
    RenderHookScope(const RenderHookScope&) = delete;
    RenderHookScope& operator=(const RenderHookScope&) = delete;

private:
    engine::GameLoop& loop_;
};

// The whole frames of kShortestFrame, at least one, by whose end `seconds` have passed: the frame of
// a window that never sleeps on which something due in `seconds` would run (infinite for never).
double FramesUntil(double seconds);

// Real-time play: opens the window, draws from the loop's render hook and runs frames of real time
// until the window closes. Returns the process exit code: 2, with a message that points to
// `gloomhold play --headless`, when there is no display.
int RunWindow(engine::GameLoop& loop, const WindowOptions& options);

}  // namespace window
