#pragma once
// Draws the control tree of a scene into an ImGui draw list: the design canvas fitted and centred in
// the window, every shown control by its kind, the selected control outlined and the hovered button
// tinted. It only reads the tree; the window host turns input into presses. ImGui serves as a drawing
// and text layer here: the game's controls never become ImGui widgets.
#include <cstdint>
#include <unordered_map>

#include <imgui.h>

#include "Engine/CanvasGeometry.h"
#include "Engine/Controls.h"
#include "Window/FontAtlas.h"
#include "Window/RendererTextLayout.h"
#include "Window/RendererTextures.h"

namespace window {

// The window behind the scene: the canvas's own backdrop and the bars beside it. The window host
// clears to these before the draw list goes on top, which on the software renderer is much cheaper
// than one more canvas-sized box.
inline constexpr engine::Color kCanvasBackdrop{0.09f, 0.09f, 0.11f, 1};
inline constexpr engine::Color kLetterbox{6 / 255.f, 6 / 255.f, 8 / 255.f, 1};

struct DrawState {
    const engine::Control* hovered = nullptr;   // the button under the mouse, if any
    const engine::Control* selected = nullptr;  // the loop's selected control, if any
};

class SceneRenderer {
public:
    SceneRenderer(FontAtlas& fonts, TextureCache& textures);

    // After every atlas build; layouts made with an older font are made again.
    void SetFont(const ImFont* font, std::uint64_t generation);
    // Before ImGui::NewFrame: lays out the text of every shown control, so the glyphs the atlas still
    // lacks are asked for before anything is drawn with it.
    void Prepare(engine::Control& root);
    // Between ImGui::NewFrame and ImGui::Render. The backdrop and the bars are the window host's.
    void Draw(ImDrawList& list, engine::Control& root, const engine::CanvasFit& fit, const DrawState& state);
    // After the frame: forgets layouts and textures that went unused for a while.
    void EndFrame();
    // A new scene: nothing of the old one is worth keeping.
    void ForgetScene();

    // Height of a label's wrapped text, canvas units.
    float TextHeight(const engine::Label& label);
    float ScrollShiftOf(const engine::ScrollView& view);
    engine::ScrollShiftFn ShiftFn() {
        return [this](const engine::ScrollView& view) { return ScrollShiftOf(view); };
    }
    const TextLayout& LayoutOf(const engine::Label& label);
    const TextLayoutCache& Layouts() const { return layouts_; }

private:
    const TextLayout& CaptionOf(const engine::Button& button);
    void DrawControl(engine::Control& control, const engine::Rect& place, const engine::Rect& clip);
    void DrawPanel(const engine::Panel& panel, const engine::Rect& place);
    void DrawText(const TextLayout& layout, const engine::Rect& place, const engine::Rect& clip,
                  engine::TextAlign align, const engine::Color& base, float top);
    void DrawLabel(const engine::Label& label, const engine::Rect& place, const engine::Rect& clip);
    void DrawButton(const engine::Button& button, const engine::Rect& place, const engine::Rect& clip);
    void DrawSlider(const engine::Slider& slider, const engine::Rect& place);
    void DrawScrollbar(const engine::Scrollbar& bar, const engine::Rect& place);
    void DrawImage(const engine::Image& image, const engine::Rect& place);
    void DrawOutline(const engine::Control& control, const engine::Rect& place);
    ImVec2 ToWindow(float x, float y) const { return {fit_.ToWindowX(x), fit_.ToWindowY(y)}; }

    FontAtlas& fonts_;
    TextureCache& textures_;
    TextLayoutCache layouts_;
    TextLayout empty_;
    const ImFont* font_ = nullptr;
    std::uint64_t generation_ = 0;
    // How much of its content each scroll view shows, by its scrollbar, from the last Prepare.
    std::unordered_map<const engine::Scrollbar*, float> shownFraction_;

    // Valid during Draw only.
    ImDrawList* list_ = nullptr;
    // Below a disabled button its labels fade as its caption does, so a label-captioned button
    // (the skill screen's 装备/卸下) does not look pressable when it is not.
    bool inDisabledButton_ = false;
    engine::CanvasFit fit_;
    DrawState state_;
};

}  // namespace window
