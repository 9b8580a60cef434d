// Screenshot mode: offscreen frames of virtual time, then the last one as a PNG.
#include "Window/Screenshot.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace window {

namespace {
// Drives the game loop with a fixed time step while an offscreen window draws, timing each frame
// by the steady clock, then saves the picture.
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

RenderTimings RenderScreenshot(engine::GameLoop& loop, const WindowOptions& options, int frames, double fps,
                               const std::string& outPng) {
    if (frames < 0) throw std::invalid_argument("the number of frames must not be negative");
    // Written as a negation so that NaN is rejected as well.
    if (!(fps > 0)) throw std::invalid_argument("frames per second must be above 0");
    const auto opened = std::chrono::steady_clock::now();
    WindowOptions offscreen = options;
    offscreen.offscreen = true;
    WindowHost host(offscreen);
    // Declared after the host, so it is destroyed first; its callback holds a reference to the
    // host.
    RenderHookScope hook(loop, [&] { host.Draw(loop); });

    RenderTimings timings;
    std::vector<double> frameMs;
    frameMs.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        loop.RunFrame(1.0 / fps);
        frameMs.push_back(MillisecondsSince(start));
        if (i == 0) timings.firstFrameMs = MillisecondsSince(opened);
    }
    // Draws without advancing the loop, and leaves one timing so the median below never indexes an
    // empty vector.
    if (frames == 0) {
        const auto start = std::chrono::steady_clock::now();
        host.Draw(loop);
        frameMs.push_back(MillisecondsSince(start));
        timings.firstFrameMs = MillisecondsSince(opened);
    }
    std::sort(frameMs.begin(), frameMs.end());
    const std::size_t n = frameMs.size();
    // Sorted times 2, 3, 5, 9 give (3 + 5) / 2 = 4; an odd count takes the middle one.
    timings.medianFrameMs = n % 2 ? frameMs[n / 2] : (frameMs[n / 2 - 1] + frameMs[n / 2]) / 2;
    host.SavePng(outPng);
    return timings;
}

}  // namespace window
