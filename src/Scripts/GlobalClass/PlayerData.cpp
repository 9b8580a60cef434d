// The hero record's state, its static set-up, loading and saving the hero, the new hero, experience
// and levels, attribute points, areas and the daily trial-tower tries. The derived attributes, the
// inventory and skill learning live in the sibling PlayerData*.cpp files.
#include "Scripts/GlobalClass/PlayerData.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "Engine/GameWorld.h"
#include "Engine/Log.h"
#include "Engine/Random.h"
#include "Scripts/GlobalClass/GlobalData.h"
#include "Scripts/GlobalClass/PlayerDataState.h"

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

struct SlotRow {
    const char* key;
    const char* name;
};
constexpr SlotRow kSlots[] = {
    {"0", "左手"}, {"1", "右手"}, {"2", "头部"}, {"3", "身体"}, {"4", "腰带"},
    {"5", "脚部"}, {"6", "手套"}, {"7", "饰品"}, {"8", "戒指"},
};

constexpr int kTrialTowerTries = 3;

// Experience and coins wrap around on overflow, as 32-bit game arithmetic does, instead of being
// undefined; no real amount comes near the limit.
int WrappingAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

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
    s.EquippedItems.Clear();
    s.PlayerDetails = PlayerDetail{};
    s.OtherInfo = GlobalClass::PlayerOtherInfo{};
    s.petDataList.clear();
    s.levelUpExpRequirements.clear();
    s.SkillList.Clear();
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
    return S().Level;
}
int PlayerData::CurrentExp() {
    return S().CurrentExp;
}
int PlayerData::RequiredExp() {
    return S().RequiredExp;
}
int PlayerData::Force() {
    return S().Force;
}
int PlayerData::Coins() {
    return S().Coins;
}
int PlayerData::Diamonds() {
    return S().Diamonds;
}
int PlayerData::PlayerId() {
    return S().PlayerId;
}
const std::string& PlayerData::PlayerName() {
    return S().PlayerName;
}
int PlayerData::CurrentArea() {
    return S().CurrentArea;
}
int PlayerData::AllowArea() {
    return S().AllowArea;
}
const std::map<std::string, std::string>& PlayerData::SlotName() {
    return S().SlotName;
}
const std::vector<int>& PlayerData::levelUpExpRequirements() {
    return S().levelUpExpRequirements;
}
std::vector<PlayerSaveData::PetData>& PlayerData::petDataList() {
    return S().petDataList;
}
engine::OrderedMap<std::shared_ptr<Equipment>>& PlayerData::EquippedItems() {
    return S().EquippedItems;
}
engine::OrderedMap<ItemPtr>& PlayerData::BackpackManager() {
    return S().BackpackManager;
}
engine::OrderedMap<ItemPtr>& PlayerData::Warehouses() {
    return S().Warehouses;
}
const engine::OrderedMap<PlayerSaveData::EquipmentSlot>& PlayerData::SlotList() {
    return S().SlotList;
}
engine::OrderedMap<SkillPtr>& PlayerData::SkillList() {
    return S().SkillList;
}
engine::OrderedMap<SkillPtr>& PlayerData::UsableSkills() {
    return S().UsableSkills;
}
const std::string& PlayerData::CharacterClass() {
    return S().CharacterClass;
}
float PlayerData::Strength() {
    return S().Strength;
}
float PlayerData::Dexterity() {
    return S().Dexterity;
}
float PlayerData::Vitality() {
    return S().Vitality;
}
float PlayerData::Energy() {
    return S().Energy;
}
float PlayerData::Life() {
    return S().Life;
}
float PlayerData::Mana() {
    return S().Mana;
}
int PlayerData::RemainingSkillPoints() {
    return S().RemainingSkillPoints;
}
int PlayerData::RemainingAttributePoints() {
    return S().RemainingAttributePoints;
}
PlayerDetail& PlayerData::PlayerDetails() {
    return S().PlayerDetails;
}
GlobalClass::PlayerOtherInfo& PlayerData::PlayerOtherInfo() {
    return S().OtherInfo;
}

// ---- loading and saving --------------------------------------------------------------------

