#pragma once
// Scenes as data. A layout file (assets/scenes/<name>.json) gives a scene's number, its canvas, the
// control tree and the behaviours with their bindings: which control each behaviour field holds, and
// which operations each button calls with which arguments. A layout that names an unknown control,
// field, behaviour or operation, or passes a wrong argument, fails to load with an error naming the
// file and the entry. The format, with repeats, templates, pictures and "$index", is docs/layouts.md.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/BehaviourRegistry.h"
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
};

// A layout read and checked once, from which scenes are made without reading it again. Immutable,
// so shared by the worlds of every thread.
struct CompiledLayout;
class SceneRecycler;

// Reads and checks the layout into the control tree it builds, its pictures and the plan of its
// bindings; a layout that names anything unknown fails with an error naming `file` (which only names
// the source) and the entry. Layout files are compiled through a LayoutCache (LayoutCache.h).
std::shared_ptr<const CompiledLayout> CompileLayout(const Json& layout, const std::string& file,
                                                    const LayoutContext& context);

// How a scene is made of its compiled layout.
struct SceneMaking {
    // The pictures as the layout was compiled with them, not looked for again: for a world that keeps
    // its layouts. Otherwise each scene resolves them anew, and one removed since fails the scene.
    bool picturesAsCompiled = false;
    // Lends the controls of the scenes left; without one, every control is made anew. Either way the
    // scene is the same.
    SceneRecycler* recycler = nullptr;
};

// The one way a scene is made: a copy of the compiled layout's controls with its behaviours made and
// bound, its presses planned. What the world may have changed since the layout was compiled is checked
// again first, failing as compiling would: the arguments that bindings check against the world (a
// scene to change to) and, unless `making` keeps them as compiled, the picture files.
std::unique_ptr<Scene> MakeScene(const CompiledLayout& layout, const FrameClock& clock,
                                 const SceneMaking& making = {});

// MakeScene, its pictures resolved anew, for a caller that holds the context the layout was compiled
// with (which it no longer needs: the compiled layout knows its asset folder).
inline std::unique_ptr<Scene> BuildScene(const CompiledLayout& layout, const FrameClock& clock,
                                         const LayoutContext&) {
    return MakeScene(layout, clock);
}

// The layout compiled, then made into a scene: for a test or a tool that builds one scene of a layout.
std::unique_ptr<Scene> BuildLayout(const Json& layout, const std::string& file, const FrameClock& clock,
                                   const LayoutContext& context);

// Which layout file holds which scene number, from every *.json file of the folders added.
class SceneCatalog {
public:
    void AddFolder(const std::string& folder);
    // Throws LayoutError when another file holds the scene already.
    void Add(int number, std::string path);
    // The scene is made from `path` from now on, whichever file held it before.
    void Replace(int number, std::string path);
    // The file of scene `number`, or nullptr.
    const std::string* PathOf(int number) const;
    bool Has(int number) const { return files_.count(number) > 0; }
    bool Empty() const { return files_.empty(); }
    std::vector<int> Numbers() const;

private:
    std::map<int, std::string> files_;
};

}  // namespace engine
