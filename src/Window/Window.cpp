// The window host: SDL window and renderer, ImGui as the drawing and text layer, mouse to presses,
// the debug console, and the real-time play loop.
//
// Sections: set-up and tear-down · input · drawing · reading the frame · real-time play
#include "Window/Window.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <iostream>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

#include "Engine/CanvasGeometry.h"
#include "Engine/Log.h"
#include "Engine/PointerInput.h"
#include "Engine/Scene.h"
#include "Engine/Text.h"
#include "Platform/Files.h"
#include "Window/DrawnFrame.h"
#include "Window/FontAtlas.h"
#include "Window/FrameDriver.h"
#include "Window/Renderer.h"
#include "Window/RendererTextures.h"
#include "Window/WindowConsole.h"

namespace window {

namespace {

// SDL and ImGui hold process-wide state; two hosts would tear each other's down.
bool gHostAlive = false;

// The console's text is the game font drawn at half its rasterised size.
constexpr float kConsoleFontScale = 0.5f;

std::string SdlError() {
    const char* error = SDL_GetError();
    return error && *error ? error : "no reason given";
}

// The key a layout binds for an SDL key, or nullptr. Keypad Enter is Return to a player. With Ctrl,
// Alt or the system key held the stroke is the desktop's (Alt+Enter, say), not the screen's.
const char* GameKey(const SDL_Keysym& key) {
    if (key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return nullptr;
    switch (key.sym) {
        case SDLK_ESCAPE:
            return "Escape";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "Return";
        default:
            return nullptr;
    }
}

}  // namespace

struct WindowHost::Impl {
    WindowOptions options;
    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ImGuiContext* imgui = nullptr;
    bool platformBackend = false;
    bool rendererBackend = false;
    std::unique_ptr<FontAtlas> fonts;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<engine::PointerInput> pointer;
    const ImFont* font = nullptr;
    WindowConsole console;

    const engine::Scene* lastScene = nullptr;
    float mouseX = 0, mouseY = 0;
    bool mouseInside = false;
    bool closed = false;
    bool drawn = false;
    bool swallowBackquote = false;
    // Key releases held back one frame. This ImGui reads the keys as held or not at each frame, so a
    // key pressed and let go between two frames (a quick tap on Enter) would never be seen pressed.
    std::vector<SDL_Event> laterKeyUps;
    std::optional<engine::CanvasFit> lastFit;  // the canvas of the last frame; none without a scene

    // Redrawing only what changed (DrawnFrame.h).
    DrawnFrame presented;
    bool redraw = true;                // the window itself changed (size, exposure, focus): draw anyway
    bool shown = true;                 // neither hidden nor minimised
    std::uint64_t textureChanges = 0;  // TextureCache::Changes() at the last frame presented
    FrameCounts counts;                // since the host opened
    FrameCounts sceneCounts;           // since the scene shown came
    Uint64 sceneSince = 0;             // SDL performance counter
    int lastSceneNumber = -1;
    std::clock_t sceneCpu = 0;  // the process's processor time when the scene came
    void NoteSceneShown(const engine::Scene* next);
    Uint64 imguiTime = 0;  // of the last ImGui frame begun without the backend
    void NewPlatformFrame();

