#include "Engine/Controls.h"

#include <algorithm>
#include <cmath>

#include "Engine/GameLoop.h"
#include "Engine/Text.h"

namespace engine {

std::string_view KindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Panel:
            return "panel";
        case ControlKind::Label:
            return "label";
        case ControlKind::Button:
            return "button";
        case ControlKind::Slider:
            return "slider";
        case ControlKind::Scrollbar:
            return "scrollbar";
        case ControlKind::Image:
            return "image";
        case ControlKind::Container:
            return "container";
        case ControlKind::ScrollView:
            return "scrollview";
    }
    return "control";
}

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
    std::vector<std::pair<const Control*, Control*>> copies;
    std::unique_ptr<Control> copy = CloneTree(copies);
    for (const auto& [original, made] : copies) {
        if (made->Kind() != ControlKind::ScrollView) continue;
        auto* view = static_cast<ScrollView*>(made);
        if (!view->GetScrollbar()) continue;
        for (const auto& [from, to] : copies)
            if (from == view->GetScrollbar()) view->SetScrollbar(static_cast<Scrollbar*>(to));
    }
    return copy;
}

std::unique_ptr<Control> Control::CloneTree(std::vector<std::pair<const Control*, Control*>>& copies) const {
    std::unique_ptr<Control> copy = CloneSelf();
    CopyBaseTo(*copy);
    copies.emplace_back(this, copy.get());
    for (const auto& child : children_)
        copy->Adopt(child->CloneTree(copies));
    return copy;
}

void Control::CopyBaseTo(Control& copy) const {
    copy.rect_ = rect_;
    copy.shown_ = shown_;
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

std::unique_ptr<Control> Panel::CloneSelf() const {
    auto copy = std::make_unique<Panel>(Name());
    copy->color_ = color_;
    copy->clickThrough = clickThrough;
    return copy;
}

// ---- Label ---------------------------------------------------------------------------------

void Label::SetText(std::string text) {
    text_ = std::move(text);
}

std::unique_ptr<Control> Label::CloneSelf() const {
    auto copy = std::make_unique<Label>(Name());
    copy->text_ = text_;
    copy->color_ = color_;
    copy->fontSize = fontSize;
    copy->align = align;
    copy->wrap = wrap;
    copy->rich = rich;
    return copy;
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

std::unique_ptr<Control> Button::CloneSelf() const {
    auto copy = std::make_unique<Button>(Name());
    copy->text_ = text_;
    copy->color_ = color_;
    copy->textColor_ = textColor_;
    copy->interactable_ = interactable_;
    copy->picture_ = picture_;
    copy->handlers_ = handlers_;
    copy->fontSize = fontSize;
    return copy;
}

// ---- Slider --------------------------------------------------------------------------------

std::string Slider::StateText() const {
    return FormatNumber(value_);
}

std::unique_ptr<Control> Slider::CloneSelf() const {
    auto copy = std::make_unique<Slider>(Name());
    copy->minValue = minValue;
    copy->maxValue = maxValue;
    copy->value_ = value_;
    copy->fillColor = fillColor;
    copy->backColor = backColor;
    return copy;
}

// ---- Scrollbar -----------------------------------------------------------------------------

std::string Scrollbar::StateText() const {
    return FormatNumber(value_);
}

std::unique_ptr<Control> Scrollbar::CloneSelf() const {
    auto copy = std::make_unique<Scrollbar>(Name());
    copy->value_ = value_;
    return copy;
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

std::unique_ptr<Control> Image::CloneSelf() const {
    auto copy = std::make_unique<Image>(Name());
    copy->picture_ = picture_;
    copy->color_ = color_;
    copy->fill_ = fill_;
    copy->fillMethod = fillMethod;
    copy->clickThrough = clickThrough;
    return copy;
}

// ---- Container -----------------------------------------------------------------------------

Control& Container::AddCopy() {
    std::unique_ptr<Control> copy = template_ ? template_->Clone() : std::make_unique<Panel>("copy");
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

std::unique_ptr<Control> Container::CloneSelf() const {
    auto copy = std::make_unique<Container>(Name());
    if (template_) copy->template_ = template_->Clone();
    copy->arrangement = arrangement;
    copy->spacing = spacing;
    copy->columns = columns;
    return copy;
}

// ---- ScrollView ----------------------------------------------------------------------------

std::string ScrollView::StateText() const {
    return "scroll=" + (scrollbar_ ? FormatNumber(scrollbar_->Value()) : std::string("none"));
}

std::unique_ptr<Control> ScrollView::CloneSelf() const {
    auto copy = std::make_unique<ScrollView>(Name());
    copy->scrollbar_ = scrollbar_;  // Clone links it to the copied scrollbar when there is one
    return copy;
}

}  // namespace engine
