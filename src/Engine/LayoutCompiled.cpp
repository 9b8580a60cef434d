// Scenes made from compiled layouts. A screen is opened again and again (the simulator opens hundreds
// an hour), while its layout rarely changes: reading the JSON, checking it and resolving names is done
// once, and each scene copies the control tree and binds the planned behaviours and presses. A host
// that lends the controls of the scene it left (GameLoop::KeepLeftControls) has them made equal to the
// copies again instead: changing a control costs less than making it.
#include <map>
#include <mutex>
#include <utility>

#include "Engine/ControlCopy.h"
#include "Engine/GameLoop.h"
#include "Engine/Layout.h"
#include "Engine/LayoutBuilder.h"
#include "Engine/Texture.h"
#include "Platform/Json.h"

namespace engine {

namespace {

// The prototype scenes' routines never run; their scheduler only needs a clock that outlives them.
const FrameClock kPrototypeClock{};

// The layouts compiled for the global registries, by file and asset folder, with the bytes they were
// compiled from. The worlds of every thread look here.
struct LayoutLibrary {
    struct Entry {
        std::string text;
        std::shared_ptr<const CompiledLayout> layout;
    };
    std::mutex mutex;
    std::map<std::pair<std::string, std::string>, Entry> entries;
};

// Never destroyed: a control's destructor asks for the thread's game loop, which is gone when the
// process ends.
LayoutLibrary& Library() {
    static LayoutLibrary* const library = new LayoutLibrary;
    return *library;
}

bool UsesGlobalRegistries(const LayoutContext& context) {
    return context.behaviours == &BehaviourRegistry::Global() && context.records == &RecordRegistry::Global();
}

// The pictures of the layout resolved again, failing as the first build would: the images in the
// layout's order, then the controls' pictures in the order the controls were read.
struct Pictures {
    std::vector<std::shared_ptr<const Sprite>> images;
    std::vector<std::shared_ptr<const Sprite>> controls;
};
Pictures ResolvePictures(const CompiledLayout& layout, const LayoutContext& context) {
    detail::LayoutBuilder builder(layout.file, context);
    Pictures pictures;
    for (const detail::ImagePlan& image : layout.plan.images)
        pictures.images.push_back(builder.PictureFile(image.file, image.entry));
    for (const detail::PicturePlan& picture : layout.plan.pictures) {
        pictures.controls.push_back(picture.image >= 0 ? pictures.images[picture.image]
                                                       : builder.PictureFile(picture.name, picture.entry));
    }
    return pictures;
}

void CheckBindings(const CompiledLayout& layout) {
    for (const detail::PressPlan& press : layout.plan.presses) {
        const detail::CallPlan& call = *press.call;
        if (!call.op->checkBinding || call.pressTimeIndex) continue;
        if (std::string problem = call.op->checkBinding(call.args); !problem.empty())
            throw LayoutError(layout.file + ": " + call.entry + ": " + problem);
    }
}

}  // namespace

namespace detail {

namespace {
// The position of the pressed copy in its container: the copy is the pressed button or holds it.
int CopyIndexOfPressed(const std::string& where) {
    const GameLoop* loop = GameLoop::Current();
    const Control* pressed = loop ? loop->Pressing() : nullptr;
    for (const Control* c = pressed; c && c->Parent(); c = c->Parent()) {
        if (c->Parent()->Kind() != ControlKind::Container) continue;
        const auto& copies = c->Parent()->Children();
        for (std::size_t i = 0; i < copies.size(); ++i)
            if (copies[i].get() == c) return static_cast<int>(i);
    }
    throw DataError(where + ": \"$index\" is known only when a copy of the template is pressed");
}
}  // namespace

std::vector<Control*> ControlsInOrder(Control& root, std::size_t expected) {
    std::vector<Control*> controls;
    controls.reserve(expected);
    const auto add = [&](auto& self, Control& c) -> void {
        controls.push_back(&c);
        if (c.Kind() == ControlKind::Container) {
            if (Control* templ = static_cast<Container&>(c).Template()) self(self, *templ);
        }
        for (const auto& child : c.Children())
            self(self, *child);
    };
    add(add, root);
    return controls;
}

void ApplyPlan(const LayoutPlan& plan, Scene& scene, const std::vector<Control*>& controls) {
    for (const ScrollPlan& link : plan.scrollLinks)
        static_cast<ScrollView&>(*controls[link.view])
            .SetScrollbar(static_cast<Scrollbar*>(controls[link.scrollbar]));
    std::vector<Behaviour*> behaviours;
    std::vector<Control*> bound;
    for (const BehaviourPlan& b : plan.behaviours) {
        Behaviour& behaviour = scene.AddBehaviour(b.type->create(), *b.type);
        behaviours.push_back(&behaviour);
        for (const FieldPlan& field : b.fields) {
            bound.clear();
            for (int c : field.controls)
                bound.push_back(controls[c]);
            field.field->bind(behaviour, bound);
        }
    }
    for (const PressPlan& press : plan.presses) {
        auto& button = static_cast<Button&>(*controls[press.button]);
        void* self = press.call->behaviour >= 0 ? behaviours[press.call->behaviour] : nullptr;
        // Two plain pointers, which a handler holds without a block of its own.
        const CallPlan* call = press.call.get();
        if (!call->pressTimeIndex) {
            button.AddPressHandler([call, self] { call->op->Call(self, call->args); });
            continue;
        }
        button.AddPressHandler([call, self] {
            std::vector<Arg> args = call->args;
            const int at = CopyIndexOfPressed(call->where);
            for (std::size_t i = 0; i < call->indexSlots.size(); ++i)
                args[call->indexSlots[i]] = IndexValue(at, call->indexTypes[i]);
            call->op->Call(self, args);
        });
    }
}

}  // namespace detail

std::unique_ptr<Scene> BuildLayout(const Json& layout, const std::string& file, const FrameClock& clock,
                                   const LayoutContext& context) {
    return detail::LayoutBuilder(file, context).Build(layout, clock);
}

std::unique_ptr<Scene> LoadLayout(const std::string& path, const FrameClock& clock,
                                  const LayoutContext& context, std::unique_ptr<Panel> spare) {
    return BuildScene(*CompileLayoutFile(path, context), clock, context, std::move(spare));
}

std::shared_ptr<const CompiledLayout> CompileLayout(const Json& layout, const std::string& file,
                                                    const LayoutContext& context) {
    detail::LayoutBuilder::Read read =
        detail::LayoutBuilder(file, context).ReadLayout(layout, kPrototypeClock);
    auto compiled = std::make_shared<CompiledLayout>();
    compiled->number = read.scene->Number();
    compiled->name = read.scene->Name();
    compiled->file = file;
    compiled->canvasWidth = read.scene->CanvasWidth();
    compiled->canvasHeight = read.scene->CanvasHeight();
    compiled->prototype = std::move(read.scene);
    compiled->controlCount = detail::ControlsInOrder(compiled->prototype->Root()).size();
    compiled->plan = std::move(read.plan);
    return compiled;
}

std::shared_ptr<const CompiledLayout> CompileLayoutFile(const std::string& path,
                                                        const LayoutContext& context) {
    std::string text = detail::ReadLayoutText(path);
    const bool shared = UsesGlobalRegistries(context);
    LayoutLibrary& library = Library();
    const auto key = std::make_pair(path, context.assetFolder);
    if (shared) {
        std::lock_guard lock(library.mutex);
        auto it = library.entries.find(key);
        if (it != library.entries.end() && it->second.text == text) return it->second.layout;
    }
    // Compiled outside the lock: two worlds compiling the same file at once make equal layouts, and
    // the one stored last is kept.
    std::shared_ptr<const CompiledLayout> layout =
        CompileLayout(detail::ParseLayoutText(text, path), path, context);
    if (shared) {
        std::lock_guard lock(library.mutex);
        library.entries[key] = {std::move(text), layout};
    }
    return layout;
}

std::unique_ptr<Scene> BuildScene(const CompiledLayout& layout, const FrameClock& clock,
                                  const LayoutContext& context, std::unique_ptr<Panel> spare) {
    // Only what the world can have changed is checked again, in the order the first build met it.
    std::optional<Pictures> pictures;
    if (!context.pictures) pictures = ResolvePictures(layout, context);
    CheckBindings(layout);

    auto scene = std::make_unique<Scene>(layout.number, layout.name, layout.file, clock, std::move(spare));
    scene->KeepAlive(layout.shared_from_this());
    scene->SetCanvas(layout.canvasWidth, layout.canvasHeight);
    for (std::size_t i = 0; i < layout.plan.images.size(); ++i) {
        const detail::ImagePlan& image = layout.plan.images[i];
        scene->AddPicture(image.name, pictures ? pictures->images[i] : image.sprite);
    }
    {
        // Each control copied out of the one that stands at its place in the controls lent, if any.
        Panel& root = scene->Root();
        std::vector<std::unique_ptr<Control>> lent = root.TakeChildren();
        const auto& theirs = layout.prototype->Root().Children();
        for (std::size_t i = 0; i < theirs.size(); ++i)
            root.Adopt(CopyOf(*theirs[i], i < lent.size() ? std::move(lent[i]) : nullptr));
    }
    const std::vector<Control*> controls = detail::ControlsInOrder(scene->Root(), layout.controlCount);
    if (pictures) {
        for (std::size_t i = 0; i < layout.plan.pictures.size(); ++i) {
            Control* control = controls[layout.plan.pictures[i].control];
            if (auto* button = dynamic_cast<Button*>(control)) button->SetPicture(pictures->controls[i]);
            if (auto* image = dynamic_cast<Image*>(control)) image->SetPicture(pictures->controls[i]);
        }
    }
    detail::ApplyPlan(layout.plan, *scene, controls);
    return scene;
}

}  // namespace engine
