/*
 * Walks a control tree depth first and alters each control it reaches according to its kind. A
 * running number, handed out in the order of the walk, supplies the rectangles and some of the
 * texts, and its remainder by 3 decides what becomes of a container's template and of each
 * control's children. Nothing is random, so equal trees are scrambled alike.
 */
#pragma once
// Changes everything a screen can change in a tree of controls: every property, the copies of each
// container and its template, the scroll links, and the tree's shape (controls added, controls
// replaced by ones of other kinds). A tree reused for a scene must come out of it whole.
#include <memory>
#include <string>

#include "Engine/Controls.h"

namespace enginetest {

namespace detail {

// The counter is shared by the whole recursion, templates included, so no two controls get the
// same number.
inline void ScrambleControl(engine::Control& c, int& count) {
    // Kept as a copy because count moves on while the children are visited, and the shape rules at
    // the end need this control's own number.
    const int n = count++;
    const float f = static_cast<float>(n);
    c.SetRect({f, f + 1, f + 2, f + 3});
    // Flags are flipped rather than set, so they change whatever they were before.
    c.SetShown(!c.IsShown());
    const engine::Color odd{0.1f, 0.2f, 0.3f, 0.4f};
    switch (c.Kind()) {
        case engine::ControlKind::Panel: {
            auto& p = static_cast<engine::Panel&>(c);
            p.SetColor(odd);
            p.clickThrough = !p.clickThrough;
            break;
        }
        case engine::ControlKind::Label: {
            auto& l = static_cast<engine::Label&>(c);
            l.SetText("a much longer text than any layout gives its label " + std::to_string(n));
            l.SetColor(odd);
            l.fontSize = 3;
            l.align = engine::TextAlign::Right;
            l.wrap = !l.wrap;
            l.rich = !l.rich;
            break;
        }
        case engine::ControlKind::Button: {
            auto& b = static_cast<engine::Button&>(c);
            b.SetText("scrambled " + std::to_string(n));
            b.SetColor(odd);
            b.SetTextColor(odd);
            b.SetInteractable(!b.IsInteractable());
            b.SetPicture(nullptr);
            b.AddPressHandler([] {});
            b.fontSize = 5;
            break;
        }
        case engine::ControlKind::Slider: {
            auto& s = static_cast<engine::Slider&>(c);
            s.minValue = -5;
            s.maxValue = 50;
            // The range is set first, so 7 lies within -5 to 50 whatever range the layout gave.
            s.SetValue(7);
            s.fillColor = odd;
            s.backColor = odd;
            break;
        }
        case engine::ControlKind::Scrollbar:
            static_cast<engine::Scrollbar&>(c).SetValue(0.25f);
            break;
        case engine::ControlKind::Image: {
            auto& i = static_cast<engine::Image&>(c);
            i.SetPicture(nullptr);
            i.SetColor(odd);
            i.SetFillAmount(0.5f);
            i.fillMethod = i.fillMethod == engine::FillMethod::Vertical ? engine::FillMethod::Horizontal
                                                                        : engine::FillMethod::Vertical;
            i.clickThrough = !i.clickThrough;
            break;
        }
        case engine::ControlKind::Container: {
            auto& k = static_cast<engine::Container&>(c);
            // Copies are made before the template is touched, so they follow the one the container
            // came with. Being children, they are scrambled in turn by the loop below.
            k.AddCopy();
            k.AddCopy();
            if (n % 3 == 0) k.SetTemplate(nullptr);
            if (n % 3 == 1) k.SetTemplate(std::make_unique<engine::Label>("Other"));
            // The template takes the next numbers: for container 5 it becomes 6, and the
            // container's children follow after it.
            if (n % 3 == 2 && k.Template()) ScrambleControl(*k.Template(), count);
            k.arrangement = engine::Arrangement::Grid;
            k.spacing = 1;
            k.columns = 4;
            break;
        }
        case engine::ControlKind::ScrollView:
            static_cast<engine::ScrollView&>(c).SetScrollbar(nullptr);
            break;
    }
    // Runs before this control's own children are added or removed, as changing the list during
    // the walk would upset it.
    for (const auto& child : c.Children())
        ScrambleControl(*child, count);
    // The shape: as it was, one more, or children of other kinds than stood there.
    if (n % 3 == 1) c.Adopt(std::make_unique<engine::Label>("Added"));
    if (n % 3 == 2 && !c.Children().empty()) {
        // Read before the removal empties the list. Control 5 with two children ends with one
        // scrollbar; with three or more it gets a container as well.
        const std::size_t had = c.Children().size();
        c.RemoveChildren();
        c.Adopt(std::make_unique<engine::Scrollbar>("Swapped"));
        if (had > 2) c.Adopt(std::make_unique<engine::Container>("Swapped"));
    }
}

}  // namespace detail

// The root has number 0, for which the shape rules change nothing, so the extra image is what
// alters its own list of children.
inline void Scramble(engine::Control& root) {
    int count = 0;
    detail::ScrambleControl(root, count);
    root.Adopt(std::make_unique<engine::Image>("Extra"));
}

}  // namespace enginetest
