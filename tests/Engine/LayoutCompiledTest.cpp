// Scenes made from a compiled layout: each one is a scene of its own with its own behaviours; a layout
// cache compiles a file again when it changes, or reads it once when it keeps its layouts; what the
// world can change (a picture file, a binding's own check) fails such a scene as compiling the layout
// anew fails; worlds on many threads share one compiled layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "Engine/Layout.h"
#include "Engine/LayoutCache.h"
#include "FreshAndReused.h"
#include "Platform/Json.h"
#include "SceneText.h"

namespace {

using engine::Json;
namespace fs = std::filesystem;

// The layout fills title and keys by control name when a scene is made, and its buttons call
// Press. Since pressed belongs to the object, it shows which scene's behaviour a handler was bound
// to.
class Counter : public engine::Behaviour {
public:
    engine::Label* title = nullptr;
    std::vector<engine::Button*> keys;
    std::vector<int> pressed;
    void Press(int key) { pressed.push_back(key); }
};

// Stands for the part of the world that can change after a layout is compiled. The Gate check
// reads it each time it runs, so a test can compile with the gate open and make a scene with it
// shut.
bool gGateOpen = true;

// Holds registries of its own and a temporary asset folder with one picture. Tests pass context to
// use these registries, or a plain LayoutContext with the same folder to use the global ones, and
// the cache treats the two differently.
class LayoutCompiledTest : public ::testing::Test {
protected:
    void SetUp() override {
        behaviours.Add<Counter>("Counter")
            .Field("title", &Counter::title)
            .Field("keys", &Counter::keys)
            .Op("Press", &Counter::Press);
        // The operation does nothing when pressed. It is there for its binding check, which can
        // refuse a layout that is otherwise good.
        engine::Operation gate = engine::MakeOperation(+[](int) {});
        // The text returned while the gate is shut ends up in the load error. The layout binds the
        // argument 7, which gives "the gate 7 is closed".
        gate.checkBinding = [](const std::vector<engine::Arg>& args) -> std::string {
            return gGateOpen ? "" : "the gate " + engine::ArgText(args.at(0)) + " is closed";
        };
        records.Add("Gate").Op("Pass", std::move(gate));
        context.behaviours = &behaviours;
        context.records = &records;

        // The process id keeps test processes running at the same time out of each other's
        // folders. Whatever an earlier process with the same id left is removed before the folder
        // is made.
        folder = fs::temp_directory_path() / ("gloomhold-compiled-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "image");
        fs::copy_file(fs::path(GLOOMHOLD_SOURCE_DIR) / "tests/fixtures/tile.png", folder / "image/tile.png");
        context.assetFolder = folder.string();
        // The flag is global and outlives the fixture, so it is reset both here and in TearDown,
        // lest a test that shuts the gate spoil the next.
        gGateOpen = true;
    }
    void TearDown() override {
        fs::remove_all(folder);
        gGateOpen = true;
    }

    // The repeat makes Key0, Key1 and Key2, and {i} becomes the number of each, so Key2 calls
    // Press(2). The field keys names the same pattern and receives all three buttons. The tile is
    // named both by file and through images, so both ways are covered.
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

    // The layout must list a Counter, as the pointer is cast and dereferenced without a check.
    static Counter& CounterOf(engine::Scene& scene) {
        return *static_cast<Counter*>(scene.FindBehaviour("Counter"));
    }
    // Turns a build into text, so that two ways of loading can be compared by their exact message.
    // Only a LayoutError is caught; any other exception leaves the function and fails the test.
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
    auto first = engine::MakeScene(*layout, clock);
    auto second = engine::MakeScene(*layout, clock);
    // Taken before any handler runs or any control changes, as the measure for a scene made later
    // from the same layout.
    const std::string fresh = enginetest::SceneText(*second, {"Tile"});

    // Runs both handlers of Key2, the Counter's and the Gate's. Only the first leaves a trace, so
    // the list holds a single 2.
    for (const auto& handler : CounterOf(*first).keys.at(2)->PressHandlers())
        handler();
    EXPECT_EQ(CounterOf(*first).pressed, std::vector<int>{2});
    EXPECT_TRUE(CounterOf(*second).pressed.empty());

    // What a screen changes in its scene stays in that scene.
    CounterOf(*first).title->SetText("changed");
    CounterOf(*first).keys[0]->ClearPressHandlers();
    // Made after the first scene was altered: had the new title or the cleared handlers reached
    // the shared layout, this scene would differ from the text taken earlier.
    auto third = engine::MakeScene(*layout, clock);
    EXPECT_EQ(enginetest::SceneText(*third, {"Tile"}), fresh);
    EXPECT_EQ(CounterOf(*third).title->Text(), "键");
    EXPECT_EQ(third->Picture("Tile")->texture, second->Picture("Tile")->texture) << "decoded once";
}

TEST_F(LayoutCompiledTest, AFileIsCompiledAgainOnlyWhenItsBytesChange) {
    engine::LayoutContext game;  // the global registries: compiled once for the process
    game.assetFolder = folder.string();
    engine::LayoutCache cache;  // the game's, reading the file at every opening
    const fs::path file = folder / "keys.json";
    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before the cache reads them.
    std::ofstream(file) << R"({"scene": 3, "controls": [{"name": "Title", "kind": "label", "text": "一"}]})";
    const auto once = cache.Compiled(file.string(), game);
    EXPECT_EQ(cache.Compiled(file.string(), game), once);
    EXPECT_EQ(engine::LayoutCache().Compiled(file.string(), game), once) << "shared by every cache";

    // The two characters take three bytes each in UTF-8, so the file keeps its length and only its
    // content tells the versions apart.
    std::ofstream(file) << R"({"scene": 3, "controls": [{"name": "Title", "kind": "label", "text": "二"}]})";
    const auto changed = cache.Compiled(file.string(), game);
    EXPECT_NE(changed, once);
    auto scene = engine::MakeScene(*cache.Compiled(file.string(), game), clock);
    EXPECT_EQ(scene->Root().FindAs<engine::Label>("Title")->Text(), "二");

    // A file turned bad fails at every opening, as compiling its JSON does, until it is mended.
    const std::string bad = R"({"scene": 3, "controls": [{"name": "Title", "kind": "lable"}]})";
    std::ofstream(file) << bad;
    // The second round shows that a failed load leaves nothing behind that would let the next one
    // succeed or change its message.
    for (int load = 0; load < 2; ++load) {
        EXPECT_EQ(ErrorOf([&] { cache.Compiled(file.string(), game); }),
                  ErrorOf([&] { engine::CompileLayout(Json::parse(bad), file.string(), game); }));
    }
    std::ofstream(file) << "{\"scene\": 3,";
    // A search from the end limited to position 0 finds the text only at the very start, so this
    // checks how the message begins and leaves the parser's own detail open.
    EXPECT_EQ(
        ErrorOf([&] { cache.Compiled(file.string(), game); }).rfind(file.string() + ": not valid JSON", 0),
        0u);
    fs::remove(file);
    EXPECT_EQ(ErrorOf([&] { cache.Compiled(file.string(), game); }), file.string() + ": cannot be read");

    // Registries of a test's own may change between openings, so their layouts are never kept.
    std::ofstream(file) << kLayout;
    EXPECT_NE(cache.Compiled(file.string(), context), cache.Compiled(file.string(), context));
    // Asking the cache to keep its layouts makes no difference here: the registries decide.
    engine::LayoutCache keeping(/*keep=*/true);
    EXPECT_NE(keeping.Compiled(file.string(), context), keeping.Compiled(file.string(), context));
}

// The simulator's worlds: a file read once is not read again, whatever becomes of it, while a cache
// that keeps nothing sees each change; each asset folder has its layout of the file.
TEST_F(LayoutCompiledTest, ACacheThatKeepsItsLayoutsReadsEachFileOnce) {
    engine::LayoutContext game;
    game.assetFolder = folder.string();
    const fs::path file = folder / "kept.json";
    std::ofstream(file) << R"({"scene": 4, "controls": [{"name": "Title", "kind": "label", "text": "一"}]})";
    engine::LayoutCache keeping(/*keep=*/true);
    const auto once = keeping.Compiled(file.string(), game);

    std::ofstream(file) << R"({"scene": 4, "controls": [{"name": "Title", "kind": "label", "text": "二"}]})";
    EXPECT_EQ(keeping.Compiled(file.string(), game), once);
    EXPECT_NE(engine::LayoutCache().Compiled(file.string(), game), once)
        << "a cache that keeps none reads it";
    fs::remove(file);
    EXPECT_EQ(keeping.Compiled(file.string(), game), once) << "nor is it looked for again";

    // The same file under another asset folder is a separate entry. The file is gone by now, so
    // the error proves that the cache went to read it and did not hand out the layout kept for the
    // first folder.
    engine::LayoutContext elsewhere = game;
    elsewhere.assetFolder = (folder / "image").string();
    EXPECT_EQ(ErrorOf([&] { keeping.Compiled(file.string(), elsewhere); }),
              file.string() + ": cannot be read");
}

TEST_F(LayoutCompiledTest, APictureGoneFromDiskFailsAsCompilingFailsUnlessPicturesAreKeptAsCompiled) {
    const Json json = Json::parse(kLayout);
    const auto layout = engine::CompileLayout(json, "keys.json", context);
    // This scene lasts only for the statement, so the picture is copied out of it for the
    // comparison at the end.
    const auto picture = engine::MakeScene(*layout, clock)->Root().FindAs<engine::Button>("Key1")->Picture();
    fs::remove(folder / "image/tile.png");

    // Compiled with the file already gone, to get the message that making a scene from the older
    // layout must match word for word.
    const std::string expected = ErrorOf([&] { engine::CompileLayout(json, "keys.json", context); });
    EXPECT_NE(expected.find("keys.json: image \"Tile\": image/tile.png: no such picture"), std::string::npos)
        << expected;
    EXPECT_EQ(ErrorOf([&] { engine::MakeScene(*layout, clock); }), expected);
    // A world that keeps its layouts does not look for them again.
    engine::SceneMaking kept;
    kept.picturesAsCompiled = true;
    auto scene = engine::MakeScene(*layout, clock, kept);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(scene->Root().FindAs<engine::Button>("Key1")->Picture()->texture, picture->texture);
    EXPECT_EQ(scene->Picture("Tile")->texture, picture->texture);
}

TEST_F(LayoutCompiledTest, ABindingThatTheWorldNoLongerAllowsFailsAsCompilingFails) {
    const Json json = Json::parse(kLayout);
    const auto layout = engine::CompileLayout(json, "keys.json", context);
    // Shut only after the layout compiled, so a scene made from it has to run the binding check
    // again to notice.
    gGateOpen = false;
    const std::string expected = ErrorOf([&] { engine::CompileLayout(json, "keys.json", context); });
    // Bindings are counted from 1 in the message: the gate is the second entry of the press list.
    // Key0 is named because it is the first of the three repeated buttons.
    EXPECT_EQ(expected, "keys.json: control \"Key0\" press 2: the gate 7 is closed");
    EXPECT_EQ(ErrorOf([&] { engine::MakeScene(*layout, clock); }), expected);
    engine::SceneMaking kept;
    // The option covers pictures only, so the binding check still refuses the scene.
    kept.picturesAsCompiled = true;
    EXPECT_EQ(ErrorOf([&] { engine::MakeScene(*layout, clock, kept); }), expected);
    EXPECT_EQ(ErrorOf([&] { engine::BuildLayout(json, "keys.json", clock, context); }), expected);
}

TEST_F(LayoutCompiledTest, WorldsOnManyThreadsShareOneCompiledLayout) {
    const auto layout = engine::CompileLayout(Json::parse(kLayout), "keys.json", context);
    const std::string expected = enginetest::SceneText(*engine::MakeScene(*layout, clock), {"Tile"});
    // A file every thread loads with the global registries, compiled by whichever comes first.
    engine::LayoutContext game;
    game.assetFolder = folder.string();
    const std::string file = (folder / "shared.json").string();
    std::ofstream(file) << R"({"scene": 5, "controls": [{"name": "Title", "kind": "label", "text": "同"}]})";

    // Sized before the threads start and not resized afterwards. Each thread writes only the
    // element with its own number, so the results need no lock.
    std::vector<std::string> texts(4);
    std::vector<std::string> loaded(texts.size());
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < texts.size(); ++t) {
        // Everything is captured by reference except t, which the loop goes on changing while the
        // threads run.
        threads.emplace_back([&, t] {
            engine::FrameClock own;
            for (int i = 0; i < 50; ++i) {
                auto scene = engine::MakeScene(*layout, own);
                for (const auto& handler : CounterOf(*scene).keys.at(1)->PressHandlers())
                    handler();
                if (CounterOf(*scene).pressed != std::vector<int>{1}) return;
                texts[t] = enginetest::SceneText(*scene, {"Tile"});
                // A new cache in each round, so whatever the threads share of this file lies
                // outside the cache object.
                engine::LayoutCache cache;
                loaded[t] = engine::MakeScene(*cache.Compiled(file, game), own)
                                ->Root()
                                .FindAs<engine::Label>("Title")
                                ->Text();
            }
        });
    }
    // The results may be read only after every thread has finished writing its own.
    for (auto& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < texts.size(); ++t) {
        EXPECT_EQ(texts[t], expected);
        EXPECT_EQ(loaded[t], "同");
    }
}

}  // namespace
