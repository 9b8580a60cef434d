// Repeated controls and shared templates of a layout. A control with "repeat" stands for `count`
// copies, each moved by `step` (wrapping after `columns` when given), with {i} in its texts and
// press arguments standing for the copy's index; list fields bind the copies by that pattern.
#include <algorithm>

#include "Engine/LayoutBuilder.h"

namespace engine::detail {

namespace {
// Upper limit for "count", checked before any copy is made, since each copy builds a control with
// everything below it.
constexpr int kMaxRepeat = 1000;
}  // namespace

// Replaces every marker in the text, not just the first: "row{i}_{i}" with index 12 becomes
// "row12_12". A text without the marker comes back unchanged.
std::string ReplaceIndex(std::string text, int index) {
    const std::string digits = std::to_string(index);
    const std::string_view marker = kRepeatIndex;
    // The search goes on behind the digits just written. In "a{i}{i}" with index 7 the first
    // marker is at 1, the text becomes "a7{i}", and the next search starts at 2.
    for (std::size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + digits.size()))
        text.replace(at, marker.size(), digits);
    return text;
}

// The innermost repeat wins: inside a repeat within a repeat, {i} stands for the inner copy's
// index. Outside any repeat the text keeps its marker.
std::string LayoutBuilder::Substitute(const std::string& text) const {
    return repeatIndex_.empty() ? text : ReplaceIndex(text, repeatIndex_.back());
}

namespace {
// Whether SubstituteLeaves would change a text of `value`; the control's own "name" is read from the
// layout as it stands, so at the top it does not count.
bool IndexInLeaves(const Json& value, bool top) {
    if (value.is_string()) return value.get_ref<const std::string&>().find(kRepeatIndex) != std::string::npos;
    if (value.is_array())
        return std::any_of(value.begin(), value.end(), [](const Json& v) { return IndexInLeaves(v, false); });
    if (!value.is_object()) return false;
    for (auto it = value.begin(); it != value.end(); ++it) {
        // These keys must be the same ones SubstituteLeaves puts off; otherwise this answer and
        // the actual substitution would disagree.
        const bool later = it.key() == "children" || it.key() == "template" || it.key() == "press";
        // Only the control's own "name" is passed over. A "name" deeper inside one of its values
        // counts like any other text.
        if (later || (top && it.key() == "name")) continue;
        if (IndexInLeaves(it.value(), false)) return true;
    }
    return false;
}
}  // namespace

// A marker in the name or in the children alone gives false: {"name": "a{i}", "text": "x"} does
// not need the index, while "text": "x{i}" does.
bool ControlNeedsIndex(const Json& control) {
    return IndexInLeaves(control, /*top=*/true);
}

// Builds a new value and leaves the layout's own JSON untouched, so the same control can be
// substituted again for the next index. Only texts change; object keys, numbers, booleans and null
// are carried over as they are.
Json LayoutBuilder::SubstituteLeaves(const Json& value) const {
    if (value.is_string()) return Json(Substitute(value.get<std::string>()));
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json& v : value)
            out.push_back(SubstituteLeaves(v));
        return out;
    }
    if (!value.is_object()) return value;
    Json out = Json::object();
    for (auto it = value.begin(); it != value.end(); ++it) {
        // Children and templates are built (and substituted) one by one; presses learn the index
        // with the types of their operations.
        const bool later = it.key() == "children" || it.key() == "template" || it.key() == "press";
        out[it.key()] = later ? it.value() : SubstituteLeaves(it.value());
    }
    return out;
}

