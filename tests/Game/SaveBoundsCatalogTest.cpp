// The save form's bounds are the game's own: the areas a hero may stand in are the map catalog's,
// the opened ones stop where the bosses stop opening them, and a skill level ends at the last row
// the skill catalog has. A catalog grown without its bound would make the reader refuse saves the
// game wrote.
#include <gtest/gtest.h>

#include <algorithm>

#include "Game/HeroWorld.h"
#include "Game/MapData.h"
#include "Game/PlayerData.h"
#include "Model/SkillData.h"
#include "Save/SaveForm.h"

namespace {

using GlobalClass::kAreas;
using GlobalClass::kOpenedAreas;
using GlobalClass::kSkillLevels;
using GlobalClass::Map;
using GlobalClass::MapData;
using GlobalClass::PlayerData;
using herotest::HeroWorld;

class SaveBoundsCatalogTest : public HeroWorld {};

TEST_F(SaveBoundsCatalogTest, TheAreasAreTheMapCatalogs) {
    const auto& maps = MapData::MapList();
    ASSERT_FALSE(maps.empty());
    const auto [lowest, highest] = std::minmax_element(
        maps.begin(), maps.end(), [](const Map& a, const Map& b) { return a.Area < b.Area; });
    EXPECT_EQ(lowest->Area, kAreas.lowest);
    EXPECT_EQ(highest->Area, kAreas.highest);
    for (int area = kAreas.lowest; area <= kAreas.highest; ++area) {
        MapData::AreaMapListCreate(area);
        EXPECT_FALSE(MapData::CurrentMapList().empty()) << "area " << area;
    }
}

TEST_F(SaveBoundsCatalogTest, TheBossesOpenAreasUpToTheLastOpenedBound) {
    NewHero(1);
    EXPECT_EQ(PlayerData::AllowArea(), kOpenedAreas.lowest);
    for (int level = 10; level <= 90; level += 10)
        PlayerData::SetAllowArea(0, level);
    EXPECT_EQ(PlayerData::AllowArea(), kOpenedAreas.highest);
}

TEST_F(SaveBoundsCatalogTest, SkillLevelsEndAtTheCatalogsLastRow) {
    for (const auto& e : SkillManager::Skills()) {
        SCOPED_TRACE(e.key);
        EXPECT_EQ(e.value->MaximumLevelSkills, kSkillLevels.highest);
        EXPECT_NE(SkillManager::LevelRow(*e.value, kSkillLevels.highest), nullptr);
        EXPECT_EQ(SkillManager::LevelRow(*e.value, kSkillLevels.highest + 1), nullptr);
    }
}

}  // namespace
