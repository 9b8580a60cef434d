// The simulator bot's choices on the main screen, by its policy: move to a newly opened area, spend
// attribute and skill points, equip what scores better, sell or store the rest once the backpack is
// full, buy from the merchant, and pick the next run (the tower when it may, else a map and group
// that suit the hero's level and last results). Everything it does goes through SimActions.
#include <algorithm>
#include <optional>

#include "Engine/GameLoop.h"
#include "Engine/Scene.h"
#include "Game/FunctionalNpcData.h"
#include "Game/GlobalData.h"
#include "Game/MapData.h"
#include "Game/MonsterData.h"
#include "Game/PlayerData.h"
#include "Game/ShopRules.h"
#include "Screens/MainScene.h"
#include "Sim/SimHeroPlay.h"

namespace sim::detail {

using GlobalClass::FunctionalNpcData;
using GlobalClass::MapData;
using GlobalClass::MonsterData;
using GlobalClass::PlayerData;

namespace {

constexpr int kTowerLevel = 10;
constexpr std::size_t kUsableSlots = 4;
constexpr std::size_t kWarehouseEntries = 60;
constexpr int kLastArea = 6;
constexpr int kMainSceneNumber = 1;

// The slot an item goes to, as the item screen equips it; nothing for what the bot does not wear
// (a plain Armor has no slot of its own).
std::optional<std::string> SlotOf(const Item& item) {
    const auto* equipment = dynamic_cast<const Equipment*>(&item);
    if (!equipment) return std::nullopt;
    auto slot = PlayerData::EquipmentSlotFor(*equipment, "");
    if (slot && slot->empty()) return std::nullopt;
    return slot;
}

float Score(const Policy& policy, const Item* item) {
    const auto* equipment = dynamic_cast<const Equipment*>(item);
    if (!equipment || equipment->itemLevel == 0) return -1e9f;
    float attack = 0, defense = 0;
    if (const auto* weapon = dynamic_cast<const Weapon*>(equipment)) {
        attack = static_cast<float>(weapon->physicalMinattack + weapon->physicalMaxattack +
                                    weapon->magicMinattack + weapon->magicMaxattack) /
                 2.0f;
    }
    if (const auto* armor = dynamic_cast<const Armor*>(equipment))
        defense = static_cast<float>(armor->ArmorMinDefense + armor->ArmorMaxDefense) / 2.0f;
    return policy.attackWeight * attack + policy.defenseWeight * defense +
           policy.affixWeight * static_cast<float>(equipment->EquipmentAffixes.Size()) +
           policy.levelWeight * static_cast<float>(equipment->itemLevel);
}

bool CanWear(const Item& item) {
    const auto* equipment = dynamic_cast<const Equipment*>(&item);
    return equipment && equipment->requiredLevel <= PlayerData::Level() &&
           static_cast<float>(equipment->requiredStrength) <= PlayerData::Strength() &&
           static_cast<float>(equipment->requiredDexterity) <= PlayerData::Dexterity() &&
           static_cast<float>(equipment->requiredEnergy) <= PlayerData::Energy();
}

// How much wearing the item would raise its slot's score; nothing when it cannot be worn.
std::optional<float> Gain(const Policy& policy, const Item& item) {
    // The cheaper test first: most of a late backpack cannot be worn yet.
    if (!CanWear(item)) return std::nullopt;
    const auto slot = SlotOf(item);
    if (!slot) return std::nullopt;
    const auto* worn = PlayerData::EquippedItems().Find(*slot);
    const float gain = Score(policy, &item) - Score(policy, worn ? worn->get() : nullptr);
    if (gain <= 0) return std::nullopt;
    return gain;
}

}  // namespace

bool HeroPlay::BotTurn() {
    // The screen has just opened; a player looks at it for a frame before pressing anything.
    RunOneFrame();
    const long long actionsBefore = ActionsTaken();
    MoveArea();
    SpendPoints();
    ManageItems();
    Shop();
    CheckItems("after the bot's turn");
    // The screens save after what they change; the save must read back as the hero in play.
    if (ActionsTaken() != actionsBefore) CheckSaveReloads();
    NoteProgress();
    return StartSomething();
}

long long HeroPlay::ActionsTaken() const {
    long long total = 0;
    for (const auto& [name, count] : actions_.Counts())
        total += count;
    return total;
}

int HeroPlay::CharacterOfType(int npcType) const {
    int position = 0;
    for (const GlobalClass::Npc& npc : FunctionalNpcData::NpcList()) {
        if (npc.BelongArea != PlayerData::CurrentArea()) continue;
        if (npc.NpcType == npcType) return position;
        ++position;
    }
    return -1;
}

void HeroPlay::MoveArea() {
    const int open = std::min(PlayerData::AllowArea(), kLastArea);
    if (options_.policy.moveToNewArea && open > PlayerData::CurrentArea()) {
        GoToArea(open);
        retreat_ = 0;
        lossesInRow_ = 0;
    }
}

void HeroPlay::GoToArea(int area) {
    actions_.ChooseArea(area);
    // The area button takes the hero to the main screen; the bot goes on from there.
    if (engine::Scenes::Current() != kMainSceneNumber || PlayerData::CurrentArea() != area)
        throw BotErrorFound{"the button of area " + std::to_string(area) + " left the hero in area " +
                            std::to_string(PlayerData::CurrentArea()) + " on scene " +
                            std::to_string(engine::Scenes::Current())};
}

void HeroPlay::SpendPoints() {
    const Policy& policy = options_.policy;
    // Attributes in proportion to their weights: the next point goes to the attribute furthest
    // behind its share of the points spent since the reset.
    auto nextAttribute = [&]() {
        int best = -1;
        for (std::size_t i = 0; i < 4; ++i) {
            const int w = policy.attributeWeights[i];
            if (w <= 0) continue;
            const auto b = static_cast<std::size_t>(best);
            if (best < 0 || static_cast<long long>(pointsSpent_[i]) * policy.attributeWeights[b] <
                                static_cast<long long>(pointsSpent_[b]) * w)
                best = static_cast<int>(i);
        }
        return best;
    };
    // A level-up brings no attribute points: the reset hands back every point the levels so far have
    // earned. So after each level-up the bot resets and spends them all again by the weights, and
    // the hero's attributes are always the policy's shares of all its points.
    const bool claim = PlayerData::Level() > claimedAtLevel_;
    if (nextAttribute() >= 0 && (claim || PlayerData::RemainingAttributePoints() > 0)) {
        actions_.OpenCharacterSheet();
        if (claim) {
            actions_.ResetAttributes();
            claimedAtLevel_ = PlayerData::Level();
            pointsSpent_ = {};
        }
        while (PlayerData::RemainingAttributePoints() > 0) {
            const int best = nextAttribute();
            const int before = PlayerData::RemainingAttributePoints();
            actions_.SpendAttribute(static_cast<Attribute>(best));
            if (PlayerData::RemainingAttributePoints() >= before)
                throw BotErrorFound{"a press of an attribute's button spent no point (" +
                                    std::to_string(before) + " left)"};
            ++pointsSpent_[static_cast<std::size_t>(best)];
        }
        actions_.Back();
    }

    // Skills: the least learned skill the hero may learn, active ones first on a tie; then the
    // learned active skills into the free usable slots.
    auto nextSkill = [&]() {
        int best = -1, position = 0;
        const SkillData* bestSkill = nullptr;
        for (const auto& e : PlayerData::SkillList()) {
            const SkillData* skill = e.value.get();
            const int here = position++;
            if (!skill || skill->RequiredLevel > PlayerData::Level() ||
                skill->CurrentSkillLevel >= skill->MaximumLevelSkills)
                continue;
            bool prerequisitesMet = true;
            if (skill->PrerequisiteSkillsId) {
                for (const std::string& key : *skill->PrerequisiteSkillsId) {
                    const SkillPtr* other = PlayerData::SkillList().Find(key);
                    if (!other || !*other || (*other)->CurrentSkillLevel < 1) prerequisitesMet = false;
                }
            }
            if (!prerequisitesMet) continue;
            const auto rank = [](const SkillData& s) {
                return std::pair(s.CurrentSkillLevel, s.SkillType == "1" ? 0 : 1);
            };
            if (!bestSkill || rank(*skill) < rank(*bestSkill)) {
                bestSkill = skill;
                best = here;
            }
        }
        return best;
    };
    auto nextUsable = [&]() {
        if (!policy.makeSkillsUsable || PlayerData::UsableSkills().Size() >= kUsableSlots) return -1;
        int position = 0;
        for (const auto& e : PlayerData::SkillList()) {
            const SkillData* skill = e.value.get();
            const int here = position++;
            if (skill && skill->SkillType == "1" && skill->CurrentSkillLevel >= 1 &&
                !PlayerData::UsableSkills().Contains(e.key))
                return here;
        }
        return -1;
    };
    const bool raise = policy.raiseSkills && PlayerData::RemainingSkillPoints() > 0 && nextSkill() >= 0;
    if (!raise && nextUsable() < 0) return;
    actions_.OpenSkills();
    while (policy.raiseSkills && PlayerData::RemainingSkillPoints() > 0) {
        const int position = nextSkill();
        if (position < 0) break;
        const int before = PlayerData::RemainingSkillPoints();
        actions_.RaiseSkill(position);
        if (PlayerData::RemainingSkillPoints() >= before)
            throw BotErrorFound{"raising skill " + std::to_string(position) + " spent no skill point (" +
                                std::to_string(before) + " left)"};
    }
    for (int position = nextUsable(); position >= 0; position = nextUsable()) {
        const std::size_t before = PlayerData::UsableSkills().Size();
        actions_.MakeSkillUsable(position);
        if (PlayerData::UsableSkills().Size() <= before)
            throw BotErrorFound{"skill " + std::to_string(position) + " did not become usable"};
    }
    actions_.Back();
}

std::optional<platform::Guid> HeroPlay::BestToWear() const {
    std::optional<platform::Guid> best;
    float bestGain = 0;
    for (const auto& e : PlayerData::BackpackManager()) {
        if (!e.value) continue;
        if (const auto gain = Gain(options_.policy, *e.value); gain && *gain > bestGain) {
            bestGain = *gain;
            best = e.value->itemId;
        }
    }
    return best;
}

bool HeroPlay::InBackpack(const platform::Guid& id) const {
    for (const auto& e : PlayerData::BackpackManager())
        if (e.value && e.value->itemId == id) return true;
    return false;
}

void HeroPlay::ManageItems() {
    const Policy& policy = options_.policy;
    const bool full = PlayerData::BackpackManager().Size() > static_cast<std::size_t>(policy.backpackAbove);
    if (!full && !BestToWear()) return;
    actions_.OpenItems();
    // Equip the best gain first, then look again: each change renumbers the backpack.
    for (auto best = BestToWear(); best; best = BestToWear())
        actions_.Equip(*best);
    std::vector<ItemPtr> toStore;
    if (full) {
        std::vector<ItemPtr> items;
        for (const auto& e : PlayerData::BackpackManager())
            if (e.value) items.push_back(e.value);
        std::size_t room = kWarehouseEntries - std::min(kWarehouseEntries, PlayerData::Warehouses().Size());
        for (const ItemPtr& item : items) {
            const auto* equipment = dynamic_cast<const Equipment*>(item.get());
            if (equipment && equipment->equipmentGrade >= policy.storeGradeAtLeast && room > 0) {
                toStore.push_back(item);
                --room;
                continue;
            }
            const int coins = PlayerData::Coins();
            const int price = GlobalClass::ShopRules::SalePrice(*item);
            actions_.Sell(item->itemId);
            if (InBackpack(item->itemId)) continue;  // the sale was refused; the item stays
            if (PlayerData::Coins() != coins + price)
                throw BreachFound{"selling item " + item->itemId.ToString() + " paid " +
                                  std::to_string(PlayerData::Coins() - coins) + " coins, not " +
                                  std::to_string(price)};
            expected_.erase(item->itemId);
            ++itemsSold_;
            SyncCoins();
        }
    }
    actions_.Back();
    const int keeper = CharacterOfType(3);
    if (toStore.empty() || keeper < 0) return;
    actions_.OpenCharacter(keeper);
    for (const ItemPtr& item : toStore)
        actions_.StoreInWarehouse(item->itemId);
    actions_.Back();
}

void HeroPlay::Shop() {
    const Policy& policy = options_.policy;
    const int merchant = CharacterOfType(2);
    if (!policy.buy || merchant < 0 || PlayerData::Coins() <= policy.buyCoinsAbove) return;
    ItemPtr best;
    float bestGain = 0;
    for (const auto& e : FunctionalNpcData::GetAvailableItems()) {
        if (!e.value || e.value->itemPrice > PlayerData::Coins()) continue;
        if (const auto gain = Gain(policy, *e.value); gain && *gain > bestGain) {
            bestGain = *gain;
            best = e.value;
        }
    }
    if (!best) return;
    const ItemPtr item = best;
    const int coins = PlayerData::Coins();
    actions_.OpenCharacter(merchant);
    actions_.Buy(item->itemId);
    if (InBackpack(item->itemId)) {
        if (PlayerData::Coins() != coins - item->itemPrice)
            throw BreachFound{"buying item " + item->itemId.ToString() + " took " +
                              std::to_string(coins - PlayerData::Coins()) + " coins, not " +
                              std::to_string(item->itemPrice)};
        expected_.insert(item->itemId);
        ++itemsIn_;
        lastCoins_ = PlayerData::Coins();
    }
    actions_.Back();
}

bool HeroPlay::StartSomething() {
    const Policy& policy = options_.policy;
    if (policy.enterTower && PlayerData::Level() >= kTowerLevel &&
        PlayerData::PlayerOtherInfo().TrialTowerTimes > 0) {
        // The tower's entrance stands in area 1.
        if (PlayerData::CurrentArea() != 1) GoToArea(1);
        const int tower = CharacterOfType(4);
        if (tower >= 0) {
            actions_.EnterTower(tower);
            return true;
        }
    }
    const int mapIndex = ChooseMapIndex();
    if (mapIndex < 0) return false;
    actions_.ChooseMap(mapIndex);
    const int group = ChooseGroupIndex();
    if (group < 0) return false;
    actions_.ChooseGroup(group);
    actions_.StartRun();
    return true;
}

int HeroPlay::ChooseMapIndex() const {
    const int area = PlayerData::CurrentArea();
    const int level = PlayerData::Level();
    std::vector<const GlobalClass::Map*> maps;
    for (const GlobalClass::Map& map : MapData::MapList())
        if (map.Area == area) maps.push_back(&map);
    int best = -1;
    int lowest = -1;
    for (int i = 0; i < static_cast<int>(maps.size()); ++i) {
        if (maps[static_cast<std::size_t>(i)]->MapType != "1") continue;
        if (lowest < 0) lowest = i;
        if (maps[static_cast<std::size_t>(i)]->Level <= level + options_.policy.mapLevelMargin) best = i;
    }
    if (best < 0) best = lowest;
    if (best < 0) return -1;
    return std::max(lowest, best - retreat_);
}

int HeroPlay::ChooseGroupIndex() const {
    const Policy& policy = options_.policy;
    const auto& groups = MonsterData::CurrentMonsterList();
    // Only the groups the main screen has buttons for can be chosen.
    const engine::Scene* scene = loop_->CurrentScene();
    const auto* main =
        scene ? dynamic_cast<const screens::MainScene*>(scene->FindBehaviour("MainScene")) : nullptr;
    const std::size_t shown = std::min(groups.size(), main ? main->monsterButtons.size() : 0);
    const int level = PlayerData::Level();
    int chosen = -1;
    auto strength = [](const GlobalClass::CurrentMonster& g) {
        return g.MonPrefixType * 10 + g.MonPostfixType;
    };
    for (std::size_t i = 0; i < shown; ++i) {
        const auto& g = *groups[i];
        // Bosses and specials first when the hero is up to them: they open the next area.
        if ((g.Category == 0 || g.Category == 1) && level >= g.MonsterLevel + policy.bossLevelMargin &&
            level >= strongAgainAt_) {
            if (chosen < 0 || groups[static_cast<std::size_t>(chosen)]->Category > g.Category)
                chosen = static_cast<int>(i);
        }
    }
    if (chosen >= 0) return chosen;
    for (std::size_t i = 0; i < shown; ++i) {
        const auto& g = *groups[i];
        if (g.Category != 2) continue;
        if (chosen < 0) {
            chosen = static_cast<int>(i);
            continue;
        }
        if (policy.group == "first") continue;
        const int s = strength(g), c = strength(*groups[static_cast<std::size_t>(chosen)]);
        if ((policy.group == "weakest" && s < c) || (policy.group == "strongest" && s > c))
            chosen = static_cast<int>(i);
    }
    return chosen;
}

}  // namespace sim::detail
