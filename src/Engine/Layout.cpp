/*
 * Turns a scene's JSON layout into a live scene plus a plan of the same bindings, and keeps the
 * catalog of which file holds which scene number. Controls are built first, while scroll links and
 * presses are only collected; once the whole tree stands, names are resolved to controls,
 * behaviours and keys are bound, and presses are checked against their operations. The builder's
 * member lists carry the state between these passes, so their order matters. Bad input ends in a
 * LayoutError that names the file and, for most problems, the entry.
 */
#include "Engine/Layout.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "Engine/LayoutBuilder.h"
#include "Engine/Texture.h"
#include "Platform/Files.h"
#include "Platform/Json.h"

namespace engine {

namespace detail {

namespace {
// Compared with an argument's whole text: "$index" is replaced, while a longer text that merely
// contains it passes through unchanged.
constexpr const char* kIndexArgument = "$index";
}  // namespace

// Gives the index in the type the operation expects: 3 becomes 3 for Int, 3.0f for Float and "3"
// for String. Bool has no such form and falls out of the switch to the plain int; IndexArgument
// refuses that type before it gets here.
Arg IndexValue(int index, ArgType type) {
    switch (type) {
        case ArgType::Int:
            return index;
        case ArgType::Float:
            return static_cast<float>(index);
        case ArgType::String:
            return std::to_string(index);
        case ArgType::Bool:
            break;
    }
    return index;
}

// Throws and so never returns, which is why callers go on to use a pointer or value right after a
// failed check without an else.
void LayoutBuilder::Fail(const std::string& entry, const std::string& problem) const {
    throw LayoutError(file_ + ": " + entry + ": " + problem);
}

// Runs the passes in the order they depend on each other. Images and templates come before
// controls, which refer to them by name; behaviours come before presses, which may target a
// behaviour or take their index from a list field. MakePlan goes last because it moves the
// collected lists out, so after it the builder has nothing left to plan from.
LayoutBuilder::Read LayoutBuilder::ReadLayout(const Json& layout, const FrameClock& clock) {
    if (!layout.is_object()) Fail("layout", "must be a JSON object");
    CheckKeys(layout, "layout",
              {"scene", "name", "canvas", "images", "templates", "controls", "behaviours", "keys"});
    const Json* number = Member(layout, "scene");
    if (!number || !number->is_number_integer()) Fail("layout", "\"scene\" must be a whole number");
    // The fallback is built from the number as written, so scene 7 without a name is called "scene
    // 7".
    std::string name = StringOr(layout, "name", "layout", "scene " + number->dump());
    auto scene = std::make_unique<Scene>(number->get<int>(), name, file_, clock);
    if (const Json* canvas = Member(layout, "canvas")) {
        if (!canvas->is_array() || canvas->size() != 2 || !(*canvas)[0].is_number() ||
            !(*canvas)[1].is_number())
            Fail("layout", "\"canvas\" must be [width, height]");
        scene->SetCanvas((*canvas)[0].get<float>(), (*canvas)[1].get<float>());
    }
    if (const Json* images = Member(layout, "images")) ReadImages(*scene, *images);
    if (const Json* templates = Member(layout, "templates")) {
        if (!templates->is_object()) Fail("layout", "\"templates\" must map names to controls");
        templates_ = templates;
    }
    if (const Json* controls = Member(layout, "controls")) {
        if (!controls->is_array()) Fail("layout", "\"controls\" must be a list");
        for (const Json& c : *controls)
            AddControls(scene->Root(), c, /*inTemplate=*/false);
    }
    // Waits for the complete tree, so a scroll view may name a scrollbar that the layout lists
    // after it.
    ResolveScrollViews(*scene);
    if (const Json* behaviours = Member(layout, "behaviours")) {
        if (!behaviours->is_array()) Fail("layout", "\"behaviours\" must be a list");
        for (const Json& b : *behaviours)
            AddBehaviour(*scene, b);
    }
    if (const Json* keys = Member(layout, "keys")) ReadKeys(*scene, *keys);
    BindPresses();
    LayoutPlan plan = MakePlan(*scene);
    return {std::move(scene), std::move(plan)};
}

// Records the bindings by position instead of by pointer: a control's place is its index in the
// order ControlsInOrder gives, so the plan does not depend on the addresses of this one scene.
// Anyone changing that order changes what the numbers in a plan mean.
LayoutPlan LayoutBuilder::MakePlan(Scene& scene) {
    const std::vector<Control*> controls = ControlsInOrder(scene.Root());
    std::map<const Control*, int> places;
    for (std::size_t i = 0; i < controls.size(); ++i)
        places.emplace(controls[i], static_cast<int>(i));
    // The lookup uses at, so a control that the walk did not reach raises an exception here
    // instead of quietly getting place 0.
    const auto place = [&](const Control* c) { return places.at(c); };

    LayoutPlan plan;
    plan.images = std::move(imagePlans_);
    for (PictureUse& use : pictureUses_)
        plan.pictures.push_back({place(use.control), std::move(use.name), use.image, std::move(use.entry)});
    // Relies on ResolveScrollViews having filled in link.bar; before that pass a link holds just
    // the scrollbar's name.
    for (const ScrollLink& link : scrollLinks_)
        plan.scrollLinks.push_back({place(link.view), place(link.bar)});
    for (BehaviourUse& use : behaviourUses_) {
        BehaviourPlan behaviour{use.type, {}};
        for (auto& [field, bound] : use.fields) {
            FieldPlan fieldPlan{field, {}};
            for (const Control* c : bound)
                fieldPlan.controls.push_back(place(c));
            behaviour.fields.push_back(std::move(fieldPlan));
        }
        plan.behaviours.push_back(std::move(behaviour));
    }
    for (CallUse& use : calls_)
        plan.presses.push_back({place(use.button), std::move(use.call)});
    for (auto& [key, buttons] : keyUses_) {
        KeyPlan keyPlan{std::move(key), {}};
        for (const Button* b : buttons)
            keyPlan.buttons.push_back(place(b));
        plan.keys.push_back(std::move(keyPlan));
    }
    return plan;
}

// Returns a pointer into the object, valid only as long as that JSON lives and is not changed. A
// member that is present but null still gives a pointer, so it goes on to fail the type check of
// its reader instead of counting as absent.
const Json* LayoutBuilder::Member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Refusing unknown keys turns a misspelt optional key into an error; otherwise it would look just
// like a key left out.
void LayoutBuilder::CheckKeys(const Json& object, const std::string& entry,
                              std::initializer_list<const char*> allowed) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* key : allowed)
            known = known || it.key() == key;
        if (!known) Fail(entry, "unknown key \"" + it.key() + "\"");
    }
}

