#pragma once
// Inside the layout loader: the builder that turns one layout file into a scene, shared by the file
// that reads the control kinds (LayoutKinds.cpp) and the one that binds behaviours and presses
// (Layout.cpp). Not for use outside the loader.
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
std::string ReplaceIndex(std::string text, int index);
// Whether a control's texts (beyond its name, its children, template and presses) hold {i}: only
// then does a copy of a repeat need the control with its index written in.
bool ControlNeedsIndex(const Json& control);

// The table of the kind named `kind`, or nullptr.
const LayoutKind* FindLayoutKind(std::string_view kind);

class LayoutBuilder {
public:
    LayoutBuilder(const std::string& file, const LayoutContext& context) : file_(file), context_(context) {}

    std::unique_ptr<Scene> Build(const Json& layout, const FrameClock& clock);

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
    // A named image of the layout, else a file inside the asset folder.
    std::shared_ptr<const Sprite> Picture(const Json& v, const std::string& entry) const;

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
    // {i} replaced by the index of the innermost repeat being built.
    std::string Substitute(const std::string& text) const;
    Json SubstituteLeaves(const Json& value) const;
    // The controls a list field names: plain names, and "Name{i}" for every control built from a
    // repeat under that name, in copy order.
    std::vector<std::string> ListNames(const Json& value, const std::string& fieldEntry) const;
    std::shared_ptr<const Sprite> PictureFile(const std::string& name, const std::string& entry) const;
    void ResolveScrollViews(Scene& scene);
    void AddBehaviour(Scene& scene, const Json& b);
    void BindPresses(Scene& scene);

    const std::string& file_;
    const LayoutContext& context_;
    std::set<std::string> names_;
    std::vector<PendingPress> presses_;
    std::vector<ScrollLink> scrollLinks_;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> images_;
    std::map<const Control*, std::vector<ListPlace>> listPlaces_;
    std::set<const Control*> inTemplates_;
    std::vector<int> repeatIndex_;
    std::map<std::string, std::vector<std::string>, std::less<>> repeated_;
    const Json* templates_ = nullptr;
    std::set<std::string> templatesBuilding_;
    std::set<std::string> templateNames_;
};

}  // namespace engine::detail
