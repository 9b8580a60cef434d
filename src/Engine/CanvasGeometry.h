#pragma once
// Where the controls of a scene land: the design canvas fitted into the window, each shown control's
// place in canvas units with the clip of the scroll views around it, how far a scroll view shifts its
// content, and which button a click presses. Pure functions over the control tree, so the drawing,
// the input and the tests agree on one geometry. Drawing itself is the renderer's.
#include <functional>
#include <optional>

#include "Engine/Color.h"

namespace engine {

class Button;
class Control;
class Label;
class ScrollView;

// The canvas scaled uniformly to fit the window and centred in it; the rest are letterbox bars.
struct CanvasFit {
    float scale = 1;
    float left = 0, top = 0;      // the canvas's top-left corner, in window pixels
    float width = 0, height = 0;  // the canvas's size, in window pixels
    float canvasWidth = 0, canvasHeight = 0;

    float ToWindowX(float canvasX) const { return left + canvasX * scale; }
    float ToWindowY(float canvasY) const { return top + canvasY * scale; }
    float ToCanvasX(float windowX) const { return (windowX - left) / scale; }
    float ToCanvasY(float windowY) const { return (windowY - top) / scale; }
    bool HoldsCanvasPoint(float x, float y) const {
        return x >= 0 && y >= 0 && x < canvasWidth && y < canvasHeight;
    }
};

CanvasFit FitCanvas(float canvasWidth, float canvasHeight, float windowWidth, float windowHeight);

engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b);
bool Contains(const engine::Rect& r, float x, float y);
// A child's rectangle in canvas units, from its parent's and its own (relative, origin top-left);
// `shiftUp` is the parent scroll view's content shift, 0 elsewhere.
engine::Rect PlaceChild(const engine::Rect& parent, const engine::Rect& child, float shiftUp);

// How far a scroll view's content is shifted up, in canvas units (0 shows the top).
using ScrollShiftFn = std::function<float(const engine::ScrollView&)>;
// The scrollbar's value 1 shows the top of the content, 0 the bottom; content no taller than the view
// does not move.
float ScrollShift(float scrollbarValue, float contentHeight, float viewHeight);
// The scrollbar value after `steps` wheel notches (positive: towards the top) of `stepLength` canvas
// units each.
float WheelScrollValue(float value, float steps, float stepLength, float contentHeight, float viewHeight);
// A scrollbar's thumb: its share of the track is the share of the content shown, never shorter than
// kMinThumbLength; value 1 puts it at the top of the track.
inline constexpr float kMinThumbLength = 24;  // canvas units
float ThumbLength(float trackLength, float shownFraction);
float ThumbTop(float trackTop, float trackLength, float thumbLength, float value);
// The bottom of the tallest shown child, relative to the view's top. A label counts by the height of
// its wrapped text; a container or panel by the lower of its own bottom and its children's.
float ContentHeight(const engine::ScrollView& view,
                    const std::function<float(const engine::Label&)>& textHeight);

// Visits every shown control under `root` in drawing order (parents before children, earlier
// siblings first, so later means on top), with its rectangle and the clip it is drawn in. Hidden
// controls and their subtrees are skipped. `root` itself sits at the canvas origin, clipped to `clip`.
void VisitShown(
    engine::Control& root, const engine::Rect& clip, const ScrollShiftFn& shift,
    const std::function<void(engine::Control&, const engine::Rect& place, const engine::Rect& clip)>& visit);

// The one hit test of clicks, hover and the wheel: the top-most shown control whose visible part
// holds the canvas point and that takes input there. Buttons, sliders, scrollbars, scroll views,
// panels and images take it; labels, containers and click-through panels and images let it pass.
engine::Control* ControlAt(engine::Control& root, float x, float y, const ScrollShiftFn& shift);
bool TakesInput(const engine::Control& control);
// The button a control is or lies in: a picture or caption inside a button is part of the button.
engine::Button* ButtonOf(engine::Control* control);
// The button a click at the canvas point presses: the one the top control belongs to, when it is
// interactable. A disabled button, a panel or nothing on top presses nothing.
engine::Button* ButtonToPress(engine::Control& root, float x, float y, const ScrollShiftFn& shift);
// The scroll view (with a scrollbar) that the top control is or lies in; a panel laid over a view
// keeps the wheel from it.
engine::ScrollView* ScrollViewAt(engine::Control& root, float x, float y, const ScrollShiftFn& shift);
engine::ScrollView* ScrollViewOf(engine::Control* control);

}  // namespace engine
