#pragma once
// Inside the layout loader: the builder that reads one layout file into its control tree and the plan
// of what binds to it, shared by the file that reads the control kinds (LayoutKinds.cpp), the one that
// checks behaviours and presses (Layout.cpp) and the one that makes scenes of a compiled layout
// (LayoutCompiled.cpp). Not for use outside the loader.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Layout.h"
#include "Platform/Json.h"

namespace engine::detail {

class LayoutBuilder;

// What a layout binds once its controls stand, every control named by its place in the order of
// ControlsInOrder. Read and checked once; applied to each scene made from the layout.
struct FieldPlan {
    const FieldBinding* field;
    std::vector<int> controls;
};
struct BehaviourPlan {
    const BehaviourType* type;
    std::vector<FieldPlan> fields;  // in the layout's order
};
// One call of a button's "press", its arguments fitted to the operation. Shared read-only by the press
// handlers of every scene made from the layout.
struct CallPlan {
    const Operation* op = nullptr;
    int behaviour = -1;  // the operation's behaviour in LayoutPlan::behaviours; -1 for a record's
    std::vector<Arg> args;
    // "$index" of a copy of a container's template, known only when it is pressed: the arguments it
    // fills and their types.
    std::vector<std::size_t> indexSlots;
    std::vector<ArgType> indexTypes;
    bool pressTimeIndex = false;
    std::string entry;  // "control \"Go\" press 1"
    std::string where;  // the file and the entry, for the message of a failing press
};
struct PressPlan {
    int button;
    std::shared_ptr<const CallPlan> call;
};
// A key of the layout's "keys" and the buttons it presses, in the order tried.
struct KeyPlan {
    std::string key;
    std::vector<int> buttons;
};
struct ScrollPlan {
    int view;
    int scrollbar;
};
// A picture as the layout names it, to be resolved again where resolved pictures are not kept.
struct ImagePlan {
    std::string name;
    std::string file;
    std::string entry;
    std::shared_ptr<const Sprite> sprite;
};
struct PicturePlan {
    int control;
    std::string name;
    int image;  // the ImagePlan it names, or -1 for a file
    std::string entry;
};
struct LayoutPlan {
    std::vector<ImagePlan> images;      // in the layout's order
    std::vector<PicturePlan> pictures;  // in the order they were resolved
    std::vector<ScrollPlan> scrollLinks;
    std::vector<BehaviourPlan> behaviours;  // in start order
    std::vector<PressPlan> presses;         // in the order their handlers are added
    std::vector<KeyPlan> keys;              // in the layout's order
};

// A layout file's text, and the text parsed; both fail naming the file.
std::string ReadLayoutText(const std::string& path);
Json ParseLayoutText(const std::string& text, const std::string& path);

// Every control of the tree, `root` first: each control, then its container's template (with its
// own), then its children. Two trees of the same layout list their controls at the same places.
// `expected`, the count when known, saves growing the list.
std::vector<Control*> ControlsInOrder(Control& root, std::size_t expected = 0);
// Binds the plan on a scene whose controls stand at `controls`: scroll links, then the behaviours
// with their fields, then the presses. The presses refer to the plan, which the scene must keep alive.
void ApplyPlan(const LayoutPlan& plan, Scene& scene, const std::vector<Control*>& controls);

// One key a control kind accepts, with the code that reads it. Readers run in table order, so a key
// that depends on another (a slider's value on its bounds) comes after it.
struct LayoutKey {
    const char* key;
    std::function<void(LayoutBuilder&, Control&, const Json& value, const std::string& entry)> read;
};

struct LayoutKind {
    std::string_view kind;
    std::function<std::unique_ptr<Control>(std::string name)> make;
    std::vector<LayoutKey> keys;
    // Runs after every key was read: rules across keys, and what must be there.
    std::function<void(LayoutBuilder&, Control&, const Json& object, const std::string& entry)> finish;
};

inline constexpr const char* kRepeatIndex = "{i}";
// The index as an argument of the type (a bool takes none: the caller refuses it).
Arg IndexValue(int index, ArgType type);
std::string ReplaceIndex(std::string text, int index);
// Whether a control's texts (beyond its name, its children, template and presses) hold {i}: only
// then does a copy of a repeat need the control with its index written in.
bool ControlNeedsIndex(const Json& control);

// The table of the kind named `kind`, or nullptr.
const LayoutKind* FindLayoutKind(std::string_view kind);

class LayoutBuilder {
public:
    LayoutBuilder(const std::string& file, const LayoutContext& context) : file_(file), context_(context) {}

    // The scene with its control tree and pictures, and the plan of its bindings, every entry checked
    // in the order of the file; no behaviour is made yet.
    struct Read {
        std::unique_ptr<Scene> scene;
        LayoutPlan plan;
    };
    Read ReadLayout(const Json& layout, const FrameClock& clock);

    [[noreturn]] void Fail(const std::string& entry, const std::string& problem) const;