void PlayerData::LoadPlayerData(int saveIndex) {
    State& s = S();
    s.SaveIndex = saveIndex;
    // A file that cannot be read throws here, before any field is touched.
    std::optional<PlayerSaveData::PlayerData> record = PlayerSaveData::LoadDataFromStorage();
    if (record) {
        engine::Log::Info("存档读取成功！");
        PlayerSaveData::PlayerData& r = *record;
        s.Level = r.level;
        s.CurrentExp = r.currentExp;
        s.RequiredExp = r.requiredExp;
        s.Force = r.force;
        s.Coins = r.coins;
        s.Diamonds = r.diamonds;
        s.PlayerId = r.playerId;
        s.PlayerName = std::move(r.playerName);
        s.CurrentArea = r.currentArea;
        s.AllowArea = r.allowArea;
        s.petDataList = std::move(r.petDataList);
        s.Strength = r.strength;
        s.Dexterity = r.dexterity;
        s.Vitality = r.vitality;
        s.Energy = r.energy;
        s.Life = r.life;
        s.Mana = r.mana;
        s.CharacterClass = std::move(r.characterClass);
        s.EquippedItems = std::move(r.EquippedItems);
        s.BackpackManager = std::move(r.backpackManager);
        s.Warehouses = std::move(r.Warehouses);
        s.SkillList = std::move(r.SkillList);
        s.UsableSkills = std::move(r.UsableSkills);
        s.PlayerDetails = r.playerDetail;
        s.OtherInfo = std::move(r.playerOtherInfo);
        s.RemainingSkillPoints = r.RemainingSkillPoints;
        s.RemainingAttributePoints = r.RemainingAttributePoints;
        // The stored date is compared as a local date, whatever offset the file wrote it with.
        const platform::DateTime today = platform::Clock::Today();
        if (platform::Clock::FromUtc(s.OtherInfo.LastdateTime.utcMicroseconds).Date() < today) {
            RefreshTrialTowerTimes();
            s.OtherInfo.LastdateTime = today;
        }
        return;
    }

    engine::Log::Warning("Player data file does not exist. Creating new player data...");
    s.Level = 1;
    s.CurrentExp = 0;
    s.RequiredExp = s.levelUpExpRequirements.at(0);
    s.Force = 300;
    s.Coins = 0;
    s.Diamonds = 0;
    s.CurrentArea = 1;
    s.AllowArea = 1;
    RefreshProperty();
    s.CharacterClass = "0";
    // The hero gets its own copies of the catalog's skills at once, so learning a skill can never
    // change the catalog, not even when the save below fails.
    s.SkillList.Clear();
    for (const auto& e : SkillManager::Skills())
        s.SkillList.Add(e.key, e.value ? std::make_shared<SkillData>(*e.value) : nullptr);
    s.UsableSkills.Clear();
    s.RemainingSkillPoints = 0;
    s.RemainingAttributePoints = 0;
    // A new hero has no pets and a fresh bookkeeping record, whatever an earlier hero of this
    // world left behind.
    s.petDataList.clear();
    s.OtherInfo = GlobalClass::PlayerOtherInfo{};
    s.OtherInfo.LastdateTime = platform::Clock::Today();
    RefreshTrialTowerTimes();
    s.EquippedItems.Clear();
    s.EquippedItems.Add("0", StartingSword());
    for (int slot = 1; slot <= 8; ++slot)
        s.EquippedItems.Add(std::to_string(slot), std::make_shared<Equipment>());
    CalculateAdvancedAttributes();
    s.BackpackManager.Clear();
    s.Warehouses.Clear();
    GeneratePlayerId();
    s.PlayerName = "玩家";
    SavePlayerData();
    // Read back from the file, so the hero in play is exactly what the slot holds.
    LoadPlayerData(saveIndex);
}

