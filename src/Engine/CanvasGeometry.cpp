// Canvas fit, placement, clipping, scroll shift and the click hit test.
#include "Engine/CanvasGeometry.h"

#include "Engine/Controls.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Takes the smaller of the two ratios so that both sides fit: a 720 x 1280 canvas in a 1000 x 1280
// window gets scale 1 and a bar of 140 pixels left and right.
CanvasFit FitCanvas(float canvasWidth, float canvasHeight, float windowWidth, float windowHeight) {
    CanvasFit fit;
    fit.canvasWidth = canvasWidth;
    fit.canvasHeight = canvasHeight;
    // The negated comparisons also catch NaN. Scale 1 keeps ToCanvasX and ToCanvasY from dividing
    // by zero, while width and height stay 0.
    if (!(canvasWidth > 0) || !(canvasHeight > 0) || !(windowWidth > 0) || !(windowHeight > 0)) {
        fit.scale = 1;
        return fit;
    }
    fit.scale = std::min(windowWidth / canvasWidth, windowHeight / canvasHeight);
    fit.width = canvasWidth * fit.scale;
    fit.height = canvasHeight * fit.scale;
    fit.left = (windowWidth - fit.width) / 2;
    fit.top = (windowHeight - fit.height) / 2;
    return fit;
}

engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b) {
    const float left = std::max(a.x, b.x);
    const float top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.w, b.x + b.w);
    const float bottom = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet give a zero width or height rather than a negative one, and
    // Contains then rejects every point.
    return {left, top, std::max(0.f, right - left), std::max(0.f, bottom - top)};
}

