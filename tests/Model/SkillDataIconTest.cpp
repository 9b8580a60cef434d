// The skill icon loader as the save-slot screen runs it: a routine of a behaviour in a real game
// loop, one request at a time, logging each missing picture and going on with the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Engine/Folders.h"
#include "Engine/Log.h"
#include "Engine/LoopFixture.h"
#include "Engine/Random.h"
#include "Engine/Texture.h"
#include "Model/SkillData.h"
#include "Platform/TempFolder.h"

namespace {

using engine::Json;

// Runs the skill icon loader inside a real game loop: this behaviour starts the loader as a
// routine, and the tests then look at the icon list and the captured log after a number of frames.
// The asset folder is a shared setting that decides where pictures are sought, so a test sets it
// before it runs the screen. Other tests check the location text alone and the shipped picture
// files.
class IconScreen : public engine::Behaviour {
public:
    void Start() override { StartRoutine(SkillManager::ShowUsableIcon()); }
};

class SkillIconTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Random::Seed(7); }
    // The asset folder is set outside the fixture and would last beyond the test. Without this, a
    // later test could look in a temporary folder that is already gone.
    void TearDown() override { engine::Folders::SetAssets(engine::Folders::DefaultAssets()); }

    // A loop whose first scene holds the icon screen; the loader starts with the screen's set-up.
    void RunIconScreen(int frames) {
        // The type is registered before the scene that names it, and the scene is added before the
        // loop starts on it. Call this after SetAssets, as the frames run here already load
        // pictures.
        fixture.behaviours.Add<IconScreen>("IconScreen");
        fixture.AddScene(0, Json::parse(R"({"behaviours": [{"type": "IconScreen"}]})"));
        fixture.Start(0);
        fixture.Frames(frames);
    }

    enginetest::LoopFixture fixture;
};

const std::string kShippedIcons = std::string(GLOOMHOLD_SOURCE_DIR) + "/assets/image";

TEST_F(SkillIconTest, LoadsThePicturesThereAndLogsEachMissingOne) {
    platform::testsupport::TempFolder assets;
    std::filesystem::create_directories(assets / "image");
    // Only three of the twelve pictures are put in place, with gaps between them, so the loader
    // has to get past a missing one both before and after a success.
    for (int id : {1, 3, 7})
        std::filesystem::copy_file(kShippedIcons + "/skill" + std::to_string(id) + ".png",
                                   assets / ("image/skill" + std::to_string(id) + ".png"));
    engine::Folders::SetAssets(assets.Path());

    // The capture must exist before the frames run, or the loader's errors would be missed.
    engine::LogCapture log;
    RunIconScreen(40);

    for (const auto& entry : SkillManager::SkillIconList()) {
        const int id = entry.value.SkillId;
        SCOPED_TRACE(id);
        const auto& icon = entry.value.SkillIcon;
        if (id == 1 || id == 3 || id == 7) {
            ASSERT_NE(icon, nullptr);
            ASSERT_NE(icon->texture, nullptr);
            // The icon covers the whole 128 by 128 picture, and its pivot of 0.5 on both axes is
            // the centre.
            EXPECT_EQ(icon->rect, (engine::Rect{0, 0, 128, 128}));
            EXPECT_EQ(icon->pivotX, 0.5f);
            EXPECT_EQ(icon->pivotY, 0.5f);
            EXPECT_EQ(icon->texture->location, assets.Path() + "/image/skill" + std::to_string(id) + ".png");
        } else {
            EXPECT_EQ(icon, nullptr);
        }
    }
    // Twelve skills less the three copied pictures leave nine failures, one line for each.
    EXPECT_EQ(log.Count("Failed to load texture: "), 9u);
    // Each line carries the request's own error, which names the picture it wanted.
    for (int id : {2, 4, 5, 6, 8, 9, 10, 11, 12})
        EXPECT_TRUE(log.Contains("image/skill" + std::to_string(id) + ".png")) << id;
    for (const engine::LogLine& line : log.Lines()) {
        if (line.text.find("Failed to load texture: ") != std::string::npos) {
            EXPECT_EQ(line.level, engine::LogLevel::Error);
        }
    }
}