// The fallback covers an absent key only: an empty text is returned as it is, and a value of
// another type fails. Callers that need a non-empty text test for that themselves.
std::string LayoutBuilder::StringOr(const Json& object, const char* key, const std::string& entry,
                                    std::string fallback) const {
    const Json* v = Member(object, key);
    return v ? Text(*v, key, entry) : fallback;
}

std::string LayoutBuilder::Text(const Json& v, const char* key, const std::string& entry) const {
    if (!v.is_string()) Fail(entry, std::string("\"") + key + "\" must be a text");
    return v.get<std::string>();
}

float LayoutBuilder::Number(const Json& v, const char* key, const std::string& entry) const {
    if (!v.is_number()) Fail(entry, std::string("\"") + key + "\" must be a number");
    return v.get<float>();
}

bool LayoutBuilder::Bool(const Json& v, const char* key, const std::string& entry) const {
    if (!v.is_boolean()) Fail(entry, std::string("\"") + key + "\" must be true or false");
    return v.get<bool>();
}

Color LayoutBuilder::ColorOf(const Json& v, const char* key, const std::string& entry) const {
    if (!v.is_string()) Fail(entry, std::string("\"") + key + "\" must be a colour name or #RRGGBB[AA]");
    auto color = ColorByName(v.get<std::string>());
    if (!color) Fail(entry, "unknown colour \"" + v.get<std::string>() + "\"");
    return *color;
}

