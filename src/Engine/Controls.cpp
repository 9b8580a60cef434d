/*
 * Keeps the control tree together and copies it control by control, each kind carrying over its
 * own state. A parent owns its children and they point back to it, so taking a child in or handing
 * it out here sets or clears that pointer too. CopyKindState runs on blank controls and on used
 * ones alike, so it has to overwrite what an earlier use may have changed instead of counting on
 * defaults. Containers build on this: ClearCopiesFrom puts copies aside, and AddCopy has CopyOf
 * make them over from the template.
 */
#include "Engine/Controls.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "Engine/ControlCopy.h"
#include "Engine/GameLoop.h"
#include "Engine/Text.h"

namespace engine {

// ---- Control -------------------------------------------------------------------------------

// A screen may destroy the selected control (a list rebuilt under a press); the selection must not
// outlive it.
Control::~Control() {
    if (GameLoop* loop = GameLoop::Current()) loop->Forget(this);
}

void Control::SetRect(const Rect& rect) {
    rect_ = rect;
}

bool Control::IsShownInTree() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->shown_) return false;
    return true;
}

Control& Control::Adopt(std::unique_ptr<Control> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

void Control::RemoveChildren() {
    children_.clear();
}

Control* Control::Find(std::string_view name) {
    if (name_ == name) return this;
    for (auto& child : children_)
        if (Control* found = child->Find(name)) return found;
    return nullptr;
}

// The visitor may change the children of the control it is handed, as their walk starts
// afterwards, but not those of an ancestor, whose list is being walked.
void Control::Visit(const std::function<void(Control&)>& visitor) {
    visitor(*this);
    for (auto& child : children_)
        child->Visit(visitor);
}

std::unique_ptr<Control> Control::Clone() const {
    return CopyOf(*this);
}

std::unique_ptr<Control> Control::CopyAlone() const {
    std::unique_ptr<Control> copy = MakeBlank();  // named as this one already
    copy->rect_ = rect_;
    copy->shown_ = shown_;
    copy->CopyKindState(*this);
    // Its copied children come next.
    copy->children_.reserve(children_.size());
    return copy;
}

void Control::RefuseStateOf(const Control& original) const {
    throw std::logic_error("a " + std::string(KindName(kind_)) + " cannot take the state of a " +
                           std::string(KindName(original.kind_)));
}

// `first` may be at most the number of children. With children A, B, C and `first` 1, B and C are
// handed over and A stays.
std::vector<std::unique_ptr<Control>> Control::TakeChildren(std::size_t first) {
    const auto from = children_.begin() + static_cast<std::ptrdiff_t>(first);
    std::vector<std::unique_ptr<Control>> taken(std::make_move_iterator(from),
                                                std::make_move_iterator(children_.end()));
    // The moves left null pointers behind; the tree walks follow every child without a check, so
    // these have to go.
    children_.erase(from, children_.end());
    for (auto& child : taken)
        child->parent_ = nullptr;
    return taken;
}

std::unique_ptr<Control> Control::ReplaceChild(std::size_t at, std::unique_ptr<Control> child) {
    child->parent_ = this;
    std::unique_ptr<Control> old = std::exchange(children_[at], std::move(child));
    old->parent_ = nullptr;
    return old;
}

std::string Control::StateText() const {
    return std::string(KindName(kind_));
}

// ---- Panel ---------------------------------------------------------------------------------

void Panel::SetColor(const Color& color) {
    color_ = color;
}

std::string Panel::StateText() const {
    return "color=" + ColorToText(color_);
}

std::unique_ptr<Control> Panel::MakeBlank() const {
    return std::make_unique<Panel>(Name());
}

void Panel::CopyKindState(const Control& original) {
    // The cast is unchecked, here and in the other kinds: TakeOwnStateOf compares the kinds first,
    // and CopyAlone hands itself to a blank of its own making.
    const auto& from = static_cast<const Panel&>(original);
    color_ = from.color_;
    clickThrough = from.clickThrough;
}

// ---- Label ---------------------------------------------------------------------------------

void Label::SetText(std::string text) {
    text_ = std::move(text);
}

std::unique_ptr<Control> Label::MakeBlank() const {
    return std::make_unique<Label>(Name());
}

void Label::CopyKindState(const Control& original) {
    const auto& from = static_cast<const Label&>(original);
    text_ = from.text_;
    color_ = from.color_;
    fontSize = from.fontSize;
    align = from.align;
    wrap = from.wrap;
    rich = from.rich;
}

// ---- Button --------------------------------------------------------------------------------

void Button::SetText(std::string text) {
    text_ = std::move(text);
}

// A press under way runs its own copy of the handlers, so one of them may call this; the new
// handler counts from the next press.
void Button::SetPressHandler(std::function<void()> handler) {
    handlers_.clear();
    handlers_.push_back(std::move(handler));
}

void Button::SetPicture(std::shared_ptr<const Sprite> picture) {
    picture_ = std::move(picture);
}

std::string Button::StateText() const {
    return interactable_ ? text_ : text_ + " [not interactable]";
}

std::unique_ptr<Control> Button::MakeBlank() const {
    return std::make_unique<Button>(Name());
}

void Button::CopyKindState(const Control& original) {
    const auto& from = static_cast<const Button&>(original);
    text_ = from.text_;
    color_ = from.color_;
    textColor_ = from.textColor_;
    interactable_ = from.interactable_;
    // Assigning a shared pointer touches its reference counts even when both sides are equal,
    // which the comparison spares a reused button.
    if (picture_ != from.picture_) picture_ = from.picture_;
    // Copied with what they captured: a pointer to a control of the original tree still points
    // there, not into the copy.
    handlers_ = from.handlers_;
    fontSize = from.fontSize;
}

// ---- Slider --------------------------------------------------------------------------------

std::string Slider::StateText() const {
    return FormatNumber(value_);
}

std::unique_ptr<Control> Slider::MakeBlank() const {
    return std::make_unique<Slider>(Name());
}

void Slider::CopyKindState(const Control& original) {
    const auto& from = static_cast<const Slider&>(original);
    minValue = from.minValue;
    maxValue = from.maxValue;
    // Written directly, not through SetValue, so that a value outside the range or not a number is
    // copied unchanged.
    value_ = from.value_;
    fillColor = from.fillColor;
    backColor = from.backColor;
}

// ---- Scrollbar -----------------------------------------------------------------------------

std::string Scrollbar::StateText() const {
    return FormatNumber(value_);
}

std::unique_ptr<Control> Scrollbar::MakeBlank() const {
    return std::make_unique<Scrollbar>(Name());
}

void Scrollbar::CopyKindState(const Control& original) {
    value_ = static_cast<const Scrollbar&>(original).value_;
}

// ---- Image ---------------------------------------------------------------------------------

void Image::SetPicture(std::shared_ptr<const Sprite> picture) {
    picture_ = std::move(picture);
}

std::string Image::StateText() const {
    std::string picture = "none";
    if (picture_ && picture_->texture) picture = picture_->texture->location;
    return "fill=" + FormatNumber(fill_) + " color=" + ColorToText(color_) + " picture=" + picture;
}

std::unique_ptr<Control> Image::MakeBlank() const {
    return std::make_unique<Image>(Name());
}

void Image::CopyKindState(const Control& original) {
    const auto& from = static_cast<const Image&>(original);
    if (picture_ != from.picture_) picture_ = from.picture_;
    color_ = from.color_;
    fill_ = from.fill_;
    fillMethod = from.fillMethod;
    clickThrough = from.clickThrough;
}

// ---- Container -----------------------------------------------------------------------------

void Container::ClearCopiesFrom(std::size_t first) {
    if (first >= Children().size()) return;
    std::vector<std::unique_ptr<Control>> gone = TakeChildren(first);
    GameLoop* loop = GameLoop::Current();
    // The lambda is handed itself because it has no name to call itself by; it reaches every
    // control below a copy, as destruction would.
    const auto letGo = [&](auto& self, Control& c) -> void {
        // No destructor runs for a control that is kept, so the loop has to be told here.
        if (loop) loop->Forget(&c);
        // Handlers may own what they captured; dropping them frees it now rather than when the
        // spare is used again.
        if (c.Kind() == ControlKind::Button) static_cast<Button&>(c).ClearPressHandlers();
        for (const auto& child : c.Children())
            self(self, *child);
    };
    for (auto& copy : gone) {
        letGo(letGo, *copy);
        spareCopies_.push_back(std::move(copy));
    }
}

// The place is worked out once, from the number of children at this moment; changing the spacing
// or the arrangement later does not move copies already placed.
Control& Container::AddCopy() {
    std::unique_ptr<Control> copy;
    if (!template_) {
        copy = std::make_unique<Panel>("copy");
    } else {
        std::unique_ptr<Control> spare;
        if (!spareCopies_.empty()) {
            spare = std::move(spareCopies_.back());
            spareCopies_.pop_back();
        }
        copy = CopyOf(*template_, std::move(spare));
    }
    // A hidden template still gives shown copies.
    copy->SetShown(true);
    const std::size_t index = Children().size();
    Rect cell = copy->GetRect();
    const float stepX = cell.w + spacing;
    const float stepY = cell.h + spacing;
    switch (arrangement) {
        case Arrangement::Vertical:
            cell.x = 0;
            cell.y = static_cast<float>(index) * stepY;
            break;
        case Arrangement::Horizontal:
            cell.x = static_cast<float>(index) * stepX;
            cell.y = 0;
            break;
        case Arrangement::Grid: {
            // At least one column, or the division below would fail on 0. With 3 columns, cells of
            // 100 by 40 and spacing 8, the copy at index 4 falls in column 1 of row 1, at x 108
            // and y 48.
            const std::size_t cols = static_cast<std::size_t>(std::max(columns, 1));
            cell.x = static_cast<float>(index % cols) * stepX;
            cell.y = static_cast<float>(index / cols) * stepY;
            break;
        }
    }
    copy->SetRect(cell);
    return Adopt(std::move(copy));
}

std::string Container::StateText() const {
    return "copies=" + std::to_string(Children().size());
}

std::unique_ptr<Control> Container::MakeBlank() const {
    return std::make_unique<Container>(Name());
}

void Container::CopyKindState(const Control& original) {
    const auto& from = static_cast<const Container&>(original);
    // The old template is offered for reuse. The spares are not touched: they are no part of the
    // state, and AddCopy makes them over from whichever template is set by then.
    template_ = from.template_ ? CopyOf(*from.template_, std::move(template_)) : nullptr;
    arrangement = from.arrangement;
    spacing = from.spacing;
    columns = from.columns;
}

// ---- ScrollView ----------------------------------------------------------------------------

std::string ScrollView::StateText() const {
    // The scrollbar is pointed to, not owned, so it must still exist when this runs.
    return "scroll=" + (scrollbar_ ? FormatNumber(scrollbar_->Value()) : std::string("none"));
}

std::unique_ptr<Control> ScrollView::MakeBlank() const {
    return std::make_unique<ScrollView>(Name());
}

void ScrollView::CopyKindState(const Control& original) {
    // A copy of the tree links it to the copied scrollbar when there is one (CopyOf).
    scrollbar_ = static_cast<const ScrollView&>(original).scrollbar_;
}

}  // namespace engine
