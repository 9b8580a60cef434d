#include "Screens/FightInfo.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "Engine/BehaviourRegistry.h"
#include "Engine/Log.h"
#include "Engine/Numbers.h"
#include "Engine/Random.h"
#include "Engine/Text.h"
#include "Game/GlobalData.h"
#include "Game/ItemManager.h"
#include "Game/PlayerData.h"
#include "Screens/FightFormula.h"
#include "Screens/MonsterLook.h"
#include "Screens/ScreenWrites.h"

namespace screens {

using GlobalClass::CurrentMonster;
using GlobalClass::CurrentMonsterPtr;
using GlobalClass::MonsterData;
using GlobalClass::PlayerData;

namespace {

// ---- the combat log's texts; the colour tags, closing forms included, belong to them ----------
constexpr const char* kHandOpen = "<color=blue>玩家攻击";
constexpr const char* kHandMissClose = "造成了未命中</color=blue>\n";
constexpr const char* kHandBlockedClose = "被格挡了</color=blue>\n";
constexpr const char* kHandHit = "<color=blue>玩家攻击{0}造成了{1}点伤害{2}{3}</color=blue>\n";
constexpr const char* kLifeStolen = "，转化了{0}点血量";
constexpr const char* kManaStolen = "，转化了{0}点魔法";
constexpr const char* kSkillHit = "<color=blue>玩家攻击{0}造成了{1}点伤害，这是第{2}次攻击</color=blue>\n";
constexpr const char* kMonsterOpen = "<color=red>怪物";
constexpr const char* kMonsterMissClose = "攻击造成了未击中</color=red>\n";
constexpr const char* kMonsterBlockedClose = "攻击被格挡</color=red>\n";
constexpr const char* kMonsterHit = "<color=red>{0}造成了{1}点伤害</color=red>\n";
constexpr const char* kCounter = "<color=red>玩家对{0}造成了{1}点反伤</color=red>\n";

constexpr const char* kOfMaximum = "{0}/{1}";  // a life or mana and its maximum

constexpr const char* kNoPets = "这里需要隐藏Pet的相关所有组件";

// The steps of the routines: what each accumulator grows by, whatever time really passed.
constexpr float kHandStep = 0.04f;
constexpr float kMonsterStep = 0.04f;
constexpr float kSkillStep = 0.1f;  // one UpdateCooldown step
constexpr float kMonsterInterval = 1;

// A monster blocks a hand's blow 0.05 times in a hundred, not 5.
constexpr float kMonsterBlockRate = 0.05f;
// Skills and monsters strike with the base critical numbers; every target resists with 5.
constexpr float kBaseCriticalRate = 5;
constexpr float kBaseCriticalDamage = 150;
constexpr float kCriticalResistance = 5;

template <class T>
T* At(const std::vector<T*>& list, std::size_t i) {
    return i < list.size() ? list[i] : nullptr;
}

std::shared_ptr<const engine::Sprite> IconOf(int skillId) {
    for (const auto& entry : SkillManager::SkillIconList())
        if (entry.value.SkillId == skillId) return entry.value.SkillIcon;
    return nullptr;
}

// The cooldown overlay: the first image of the slot's tree that is not the slot's own image.
engine::Image* OverlayOf(engine::Control* slot) {
    for (engine::Image* image : slot->CollectAll<engine::Image>())
        if (image != slot) return image;
    return nullptr;
}

}  // namespace

// ---- engine callbacks ----------------------------------------------------------------------

void FightInfo::Start() {
    secncechange = SceneChange();
    monsterList.clear();
    FightSkill.clear();
    aliveMonsterCount = 0;

    BuildFightMonsters();
    aliveMonsterCount = static_cast<int>(monsterList.size());

    for (const auto& entry : PlayerData::UsableSkills()) {
        FightSkill.push_back(entry.value);
        // Every skill starts on its full cooldown.
        if (entry.value) ResetCooldown(*entry.value);
    }

    PetImage->Hide();
    PlayerAttCoolDown = 0;
    PlayerName->SetText(PlayerData::PlayerName());
    PetsCount = static_cast<int>(PlayerData::petDataList().size());
    PlayerCurrentLife = PlayerData::Life();
    PlayerCurrentMana = PlayerData::Mana();

    // Counts the fights started in this run; the screen between fights ends the run by it.
    GlobalData::readinessIndex() = engine::SaturatingAdd(GlobalData::readinessIndex(), 1);

    for (std::size_t i = 0; i < skillComponents.size(); ++i) {
        engine::Control* slot = skillComponents[i];
        if (i < FightSkill.size()) {
            if (auto* icon = dynamic_cast<engine::Image*>(slot)) {
                icon->SetPicture(FightSkill[i] ? IconOf(FightSkill[i]->SkillId) : nullptr);
                icon->SetFillAmount(1);
            }
            slot->Show();
        } else {
            slot->Hide();
        }
    }
    for (engine::Image* icon : monsterSkillIconList)
        icon->Hide();

    // The start order is the order in which the routines resume every frame.
    leftHand_ = StartRoutine(LeftHand());
    if (PlayerData::PlayerDetails().RighthandSpeed > 0) rightHand_ = StartRoutine(RightHand());
    StartRoutine(SkillStarter());
    monsterRoutines_.clear();
    for (const CurrentMonsterPtr& monster : monsterList)
        monsterRoutines_.push_back(StartRoutine(MonsterRoutine(monster.get())));
}

void FightInfo::BuildFightMonsters() {
    const CurrentMonsterPtr encounter = MonsterData::CurrentMonster();
    if (!encounter) return;
    const CurrentMonster& c = *encounter;
    // Read before the set-up counts this fight: the boss or special monster itself stands in the
    // sixth fight of its run.
    const bool finalFight = GlobalData::readinessIndex() == 5;
    int count = 0;
    if (c.Category == 0) {
        count = 4;
    } else if (c.Category == 1) {
        count = 3;
    } else if (c.Category == 2 && c.MonPostfixType >= 3) {
        count = c.MonPostfixType / 3;
    }
    for (int i = 0; i < count; ++i) {
        const bool itself = (c.Category == 0 || c.Category == 1) && i == count - 1 && finalFight;
        const bool escort = (c.Category == 0 || c.Category == 1) && !itself;
        MonsterData::GetMonsterInfo(c.MonsterId, c.MonPrefixId, c.MonPostfixId, escort, c.BelongArea,
                                    c.BelongMap);
        qlvi = std::max(qlvi, c.MonsterLevel);
        CurrentMonsterPtr monster = MonsterData::Monsterinfo();
        monster->MonsterCurrentLife = static_cast<float>(monster->MonsterLife);
        monsterList.push_back(monster);
        monster->MonsterIndex = i;
    }
}

void FightInfo::Update() {
    const bool scrollToEnd = std::exchange(scrollToEnd_, false);
    for (std::size_t i = 0; i < monsterList.size();) {
        // A reference, not a copy: every frame looks at every monster, and a copy of the pointer is
        // two atomic updates of its count. The monster is no longer used once it leaves the list.
        const CurrentMonsterPtr& monster = monsterList[i];
        // Not above 0 also catches a life that is not a number.
        if (monster->MonsterCurrentLife > 0) {
            ++i;
            continue;
        }
        if (i < monsterRoutines_.size()) {
            monsterRoutines_[i].Stop();
            monsterRoutines_.erase(monsterRoutines_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        --aliveMonsterCount;
        GlobalData::GetTotalExperience(monster->MonsterExperience);
        monsterList.erase(monsterList.begin() + static_cast<std::ptrdiff_t>(i));
    }

    const auto& result = GlobalData::Fightresult();
    const bool retreated = result && *result == "2";
    if (aliveMonsterCount != 0 && PlayerCurrentLife != 0 && !retreated) {
        if (scrollToEnd) figthScrollbar->SetValue(0);
        RefreshHero();
        RefreshMonsters();
        scrollToEnd_ = true;
        return;
    }
    EndFight();
}

// Defeat wins over victory: when the last monster and the hero fall in the same frame, no loot.
void FightInfo::EndFight() {
    StopAllRoutines();
    if (PlayerCurrentLife == 0) SetFightStatus("2");
    if (aliveMonsterCount == 0 && PlayerCurrentLife != 0) {
        if (GlobalData::FightType() == "2") {
            // Only the loot grows with the floor; the floor's monsters fight with their catalog numbers.
            const float floorFactor = static_cast<float>(GlobalData::TowerLevel()) * 0.05f + 1;
            qlvi = TruncateToInt(floorFactor * static_cast<float>(qlvi));
            GlobalData::SetTowerLevel("0");
            const int reached = GlobalData::TowerLevel() - 1;
            if (reached >= 0 && static_cast<std::size_t>(reached) < MonsterData::CurrentMonsterList().size())
                MonsterData::GetCurrentmonster(reached);
        }
        ItemManager itemManager;
        auto loot = itemManager.CreateItem(qlvi);
        for (auto& item : loot)
            GlobalData::Current().push_back(item);
        SetFightStatus("1");
    }
    secncechange.SenceChange(2);
}

// ---- operations ----------------------------------------------------------------------------

void FightInfo::SetFightStatus(std::string status) {
    GlobalData::FightStatusChange(status);
}

// ---- routines ------------------------------------------------------------------------------

engine::Routine FightInfo::LeftHand() {
    for (;;) {
        co_await engine::Wait(kHandStep);
        const float interval = PlayerData::PlayerDetails().LefthandSpeed;
        PlayerAttCoolDown += kHandStep;
        PlaerFightSlider->SetValue(PlayerAttCoolDown / interval);
        if (PlayerAttCoolDown < interval) continue;
        PlayerAttCoolDown = 0;
        PlaerFightSlider->SetValue(0);
        HandBlow(Hand::Left);
    }
}

engine::Routine FightInfo::RightHand() {
    for (;;) {
        co_await engine::Wait(kHandStep);
        PlayerAttCoolDown += kHandStep;
        if (PlayerAttCoolDown < PlayerData::PlayerDetails().RighthandSpeed) continue;
        PlayerAttCoolDown = 0;
        HandBlow(Hand::Right);
    }
}

// Started by the set-up, it runs once at the end of the first frame; the skill routines it starts
// therefore resume after the monster routines in every later frame.
engine::Routine FightInfo::SkillStarter() {
    co_await engine::EndOfFrame();
    for (std::size_t i = 0; i < FightSkill.size() && i < skillComponents.size(); ++i) {
        if (!FightSkill[i]) continue;
        skillRoutines_.push_back(StartRoutine(SkillRoutine(FightSkill[i].get(), skillComponents[i])));
    }
}

engine::Routine FightInfo::SkillRoutine(SkillData* skill, engine::Control* slot) {
    engine::Image* overlay = OverlayOf(slot);
    for (;;) {
        co_await engine::Wait(kSkillStep);
        const LevelEffect* row = SkillManager::LevelRow(*skill, skill->CurrentSkillLevel);
        if (!row) {
            // A level without a row (above the catalog's fourteen) has nothing to cast with.
            if (overlay) overlay->SetFillAmount(0);
            continue;
        }
        // Tested as "still above 0", so a cooldown that is not a number casts and starts afresh.
        if (skill->CurrentCoolDown > 0) {
            UpdateCooldown(*skill);
        } else {
            SkillBlow(*skill);
            ResetCooldown(*skill);
        }
        if (overlay) overlay->SetFillAmount(skill->CurrentCoolDown / row->SkillCooldownTime());
    }
}

engine::Routine FightInfo::MonsterRoutine(CurrentMonster* monster) {
    float accumulated = 0;
    for (;;) {
        co_await engine::Wait(kMonsterStep);
        accumulated += kMonsterStep;
        if (monster->MonsterIndex >= 0) {
            if (engine::Slider* bar = At(monsterFightSlider, static_cast<std::size_t>(monster->MonsterIndex)))
                bar->SetValue(accumulated);
        }
        if (accumulated < kMonsterInterval) continue;
        accumulated = 0;
        MonsterBlow(*monster);
    }
}

// ---- blows ---------------------------------------------------------------------------------

// The frame check stops every routine once no monster stands, so a draw never chooses among none.
CurrentMonster* FightInfo::DrawTarget() {
    if (monsterList.empty()) return nullptr;
    const int drawn = engine::Random::Range(0, aliveMonsterCount);
    return monsterList[std::min(static_cast<std::size_t>(std::max(drawn, 0)), monsterList.size() - 1)].get();
}

void FightInfo::HandBlow(Hand hand) {
    CurrentMonster* target = DrawTarget();
    if (!target) return;
    CurrentMonster& monster = *target;
    const GlobalClass::PlayerDetail& hero = PlayerData::PlayerDetails();
    const int level = PlayerData::Level();
    if (!AttackHitFightformula(hero.AttackRating, static_cast<float>(level),
                               static_cast<float>(monster.MonsterDefense),
                               static_cast<float>(monster.MonsterLevel))) {
        Log(kHandOpen, monster.MonsterName, kHandMissClose);
        return;
    }
    if (!Blokformula(kMonsterBlockRate)) {
        Log(kHandOpen, monster.MonsterName, kHandBlockedClose);
        return;
    }
    const float attack = hand == Hand::Left ? DamageRoll(hero.LeftMinAttack, hero.LeftMaxAttack)
                                            : DamageRoll(hero.RightMinAttack, hero.RightMaxAttack);
    const int damage =
        Fightformula(attack, static_cast<float>(monster.MonsterDefense), 0, 0, hero.CriticalHitRate,
                     hero.CriticalHitDamage, kCriticalResistance, level, monster.MonsterLevel, nullptr);
    monster.MonsterCurrentLife = std::max(monster.MonsterCurrentLife - static_cast<float>(damage), 0.f);
    std::string lifeStolen, manaStolen;
    if (hero.LifeStealRate > 0) {
        const int amount = StealAmount(hero.LifeStealRate, damage);
        PlayerCurrentLife = std::min(PlayerCurrentLife + static_cast<float>(amount), PlayerData::Life());
        lifeStolen = engine::Format(kLifeStolen, amount);
    }
    if (hero.ManaStealRate > 0) {
        const int amount = StealAmount(hero.ManaStealRate, damage);
        PlayerCurrentMana = std::min(PlayerCurrentMana + static_cast<float>(amount), PlayerData::Mana());
        manaStolen = engine::Format(kManaStolen, amount);
    }
    LogFilled(kHandHit, monster.MonsterName, damage, lifeStolen, manaStolen);
}

void FightInfo::SkillBlow(SkillData& skill) {
    CurrentMonster* target = DrawTarget();
    if (!target) return;
    CurrentMonster& monster = *target;
    const GlobalClass::PlayerDetail& hero = PlayerData::PlayerDetails();
    // Skills cost no mana and always hit.
    const float attack = DamageRoll(hero.LeftMinAttack, hero.LeftMaxAttack);
    const int damage = Fightformula(attack, static_cast<float>(monster.MonsterDefense), 0, 0,
                                    kBaseCriticalRate, kBaseCriticalDamage, kCriticalResistance,
                                    PlayerData::Level(), monster.MonsterLevel, &skill);
    monster.MonsterCurrentLife = std::max(monster.MonsterCurrentLife - static_cast<float>(damage), 0.f);
    LogFilled(kSkillHit, monster.MonsterName, damage, PlayerFightcount);
    PlayerFightcount = engine::SaturatingAdd(PlayerFightcount, 1);
}

void FightInfo::MonsterBlow(CurrentMonster& monster) {
    // 0 is the hero, any other value one of the pets.
    const int target = engine::Random::Range(0, PetsCount + 1);
    const GlobalClass::PlayerDetail& hero = PlayerData::PlayerDetails();
    const int level = PlayerData::Level();
    if (!AttackHitFightformula(static_cast<float>(monster.MonsterAttack),
                               static_cast<float>(monster.MonsterLevel), hero.ArmorClass,
                               static_cast<float>(level))) {
        Log(kMonsterOpen, monster.MonsterName, kMonsterMissClose);
        return;
    }
    if (!Blokformula(hero.CharBlock)) {
        Log(kMonsterOpen, monster.MonsterName, kMonsterBlockedClose);
        return;
    }
    if (target != 0) return;
    // The hero's damage reduction counts once, as the percentage inside the formula, and a blow never
    // heals: a result below 0 counts as 0.
    const int damage =
        std::max(Fightformula(static_cast<float>(monster.MonsterAttack), hero.ArmorClass, hero.CharPDR,
                              hero.SkillPDR, kBaseCriticalRate, kBaseCriticalDamage, kCriticalResistance,
                              monster.MonsterLevel, level, nullptr),
                 0);
    // A monster killed earlier in this frame still swings, but its blow no longer hurts.
    if (monster.MonsterCurrentLife > 0)
        PlayerCurrentLife = std::max(PlayerCurrentLife - static_cast<float>(damage), 0.f);
    LogFilled(kMonsterHit, monster.MonsterName, damage);
    if (hero.CharATD > 0) {
        const int counter = CounterDamage(hero.CharATD, damage);
        monster.MonsterCurrentLife = std::max(monster.MonsterCurrentLife - static_cast<float>(counter), 0.f);
        LogFilled(kCounter, monster.MonsterName, counter);
    }
}

// ---- display -------------------------------------------------------------------------------

void FightInfo::RefreshHero() {
    const float life = PlayerData::Life();
    if (!shownLife_.valid || shownLife_.value != PlayerCurrentLife || shownLife_.maximum != life) {
        PlayerLife->SetText(engine::Format(kOfMaximum, PlayerCurrentLife, life));
        shownLife_ = {PlayerCurrentLife, life, true};
    }
    PlayerLifeSlider->SetValue(PlayerCurrentLife / life);
    const float mana = PlayerData::Mana();
    if (!shownMana_.valid || shownMana_.value != PlayerCurrentMana || shownMana_.maximum != mana) {
        PlayerMana->SetText(engine::Format(kOfMaximum, PlayerCurrentMana, mana));
        shownMana_ = {PlayerCurrentMana, mana, true};
    }
    PlayerManaSlider->SetValue(PlayerCurrentMana / mana);

    if (PetsCount <= 0) {
        engine::Log::Info(kNoPets);
        return;
    }
    const auto& pets = PlayerData::petDataList();
    for (std::size_t i = 0; i < petNameList.size(); ++i) {
        engine::Label* label = petNameList[i];
        if (i < static_cast<std::size_t>(PetsCount) && i < pets.size()) {
            SetTextIfChanged(label, pets[i].name ? std::string_view(*pets[i].name) : std::string_view());
            label->Show();
        } else {
            label->Hide();
        }
    }
}

// Slots follow the current order of monsterList: a dead monster's slot goes to the next monster.
void FightInfo::RefreshMonsters() {
    static constexpr std::string_view kMana = "10";
    if (shownMonsterLife_.size() < MonsterNameList.size()) shownMonsterLife_.resize(MonsterNameList.size());
    for (std::size_t i = 0; i < MonsterNameList.size(); ++i) {
        engine::Image* panel = At(monsterPanelList, i);
        if (i >= monsterList.size()) {
            if (panel) panel->Hide();
            continue;
        }
        const CurrentMonster& monster = *monsterList[i];
        if (panel) panel->Show();
        engine::Label* name = MonsterNameList[i];
        SetTextIfChanged(name, monster.MonsterName);
        if (const auto colour = MonsterNameColour(monster)) name->SetColor(*colour);
        if (engine::Label* life = At(MonsterLifeList, i)) {
            Shown& shown = shownMonsterLife_[i];
            if (!shown.valid || shown.value != monster.MonsterCurrentLife) {
                life->SetText(engine::FormatNumber(monster.MonsterCurrentLife));
                shown = {monster.MonsterCurrentLife, 0, true};
            }
        }
        if (engine::Slider* bar = At(MonsterLifeSliderList, i))
            bar->SetValue(monster.MonsterCurrentLife / static_cast<float>(monster.MonsterLife));
        SetTextIfChanged(At(MonsterManaList, i), kMana);
        if (engine::Slider* bar = At(MonsterManaSliderList, i)) bar->SetValue(1);
    }
}

// ---- log -----------------------------------------------------------------------------------

// The log grows for the whole fight; appending keeps each message's cost independent of its length.
// A message with its placeholders filled goes into it piece by piece, never built on its own.
template <class... Args>
void FightInfo::LogFilled(std::string_view pattern, const Args&... args) {
    engine::FormatPieces([this](std::string_view piece) { FigthInfo->AppendText(piece); }, pattern, args...);
}

// The monster's name between two fixed pieces, appended piece by piece: no text is built for it.
void FightInfo::Log(std::string_view open, std::string_view name, std::string_view close) {
    FigthInfo->AppendText(open);
    FigthInfo->AppendText(name);
    FigthInfo->AppendText(close);
}

void FightInfo::Register() {
    engine::BehaviourRegistry::Global()
        .Add<FightInfo>("FightInfo")
        .Field("FigthInfo", &FightInfo::FigthInfo)
        .Field("figthScrollbar", &FightInfo::figthScrollbar)
        .Field("PlayerName", &FightInfo::PlayerName)
        .Field("PlayerLifeSlider", &FightInfo::PlayerLifeSlider)
        .Field("PlayerManaSlider", &FightInfo::PlayerManaSlider)
        .Field("PlaerFightSlider", &FightInfo::PlaerFightSlider)
        .Field("PlayerLife", &FightInfo::PlayerLife)
        .Field("PlayerMana", &FightInfo::PlayerMana)
        .Field("petNameList", &FightInfo::petNameList)
        .Field("monsterPanelList", &FightInfo::monsterPanelList)
        .Field("MonsterLifeSliderList", &FightInfo::MonsterLifeSliderList)
        .Field("MonsterManaSliderList", &FightInfo::MonsterManaSliderList)
        .Field("MonsterNameList", &FightInfo::MonsterNameList)
        .Field("MonsterLifeList", &FightInfo::MonsterLifeList)
        .Field("MonsterManaList", &FightInfo::MonsterManaList)
        .Field("monsterSkillIconList", &FightInfo::monsterSkillIconList)
        .Field("monsterFightSlider", &FightInfo::monsterFightSlider)
        .Field("skillComponents", &FightInfo::skillComponents)
        .Field("PetImage", &FightInfo::PetImage)
        .Op("SetFightStatus", &FightInfo::SetFightStatus);
}

}  // namespace screens
