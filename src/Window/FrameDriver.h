#pragma once
// The window's frames in real time. A frame runs the wall time since the one before; a frame that
// came late (drawing took long: a software renderer, a loaded machine) is preceded by the frames a
// window that kept up would have run, run without drawing, so that the game's routines and steps
// keep their pace whatever drawing costs. Headless play and screenshots run their own frames.
#include <cstdint>

#include "Engine/GameLoop.h"

namespace window {

// A frame at most this long runs alone, as it comes: a fight's routines step every 0.04 s, and a
// frame lets each of them step once.
inline constexpr double kLongestLoneFrame = 1.0 / 25;
// The most frames run without drawing before one drawn frame: a second of a window that keeps up.
// On a machine too slow even for those the game falls behind instead of spending ever longer
// catching up.
inline constexpr int kMostUndrawnFrames = 60;

class FrameDriver {
public:
    explicit FrameDriver(engine::GameLoop& loop) : loop_(loop) {}

    // Runs the frames for `elapsed` seconds of wall time since the last frame began; the last of them
    // is drawn. Late frames run on the 1/60 s grid, and the part of a grid frame left over waits for
    // the next call.
    void Run(double elapsed);
    // Whether the frame running now is to be drawn (the render hook asks).
    bool Drawing() const { return drawing_; }
    // Wall time already passed that the next Run adds to its own (under a grid frame).
    double HeldOver() const { return behind_; }
    // Frames run without drawing, ever.
    std::uint64_t UndrawnFrames() const { return undrawn_; }

private:
    void RunOne(double seconds, bool drawn);

    engine::GameLoop& loop_;
    double behind_ = 0;  // wall time not yet run, under one grid frame after each late Run
    bool drawing_ = true;
    std::uint64_t undrawn_ = 0;
};

}  // namespace window
