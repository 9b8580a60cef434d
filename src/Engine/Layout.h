#pragma once
// Scenes as data. A layout file (assets/scenes/<name>.json) gives a scene's number, its canvas, the
// control tree and the behaviours with their bindings: which control each behaviour field holds, and
// which operations each button calls with which arguments. A layout that names an unknown control,
// field, behaviour or operation, or passes a wrong argument, fails to load with an error naming the
// file and the entry. The format, with repeats, templates, pictures and "$index", is docs/layouts.md.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Errors.h"
#include "Engine/Records.h"
#include "Engine/Scene.h"

namespace engine {

class LayoutError : public DataError {
public:
    using DataError::DataError;
};

struct LayoutContext {
    const BehaviourRegistry* behaviours = &BehaviourRegistry::Global();
    const RecordRegistry* records = &RecordRegistry::Global();
    // Pictures named by a layout are read from here.
    std::string assetFolder;
    // When given: the pictures earlier builds resolved, by the name the layout gives. A name found
    // here is not looked up on disk again; one resolved (and checked) is kept. For a host that
    // keeps its layouts for its whole life, where a scene is built again at every switch.
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>>* pictures = nullptr;
};

// A layout read and checked once, from which scenes are made without reading it again (see
// CompileLayout). Immutable, so shared by the worlds of every thread.
struct CompiledLayout;

// The scene of the layout file, read from the file each time it is called (a changed file is read
// anew), compiled as CompileLayoutFile does.
std::unique_ptr<Scene> LoadLayout(const std::string& path, const FrameClock& clock,
                                  const LayoutContext& context, std::unique_ptr<Panel> spare = nullptr);
// Builds the scene straight from the layout. `file` only names the source in messages.
std::unique_ptr<Scene> BuildLayout(const Json& layout, const std::string& file, const FrameClock& clock,
                                   const LayoutContext& context);

// Reads and checks the layout into the control tree it builds, its pictures and the plan of its
// bindings; fails as BuildLayout would, with the same message. `file` only names the source.
std::shared_ptr<const CompiledLayout> CompileLayout(const Json& layout, const std::string& file,
                                                    const LayoutContext& context);
// The layout file compiled: the file is read at every call, and compiled again only when its bytes
// differ from the last compiled; a process compiles each file once for the global registries (other
// registries may change, so their layouts are compiled at every call). Fails as LoadLayout would.
std::shared_ptr<const CompiledLayout> CompileLayoutFile(const std::string& path,
                                                        const LayoutContext& context);
// A scene of the compiled layout, the same as BuildLayout of its file gives. What the world may have
// changed since it was compiled is checked again, failing with BuildLayout's message: the arguments
// that bindings check against the world (a scene to change to), and, unless `context.pictures` keeps
// resolved pictures, the picture files. `spare`, the controls of a scene no longer shown
// (Scene::Retire), lends the controls it can: the scene made is the same with it as without.
std::unique_ptr<Scene> BuildScene(const CompiledLayout& layout, const FrameClock& clock,
                                  const LayoutContext& context, std::unique_ptr<Panel> spare = nullptr);

// Which layout file holds which scene number, from every *.json file of the folders added.
class SceneCatalog {
public:
    void AddFolder(const std::string& folder);
    // Throws LayoutError when another file holds the scene already.
    void Add(int number, std::string path);
    // The scene is made from `path` from now on, whichever file held it before.
    void Replace(int number, std::string path);
    std::optional<std::string> PathOf(int number) const;
    bool Has(int number) const { return files_.count(number) > 0; }
    bool Empty() const { return files_.empty(); }
    std::vector<int> Numbers() const;

private:
    std::map<int, std::string> files_;
};

}  // namespace engine
