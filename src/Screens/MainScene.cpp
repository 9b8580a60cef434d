/*
 * A choice runs down a chain: an area builds its map list and picks map 0, a map builds its
 * monster groups or characters and picks entry 0, and the action button turns the result into the
 * next scene. Choices are kept as positions in GlobalData, so a list has to be built before a
 * position in it is checked or drawn. The Create methods replace a list and reset its position,
 * the IndexChange methods move the position, and the Push methods draw both. Update repeats the
 * pushes each frame; the look of the chosen map's button is drawn outside it, by MapTextRefresh.
 */
#include "Screens/MainScene.h"

#include <algorithm>
#include <string_view>

#include "Engine/BehaviourRegistry.h"
#include "Engine/Errors.h"
#include "Engine/GameLoop.h"
#include "Engine/Log.h"
#include "Engine/Settings.h"
#include "Engine/Text.h"
#include "Game/ExploreChain.h"
#include "Game/FunctionalNpcData.h"
#include "Game/GlobalData.h"
#include "Game/MapData.h"
#include "Game/MonsterData.h"
#include "Game/PlayerData.h"
#include "Screens/MonsterLook.h"
#include "Screens/ScreenWrites.h"
#include "Screens/SkillIcons.h"

namespace screens {

using GlobalClass::CurrentMonster;
using GlobalClass::FunctionalNpcData;
using GlobalClass::Map;
using GlobalClass::MapData;
using GlobalClass::MonsterData;
using GlobalClass::Npc;
using GlobalClass::PlayerData;

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kChosenNpc{0, 1, 0, 1};
// The NpcType that gives fight type "2", and the one whose button can be disabled.
constexpr int kTowerType = 4;
// The text for a closed tower in CurrentNpcPush spells this level out, so the two have to change
// together.
constexpr int kTowerLevel = 10;

// Any type other than "1" is handled as a map of characters. The answer decides which list the
// shared lower buttons show, so drawing, pressing and the action button all ask it here.
bool OnMonsterMap() {
    return MapData::CurrentMap().MapType == "1";
}

// Both conditions are needed: level 10 with one try left is open, while level 9 with three tries
// or level 12 with none is closed.
bool TowerOpen() {
    return PlayerData::Level() >= kTowerLevel && PlayerData::PlayerOtherInfo().TrialTowerTimes > 0;
}

// A button takes the look of one of the screen's two look images: its picture and its tint.
void SetLook(engine::Button* button, const engine::Image* look) {
    // Without a look image the button keeps the picture and tint it has.
    if (!look) return;
    if (button->Picture() != look->Picture()) button->SetPicture(look->Picture());
    if (button->GetColor() != look->GetColor()) button->SetColor(look->GetColor());
}

// Integers as every screen writes them; a level or a count fits the string's own buffer.
void AppendNumber(std::string& out, int value) {
    out.append(engine::FormatNumber(value));
}

// A position from the console that no button offers is refused before anything is chosen, so the
// screen keeps a selection it can draw.
void CheckPosition(const char* operation, const char* what, int position, std::size_t count) {
    // With 3 entries, positions 0 to 2 pass and -1 or 3 throws. An empty list refuses 0 as well.
    if (position >= 0 && static_cast<std::size_t>(position) < count) return;
    throw engine::DataError(std::string("MainScene.") + operation + ": there is no " + what +
                            " at position " + std::to_string(position) + " (the list has " +
                            std::to_string(count) + ")");
}

}  // namespace

// ---- engine callbacks ----------------------------------------------------------------------

void MainScene::Start() {
    // Coming back with the area unchanged returns early in MapAreaChange and keeps the chosen map
    // and entry. A changed area starts again from map 0.
    MapAreaChange(PlayerData::CurrentArea());
    // Needed after that early return too: Update does not mark the chosen map, so its button would
    // keep the layout's look.
    MapTextRefresh();
    GlobalData::RefreshItem();
    // NextSenceChange may have forced the current switch on for a chain; here it goes back to the
    // global value.
    GlobalData::SetCurrentAutoSwitch(GlobalData::GlobalAutoSwitch());
    sceneChange = SceneChange();
    LoadMissingSkillIcons(*this);
}

