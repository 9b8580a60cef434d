#include "Engine/Layout.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "Engine/Texture.h"
#include "Platform/Json.h"

namespace engine {

namespace {

class Builder {
public:
    Builder(const std::string& file, const LayoutContext& context) : file_(file), context_(context) {}

    [[noreturn]] void Fail(const std::string& entry, const std::string& problem) const {
        throw LayoutError(file_ + ": " + entry + ": " + problem);
    }

    std::unique_ptr<Scene> Build(const Json& layout, const FrameClock& clock) {
        if (!layout.is_object()) Fail("layout", "must be a JSON object");
        CheckKeys(layout, "layout", {"scene", "name", "canvas", "controls", "behaviours"});
        const Json* number = Member(layout, "scene");
        if (!number || !number->is_number_integer()) Fail("layout", "\"scene\" must be a whole number");
        std::string name = StringOr(layout, "name", "layout", "scene " + number->dump());
        auto scene = std::make_unique<Scene>(number->get<int>(), name, file_, clock);
        if (const Json* canvas = Member(layout, "canvas")) {
            if (!canvas->is_array() || canvas->size() != 2 || !(*canvas)[0].is_number() ||
                !(*canvas)[1].is_number())
                Fail("layout", "\"canvas\" must be [width, height]");
            scene->SetCanvas((*canvas)[0].get<float>(), (*canvas)[1].get<float>());
        }
        if (const Json* controls = Member(layout, "controls")) {
            if (!controls->is_array()) Fail("layout", "\"controls\" must be a list");
            for (const Json& c : *controls)
                scene->Root().Adopt(MakeControl(c, /*inTemplate=*/false));
        }
        ResolveScrollViews(*scene);
        if (const Json* behaviours = Member(layout, "behaviours")) {
            if (!behaviours->is_array()) Fail("layout", "\"behaviours\" must be a list");
            for (const Json& b : *behaviours)
                AddBehaviour(*scene, b);
        }
        BindPresses(*scene);
        return scene;
    }

private:
    // A button inside a container template gets its handlers on the template, so every copy
    // carries them.
    struct PendingPress {
        Button* button;
        std::string entry;
        Json calls;
    };

    static const Json* Member(const Json& object, const char* key) {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    void CheckKeys(const Json& object, const std::string& entry,
                   std::initializer_list<const char*> allowed) const {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (const char* key : allowed)
                known = known || it.key() == key;
            if (!known) Fail(entry, "unknown key \"" + it.key() + "\"");
        }
    }

    std::string StringOr(const Json& object, const char* key, const std::string& entry,
                         std::string fallback) const {
        const Json* v = Member(object, key);
        if (!v) return fallback;
        if (!v->is_string()) Fail(entry, std::string("\"") + key + "\" must be a text");
        return v->get<std::string>();
    }
    float NumberOr(const Json& object, const char* key, const std::string& entry, float fallback) const {
        const Json* v = Member(object, key);
        if (!v) return fallback;
        if (!v->is_number()) Fail(entry, std::string("\"") + key + "\" must be a number");
        return v->get<float>();
    }
    bool BoolOr(const Json& object, const char* key, const std::string& entry, bool fallback) const {
        const Json* v = Member(object, key);
        if (!v) return fallback;
        if (!v->is_boolean()) Fail(entry, std::string("\"") + key + "\" must be true or false");
        return v->get<bool>();
    }
    Color ColorOr(const Json& object, const char* key, const std::string& entry, Color fallback) const {
        const Json* v = Member(object, key);
        if (!v) return fallback;
        if (!v->is_string()) Fail(entry, std::string("\"") + key + "\" must be a colour name or #RRGGBB[AA]");
        auto color = ColorByName(v->get<std::string>());
        if (!color) Fail(entry, "unknown colour \"" + v->get<std::string>() + "\"");
        return *color;
    }

