#pragma once
// The character screen (scene 4): the hero's level, stamina, experience, diamonds and coins; three
// tabs for the nine equipment slots, the four attributes with the points left to spend, and the
// long list of derived attributes. Its buttons spend points, hand them all back, take off an
// equipped item and move the hero to another unlocked area. The numbers and their formulas are the
// hero record's; this screen only shows them and calls its operations.
//
// The top labels and the attribute tab follow the hero on every fixed step; the details list and
// the chosen item's description change only through the operations.
#include <string>
#include <vector>

#include "Engine/Behaviour.h"

namespace engine {
class Button;
class Label;
class Panel;
class Slider;
}  // namespace engine

namespace screens {

class PlayerInfo : public engine::Behaviour {
public:
    // ---- fields (controls come from the layout; the attribute labels may be absent) ----------
    engine::Label* userLevel = nullptr;
    engine::Label* userStamina = nullptr;
    engine::Label* userSliderTexts = nullptr;
    engine::Slider* userSlider = nullptr;
    engine::Label* userDiamonds = nullptr;
    engine::Label* userCoins = nullptr;
    std::vector<engine::Label*> equipmentsText;  // by slot number, 0 to 8
    engine::Label* Equipmenttext = nullptr;
    engine::Panel* equipmentPanel = nullptr;
    engine::Panel* propertyPanel = nullptr;
    engine::Panel* detailsPanel = nullptr;
    engine::Label* userStrength = nullptr;
    engine::Label* userDexterity = nullptr;
    engine::Label* userVitality = nullptr;
    engine::Label* userEnergy = nullptr;
    engine::Label* userLife = nullptr;
    engine::Label* userMana = nullptr;
    engine::Label* userRemainingPoints = nullptr;
    engine::Label* userLeftHandInjury = nullptr;
    engine::Label* userRightHandInjury = nullptr;
    engine::Label* userAR = nullptr;
    engine::Label* userDef = nullptr;
    engine::Label* userDetails = nullptr;
    std::vector<engine::Button*> areaButtion;  // in area order
    // Entries 1 to 4 spend on strength, dexterity, vitality and energy; entry 0 only follows their
    // enabled state.
    std::vector<engine::Button*> addPointsButton;
    // The three tabs (equipment, attributes, details), the open one drawn chosen; optional.
    std::vector<engine::Button*> tabButtons;

    // ---- engine callbacks ------------------------------------------------------------------
    void Start() override;
    void FixedUpdate() override;

    // ---- operations ------------------------------------------------------------------------
    // The tabs, with 1 (equipment), 2 (attributes) or 3 (details).
    void PlayerInfoPanelChange(int index);
    // The slot labels, with the slot number: chooses the slot and shows its item.
    void EquipmentRefresh(int i);
    // The take-off button: takes off the chosen item.
    void UpdateEquipment();
    // The point buttons, with "str", "dex", "vit" or "ene".
    void UpdatePlayerPoint(std::string type);
    // The reset button: every attribute point back to spend (saved by the next save).
    void ReProperty();
    // The area buttons, with the area number.
    void SetPlayerArea(int currentArea);
    void RefreshPoint();
    void RefreshAreaButtion();
    void Refresh();
    void GetPlayerDetails();

    // The slot of the chosen equipped item; -1 when none is chosen.
    int ChosenSlot() const { return index; }

    static void Register();

private:
    int index = -1;
    std::string scratch_;
};

}  // namespace screens
