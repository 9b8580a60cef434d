#include "Engine/ControlCopy.h"

#include <utility>
#include <vector>

namespace engine {

namespace {

// The scroll views copied, whose links still point into the original tree.
using CopiedViews = std::vector<ScrollView*>;

void NoteView(Control& copy, CopiedViews& views) {
    if (auto* view = ControlAs<ScrollView>(&copy); view && view->GetScrollbar()) views.push_back(view);
}

std::unique_ptr<Control> CopyAnew(const Control& original, CopiedViews& views) {
    std::unique_ptr<Control> copy = original.CopyAlone();
    NoteView(*copy, views);
    for (const auto& child : original.Children())
        copy->Adopt(CopyAnew(*child, views));
    return copy;
}

// `target`, of the original's kind, made into its copy.
void Reshape(Control& target, const Control& original, CopiedViews& views) {
    target.TakeOwnStateOf(original);
    NoteView(target, views);
    const auto& theirs = original.Children();
    if (target.Children().size() > theirs.size()) {
        if (auto* container = ControlAs<Container>(&target)) {
            container->ClearCopiesFrom(theirs.size());
        } else {
            target.TakeChildren(theirs.size());
        }
    }
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        const auto& mine = target.Children();
        if (i >= mine.size()) {
            target.Adopt(CopyAnew(*theirs[i], views));
        } else if (mine[i]->Kind() == theirs[i]->Kind()) {
            Reshape(*mine[i], *theirs[i], views);
        } else {
            target.ReplaceChild(i, CopyAnew(*theirs[i], views));
        }
    }
}

// The control of `copy` that stands where `wanted` stands in `original`, the tree `copy` was made
// from; nullptr when `wanted` lies outside that tree. The copy has the original's shape, so the way
// down from the top is the same in both.
Control* CopyInTree(const Control& original, Control& copy, const Control& wanted) {
    if (&wanted == &original) return &copy;
    const Control* parent = wanted.Parent();
    if (!parent) return nullptr;
    Control* parentCopy = CopyInTree(original, copy, *parent);
    if (!parentCopy) return nullptr;
    const auto& siblings = parent->Children();
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &wanted) return parentCopy->Children()[i].get();
    return nullptr;
}

}  // namespace

std::unique_ptr<Control> CopyOf(const Control& original, std::unique_ptr<Control> reused) {
    CopiedViews views;
    std::unique_ptr<Control> copy;
    if (reused && reused->Kind() == original.Kind()) {
        copy = std::move(reused);
        Reshape(*copy, original, views);
    } else {
        copy = CopyAnew(original, views);
    }
    // Each copied view still holds the original's scrollbar; one inside the tree has a copy to take.
    for (ScrollView* view : views)
        if (Control* bar = CopyInTree(original, *copy, *view->GetScrollbar()))
            view->SetScrollbar(static_cast<Scrollbar*>(bar));
    return copy;
}

}  // namespace engine