    std::unique_ptr<Control> MakeControl(const Json& c, bool inTemplate) {
        if (!c.is_object()) Fail("controls", "every control must be a JSON object");
        const Json* nameValue = Member(c, "name");
        if (!nameValue || !nameValue->is_string() || nameValue->get<std::string>().empty())
            Fail("controls", "a control without a \"name\": " + platform::JsonExcerpt(c));
        const std::string name = nameValue->get<std::string>();
        const std::string entry = "control \"" + name + "\"";
        if (!inTemplate && !names_.insert(name).second) Fail(entry, "the name is used twice");
        const std::string kind = StringOr(c, "kind", entry, "");

        std::unique_ptr<Control> control;
        if (kind == "panel") {
            CheckKeys(c, entry, {"name", "kind", "rect", "shown", "children", "color"});
            auto panel = std::make_unique<Panel>(name);
            panel->SetColor(ColorOr(c, "color", entry, colors::kClear));
            control = std::move(panel);
        } else if (kind == "label") {
            CheckKeys(c, entry,
                      {"name", "kind", "rect", "shown", "children", "text", "color", "size", "align", "wrap",
                       "rich"});
            auto label = std::make_unique<Label>(name);
            label->SetText(StringOr(c, "text", entry, ""));
            label->SetColor(ColorOr(c, "color", entry, colors::kWhite));
            label->fontSize = NumberOr(c, "size", entry, label->fontSize);
            label->align = Align(StringOr(c, "align", entry, "left"), entry);
            label->wrap = BoolOr(c, "wrap", entry, true);
            label->rich = BoolOr(c, "rich", entry, true);
            control = std::move(label);
        } else if (kind == "button") {
            CheckKeys(c, entry,
                      {"name", "kind", "rect", "shown", "children", "text", "color", "textColor", "size",
                       "interactable", "press"});
            auto button = std::make_unique<Button>(name);
            button->SetText(StringOr(c, "text", entry, ""));
            button->SetColor(ColorOr(c, "color", entry, button->GetColor()));
            button->SetTextColor(ColorOr(c, "textColor", entry, colors::kWhite));
            button->fontSize = NumberOr(c, "size", entry, button->fontSize);
            button->SetInteractable(BoolOr(c, "interactable", entry, true));
            if (const Json* press = Member(c, "press")) {
                if (!press->is_array()) Fail(entry, "\"press\" must be a list of calls");
                presses_.push_back({button.get(), entry, *press});
            }
            control = std::move(button);
        } else if (kind == "slider") {
            CheckKeys(c, entry,
                      {"name", "kind", "rect", "shown", "children", "value", "min", "max", "fill", "back"});
            auto slider = std::make_unique<Slider>(name);
            slider->minValue = NumberOr(c, "min", entry, 0);
            slider->maxValue = NumberOr(c, "max", entry, 1);
            slider->SetValue(NumberOr(c, "value", entry, 0));
            slider->fillColor = ColorOr(c, "fill", entry, slider->fillColor);
            slider->backColor = ColorOr(c, "back", entry, slider->backColor);
            control = std::move(slider);
        } else if (kind == "scrollbar") {
            CheckKeys(c, entry, {"name", "kind", "rect", "shown", "children", "value"});
            auto bar = std::make_unique<Scrollbar>(name);
            bar->SetValue(NumberOr(c, "value", entry, 1));
            control = std::move(bar);
        } else if (kind == "image") {
            CheckKeys(
                c, entry,
                {"name", "kind", "rect", "shown", "children", "color", "fill", "fillMethod", "picture"});
            auto image = std::make_unique<Image>(name);
            image->SetColor(ColorOr(c, "color", entry, colors::kWhite));
            image->SetFillAmount(NumberOr(c, "fill", entry, 1));
            const std::string method = StringOr(c, "fillMethod", entry, "vertical");
            if (method == "vertical") {
                image->fillMethod = FillMethod::Vertical;
            } else if (method == "horizontal") {
                image->fillMethod = FillMethod::Horizontal;
            } else {
                Fail(entry, "\"fillMethod\" must be \"vertical\" or \"horizontal\"");
            }
            if (const Json* picture = Member(c, "picture")) {
                if (!picture->is_string()) Fail(entry, "\"picture\" must be a file name");
                try {
                    auto texture = LoadTextureFile(context_.assetFolder + "/" + picture->get<std::string>());
                    image->SetPicture(MakeSprite(
                        texture,
                        {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)}, 0.5f,
                        0.5f));
                } catch (const std::exception& e) {
                    Fail(entry, e.what());
                }
            }
            control = std::move(image);
        } else if (kind == "container") {
            CheckKeys(c, entry,
                      {"name", "kind", "rect", "shown", "children", "template", "arrangement", "spacing",
                       "columns"});
            auto container = std::make_unique<Container>(name);
            const std::string arrangement = StringOr(c, "arrangement", entry, "vertical");
            if (arrangement == "vertical") {
                container->arrangement = Arrangement::Vertical;
            } else if (arrangement == "horizontal") {
                container->arrangement = Arrangement::Horizontal;
            } else if (arrangement == "grid") {
                container->arrangement = Arrangement::Grid;
            } else {
                Fail(entry, "\"arrangement\" must be \"vertical\", \"horizontal\" or \"grid\"");
            }
            container->spacing = NumberOr(c, "spacing", entry, container->spacing);
            container->columns = static_cast<int>(NumberOr(c, "columns", entry, 1));
            const Json* templ = Member(c, "template");
            if (!templ) Fail(entry, "a container needs a \"template\"");
            container->SetTemplate(MakeControl(*templ, /*inTemplate=*/true));
            control = std::move(container);
        } else if (kind == "scrollview") {
            CheckKeys(c, entry, {"name", "kind", "rect", "shown", "children", "scrollbar"});
            auto view = std::make_unique<ScrollView>(name);
            if (const Json* bar = Member(c, "scrollbar")) {
                if (!bar->is_string()) Fail(entry, "\"scrollbar\" must name a scrollbar control");
                scrollLinks_.push_back({view.get(), bar->get<std::string>(), entry});
            }
            control = std::move(view);
        } else if (kind.empty()) {
            Fail(entry, "a control needs a \"kind\"");
        } else {
            Fail(entry, "unknown kind \"" + kind + "\"");
        }

