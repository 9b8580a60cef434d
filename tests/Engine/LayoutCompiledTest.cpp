// Scenes made from a compiled layout: each one is a scene of its own with its own behaviours; the
// file is compiled again when it changes; what the world can change (a picture file, a binding's own
// check) fails such a scene as it fails a build from the JSON; worlds on many threads share one
// compiled layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "BothWays.h"
#include "Engine/Layout.h"
#include "Platform/Json.h"
#include "SceneText.h"

namespace {

using engine::Json;
namespace fs = std::filesystem;

// Builds scenes from compiled layouts and compares them, by scene text or error text, with each
// other and with builds straight from the JSON. The shared layout ties a label and three repeated
// buttons to a Counter, which notes the keys pressed, and each button also calls a Gate record
// whose binding check reads a global flag. The fixture makes a temporary asset folder, so a test
// can delete the picture, close the gate or rewrite a layout file between compiling and building.
// Tests use either the fixture's own registries or a context that leaves them at their defaults.
class Counter : public engine::Behaviour {
public:
    engine::Label* title = nullptr;
    std::vector<engine::Button*> keys;
    std::vector<int> pressed;
    void Press(int key) { pressed.push_back(key); }
};

// Read each time the binding check of Gate's Pass runs, so a test can change the answer after a
// layout has been compiled. It is global, so SetUp and TearDown both open it again.
bool gGateOpen = true;

class LayoutCompiledTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These names must match the ones kLayout uses. The field title takes one control, while
        // keys takes all the buttons that the repeated name Key{i} makes.
        behaviours.Add<Counter>("Counter")
            .Field("title", &Counter::title)
            .Field("keys", &Counter::keys)
            .Op("Press", &Counter::Press);
        engine::Operation gate = engine::MakeOperation(+[](int) {});
        // Pass itself does nothing; its check is what matters. The text it returns for a closed
        // gate becomes the end of the layout error, with the bound argument in it: 7 gives "the
        // gate 7 is closed".
        gate.checkBinding = [](const std::vector<engine::Arg>& args) -> std::string {
            return gGateOpen ? "" : "the gate " + engine::ArgText(args.at(0)) + " is closed";
        };
        // The check must be set before this line, which moves the operation into the registry.
        records.Add("Gate").Op("Pass", std::move(gate));
        context.behaviours = &behaviours;
        context.records = &records;

        // The process id keeps test processes that run side by side out of each other's folder.
        folder = fs::temp_directory_path() / ("gloomhold-compiled-" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same id may have left; it is no error if there
        // is nothing to remove.
        fs::remove_all(folder);
        fs::create_directories(folder / "image");
        fs::copy_file(fs::path(GLOOMHOLD_SOURCE_DIR) / "tests/fixtures/tile.png", folder / "image/tile.png");
        context.assetFolder = folder.string();
        gGateOpen = true;
    }
    void TearDown() override {
        fs::remove_all(folder);
        gGateOpen = true;
    }

    // The repeat makes Key0, Key1 and Key2, and {i} in the arguments becomes each key's own
    // number, so pressing Key2 calls Press with 2. The keys name the picture by its file, the icon
    // by its entry in the images.
    static constexpr const char* kLayout = R"({"scene": 3, "name": "Keys",
        "images": {"Tile": "image/tile.png"},
        "controls": [
            {"name": "Title", "kind": "label", "text": "键"},
            {"name": "Key{i}", "kind": "button", "repeat": {"count": 3, "step": [0, 40]}, "rect": [0, 40, 80, 30],
             "picture": "image/tile.png",
             "press": [{"target": "Counter", "call": "Press", "args": ["{i}"]},
                       {"target": "Gate", "call": "Pass", "args": [7]}]},
            {"name": "Icon", "kind": "image", "picture": "Tile"}],
        "behaviours": [{"type": "Counter", "fields": {"title": "Title", "keys": "Key{i}"}}]})";

    static Counter& CounterOf(engine::Scene& scene) {
        // Meant for scenes of kLayout, the one layout here with a Counter; the cast relies on that
        // name being registered to this class.
        return *static_cast<Counter*>(scene.FindBehaviour("Counter"));
    }
    // Gives the text of the layout error, or a fixed marker when the build succeeds, so two builds
    // can be compared as strings. Exceptions of other types pass through and fail the test.
    static std::string ErrorOf(const std::function<void()>& build) {
        try {
            build();
        } catch (const engine::LayoutError& e) {
            return e.what();
        }
        return "(built)";
    }

    engine::BehaviourRegistry behaviours;
    engine::RecordRegistry records;
    engine::LayoutContext context;
    engine::FrameClock clock;
    fs::path folder;
};