// Looks among the layout's images first, so an image named like a picture file hides that file.
// Either way the use is noted for the plan, with the image's index, or -1 when the name was taken
// as a file.
std::shared_ptr<const Sprite> LayoutBuilder::Picture(const Json& v, const std::string& entry,
                                                     Control& control) {
    if (!v.is_string()) Fail(entry, "\"picture\" must name an image of the layout or a file");
    const std::string name = v.get<std::string>();
    for (std::size_t i = 0; i < imagePlans_.size(); ++i) {
        if (imagePlans_[i].name != name) continue;
        pictureUses_.push_back({&control, name, static_cast<int>(i), entry});
        // The find cannot miss, because ReadImages fills images_ and imagePlans_ together under
        // the same name.
        return images_.find(name)->second;
    }
    auto sprite = PictureFile(name, entry);
    pictureUses_.push_back({&control, name, -1, entry});
    return sprite;
}

std::shared_ptr<const Sprite> LayoutBuilder::PictureFile(const std::string& name,
                                                         const std::string& entry) const {
    std::shared_ptr<const Sprite> sprite;
    // Both finding the file and loading it may throw; the handler keeps the reason but puts the
    // layout file and the entry in front of it.
    try {
        auto texture = SharedTexture(PictureFileIn(context_.assetFolder, name));
        sprite = MakeSprite(texture,
                            {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)},
                            0.5f, 0.5f);
    } catch (const std::exception& e) {
        Fail(entry, e.what());
    }
    return sprite;
}

// Stores each picture in three places: images_ for Picture's lookups, imagePlans_ for the plan,
// whose index Picture records, and the scene itself. The last takes the pointer by move, so it has
// to come after the other two.
void LayoutBuilder::ReadImages(Scene& scene, const Json& images) {
    if (!images.is_object()) Fail("layout", "\"images\" must map names to picture files");
    for (auto it = images.begin(); it != images.end(); ++it) {
        const std::string entry = "image \"" + it.key() + "\"";
        if (!it.value().is_string()) Fail(entry, "must be a picture file");
        auto picture = PictureFile(it.value().get<std::string>(), entry);
        images_[it.key()] = picture;
        imagePlans_.push_back({it.key(), it.value().get<std::string>(), entry, picture});
        scene.AddPicture(it.key(), std::move(picture));
    }
}