        if (const Json* rect = Member(c, "rect")) {
            if (!rect->is_array() || rect->size() != 4) Fail(entry, "\"rect\" must be [x, y, width, height]");
            for (const Json& v : *rect)
                if (!v.is_number()) Fail(entry, "\"rect\" must hold four numbers");
            control->SetRect({(*rect)[0].get<float>(), (*rect)[1].get<float>(), (*rect)[2].get<float>(),
                              (*rect)[3].get<float>()});
        }
        control->SetShown(BoolOr(c, "shown", entry, true));
        if (const Json* children = Member(c, "children")) {
            if (!children->is_array()) Fail(entry, "\"children\" must be a list");
            for (const Json& child : *children)
                control->Adopt(MakeControl(child, inTemplate));
        }
        return control;
    }

    TextAlign Align(const std::string& text, const std::string& entry) const {
        if (text == "left") return TextAlign::Left;
        if (text == "center") return TextAlign::Center;
        if (text == "right") return TextAlign::Right;
        Fail(entry, "\"align\" must be \"left\", \"center\" or \"right\"");
    }

    void ResolveScrollViews(Scene& scene) {
        for (const ScrollLink& link : scrollLinks_) {
            Control* found = scene.FindControl(link.scrollbar);
            auto* bar = dynamic_cast<Scrollbar*>(found);
            if (!bar) {
                Fail(link.entry, found ? "\"" + link.scrollbar + "\" is not a scrollbar"
                                       : "no control named \"" + link.scrollbar + "\"");
            }
            link.view->SetScrollbar(bar);
        }
    }

