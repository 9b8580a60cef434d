#pragma once
// The skill screen (scene 6): the hero's twelve skills with their icons and levels, the usable slots
// (the skills cast in fights, in their order), the skill points left, and a detail panel over the
// list with the tapped skill's texts and two buttons: raise its level, and make it usable or not.
// The rules behind the buttons are the hero record's (UpdateUserSkill, UpdateUsableSkill).
//
// Sections: SkillPanelManager (fields · engine callbacks · operations · detail)
#include <string>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Routine.h"

namespace engine {
class Button;
class Label;
class Panel;
}  // namespace engine

namespace screens {

class SkillPanelManager : public engine::Behaviour {
public:
    // ---- fields (controls come from the layout) ----------------------------------------------
    // One per skill of the hero's list, by position; each sits inside the skill's button, whose
    // picture is the skill's icon.
    std::vector<engine::Label*> SkillName;
    std::vector<engine::Label*> SkillLevel;
    std::vector<engine::Button*> UsableSkill;  // the usable slots, by position
    std::vector<engine::Label*> UsableSkillsName;
    std::vector<engine::Label*> UsableSkillsLevel;
    engine::Label* skillPointsButton = nullptr;
    engine::Button* upgradeButton = nullptr;
    engine::Label* actButton = nullptr;  // the label inside the act button
    engine::Label* DetailSkillName = nullptr;
    engine::Label* DetailSkillLevel = nullptr;
    engine::Label* DetailSkillCost = nullptr;
    engine::Label* DetailSkillDescription = nullptr;
    engine::Label* DetailSkillDesc = nullptr;
    engine::Button* DetailSkillIcon = nullptr;
    engine::Panel* SkillDetail = nullptr;

    // ---- engine callbacks ------------------------------------------------------------------
    void Start() override;

    // ---- operations ------------------------------------------------------------------------
    void SkillInfoPush();
    void ShowUsableSkills();
    // Sets the slots' pictures; a routine that runs at once, without waits.
    engine::Routine ShowUsableIcon();
    void ShowskillPointsButton();
    void UpdateSkill();
    void UpdateUsableSkill();
    void CloseSkillDetail();

    int ShownSkillId() const { return SkillId; }
    const std::string& ActType() const { return actType; }
    // The button around actButton.
    engine::Button* ActButton() const;

    static void Register();

private:
    void ShowItemDetail(int skillId, const std::string& acttype);
    // The icons are loaded by routines of the save-slot screen, which end with that screen; a
    // player who leaves it at once would see no icon for the rest of the session. This screen
    // then loads what is missing itself and shows the icons once they are in.
    engine::Routine ShowIconsWhenLoaded();
    void ShowAllIcons();

    int SkillId = 0;
    std::string actType;
    // No point left: the upgrade button stays disabled for the rest of the screen's life.
    bool pointsExhausted_ = false;
};

}  // namespace screens
