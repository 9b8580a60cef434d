#pragma once
// The control tree of a scene: labels, buttons, sliders, scrollbars, images, panels, containers of
// template copies and scroll views. Game code changes controls; the renderer and the headless driver
// only read them and turn input into presses. Every control can be shown or hidden; a control is
// drawn (and can be pressed) only when it and all its ancestors are shown.
//
// Sections: Control (base) · Panel · Label · Button · Slider · Scrollbar · Image · Container · ScrollView
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Engine/Color.h"
#include "Engine/Text.h"
#include "Engine/Texture.h"

namespace engine {

enum class ControlKind { Panel, Label, Button, Slider, Scrollbar, Image, Container, ScrollView };

// The one table of kind names: layouts name a control's kind by it, messages and the console write it.
inline constexpr std::string_view kKindNames[] = {"panel",     "label", "button",    "slider",
                                                  "scrollbar", "image", "container", "scrollview"};
constexpr std::string_view KindName(ControlKind kind) {
    return kKindNames[static_cast<std::size_t>(kind)];
}

class Control {
public:
    Control(ControlKind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind Kind() const { return kind_; }
    const std::string& Name() const { return name_; }

    const Rect& GetRect() const { return rect_; }
    void SetRect(const Rect& rect);

    bool IsShown() const { return shown_; }
    // The setters a screen calls every frame are inline.
    void SetShown(bool shown) { shown_ = shown; }
    void Show() { SetShown(true); }
    void Hide() { SetShown(false); }
    // Shown itself and every ancestor shown.
    bool IsShownInTree() const;

    Control* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<Control>>& Children() const { return children_; }
    Control& Adopt(std::unique_ptr<Control> child);
    void RemoveChildren();

    // Depth-first search (this control first) for the first control of that name.
    Control* Find(std::string_view name);
    template <class T>
    T* FindAs(std::string_view name) {
        return dynamic_cast<T*>(Find(name));
    }
    // Every descendant of kind T in hierarchy order, this control first when it is one.
    template <class T>
    std::vector<T*> CollectAll() {
        std::vector<T*> found;
        Visit([&](Control& c) {
            if (auto* t = dynamic_cast<T*>(&c)) found.push_back(t);
        });
        return found;
    }
    void Visit(const std::function<void(Control&)>& visitor);
    // The first control of kind T in hierarchy order: this control first when it is one (InTree), or
    // only below it (Below). CollectAll's first, without making the list.
    template <class T>
    T* FirstInTree();
    template <class T>
    T* FirstBelow();

    // A deep copy: children, texts, colours and press handlers (CopyOf, ControlCopy.h).
    std::unique_ptr<Control> Clone() const;

    // What copies are made of (ControlCopy.h).
    // A new control of this kind in this one's own state (name, rect, shown flag and what its kind
    // holds), with no children yet.
    std::unique_ptr<Control> CopyAlone() const;
    // This control's own state made that of `original`; the children stay. Throws std::logic_error
    // when `original` is of another kind. Inline: a screen opened again passes every control here.
    void TakeOwnStateOf(const Control& original) {
        if (original.kind_ != kind_) [[unlikely]]
            RefuseStateOf(original);
        // Most names are equal already, and an assignment would cost a copy.
        if (!SameText(name_, original.name_)) name_ = original.name_;
        rect_ = original.rect_;
        shown_ = original.shown_;
        CopyKindState(original);
    }
    // The children from `first` on, taken out of this control in their order.
    std::vector<std::unique_ptr<Control>> TakeChildren(std::size_t first = 0);
    // `child` put where the child at `at` (one of the children) stood; that one is handed back.
    std::unique_ptr<Control> ReplaceChild(std::size_t at, std::unique_ptr<Control> child);

    // What the headless driver prints for `text`: a label's text, other controls' state.
    virtual std::string StateText() const;

protected:
    // A new control of this kind, named as this one, in the state of a control just made.
    virtual std::unique_ptr<Control> MakeBlank() const = 0;
    // Takes the state of its kind (beyond the name, rect, shown flag and children) from `original`,
    // which is of this kind. The one list of what a copy holds.
    virtual void CopyKindState(const Control& original) = 0;

private:
    [[noreturn]] void RefuseStateOf(const Control& original) const;

    ControlKind kind_;
    std::string name_;
    Rect rect_;
    bool shown_ = true;
    Control* parent_ = nullptr;
    std::vector<std::unique_ptr<Control>> children_;
};

// ---- Panel ---------------------------------------------------------------------------------

class Panel final : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::Panel;
    explicit Panel(std::string name) : Control(kKind, std::move(name)) {}
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color);
    // A panel takes the clicks, hover and wheel on it (a detail panel over a list guards the list)
    // unless it is click-through.
    bool clickThrough = false;
    std::string StateText() const override;

protected:
    std::unique_ptr<Control> MakeBlank() const override;
    void CopyKindState(const Control& original) override;

private:
    Color color_ = colors::kClear;
};