    void AddBehaviour(Scene& scene, const Json& b) {
        if (!b.is_object()) Fail("behaviours", "every behaviour must be a JSON object");
        const Json* typeValue = Member(b, "type");
        if (!typeValue || !typeValue->is_string()) Fail("behaviours", "a behaviour needs a \"type\"");
        const std::string typeName = typeValue->get<std::string>();
        const std::string entry = "behaviour \"" + typeName + "\"";
        CheckKeys(b, entry, {"type", "fields"});
        const BehaviourType* type = context_.behaviours->Find(typeName);
        if (!type) Fail(entry, "unknown behaviour");
        if (scene.FindBehaviour(typeName)) Fail(entry, "listed twice");
        Behaviour& behaviour = scene.AddBehaviour(type->create(), *type);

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
                if (!it.value().is_array()) Fail(fieldEntry, "needs a list of control names");
                for (const Json& n : it.value()) {
                    if (!n.is_string()) Fail(fieldEntry, "needs a list of control names");
                    names.push_back(n.get<std::string>());
                }
            } else {
                if (!it.value().is_string()) Fail(fieldEntry, "needs one control name");
                names.push_back(it.value().get<std::string>());
            }
            std::vector<Control*> controls;
            for (const std::string& n : names) {
                Control* c = scene.FindControl(n);
                if (!c) Fail(fieldEntry, "no control named \"" + n + "\"");
                if (!field->accepts(*c))
                    Fail(fieldEntry, "wants a " + field->wants + ", \"" + n + "\" is a " +
                                         std::string(KindName(c->Kind())));
                controls.push_back(c);
            }
            field->bind(behaviour, controls);
        }
        for (const FieldBinding& field : type->fields) {
            if (field.required && !fields->contains(field.name))
                Fail(entry + " field \"" + field.name + "\"", "is not bound");
        }
    }

    void BindPresses(Scene& scene) {
        for (const PendingPress& press : presses_) {
            int index = 0;
            for (const Json& call : press.calls) {
                ++index;
                const std::string entry = press.entry + " press " + std::to_string(index);
                if (!call.is_object()) Fail(entry, "must be {\"target\", \"call\", \"args\"}");
                CheckKeys(call, entry, {"target", "call", "args"});
                const std::string target = StringOr(call, "target", entry, "");
                const std::string opName = StringOr(call, "call", entry, "");
                if (target.empty() || opName.empty()) Fail(entry, "needs a \"target\" and a \"call\"");
                std::vector<Json> args;
                if (const Json* a = Member(call, "args")) {
                    if (!a->is_array()) Fail(entry, "\"args\" must be a list");
                    args.assign(a->begin(), a->end());
                }
                const Operation* op = nullptr;
                void* self = nullptr;
                if (Behaviour* b = scene.FindBehaviour(target)) {
                    op = b->Type().FindOperation(opName);
                    self = b;
                } else if (const RecordInfo* record = context_.records->Find(target)) {
                    op = record->FindOperation(opName);
                } else {
                    Fail(entry, "unknown target \"" + target +
                                    "\" (neither a behaviour of this scene nor a record)");
                }
                if (!op) Fail(entry, "\"" + target + "\" has no operation \"" + opName + "\"");
                if (std::string problem = op->CheckArgs(args); !problem.empty())
                    Fail(entry, target + "." + opName + " " + problem);
                if (op->checkBinding) {
                    if (std::string problem = op->checkBinding(args); !problem.empty()) Fail(entry, problem);
                }
                press.button->AddPressHandler([op, self, args] { op->Call(self, args); });
            }
        }
    }

    struct ScrollLink {
        ScrollView* view;
        std::string scrollbar;
        std::string entry;
    };

    const std::string& file_;
    const LayoutContext& context_;
    std::set<std::string> names_;
    std::vector<PendingPress> presses_;
    std::vector<ScrollLink> scrollLinks_;
};

Json ReadLayoutFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LayoutError(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return platform::ParseJson(text.str());
    } catch (const std::exception& e) {
        throw LayoutError(path + ": not valid JSON: " + e.what());
    }
}

}  // namespace

std::unique_ptr<Scene> BuildLayout(const Json& layout, const std::string& file, const FrameClock& clock,
                                   const LayoutContext& context) {
    return Builder(file, context).Build(layout, clock);
}

std::unique_ptr<Scene> LoadLayout(const std::string& path, const FrameClock& clock,
                                  const LayoutContext& context) {
    return BuildLayout(ReadLayoutFile(path), path, clock, context);
}

void SceneCatalog::AddFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const Json layout = ReadLayoutFile(file.string());
        auto number = layout.find("scene");
        if (number == layout.end() || !number->is_number_integer())
            throw LayoutError(file.string() + ": layout: \"scene\" must be a whole number");
        Add(number->get<int>(), file.string());
    }
}

void SceneCatalog::Add(int number, std::string path) {
    auto [it, inserted] = files_.emplace(number, path);
    if (!inserted && it->second != path)
        throw LayoutError(path + ": layout: scene " + std::to_string(number) + " is also in " + it->second);
}

std::optional<std::string> SceneCatalog::PathOf(int number) const {
    auto it = files_.find(number);
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

std::vector<int> SceneCatalog::Numbers() const {
    std::vector<int> numbers;
    for (const auto& [n, path] : files_)
        numbers.push_back(n);
    return numbers;
}

}  // namespace engine
