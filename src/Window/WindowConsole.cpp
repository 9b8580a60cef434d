// The debug console window: an output pane and one input line.
#include "Window/WindowConsole.h"

#include <imgui.h>

#include <algorithm>
#include <exception>

namespace window {

namespace {
// Old output goes once the pane holds this much, a line at a time, so a long session stays cheap.
constexpr std::size_t kMaxOutput = 64 * 1024;
}  // namespace

void WindowConsole::Toggle() {
    open_ = !open_;
    focusInput_ = open_;
}

bool WindowConsole::Covers(float x, float y) const {
    return open_ && x >= left_ && x < right_ && y >= top_ && y < bottom_;
}

void WindowConsole::Draw() {
    if (!open_) return;
    // First opened near the top-left corner, no larger than the window (portrait windows are narrow).
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(20, 20), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(std::min(520.f, display.x - 40), std::min(360.f, display.y - 40)),
                             ImGuiCond_FirstUseEver);
    const bool expanded = ImGui::Begin("Console", &open_);
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    left_ = pos.x;
    top_ = pos.y;
    right_ = pos.x + size.x;
    bottom_ = pos.y + size.y;
    if (!expanded) {
        ImGui::End();
        return;
    }
    const float inputHeight = ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginChild("output", ImVec2(0, -inputHeight), true);
    ImGui::PushTextWrapPos(0);
    ImGui::TextUnformatted(output_.data(), output_.data() + output_.size());
    ImGui::PopTextWrapPos();
    if (scrollToEnd_) {
        ImGui::SetScrollHereY(1.0f);
        scrollToEnd_ = false;
    }
    ImGui::EndChild();
    ImGui::PushItemWidth(-1);
    if (ImGui::InputText("##line", input_.data(), input_.size(), ImGuiInputTextFlags_EnterReturnsTrue)) {
        if (input_[0] != '\0') pending_.emplace_back(input_.data());
        input_.fill('\0');
        focusInput_ = true;
    }
    ImGui::PopItemWidth();
    if (focusInput_) {
        ImGui::SetKeyboardFocusHere(-1);
        focusInput_ = false;
    }
    ImGui::End();
}

std::string WindowConsole::RunPending(const Runner& run) {
    std::string added;
    std::vector<std::string> lines;
    lines.swap(pending_);
    for (const std::string& line : lines) {
        std::string text = "> " + line + "\n";
        std::string result;
        if (!run) {
            result = "(this session has no console)";
        } else {
            try {
                result = run(line);
            } catch (const std::exception& e) {
                // A debug console outlives a bad command; the error is shown, not swallowed.
                result = std::string("error: ") + e.what();
            }
        }
        if (!result.empty()) text += result.back() == '\n' ? result : result + "\n";
        added += text;
    }
    if (!added.empty()) Append(added);
    return added;
}

void WindowConsole::Append(const std::string& text) {
    output_ += text;
    if (output_.size() > kMaxOutput) {
        std::size_t cut = output_.find('\n', output_.size() - kMaxOutput);
        output_.erase(0, cut == std::string::npos ? output_.size() - kMaxOutput : cut + 1);
    }
    scrollToEnd_ = true;
}

}  // namespace window
