// The global state: its defaults after the static set-up, the run bookkeeping operations, the boss
// progress and tower floors, the icon loader as a routine of a real game loop, and its console view.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Folders.h"
#include "Engine/GameLoop.h"
#include "Engine/Layout.h"
#include "Engine/Log.h"
#include "Engine/Records.h"
#include "Engine/Texture.h"
#include "Engine/World.h"
#include "Game/GlobalData.h"
#include "Platform/Json.h"
#include "Platform/TempFolder.h"

namespace {

using engine::Json;

// The fixture has no members because the tests reach the state through the static accessors of
// GlobalData.
class GlobalDataTest : public ::testing::Test {
protected:
};

// Makes a bare Sword with nothing but a name, which is enough for the loot text. The class is the
// same whatever the name says, so Loot("帽子") is a Sword as well. The console test depends on this
// when it checks the saved type.
ItemPtr Loot(const char* name) {
    auto sword = std::make_shared<Sword>();
    sword->itemName = name;
    return sword;
}

// ---- defaults ------------------------------------------------------------------------------

TEST_F(GlobalDataTest, DefaultsAfterTheStaticSetUp) {
    EXPECT_EQ(GlobalData::SaveIndex(), 0);
    // The area, map, monster and NPC indexes start at -1, which tells them apart from a real index
    // 0. SaveIndex and readinessIndex start at 0.
    EXPECT_EQ(GlobalData::currentArea(), -1);
    EXPECT_EQ(GlobalData::MapIndex(), -1);
    EXPECT_EQ(GlobalData::MonsterIndex(), -1);
    EXPECT_EQ(GlobalData::NpcIndex(), -1);
    EXPECT_EQ(GlobalData::readinessIndex(), 0);
    // FightType is the text "1", while TowerLevel below is the number 1.
    EXPECT_EQ(GlobalData::FightType(), "1");
    EXPECT_EQ(GlobalData::TowerLevel(), 1);
    EXPECT_FALSE(GlobalData::GlobalAutoSwitch());
    EXPECT_FALSE(GlobalData::CurrentAutoSwitch());
    // These four texts start absent, which is not the same as empty. Readers have to check for a
    // value first.
    EXPECT_FALSE(GlobalData::PanelType().has_value());
    EXPECT_FALSE(GlobalData::warehouseDirection().has_value());
    EXPECT_FALSE(GlobalData::Fightresult().has_value());
    EXPECT_FALSE(GlobalData::TotalItemList().has_value());
    EXPECT_EQ(GlobalData::TotalExperience(), 0);
    EXPECT_EQ(GlobalData::CurrentCoins(), 0);
    EXPECT_EQ(GlobalData::KillCountSlider(), 0.f);
    EXPECT_TRUE(GlobalData::Current().empty());
    EXPECT_TRUE(GlobalData::CurrentItem().Empty());
    EXPECT_EQ(GlobalData::UnUsableSkillIcon(), nullptr);
}

TEST_F(GlobalDataTest, ColoursAreFractionsOf255) {
    struct Case {
        const char* name;
        const engine::Color& actual;
        // The expected colours are written as the same divisions by 255, because the comparison is
        // exact. A decimal such as 0.65 would not equal 166 / 255.
        engine::Color expected;
    };
    for (const Case& c : {
             Case{"RedColor", GlobalData::RedColor(), {1, 0, 0, 1}},
             Case{"GreenColor", GlobalData::GreenColor(), {0, 1, 0, 1}},
             Case{"GrayColor", GlobalData::GrayColor(), {166 / 255.f, 166 / 255.f, 166 / 255.f, 1}},
             Case{"GrayColor2", GlobalData::GrayColor2(), {161 / 255.f, 160 / 255.f, 160 / 255.f, 1}},
             Case{"BlueColor", GlobalData::BlueColor(), {0, 72 / 255.f, 1, 1}},
             Case{"OrangeColor", GlobalData::OrangeColor(), {242 / 255.f, 155 / 255.f, 0, 1}},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST_F(GlobalDataTest, ANewWorldStartsAfresh) {
    // The accessor returns a reference, so the field can be assigned directly. The state is moved
    // away from its defaults here so that a reset becomes visible.
    GlobalData::SaveIndex() = 3;
    GlobalData::setKillCount(5);
    // "0" raises the level from 1 to 2. Another text would leave it at 1, and the check below
    // would prove nothing.
    GlobalData::SetTowerLevel("0");
    GlobalData::Current().push_back(Loot("短剑"));
    // Constructing the World is the whole action: from here on the accessors show the state of the
    // new world. The variable is not used again.
    engine::World next;
    EXPECT_EQ(GlobalData::SaveIndex(), 0);
    EXPECT_EQ(GlobalData::KillCountSlider(), 0.f);
    EXPECT_EQ(GlobalData::TowerLevel(), 1);
    EXPECT_TRUE(GlobalData::Current().empty());
    EXPECT_EQ(GlobalData::EquipmentDictionary().Size(), 169u) << "the catalogs are built once per world";
}

// ---- boss progress and tower floors --------------------------------------------------------

TEST_F(GlobalDataTest, KillCountIsCappedAt100AndRefreshClearsIt) {
    // setKillCount adds to the slider despite its name. 99.5 plus 1 would be 100.5, and the cap
    // brings it to 100. A further call at the cap changes nothing.
    GlobalData::setKillCount(99.5f);
    GlobalData::setKillCount(1);
    EXPECT_EQ(GlobalData::KillCountSlider(), 100.f);
    GlobalData::setKillCount(1);
    EXPECT_EQ(GlobalData::KillCountSlider(), 100.f);
    GlobalData::RefreshKillCount();
    EXPECT_EQ(GlobalData::KillCountSlider(), 0.f);
    // After the refresh, two calls with 1 give 2, which shows that counting starts again from 0
    // and that the amounts are summed.
    GlobalData::setKillCount(1);
    GlobalData::setKillCount(1);
    EXPECT_EQ(GlobalData::KillCountSlider(), 2.f);
}

TEST_F(GlobalDataTest, TowerLevelAdvancesOnlyOnZero) {
    struct Case {
        const char* name;
        std::vector<std::string> calls;
        int expected;
    };
    // The level starts at 1, so three calls with "0" lead to 4. A different text sets it back to 1
    // instead of lowering it by one. The match is on the exact text: " 0" would parse as zero but
    // still resets.
    for (const Case& c : {
             Case{"three won floors", {"0", "0", "0"}, 4},
             Case{"then the run ends", {"0", "0", "0", "1"}, 1},
             Case{"any other text resets", {"0", "0", "2"}, 1},
             Case{"an empty text resets", {"0", ""}, 1},
             Case{"a padded zero resets", {"0", " 0"}, 1},
         }) {
        SCOPED_TRACE(c.name);
        // A fresh world gives each case a starting level of 1, so the results do not depend on the
        // order of the cases.
        engine::World caseWorld;
        for (const std::string& call : c.calls)
            GlobalData::SetTowerLevel(call);
        EXPECT_EQ(GlobalData::TowerLevel(), c.expected);
    }
}

// ---- the run's gains -----------------------------------------------------------------------

TEST_F(GlobalDataTest, LootListHasOneLinePerItemEvenForEqualNames) {
    GlobalData::Current().push_back(Loot("短剑"));
    GlobalData::Current().push_back(Loot("短剑"));
    // GetTotalItemList builds the text from Current and stores it. TotalItemList is the accessor
    // that reads it, so a change to the loot shows up after the next build and not before.
    GlobalData::GetTotalItemList();
    EXPECT_EQ(GlobalData::TotalItemList(), "短剑 * 1\n短剑 * 1\n");

    GlobalData::Current().push_back(Loot("帽子"));
    GlobalData::GetTotalItemList();
    // Appending to the old text would have given five lines here, the two from before and three
    // new ones.
    EXPECT_EQ(GlobalData::TotalItemList(), "短剑 * 1\n短剑 * 1\n帽子 * 1\n") << "rebuilt, not appended to";
}

TEST_F(GlobalDataTest, AnEmptyLootListLeavesTheTextAbsent) {
    GlobalData::GetTotalItemList();
    EXPECT_FALSE(GlobalData::TotalItemList().has_value());

    GlobalData::Current().push_back(Loot("短剑"));
    GlobalData::GetTotalItemList();
    // Empties the list directly and not through RefreshItem, so the old text is still stored at
    // this point. The next call has to remove it: with no loot the text becomes absent, not an
    // empty string.
    GlobalData::Current().clear();
    GlobalData::GetTotalItemList();
    EXPECT_FALSE(GlobalData::TotalItemList().has_value());
}

TEST_F(GlobalDataTest, RefreshItemForgetsTheRunsLoot) {
    // GetCurrentCoins adds its argument to the run's coins, hence 259 + 11 = 270.
    GlobalData::GetCurrentCoins(259);
    GlobalData::GetCurrentCoins(11);
    EXPECT_EQ(GlobalData::CurrentCoins(), 270);
    GlobalData::Current().push_back(Loot("短剑"));
    GlobalData::GetTotalItemList();
    // Experience is raised as well, so that the last check can show RefreshItem leaving it alone.
    GlobalData::GetTotalExperience(40);

    GlobalData::RefreshItem();
    EXPECT_EQ(GlobalData::CurrentCoins(), 0);
    EXPECT_TRUE(GlobalData::Current().empty());
    EXPECT_FALSE(GlobalData::TotalItemList().has_value());
    EXPECT_EQ(GlobalData::TotalExperience(), 40) << "experience is cleared on its own";
}

TEST_F(GlobalDataTest, ExperienceGrowsAndRefreshClearsIt) {
    // GetTotalExperience adds too: 25 and 17 make 42. Clearing it takes RefreshTotalExperience.
    GlobalData::GetTotalExperience(25);
    GlobalData::GetTotalExperience(17);
    EXPECT_EQ(GlobalData::TotalExperience(), 42);
    GlobalData::RefreshTotalExperience();
    EXPECT_EQ(GlobalData::TotalExperience(), 0);
}

// The six fields the code setters write, as one comparable picture.
struct CodeFields {
    std::optional<std::string> fightresult, warehouseDirection, fightType;
    bool globalAuto, currentAuto;
    int towerLevel;
    // The defaulted comparison goes through all the members, so a single EXPECT_EQ covers the six
    // fields. A field added to the struct is compared without further work.
    bool operator==(const CodeFields&) const = default;
};

CodeFields ReadCodeFields() {
    // The values are matched to the members by position. The order must follow the declaration,
    // since swapping the two switches or two of the texts would still compile.
    return {GlobalData::Fightresult(),      GlobalData::warehouseDirection(), GlobalData::FightType(),
            GlobalData::GlobalAutoSwitch(), GlobalData::CurrentAutoSwitch(),  GlobalData::TowerLevel()};
}

TEST_F(GlobalDataTest, CodeSettersStoreTheirTextAndTouchNothingElse) {
    // Every setter alone, from the defaults, with a value no other field holds: a setter that wrote
    // a neighbour's field, or also wrote one, shows here.
    const CodeFields defaults{std::nullopt, std::nullopt, "1", false, false, 1};
    // The lambdas in the table capture nothing, which is what lets them convert to a plain
    // function pointer.
    struct Case {
        const char* name;
        void (*set)();
        CodeFields expected;
    };
    // Each expected picture differs from the defaults in one field. The texts "0", "-1" and "2"
    // differ from one another and from the default "1", so a value that lands in the wrong field
    // can be recognised. No case here calls SetTowerLevel, so the tower level must stay at 1.
    const Case cases[] = {
        {"FightStatusChange",
         [] { GlobalData::FightStatusChange("0"); },
         {"0", std::nullopt, "1", false, false, 1}},
        {"ChangeWarehouseDirection",
         [] { GlobalData::ChangeWarehouseDirection("-1"); },
         {std::nullopt, "-1", "1", false, false, 1}},
        {"SetFightType",
         [] { GlobalData::SetFightType("2"); },
         {std::nullopt, std::nullopt, "2", false, false, 1}},
        {"SetGlobalAutoSwitch",
         [] { GlobalData::SetGlobalAutoSwitch(true); },
         {std::nullopt, std::nullopt, "1", true, false, 1}},
        {"SetCurrentAutoSwitch",
         [] { GlobalData::SetCurrentAutoSwitch(true); },
         {std::nullopt, std::nullopt, "1", false, true, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World caseWorld;
        // Fatal, because the comparison after the setter means something only if the world really
        // started from the defaults.
        ASSERT_EQ(ReadCodeFields(), defaults);
        c.set();
        EXPECT_EQ(ReadCodeFields(), c.expected);
    }

    // The stored text is the one given, and a later call replaces it; a switch goes off again.
    GlobalData::FightStatusChange("2");
    // The second call wins, so "2" followed by "1" leaves "1". The fight type and the global
    // switch are treated in the same way below.
    GlobalData::FightStatusChange("1");
    GlobalData::ChangeWarehouseDirection("1");
    GlobalData::SetFightType("2");
    GlobalData::SetFightType("1");
    GlobalData::SetGlobalAutoSwitch(true);
    GlobalData::SetGlobalAutoSwitch(false);
    GlobalData::SetCurrentAutoSwitch(true);
    EXPECT_EQ(ReadCodeFields(), (CodeFields{"1", "1", "1", false, true, 1}))
        << "the run's switch is copied by the main screen, not by the standing choice's setter";
    GlobalData::SetCurrentAutoSwitch(false);
    EXPECT_FALSE(GlobalData::CurrentAutoSwitch());
}

// ---- the icon of unusable skills -----------------------------------------------------------

// A behaviour that launches the icon loader in its set-up, as the save-slot screen does.
class IconLauncher : public engine::Behaviour {
public:
    // ShowUnUsableSkillIcon yields a routine, so calling it is not enough: StartRoutine hands it
    // to the engine, which carries it on while frames run.
    void Start() override { StartRoutine(GlobalData::ShowUnUsableSkillIcon()); }
};

class UnUsableSkillIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The assets folder is a global setting that outlives the test. It is remembered here and
        // put back in TearDown, so later tests find the folder they expect.
        previousAssets_ = engine::Folders::Assets();
        // The name must equal the "type" in the layout that RunLoader parses, because the layout
        // finds the behaviour through it.
        behaviours_.Add<IconLauncher>("IconLauncher");
    }
    void TearDown() override { engine::Folders::SetAssets(previousAssets_); }

    // Runs a scene with the launcher for a few frames.
    void RunLoader() {
        // The context lends the fixture's registries to the layout by pointer. The context, the
        // layout and the loop are locals of this method, so the references captured by the lambda
        // below stay valid as long as the loop exists.
        engine::LayoutContext context;
        context.behaviours = &behaviours_;
        context.records = &records_;
        Json layout = Json::parse(R"({"scene": 0, "behaviours": [{"type": "IconLauncher"}]})");
        engine::GameLoop loop(
            [&](int, const engine::FrameClock& clock) {
                // The scene number is ignored, so whichever scene is loaded gets this one layout.
                return engine::BuildLayout(layout, "scene0.json", clock, context);
            },
            engine::LoopSettings{0.02f, 0});
        loop.LoadScene(0);
        // The scene has to be loaded before frames run. Four frames of a sixtieth of a second give
        // the routine time to continue after its start.
        for (int i = 0; i < 4; ++i)
            loop.RunFrame(1.0 / 60);
    }

    void PlaceIcon(const std::string& assets) {
        // Creates missing parent folders too, which the test with the "pack" subfolder needs. Both
        // file calls throw on failure, so a fixture picture that cannot be copied ends the test
        // here and not in a confusing later check.
        std::filesystem::create_directories(assets + "/image");
        std::filesystem::copy_file(std::string(GLOOMHOLD_SOURCE_DIR) + "/tests/fixtures/tile.png",
                                   assets + "/image/skill0.png");
    }

    platform::testsupport::TempFolder folder_;
    engine::BehaviourRegistry behaviours_;
    engine::RecordRegistry records_;
    std::string previousAssets_;
};

TEST_F(UnUsableSkillIconTest, AMissingFileIsLoggedAndLeavesTheIconAbsent) {
    engine::Folders::SetAssets(folder_.Path());
    const std::string location = folder_.Path() + "/image/skill0.png";
    // The wording of the load error is not fixed in the test. A request for the same missing file
    // supplies it, and the loader's message must contain that very text.
    engine::TextureRequest probe(location);
    probe.Complete();
    // With an empty error the expected message would be the bare prefix, and the comparison at the
    // end would say little.
    ASSERT_FALSE(probe.Error().empty());

    // The capture has to exist before the loader runs, or the message would be logged without
    // being recorded.
    engine::LogCapture log;
    RunLoader();
    EXPECT_EQ(GlobalData::UnUsableSkillIcon(), nullptr);
    std::vector<std::string> errors;
    for (const engine::LogLine& line : log.Lines())
        if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    // Comparing the whole list also fixes the number of errors: one, and no second line. Messages
    // of other levels were filtered out above.
    EXPECT_EQ(errors, std::vector<std::string>{"Failed to load texture: " + probe.Error()});
}

TEST_F(UnUsableSkillIconTest, ThePictureBecomesACentredImageOfTheWholeTexture) {
    engine::Folders::SetAssets(folder_.Path());
    PlaceIcon(folder_.Path());
    engine::LogCapture log;
    RunLoader();
    const auto& icon = GlobalData::UnUsableSkillIcon();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->texture, nullptr);
    // The copied fixture picture measures 4 by 4, so the rectangle below spans the whole texture,
    // and a pivot of 0.5 on both axes is its centre.
    EXPECT_EQ(icon->texture->width, 4);
    EXPECT_EQ(icon->texture->height, 4);
    EXPECT_EQ(icon->rect, (engine::Rect{0, 0, 4, 4}));
    EXPECT_EQ(icon->pivotX, 0.5f);
    EXPECT_EQ(icon->pivotY, 0.5f);
    EXPECT_FALSE(log.Contains("Failed to load texture"));
}

TEST_F(UnUsableSkillIconTest, BackslashesInTheLocationBecomeSlashes) {
    PlaceIcon(folder_ / "pack");
    // The file is stored under the path with a slash, while the assets folder is given with a
    // backslash. Where a backslash is an ordinary character in file names, the icon can be found
    // only once it has been converted.
    engine::Folders::SetAssets(folder_.Path() + "\\pack");
    RunLoader();
    const auto& icon = GlobalData::UnUsableSkillIcon();
    ASSERT_NE(icon, nullptr);
    // The texture keeps the converted location, so the path is checked as text in addition to the
    // successful load.
    EXPECT_EQ(icon->texture->location, folder_.Path() + "/pack/image/skill0.png");
}

// ---- the console view ----------------------------------------------------------------------

class GlobalDataConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration has to come before the lookup, since Find searches the global registry by
        // name. If the record is missing, the fatal check in SetUp keeps the test body from
        // running with a null pointer.
        GlobalData::RegisterConsole();
        info_ = engine::RecordRegistry::Global().Find("GlobalData");
        ASSERT_NE(info_, nullptr);
    }
    const engine::RecordInfo* info_ = nullptr;
};

TEST_F(GlobalDataConsoleTest, ListsThePublicOperationsAndFields) {
    for (const char* op :
         {"GetTotalExperience", "RefreshTotalExperience", "GetTotalItemList", "FightStatusChange",
          "ChangeWarehouseDirection", "SetGlobalAutoSwitch", "SetCurrentAutoSwitch", "RefreshItem",
          "GetCurrentCoins", "RefreshKillCount", "setKillCount", "SetFightType", "SetTowerLevel"}) {
        EXPECT_NE(info_->FindOperation(op), nullptr) << op;
    }
    // These six can be set directly by name. FightType can be read in the view, but it is changed
    // through SetFightType.
    for (const char* field :
         {"SaveIndex", "currentArea", "readinessIndex", "MapIndex", "MonsterIndex", "NpcIndex"})
        EXPECT_NE(info_->FindField(field), nullptr) << field;
    EXPECT_EQ(info_->FindField("FightType"), nullptr) << "properties change only through operations";
}

TEST_F(GlobalDataConsoleTest, OperationsCalledByNameChangeTheState) {
    const engine::Operation* op = info_->FindOperation("setKillCount");
    ASSERT_NE(op, nullptr);
    // No object is passed, because the operations work on static state. The JSON number is turned
    // into the float argument and added to 0, which gives 2.5.
    op->CallJson(nullptr, {Json(2.5f)});
    EXPECT_EQ(GlobalData::KillCountSlider(), 2.5f);
    // Starts from level 1, so one "0" leads to 2. The text reaches the operation unchanged.
    info_->FindOperation("SetTowerLevel")->CallJson(nullptr, {Json("0")});
    EXPECT_EQ(GlobalData::TowerLevel(), 2);
    // A text where a number is needed raises DataError instead of being taken as 0.
    EXPECT_THROW(op->CallJson(nullptr, {Json("many")}), engine::DataError);

    // Writing through the field entry changes the same variable that the SaveIndex accessor
    // returns.
    info_->FindField("SaveIndex")->set(engine::Arg(3));
    EXPECT_EQ(GlobalData::SaveIndex(), 3);
}

TEST_F(GlobalDataConsoleTest, TheViewShowsTheStateWithItemsInTheirSaveForm) {
    GlobalData::SetFightType("2");
    GlobalData::Current().push_back(Loot("短剑"));
    // The view is a call that builds JSON, so it is taken after the changes it should show.
    const Json view = info_->view();
    EXPECT_EQ(view["FightType"], "2");
    EXPECT_EQ(view["TowerLevel"], 1);
    // An absent text appears as null.
    EXPECT_TRUE(view["Fightresult"].is_null());
    // The saved form names the concrete class, Sword, although the list holds the item through its
    // base type.
    EXPECT_EQ(view["Current"][0]["$type"], "Sword, Gloomhold");
    EXPECT_EQ(view["Current"][0]["itemName"], "短剑");
    EXPECT_EQ(view["PotionDictionary"].size(), 13u);
    // Catalog rows are reached by their text key, "57", just as in the C++ accessors.
    EXPECT_EQ(view["EquipmentDictionary"]["57"]["itemName"], "帽子");
    EXPECT_EQ(view["EquipmentAffixInfo"]["81"]["AffixName"], "力量");
    // Colours become arrays of four numbers, with the fourth, 1 for red, in last place.
    EXPECT_EQ(view["RedColor"], Json::array({1.f, 0.f, 0.f, 1.f}));
}

}  // namespace
