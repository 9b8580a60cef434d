#pragma once
// The debug console of the window: F1 or ` opens a small ImGui window with an input line and the
// output so far. A line entered there waits until the window host runs it between frames, because a
// console command may switch scenes or run frames of its own.
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace window {

class WindowConsole {
public:
    using Runner = std::function<std::string(const std::string&)>;

    void Toggle();
    bool IsOpen() const { return open_; }
    // Inside an ImGui frame.
    void Draw();
    // Runs the lines entered since the last call through `run` and appends what they print; returns
    // the text appended, so its glyphs can be asked for. Without a runner each line says so.
    std::string RunPending(const Runner& run);
    const std::string& Output() const { return output_; }
    // Whether the console window, as last drawn, lies under the window point: clicks there are its own.
    bool Covers(float x, float y) const;

private:
    void Append(const std::string& text);

    bool open_ = false;
    bool focusInput_ = false;
    bool scrollToEnd_ = false;
    float left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;  // where it was drawn last, window pixels
    std::array<char, 1024> input_{};
    std::vector<std::string> pending_;
    std::string output_;
};

}  // namespace window