    explicit Impl(const WindowOptions& o) : options(o) {}
    ~Impl();
    void Open();
    void RebuildAtlas();
    engine::CanvasFit Fit(const engine::Scene& s) const;
    // The mouse's point on the canvas of the current scene; none off the canvas unless `anywhere`.
    std::optional<std::pair<float, float>> CanvasPoint(engine::GameLoop& loop, float x, float y,
                                                       bool anywhere = false) const;
    void Render();
};

// ---- set-up and tear-down ------------------------------------------------------------------

void WindowHost::Impl::Open() {
    // The font comes first: a missing font should fail before a window flashes up.
    fonts = std::make_unique<FontAtlas>(FindFontSource(options.fontFile));

    if (options.offscreen) {
        // Set explicitly: left alone, SDL may probe KMSDRM on a machine with a GPU device, and
        // framebuffer acceleration would load EGL and cost up to a few hundred milliseconds.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        const std::string why = "SDL could not start its video: " + SdlError();
        if (options.offscreen) throw std::runtime_error(why);
        throw NoDisplayError(why);
    }
    sdlStarted = true;
    // With no display SDL falls back to its offscreen driver by itself, and the game would play in a
    // window nobody can see.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!options.offscreen && (driver == "offscreen" || driver == "dummy"))
        throw NoDisplayError("no display to open a window on (SDL found only its " + driver + " driver)");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    window = SDL_CreateWindow("Gloomhold", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, SDL_WINDOW_RESIZABLE);
    if (!window) {
        const std::string why = "SDL could not open a window: " + SdlError();
        if (options.offscreen) throw std::runtime_error(why);
        throw NoDisplayError(why);
    }
    if (!options.offscreen)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) throw std::runtime_error("SDL could not make a renderer for the window: " + SdlError());

