/*
 * Copies the ImGui draw data of one frame into plain vectors and compares a later frame's data
 * with that copy. Keep fills the copy and Same reads it; both pass draw commands through
 * CommandOf, so the two sides are compared in the same reduced form. The copy is deep because
 * ImGui reuses its own buffers for the next frame. Until Keep has run once, or after Forget, Same
 * answers false.
 */
#include "Window/DrawnFrame.h"

#include <algorithm>
#include <cstring>

namespace window {

namespace {

bool SameVec2(const ImVec2& a, const ImVec2& b) {
    return a.x == b.x && a.y == b.y;
}

// Byte for byte: ImDrawVert is two float pairs and a packed colour, with no padding.
template <class T>
bool SameBytes(const std::vector<T>& kept, const ImVector<T>& now) {
    // The size test comes first, so memcmp never reads past the shorter buffer; an empty pair is
    // equal without calling memcmp on pointers that may be null.
    return kept.size() == static_cast<std::size_t>(now.Size) &&
           (kept.empty() || std::memcmp(kept.data(), now.Data, kept.size() * sizeof(T)) == 0);
}

template <class T>
void CopyInto(std::vector<T>& kept, const ImVector<T>& now) {
    kept.assign(now.Data, now.Data + now.Size);
}

}  // namespace

// Padding bytes have no defined value, so with them memcmp could call equal vertices different.
static_assert(sizeof(ImDrawVert) == 2 * sizeof(ImVec2) + sizeof(ImU32), "ImDrawVert has padding");

bool DrawnFrame::Command::operator==(const Command& o) const {
    return clip.x == o.clip.x && clip.y == o.clip.y && clip.z == o.clip.z && clip.w == o.clip.w &&
           texture == o.texture && vertexOffset == o.vertexOffset && indexOffset == o.indexOffset &&
           elements == o.elements && callback == o.callback && callbackData == o.callbackData;
}

DrawnFrame::Command DrawnFrame::CommandOf(const ImDrawCmd& c) {
    return {c.ClipRect,  c.TextureId,    c.VtxOffset,       c.IdxOffset,
            c.ElemCount, c.UserCallback, c.UserCallbackData};
}

bool DrawnFrame::Same(const ImDrawData& data) const {
    if (!kept_ || !SameVec2(position_, data.DisplayPos) || !SameVec2(size_, data.DisplaySize) ||
        !SameVec2(scale_, data.FramebufferScale) ||
        lists_.size() != static_cast<std::size_t>(data.CmdListsCount))
        return false;
    // The list counts are known to match here, so one index serves both sides.
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList& now = *data.CmdLists[i];
        const List& kept = lists_[static_cast<std::size_t>(i)];
        if (kept.commands.size() != static_cast<std::size_t>(now.CmdBuffer.Size)) return false;
        for (int c = 0; c < now.CmdBuffer.Size; ++c)
            if (!(kept.commands[static_cast<std::size_t>(c)] == CommandOf(now.CmdBuffer[c]))) return false;
        if (!SameBytes(kept.indices, now.IdxBuffer) || !SameBytes(kept.vertices, now.VtxBuffer)) return false;
    }
    return true;
}

void DrawnFrame::Keep(const ImDrawData& data) {
    position_ = data.DisplayPos;
    size_ = data.DisplaySize;
    scale_ = data.FramebufferScale;
    // The lists' buffers are kept from frame to frame, so a redraw allocates nothing new.
    lists_.resize(static_cast<std::size_t>(std::max(data.CmdListsCount, 0)));
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList& now = *data.CmdLists[i];
        List& kept = lists_[static_cast<std::size_t>(i)];
        CopyInto(kept.vertices, now.VtxBuffer);
        CopyInto(kept.indices, now.IdxBuffer);
        // clear keeps the vector's capacity for the commands pushed next.
        kept.commands.clear();
        for (const ImDrawCmd& command : now.CmdBuffer)
            kept.commands.push_back(CommandOf(command));
    }
    kept_ = true;
}

}  // namespace window