void MainScene::Update() {
    CurrentMapPush();
    MapInfoPush();
    if (OnMonsterMap()) {
        CurrentMonsterPush(GlobalData::MonsterIndex());
    } else {
        CurrentNpcPush(GlobalData::NpcIndex());
    }
    ActionTextChange();
}

// ---- choosing --------------------------------------------------------------------------------

void MainScene::MapAreaChange(int currentArea) {
    if (currentArea == GlobalData::currentArea()) return;
    // Stored before the call because MapIndexChange builds its list from GlobalData, not from an
    // argument.
    GlobalData::currentArea() = currentArea;
    MapIndexChange(0);
}

// There is no test for the map already chosen, so pressing it again also rebuilds its groups or
// characters and goes back to entry 0.
void MainScene::MapIndexChange(int mapIndex) {
    MapData::AreaMapListCreate(GlobalData::currentArea());
    const auto& maps = MapData::CurrentMapList();
    CheckPosition("MapIndexChange", "map", mapIndex, maps.size());
    GlobalData::MapIndex() = mapIndex;
    // The map has to be current before CurrentItemCreate, which reads its type, id, level and area
    // from MapData. In the other order the old map's entries would appear under the new map's
    // button.
    MapData::GetCurrentMap(maps[static_cast<std::size_t>(mapIndex)].MapId);
    CurrentMapPush();
    CurrentItemCreate();
    // Comes after the creation because the line of a safe map names the characters just listed.
    MapInfoPush();
    MapTextRefresh();
}

void MainScene::CurrentItemCreate() {
    if (OnMonsterMap()) {
        CurrentMonsterCreate();
    } else {
        CurrentNpcCreate();
    }
}

void MainScene::CurrentMonsterCreate() {
    const Map& map = MapData::CurrentMap();
    // Clears the "2" that a tower chosen on a safe map leaves behind; NextSenceChange would
    // otherwise treat this map's fight as a tower visit.
    GlobalData::SetFightType("1");
    MonsterData::FilteredMonstercreate(GlobalData::currentArea(), map.MapId, map.IncludeSpecial,
                                       map.IncludeBoss, map.Level);
    GlobalData::MonsterIndex() = 0;
    MonsterIndexChange(0);
}

// Characters are asked for by the map's area alone, where monsters also need its id, level and
// special and boss settings.
void MainScene::CurrentNpcCreate() {
    FunctionalNpcData::FilteredNpccreate(MapData::CurrentMap().Area);
    GlobalData::NpcIndex() = 0;
    // The first character becomes the chosen one without NpcIndexChange seeing a change, so its fight
    // kind is set here: a tower chosen before must not stay the kind of a visit to the teleporter.
    const auto& npcs = FunctionalNpcData::CurrentnpcList();
    if (!npcs.empty()) GlobalData::SetFightType(npcs.front().NpcType == kTowerType ? "2" : "1");
    NpcIndexChange(0);
}

// The lower buttons serve both lists, so the same press means a group or a character depending on
// the current map.
void MainScene::ItemIndexChange(int index) {
    if (OnMonsterMap()) {
        MonsterIndexChange(index);
    } else {
        NpcIndexChange(index);
    }
}

// The position is not checked against the list. One that matches no group leaves every button
// unchosen and the current monster as it was, which is how CurrentMonsterCreate can select 0 in an
// empty list.
void MainScene::MonsterIndexChange(int monsterIndex) {
    GlobalData::MonsterIndex() = monsterIndex;
    CurrentMonsterPush(monsterIndex);
}

void MainScene::NpcIndexChange(int npcIndex) {
    const auto& npcs = FunctionalNpcData::CurrentnpcList();
    CheckPosition("NpcIndexChange", "character", npcIndex, npcs.size());
    // Pressing the chosen character again leaves the fight type alone. Moving from a shop to the
    // tower sets "2", and moving back sets "1", which sends the action button to the NPC screen
    // again.
    if (npcIndex != GlobalData::NpcIndex()) {
        GlobalData::NpcIndex() = npcIndex;
        GlobalData::SetFightType(npcs[static_cast<std::size_t>(npcIndex)].NpcType == kTowerType ? "2" : "1");
    }
    CurrentNpcPush(npcIndex);
}

