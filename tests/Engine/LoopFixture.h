#pragma once
// The world's game loop over scenes of layouts written in the test, with behaviours registered in a
// registry of the test's own.
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Engine/GameLoop.h"
#include "Engine/Layout.h"
#include "Engine/World.h"
#include "FreshAndReused.h"
#include "Platform/Json.h"

namespace enginetest {

using engine::Json;

struct LoopFixture {
    engine::BehaviourRegistry behaviours;
    engine::RecordRegistry records;
    std::map<int, Json> layouts;
    // Each layout compiled on its first opening, as a world keeps it. Every opening is also made on
    // new controls and on changed ones, which must give the same scene; the loop's own scene is made
    // as the world makes it (reusing the controls of the scene's last opening, in a test's world).
    std::map<int, std::shared_ptr<const engine::CompiledLayout>> compiled;
    engine::World* world = nullptr;
    engine::GameLoop* loop = nullptr;  // the world's

    LoopFixture() = default;
    LoopFixture(const LoopFixture&) = delete;
    LoopFixture& operator=(const LoopFixture&) = delete;
    ~LoopFixture() {
        if (world) world->EndLoop();
    }

    void AddScene(int number, Json layout) {
        layout["scene"] = number;
        layouts[number] = std::move(layout);
        compiled.erase(number);
    }

    engine::GameLoop& Start(int firstScene, float fixedStep = 0.02f) {
        engine::LayoutContext context;
        context.behaviours = &behaviours;
        context.records = &records;
        world = &engine::World::Current();
        loop = &world->StartLoop(engine::LoopSettings{fixedStep, 0}, [this, context](int number) {
            const Json& json = layouts.at(number);
            std::shared_ptr<const engine::CompiledLayout>& layout = compiled[number];
            if (!layout)
                layout = engine::CompileLayout(json, "scene" + std::to_string(number) + ".json", context);
            engine::FrameClock clock;
            MakeFreshAndReused(*layout, clock, ImageNames(json));
            return layout;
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