PlayerSaveData::PlayerData PlayerData::BuildSaveRecord() {
    const State& s = S();
    return PlayerSaveData::PlayerData(
        s.Level, s.CurrentExp, s.RequiredExp, s.Force, s.Coins, s.Diamonds, s.PlayerId, s.PlayerName,
        s.CurrentArea, s.AllowArea, s.Strength, s.Dexterity, s.Vitality, s.Energy, s.Life, s.Mana,
        s.CharacterClass, s.petDataList, s.EquippedItems, s.BackpackManager, s.Warehouses, s.SkillList,
        s.UsableSkills, s.PlayerDetails, s.OtherInfo, s.RemainingSkillPoints, s.RemainingAttributePoints);
}

void PlayerData::SavePlayerData() {
    PlayerSaveData::SaveDataToStorage(BuildSaveRecord());
}

std::string PlayerData::GetSaveTime(int saveIndex) {
    return PlayerSaveData::GetSaveTime(saveIndex);
}

void PlayerData::GeneratePlayerId() {
    State& s = S();
    const platform::Guid guid = platform::Guid::NewRandom(engine::Random::IdSource());
    const std::uint32_t low = guid.FirstWordLittleEndian() & 0xFFFFu;
    s.PlayerId = static_cast<int>((static_cast<std::uint32_t>(s.SaveIndex) << 16) | low);
}

// ---- levels and attribute points -----------------------------------------------------------

void PlayerData::RefreshProperty() {
    State& s = S();
    PlayerDetail& d = s.PlayerDetails;
    d.BascStr = 30.0f;
    d.BascDex = 20.0f;
    d.BascVit = 25.0f;
    d.BascEne = 10.0f;
    d.BascLife = 55.0f;
    d.BascMana = 10.0f;
    // The only source of attribute points: a reset hands back every point earned so far.
    s.RemainingAttributePoints = 5 * s.Level - 5;
}

void PlayerData::GainExperience(int amount) {
    State& s = S();
    s.CurrentExp = WrappingAdd(s.CurrentExp, amount);
    // At most one level per call; the next call, even with 0, takes the next one.
    if (s.CurrentExp >= s.RequiredExp) LevelUp();
}

void PlayerData::LevelUp() {
    State& s = S();
    if (s.Level < static_cast<int>(s.levelUpExpRequirements.size()) - 1) {
        s.Level += 1;
        s.RemainingSkillPoints += 2;
        s.RequiredExp = s.levelUpExpRequirements.at(static_cast<std::size_t>(s.Level - 1));
        CalculateAdvancedAttributes();
    } else {
        s.RequiredExp = -1;
    }
}

void PlayerData::GainCoins(int price) {
    State& s = S();
    s.Coins = WrappingAdd(s.Coins, price);
}

void PlayerData::ChangeArea(int currentArea) {
    S().CurrentArea = currentArea;
    GlobalData::RefreshKillCount();
}

void PlayerData::SetAllowArea(int category, int monsterLevel) {
    if (category != 0) return;  // only a beaten boss group opens the next area
    State& s = S();
    if (monsterLevel / 10 >= s.AllowArea) s.AllowArea += 1;
    s.AllowArea = std::min(s.AllowArea, 5);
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
    if (SpendAttributePoint(s.RemainingAttributePoints, s.PlayerDetails.BascStr))
        CalculateAdvancedAttributes();
}

void PlayerData::SetDexterity() {
    State& s = S();
    if (SpendAttributePoint(s.RemainingAttributePoints, s.PlayerDetails.BascDex))
        CalculateAdvancedAttributes();
}

void PlayerData::SetVitality() {
    State& s = S();
    if (SpendAttributePoint(s.RemainingAttributePoints, s.PlayerDetails.BascVit))
        CalculateAdvancedAttributes();
}

void PlayerData::SetEnergy() {
    State& s = S();
    if (SpendAttributePoint(s.RemainingAttributePoints, s.PlayerDetails.BascEne))
        CalculateAdvancedAttributes();
}

// ---- trial tower ---------------------------------------------------------------------------

void PlayerData::RefreshTrialTowerTimes() {
    S().OtherInfo.TrialTowerTimes = kTrialTowerTries;
}

void PlayerData::UsedTrialTowerTimes() {
    int& tries = S().OtherInfo.TrialTowerTimes;
    if (tries > 0) tries -= 1;
}

}  // namespace GlobalClass