// A character other than the tower leads to scene 8, a monster group or an open tower to scene 2.
// The refusals log a line and return before the chain or the scene is touched.
void MainScene::NextSenceChange() {
    const bool tower = GlobalData::FightType() == "2";
    if (!OnMonsterMap() && !tower) {
        sceneChange.SenceChange(8);
        return;
    }
    if (!tower && MonsterData::CurrentMonsterList().empty()) {
        // Every group of the list was beaten: there is nothing to explore until the list is refreshed.
        engine::Log::Info("没有可挑战的怪物，请刷新。");
        return;
    }
    if (tower) {
        // The tower may have been chosen while it was open; its tries may have run out since.
        if (!TowerOpen()) {
            engine::Log::Info("无尽之塔未开放或今日次数已用完。");
            return;
        }
        // Choosing a character builds no monster groups, so MonsterData may still hold those of
        // another map. The tower's groups are built now from the safe map's own values, and the
        // first is made the current monster before the scene changes.
        const Map& map = MapData::CurrentMap();
        MonsterData::FilteredMonstercreate(GlobalData::currentArea(), map.MapId, map.IncludeSpecial,
                                           map.IncludeBoss, map.Level);
        MonsterData::GetCurrentmonster(0);
    }
    if (engine::Settings::Current().KeepExploring()) {
        // A chain's runs go on unattended: each one counts down between fights as 自动战斗 would.
        if (!tower) GlobalData::SetCurrentAutoSwitch(true);
        // With no current loop the chain starts from a press count of 0.
        const engine::GameLoop* loop = engine::GameLoop::Current();
        GlobalClass::ExploreChain::RunStarted(GlobalData::MonsterIndex(), loop ? loop->PressCount() : 0);
    }
    sceneChange.SenceChange(2);
}

// ---- the refresh of the screen -------------------------------------------------------------

void MainScene::CurrentMapPush() {
    const auto& maps = MapData::CurrentMapList();
    for (std::size_t i = 0; i < mapButtons.size(); ++i) {
        engine::Button* button = mapButtons[i];
        if (i >= maps.size()) {
            button->Hide();
            button->SetInteractable(false);
            continue;
        }
        const Map& map = maps[i];
        scratch_.assign(map.MapName).append("\n地图等级：");
        AppendNumber(scratch_, map.Level);
        engine::Label* label = i < mapTexts.size() ? mapTexts[i] : nullptr;
        SetTextIfChanged(label, scratch_);
        button->Show();
        // A shown button is one to press; only a button hidden for want of a map is made dead.
        button->SetInteractable(true);
        if (label && map.MapType == "0") label->SetColor(GlobalData::GreenColor());
    }
}

void MainScene::MapTextRefresh() {
    // Stops at the shorter of the two lists, so a hidden button is left alone and no more buttons
    // are styled than there are maps.
    const std::size_t shown = std::min(mapButtons.size(), MapData::CurrentMapList().size());
    for (std::size_t i = 0; i < shown; ++i)
        SetLook(mapButtons[i], static_cast<int>(i) == GlobalData::MapIndex() ? selMapImage : unSelMapImage);
}

