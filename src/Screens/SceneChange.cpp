#include "Screens/SceneChange.h"

#include <string>

#include "Engine/GameLoop.h"
#include "Engine/Records.h"

namespace screens {

void SceneChange::SenceChange(int senceId) {
    engine::Scenes::Load(senceId);
}

void SceneChange::Register() {
    engine::Operation op = engine::MakeOperation(+[](int senceId) { SceneChange().SenceChange(senceId); });
    // A button bound to a scene that has no layout would fail only when pressed; refuse the layout instead.
    op.checkBinding = [](const std::vector<engine::Arg>& args) -> std::string {
        const int number = std::get<int>(args.at(0));
        if (engine::Scenes::Exists(number)) return {};
        return "SceneChange.SenceChange: there is no scene " + std::to_string(number);
    };
    engine::RecordRegistry::Global().Add("SceneChange").Op("SenceChange", std::move(op));
}

}  // namespace screens