// ---- Label ---------------------------------------------------------------------------------

enum class TextAlign { Left, Center, Right };

class Label final : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::Label;
    explicit Label(std::string name) : Control(kKind, std::move(name)) {}

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    // The combat log grows by appending; appending keeps the cost per message constant.
    void AppendText(std::string_view more) { text_.append(more); }

    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }

    float fontSize = 28;
    TextAlign align = TextAlign::Left;
    bool wrap = true;
    bool rich = true;

    std::string StateText() const override { return text_; }

protected:
    std::unique_ptr<Control> MakeBlank() const override;
    void CopyKindState(const Control& original) override;

private:
    std::string text_;
    Color color_ = colors::kWhite;
};

// ---- Button --------------------------------------------------------------------------------

class Button final : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::Button;
    explicit Button(std::string name) : Control(kKind, std::move(name)) {}

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    const Color& GetTextColor() const { return textColor_; }
    void SetTextColor(const Color& color) { textColor_ = color; }

    bool IsInteractable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

    // Drawn under the caption, filling the button, tinted as the button is hovered or disabled.
    const std::shared_ptr<const Sprite>& Picture() const { return picture_; }
    void SetPicture(std::shared_ptr<const Sprite> picture);

    // Handlers run in the order added when the button is pressed.
    void AddPressHandler(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
    // Replaces every handler with this one: a screen that fills a list again sets its presses again
    // without stacking them.
    void SetPressHandler(std::function<void()> handler);
    void ClearPressHandlers() { handlers_.clear(); }
    const std::vector<std::function<void()>>& PressHandlers() const { return handlers_; }

    float fontSize = 28;
    std::string StateText() const override;

protected:
    std::unique_ptr<Control> MakeBlank() const override;
    void CopyKindState(const Control& original) override;

private:
    std::string text_;
    Color color_{0.25f, 0.25f, 0.3f, 1};
    Color textColor_ = colors::kWhite;
    bool interactable_ = true;
    std::shared_ptr<const Sprite> picture_;
    std::vector<std::function<void()>> handlers_;
};

// ---- Slider --------------------------------------------------------------------------------

class Slider final : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::Slider;
    explicit Slider(std::string name) : Control(kKind, std::move(name)) {}

    // A value outside [min, max] is clamped; a value that is not a number is kept as it is, and the
    // renderer draws it as empty.
    float Value() const { return value_; }
    void SetValue(float value) { value_ = std::isnan(value) ? value : std::clamp(value, minValue, maxValue); }
    float minValue = 0;
    float maxValue = 1;
    Color fillColor{0.8f, 0.2f, 0.2f, 1};
    Color backColor{0.15f, 0.15f, 0.15f, 1};
    std::string StateText() const override;

protected:
    std::unique_ptr<Control> MakeBlank() const override;
    void CopyKindState(const Control& original) override;

private:
    float value_ = 0;
};

// ---- Scrollbar -----------------------------------------------------------------------------

// A vertical scrollbar: value 1 shows the top of its view, 0 the bottom.
class Scrollbar final : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::Scrollbar;
    explicit Scrollbar(std::string name) : Control(kKind, std::move(name)) {}
    float Value() const { return value_; }
    void SetValue(float value) {
        if (!std::isnan(value)) value_ = std::clamp(value, 0.f, 1.f);
    }
    std::string StateText() const override;

protected:
    std::unique_ptr<Control> MakeBlank() const override;
    void CopyKindState(const Control& original) override;

private:
    float value_ = 1;
};

