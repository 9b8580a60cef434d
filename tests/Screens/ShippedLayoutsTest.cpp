// Every layout the game ships loads: its controls, behaviours, fields and bound operations exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Engine/FreshAndReused.h"
#include "Engine/GameLoop.h"
#include "Engine/Layout.h"
#include "Engine/LayoutCache.h"
#include "Engine/SceneRecycler.h"
#include "Engine/World.h"
#include "Screens/Registration.h"

namespace {

TEST(ShippedLayouts, EveryLayoutLoadsWithItsBindings) {
    screens::RegisterGame();
    const std::string assets = std::string(GLOOMHOLD_SOURCE_DIR) + "/assets";
    engine::SceneCatalog& catalog = engine::World::Current().Catalog();
    catalog.AddFolder(assets + "/scenes");
    ASSERT_FALSE(catalog.Numbers().empty());
    engine::FrameClock clock;
    engine::LayoutContext context;
    context.assetFolder = assets;
    for (int number : catalog.Numbers()) {
        SCOPED_TRACE(*catalog.PathOf(number));
        std::unique_ptr<engine::Scene> scene;
        EXPECT_NO_THROW(scene = engine::MakeScene(
                            *engine::LayoutCache().Compiled(*catalog.PathOf(number), context), clock));
        if (scene) {
            EXPECT_EQ(scene->Number(), number);
        }
    }
}

// A press's effect, as the recording operations below see it.
engine::Scene* gPressedScene = nullptr;
std::vector<std::string>* gPressLog = nullptr;

std::string SelfOf(const void* self) {
    if (!self) return "record";
    const auto& behaviours = gPressedScene->Behaviours();
    for (std::size_t i = 0; i < behaviours.size(); ++i)
        if (behaviours[i].get() == self) return "behaviour " + std::to_string(i);
    return "a behaviour of another scene";
}

engine::Operation Recording(const std::string& name, engine::Operation op) {
    op.invoke = [name](void* self, const std::vector<engine::Arg>& args) -> engine::OpResult {
        std::string line = name + " on " + SelfOf(self) + " with";
        for (const engine::Arg& arg : args)
            line += " " + engine::ArgText(arg);
        gPressLog->push_back(line);
        return {};
    };
    return op;
}

// Every handler of every button, templates' included, run in tree order; each call and each failure
// is written down.
std::vector<std::string> PressEverything(engine::Scene& scene) {
    std::vector<std::string> log;
    gPressedScene = &scene;
    gPressLog = &log;
    const auto visit = [&](auto& self, engine::Control& c) -> void {
        if (auto* button = dynamic_cast<engine::Button*>(&c)) {
            for (const auto& handler : button->PressHandlers()) {
                log.push_back("press " + button->Name());
                try {
                    handler();
                } catch (const std::exception& e) {
                    log.push_back(std::string("failed: ") + e.what());
                }
            }
        }
        if (auto* container = dynamic_cast<engine::Container*>(&c); container && container->Template())
            self(self, *container->Template());
        for (const auto& child : c.Children())
            self(self, *child);
    };
    visit(visit, scene.Root());
    gPressedScene = nullptr;
    gPressLog = nullptr;
    return log;
}

// A scene made on the controls of the screen's last opening is the one made on new controls: the same
// controls and properties, fields, scroll links, and presses that call the same operations with the
// same arguments on the scene's own behaviours.
TEST(ShippedLayouts, ASceneMadeOnTheControlsOfItsLastOpeningIsTheSceneMadeAnew) {
    screens::RegisterGame();
    const std::string assets = std::string(GLOOMHOLD_SOURCE_DIR) + "/assets";
    engine::SceneCatalog& catalog = engine::World::Current().Catalog();
    catalog.AddFolder(assets + "/scenes");
    engine::FrameClock clock;

    // The game's registries with every operation recording its call instead of making it.
    engine::BehaviourRegistry behaviours = engine::BehaviourRegistry::Global();
    for (const std::string& name : behaviours.Names()) {
        // Our own copy: its types may be changed.
        auto& type = const_cast<engine::BehaviourType&>(*behaviours.Find(name));
        for (auto& [opName, op] : type.operations)
            op = Recording(name + "." + opName, op);
    }
    engine::RecordRegistry records = engine::RecordRegistry::Global();
    for (const std::string& name : records.Names())
        for (auto& [opName, op] : records.Add(name).operations)
            op = Recording(name + "." + opName, op);
    engine::LayoutContext recording;
    recording.behaviours = &behaviours;
    recording.records = &records;
    recording.assetFolder = assets;
    engine::LayoutContext game;
    game.assetFolder = assets;

    for (int number : catalog.Numbers()) {
        const std::string path = *catalog.PathOf(number);
        SCOPED_TRACE(path);
        std::ifstream in(path);
        const engine::Json layout = engine::Json::parse(in);
        const auto images = enginetest::ImageNames(layout);

        const auto compiled = engine::CompileLayout(layout, path, recording);
        auto scene = engine::MakeScene(*compiled, clock);
        const std::string expected = enginetest::SceneText(*scene, images);
        const auto expectedPresses = PressEverything(*scene);
        // Twice from one compiled layout, each on the controls of the scene before, left after a
        // screen changed them all: making a scene leaves the layout as it was.
        engine::SceneRecycler recycler;
        engine::SceneMaking making;
        making.recycler = &recycler;
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            enginetest::Scramble(scene->Root());
            recycler.Keep(std::move(scene));
            scene = engine::MakeScene(*compiled, clock, making);
            EXPECT_EQ(enginetest::SceneText(*scene, images), expected);
            const auto presses = PressEverything(*scene);
            EXPECT_EQ(presses, expectedPresses);
            EXPECT_EQ(std::count(presses.begin(), presses.end(), "a behaviour of another scene"), 0);
        }

        // The game's own registries: the file compiled once for the process.
        engine::LayoutCache cache;
        EXPECT_EQ(enginetest::SceneText(*engine::MakeScene(*cache.Compiled(path, game), clock), images),
                  enginetest::SceneText(*engine::BuildLayout(layout, path, clock, game), images));
        EXPECT_EQ(cache.Compiled(path, game), cache.Compiled(path, game));
    }
}

}  // namespace
