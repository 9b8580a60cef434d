#pragma once
// The mouse (or a script's click) on the canvas: presses, the wheel and drags, through the one hit
// test. A press happens when the button is released without a drag, on what was under the pointer
// when it went down (and not within kSceneSettle of a press that switched the screen); a drag of more than
// kDragThreshold scrolls the view it started in and presses nothing. On a scrollbar the thumb follows the
// pointer and a click on the track moves the thumb there. Canvas coordinates throughout: the window converts
// its pixels first.
#include <functional>
#include <optional>

#include "Engine/CanvasGeometry.h"

namespace engine {

class GameLoop;
class Scene;
class Scrollbar;

// Canvas units the pointer may travel, held down, and still click.
inline constexpr float kDragThreshold = 12;
// Canvas units per wheel notch: about three lines of the log.
inline constexpr float kWheelStep = 120;
// Seconds after a press that opened another screen in which a new click presses nothing: the second
// click of a double click would otherwise press whatever the new screen has under the pointer.
inline constexpr double kSceneSettle = 0.4;

class PointerInput {
public:
    using ContentHeightFn = std::function<float(const engine::ScrollView&)>;
    PointerInput(ScrollShiftFn shift, ContentHeightFn contentHeight)
        : shift_(std::move(shift)), contentHeight_(std::move(contentHeight)) {}

    void Down(engine::GameLoop& loop, float x, float y);
    void Move(engine::GameLoop& loop, float x, float y);
    void Up(engine::GameLoop& loop, float x, float y);
    // Down and up at one point.
    void Click(engine::GameLoop& loop, float x, float y);
    // `steps` notches, positive towards the top of the content.
    void Wheel(engine::GameLoop& loop, float x, float y, float steps);

    bool IsDown() const { return down_.has_value(); }
    bool IsDragging() const { return down_ && down_->dragging; }
    // A scene switch or a lost mouse: whatever was held is let go without a press.
    void Cancel() { down_.reset(); }

private:
    struct Held {
        float x = 0, y = 0;
        const engine::Scene* scene = nullptr;
        engine::Button* press = nullptr;  // what a click would press
        bool onBackground = false;        // a click would press nothing
        engine::ScrollView* view = nullptr;
        float startValue = 1;
        engine::Scrollbar* thumb = nullptr;  // dragging this scrollbar's thumb
        float grab = 0;                      // where on the thumb it was taken, canvas units
        bool dragging = false;
    };

    bool SameScene(engine::GameLoop& loop) const;
    // Frames run while the button is held, and a screen may rebuild its controls meanwhile: what was
    // under the pointer counts only while it is still in the scene.
    void ForgetGone(engine::Control& root);
    float Hidden(const engine::ScrollView& view) const;
    void MoveThumb(engine::Control& root, float y);

    ScrollShiftFn shift_;
    ContentHeightFn contentHeight_;
    std::optional<Held> down_;
    // Loop time before which a click is let go unpressed (a screen has just been switched to).
    double settleUntil_ = -1;
};

// The scroll view a scrollbar scrolls, in the tree under `root`, or nullptr.
engine::ScrollView* ViewOfScrollbar(engine::Control& root, const engine::Scrollbar& bar);
// Where a shown control is drawn, in canvas units; none when it is not shown.
std::optional<engine::Rect> PlaceOf(engine::Control& root, const engine::Control& control,
                                    const ScrollShiftFn& shift);

}  // namespace engine
