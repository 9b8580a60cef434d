/*
 * Builds the skill catalog and loads a picture for each skill. Setup empties the world's state and
 * InitializeSkills fills two maps under the same keys, one with the skills and their level rows,
 * the other with icon entries that start without a picture. ShowUsableIcon later walks the catalog
 * and fills those entries in place as each texture arrives. Readers reach the maps through S(),
 * and look up a skill's numbers for a level with LevelRow.
 */
#include "Model/SkillData.h"

#include <algorithm>
#include <utility>

#include "Engine/Folders.h"
#include "Engine/Log.h"
#include "Engine/Text.h"
#include "Engine/World.h"

// ---- records -------------------------------------------------------------------------------

LevelEffect::LevelEffect(int skillId, int requiredLevel, int characterLevel, std::string skillDescription,
                         float skillCooldownTime, float skillCost, float attackRange, std::string damageType,
                         float damageRatio, float stunRate, float armorIncrease, float criticalStrikeRate,
                         float armorReduction, float resistanceIncreaseRate, float hitRate,
                         float lifeStealRate, float attackIncrease, float criticalDamageRate, float duration)
    : SkillId(skillId),
      RequiredLevel(requiredLevel),
      characterLevel_(characterLevel),
      skillDescription_(std::move(skillDescription)),
      skillCooldownTime_(skillCooldownTime),
      skillCost_(skillCost),
      attackRange_(attackRange),
      damageType_(std::move(damageType)),
      damageRatio_(damageRatio),
      stunRate_(stunRate),
      armorIncrease_(armorIncrease),
      criticalStrikeRate_(criticalStrikeRate),
      armorReduction_(armorReduction),
      resistanceIncreaseRate_(resistanceIncreaseRate),
      hitRate_(hitRate),
      lifeStealRate_(lifeStealRate),
      attackIncrease_(attackIncrease),
      criticalDamageRate_(criticalDamageRate),
      duration_(duration) {}

// The remaining fields keep their defaults, so such a record has no level rows and LevelRow
// returns nullptr for it until rows are added.
SkillData::SkillData(int skillId, int currentSkillLevel)
    : SkillId(skillId), CurrentSkillLevel(currentSkillLevel) {}

SkillData::SkillData(int skillId, std::string belongClass, std::string skillName,
                     std::string skillDescription, std::string skillBranch, std::string skillType,
                     int requiredlevel, std::optional<std::vector<std::string>> prerequisiteSkillsId,
                     int currentSkillLevel, int masteryLevelSkills, int maximumLevelSkills,
                     float currentcooldown, engine::OrderedMap<LevelEffect> levelEffects)
    : SkillId(skillId),
      BelongClass(std::move(belongClass)),
      SkillName(std::move(skillName)),
      SkillDescription(std::move(skillDescription)),
      SkillBranch(std::move(skillBranch)),
      SkillType(std::move(skillType)),
      RequiredLevel(requiredlevel),
      PrerequisiteSkillsId(std::move(prerequisiteSkillsId)),
      CurrentSkillLevel(currentSkillLevel),
      MasteryLevelSkills(masteryLevelSkills),
      MaximumLevelSkills(maximumLevelSkills),
      CurrentCoolDown(currentcooldown),
      LevelEffects(std::move(levelEffects)) {}

SkillIconData::SkillIconData(int skillId, std::shared_ptr<const engine::Sprite> skillIcon)
    : SkillId(skillId), SkillIcon(std::move(skillIcon)) {}

// ---- SkillManager --------------------------------------------------------------------------

struct SkillManager::State {
    // Both maps share their keys, the skill id as text. ShowUsableIcon depends on this when it
    // takes a key from Skills and looks it up in SkillIconList.
    engine::OrderedMap<SkillPtr> Skills;
    engine::OrderedMap<SkillIconData> SkillIconList;
};

// Setup is handed over as the initializer, so the accessors need no separate start-up call before
// the first read.
SkillManager::State& SkillManager::S() {
    return engine::WorldState<State>(&SkillManager::Setup);
}

