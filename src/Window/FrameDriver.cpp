#include "Window/FrameDriver.h"

#include <algorithm>
#include <cmath>

#include "Window/Window.h"

namespace window {

namespace {
// The loop's own comparisons have this slack: a time a hair short of a grid frame still fills it.
constexpr double kGridSlack = 1e-6;
}  // namespace

void FrameDriver::RunOne(double seconds, bool drawn) {
    drawing_ = drawn;
    if (!drawn) ++undrawn_;
    loop_.RunFrame(seconds);
}

void FrameDriver::Run(double elapsed) {
    behind_ += std::max(elapsed, 0.0);
    if (behind_ <= kLongestLoneFrame) {
        const double seconds = behind_;
        behind_ = 0;
        RunOne(seconds, true);
        return;
    }
    // The frames a window that kept up would have run: each on the frame of the grid where the loop
    // has something due next, as the window wakes at rest. The drawn frame comes no later than the
    // next of them, so nothing due runs later than it would have.
    int undrawn = 0;
    for (; undrawn < kMostUndrawnFrames; ++undrawn) {
        const double step = FramesUntil(loop_.NextDueTime() - loop_.Clock().time) * kShortestFrame;
        if (step > behind_ - kShortestFrame + kGridSlack) break;
        behind_ -= step;
        RunOne(step, false);
    }
    // What is still behind after a second of frames is lost: a stalled machine slows the game.
    if (undrawn == kMostUndrawnFrames) behind_ = std::min(behind_, kLongestLoneFrame);
    const double frames = std::max(1.0, std::floor(behind_ / kShortestFrame + kGridSlack));
    const double seconds = std::min(frames * kShortestFrame, behind_);
    behind_ = std::max(behind_ - frames * kShortestFrame, 0.0);
    RunOne(seconds, true);
}

}  // namespace window
