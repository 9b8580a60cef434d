/*
 * Turns pointer events into button presses and scrolling of the current scene. Down finds the
 * control under the point and stores what it found in down_; Move and Up work from that stored
 * hold, and Up presses only if no drag or thumb move took place. Controls may vanish between these
 * calls, so Move checks the stored pointers against the live tree before using them, and Up goes
 * through Move first. Wheel needs no hold and scrolls from the bar's present value.
 */
#include "Engine/PointerInput.h"

#include <algorithm>
#include <cmath>

#include "Engine/Controls.h"
#include "Engine/GameLoop.h"
#include "Engine/Scene.h"

namespace engine {

engine::ScrollView* ViewOfScrollbar(engine::Control& root, const engine::Scrollbar& bar) {
    engine::ScrollView* found = nullptr;
    root.Visit([&](engine::Control& c) {
        auto* view = dynamic_cast<engine::ScrollView*>(&c);
        if (!found && view && view->GetScrollbar() == &bar) found = view;
    });
    return found;
}

std::optional<engine::Rect> PlaceOf(engine::Control& root, const engine::Control& control,
                                    const ScrollShiftFn& shift) {
    std::optional<engine::Rect> place;
    const engine::Rect everywhere{-1e15f, -1e15f, 2e15f, 2e15f};
    VisitShown(root, everywhere, shift, [&](engine::Control& c, const engine::Rect& p, const engine::Rect&) {
        if (&c == &control) place = p;
    });
    return place;
}

namespace {
// Compares addresses only and never reads through `control`, so a pointer to a control already
// destroyed may be passed.
bool InTree(engine::Control& root, const engine::Control* control) {
    bool found = false;
    root.Visit([&](engine::Control& c) { found = found || &c == control; });
    return found;
}
}  // namespace

// Losing the button or view keeps the hold, while losing the thumb ends it, so callers must test
// down_ again. The reset comes last because the lines before it read down_. A vanished button
// leaves onBackground false, so its release presses nothing at all.
void PointerInput::ForgetGone(engine::Control& root) {
    if (down_->press && !InTree(root, down_->press)) down_->press = nullptr;
    if (down_->view && !InTree(root, down_->view)) down_->view = nullptr;
    if (down_->thumb && !InTree(root, down_->thumb)) down_.reset();
}

bool PointerInput::SameScene(engine::GameLoop& loop) const {
    return down_ && loop.CurrentScene() && loop.CurrentScene() == down_->scene;
}

// Content 1000 high in a view of 400 gives 600; zero or less means everything fits.
float PointerInput::Hidden(const engine::ScrollView& view) const {
    return contentHeight_(view) - view.GetRect().h;
}

void PointerInput::Down(engine::GameLoop& loop, float x, float y) {
    // Dropped even when the settle time then refuses the click, so the matching Up finds no hold.
    down_.reset();
    engine::Scene* scene = loop.CurrentScene();
    if (!scene || loop.Clock().time < settleUntil_) return;
    Held held;
    held.x = x;
    held.y = y;
    held.scene = scene;
    engine::Control* top = ControlAt(scene->Root(), x, y, shift_);
    if (auto* bar = dynamic_cast<engine::Scrollbar*>(top)) {
        engine::ScrollView* view = ViewOfScrollbar(scene->Root(), *bar);
        const auto place = PlaceOf(scene->Root(), *bar, shift_);
        if (view && place) {
            const float hidden = Hidden(*view);
            const float fraction = hidden > 0 ? view->GetRect().h / contentHeight_(*view) : 1.f;
            const float length = ThumbLength(place->h, fraction);
            const float thumbTop = ThumbTop(place->y, place->h, length, bar->Value());
            held.thumb = bar;
            // A click on the track brings the thumb's middle there, and the drag goes on from it.
            held.grab = y >= thumbTop && y < thumbTop + length ? y - thumbTop : length / 2;
            // MoveThumb reads the thumb and grab from down_, so the hold must be stored first.
            down_ = held;
            MoveThumb(scene->Root(), y);
            return;
        }
    }
    held.press = ButtonOf(top);
    // A button that can't be used counts as background, so releasing over it ends in PressNothing.
    if (held.press && !held.press->IsInteractable()) held.press = nullptr;
    held.onBackground = !held.press;
    held.view = ScrollViewOf(top);
    if (held.view) held.startValue = held.view->GetScrollbar()->Value();
    down_ = held;
}

void PointerInput::MoveThumb(engine::Control& root, float y) {
    engine::Scrollbar* bar = down_->thumb;
    engine::ScrollView* view = ViewOfScrollbar(root, *bar);
    const auto place = PlaceOf(root, *bar, shift_);
    if (!view || !place) return;
    const float hidden = Hidden(*view);
    const float fraction = hidden > 0 ? view->GetRect().h / contentHeight_(*view) : 1.f;
    const float length = ThumbLength(place->h, fraction);
    const float travel = place->h - length;
    if (!(travel > 0)) return;
    // With a track at 100, 400 high, and a thumb of 100, travel is 300. Pointer 250 with grab 50
    // puts the top at 200, giving 1 - 100/300, about 0.67; the track's top is value 1.
    const float top = std::clamp(y - down_->grab, place->y, place->y + travel);
    bar->SetValue(1 - (top - place->y) / travel);
}

void PointerInput::Move(engine::GameLoop& loop, float x, float y) {
    if (!down_) return;
    if (!SameScene(loop)) {
        down_.reset();
        return;
    }
    ForgetGone(loop.CurrentScene()->Root());
    if (!down_) return;
    if (down_->thumb) {
        MoveThumb(loop.CurrentScene()->Root(), y);
        return;
    }
    // Once set, dragging stays set, so returning to the start doesn't make it a click again.
    // Moving 9 across and 8 down is about 12.04, just enough.
    if (!down_->dragging && std::hypot(x - down_->x, y - down_->y) > kDragThreshold) down_->dragging = true;
    if (!down_->dragging || !down_->view) return;
    // The content follows the pointer: pulled down, it shows what lies above (towards value 1).
    engine::ScrollView& view = *down_->view;
    // Uses the value and position from Down, so repeated moves don't add up.
    view.GetScrollbar()->SetValue(
        WheelScrollValue(down_->startValue, y - down_->y, 1, contentHeight_(view), view.GetRect().h));
}

void PointerInput::Up(engine::GameLoop& loop, float x, float y) {
    if (!down_) return;
    Move(loop, x, y);
    if (!down_) return;
    const Held held = *down_;
    // The hold is cleared before pressing, so code run by the press finds nothing held.
    down_.reset();
    if (held.thumb || held.dragging) return;
    if (held.press) {
        loop.Press(*held.press);
        if (loop.PendingScene()) settleUntil_ = loop.Clock().time + kSceneSettle;
    } else if (held.onBackground) {
        loop.PressNothing();
    }
}

void PointerInput::Click(engine::GameLoop& loop, float x, float y) {
    Down(loop, x, y);
    Up(loop, x, y);
}

void PointerInput::Wheel(engine::GameLoop& loop, float x, float y, float steps) {
    engine::Scene* scene = loop.CurrentScene();
    if (!scene) return;
    engine::ScrollView* view = ScrollViewAt(scene->Root(), x, y, shift_);
    if (!view) return;
    engine::Scrollbar* bar = view->GetScrollbar();
    bar->SetValue(
        WheelScrollValue(bar->Value(), steps, kWheelStep, contentHeight_(*view), view->GetRect().h));
}

}  // namespace engine