// Builds one control and, through AddControls, everything below it, and returns it without a
// parent for the caller to attach. The kind's table supplies the factory, the readers for its own
// keys and an optional finishing step; rect, shown and children are common to all kinds and
// handled here afterwards.
std::unique_ptr<Control> LayoutBuilder::MakeControl(const Json& raw, bool inTemplate) {
    if (!raw.is_object()) Fail("controls", "every control must be a JSON object");
    const Json* nameValue = Member(raw, "name");
    if (!nameValue || !nameValue->is_string() || nameValue->get<std::string>().empty())
        Fail("controls", "a control without a \"name\": " + platform::JsonExcerpt(raw));
    const std::string pattern = nameValue->get<std::string>();
    // Inside a repeat every text of the control stands with its copy's {i}; its presses and its
    // children are read as they are built.
    Json substituted;
    // The copy with substituted texts is made only when an index is in force and the control has a
    // use for it; otherwise c refers straight to the raw JSON. The copy lives in this function, so
    // the reference must not outlast it.
    const bool substitute = !repeatIndex_.empty() && ControlNeedsIndex(raw);
    if (substitute) substituted = SubstituteLeaves(raw);
    const Json& c = substitute ? substituted : raw;
    // Substitutes from the raw pattern because the name is needed on its own here, and line by
    // line comparison with the pattern below tells whether this control is a repeated copy.
    const std::string name = Substitute(pattern);
    const std::string entry = "control \"" + name + "\"";
    if (Member(c, "repeat"))
        Fail(entry, "a container's template cannot repeat: the container makes its copies");
    // Outside templates a name must be unique, since fields, keys and scroll links find controls
    // by it. Inside templates names may recur, so they go into a separate set that only serves to
    // explain failed lookups.
    if (!inTemplate && !names_.insert(name).second) Fail(entry, "the name is used twice");
    if (inTemplate) templateNames_.insert(name);
    // Gathers the copies of a repeat under their shared pattern in the order they are built:
    // "Row{i}" with indices 3 and 4 collects "Row3", "Row4".
    if (!inTemplate && pattern != name) repeated_[pattern].push_back(name);
    const std::string kindName = StringOr(c, "kind", entry, "");
    if (kindName.empty()) Fail(entry, "a control needs a \"kind\"");
    const LayoutKind* kind = FindLayoutKind(kindName);
    if (!kind) Fail(entry, "unknown kind \"" + kindName + "\"");

    // One walk over the members finds each key's value and refuses unknown keys; the readers then
    // run in their table's order.
    static constexpr const char* kShared[] = {"name", "kind", "rect", "shown", "children"};
    // Filled in the order of kShared, so slots 2, 3 and 4 below are rect, shown and children.
    // Reordering the names means changing those numbers too.
    const Json* shared[std::size(kShared)] = {};
    std::vector<const Json*> values(kind->keys.size(), nullptr);
    for (auto it = c.begin(); it != c.end(); ++it) {
        const std::string& key = it.key();
        bool known = false;
        for (std::size_t i = 0; i < std::size(kShared) && !known; ++i)
            if (key == kShared[i]) {
                shared[i] = &it.value();
                known = true;
            }
        for (std::size_t i = 0; i < kind->keys.size() && !known; ++i)
            if (key == kind->keys[i].key) {
                values[i] = &it.value();
                known = true;
            }
        if (!known) Fail(entry, "unknown key \"" + key + "\"");
    }
    std::unique_ptr<Control> control = kind->make(name);
    // IndexOf asks this set whether a button belongs to a template, which decides if a missing
    // index is an error or is left until the press.
    if (inTemplate) inTemplates_.insert(control.get());
    // Values found in the walk are matched to readers by index, so a key that the layout leaves
    // out stays null and its reader does not run.
    for (std::size_t i = 0; i < kind->keys.size(); ++i)
        if (values[i]) kind->keys[i].read(*this, *control, *values[i], entry);
    if (kind->finish) kind->finish(*this, *control, c, entry);

    if (const Json* rect = shared[2]) {
        if (!rect->is_array() || rect->size() != 4) Fail(entry, "\"rect\" must be [x, y, width, height]");
        for (const Json& v : *rect)
            if (!v.is_number()) Fail(entry, "\"rect\" must hold four numbers");
        control->SetRect({(*rect)[0].get<float>(), (*rect)[1].get<float>(), (*rect)[2].get<float>(),
                          (*rect)[3].get<float>()});
    }
    if (const Json* shown = shared[3]) control->SetShown(Bool(*shown, "shown", entry));
    // Children come last, when this control exists to be their parent, and inherit inTemplate so
    // that a whole template subtree follows the template's naming rules.
    if (const Json* children = shared[4]) {
        if (!children->is_array()) Fail(entry, "\"children\" must be a list");
        for (const Json& child : *children)
            AddControls(*control, child, inTemplate);
    }
    return control;
}

// Only queues the press, because its targets are behaviours that are read after the controls. The
// index of the copy being built, the last entry of repeatIndex_, is saved now: by the time
// BindPresses runs, repeatIndex_ cannot tell which copy the button came from.
void LayoutBuilder::AddPress(Button& button, const std::string& entry, const Json& calls) {
    std::optional<int> repeatIndex;
    if (!repeatIndex_.empty()) repeatIndex = repeatIndex_.back();
    presses_.push_back({&button, entry, calls, repeatIndex});
}

void LayoutBuilder::AddScrollLink(ScrollView& view, const std::string& scrollbar, const std::string& entry) {
    scrollLinks_.push_back({&view, scrollbar, entry});
}

