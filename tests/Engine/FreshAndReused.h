#pragma once
// A layout's scene made both ways a world makes one: on new controls, and on the controls of an
// earlier scene of it whose screen changed them all (Scramble), lent by a recycler. Both must fail with
// the same error, or give the same scene (SceneText); the test goes on with the reused one, as the
// game does.
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Layout.h"
#include "Engine/SceneRecycler.h"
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

// `images`: the names of the layout's "images", compared too.
inline std::unique_ptr<engine::Scene> MakeFreshAndReused(const engine::CompiledLayout& layout,
                                                         const engine::FrameClock& clock,
                                                         const std::vector<std::string>& images = {}) {
    struct Outcome {
        std::unique_ptr<engine::Scene> scene;
        std::exception_ptr error;
        std::string what = "(made)";
        std::string type;
    };
    const auto attempt = [](auto make) {
        Outcome outcome;
        try {
            outcome.scene = make();
        } catch (const std::exception& e) {
            outcome.error = std::current_exception();
            outcome.what = e.what();
            outcome.type = typeid(e).name();
        }
        return outcome;
    };
    Outcome fresh = attempt([&] { return engine::MakeScene(layout, clock); });
    engine::SceneRecycler recycler;
    Outcome reused = attempt([&] {
        std::unique_ptr<engine::Scene> earlier = engine::MakeScene(layout, clock);
        Scramble(earlier->Root());
        recycler.Keep(std::move(earlier));
        engine::SceneMaking making;
        making.recycler = &recycler;
        return engine::MakeScene(layout, clock, making);
    });
    EXPECT_EQ(reused.what, fresh.what) << "made on the controls of a changed scene, and on new ones";
    EXPECT_EQ(reused.type, fresh.type);
    if (reused.error) std::rethrow_exception(reused.error);
    if (fresh.error) std::rethrow_exception(fresh.error);
    EXPECT_EQ(SceneText(*reused.scene, images), SceneText(*fresh.scene, images))
        << "made on the controls of a scene whose screen changed them";
    return std::move(reused.scene);
}

// The layout compiled (failing as it fails), then made both ways.
inline std::unique_ptr<engine::Scene> BuildFreshAndReused(const engine::Json& layout, const std::string& file,
                                                          const engine::FrameClock& clock,
                                                          const engine::LayoutContext& context) {
    return MakeFreshAndReused(*engine::CompileLayout(layout, file, context), clock, ImageNames(layout));
}

}  // namespace enginetest