// A safe map shows a single level and its characters, and hides the refresh button and the boss
// bar. A monster map shows a level range, the monsters found there and the kill count on the boss
// bar.
void MainScene::MapInfoPush() {
    const Map& map = MapData::CurrentMap();
    if (!OnMonsterMap()) {
        refreshButton->Hide();
        scratch_.assign("区域：").append(map.MapName).append(" L");
        AppendNumber(scratch_, map.Level);
        SetTextIfChanged(mapAreaDescrip, scratch_);
        scratch_.assign("分布：");
        bool first = true;
        for (const Npc& npc : FunctionalNpcData::CurrentnpcList()) {
            if (!first) scratch_.append("、");
            scratch_.append(npc.NpcName);
            first = false;
        }
        SetTextIfChanged(mapInfoDescrip, scratch_);
        BossPanel->Hide();
        return;
    }
    refreshButton->Show();
    const int lower = map.Level < 1 ? 1 : map.Level - 1;
    scratch_.assign("区域：").append(map.MapName).append(" L");
    AppendNumber(scratch_, lower);
    scratch_.append("~L");
    AppendNumber(scratch_, map.Level);
    SetTextIfChanged(mapAreaDescrip, scratch_);
    BossPanel->Show();
    if (BossScrollbar->Value() != GlobalData::KillCountSlider())
        BossScrollbar->SetValue(GlobalData::KillCountSlider());
    scratch_.assign("分布：");
    bool first = true;
    // Reads the whole MonsterList and not the groups on offer, so the names stay when groups are
    // beaten.
    for (const auto& monster : MonsterData::MonsterList()) {
        if (monster.BelongArea != map.Area) continue;
        // Takes the map's level and the one below it: a level 12 map names monsters of levels 11
        // and 12, the range written as L11~L12.
        if (monster.MonsterLevel != map.Level && monster.MonsterLevel != map.Level - 1) continue;
        if (!first) scratch_.append("、");
        scratch_.append(monster.MonsterName);
        first = false;
    }
    SetTextIfChanged(mapInfoDescrip, scratch_);
}

void MainScene::CurrentMonsterPush(int monsterIndex) {
    const auto& groups = MonsterData::CurrentMonsterList();
    // Every group beaten, or a map whose only monster is a boss not yet due: the target line must
    // not keep naming what another map offered.
    if (groups.empty()) SetTextIfChanged(MonsterDescrip, "目标：暂无可挑战的怪物");
    for (std::size_t i = 0; i < monsterButtons.size(); ++i) {
        engine::Button* button = monsterButtons[i];
        // A null entry hides its own button and the later groups do not move up, so button i
        // stands for group i and a press gives the right position.
        if (i >= groups.size() || !groups[i]) {
            button->Hide();
            continue;
        }
        const CurrentMonster& g = *groups[i];
        engine::Label* label = i < monsterTexts.size() ? monsterTexts[i] : nullptr;
        // White is written outright when no colour rule applies, because the label may still carry
        // a boss's red or a chosen character's green.
        const engine::Color color = MonsterNameColour(g).value_or(kWhite);
        scratch_.assign(g.MonsterName).append("\n推荐等级：");
        AppendNumber(scratch_, g.MonsterLevel);
        // Category 2 is a common monster, the one kind that gets a third line.
        if (g.Category == 2) scratch_.append("\n").append(g.MonPostfixName);
        if (label) {
            SetTextIfChanged(label, scratch_);
            SetColorIfChanged(label, color);
        }
        button->Show();
        // The button may have been disabled as a closed tower on a safe map.
        button->SetInteractable(true);
        if (static_cast<int>(i) == monsterIndex) {
            SetLook(button, selMonsterImage);
            // The group itself is compared, not its position: after a refresh position 0 is the
            // same but the group there is new, and the old one would otherwise stay current.
            if (MonsterData::CurrentMonster() != groups[i]) MonsterData::GetCurrentmonster(monsterIndex);
            scratch_.assign("目标：").append(g.MonsterName);
            SetTextIfChanged(MonsterDescrip, scratch_);
        } else {
            SetLook(button, unSelMonsterImage);
        }
    }
}