// Searches the view's own template tree first, then the scene, so a scrollbar inside the template
// wins over one of the same name outside it.
void LayoutBuilder::ResolveScrollViews(Scene& scene) {
    for (ScrollLink& link : scrollLinks_) {
        Control* found = nullptr;
        if (link.templateRoot) found = link.templateRoot->Find(link.scrollbar);
        if (!found) found = scene.FindControl(link.scrollbar);
        // Without this check, a name that exists only in a template would be reported as no
        // control at all, which would mislead someone who can see it in the file.
        if (!found && templateNames_.count(link.scrollbar))
            Fail(link.entry,
                 "\"" + link.scrollbar +
                     "\" lies in a container's template: only a scroll view of that template can use it");
        auto* bar = dynamic_cast<Scrollbar*>(found);
        // The cast gives null both for a missing control and for one of another kind; found tells
        // the two apart for the message.
        if (!bar) {
            Fail(link.entry, found ? "\"" + link.scrollbar + "\" is not a scrollbar"
                                   : "no control named \"" + link.scrollbar + "\"");
        }
        link.view->SetScrollbar(bar);
        link.bar = bar;
    }
}

// Finds the number "$index" stands for. A place in a bound list comes first, then the index of the
// surrounding repeat. A button in a container's template gets nullopt, meaning the number is known
// only at the press; for any other button the call fails.
std::optional<int> LayoutBuilder::IndexOf(const Button& button, std::optional<int> repeatIndex,
                                          const std::string& entry) const {
    // The button itself or the nearest ancestor bound as a list entry: a press inside a list's row.
    for (const Control* c = &button; c; c = c->Parent()) {
        // The nearest bound control decides, even if one further out is bound too. A button inside
        // a row bound third in a list yields 2. A row bound in two lists is fine if it is entry 2
        // of both, but entry 2 of one and 5 of the other is refused.
        auto it = listPlaces_.find(c);
        if (it == listPlaces_.end()) continue;
        const ListPlace& first = it->second.front();
        for (const ListPlace& other : it->second) {
            if (other.position != first.position) {
                Fail(entry, "\"$index\" is ambiguous: \"" + c->Name() + "\" is entry " +
                                std::to_string(first.position) + " of " + first.field + " and entry " +
                                std::to_string(other.position) + " of " + other.field);
            }
        }
        return first.position;
    }
    if (repeatIndex) return repeatIndex;
    if (inTemplates_.count(&button)) return std::nullopt;
    Fail(entry,
         "\"$index\" needs the button (or a control around it) in a bound list field or in a "
         "container's template");
}

// The marker is passed in only for the message, since both "$index" and "{i}" are converted here.
Arg LayoutBuilder::IndexArgument(int index, ArgType type, const std::string& entry,
                                 const char* marker) const {
    if (type == ArgType::Bool)
        Fail(entry, std::string("\"") + marker + "\" cannot stand for a bool argument");
    return IndexValue(index, type);
}