TEST_F(LayoutCompiledTest, EveryScenePressesItsOwnBehaviourAndLeavesTheLayoutAsItWas) {
    const auto layout = engine::CompileLayout(Json::parse(kLayout), "keys.json", context);
    auto first = engine::BuildScene(*layout, clock, context);
    auto second = engine::BuildScene(*layout, clock, context);
    // Taken before the first scene is touched, as the text that a scene built later must still
    // give.
    const std::string fresh = enginetest::SceneText(*second, {"Tile"});

    // Runs both bindings of Key2; only the one to Counter leaves a mark.
    for (const auto& handler : CounterOf(*first).keys.at(2)->PressHandlers())
        handler();
    EXPECT_EQ(CounterOf(*first).pressed, std::vector<int>{2});
    EXPECT_TRUE(CounterOf(*second).pressed.empty());

    // What a screen changes in its scene stays in that scene.
    CounterOf(*first).title->SetText("changed");
    CounterOf(*first).keys[0]->ClearPressHandlers();
    auto third = engine::BuildScene(*layout, clock, context);
    EXPECT_EQ(enginetest::SceneText(*third, {"Tile"}), fresh);
    EXPECT_EQ(CounterOf(*third).title->Text(), "键");
    EXPECT_EQ(third->Picture("Tile")->texture, second->Picture("Tile")->texture) << "decoded once";
}

TEST_F(LayoutCompiledTest, AFileIsCompiledAgainOnlyWhenItsBytesChange) {
    engine::LayoutContext game;  // the global registries: compiled once for the process
    game.assetFolder = folder.string();
    const fs::path file = folder / "keys.json";
    std::ofstream(file) << R"({"scene": 3, "controls": [{"name": "Title", "kind": "label", "text": "一"}]})";
    const auto once = engine::CompileLayoutFile(file.string(), game);
    // Compares pointers, so the very same compiled layout must come back, not an equal one.
    EXPECT_EQ(engine::CompileLayoutFile(file.string(), game), once);

    // Both characters take three bytes in UTF-8, so the file keeps its length and a check of its
    // size alone would miss the change.
    std::ofstream(file) << R"({"scene": 3, "controls": [{"name": "Title", "kind": "label", "text": "二"}]})";
    const auto changed = engine::CompileLayoutFile(file.string(), game);
    // The first layout is still held by once, so the new one cannot have been given its address.
    EXPECT_NE(changed, once);
    auto scene = engine::LoadLayout(file.string(), clock, game);
    EXPECT_EQ(scene->Root().FindAs<engine::Label>("Title")->Text(), "二");

    // A file turned bad fails at every load, as the JSON build of it does, until it is mended.
    const std::string bad = R"({"scene": 3, "controls": [{"name": "Title", "kind": "lable"}]})";
    std::ofstream(file) << bad;
    // The second load shows that a failed compile leaves nothing behind that would be taken for a
    // good layout.
    for (int load = 0; load < 2; ++load) {
        EXPECT_EQ(ErrorOf([&] { engine::LoadLayout(file.string(), clock, game); }),
                  ErrorOf([&] { engine::BuildLayout(Json::parse(bad), file.string(), clock, game); }));
    }
    std::ofstream(file) << "{\"scene\": 3,";
    // Only the start of the message is compared, as the parser's own words follow it; rfind from
    // position 0 can match nowhere but at the beginning.
    EXPECT_EQ(ErrorOf([&] {
                  engine::LoadLayout(file.string(), clock, game);
              }).rfind(file.string() + ": not valid JSON", 0),
              0u);
    fs::remove(file);
    EXPECT_EQ(ErrorOf([&] { engine::LoadLayout(file.string(), clock, game); }),
              file.string() + ": cannot be read");

    // Registries of a test's own may change between loads, so their layouts are never kept.
    std::ofstream(file) << kLayout;
    // Both results live until the comparison is done, so different pointers mean two separate
    // compiles.
    EXPECT_NE(engine::CompileLayoutFile(file.string(), context),
              engine::CompileLayoutFile(file.string(), context));
}

