// The control kinds a layout may use, one table each: the keys a kind accepts sit beside the code
// that reads them. The keys every control shares (name, kind, rect, shown, children) are read by the
// builder itself.
#include <map>

#include "Engine/LayoutBuilder.h"

namespace engine::detail {

namespace {

using Read = LayoutBuilder;

// One row of a kind's table. `read` is a plain function pointer, so the lambdas in the tables
// below cannot capture anything: all they use comes in through the builder, the control, the JSON
// value and `entry`, which goes on to the builder's calls and to Fail.
template <class T>
struct KeyOf {
    const char* key;
    void (*read)(Read& b, T& control, const Json& value, const std::string& entry);
};

// The table of control class T, under its kind's name.
template <class T>
LayoutKind KindOf(std::initializer_list<KeyOf<T>> keys,
                  void (*finish)(Read&, T&, const Json&, const std::string&) = nullptr) {
    LayoutKind table;
    table.kind = KindName(T::kKind);
    // The new control gets nothing but its name here; the layout's values arrive afterwards
    // through the key readers.
    table.make = [](std::string name) -> std::unique_ptr<Control> {
        return std::make_unique<T>(std::move(name));
    };
    for (const KeyOf<T>& k : keys) {
        // The pointer is copied out because `k` refers to an element of the initializer list,
        // whose array is gone once the table is in use. A lambda holding `k` by reference would
        // dangle.
        auto read = k.read;
        // The stored readers all take a plain Control, so tables of different classes share one
        // type. The cast back to T is unchecked: a reader may be given only a control of this
        // table's own class, such as one from its `make`.
        table.keys.push_back({k.key, [read](Read& b, Control& c, const Json& v, const std::string& entry) {
                                  read(b, static_cast<T&>(c), v, entry);
                              }});
    }
    // A null `finish` is not wrapped, since the lambda would look callable and then call through a
    // null pointer.
    if (finish) {
        table.finish = [finish](Read& b, Control& c, const Json& object, const std::string& entry) {
            finish(b, static_cast<T&>(c), object, entry);
        };
    }
    return table;
}

// The match is exact, so "Left" or an empty text fails like any unknown word. No return follows
// Fail, so this function relies on Fail never returning.
TextAlign AlignOf(Read& b, const Json& v, const std::string& entry) {
    const std::string text = b.Text(v, "align", entry);
    if (text == "left") return TextAlign::Left;
    if (text == "center") return TextAlign::Center;
    if (text == "right") return TextAlign::Right;
    b.Fail(entry, "\"align\" must be \"left\", \"center\" or \"right\"");
}

// In this and the following tables a key's text stands twice, in the row and in the call to the
// builder; rename both together.
LayoutKind PanelKind() {
    return KindOf<Panel>({
        {"color", [](Read& b, Panel& p, const Json& v,
                     const std::string& e) { p.SetColor(b.ColorOf(v, "color", e)); }},
        {"clickThrough", [](Read& b, Panel& p, const Json& v,
                            const std::string& e) { p.clickThrough = b.Bool(v, "clickThrough", e); }},
    });
}

LayoutKind LabelKind() {
    return KindOf<Label>({
        {"text",
         [](Read& b, Label& l, const Json& v, const std::string& e) { l.SetText(b.Text(v, "text", e)); }},
        {"color", [](Read& b, Label& l, const Json& v,
                     const std::string& e) { l.SetColor(b.ColorOf(v, "color", e)); }},
        {"size",
         [](Read& b, Label& l, const Json& v, const std::string& e) { l.fontSize = b.Number(v, "size", e); }},
        {"align", [](Read& b, Label& l, const Json& v, const std::string& e) { l.align = AlignOf(b, v, e); }},
        {"wrap",
         [](Read& b, Label& l, const Json& v, const std::string& e) { l.wrap = b.Bool(v, "wrap", e); }},
        {"rich",
         [](Read& b, Label& l, const Json& v, const std::string& e) { l.rich = b.Bool(v, "rich", e); }},
    });
}

// Picture is given the control as well as the value because a picture belongs to a control in the
// plan: MakeScene may resolve it again and set it on the scene's copy. MakeScene does that for
// Button and Image only, so another kind with a "picture" key needs a branch there too.
LayoutKind ButtonKind() {
    return KindOf<Button>({
        {"text",
         [](Read& b, Button& k, const Json& v, const std::string& e) { k.SetText(b.Text(v, "text", e)); }},
        {"color", [](Read& b, Button& k, const Json& v,
                     const std::string& e) { k.SetColor(b.ColorOf(v, "color", e)); }},
        {"textColor", [](Read& b, Button& k, const Json& v,
                         const std::string& e) { k.SetTextColor(b.ColorOf(v, "textColor", e)); }},
        {"size", [](Read& b, Button& k, const Json& v,
                    const std::string& e) { k.fontSize = b.Number(v, "size", e); }},
        {"interactable", [](Read& b, Button& k, const Json& v,
                            const std::string& e) { k.SetInteractable(b.Bool(v, "interactable", e)); }},
        {"picture",
         [](Read& b, Button& k, const Json& v, const std::string& e) { k.SetPicture(b.Picture(v, e, k)); }},
        {"press",
         [](Read& b, Button& k, const Json& v, const std::string& e) {
             // Only the outer shape is checked here; the calls inside the list are AddPress's
             // work. The handlers themselves are added by ApplyPlan to the buttons of each scene
             // made from the plan.
             if (!v.is_array()) b.Fail(e, "\"press\" must be a list of calls");
             b.AddPress(k, e, v);
         }},
    });
}

// SetValue holds the value inside the bounds of that moment, so `min` and `max` have to be in
// place before `value` is set.
LayoutKind SliderKind() {
    return KindOf<Slider>(
        {
            {"min", [](Read& b, Slider& s, const Json& v,
                       const std::string& e) { s.minValue = b.Number(v, "min", e); }},
            {"max", [](Read& b, Slider& s, const Json& v,
                       const std::string& e) { s.maxValue = b.Number(v, "max", e); }},
            {"value", [](Read& b, Slider& s, const Json& v,
                         const std::string& e) { s.SetValue(b.Number(v, "value", e)); }},
            {"fill", [](Read& b, Slider& s, const Json& v,
                        const std::string& e) { s.fillColor = b.ColorOf(v, "fill", e); }},
            {"back", [](Read& b, Slider& s, const Json& v,
                        const std::string& e) { s.backColor = b.ColorOf(v, "back", e); }},
        },
        // Without a value the slider starts at 0, held inside its bounds like any value.
        [](Read&, Slider& s, const Json& object, const std::string&) {
            // This has to run after the bounds are read: with min 2 and max 10 the slider starts
            // at 2, with min -5 and max 5 at 0.
            if (!object.contains("value")) s.SetValue(0);
        });
}

LayoutKind ScrollbarKind() {
    return KindOf<Scrollbar>({
        {"value", [](Read& b, Scrollbar& s, const Json& v,
                     const std::string& e) { s.SetValue(b.Number(v, "value", e)); }},
    });
}

// Here "fill" is a number, the filled amount, while a slider's "fill" is a colour.
LayoutKind ImageKind() {
    return KindOf<Image>({
        {"color", [](Read& b, Image& i, const Json& v,
                     const std::string& e) { i.SetColor(b.ColorOf(v, "color", e)); }},
        {"fill", [](Read& b, Image& i, const Json& v,
                    const std::string& e) { i.SetFillAmount(b.Number(v, "fill", e)); }},
        {"fillMethod",
         [](Read& b, Image& i, const Json& v, const std::string& e) {
             const std::string method = b.Text(v, "fillMethod", e);
             if (method == "vertical") {
                 i.fillMethod = FillMethod::Vertical;
             } else if (method == "horizontal") {
                 i.fillMethod = FillMethod::Horizontal;
             } else {
                 b.Fail(e, "\"fillMethod\" must be \"vertical\" or \"horizontal\"");
             }
         }},
        {"picture",
         [](Read& b, Image& i, const Json& v, const std::string& e) { i.SetPicture(b.Picture(v, e, i)); }},
        {"clickThrough", [](Read& b, Image& i, const Json& v,
                            const std::string& e) { i.clickThrough = b.Bool(v, "clickThrough", e); }},
    });
}

LayoutKind ContainerKind() {
    return KindOf<Container>(
        {
            {"arrangement",
             [](Read& b, Container& c, const Json& v, const std::string& e) {
                 const std::string arrangement = b.Text(v, "arrangement", e);
                 if (arrangement == "vertical") {
                     c.arrangement = Arrangement::Vertical;
                 } else if (arrangement == "horizontal") {
                     c.arrangement = Arrangement::Horizontal;
                 } else if (arrangement == "grid") {
                     c.arrangement = Arrangement::Grid;
                 } else {
                     b.Fail(e, "\"arrangement\" must be \"vertical\", \"horizontal\" or \"grid\"");
                 }
             }},
            {"spacing", [](Read& b, Container& c, const Json& v,
                           const std::string& e) { c.spacing = b.Number(v, "spacing", e); }},
            {"columns",
             [](Read& b, Container& c, const Json& v, const std::string& e) {
                 c.columns = static_cast<int>(b.Number(v, "columns", e));
             }},
            {"template", [](Read& b, Container& c, const Json& v,
                            const std::string& e) { c.SetTemplate(b.MakeTemplate(v, e)); }},
        },
        [](Read& b, Container& c, const Json&, const std::string& e) {
            // The check waits until the keys are read, since a missing "template" key calls no
            // reader. ControlsInOrder visits the template ahead of the container's children, so
            // its controls take up indices in the plan as well.
            if (!c.Template()) b.Fail(e, "a container needs a \"template\"");
        });
}

LayoutKind ScrollViewKind() {
    return KindOf<ScrollView>({
        {"scrollbar",
         [](Read& b, ScrollView& s, const Json& v, const std::string& e) {
             // Checked before `get<std::string>()`, which would otherwise throw the JSON library's
             // own type error without naming the entry.
             if (!v.is_string()) b.Fail(e, "\"scrollbar\" must name a scrollbar control");
             // The link is passed on as a name, and ApplyPlan joins the two controls by index in
             // each scene. It casts the target to Scrollbar unchecked, so the name must have been
             // matched to a control of that kind by then.
             b.AddScrollLink(s, v.get<std::string>(), e);
         }},
    });
}

}  // namespace

// Returns null for an unknown kind. The map is built on the first call, once even with several
// threads, and is const afterwards, so the returned pointer stays good until the program ends.
const LayoutKind* FindLayoutKind(std::string_view kind) {
    static const std::map<std::string_view, LayoutKind> kinds = [] {
        std::map<std::string_view, LayoutKind> all;
        // A new kind is found only if its function is listed here. The list's elements are const,
        // so `k` is a copy that can be moved from. The map's keys are views that own no text, so
        // the kind names must outlive the map.
        for (LayoutKind k : {PanelKind(), LabelKind(), ButtonKind(), SliderKind(), ScrollbarKind(),
                             ImageKind(), ContainerKind(), ScrollViewKind()})
            all.emplace(k.kind, std::move(k));
        return all;
    }();
    auto it = kinds.find(kind);
    return it == kinds.end() ? nullptr : &it->second;
}

}  // namespace engine::detail