// Resolves the names in a behaviour's fields to controls and records them in behaviourUses_.
// Nothing is created here; the entry pairs the registered type with its bound controls, and its
// position in the list is the number by which presses refer to it.
void LayoutBuilder::AddBehaviour(Scene& scene, const Json& b) {
    if (!b.is_object()) Fail("behaviours", "every behaviour must be a JSON object");
    const Json* typeValue = Member(b, "type");
    if (!typeValue || !typeValue->is_string()) Fail("behaviours", "a behaviour needs a \"type\"");
    const std::string typeName = typeValue->get<std::string>();
    const std::string entry = "behaviour \"" + typeName + "\"";
    CheckKeys(b, entry, {"type", "fields"});
    const BehaviourType* type = context_.behaviours->Find(typeName);
    if (!type) Fail(entry, "unknown behaviour");
    // A press names its target by type alone, so two behaviours of one type in a scene could not
    // be told apart.
    if (BehaviourIndex(typeName) >= 0) Fail(entry, "listed twice");
    BehaviourUse& use = behaviourUses_.emplace_back(BehaviourUse{type, {}});

    // A named object, because fields may point at it until the end of the function.
    const Json empty = Json::object();
    const Json* fields = Member(b, "fields");
    if (!fields) fields = &empty;
    if (!fields->is_object()) Fail(entry, "\"fields\" must map field names to control names");
    for (auto it = fields->begin(); it != fields->end(); ++it) {
        const FieldBinding* field = type->FindField(it.key());
        const std::string fieldEntry = entry + " field \"" + it.key() + "\"";
        if (!field) Fail(fieldEntry, "unknown field");
        std::vector<std::string> names;
        if (field->many) {
            names = ListNames(it.value(), fieldEntry);
        } else {
            if (!it.value().is_string()) Fail(fieldEntry, "needs one control name");
            names.push_back(it.value().get<std::string>());
        }
        std::vector<Control*> controls;
        for (const std::string& n : names) {
            Control* c = scene.FindControl(n);
            if (!c) Fail(fieldEntry, "no control named \"" + n + "\"");
            if (!field->accepts(*c))
                Fail(fieldEntry,
                     "wants a " + field->wants + ", \"" + n + "\" is a " + std::string(KindName(c->Kind())));
            // Taken before the push, so the size is the control's own position, counted from 0.
            // IndexOf reads these places later, which is why every behaviour must be added before
            // presses are bound.
            if (field->many) listPlaces_[c].push_back({fieldEntry, static_cast<int>(controls.size())});
            controls.push_back(c);
        }
        use.fields.emplace_back(field, std::move(controls));
    }
    // The loop above sees only fields the layout mentions, so required ones that are missing need
    // this second pass over the type's own list.
    for (const FieldBinding& field : type->fields) {
        if (field.required && !fields->contains(field.name))
            Fail(entry + " field \"" + field.name + "\"", "is not bound");
    }
}

// The order of the names is kept, since it decides which button a key tries first. An empty list
// is refused, as are controls that are not buttons.
void LayoutBuilder::ReadKeys(Scene& scene, const Json& keys) {
    if (!keys.is_object()) Fail("keys", "must map key names to lists of button names");
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        const std::string entry = "keys \"" + it.key() + "\"";
        if (!IsKnownKey(it.key())) {
            std::string known;
            for (std::string_view k : KnownKeys())
                known += (known.empty() ? "" : ", ") + std::string(k);
            Fail(entry, "unknown key (known: " + known + ")");
        }
        if (!it.value().is_array() || it.value().empty())
            Fail(entry, "needs a list of button names, tried in order");
        std::vector<Button*> buttons;
        for (const Json& name : it.value()) {
            if (!name.is_string()) Fail(entry, "needs a list of button names, tried in order");
            const std::string n = name.get<std::string>();
            // A name used both in a template and in the scene proper passes, and the lookup below
            // then decides; only a name known solely from templates is refused here.
            if (templateNames_.count(n) && !names_.count(n))
                Fail(entry, "\"" + n + "\" lies in a container's template, which has no one button to press");
            Control* c = scene.FindControl(n);
            if (!c) Fail(entry, "no control named \"" + n + "\"");
            auto* button = ControlAs<Button>(c);
            if (!button)
                Fail(entry, "\"" + n + "\" is a " + std::string(KindName(c->Kind())) + ", not a button");
            if (std::find(buttons.begin(), buttons.end(), button) != buttons.end())
                Fail(entry, "\"" + n + "\" is listed twice");
            buttons.push_back(button);
        }
        keyUses_.emplace_back(it.key(), std::move(buttons));
    }
}

// Returns the position in behaviourUses_, or -1. AddBehaviour uses it to spot duplicates, and
// BindPresses to tell a behaviour target from a record.
int LayoutBuilder::BehaviourIndex(std::string_view typeName) const {
    for (std::size_t i = 0; i < behaviourUses_.size(); ++i)
        if (behaviourUses_[i].type->name == typeName) return static_cast<int>(i);
    return -1;
}