// Clearing first makes a repeated set-up start from empty maps instead of adding to old entries.
void SkillManager::Setup(State& s) {
    s.Skills.Clear();
    s.SkillIconList.Clear();
    InitializeSkills(s);
}

// Joins the two tables by skill id: every skill scans all rows and copies its own, so 12 skills
// and 168 rows take 2016 comparisons, once per set-up. A row whose SkillId matches no skill is
// silently dropped.
void SkillManager::InitializeSkills(State& s) {
    engine::OrderedMap<LevelEffect> rows;
    CreateLevelEffects(rows);
    // The loop keeps the temporary vector alive until it ends, so its elements can be changed and
    // then moved from.
    for (SkillData& skill : CatalogSkills()) {
        // The rows are in ascending key order, so each skill's rows arrive in ascending level order.
        for (const auto& row : rows)
            if (row.value.SkillId == skill.SkillId) skill.LevelEffects.Add(row.key, row.value);
        // Key and id are read before the record is moved into the map, so nothing below depends on
        // a moved-from skill.
        const std::string key = std::to_string(skill.SkillId);
        const int id = skill.SkillId;
        s.Skills.Add(key, std::make_shared<SkillData>(std::move(skill)));
        s.SkillIconList.Add(key, SkillIconData(id, nullptr));
    }
}

const engine::OrderedMap<SkillPtr>& SkillManager::Skills() {
    return S().Skills;
}

const engine::OrderedMap<SkillIconData>& SkillManager::SkillIconList() {
    return S().SkillIconList;
}

// Matches on the stored level, not on the position or the key, so gaps in the rows do no harm. The
// pointer refers into `skill` itself: it must not be kept after that record is destroyed or its
// rows are changed.
const LevelEffect* SkillManager::LevelRow(const SkillData& skill, int level) {
    for (const auto& row : skill.LevelEffects)
        if (row.value.CharacterLevel() == level) return &row.value;
    return nullptr;
}

std::string SkillManager::IconLocation(int skillId) {
    // Joined as a path joins a relative part: a separator unless the folder is empty or ends in one.
    // Every screen with skill icons asks at every opening, so without building a path.
    const std::string& assets = engine::Folders::Assets();
    std::string location;
    // The longest catalog name, "image/skill12.png", has 17 characters, 18 with the separator, so
    // 24 spare characters avoid a second allocation.
    location.reserve(assets.size() + 24);
    location.append(assets);
    if (!location.empty() && location.back() != '/') location.push_back('/');
    location.append(engine::Format("image/skill{0}.png", skillId));
    // Runs last so that backslashes in the folder part are turned as well, not only those in the
    // appended name.
    std::replace(location.begin(), location.end(), '\\', '/');
    return location;
}

engine::Routine SkillManager::ShowUsableIcon() {
    // The keys are taken first: the routine outlives frames, and the catalog is only read once.
    std::vector<std::pair<std::string, int>> skills;
    for (const auto& e : Skills())
        skills.emplace_back(e.key, e.value->SkillId);
    // Each request is awaited before the next begins, so at most one texture is in flight for this
    // routine.
    for (const auto& [key, skillId] : skills) {
        auto request = engine::TextureRequest::Get(IconLocation(skillId));
        co_await engine::Until(*request);
        if (!request->Succeeded()) {
            engine::Log::Error(std::string("Failed to load texture: ").append(request->Error()));
            // The icon entry keeps its null sprite, so whoever draws skill icons has to cope with
            // an absent picture.
            continue;
        }
        const auto& texture = request->Result();
        // The entry is looked up again after the wait, so no pointer into the map is held while
        // the routine is suspended. If the key is gone, the texture is simply not used.
        if (SkillIconData* icon = S().SkillIconList.Find(key)) {
            // The rectangle spans the whole picture: a texture of 64 by 64 gives {0, 0, 64, 64}.
            icon->SkillIcon = engine::MakeSprite(
                texture, {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)},
                0.5f, 0.5f);
        }
    }
}
