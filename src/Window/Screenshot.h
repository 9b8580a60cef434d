#pragma once
// Screenshot mode: the current scene drawn offscreen over a number of frames of virtual time, the
// last frame written as a PNG. No display is needed, so tools and tests can look at a screen.
#include <string>

#include "Engine/GameLoop.h"
#include "Window/Window.h"

namespace window {

struct RenderTimings {
    double firstFrameMs = 0;   // from opening the window to the end of the first drawn frame
    double medianFrameMs = 0;  // median of all frames, each a whole RunFrame with its drawing
};

// Runs `frames` frames at `fps` (virtual time) with drawing, then writes the last frame to `outPng`.
// With 0 frames the scene is drawn once as it stands. Throws on a bad argument, when the window
// cannot be opened, or when the PNG cannot be written.
RenderTimings RenderScreenshot(engine::GameLoop& loop, const WindowOptions& options, int frames, double fps,
                               const std::string& outPng);

}  // namespace window