// Turns each queued call into a CallPlan with its operation found and its arguments checked, so a
// wrong binding fails while the layout is read and not when a player presses the button. Calls are
// appended in the order written, which keeps the order of several calls on one button.
void LayoutBuilder::BindPresses() {
    for (const PendingPress& press : presses_) {
        // Counts from 1 for messages: the second call of a button is reported as "press 2". The
        // optional further down reuses the name for the list index, and hides this one from there
        // on.
        int index = 0;
        for (const Json& call : press.calls) {
            ++index;
            const std::string entry = press.entry + " press " + std::to_string(index);
            if (!call.is_object()) Fail(entry, "must be {\"target\", \"call\", \"args\"}");
            CheckKeys(call, entry, {"target", "call", "args"});
            const std::string target = StringOr(call, "target", entry, "");
            const std::string opName = StringOr(call, "call", entry, "");
            if (target.empty() || opName.empty()) Fail(entry, "needs a \"target\" and a \"call\"");
            std::vector<Arg> args;
            if (const Json* a = Member(call, "args")) {
                if (!a->is_array()) Fail(entry, "\"args\" must be a list");
                for (const Json& v : *a) {
                    std::optional<Arg> arg = ArgFromJson(v);
                    if (!arg)
                        Fail(entry, "argument " + std::to_string(args.size() + 1) +
                                        " must be a number, true, false or a text, got " + v.dump());
                    args.push_back(std::move(*arg));
                }
            }
            const Operation* op = nullptr;
            // Behaviours of the scene are tried before records, so a behaviour hides a record of
            // the same name.
            const int behaviour = BehaviourIndex(target);
            if (behaviour >= 0) {
                op = behaviourUses_[behaviour].type->FindOperation(opName);
            } else if (const RecordInfo* record = context_.records->Find(target)) {
                op = record->FindOperation(opName);
            } else {
                Fail(entry,
                     "unknown target \"" + target + "\" (neither a behaviour of this scene nor a record)");
            }
            if (!op) Fail(entry, "\"" + target + "\" has no operation \"" + opName + "\"");

            // "$index" stands for the button's position: known now for a bound list entry, known only
            // at the press for a copy of a container's template.
            std::vector<std::size_t> indexSlots;
            for (std::size_t i = 0; i < args.size(); ++i) {
                const auto* given = std::get_if<std::string>(&args[i]);
                if (!given) continue;
                const std::string text = *given;
                if (text == kIndexArgument) {
                    indexSlots.push_back(i);
                } else if (text.find(kRepeatIndex) != std::string::npos) {
                    // "{i}" alone is the copy's index in the argument's type; inside a text, its digits.
                    if (!press.repeatIndex) Fail(entry, "\"{i}\" is known only inside a \"repeat\"");
                    // In copy 4, "{i}" for an Int parameter becomes the number 4, while "Row{i}"
                    // becomes the text "Row4". An argument beyond the operation's parameters has
                    // no type to convert to, so it stays a text.
                    if (text == kRepeatIndex && i < op->args.size()) {
                        args[i] = IndexArgument(*press.repeatIndex, op->args[i], entry, kRepeatIndex);
                    } else {
                        args[i] = ReplaceIndex(text, *press.repeatIndex);
                    }
                }
            }
            std::optional<int> index;
            if (!indexSlots.empty()) {
                // When the index is not known yet, 0 stands in for it below, so that CheckArgs
                // sees arguments of the right types.
                index = IndexOf(*press.button, press.repeatIndex, entry);
                for (std::size_t slot : indexSlots)
                    if (slot < op->args.size())
                        args[slot] = IndexArgument(index.value_or(0), op->args[slot], entry, kIndexArgument);
            }
            if (std::string problem = op->CheckArgs(args); !problem.empty())
                Fail(entry, target + "." + opName + " " + problem);
            const bool pressTimeIndex = !indexSlots.empty() && !index;
            if (op->checkBinding && !pressTimeIndex) {
                if (std::string problem = op->checkBinding(args); !problem.empty()) Fail(entry, problem);
            }
            auto plan = std::make_shared<CallPlan>();
            plan->op = op;
            // Stays -1 when the target is a record.
            plan->behaviour = behaviour;
            plan->args = std::move(args);
            plan->pressTimeIndex = pressTimeIndex;
            if (pressTimeIndex) {
                plan->indexSlots = std::move(indexSlots);
                for (std::size_t slot : plan->indexSlots)
                    plan->indexTypes.push_back(op->args[slot]);
            }
            plan->entry = entry;
            plan->where = file_ + ": " + entry;
            calls_.push_back({press.button, std::move(plan)});
        }
    }
}

}  // namespace detail