TEST_F(LayoutCompiledTest, APictureGoneFromDiskFailsAsTheJsonBuildFailsUnlessPicturesAreKept) {
    std::map<std::string, std::shared_ptr<const engine::Sprite>, std::less<>> kept;
    engine::LayoutContext keeping = context;
    keeping.pictures = &kept;
    const Json json = Json::parse(kLayout);
    // Both layouts are compiled while the picture is still on disk; only the builds further down
    // have to do without it.
    const auto layout = engine::CompileLayout(json, "keys.json", context);
    const auto keptLayout = engine::CompileLayout(json, "keys.json", keeping);
    fs::remove(folder / "image/tile.png");

    const std::string expected = ErrorOf([&] { engine::BuildLayout(json, "keys.json", clock, context); });
    // The keys use the same file, but the images are read before the controls, so the error names
    // Tile and not Key0.
    EXPECT_NE(expected.find("keys.json: image \"Tile\": image/tile.png: no such picture"), std::string::npos)
        << expected;
    EXPECT_EQ(ErrorOf([&] { engine::BuildScene(*layout, clock, context); }), expected);
    // A host that keeps its pictures does not look for them again.
    auto scene = engine::BuildScene(*keptLayout, clock, keeping);
    ASSERT_NE(scene->Root().FindAs<engine::Button>("Key1")->Picture(), nullptr);
    EXPECT_EQ(scene->Root().FindAs<engine::Button>("Key1")->Picture(), kept.at("image/tile.png"));
}

TEST_F(LayoutCompiledTest, ABindingThatTheWorldNoLongerAllowsFailsAsTheJsonBuildFails) {
    const Json json = Json::parse(kLayout);
    const auto layout = engine::CompileLayout(json, "keys.json", context);
    // Closed only after the compile succeeded, so the check has to run again when the scene is
    // built.
    gGateOpen = false;
    const std::string expected = ErrorOf([&] { engine::BuildLayout(json, "keys.json", clock, context); });
    // Key0 is the first control with the gate binding, and that binding is the second in its press
    // list.
    EXPECT_EQ(expected, "keys.json: control \"Key0\" press 2: the gate 7 is closed");
    EXPECT_EQ(ErrorOf([&] { engine::BuildScene(*layout, clock, context); }), expected);
    EXPECT_EQ(ErrorOf([&] { engine::CompileLayout(json, "keys.json", context); }), expected);
}

TEST_F(LayoutCompiledTest, WorldsOnManyThreadsShareOneCompiledLayout) {
    const auto layout = engine::CompileLayout(Json::parse(kLayout), "keys.json", context);
    const std::string expected =
        enginetest::SceneText(*engine::BuildScene(*layout, clock, context), {"Tile"});
    // A file every thread loads with the global registries, compiled by whichever comes first.
    engine::LayoutContext game;
    game.assetFolder = folder.string();
    const std::string file = (folder / "shared.json").string();
    std::ofstream(file) << R"({"scene": 5, "controls": [{"name": "Title", "kind": "label", "text": "同"}]})";

    std::vector<std::string> texts(4);
    // Each thread writes only to its own slot, and the vectors are sized before the threads start,
    // so the results need no lock.
    std::vector<std::string> loaded(texts.size());
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < texts.size(); ++t) {
        // The index is captured by value because the loop goes on changing it; everything else is
        // shared by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            engine::FrameClock own;
            for (int i = 0; i < 50; ++i) {
                auto scene = engine::BuildScene(*layout, own, context);
                for (const auto& handler : CounterOf(*scene).keys.at(1)->PressHandlers())
                    handler();
                if (CounterOf(*scene).pressed != std::vector<int>{1}) return;
                texts[t] = enginetest::SceneText(*scene, {"Tile"});
                // The loaded scene is a temporary that lasts until the end of this statement, so
                // the text is copied out before the label goes.
                loaded[t] =
                    engine::LoadLayout(file, own, game)->Root().FindAs<engine::Label>("Title")->Text();
            }
        });
    }
    // The results are read only after all threads have ended.
    for (auto& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < texts.size(); ++t) {
        EXPECT_EQ(texts[t], expected);
        EXPECT_EQ(loaded[t], "同");
    }
}

}  // namespace