bool Contains(const engine::Rect& r, float x, float y) {
    // The right and bottom edges are outside, so a point on the border of two touching rectangles
    // belongs to one of them only.
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

engine::Rect PlaceChild(const engine::Rect& parent, const engine::Rect& child, float shiftUp) {
    return {parent.x + child.x, parent.y + child.y - shiftUp, child.w, child.h};
}

float ScrollShift(float scrollbarValue, float contentHeight, float viewHeight) {
    const float hidden = contentHeight - viewHeight;
    // NaN is tested apart because std::clamp would let it through into every child's position.
    if (!(hidden > 0) || std::isnan(scrollbarValue)) return 0;
    // With content 1000 high in a view of 600, 400 is hidden, so value 0.75 shifts the content up
    // by 100.
    return (1 - std::clamp(scrollbarValue, 0.f, 1.f)) * hidden;
}

float WheelScrollValue(float value, float steps, float stepLength, float contentHeight, float viewHeight) {
    const float hidden = contentHeight - viewHeight;
    if (!(hidden > 0)) return value;
    // Dividing by the hidden height makes a notch move the content the same distance however long
    // it is: one step of 40 with 400 hidden adds 0.1.
    return std::clamp(value + steps * stepLength / hidden, 0.f, 1.f);
}

float ThumbLength(float trackLength, float shownFraction) {
    // The track length is the outer limit, so a track shorter than the minimum, say 20, gets a
    // thumb of 20 instead of one that sticks out.
    return std::min(trackLength, std::max(trackLength * shownFraction, kMinThumbLength));
}

float ThumbTop(float trackTop, float trackLength, float thumbLength, float value) {
    // The thumb travels only the track left over beside it: with a track of 200, a thumb of 50 and
    // value 0.5 it starts 75 below the top.
    return trackTop + (1 - value) * (trackLength - thumbLength);
}

namespace {

// Measures how far a control reaches below its own top. Child positions are relative to their
// parent, so each level adds its y to what the recursion returns.
float Extent(const engine::Control& control, const std::function<float(const engine::Label&)>& textHeight) {
    if (auto* label = dynamic_cast<const engine::Label*>(&control)) return textHeight(*label);
    float extent = control.GetRect().h;
    // A nested scroll view clips what it holds, so only its own box counts.
    if (control.Kind() == engine::ControlKind::ScrollView) return extent;
    for (const auto& child : control.Children()) {
        if (!child->IsShown()) continue;
        extent = std::max(extent, child->GetRect().y + Extent(*child, textHeight));
    }
    return extent;
}

void Visit(engine::Control& control, const engine::Rect& place, const engine::Rect& clip,
           const ScrollShiftFn& shift,
           const std::function<void(engine::Control&, const engine::Rect&, const engine::Rect&)>& visit) {
    visit(control, place, clip);
    float shiftUp = 0;
    engine::Rect childClip = clip;
    if (auto* view = dynamic_cast<engine::ScrollView*>(&control)) {
        shiftUp = shift ? shift(*view) : 0;
        // Only the children get the narrowed clip; the view itself was visited with the outer one.
        // Nested views keep narrowing it.
        childClip = Intersect(clip, place);
    }
    for (const auto& child : control.Children()) {
        if (!child->IsShown()) continue;
        Visit(*child, PlaceChild(place, child->GetRect(), shiftUp), childClip, shift, visit);
    }
}

}  // namespace

float ContentHeight(const engine::ScrollView& view,
                    const std::function<float(const engine::Label&)>& textHeight) {
    float bottom = 0;
    for (const auto& child : view.Children()) {
        if (!child->IsShown()) continue;
        bottom = std::max(bottom, child->GetRect().y + Extent(*child, textHeight));
    }
    // Stays 0 when no child is shown, and ScrollShift then does not move the content.
    return bottom;
}

void VisitShown(
    engine::Control& root, const engine::Rect& clip, const ScrollShiftFn& shift,
    const std::function<void(engine::Control&, const engine::Rect&, const engine::Rect&)>& visit) {
    // Visit checks children before descending but not the control it is given, so the root is
    // checked here.
    if (!root.IsShown()) return;
    Visit(root, root.GetRect(), clip, shift, visit);
}

namespace {
constexpr float kEverywhere = 1e30f;
// Starting at minus half its size centres the rectangle on the origin, so hit tests are cut only
// by the scroll views.
const engine::Rect kNoClip{-kEverywhere / 2, -kEverywhere / 2, kEverywhere, kEverywhere};
}  // namespace

bool TakesInput(const engine::Control& control) {
    switch (control.Kind()) {
        case engine::ControlKind::Button:
        case engine::ControlKind::Slider:
        case engine::ControlKind::Scrollbar:
        case engine::ControlKind::ScrollView:
            return true;
        case engine::ControlKind::Panel:
            return !static_cast<const engine::Panel&>(control).clickThrough;
        case engine::ControlKind::Image:
            return !static_cast<const engine::Image&>(control).clickThrough;
        case engine::ControlKind::Label:
        case engine::ControlKind::Container:
            return false;
    }
    // The switch has no default, so a compiler can warn when a new kind is not handled.
    return false;
}

engine::Control* ControlAt(engine::Control& root, float x, float y, const ScrollShiftFn& shift) {
    engine::Control* top = nullptr;
    VisitShown(root, kNoClip, shift,
               [&](engine::Control& c, const engine::Rect& place, const engine::Rect& clip) {
                   // Later visits are drawn on top, so the last hit replaces earlier ones.
                   // Intersecting with the clip keeps the scrolled-away part of a control from
                   // taking the click.
                   if (TakesInput(c) && Contains(Intersect(place, clip), x, y)) top = &c;
               });
    return top;
}

engine::Button* ButtonOf(engine::Control* control) {
    for (engine::Control* c = control; c; c = c->Parent())
        if (c->Kind() == engine::ControlKind::Button) return static_cast<engine::Button*>(c);
    return nullptr;
}

engine::Button* ButtonToPress(engine::Control& root, float x, float y, const ScrollShiftFn& shift) {
    engine::Button* button = ButtonOf(ControlAt(root, x, y, shift));
    // A disabled button still counts as the top control, so the click does not fall through to a
    // button beneath it.
    return button && button->IsInteractable() ? button : nullptr;
}

engine::ScrollView* ScrollViewOf(engine::Control* control) {
    for (engine::Control* c = control; c; c = c->Parent()) {
        auto* view = dynamic_cast<engine::ScrollView*>(c);
        // A view without a scrollbar is passed over, so the wheel reaches the next view around it
        // that has one.
        if (view && view->GetScrollbar()) return view;
    }
    return nullptr;
}

engine::ScrollView* ScrollViewAt(engine::Control& root, float x, float y, const ScrollShiftFn& shift) {
    return ScrollViewOf(ControlAt(root, x, y, shift));
}

}  // namespace engine
