#pragma once
// A layout built both ways a scene is made from one: straight from its JSON, and from the layout
// compiled once, and that again with the controls of a scene of it whose screen changed them all
// (Scramble) lent to it. All must fail with the same error, or give the same scene (SceneText); the
// test goes on with the compiled one's, as the game does.
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Layout.h"
#include "Platform/Json.h"
#include "SceneText.h"
#include "Scramble.h"

namespace enginetest {

inline std::vector<std::string> ImageNames(const engine::Json& layout) {
    std::vector<std::string> names;
    if (layout.is_object() && layout.contains("images") && layout["images"].is_object())
        for (auto it = layout["images"].begin(); it != layout["images"].end(); ++it)
            names.push_back(it.key());
    return names;
}

// `compiled`, when given, keeps the compiled layout: made on the first call, reused on the next ones.
// `spare`, when given, is lent to the build from the compiled layout (as a host lends the controls of
// the scene it left).
inline std::unique_ptr<engine::Scene> BuildBothWays(
    const engine::Json& layout, const std::string& file, const engine::FrameClock& clock,
    const engine::LayoutContext& context, std::shared_ptr<const engine::CompiledLayout>* compiled = nullptr,
    std::unique_ptr<engine::Panel> spare = nullptr) {
    struct Outcome {
        std::unique_ptr<engine::Scene> scene;
        std::exception_ptr error;
        std::string what = "(built)";
        std::string type;
    };
    const auto attempt = [](auto build) {
        Outcome outcome;
        try {
            outcome.scene = build();
        } catch (const std::exception& e) {
            outcome.error = std::current_exception();
            outcome.what = e.what();
            outcome.type = typeid(e).name();
        }
        return outcome;
    };
    Outcome direct = attempt([&] { return engine::BuildLayout(layout, file, clock, context); });
    std::shared_ptr<const engine::CompiledLayout> kept;
    std::shared_ptr<const engine::CompiledLayout>& use = compiled ? *compiled : kept;
    Outcome made = attempt([&] {
        if (!use) use = engine::CompileLayout(layout, file, context);
        return engine::BuildScene(*use, clock, context, std::move(spare));
    });
    EXPECT_EQ(made.what, direct.what) << "built from the compiled layout, and straight from the JSON";
    EXPECT_EQ(made.type, direct.type);
    if (made.error) std::rethrow_exception(made.error);
    if (direct.error) std::rethrow_exception(direct.error);
    const std::string expected = SceneText(*direct.scene, ImageNames(layout));
    EXPECT_EQ(SceneText(*made.scene, ImageNames(layout)), expected);
    {
        std::unique_ptr<engine::Scene> changed = engine::BuildScene(*use, clock, context);
        Scramble(changed->Root());
        std::unique_ptr<engine::Panel> left = changed->Retire();
        EXPECT_EQ(SceneText(*engine::BuildScene(*use, clock, context, std::move(left)), ImageNames(layout)),
                  expected)
            << "built with the controls of a scene whose screen changed them";
    }
    return std::move(made.scene);
}

}  // namespace enginetest
