// Every layout the game ships loads: its controls, behaviours, fields and bound operations exist.
#include <gtest/gtest.h>

#include <filesystem>

#include "Engine/GameLoop.h"
#include "Engine/Layout.h"
#include "Scripts/Registration.h"

namespace {

// Loads each layout in the scenes folder with the game's types registered, and checks that loading
// does not throw and that the scene carries its catalog number.
TEST(ShippedLayouts, EveryLayoutLoadsWithItsBindings) {
    scripts::RegisterGame();
    const std::string assets = std::string(GLOOMHOLD_SOURCE_DIR) + "/assets";
    engine::SceneCatalog catalog;
    catalog.AddFolder(assets + "/scenes");
    ASSERT_FALSE(catalog.Numbers().empty());
    engine::Scenes::SetCatalog(&catalog);
    engine::FrameClock clock;
    engine::LayoutContext context;
    context.assetFolder = assets;
    for (int number : catalog.Numbers()) {
        SCOPED_TRACE(*catalog.PathOf(number));
        std::unique_ptr<engine::Scene> scene;
        EXPECT_NO_THROW(scene = engine::LoadLayout(*catalog.PathOf(number), clock, context));
        if (scene) {
            EXPECT_EQ(scene->Number(), number);
        }
    }
    // The catalog is local to this test, so the shared pointer to it is cleared before it goes out
    // of scope.
    engine::Scenes::SetCatalog(nullptr);
}

}  // namespace
