#pragma once
// What the last presented frame drew, as ImGui's draw data, kept to tell whether the next frame would
// look the same. The scene is drawn into a draw list every frame a window runs (cheap), but turning
// that list into pixels is most of a frame's cost on a software renderer, so an unchanged one is not
// rendered or presented again. Everything a frame shows is in its draw data (every vertex, colour,
// picture and clip); what the data cannot show (the pictures' own pixels, the window's) the host
// tells by forcing a redraw.
#include <vector>

#include <imgui.h>

namespace window {

class DrawnFrame {
public:
    // Whether `data` would draw exactly what the kept frame drew; never when none is kept.
    bool Same(const ImDrawData& data) const;
    void Keep(const ImDrawData& data);
    void Forget() { kept_ = false; }

private:
    // ImDrawCmd's members that decide what it draws; its padding is left out of the comparison.
    struct Command {
        ImVec4 clip;
        ImTextureID texture;
        unsigned int vertexOffset, indexOffset, elements;
        ImDrawCallback callback;
        void* callbackData;
        bool operator==(const Command& other) const;
    };
    struct List {
        std::vector<ImDrawVert> vertices;
        std::vector<ImDrawIdx> indices;
        std::vector<Command> commands;
    };
    static Command CommandOf(const ImDrawCmd& command);

    bool kept_ = false;
    ImVec2 position_{}, size_{}, scale_{};
    std::vector<List> lists_;
};

}  // namespace window
