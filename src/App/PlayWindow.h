#pragma once
// The two hosts that draw: the real-time window, and the offscreen renderer behind --screenshot.
#include <string>

#include "App/Console.h"
#include "Engine/GameLoop.h"

namespace app {

// Plays in a window until it is closed; F1 opens the debug console. Returns the exit code.
int PlayInWindow(engine::GameLoop& loop, Console& console);
// Renders `frames` frames offscreen at `fps` and writes the last one to `png`. Returns the exit code.
int RenderScreenshotTo(engine::GameLoop& loop, const std::string& png, int frames, double fps);

}  // namespace app
