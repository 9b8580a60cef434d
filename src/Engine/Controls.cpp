#include "Engine/Controls.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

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

void Control::Visit(const std::function<void(Control&)>& visitor) {
    visitor(*this);
    for (auto& child : children_)
        child->Visit(visitor);
}

std::unique_ptr<Control> Control::Clone() const {
    bool views = false;
    std::unique_ptr<Control> copy = CloneTree(views);
    if (views) LinkCopiedScrollbars(*copy);
    return copy;
}

void Control::BecomeCloneOf(const Control& original) {
    bool views = false;
    ResetTree(original, views);
    if (views) original.LinkCopiedScrollbars(*this);
}

void Control::CloneChildrenOf(const Control& original) {
    const auto& theirs = original.children_;
    if (children_.size() > theirs.size()) children_.erase(children_.begin() + theirs.size(), children_.end());
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        if (i < children_.size() && children_[i]->kind_ == theirs[i]->kind_) {
            children_[i]->BecomeCloneOf(*theirs[i]);
        } else if (i < children_.size()) {
            children_[i] = theirs[i]->Clone();
            children_[i]->parent_ = this;
        } else {
            Adopt(theirs[i]->Clone());
        }
    }
}

void Control::TakeStateOf(const Control& original) {
    if (original.kind_ != kind_)
        throw std::logic_error("a " + std::string(KindName(kind_)) + " cannot take the state of a " +
                               std::string(KindName(original.kind_)));
    if (name_ != original.name_) name_ = original.name_;
    CopyStateBeyondName(original);
}

void Control::CopyStateBeyondName(const Control& original) {
    rect_ = original.rect_;
    shown_ = original.shown_;
    CopyKindState(original);
}

std::unique_ptr<Control> Control::CloneTree(bool& views) const {
    std::unique_ptr<Control> copy = MakeBlank();  // named as this one already
    copy->CopyStateBeyondName(*this);
    views = views || kind_ == ControlKind::ScrollView;
    copy->children_.reserve(children_.size());
    for (const auto& child : children_)
        copy->Adopt(child->CloneTree(views));
    return copy;
}

void Control::ResetTree(const Control& original, bool& views) {
    // Of the original's kind: the caller looked.
    if (name_ != original.name_) name_ = original.name_;
    CopyStateBeyondName(original);
    views = views || kind_ == ControlKind::ScrollView;
    const auto& theirs = original.children_;
    if (children_.size() > theirs.size()) DropChildrenFrom(theirs.size());
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        if (i < children_.size() && children_[i]->kind_ == theirs[i]->kind_) {
            children_[i]->ResetTree(*theirs[i], views);
        } else if (i < children_.size()) {
            children_[i] = theirs[i]->CloneTree(views);
            children_[i]->parent_ = this;
        } else {
            Adopt(theirs[i]->CloneTree(views));
        }
    }
}

void Control::DropChildrenFrom(std::size_t first) {
    if (kind_ != ControlKind::Container) {
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(first), children_.end());
        return;
    }
    std::vector<std::unique_ptr<Control>> gone(
        std::make_move_iterator(children_.begin() + static_cast<std::ptrdiff_t>(first)),
        std::make_move_iterator(children_.end()));
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(first), children_.end());
    static_cast<Container&>(*this).KeepCopies(std::move(gone));
}

void Control::LinkCopiedScrollbars(Control& copy) const {
    // The copy has this tree's shape, so walking both side by side pairs each control with its copy.
    std::vector<std::pair<const Control*, Control*>> copies;
    const auto pair = [&](auto& self, const Control& from, Control& to) -> void {
        copies.emplace_back(&from, &to);
        for (std::size_t i = 0; i < from.children_.size(); ++i)
            self(self, *from.children_[i], *to.children_[i]);
    };
    pair(pair, *this, copy);
    for (const auto& [original, made] : copies) {
        if (made->Kind() != ControlKind::ScrollView) continue;
        auto* view = static_cast<ScrollView*>(made);
        if (!view->GetScrollbar()) continue;
        for (const auto& [from, to] : copies)
            if (from == view->GetScrollbar()) view->SetScrollbar(static_cast<Scrollbar*>(to));
    }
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
    if (picture_ != from.picture_) picture_ = from.picture_;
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

void Container::ClearCopies() {
    DropChildrenFrom(0);
}

void Container::KeepCopies(std::vector<std::unique_ptr<Control>> gone) {
    GameLoop* loop = GameLoop::Current();
    const auto let_go = [&](auto& self, Control& c) -> void {
        if (loop) loop->Forget(&c);
        if (c.Kind() == ControlKind::Button) static_cast<Button&>(c).ClearPressHandlers();
        for (const auto& child : c.Children())
            self(self, *child);
    };
    for (auto& copy : gone) {
        let_go(let_go, *copy);
        copy->parent_ = nullptr;
        spareCopies_.push_back(std::move(copy));
    }
}

Control& Container::AddCopy() {
    std::unique_ptr<Control> copy;
    if (template_ && !spareCopies_.empty() && spareCopies_.back()->Kind() == template_->Kind()) {
        copy = std::move(spareCopies_.back());
        spareCopies_.pop_back();
        copy->BecomeCloneOf(*template_);
    } else {
        copy = template_ ? template_->Clone() : std::make_unique<Panel>("copy");
    }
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
    if (!from.template_) {
        template_.reset();
    } else if (template_ && template_->Kind() == from.template_->Kind()) {
        template_->BecomeCloneOf(*from.template_);
    } else {
        template_ = from.template_->Clone();
    }
    arrangement = from.arrangement;
    spacing = from.spacing;
    columns = from.columns;
}

// ---- ScrollView ----------------------------------------------------------------------------

std::string ScrollView::StateText() const {
    return "scroll=" + (scrollbar_ ? FormatNumber(scrollbar_->Value()) : std::string("none"));
}

std::unique_ptr<Control> ScrollView::MakeBlank() const {
    return std::make_unique<ScrollView>(Name());
}

void ScrollView::CopyKindState(const Control& original) {
    // Clone links it to the copied scrollbar when there is one.
    scrollbar_ = static_cast<const ScrollView&>(original).scrollbar_;
}

}  // namespace engine