// ---- Image ---------------------------------------------------------------------------------

enum class FillMethod { Horizontal, Vertical };

class Image final : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::Image;
    explicit Image(std::string name) : Control(kKind, std::move(name)) {}

    const std::shared_ptr<const Sprite>& Picture() const { return picture_; }
    void SetPicture(std::shared_ptr<const Sprite> picture);
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    // The drawn part, 0 to 1; kept as given (a cooldown overlay may pass NaN).
    float FillAmount() const { return fill_; }
    void SetFillAmount(float fill) { fill_ = std::isnan(fill) ? fill : std::clamp(fill, 0.f, 1.f); }
    FillMethod fillMethod = FillMethod::Vertical;
    // As for a panel: an image takes the input on it unless it is click-through.
    bool clickThrough = false;
    std::string StateText() const override;

protected:
    std::unique_ptr<Control> MakeBlank() const override;
    void CopyKindState(const Control& original) override;

private:
    std::shared_ptr<const Sprite> picture_;
    Color color_ = colors::kWhite;
    float fill_ = 1;
};

// ---- Container -----------------------------------------------------------------------------

enum class Arrangement { Vertical, Horizontal, Grid };

// Holds a template and arranges copies of it as its children.
class Container final : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::Container;
    explicit Container(std::string name) : Control(kKind, std::move(name)) {}

    void SetTemplate(std::unique_ptr<Control> templ) { template_ = std::move(templ); }
    const Control* Template() const { return template_.get(); }
    Control* Template() { return template_.get(); }
    // A copy of the template placed after the existing copies.
    Control& AddCopy();
    // The copies leave the container as if destroyed (the loop forgets them, their press handlers
    // go), but are kept: AddCopy makes them copies of the template again rather than new ones, as a
    // list shown anew after every change would.
    void ClearCopies() { ClearCopiesFrom(0); }
    // The same for the copies from `first` on.
    void ClearCopiesFrom(std::size_t first);

    Arrangement arrangement = Arrangement::Vertical;
    float spacing = 8;
    int columns = 1;  // for Grid
    std::string StateText() const override;

protected:
    std::unique_ptr<Control> MakeBlank() const override;
    void CopyKindState(const Control& original) override;

private:
    std::unique_ptr<Control> template_;
    std::vector<std::unique_ptr<Control>> spareCopies_;
};

// ---- ScrollView ----------------------------------------------------------------------------

// Clips its children to its rectangle and shifts them by its scrollbar: value 1 shows the top of the
// content, 0 the bottom.
class ScrollView final : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::ScrollView;
    explicit ScrollView(std::string name) : Control(kKind, std::move(name)) {}
    Scrollbar* GetScrollbar() const { return scrollbar_; }
    void SetScrollbar(Scrollbar* scrollbar) { scrollbar_ = scrollbar; }
    std::string StateText() const override;

protected:
    std::unique_ptr<Control> MakeBlank() const override;
    void CopyKindState(const Control& original) override;

private:
    Scrollbar* scrollbar_ = nullptr;
};

// A control class that is one kind (each kind is one final class, which names its kind).
template <class C>
concept OneKindClass = std::is_same_v<std::remove_cv_t<decltype(C::kKind)>, ControlKind>;

// The name of the kind of control class C, for messages: "control" for a class of many kinds.
template <class C>
constexpr std::string_view ClassKindName() {
    if constexpr (OneKindClass<C>) {
        return KindName(C::kKind);
    } else {
        return "control";
    }
}

// The control as a C, or nullptr: by its kind, without a cast through the type information (C =
// Control takes every control).
template <class C>
C* ControlAs(Control* c) {
    if constexpr (std::is_base_of_v<C, Control>) {
        return c;
    } else if constexpr (OneKindClass<C>) {
        return c && c->Kind() == C::kKind ? static_cast<C*>(c) : nullptr;
    } else {
        return dynamic_cast<C*>(c);
    }
}

template <class T>
T* Control::FirstInTree() {
    if (T* t = ControlAs<T>(this)) return t;
    return FirstBelow<T>();
}

template <class T>
T* Control::FirstBelow() {
    for (const auto& child : children_)
        if (T* t = child->FirstInTree<T>()) return t;
    return nullptr;
}

}  // namespace engine
