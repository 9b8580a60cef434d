#pragma once
// The main screen (scene 1), where the player chooses what to do next: a row of the current area's
// maps, the chosen map's area and distribution lines, and below them either the monster groups of a
// monster map or the characters of a safe map. The action button explores (a run through the screen
// between fights) or talks (the NPC screen).
//
// The screen keeps no state of its own: the selection lives in GlobalData (area, map, group,
// character, fight type) and the world records, and every text, colour and look is rebuilt from them
// each frame, so a change made elsewhere shows at once and the selection survives leaving the screen.
// A frame writes a control only when what it shows changed.
#include <string>
#include <vector>

#include "Engine/Behaviour.h"
#include "Screens/SceneChange.h"

namespace engine {
class Button;
class Image;
class Label;
class Panel;
class Slider;
}  // namespace engine

namespace screens {

class MainScene : public engine::Behaviour {
public:
    // ---- fields (controls come from the layout) --------------------------------------------
    std::vector<engine::Button*> mapButtons;
    std::vector<engine::Label*> mapTexts;  // parallel to mapButtons
    // The looks of the chosen map's button and of the others (their picture and tint).
    engine::Image* selMapImage = nullptr;
    engine::Image* unSelMapImage = nullptr;
    engine::Label* mapAreaDescrip = nullptr;
    engine::Label* mapInfoDescrip = nullptr;
    engine::Button* refreshButton = nullptr;
    engine::Panel* BossPanel = nullptr;
    engine::Slider* BossScrollbar = nullptr;
    std::vector<engine::Button*> monsterButtons;
    std::vector<engine::Label*> monsterTexts;  // parallel to monsterButtons
    engine::Image* selMonsterImage = nullptr;
    engine::Image* unSelMonsterImage = nullptr;
    engine::Label* MonsterDescrip = nullptr;
    engine::Label* ActionText = nullptr;
    // The action button itself (may be absent): disabled while the chosen tower cannot be entered.
    engine::Button* actionButton = nullptr;

    // ---- engine callbacks ------------------------------------------------------------------
    void Start() override;
    void Update() override;

    // ---- operations ------------------------------------------------------------------------
    void MapAreaChange(int currentArea);
    void MapIndexChange(int mapIndex);
    void ItemIndexChange(int index);
    void MonsterIndexChange(int monsterIndex);
    void NpcIndexChange(int npcIndex);
    void NextSenceChange();
    // The refresh button: a new set of groups for a monster map (or the characters of a safe map).
    void CurrentItemCreate();
    void CurrentMapPush();
    void MapInfoPush();
    void MapTextRefresh();
    void ActionTextChange();
    void CurrentNpcPush(int npcIndex);

    static void Register();

private:
    void CurrentMonsterPush(int monsterIndex);
    void CurrentMonsterCreate();
    void CurrentNpcCreate();

    SceneChange sceneChange;
    // Reused for the texts a frame builds, so a frame allocates nothing once they are written.
    std::string scratch_;
};

}  // namespace screens
