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

std::unique_ptr<Scene> LoadLayout(const std::string& path, const FrameClock& clock,
                                  const LayoutContext& context);
// `file` only names the source in messages.
std::unique_ptr<Scene> BuildLayout(const Json& layout, const std::string& file, const FrameClock& clock,
                                   const LayoutContext& context);

// Which layout file holds which scene number, from every *.json file of the folders added.
class SceneCatalog {
public:
    void AddFolder(const std::string& folder);
    void Add(int number, std::string path);
    std::optional<std::string> PathOf(int number) const;
    bool Has(int number) const { return files_.count(number) > 0; }
    std::vector<int> Numbers() const;

private:
    std::map<int, std::string> files_;
};

}  // namespace engine
