// The hero record's state, its static set-up, loading and saving the hero, the new hero, experience
// and levels, attribute points, areas and the daily trial-tower tries. The derived attributes, the
// inventory and skill learning live in the sibling PlayerData*.cpp files.
#include "Game/PlayerData.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "Engine/Errors.h"
#include "Engine/Log.h"
#include "Engine/Numbers.h"
#include "Engine/Random.h"
#include "Engine/Text.h"
#include "Engine/World.h"
#include "Game/ExploreChain.h"
#include "Game/GlobalData.h"
#include "Game/MapData.h"
#include "Game/PlayerDataState.h"
#include "Save/SlotStore.h"

namespace GlobalClass {

namespace {

// Entry k: the total experience at which a hero of level k+1 reaches level k+2. The last entry is
// never reached: the highest level is one less than the table's length.
constexpr int kLevelUpExp[] = {
    200,     800,     2000,    3700,    5900,    8700,    12000,   15800,   20300,   29400,
    38700,   49100,   60600,   73200,   87400,   102400,  118900,  136200,  155100,  187300,
    216000,  246500,  278900,  313000,  358000,  397300,  438600,  482900,  528100,  697400,
    764500,  835600,  907900,  984400,  1062000, 1143900, 1228500, 1315900, 1406000, 1581700,
    1696800, 1815200, 1937200, 2062500, 2191200, 2326000, 2459100, 2595300, 2734700, 3127000,
};
static_assert(std::size(kLevelUpExp) == 50);
static_assert(std::size(kLevelUpExp) - 1 == PlayerSaveData::kHighestLevel, "the save reader's level bound");

struct SlotRow {
    const char* key;
    const char* name;
};
constexpr SlotRow kSlots[] = {
    {"0", "左手"}, {"1", "右手"}, {"2", "头部"}, {"3", "身体"}, {"4", "腰带"},
    {"5", "脚部"}, {"6", "手套"}, {"7", "饰品"}, {"8", "戒指"},
};

constexpr int kTrialTowerTries = 3;

std::shared_ptr<Sword> StartingSword() {
    auto sword = std::make_shared<Sword>();
    sword->itemId = platform::Guid::NewRandom(engine::Random::IdSource());
    sword->itemName = "短剑";
    sword->itemType = 1;
    sword->itemLevel = 1;
    sword->itemNum = 0;
    sword->itemPrice = 0;
    sword->equipmentGrade = 0;
    sword->Socket = 0;
    sword->itemCurrentDurability = 30.0f;
    sword->itemDurability = 30.0f;
    sword->WeaponType = 110;
    sword->isOneHanded = true;
    sword->attackSpeed = 1.5f;
    sword->physicalMinattack = 2;
    sword->physicalMaxattack = 7;
    return sword;
}

}  // namespace

// ---- state ---------------------------------------------------------------------------------

PlayerData::State& PlayerData::S() {
    return engine::WorldState<State>(&PlayerData::Setup);
}

void PlayerData::Setup(State& s) {
    s.source = State::Hero::None;
    s.hero = PlayerSaveData::PlayerData{};
    s.levelUpExpRequirements.clear();
    s.SlotList.Clear();
    InitializeLevelUpExpRequirements();
    InitializeSlotList();
    CalculateAdvancedAttributes();
}

void PlayerData::InitializeLevelUpExpRequirements() {
    S().levelUpExpRequirements.assign(std::begin(kLevelUpExp), std::end(kLevelUpExp));
}

void PlayerData::InitializeSlotList() {
    State& s = S();
    for (const SlotRow& row : kSlots)
        s.SlotList.Add(row.key, PlayerSaveData::EquipmentSlot(row.key, row.name));
}

int PlayerData::SaveIndex() {
    return S().SaveIndex;
}
int PlayerData::Level() {
    return S().hero.level;
}
int PlayerData::CurrentExp() {
    return S().hero.currentExp;
}
int PlayerData::RequiredExp() {
    return S().hero.requiredExp;
}
int PlayerData::Force() {
    return S().hero.force;
}
int PlayerData::Coins() {
    return S().hero.coins;
}
int PlayerData::Diamonds() {
    return S().hero.diamonds;
}
int PlayerData::PlayerId() {
    return S().hero.playerId;
}
const std::string& PlayerData::PlayerName() {
    return S().hero.playerName;
}
int PlayerData::CurrentArea() {
    return S().hero.currentArea;
}
int PlayerData::AllowArea() {
    return S().hero.allowArea;
}
const std::map<std::string, std::string>& PlayerData::SlotName() {
    return S().SlotName;
}
const std::vector<int>& PlayerData::levelUpExpRequirements() {
    return S().levelUpExpRequirements;
}
std::vector<PlayerSaveData::PetData>& PlayerData::petDataList() {
    return S().hero.petDataList;
}
engine::OrderedMap<std::shared_ptr<Equipment>>& PlayerData::EquippedItems() {
    return S().hero.EquippedItems;
}
engine::OrderedMap<ItemPtr>& PlayerData::BackpackManager() {
    return S().hero.backpackManager;
}
engine::OrderedMap<ItemPtr>& PlayerData::Warehouses() {
    return S().hero.Warehouses;
}
const engine::OrderedMap<PlayerSaveData::EquipmentSlot>& PlayerData::SlotList() {
    return S().SlotList;
}
engine::OrderedMap<SkillPtr>& PlayerData::SkillList() {
    return S().hero.SkillList;
}
engine::OrderedMap<SkillPtr>& PlayerData::UsableSkills() {
    return S().hero.UsableSkills;
}
const std::string& PlayerData::CharacterClass() {
    return S().hero.characterClass;
}
float PlayerData::Strength() {
    return S().hero.strength;
}
float PlayerData::Dexterity() {
    return S().hero.dexterity;
}
float PlayerData::Vitality() {
    return S().hero.vitality;
}
float PlayerData::Energy() {
    return S().hero.energy;
}
float PlayerData::Life() {
    return S().hero.life;
}
float PlayerData::Mana() {
    return S().hero.mana;
}
int PlayerData::RemainingSkillPoints() {
    return S().hero.RemainingSkillPoints;
}
int PlayerData::RemainingAttributePoints() {
    return S().hero.RemainingAttributePoints;
}
PlayerDetail& PlayerData::PlayerDetails() {
    return S().hero.playerDetail;
}
GlobalClass::PlayerOtherInfo& PlayerData::PlayerOtherInfo() {
    return S().hero.playerOtherInfo;
}

// ---- loading and saving --------------------------------------------------------------------

namespace {

// A save made while the hero keeps exploring by itself says since when and where, so that the next
// start plays on the time away (Game/AwayProgress.h); any other save says the hero stands still.
void MarkExploring(PlayerSaveData::PlayerData& hero) {
    if (ExploreChain::S().active) {
        hero.exploring = PlayerSaveData::ExploringMark{platform::Clock::Now(), MapData::CurrentMap().MapId};
    } else {
        hero.exploring.reset();
    }
}

}  // namespace

void PlayerData::LoadPlayerData(int saveIndex) {
    SlotStore::CheckSlot(saveIndex);
    State& s = S();
    s.SaveIndex = saveIndex;
    // Until this load succeeds the record holds no hero: a save after a failed load must not write
    // whatever was left in memory over the slot (and then over its backup).
    s.source = State::Hero::None;
    // The file read is the one of the slot in play (GlobalData.SaveIndex), which the save-slot
    // screen sets to the same number first.
    const int slot = SlotStore::SlotInPlay();
    // A slot that cannot be read throws here, before any field is touched.
    PlayerSaveData::SlotRead read = PlayerSaveData::ReadSlot(slot);
    if (read.record) {
        if (read.fromBackup) {
            PlayBackup(slot, std::move(read));
            return;
        }
        engine::Log::Info("存档读取成功！");
        TakeHero(std::move(*read.record));
        s.heroSlot = slot;
        return;
    }

    engine::Log::Warning("Player data file does not exist. Creating new player data...");
    s.hero.level = 1;
    s.hero.currentExp = 0;
    s.hero.requiredExp = s.levelUpExpRequirements.at(0);
    s.hero.force = 300;
    s.hero.coins = 0;
    s.hero.diamonds = 0;
    s.hero.currentArea = 1;
    s.hero.allowArea = 1;
    RefreshProperty();
    s.hero.characterClass = "0";
    // The hero gets its own copies of the catalog's skills at once, so learning a skill can never
    // change the catalog, not even when the save below fails.
    s.hero.SkillList.Clear();
    for (const auto& e : SkillManager::Skills())
        s.hero.SkillList.Add(e.key, e.value ? std::make_shared<SkillData>(*e.value) : nullptr);
    s.hero.UsableSkills.Clear();
    s.hero.RemainingSkillPoints = 0;
    s.hero.RemainingAttributePoints = 0;
    // A new hero has no pets and a fresh bookkeeping record, whatever an earlier hero of this
    // world left behind.
    s.hero.petDataList.clear();
    s.hero.playerOtherInfo = GlobalClass::PlayerOtherInfo{};
    s.hero.playerOtherInfo.LastdateTime = platform::Clock::Today();
    RefreshTrialTowerTimes();
    s.hero.EquippedItems.Clear();
    s.hero.EquippedItems.Add("0", StartingSword());
    for (int slot = 1; slot <= 8; ++slot)
        s.hero.EquippedItems.Add(std::to_string(slot), std::make_shared<Equipment>());
    CalculateAdvancedAttributes();
    s.hero.backpackManager.Clear();
    s.hero.Warehouses.Clear();
    GeneratePlayerId();
    s.hero.playerName = "玩家";
    s.source = State::Hero::Made;
    s.heroSlot = slot;
    try {
        // On disk before going on, in any world: the hero is read back from the file at once, and a
        // slot that cannot be written is the load's failure (the save-slot screen says so).
        PlayerSaveData::SaveDataToStorage(s.hero, SlotStore::WriteWhen::BeforeReturning);
    } catch (...) {
        // The load failed: the new hero was never in the slot, so it is not a hero to save later.
        s.source = State::Hero::None;
        throw;
    }
    // Read back from the file, so the hero in play is exactly what the slot holds.
    LoadPlayerData(saveIndex);
}

void PlayerData::PlayBackup(int slot, PlayerSaveData::SlotRead read) {
    State& s = S();
    const std::string file = PlayerSaveData::SlotFile(slot);
    if (read.mainProblem.empty()) {
        engine::Log::Warning(engine::Format("{0} is missing; its backup {1} is played", file, read.file));
    } else {
        // Kept for whoever can still read it (another key, a repair), but out of the slot's way: the
        // save below must not make it the backup.
        const std::string aside = SlotStore::PutUnreadableAside(file);
        engine::Log::Warning(engine::Format("{0}; it is kept as {1}, and its backup {2} is played",
                                            read.mainProblem, aside, read.file));
    }
    engine::Log::Info("存档读取成功！");
    TakeHero(std::move(*read.record));
    s.heroSlot = slot;
    try {
        // The hero as the backup holds it, its time away included, becomes the slot's file; the
        // backup stays as it is until the next save.
        PlayerSaveData::SaveDataToStorage(s.hero, SlotStore::WriteWhen::BeforeReturning);
    } catch (...) {
        s.source = State::Hero::None;
        throw;
    }
}

void PlayerData::TakeHero(PlayerSaveData::PlayerData record) {
    State& s = S();
    s.hero = std::move(record);
    s.source = State::Hero::Loaded;
    // The stored date is compared as a local date, whatever offset the file wrote it with.
    const platform::DateTime today = platform::Clock::Today();
    if (platform::Clock::FromUtc(s.hero.playerOtherInfo.LastdateTime.utcMicroseconds).Date() < today) {
        RefreshTrialTowerTimes();
        s.hero.playerOtherInfo.LastdateTime = today;
    }
}

const PlayerSaveData::PlayerData& PlayerData::SaveRecord() {
    return S().hero;
}

void PlayerData::SavePlayerData() {
    State& s = S();
    if (s.source == State::Hero::None) {
        throw engine::DataError(engine::Format(
            "slot {0}: no hero was loaded or made, so there is nothing to save; the slot is left as it "
            "was",
            GlobalData::SaveIndex()));
    }
    // Checked first, so a slot that can name no file says so before anything else.
    SlotStore::CheckSlot(GlobalData::SaveIndex());
    if (GlobalData::SaveIndex() != s.heroSlot) {
        throw engine::DataError(engine::Format(
            "the hero in play is slot {0}'s ({1}); saving it to slot {2} ({3}) would write over that "
            "slot's hero, so nothing was saved. Set GlobalData.SaveIndex back to {0} to save, or load "
            "slot {2} to play its hero",
            s.heroSlot, PlayerSaveData::SlotFile(s.heroSlot), GlobalData::SaveIndex(),
            PlayerSaveData::SlotFile(GlobalData::SaveIndex())));
    }
    MarkExploring(s.hero);
    PlayerSaveData::SaveDataToStorage(s.hero);
}

std::string PlayerData::GetSaveTime(int saveIndex) {
    return PlayerSaveData::GetSaveTime(saveIndex);
}

void PlayerData::GeneratePlayerId() {
    State& s = S();
    const platform::Guid guid = platform::Guid::NewRandom(engine::Random::IdSource());
    const std::uint32_t low = guid.FirstWordLittleEndian() & 0xFFFFu;
    s.hero.playerId = static_cast<int>((static_cast<std::uint32_t>(s.SaveIndex) << 16) | low);
}

// ---- levels and attribute points -----------------------------------------------------------

void PlayerData::RefreshProperty() {
    State& s = S();
    PlayerDetail& d = s.hero.playerDetail;
    d.BascStr = 30.0f;
    d.BascDex = 20.0f;
    d.BascVit = 25.0f;
    d.BascEne = 10.0f;
    d.BascLife = 55.0f;
    d.BascMana = 10.0f;
    // The only source of attribute points: a reset hands back every point earned so far.
    s.hero.RemainingAttributePoints = 5 * s.hero.level - 5;
}

void PlayerData::GainExperience(int amount) {
    State& s = S();
    s.hero.currentExp = engine::SaturatingAdd(s.hero.currentExp, amount);
    // At most one level per call; the next call, even with 0, takes the next one.
    if (s.hero.currentExp >= s.hero.requiredExp) LevelUp();
}

void PlayerData::LevelUp() {
    State& s = S();
    if (s.hero.level < static_cast<int>(s.levelUpExpRequirements.size()) - 1) {
        s.hero.level += 1;
        s.hero.RemainingSkillPoints = engine::SaturatingAdd(s.hero.RemainingSkillPoints, 2);
        s.hero.requiredExp = s.levelUpExpRequirements.at(static_cast<std::size_t>(s.hero.level - 1));
        CalculateAdvancedAttributes();
    } else {
        s.hero.requiredExp = -1;
    }
}

void PlayerData::GainCoins(int price) {
    State& s = S();
    s.hero.coins = engine::SaturatingAdd(s.hero.coins, price);
}

void PlayerData::ChangeArea(int currentArea) {
    S().hero.currentArea = currentArea;
    GlobalData::RefreshKillCount();
}

void PlayerData::SetAllowArea(int category, int monsterLevel) {
    if (category != 0) return;  // only a beaten boss group opens the next area
    State& s = S();
    if (monsterLevel / 10 >= s.hero.allowArea) s.hero.allowArea = engine::SaturatingAdd(s.hero.allowArea, 1);
    s.hero.allowArea = std::min(s.hero.allowArea, 5);
}

namespace {

// One attribute point into `base`, when there is one to spend.
bool SpendAttributePoint(int& remaining, float& base) {
    if (remaining <= 0) return false;
    base += 1.0f;
    remaining -= 1;
    return true;
}

}  // namespace

void PlayerData::SetStrength() {
    State& s = S();
    if (SpendAttributePoint(s.hero.RemainingAttributePoints, s.hero.playerDetail.BascStr))
        CalculateAdvancedAttributes();
}

void PlayerData::SetDexterity() {
    State& s = S();
    if (SpendAttributePoint(s.hero.RemainingAttributePoints, s.hero.playerDetail.BascDex))
        CalculateAdvancedAttributes();
}

void PlayerData::SetVitality() {
    State& s = S();
    if (SpendAttributePoint(s.hero.RemainingAttributePoints, s.hero.playerDetail.BascVit))
        CalculateAdvancedAttributes();
}

void PlayerData::SetEnergy() {
    State& s = S();
    if (SpendAttributePoint(s.hero.RemainingAttributePoints, s.hero.playerDetail.BascEne))
        CalculateAdvancedAttributes();
}

// ---- trial tower ---------------------------------------------------------------------------

void PlayerData::RefreshTrialTowerTimes() {
    S().hero.playerOtherInfo.TrialTowerTimes = kTrialTowerTries;
}

void PlayerData::UsedTrialTowerTimes() {
    int& tries = S().hero.playerOtherInfo.TrialTowerTimes;
    if (tries > 0) tries -= 1;
}

}  // namespace GlobalClass