    imgui = ImGui::CreateContext();
    ImGui::SetCurrentContext(imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to wherever the game was started
    io.LogFilename = nullptr;
    io.FontGlobalScale = kConsoleFontScale;
    ImGui::StyleColorsDark();
    platformBackend = ImGui_ImplSDL2_InitForSDLRenderer(window);
    rendererBackend = platformBackend && ImGui_ImplSDLRenderer_Init(renderer);
    if (!rendererBackend) throw std::runtime_error("ImGui could not start on the SDL renderer");
    sceneSince = SDL_GetPerformanceCounter();
    sceneCpu = std::clock();

    textures = std::make_unique<TextureCache>(renderer);
    scene = std::make_unique<SceneRenderer>(*fonts, *textures);
    pointer =
        std::make_unique<engine::PointerInput>(scene->ShiftFn(), [this](const engine::ScrollView& view) {
            return engine::ContentHeight(view,
                                         [this](const engine::Label& l) { return scene->TextHeight(l); });
        });
}

WindowHost::Impl::~Impl() {
    pointer.reset();
    scene.reset();
    textures.reset();  // its textures belong to the renderer
    if (imgui) {
        ImGui::SetCurrentContext(imgui);
        if (rendererBackend) ImGui_ImplSDLRenderer_Shutdown();
        if (platformBackend) ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(imgui);
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (sdlStarted) SDL_Quit();  // also clears the hints set for offscreen drawing
}

WindowHost::WindowHost(const WindowOptions& options) {
    if (gHostAlive) throw std::runtime_error("a game window is open already; only one can be");
    auto impl = std::make_unique<Impl>(options);
    gHostAlive = true;
    try {
        impl->Open();
    } catch (...) {
        impl.reset();
        gHostAlive = false;
        throw;
    }
    impl_ = std::move(impl);
}

WindowHost::~WindowHost() {
    impl_->NoteSceneShown(nullptr);
    engine::Log::Info(engine::Format("window: {0} frames run, {1} drawn and presented", impl_->counts.run,
                                     impl_->counts.presented));
    impl_.reset();
    gHostAlive = false;
}

const ImFont* WindowHost::Font() const {
    return impl_->font;
}

bool WindowHost::ConsoleOpen() const {
    return impl_->console.IsOpen();
}

const std::string& WindowHost::ConsoleOutput() const {
    return impl_->console.Output();
}

FrameCounts WindowHost::Counts() const {
    return impl_->counts;
}

// ---- input ---------------------------------------------------------------------------------

engine::CanvasFit WindowHost::Impl::Fit(const engine::Scene& s) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return engine::FitCanvas(s.CanvasWidth(), s.CanvasHeight(), static_cast<float>(w), static_cast<float>(h));
}

std::optional<std::pair<float, float>> WindowHost::Impl::CanvasPoint(engine::GameLoop& loop, float x, float y,
                                                                     bool anywhere) const {
    engine::Scene* current = loop.CurrentScene();
    if (!current) return std::nullopt;
    const engine::CanvasFit fit = Fit(*current);
    const float cx = fit.ToCanvasX(x);
    const float cy = fit.ToCanvasY(y);
    if (!anywhere && !fit.HoldsCanvasPoint(cx, cy)) return std::nullopt;
    return std::pair{cx, cy};
}

bool WindowHost::PollInput(engine::GameLoop& loop) {
    Impl& d = *impl_;
    ImGui::SetCurrentContext(d.imgui);
    for (SDL_Event& up : d.laterKeyUps)
        ImGui_ImplSDL2_ProcessEvent(&up);
    d.laterKeyUps.clear();
    std::vector<SDL_Scancode> downNow;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_KEYUP &&
            std::find(downNow.begin(), downNow.end(), e.key.keysym.scancode) != downNow.end()) {
            d.laterKeyUps.push_back(e);
            continue;
        }
        if (e.type == SDL_TEXTINPUT && d.swallowBackquote) {
            d.swallowBackquote = false;
            if (std::strcmp(e.text.text, "`") == 0) continue;
        }
        if (e.type == SDL_KEYDOWN && !e.key.repeat &&
            (e.key.keysym.sym == SDLK_F1 || e.key.keysym.sym == SDLK_BACKQUOTE)) {
            d.console.Toggle();
            // The key also types a "`", which must not land in the console's input line.
            d.swallowBackquote = e.key.keysym.sym == SDLK_BACKQUOTE;
            continue;
        }
        if (e.type == SDL_KEYDOWN) downNow.push_back(e.key.keysym.scancode);
        ImGui_ImplSDL2_ProcessEvent(&e);
        // ImGui learns where the mouse is only at its next frame; the event's own point decides here.
        const auto overConsole = [&](float x, float y) {
            return ImGui::GetIO().WantCaptureMouse || d.console.Covers(x, y);
        };
        switch (e.type) {
            case SDL_QUIT:
                d.closed = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        d.closed = true;
                        break;
                    case SDL_WINDOWEVENT_LEAVE:
                        d.mouseInside = false;
                        break;
                    case SDL_WINDOWEVENT_ENTER:
                        d.mouseInside = true;
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // What the window shows may be gone (a buffer swapped, a size changed).
                        d.redraw = true;
                        break;
                    default:
                        break;
                }
                // Hidden or minimised, shown or restored: SDL's flags are up to date by the event.
                d.shown = !(SDL_GetWindowFlags(d.window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
                break;
            case SDL_KEYDOWN:
                // The open console takes every key; a held key strikes once.
                if (!e.key.repeat && !d.console.IsOpen()) {
                    if (const char* key = GameKey(e.key.keysym)) loop.PressKey(key);
                }
                break;
            case SDL_MOUSEMOTION:
                d.mouseX = static_cast<float>(e.motion.x);
                d.mouseY = static_cast<float>(e.motion.y);
                d.mouseInside = true;
                // A drag goes on past the canvas's edge.
                if (d.pointer->IsDown()) {
                    if (auto p = d.CanvasPoint(loop, d.mouseX, d.mouseY, /*anywhere=*/true))
                        d.pointer->Move(loop, p->first, p->second);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                d.mouseX = static_cast<float>(e.button.x);
                d.mouseY = static_cast<float>(e.button.y);
                d.mouseInside = true;
                if (e.button.button == SDL_BUTTON_LEFT && !overConsole(d.mouseX, d.mouseY)) {
                    if (auto p = d.CanvasPoint(loop, d.mouseX, d.mouseY)) {
                        d.pointer->Down(loop, p->first, p->second);
                    } else {
                        loop.PressNothing();  // a click on the bars beside the canvas
                    }
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // Let go over the console too: what was taken on the canvas ends where it ends.
                if (e.button.button == SDL_BUTTON_LEFT && d.pointer->IsDown()) {
                    const float x = static_cast<float>(e.button.x);
                    const float y = static_cast<float>(e.button.y);
                    if (auto p = d.CanvasPoint(loop, x, y, /*anywhere=*/true)) {
                        d.pointer->Up(loop, p->first, p->second);
                    } else {
                        d.pointer->Cancel();
                    }
                }
                break;
            case SDL_MOUSEWHEEL: {
                float steps = static_cast<float>(e.wheel.y);
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
                if (d.mouseInside && !overConsole(d.mouseX, d.mouseY)) {
                    if (auto p = d.CanvasPoint(loop, d.mouseX, d.mouseY))
                        d.pointer->Wheel(loop, p->first, p->second, steps);
                }
                break;
            }
            default:
                break;
        }
    }
    const std::string added = d.console.RunPending(d.options.console);
    if (!added.empty()) d.fonts->Want(added);
    return !d.closed;
}

bool WindowHost::WantsFrameSoon() const {
    // The console is ImGui's to draw, and its caret blinks; a key release held back needs its frame.
    return impl_->console.IsOpen() || !impl_->laterKeyUps.empty();
}

bool WindowHost::Shown() const {
    return impl_->shown;
}

void WindowHost::WaitForInput(double seconds) {
    if (!(seconds > 0)) return;
    if (std::isinf(seconds)) {
        SDL_WaitEvent(nullptr);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // SDL waits in whole milliseconds; the rest is slept exactly, or the frames that wake on the
    // grid would each come up to a millisecond late and a fight would slow by a few percent.
    const double wholeMs = std::floor(seconds * 1000);
    if (wholeMs >= 1) {
        const int ms =
            static_cast<int>(std::min(wholeMs, static_cast<double>(std::numeric_limits<int>::max())));
        if (SDL_WaitEventTimeout(nullptr, ms)) return;
    }
    std::this_thread::sleep_until(deadline);
}

// ---- drawing -------------------------------------------------------------------------------

void WindowHost::Impl::RebuildAtlas() {
    ImGuiIO& io = ImGui::GetIO();
    ImGui_ImplSDLRenderer_DestroyFontsTexture();
    font = nullptr;
    font = fonts->Build(*io.Fonts);
    if (!ImGui_ImplSDLRenderer_CreateFontsTexture())
        throw std::runtime_error("SDL could not make the font texture: " + SdlError());
    scene->SetFont(font, fonts->Generation());
    redraw = true;  // the glyphs' texture is new, whatever the vertices say
}

namespace {
void SetDrawColor(SDL_Renderer* renderer, const engine::Color& c) {
    const auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    SDL_SetRenderDrawColor(renderer, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}
}  // namespace

void WindowHost::Impl::Render() {
    SetDrawColor(renderer, lastFit ? kCanvasBackdrop : kLetterbox);
    SDL_RenderClear(renderer);
    if (lastFit) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        const int left = static_cast<int>(std::lround(lastFit->left));
        const int top = static_cast<int>(std::lround(lastFit->top));
        const int right = static_cast<int>(std::lround(lastFit->left + lastFit->width));
        const int bottom = static_cast<int>(std::lround(lastFit->top + lastFit->height));
        const SDL_Rect bars[4] = {
            {0, 0, left, h}, {right, 0, w - right, h}, {0, 0, w, top}, {0, bottom, w, h - bottom}};
        SetDrawColor(renderer, kLetterbox);
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer, &bar);
    }
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

void WindowHost::Impl::NewPlatformFrame() {
    if (console.IsOpen()) {
        ImGui_ImplSDL2_NewFrame();
        return;
    }
    // With the console closed no ImGui window takes the mouse, and the backend's look at it (and at
    // the mouse capture) is a round trip to the display server at every frame: only the frame's
    // size and time are needed.
    ImGuiIO& io = ImGui::GetIO();
    int w = 0, h = 0, pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetRendererOutputSize(renderer, &pixelsW, &pixelsH);
    io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
    if (w > 0 && h > 0)
        io.DisplayFramebufferScale = ImVec2(static_cast<float>(pixelsW) / static_cast<float>(w),
                                            static_cast<float>(pixelsH) / static_cast<float>(h));
    const Uint64 now = SDL_GetPerformanceCounter();
    const double seconds =
        imguiTime ? static_cast<double>(now - imguiTime) / static_cast<double>(SDL_GetPerformanceFrequency())
                  : 0;
    io.DeltaTime = static_cast<float>(std::max(seconds, 1e-4));  // ImGui wants time to pass
    imguiTime = now;
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
}

void WindowHost::Impl::NoteSceneShown(const engine::Scene* next) {
    if (next == lastScene && next) return;
    const Uint64 now = SDL_GetPerformanceCounter();
    const std::clock_t cpuNow = std::clock();
    const double seconds =
        static_cast<double>(now - sceneSince) / static_cast<double>(SDL_GetPerformanceFrequency());
    const double cpu = static_cast<double>(cpuNow - sceneCpu) / CLOCKS_PER_SEC;
    // What a screen costs while it stands, for anyone tuning the window: a still screen should run
    // few frames and draw fewer. The scene left may be gone already: its number was noted when it came.
    if (lastScene && seconds > 0)
        engine::Log::Info(engine::Format(
            "window: scene {0} stood {1} s: {2} frames run, {3} drawn and presented, {4} % of a core",
            lastSceneNumber, std::round(seconds * 10) / 10, sceneCounts.run, sceneCounts.presented,
            std::round(cpu / seconds * 1000) / 10));
    sceneCounts = {};
    sceneSince = now;
    sceneCpu = cpuNow;
    if (next) lastSceneNumber = next->Number();
}

void WindowHost::Draw(engine::GameLoop& loop) {
    Impl& d = *impl_;
    ImGui::SetCurrentContext(d.imgui);
    engine::Scene* current = loop.CurrentScene();
    if (current != d.lastScene) {
        d.NoteSceneShown(current);
        d.scene->ForgetScene();
        if (current) d.fonts->WantControlTexts(current->Root());
        d.lastScene = current;
    }
    ++d.counts.run;
    ++d.sceneCounts.run;
    // Nobody sees a hidden window; it draws again when shown (an exposure event asks for that).
    if (!d.shown) return;
    // The atlas may only change outside an ImGui frame, so every text is laid out (and its glyphs
    // asked for) first; a second pass lays out again with the glyphs that build brought.
    for (int pass = 0; pass < 2; ++pass) {
        if (d.fonts->NeedsBuild() || !d.font) d.RebuildAtlas();
        if (current) d.scene->Prepare(current->Root());
        if (!d.fonts->NeedsBuild()) break;
    }

    ImGui_ImplSDLRenderer_NewFrame();
    d.NewPlatformFrame();
    ImGui::NewFrame();
    d.lastFit.reset();
    try {
        if (current) {
            const engine::CanvasFit fit = d.Fit(*current);
            d.lastFit = fit;
            DrawState state;
            state.selected = loop.Selected();
            if (d.mouseInside && !ImGui::GetIO().WantCaptureMouse && !d.console.Covers(d.mouseX, d.mouseY)) {
                const float cx = fit.ToCanvasX(d.mouseX);
                const float cy = fit.ToCanvasY(d.mouseY);
                if (fit.HoldsCanvasPoint(cx, cy))
                    state.hovered = engine::ButtonToPress(current->Root(), cx, cy, d.scene->ShiftFn());
            }
            d.scene->Draw(*ImGui::GetBackgroundDrawList(), current->Root(), fit, state);
        }
        d.console.Draw();
    } catch (...) {
        ImGui::EndFrame();  // keeps ImGui's frame pairing intact for the next frame
        throw;
    }
    ImGui::Render();
    const ImDrawData& data = *ImGui::GetDrawData();
    if (d.redraw || d.textures->Changes() != d.textureChanges || !d.presented.Same(data)) {
        d.Render();
        SDL_RenderPresent(d.renderer);
        d.presented.Keep(data);
        d.redraw = false;
        d.textureChanges = d.textures->Changes();
        ++d.counts.presented;
        ++d.sceneCounts.presented;
    }
    d.scene->EndFrame();
    d.drawn = true;
}

// ---- reading the frame ---------------------------------------------------------------------

FramePixels WindowHost::ReadFrame() {
    Impl& d = *impl_;
    if (!d.drawn) throw std::runtime_error("no frame has been drawn yet");
    ImGui::SetCurrentContext(d.imgui);
    // What was presented may be gone (a swapped buffer is undefined), so the last frame's draw data,
    // valid until the next ImGui frame, is rendered again and read before anything presents it.
    d.Render();
    FramePixels frame;
    if (SDL_GetRendererOutputSize(d.renderer, &frame.width, &frame.height) != 0)
        throw std::runtime_error("SDL could not tell the frame's size: " + SdlError());
    frame.rgba.resize(static_cast<std::size_t>(frame.width) * frame.height * 4);
    if (SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame.rgba.data(),
                             frame.width * 4) != 0)
        throw std::runtime_error("SDL could not read the frame's pixels: " + SdlError());
    return frame;
}

void WindowHost::SavePng(const std::string& path) {
    const FramePixels frame = ReadFrame();
    std::vector<std::uint8_t> png;
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, frame.width, frame.height, 4, frame.rgba.data(),
                                frame.width * 4))
        throw std::runtime_error(path + ": the frame could not be encoded as PNG");
    // Through the one durable write: a screenshot is either the whole picture or not there.
    platform::WriteFileAtomically(path, png);
}

// ---- real-time play ------------------------------------------------------------------------

double FramesUntil(double seconds) {
    if (!(seconds > kShortestFrame)) return 1;
    // A due time a hair past a frame's belongs to it: the loop's own comparisons have that slack.
    return std::ceil(seconds / kShortestFrame - 1e-6);
}

int RunWindow(engine::GameLoop& loop, const WindowOptions& options) {
    std::unique_ptr<WindowHost> host;
    try {
        host = std::make_unique<WindowHost>(options);
    } catch (const NoDisplayError& e) {
        std::cerr << "gloomhold: cannot open a window (" << e.what()
                  << "). Without a display, use `gloomhold play --headless`.\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "gloomhold: " << e.what() << "\n";
        return 1;
    }
    FrameDriver frames(loop);
    RenderHookScope hook(loop, [&] {
        if (frames.Drawing()) host->Draw(loop);
    });
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto since = [frequency](Uint64 start) {
        return static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
    };
    Uint64 last = SDL_GetPerformanceCounter();
    while (host->PollInput(loop)) {
        const Uint64 start = SDL_GetPerformanceCounter();
        frames.Run(static_cast<double>(start - last) / frequency);
        last = start;
        // Frames are held to about 60 a second where the renderer has no vertical sync to pace them
        // (input included: a moving mouse sends far more events than that).
        if (const double spent = since(start); spent < kShortestFrame)
            SDL_Delay(static_cast<Uint32>((kShortestFrame - spent) * 1000));
        // Then the window sleeps until input comes or the loop has something due (NextDueTime is on
        // the frame clock, which stood at this frame's start, less the time the driver holds over
        // for the next frame). The frame that wakes keeps to the 1/60 s grid of a window that never
        // sleeps, so that routines and steps come due on the frames they always did: a 0.04 s wait
        // still resumes on the third frame. A frame that comes late has the driver run the frames
        // missed, undrawn, first (FrameDriver.h).
        const double dueIn = host->WantsFrameSoon() ? 0 : loop.NextDueTime() - loop.Clock().time;
        host->WaitForInput(FramesUntil(dueIn) * kShortestFrame - since(start) - frames.HeldOver());
    }
    if (frames.UndrawnFrames() > 0)
        engine::Log::Info(engine::Format("window: {0} frames run without drawing to keep the game's pace",
                                         frames.UndrawnFrames()));
    return 0;
}

}  // namespace window