// Turns one entry of a layout into one or more controls and gives them to `parent` in index order.
// The whole "repeat" is checked before the first copy is made.
void LayoutBuilder::AddControls(Control& parent, const Json& c, bool inTemplate) {
    // An entry that is not an object cannot be searched for "repeat", so it goes to MakeControl as
    // it is.
    const Json* repeat = c.is_object() ? Member(c, "repeat") : nullptr;
    if (!repeat) {
        parent.Adopt(MakeControl(c, inTemplate));
        return;
    }
    const Json* nameValue = Member(c, "name");
    const std::string pattern = nameValue && nameValue->is_string() ? nameValue->get<std::string>() : "";
    // This copy's index is not pushed yet, so within an outer repeat the message shows the outer
    // index, and otherwise the pattern as written.
    const std::string entry = "control \"" + Substitute(pattern) + "\" repeat";
    if (pattern.find(kRepeatIndex) == std::string::npos)
        Fail(entry, "a repeated control needs \"{i}\" in its name, so that every copy has its own");
    if (!repeat->is_object()) Fail(entry, "must be {\"count\", \"step\", \"columns\"}");
    CheckKeys(*repeat, entry, {"count", "step", "columns"});
    const Json* count = Member(*repeat, "count");
    // The type test comes before get<int>(), so 2.5 or "3" is refused and not converted.
    if (!count || !count->is_number_integer() || count->get<int>() < 1 || count->get<int>() > kMaxRepeat)
        Fail(entry, "\"count\" must be a whole number from 1 to " + std::to_string(kMaxRepeat));
    const Json* step = Member(*repeat, "step");
    if (!step || !step->is_array() || step->size() != 2 || !(*step)[0].is_number() || !(*step)[1].is_number())
        Fail(entry, "\"step\" must be [x, y], how far each copy lies from the one before");
    // 0 stands for no wrapping. A given "columns" must be at least 1, which keeps 0 free for this
    // and the division below away from zero.
    int columns = 0;
    if (const Json* cols = Member(*repeat, "columns")) {
        if (!cols->is_number_integer() || cols->get<int>() < 1)
            Fail(entry, "\"columns\" must be a whole number of 1 or more");
        columns = cols->get<int>();
    }
    Json base = c;
    // Erased before `rect` is looked up, because that pointer goes into `base` and must stay valid
    // while the loop copies from it.
    base.erase("repeat");
    const Json* rect = Member(base, "rect");
    // Without a usable position the copies are not moved, and MakeControl receives the rect just
    // as the layout has it.
    const bool placed =
        rect && rect->is_array() && rect->size() == 4 && (*rect)[0].is_number() && (*rect)[1].is_number();
    const float x = placed ? (*rect)[0].get<float>() : 0;
    const float y = placed ? (*rect)[1].get<float>() : 0;
    const float dx = (*step)[0].get<float>();
    const float dy = (*step)[1].get<float>();
    for (int i = 0; i < count->get<int>(); ++i) {
        Json copy = base;
        if (placed) {
            // With 3 columns, copy 4 is at column 1, row 1: a rect at 5, 5 and a step of [10, 20]
            // put it at 15, 25. Without columns both steps grow with the index, so the same copy
            // lands at 45, 85, and a plain row needs a y step of 0.
            const int col = columns ? i % columns : i;
            const int row = columns ? i / columns : i;
            copy["rect"][0] = x + static_cast<float>(col) * dx;
            copy["rect"][1] = y + static_cast<float>(row) * dy;
        }
        // The index must be in place for the whole of MakeControl, since the copy's texts and
        // children are substituted while it runs, and gone afterwards so that an outer repeat gets
        // its own index back.
        repeatIndex_.push_back(i);
        parent.Adopt(MakeControl(copy, inTemplate));
        repeatIndex_.pop_back();
    }
}

std::unique_ptr<Control> LayoutBuilder::MakeTemplate(const Json& v, const std::string& entry) {
    // Links from this position on were recorded while this template was being built; earlier ones
    // belong to other controls.
    const std::size_t firstLink = scrollLinks_.size();
    std::unique_ptr<Control> control;
    if (!v.is_string()) {
        control = MakeControl(v, /*inTemplate=*/true);
    } else {
        const std::string name = v.get<std::string>();
        const Json* shared = templates_ ? Member(*templates_, name.c_str()) : nullptr;
        if (!shared) Fail(entry, "no template named \"" + name + "\" in the layout's \"templates\"");
        // The set holds the named templates under construction. If A holds B and B holds A, the
        // second A is already in the set and the build stops here instead of recursing without
        // end.
        if (!templatesBuilding_.insert(name).second) Fail(entry, "template \"" + name + "\" holds itself");
        control = MakeControl(*shared, /*inTemplate=*/true);
        // Removed once built, so the same template may be used again elsewhere; each use builds a
        // control of its own.
        templatesBuilding_.erase(name);
    }
    // A scroll view of the template looks for its scrollbar in the template first: each copy then
    // scrolls by its own.
    for (std::size_t i = firstLink; i < scrollLinks_.size(); ++i)
        if (!scrollLinks_[i].templateRoot) scrollLinks_[i].templateRoot = control.get();
    // The links hold a plain pointer to this root. Returning the unique_ptr does not move the
    // control itself, so the pointer stays good for as long as the new owner keeps it.
    return control;
}

// Accepts a single pattern or a list mixing plain names and patterns. If `repeated_` holds slot0
// and slot1 under "slot{i}", the list ["head", "slot{i}"] gives head, slot0, slot1. Order and
// duplicates are kept, and an empty list gives no names.
std::vector<std::string> LayoutBuilder::ListNames(const Json& value, const std::string& fieldEntry) const {
    std::vector<std::string> names;
    const auto add = [&](const std::string& name) {
        // A plain name is taken without looking whether such a control exists.
        if (name.find(kRepeatIndex) == std::string::npos) {
            names.push_back(name);
            return;
        }
        // The repeated controls must be recorded before their pattern is used, or the lookup
        // fails.
        auto it = repeated_.find(name);
        if (it == repeated_.end()) Fail(fieldEntry, "no repeated control named \"" + name + "\"");
        names.insert(names.end(), it->second.begin(), it->second.end());
    };
    // A single string counts only with the marker in it; a plain name on its own falls through to
    // the error below.
    if (value.is_string() && value.get<std::string>().find(kRepeatIndex) != std::string::npos) {
        add(value.get<std::string>());
        return names;
    }
    if (!value.is_array()) Fail(fieldEntry, "needs a list of control names");
    for (const Json& n : value) {
        if (!n.is_string()) Fail(fieldEntry, "needs a list of control names");
        add(n.get<std::string>());
    }
    return names;
}

}  // namespace engine::detail
