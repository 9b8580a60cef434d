// Scenes made from compiled layouts. A screen is opened again and again (the simulator opens hundreds
// an hour), while its layout rarely changes: reading the JSON, checking it and resolving names is done
// once, and each scene copies the control tree and binds the planned behaviours and presses. The copy
// may be made of the controls of the screen's last opening (SceneRecycler): changing a control costs
// less than making it.
#include <optional>
#include <utility>

#include "Engine/ControlCopy.h"
#include "Engine/GameLoop.h"
#include "Engine/Layout.h"
#include "Engine/LayoutBuilder.h"
#include "Engine/SceneRecycler.h"
#include "Engine/Texture.h"
#include "Platform/Json.h"

namespace engine {

namespace {

// The prototype scenes' routines never run; their scheduler only needs a clock that outlives them.
const FrameClock kPrototypeClock{};

// The pictures of the layout resolved again, failing as the first build would: the images in the
// layout's order, then the controls' pictures in the order the controls were read.
struct Pictures {
    std::vector<std::shared_ptr<const Sprite>> images;
    std::vector<std::shared_ptr<const Sprite>> controls;
};
Pictures ResolvePictures(const CompiledLayout& layout) {
    LayoutContext context;
    context.assetFolder = layout.assetFolder;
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
    for (const KeyPlan& key : plan.keys) {
        std::vector<Button*> buttons;
        for (int b : key.buttons)
            buttons.push_back(static_cast<Button*>(controls[b]));
        scene.Keys().Bind(key.key, std::move(buttons));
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

std::shared_ptr<const CompiledLayout> CompileLayout(const Json& layout, const std::string& file,
                                                    const LayoutContext& context) {
    detail::LayoutBuilder::Read read =
        detail::LayoutBuilder(file, context).ReadLayout(layout, kPrototypeClock);
    auto compiled = std::make_shared<CompiledLayout>();
    compiled->number = read.scene->Number();
    compiled->name = read.scene->Name();
    compiled->file = file;
    compiled->assetFolder = context.assetFolder;
    compiled->canvasWidth = read.scene->CanvasWidth();
    compiled->canvasHeight = read.scene->CanvasHeight();
    compiled->prototype = std::move(read.scene);
    compiled->controlCount = detail::ControlsInOrder(compiled->prototype->Root()).size();
    compiled->plan = std::move(read.plan);
    return compiled;
}

std::unique_ptr<Scene> MakeScene(const CompiledLayout& layout, const FrameClock& clock,
                                 const SceneMaking& making) {
    // Only what the world can have changed is checked again, in the order compiling met it.
    std::optional<Pictures> pictures;
    if (!making.picturesAsCompiled) pictures = ResolvePictures(layout);
    CheckBindings(layout);

    const Panel& prototype = layout.prototype->Root();
    std::unique_ptr<Panel> root =
        making.recycler ? making.recycler->ControlsFor(layout.number, prototype)
                        : std::unique_ptr<Panel>(static_cast<Panel*>(CopyOf(prototype).release()));
    auto scene = std::make_unique<Scene>(layout.number, layout.name, layout.file, clock, std::move(root));
    scene->KeepAlive(layout.shared_from_this());
    scene->SetCanvas(layout.canvasWidth, layout.canvasHeight);
    for (std::size_t i = 0; i < layout.plan.images.size(); ++i) {
        const detail::ImagePlan& image = layout.plan.images[i];
        scene->AddPicture(image.name, pictures ? pictures->images[i] : image.sprite);
    }
    const std::vector<Control*> controls = detail::ControlsInOrder(scene->Root(), layout.controlCount);
    if (pictures) {
        for (std::size_t i = 0; i < layout.plan.pictures.size(); ++i) {
            Control* control = controls[layout.plan.pictures[i].control];
            if (auto* button = ControlAs<Button>(control)) button->SetPicture(pictures->controls[i]);
            if (auto* image = ControlAs<Image>(control)) image->SetPicture(pictures->controls[i]);
        }
    }
    detail::ApplyPlan(layout.plan, *scene, controls);
    return scene;
}

std::unique_ptr<Scene> BuildLayout(const Json& layout, const std::string& file, const FrameClock& clock,
                                   const LayoutContext& context) {
    SceneMaking making;
    making.picturesAsCompiled = true;  // resolved a moment ago
    return MakeScene(*CompileLayout(layout, file, context), clock, making);
}

}  // namespace engine