namespace detail {

namespace {
// Far deeper than any screen needs; a file nested beyond it is broken or hostile.
constexpr int kMaxLayoutDepth = 64;
// A scene's layout is a few hundred kilobytes at most; a file far past that is no layout.
constexpr std::size_t kMaxLayoutBytes = std::size_t{64} << 20;
}  // namespace

// Reports any file failure as a LayoutError. Irregular files and files above the limit keep the
// platform's own message; the rest get the plain "cannot be read". The size is looked up only
// after the failure, to choose between the two.
std::string ReadLayoutText(const std::string& path) {
    try {
        return platform::ReadFileText(path, kMaxLayoutBytes);
    } catch (const platform::FileError& e) {
        // A missing or unreadable file says so as it always has; a FIFO, a device or a file far too
        // large for a layout gets its reason.
        const auto size = platform::FileSize(path);
        if (platform::DescribeNonRegular(path).empty() && !(size && *size > kMaxLayoutBytes))
            throw LayoutError(path + ": cannot be read");
        throw LayoutError(e.what());
    }
}

// Handlers are tried in order, so the one for excessive depth has to stand before the general one;
// otherwise deeply nested but well-formed text would be called invalid JSON.
Json ParseLayoutText(const std::string& text, const std::string& path) {
    try {
        return platform::ParseJson(text, kMaxLayoutDepth);
    } catch (const platform::JsonTooDeep& e) {
        throw LayoutError(path + ": layout: " + e.what());
    } catch (const std::exception& e) {
        throw LayoutError(path + ": not valid JSON: " + e.what());
    }
}

}  // namespace detail

// Registers the .json files directly in the folder, without descending into subfolders. A path
// that is not a directory adds nothing and is no error, but a single bad file throws, leaving the
// files before it registered.
void SceneCatalog::AddFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified; sorting makes it predictable which of two files with the
    // same scene number is named as the newcomer in the error.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // The whole file is parsed just to learn its number, so broken JSON is found here, while
        // errors in the rest of the layout wait until the scene is built.
        const Json layout = detail::ParseLayoutText(detail::ReadLayoutText(file.string()), file.string());
        auto number = layout.find("scene");
        if (number == layout.end() || !number->is_number_integer())
            throw LayoutError(file.string() + ": layout: \"scene\" must be a whole number");
        Add(number->get<int>(), file.string());
    }
}

// Adding the same pair again does nothing. Paths are compared as text, so two spellings of one
// file count as different files and throw. The emplace copies path because the message still needs
// it.
void SceneCatalog::Add(int number, std::string path) {
    auto [it, inserted] = files_.emplace(number, path);
    if (!inserted && it->second != path)
        throw LayoutError(path + ": layout: scene " + std::to_string(number) + " is also in " + it->second);
}

// Unlike Add, this overrides an existing entry without complaint.
void SceneCatalog::Replace(int number, std::string path) {
    files_[number] = std::move(path);
}

// Gives nullptr for an unknown number; otherwise the pointer leads into the catalog itself, and a
// later Replace of that number changes the text behind it.
const std::string* SceneCatalog::PathOf(int number) const {
    auto it = files_.find(number);
    return it == files_.end() ? nullptr : &it->second;
}

std::vector<int> SceneCatalog::Numbers() const {
    std::vector<int> numbers;
    for (const auto& [n, path] : files_)
        numbers.push_back(n);
    return numbers;
}

}  // namespace engine
