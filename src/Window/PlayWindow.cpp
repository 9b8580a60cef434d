#include "Window/PlayWindow.h"

#include <iostream>

#include "Engine/Errors.h"
#include "Engine/Settings.h"
#include "Window/Screenshot.h"
#include "Window/Window.h"

namespace window {

namespace {

WindowOptions OptionsFromSettings() {
    WindowOptions options;
    options.fontFile = engine::Settings::Current().UiFont();
    return options;
}

}  // namespace

int PlayInWindow(engine::GameLoop& loop, host::Console& console) {
    WindowOptions options = OptionsFromSettings();
    // The window's console reports a failed command and stays open, as a terminal console does.
    options.console = [&console](const std::string& line) -> std::string {
        try {
            return console.Execute(line);
        } catch (const host::ConsoleFailure& failure) {
            return failure.what();
        }
    };
    return RunWindow(loop, options);
}

int RenderScreenshotTo(engine::GameLoop& loop, const std::string& png, int frames, double fps) {
    WindowOptions options = OptionsFromSettings();
    options.offscreen = true;
    const std::uint64_t errorsBefore = engine::CallbackErrorCount();
    const RenderTimings timings = RenderScreenshot(loop, options, frames, fps, png);
    std::cerr << "wrote " << png << " (first frame " << timings.firstFrameMs << " ms, median frame "
              << timings.medianFrameMs << " ms)\n";
    // As a headless run would: an error the engine caught while the frames ran fails the command,
    // even though the picture was written.
    if (engine::CallbackErrorCount() != errorsBefore) {
        std::cerr << "gloomhold: error while rendering: " << engine::LastCallbackError() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace window
