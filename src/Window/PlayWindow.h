#pragma once
// The two hosts that draw: the real-time window, and the offscreen renderer behind --screenshot.
#include <string>

#include "Engine/GameLoop.h"
#include "Host/Console.h"

namespace window {

// Plays in a window until it is closed; F1 opens the debug console. Returns the exit code.
int PlayInWindow(engine::GameLoop& loop, host::Console& console);
// Renders `frames` frames offscreen at `fps` and writes the last one to `png`. Returns the exit code.
int RenderScreenshotTo(engine::GameLoop& loop, const std::string& png, int frames, double fps);

}  // namespace window
