#pragma once
// A game loop over scenes built from layouts written in the test, with behaviours registered in a
// registry of the test's own.
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "BothWays.h"
#include "Engine/GameLoop.h"
#include "Engine/Layout.h"
#include "Platform/Json.h"

namespace enginetest {

using engine::Json;

struct LoopFixture {
    engine::BehaviourRegistry behaviours;
    engine::RecordRegistry records;
    std::map<int, Json> layouts;
    // Each layout compiled on its first load, as a host keeps it; every load is also built straight
    // from the JSON and must give the same scene.
    std::map<int, std::shared_ptr<const engine::CompiledLayout>> compiled;
    // The controls of the scenes left, lent to the next opening of each, as the game's host does.
    std::map<int, std::unique_ptr<engine::Panel>> spares;
    std::unique_ptr<engine::GameLoop> loop;

    void AddScene(int number, Json layout) {
        layout["scene"] = number;
        layouts[number] = std::move(layout);
        compiled.erase(number);
    }

    engine::GameLoop& Start(int firstScene, float fixedStep = 0.02f) {
        engine::LayoutContext context;
        context.behaviours = &behaviours;
        context.records = &records;
        loop = std::make_unique<engine::GameLoop>(
            [this, context](int number, const engine::FrameClock& clock) {
                std::unique_ptr<engine::Panel> spare = std::move(spares[number]);
                return BuildBothWays(layouts.at(number), "scene" + std::to_string(number) + ".json", clock,
                                     context, &compiled[number], std::move(spare));
            },
            engine::LoopSettings{fixedStep, 0});
        loop->KeepLeftControls([this](int number, std::unique_ptr<engine::Panel> controls) {
            spares[number] = std::move(controls);
        });
        loop->LoadScene(firstScene);
        return *loop;
    }

    void Frames(int count, double fps = 60) {
        for (int i = 0; i < count; ++i)
            loop->RunFrame(1.0 / fps);
    }
};

// Starting at `scene` fails with a layout error whose message holds `message`.
inline ::testing::AssertionResult RefusesToStart(LoopFixture& fixture, int scene,
                                                 const std::string& message) {
    try {
        fixture.Start(scene);
    } catch (const engine::LayoutError& e) {
        const std::string what = e.what();
        if (what.find(message) != std::string::npos) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "failed with \"" << what << "\", not with \"" << message << "\"";
    }
    return ::testing::AssertionFailure() << "loaded";
}

}  // namespace enginetest