    static const Json* Member(const Json& object, const char* key);
    void CheckKeys(const Json& object, const std::string& entry,
                   std::initializer_list<const char*> allowed) const;
    std::string StringOr(const Json& object, const char* key, const std::string& entry,
                         std::string fallback) const;

    // Value readers for key tables: each fails naming the entry and the key.
    std::string Text(const Json& v, const char* key, const std::string& entry) const;
    float Number(const Json& v, const char* key, const std::string& entry) const;
    bool Bool(const Json& v, const char* key, const std::string& entry) const;
    Color ColorOf(const Json& v, const char* key, const std::string& entry) const;
    // A named image of the layout, else a file inside the asset folder, for the picture of `control`.
    std::shared_ptr<const Sprite> Picture(const Json& v, const std::string& entry, Control& control);
    // The file `name` names in the asset folder; fails naming the entry.
    std::shared_ptr<const Sprite> PictureFile(const std::string& name, const std::string& entry) const;

    // One control of the layout, with its children; a control with "repeat" is refused here (a
    // container's template, whose copies the container makes).
    std::unique_ptr<Control> MakeControl(const Json& c, bool inTemplate);
    // The control, or its copies when it repeats, adopted by `parent`.
    void AddControls(Control& parent, const Json& c, bool inTemplate);
    // A container's "template": a control, or the name of one of the layout's "templates".
    std::unique_ptr<Control> MakeTemplate(const Json& v, const std::string& entry);
    void AddPress(Button& button, const std::string& entry, const Json& calls);
    void AddScrollLink(ScrollView& view, const std::string& scrollbar, const std::string& entry);

private:
    struct PendingPress {
        Button* button;
        std::string entry;
        Json calls;
        std::optional<int> repeatIndex;  // the copy of the innermost repeat around the button
    };
    struct ScrollLink {
        ScrollView* view;
        std::string scrollbar;
        std::string entry;
        Control* templateRoot = nullptr;  // the template the view lies in, searched first
        Scrollbar* bar = nullptr;         // once resolved
    };
    // The plan while the tree is read: controls by their address in it.
    struct PictureUse {
        Control* control;
        std::string name;
        int image;
        std::string entry;
    };
    struct BehaviourUse {
        const BehaviourType* type;
        std::vector<std::pair<const FieldBinding*, std::vector<Control*>>> fields;
    };
    struct CallUse {
        Button* button;
        std::shared_ptr<const CallPlan> call;
    };

    // Where a control stands in the list fields it is bound to: (field entry, position).
    struct ListPlace {
        std::string field;
        int position;
    };
    std::optional<int> IndexOf(const Button& button, std::optional<int> repeatIndex,
                               const std::string& entry) const;
    Arg IndexArgument(int index, ArgType type, const std::string& entry, const char* marker) const;

    void ReadImages(Scene& scene, const Json& images);
    LayoutPlan MakePlan(Scene& scene);
    int BehaviourIndex(std::string_view typeName) const;
    // {i} replaced by the index of the innermost repeat being built.
    std::string Substitute(const std::string& text) const;
    Json SubstituteLeaves(const Json& value) const;
    // The controls a list field names: plain names, and "Name{i}" for every control built from a
    // repeat under that name, in copy order.
    std::vector<std::string> ListNames(const Json& value, const std::string& fieldEntry) const;
    void ResolveScrollViews(Scene& scene);
    void AddBehaviour(Scene& scene, const Json& b);
    void ReadKeys(Scene& scene, const Json& keys);
    void BindPresses();

    const std::string& file_;
    const LayoutContext& context_;
    std::set<std::string> names_;
    std::vector<PendingPress> presses_;
    std::vector<ScrollLink> scrollLinks_;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> images_;
    std::vector<ImagePlan> imagePlans_;
    std::vector<PictureUse> pictureUses_;
    std::vector<BehaviourUse> behaviourUses_;
    std::vector<CallUse> calls_;
    std::vector<std::pair<std::string, std::vector<Button*>>> keyUses_;
    std::map<const Control*, std::vector<ListPlace>> listPlaces_;
    std::set<const Control*> inTemplates_;
    std::vector<int> repeatIndex_;
    std::map<std::string, std::vector<std::string>, std::less<>> repeated_;
    const Json* templates_ = nullptr;
    std::set<std::string> templatesBuilding_;
    std::set<std::string> templateNames_;
};

}  // namespace engine::detail

namespace engine {

// A layout read and checked once: the control tree it builds, as a prototype to copy, with its
// pictures resolved and its bindings planned. Never changed after it is made, so the worlds of every
// thread share it.
struct CompiledLayout : std::enable_shared_from_this<CompiledLayout> {
    int number = 0;
    std::string name;
    std::string file;
    std::string assetFolder;  // where its pictures were found
    float canvasWidth = 0;
    float canvasHeight = 0;
    std::unique_ptr<Scene> prototype;  // its controls, with no behaviour and no press handler
    std::size_t controlCount = 0;      // in the prototype, as ControlsInOrder lists them
    detail::LayoutPlan plan;
};

}  // namespace engine