void MainScene::CurrentNpcPush(int npcIndex) {
    // Done before drawing and on each frame, so the current character follows the position after
    // the list is rebuilt.
    FunctionalNpcData::GetCurrentNpc(npcIndex);
    const auto& npcs = FunctionalNpcData::CurrentnpcList();
    for (std::size_t i = 0; i < monsterButtons.size(); ++i) {
        engine::Button* button = monsterButtons[i];
        if (i >= npcs.size()) {
            button->Hide();
            continue;
        }
        const Npc& c = npcs[i];
        engine::Label* label = i < monsterTexts.size() ? monsterTexts[i] : nullptr;
        button->Show();
        bool interactable = true;
        scratch_.assign(c.NpcName).append("\n");
        switch (c.NpcType) {
            case 1:
                scratch_.append("传送");
                break;
            case 2:
                scratch_.append("商店");
                break;
            case 3:
                scratch_.append("仓库");
                break;
            case kTowerType:
                if (PlayerData::Level() < kTowerLevel) {
                    scratch_.append("10级开放");
                } else {
                    scratch_.append("剩余次数：");
                    AppendNumber(scratch_, PlayerData::PlayerOtherInfo().TrialTowerTimes);
                }
                // The button text gives the reason it is dead: level 9 shows the opening level,
                // and level 12 without tries shows a remaining count of 0.
                interactable = TowerOpen();
                break;
            // Another type shows its name above an empty second line and can still be pressed.
            default:
                break;
        }
        SetInteractableIfChanged(button, interactable);
        const bool chosen = static_cast<int>(i) == npcIndex;
        if (label) {
            SetTextIfChanged(label, scratch_);
            const engine::Color& color = chosen ? kChosenNpc : kWhite;
            SetColorIfChanged(label, color);
        }
        if (chosen) {
            // scratch_ is overwritten here, so the button's own text has to be written before this
            // point.
            scratch_.assign("目标：").append(c.NpcName);
            SetTextIfChanged(MonsterDescrip, scratch_);
            SetLook(button, selMonsterImage);
        } else {
            SetLook(button, unSelMonsterImage);
        }
    }
}

void MainScene::ActionTextChange() {
    SetTextIfChanged(ActionText, OnMonsterMap() ? "开始探索" : "交谈");
    if (actionButton) {
        // These conditions mirror the refusals in NextSenceChange, so the button is dead when a
        // press would only log a line. A change to one belongs in the other.
        const bool usable = OnMonsterMap() ? !MonsterData::CurrentMonsterList().empty()
                                           : GlobalData::FightType() != "2" || TowerOpen();
        SetInteractableIfChanged(actionButton, usable);
    }
}

// actionButton is the one optional control, which is why ActionTextChange tests it. The rest are
// used without a test, so making another optional means adding one wherever it is used.
void MainScene::Register() {
    engine::BehaviourRegistry::Global()
        .Add<MainScene>("MainScene")
        .Field("mapButtons", &MainScene::mapButtons)
        .Field("mapTexts", &MainScene::mapTexts)
        .Field("selMapImage", &MainScene::selMapImage)
        .Field("unSelMapImage", &MainScene::unSelMapImage)
        .Field("mapAreaDescrip", &MainScene::mapAreaDescrip)
        .Field("mapInfoDescrip", &MainScene::mapInfoDescrip)
        .Field("refreshButton", &MainScene::refreshButton)
        .Field("BossPanel", &MainScene::BossPanel)
        .Field("BossScrollbar", &MainScene::BossScrollbar)
        .Field("monsterButtons", &MainScene::monsterButtons)
        .Field("monsterTexts", &MainScene::monsterTexts)
        .Field("selMonsterImage", &MainScene::selMonsterImage)
        .Field("unSelMonsterImage", &MainScene::unSelMonsterImage)
        .Field("MonsterDescrip", &MainScene::MonsterDescrip)
        .Field("ActionText", &MainScene::ActionText)
        .Field("actionButton", &MainScene::actionButton, /*required=*/false)
        .Op("MapAreaChange", &MainScene::MapAreaChange)
        .Op("MapIndexChange", &MainScene::MapIndexChange)
        .Op("ItemIndexChange", &MainScene::ItemIndexChange)
        .Op("MonsterIndexChange", &MainScene::MonsterIndexChange)
        .Op("NpcIndexChange", &MainScene::NpcIndexChange)
        .Op("NextSenceChange", &MainScene::NextSenceChange)
        .Op("CurrentItemCreate", &MainScene::CurrentItemCreate)
        .Op("CurrentMapPush", &MainScene::CurrentMapPush)
        .Op("MapInfoPush", &MainScene::MapInfoPush)
        .Op("MapTextRefresh", &MainScene::MapTextRefresh)
        .Op("ActionTextChange", &MainScene::ActionTextChange)
        .Op("CurrentNpcPush", &MainScene::CurrentNpcPush);
}

}  // namespace screens
