// The scene renderer: one walk over the shown controls that lays out their texts before the frame,
// and one that draws them into the ImGui background draw list.
//
// Sections: colours · set-up and measuring · the frame · control kinds
#include "Window/Renderer.h"

#include <algorithm>
#include <cmath>

namespace window {

// ---- colours -------------------------------------------------------------------------------

namespace {

constexpr engine::Color kOutline{1, 1, 1, 0.85f};
constexpr engine::Color kScrollTrack{1, 1, 1, 0.08f};
constexpr engine::Color kScrollThumb{0.8f, 0.8f, 0.85f, 0.55f};
constexpr float kButtonRounding = 10;   // canvas units
constexpr float kOutlineThickness = 3;  // canvas units

ImU32 ToU32(const engine::Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// A disabled button looks washed out: halfway to grey and partly see-through.
engine::Color Dimmed(engine::Color c) {
    // White 1 becomes 0.75 and black 0 becomes 0.25, so contrast halves around mid-grey.
    c.r = c.r * 0.5f + 0.25f;
    c.g = c.g * 0.5f + 0.25f;
    c.b = c.b * 0.5f + 0.25f;
    c.a *= 0.6f;
    return c;
}

// The text of a disabled button, caption or label inside it, is drawn this much see-through.
constexpr float kDisabledTextAlpha = 0.5f;

// A picture cannot get lighter than itself under a multiplying tint, so a hovered one darkens a little.
constexpr engine::Color kHoveredPicture{0.82f, 0.82f, 0.82f, 1};

// Moves each channel 18% of the way to white: 0.5 becomes 0.59, and 1 stays 1, so nothing
// overshoots. Alpha is kept.
engine::Color Lightened(engine::Color c) {
    c.r += (1 - c.r) * 0.18f;
    c.g += (1 - c.g) * 0.18f;
    c.b += (1 - c.b) * 0.18f;
    return c;
}

// A rounded box as three rectangles and four quarter discs. Axis-aligned rectangles take SDL's fast
// path on the software renderer, where a fan over the whole box would go through its per-pixel
// triangle filler; the corners stay small. They are filled without ImGui's soft edge, whose fringe
// would double up along the joins of a see-through box.
void FillRoundedBox(ImDrawList& list, ImVec2 p0, ImVec2 p1, float r, ImU32 color) {
    // On whole pixels, so the boxes and the corners, rasterised by different paths, meet exactly.
    p0 = ImVec2(std::round(p0.x), std::round(p0.y));
    p1 = ImVec2(std::round(p1.x), std::round(p1.y));
    r = std::round(r);
    // A radius that rounds to 0 has no corners to fill, so one plain rectangle does.
    if (r < 1) {
        list.AddRectFilled(p0, p1, color);
        return;
    }
    // The middle strip has the full height; the two side strips stop a radius short of the top and
    // bottom. None of them overlap, since a see-through colour would show darker where it was
    // painted twice.
    list.AddRectFilled(ImVec2(p0.x + r, p0.y), ImVec2(p1.x - r, p1.y), color);
    list.AddRectFilled(ImVec2(p0.x, p0.y + r), ImVec2(p0.x + r, p1.y - r), color);
    list.AddRectFilled(ImVec2(p1.x - r, p0.y + r), ImVec2(p1.x, p1.y - r), color);
    // The list is shared with everything drawn later, so its flags are put back after the corners.
    const ImDrawListFlags flags = list.Flags;
    list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    // Angles in twelfths of a turn, clockwise from the +x axis (y points down).
    struct Corner {
        float x, y;
        int from, to;
    };
    // Each corner has the centre of its arc and the two angles: the top-left one runs from 6
    // (left) to 9 (up), the bottom-right one from 0 (right) to 3 (down).
    for (const Corner& c : {Corner{p0.x + r, p0.y + r, 6, 9}, Corner{p1.x - r, p0.y + r, 9, 12},
                            Corner{p1.x - r, p1.y - r, 0, 3}, Corner{p0.x + r, p1.y - r, 3, 6}}) {
        // Starting the path at the centre makes a quarter disc; the arc alone would fill only the
        // sliver between it and its chord. PathFillConvex also empties the path for the next
        // corner.
        list.PathLineTo(ImVec2(c.x, c.y));
        list.PathArcToFast(ImVec2(c.x, c.y), r, c.from, c.to);
        list.PathFillConvex(color);
    }
    list.Flags = flags;
}

// Canvas units; the selection outline of a button follows the same corners.
float ButtonRounding(const engine::Rect& place) {
    // Capped at half the shorter side so that opposite corners cannot overlap: a button 100 by 12
    // gets 6, not 10.
    return std::min(kButtonRounding, std::min(place.w, place.h) / 2);
}

// The comparisons are strict, so boxes that merely share an edge do not overlap.
bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

// ---- set-up and measuring ------------------------------------------------------------------

SceneRenderer::SceneRenderer(FontAtlas& fonts, TextureCache& textures)
    : fonts_(fonts), textures_(textures), layouts_([this](std::string_view text) { fonts_.Want(text); }) {}

// A rebuild of the atlas destroys the previous ImFont, so the new pointer must be set here before
// anything is measured or drawn again. The generation goes along with each layout lookup to tell
// layouts of different builds apart.
void SceneRenderer::SetFont(const ImFont* font, std::uint64_t generation) {
    font_ = font;
    generation_ = generation;
}

// The label's address identifies its layout, and the text, style and generation are passed on each
// call. A label that does not wrap gives width 0, and a negative width is raised to 0. Without a
// font the shared empty layout is returned.
const TextLayout& SceneRenderer::LayoutOf(const engine::Label& label) {
    if (!font_) return empty_;
    const TextStyle style{label.fontSize, label.wrap ? std::max(0.f, label.GetRect().w) : 0, label.rich};
    return layouts_.Get(&label, label.Text(), style, *font_, generation_);
}

// Unlike a label, a caption takes its wrap width from the button in all cases and is laid out as
// rich text.
const TextLayout& SceneRenderer::CaptionOf(const engine::Button& button) {
    if (!font_) return empty_;
    const TextStyle style{button.fontSize, std::max(0.f, button.GetRect().w), true};
    return layouts_.Get(&button, button.Text(), style, *font_, generation_);
}

// Both the scroll shift and the thumb's size measure content through this, so they rest on the
// same layouts that are drawn.
float SceneRenderer::TextHeight(const engine::Label& label) {
    return LayoutOf(label).Height();
}

// Works out how far the view's children move up, in canvas units, from the bar's value, the
// content height and the view's height. A view without a scrollbar is treated as if its bar stood
// at 1.
float SceneRenderer::ScrollShiftOf(const engine::ScrollView& view) {
    const float content =
        engine::ContentHeight(view, [this](const engine::Label& label) { return TextHeight(label); });
    const engine::Scrollbar* bar = view.GetScrollbar();
    return engine::ScrollShift(bar ? bar->Value() : 1, content, view.GetRect().h);
}

// Must run before Draw: laying out a text reports its characters to the font atlas through the
// callback given in the constructor, so missing glyphs are known before drawing starts. It also
// records, for each scrollbar, how much of its view's content is visible, which DrawScrollbar
// reads later.
void SceneRenderer::Prepare(engine::Control& root) {
    shownFraction_.clear();
    // This clip reaches from -1e15 to 1e15 on both axes, so it leaves out no control for its
    // position, even one scrolled far out of sight.
    const engine::Rect everywhere{-1e15f, -1e15f, 2e15f, 2e15f};
    engine::VisitShown(
        root, everywhere, ShiftFn(), [this](engine::Control& c, const engine::Rect&, const engine::Rect&) {
            switch (c.Kind()) {
                case engine::ControlKind::Label:
                    LayoutOf(static_cast<const engine::Label&>(c));
                    break;
                case engine::ControlKind::Button:
                    CaptionOf(static_cast<const engine::Button&>(c));
                    break;
                case engine::ControlKind::ScrollView: {
                    const auto& view = static_cast<const engine::ScrollView&>(c);
                    if (!view.GetScrollbar()) break;
                    const float content =
                        engine::ContentHeight(view, [this](const engine::Label& l) { return TextHeight(l); });
                    // A view 300 high over content 1200 high gives 0.25. Content that fits gives
                    // 1, and this test also keeps a content height of 0 out of the division.
                    const float fraction = content > view.GetRect().h ? view.GetRect().h / content : 1.f;
                    // Stored under the bar, not the view, because the bar is drawn as a control of
                    // its own and has only its own address to look up.
                    shownFraction_[view.GetScrollbar()] = fraction;
                    break;
                }
                default:
                    break;
            }
        });
}

void SceneRenderer::EndFrame() {
    layouts_.EndFrame();
    textures_.EndFrame();
}

// Both maps are keyed by control addresses. Once a scene is gone its addresses may be reused by
// new controls, which must not find the old entries.
void SceneRenderer::ForgetScene() {
    layouts_.Clear();
    shownFraction_.clear();
}

// ---- the frame -----------------------------------------------------------------------------

void SceneRenderer::Draw(ImDrawList& list, engine::Control& root, const engine::CanvasFit& fit,
                         const DrawState& state) {
    // The list, fit and state are held in members for the length of the walk, so the drawing
    // methods need not pass them along. The list pointer is cleared at the end because the list
    // belongs to the caller.
    list_ = &list;
    fit_ = fit;
    state_ = state;
    const ImVec2 canvasMin(fit.left, fit.top);
    const ImVec2 canvasMax(fit.left + fit.width, fit.top + fit.height);
    // Nothing of the scene paints into the letterbox bars.
    list.PushClipRect(canvasMin, canvasMax, true);
    if (root.IsShown() && font_) {
        // From here on places and clips are in canvas units, unlike canvasMin and canvasMax above,
        // which are in window pixels; ToWindow converts at the moment of drawing.
        const engine::Rect canvas{0, 0, fit.canvasWidth, fit.canvasHeight};
        DrawControl(root, root.GetRect(), canvas);
    }
    list.PopClipRect();
    list_ = nullptr;
}

// Draws a control, then its children over it, then the selection outline over both. The place is
// already shifted by any scrolling. The clip narrows only at scroll views, so a child may show
// outside an ordinary parent's box; that is why the children are walked even when the control
// itself is out of view.
void SceneRenderer::DrawControl(engine::Control& control, const engine::Rect& place,
                                const engine::Rect& clip) {
    // Text may run past its own box (the combat log does), so labels decide per line.
    const bool inView = control.Kind() == engine::ControlKind::Label || Overlaps(place, clip);
    if (inView) {
        switch (control.Kind()) {
            case engine::ControlKind::Panel:
                DrawPanel(static_cast<const engine::Panel&>(control), place);
                break;
            case engine::ControlKind::Label:
                DrawLabel(static_cast<const engine::Label&>(control), place, clip);
                break;
            case engine::ControlKind::Button:
                DrawButton(static_cast<const engine::Button&>(control), place, clip);
                break;
            case engine::ControlKind::Slider:
                DrawSlider(static_cast<const engine::Slider&>(control), place);
                break;
            case engine::ControlKind::Scrollbar:
                DrawScrollbar(static_cast<const engine::Scrollbar&>(control), place);
                break;
            case engine::ControlKind::Image:
                DrawImage(static_cast<const engine::Image&>(control), place);
                break;
            case engine::ControlKind::Container:
            case engine::ControlKind::ScrollView:
                break;
        }
    }

    float shiftUp = 0;
    engine::Rect childClip = clip;
    auto* view = dynamic_cast<engine::ScrollView*>(&control);
    if (view) {
        shiftUp = ScrollShiftOf(*view);
        // Intersecting with the clip handed down keeps a scroll view inside another from showing
        // past the outer one. The same box is used twice: here to skip children, and in the draw
        // list to cut those that are partly visible.
        childClip = engine::Intersect(clip, place);
        list_->PushClipRect(ToWindow(childClip.x, childClip.y),
                            ToWindow(childClip.x + childClip.w, childClip.y + childClip.h), true);
    }
    // The old value is restored after the children, so siblings drawn later are not affected. An
    // enabled button inside a disabled one does not clear the flag, so labels in it stay dimmed.
    const bool wasInDisabledButton = inDisabledButton_;
    if (const auto* button = dynamic_cast<const engine::Button*>(&control);
        button && !button->IsInteractable())
        inDisabledButton_ = true;
    for (const auto& child : control.Children()) {
        if (!child->IsShown()) continue;
        // The child's rectangle is relative to its parent, so the parent's final place goes in,
        // along with the scroll shift, which is 0 outside a scroll view.
        DrawControl(*child, engine::PlaceChild(place, child->GetRect(), shiftUp), childClip);
    }
    inDisabledButton_ = wasInDisabledButton;
    if (view) list_->PopClipRect();
    // Comes after the children so they cannot cover it, and after the pop so a selected scroll
    // view does not cut off its own outline.
    if (inView && &control == state_.selected) DrawOutline(control, place);
}

// ---- control kinds -------------------------------------------------------------------------

void SceneRenderer::DrawPanel(const engine::Panel& panel, const engine::Rect& place) {
    // A fully transparent panel would add vertices that show nothing.
    if (panel.GetColor().a <= 0) return;
    list_->AddRectFilled(ToWindow(place.x, place.y), ToWindow(place.x + place.w, place.y + place.h),
                         ToU32(panel.GetColor()));
}

// Here top is the canvas y of the first line, while place gives the box for horizontal alignment.
// The base colour serves the segments that have no colour of their own.
void SceneRenderer::DrawText(const TextLayout& layout, const engine::Rect& place, const engine::Rect& clip,
                             engine::TextAlign align, const engine::Color& base, float top) {
    const auto& lines = layout.Lines();
    const float lineHeight = layout.LineHeight();
    // Written as a negated comparison so that NaN is turned away too; the line height is a divisor
    // below.
    if (lines.empty() || !(lineHeight > 0)) return;
    // Only the lines inside the clip are drawn: the combat log holds thousands.
    const float first = std::floor((clip.y - top) / lineHeight);
    const float last = std::ceil((clip.y + clip.h - top) / lineHeight);
    // A negative float must not be cast to an unsigned size, so a clip that starts above the text
    // begins at row 0. When the text lies wholly outside the clip, end is not above begin and the
    // loop does nothing.
    const std::size_t begin = first <= 0 ? 0 : static_cast<std::size_t>(first);
    const std::size_t end = std::min(lines.size(), last <= 0 ? 0 : static_cast<std::size_t>(last));
    const float fontSize = layout.Style().fontSize;
    const float pixelSize = fontSize * fit_.scale;
    const float glyphTop = (lineHeight - fontSize) / 2;  // the glyphs sit in the middle of their line
    const ImU32 baseColor = ToU32(base);
    const float segmentAlpha = inDisabledButton_ ? kDisabledTextAlpha : 1.f;
    const char* text = layout.PlainText();
    for (std::size_t row = begin; row < end; ++row) {
        const TextLayout::Line& line = lines[row];
        float x = place.x;
        // A line of 60 in a box of 100 starts 20 in. A line wider than the box gives a negative
        // offset and sticks out equally on both sides.
        if (align == engine::TextAlign::Center) x += (place.w - line.width) / 2;
        if (align == engine::TextAlign::Right) x += place.w - line.width;
        const float y = top + static_cast<float>(row) * lineHeight + glyphTop;
        const TextLayout::Segment* segments = layout.SegmentsOf(line);
        for (std::uint32_t i = 0; i < line.segmentCount; ++i) {
            const TextLayout::Segment& s = segments[i];
            engine::Color own = s.color;
            own.a *= segmentAlpha;
            // The segment's x counts from the start of its line, and begin and end are offsets
            // into the layout's plain text, so the string is not copied.
            list_->AddText(font_, pixelSize, ToWindow(x + s.x, y), s.baseColor ? baseColor : ToU32(own),
                           text + s.begin, text + s.end);
        }
    }
}

void SceneRenderer::DrawLabel(const engine::Label& label, const engine::Rect& place,
                              const engine::Rect& clip) {
    engine::Color color = label.GetColor();
    if (inDisabledButton_) color.a *= kDisabledTextAlpha;
    // The text starts at the top of the box, and the clip is passed on without being cut to that
    // box, so lines that run past the label's bottom are still drawn.
    DrawText(LayoutOf(label), place, clip, label.align, color, place.y);
}

void SceneRenderer::DrawButton(const engine::Button& button, const engine::Rect& place,
                               const engine::Rect& clip) {
    // Being disabled is tested before hovering, so a disabled button under the pointer does not
    // light up.
    engine::Color fill = button.GetColor();
    engine::Color textColor = button.GetTextColor();
    if (!button.IsInteractable()) {
        fill = Dimmed(fill);
        textColor.a *= kDisabledTextAlpha;
    } else if (&button == state_.hovered) {
        fill = Lightened(fill);
    }
    // ButtonRounding answers in canvas units and the draw calls want pixels. The fill and the
    // picture share this value so that their corners agree.
    const float rounding = ButtonRounding(place) * fit_.scale;
    FillRoundedBox(*list_, ToWindow(place.x, place.y), ToWindow(place.x + place.w, place.y + place.h),
                   rounding, ToU32(fill));
    if (const auto& sprite = button.Picture(); sprite && sprite->texture) {
        // Without a texture the button still shows its fill and caption.
        if (SDL_Texture* texture = textures_.Get(*sprite->texture)) {
            const float w = static_cast<float>(sprite->texture->width);
            const float h = static_cast<float>(sprite->texture->height);
            // Texture coordinates are fractions of the whole texture: a sprite 64 wide at x 64 in
            // a texture 256 wide runs from 0.25 to 0.5. A texture of size 0 would divide by zero,
            // so it gets the full range.
            const ImVec2 uv0 = w > 0 && h > 0 ? ImVec2(sprite->rect.x / w, sprite->rect.y / h) : ImVec2(0, 0);
            const ImVec2 uv1 = w > 0 && h > 0 ? ImVec2((sprite->rect.x + sprite->rect.w) / w,
                                                       (sprite->rect.y + sprite->rect.h) / h)
                                              : ImVec2(1, 1);
            // White leaves the picture's own colours as they are; dimmed white is 0.75 grey at 0.6
            // alpha.
            const engine::Color tint = !button.IsInteractable()    ? Dimmed(engine::colors::kWhite)
                                       : &button == state_.hovered ? kHoveredPicture
                                                                   : engine::colors::kWhite;
            list_->AddImageRounded(static_cast<ImTextureID>(texture), ToWindow(place.x, place.y),
                                   ToWindow(place.x + place.w, place.y + place.h), uv0, uv1, ToU32(tint),
                                   rounding);
        }
    }
    const TextLayout& caption = CaptionOf(button);
    // Centres the whole caption; one taller than the button starts above it and overflows equally
    // at both ends.
    const float top = place.y + (place.h - caption.Height()) / 2;
    // The clip cut to the button drops caption lines wholly outside it; a line partly inside is
    // still drawn whole.
    DrawText(caption, place, engine::Intersect(clip, place), engine::TextAlign::Center, textColor, top);
}

void SceneRenderer::DrawSlider(const engine::Slider& slider, const engine::Rect& place) {
    list_->AddRectFilled(ToWindow(place.x, place.y), ToWindow(place.x + place.w, place.y + place.h),
                         ToU32(slider.backColor));
    const float range = slider.maxValue - slider.minValue;
    // With a range from 0 to 200, a value of 50 fills 0.25 of the width.
    float part = (slider.Value() - slider.minValue) / range;
    if (!std::isfinite(part)) part = 0;  // NaN, or a slider whose range is empty
    // Has to follow the finite test: clamp would pass NaN through and turn an infinite part into a
    // full bar.
    part = std::clamp(part, 0.f, 1.f);
    if (part <= 0) return;
    list_->AddRectFilled(ToWindow(place.x, place.y), ToWindow(place.x + place.w * part, place.y + place.h),
                         ToU32(slider.fillColor));
}

void SceneRenderer::DrawScrollbar(const engine::Scrollbar& bar, const engine::Rect& place) {
    list_->AddRectFilled(ToWindow(place.x, place.y), ToWindow(place.x + place.w, place.y + place.h),
                         ToU32(kScrollTrack));
    // The fraction is the one Prepare stored. A bar with no entry, such as one that no shown
    // scroll view uses, counts as showing everything.
    auto found = shownFraction_.find(&bar);
    const float fraction = found == shownFraction_.end() ? 1.f : found->second;
    const float length = engine::ThumbLength(place.h, fraction);
    const float y = engine::ThumbTop(place.y, place.h, length, bar.Value());
    // A fifth of the bar's width on each side, at most 2 units: a bar 8 wide is inset by 1.6, one
    // 20 wide by 2.
    const float inset = std::min(place.w * 0.2f, 2.f);
    // The rounding is half the thumb's width, in pixels, which gives it round ends.
    list_->AddRectFilled(ToWindow(place.x + inset, y), ToWindow(place.x + place.w - inset, y + length),
                         ToU32(kScrollThumb), (place.w / 2 - inset) * fit_.scale);
}

void SceneRenderer::DrawImage(const engine::Image& image, const engine::Rect& place) {
    const float fill = image.FillAmount();
    // NaN fails every comparison, so the test for 0 or less would let it through.
    if (std::isnan(fill) || fill <= 0) return;
    engine::Rect part = place;
    ImVec2 uv0(0, 0), uv1(1, 1);
    // Stays null when there is no picture or the cache gives none; the image is then drawn as a
    // plain box in its colour.
    SDL_Texture* texture = nullptr;
    if (const auto& sprite = image.Picture(); sprite && sprite->texture) {
        texture = textures_.Get(*sprite->texture);
        const float w = static_cast<float>(sprite->texture->width);
        const float h = static_cast<float>(sprite->texture->height);
        if (w > 0 && h > 0) {
            uv0 = ImVec2(sprite->rect.x / w, sprite->rect.y / h);
            uv1 = ImVec2((sprite->rect.x + sprite->rect.w) / w, (sprite->rect.y + sprite->rect.h) / h);
        }
    }
    if (image.fillMethod == engine::FillMethod::Vertical) {
        // Fills from the bottom, as a cooldown overlay drains downwards.
        part.y = place.y + place.h * (1 - fill);
        // The box and the texture range shrink together, so the picture is cropped and not
        // squashed. At fill 0.25 a box 80 high at y 100 becomes 20 high at y 160, and a texture
        // range of 0 to 1 starts at 0.75.
        part.h = place.h * fill;
        uv0.y = uv1.y - (uv1.y - uv0.y) * fill;
    } else {
        // Keeps the left part: at fill 0.25 the first quarter of the box shows the first quarter
        // of the picture.
        part.w = place.w * fill;
        uv1.x = uv0.x + (uv1.x - uv0.x) * fill;
    }
    const ImVec2 p0 = ToWindow(part.x, part.y);
    const ImVec2 p1 = ToWindow(part.x + part.w, part.y + part.h);
    if (texture) {
        list_->AddImage(static_cast<ImTextureID>(texture), p0, p1, uv0, uv1, ToU32(image.GetColor()));
    } else {
        list_->AddRectFilled(p0, p1, ToU32(image.GetColor()));
    }
}

// The outline follows a button's rounded corners and is square for other controls. Its thickness
// scales with the canvas, so it keeps its proportion at different window sizes.
void SceneRenderer::DrawOutline(const engine::Control& control, const engine::Rect& place) {
    const float rounding =
        control.Kind() == engine::ControlKind::Button ? ButtonRounding(place) * fit_.scale : 0;
    list_->AddRect(ToWindow(place.x, place.y), ToWindow(place.x + place.w, place.y + place.h),
                   ToU32(kOutline), rounding, 0, kOutlineThickness * fit_.scale);
}

}  // namespace window