// Three frames are enough for the first icon but not for all twelve. Finding "1" loaded and "12"
// still absent shows that the requests go out in list order and not all at once.
TEST_F(SkillIconTest, OneRequestAtATimeSoEarlyFramesHoldOnlyTheFirstIcons) {
    engine::Folders::SetAssets(std::string(GLOOMHOLD_SOURCE_DIR) + "/assets");
    RunIconScreen(3);
    int loaded = 0;
    // Each comparison adds 0 or 1, so the sum is the number of icons present.
    for (const auto& entry : SkillManager::SkillIconList())
        loaded += entry.value.SkillIcon != nullptr;
    EXPECT_GE(loaded, 1);
    EXPECT_LT(loaded, 12);
    EXPECT_NE(SkillManager::SkillIconList().At("1").SkillIcon, nullptr);
    EXPECT_EQ(SkillManager::SkillIconList().At("12").SkillIcon, nullptr);
    fixture.Frames(30);
    for (const auto& entry : SkillManager::SkillIconList())
        EXPECT_NE(entry.value.SkillIcon, nullptr) << entry.key;
}

TEST_F(SkillIconTest, AnEmptyAssetFolderLeavesEveryIconAbsentAndTheLoopRunning) {
    platform::testsupport::TempFolder assets;
    engine::Folders::SetAssets(assets.Path());
    engine::LogCapture log;
    RunIconScreen(40);
    EXPECT_EQ(log.Count("Failed to load texture: "), 12u);
    for (const auto& entry : SkillManager::SkillIconList())
        EXPECT_EQ(entry.value.SkillIcon, nullptr);
    // All forty frames were counted, so twelve failures in a row did not stop the loop.
    EXPECT_EQ(fixture.loop->Clock().frame, 40u);
}

TEST_F(SkillIconTest, TheLocationIsInsideTheAssetFolderWithForwardSlashes) {
    struct Case {
        const char* assets;
        int skill;
        const char* expected;
    };
    // The cases cover how the folder and file name are joined: a trailing slash isn't doubled,
    // backslashes become forward slashes, an empty folder gives a relative path, and "/" keeps its
    // single slash.
    for (const Case& c :
         {Case{"/opt/gloomhold/assets", 7, "/opt/gloomhold/assets/image/skill7.png"},
          Case{"/opt/gloomhold/assets/", 12, "/opt/gloomhold/assets/image/skill12.png"},
          Case{"C:\\Games\\Gloomhold\\assets", 1, "C:/Games/Gloomhold/assets/image/skill1.png"},
          Case{"assets", 3, "assets/image/skill3.png"}, Case{"", 4, "image/skill4.png"},
          Case{"/", 5, "/image/skill5.png"}}) {
        SCOPED_TRACE(c.assets);
        engine::Folders::SetAssets(c.assets);
        const std::string location = SkillManager::IconLocation(c.skill);
        EXPECT_EQ(location, c.expected);
    }
    engine::Folders::SetAssets(engine::Folders::DefaultAssets());
    const std::string seven = SkillManager::IconLocation(7);
    EXPECT_EQ(seven.rfind(engine::Folders::Assets(), 0), 0u);
    // Guards the substr below: with a shorter text, size() - 16 would wrap round to a huge
    // position and throw. The 16 is the length of "image/skill7.png".
    ASSERT_GE(seven.size(), std::string("image/skill7.png").size());
    EXPECT_EQ(seven.substr(seven.size() - 16), "image/skill7.png");
}

// Starts at 0, one below the first skill id, so thirteen pictures are expected.
TEST_F(SkillIconTest, TheShippedPicturesAreThereAndSquare) {
    for (int id = 0; id <= 12; ++id) {
        SCOPED_TRACE(id);
        const auto texture = engine::LoadTextureFile(kShippedIcons + "/skill" + std::to_string(id) + ".png");
        EXPECT_EQ(texture->width, 128);
        EXPECT_EQ(texture->height, 128);
    }
}

}  // namespace
