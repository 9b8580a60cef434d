/*
 * Fills the skill screen from the hero's record and passes its button presses back to that record.
 * A tap on a listed skill or a usable slot stores SkillId and actType ("1" from the list, "2" from
 * a slot) and opens the detail panel; UpdateSkill() and UpdateUsableSkill() then act on that
 * stored choice, so a tap has to come first. Both save the record before redrawing what it
 * changed. Icons may arrive later than the texts, so a routine waits for them and sets the
 * pictures again.
 */
#include "Screens/SkillPanelManager.h"

#include "Engine/BehaviourRegistry.h"
#include "Engine/Errors.h"
#include "Engine/Text.h"
#include "Game/GlobalData.h"
#include "Game/PlayerData.h"
#include "Model/SkillData.h"
#include "Screens/SkillIcons.h"

namespace screens {

using GlobalClass::PlayerData;

namespace {

// Null both for an unknown skill and for one whose icon has not loaded yet; callers pass it on to
// SetIcon() either way.
std::shared_ptr<const engine::Sprite> IconOf(int skillId) {
    for (const auto& e : SkillManager::SkillIconList())
        if (e.value.SkillId == skillId) return e.value.SkillIcon;
    return nullptr;
}

void SetIcon(engine::Button* button, std::shared_ptr<const engine::Sprite> icon) {
    if (button) button->SetPicture(std::move(icon));
}

// The layout binds the label, not the button around it. The result is null when the label is
// missing or its parent is not a button.
engine::Button* ButtonAround(engine::Control* control) {
    return control ? dynamic_cast<engine::Button*>(control->Parent()) : nullptr;
}

void SetText(engine::Label* label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// Level 3 with a mastery level of 20 reads "3/20". The upgrade button is bounded by a different
// field, MaximumLevelSkills.
std::string LevelText(const SkillData& skill) {
    return engine::Format("{0}/{1}", skill.CurrentSkillLevel, skill.MasteryLevelSkills);
}

// The usable skill at a position of the usable slots, or nullptr.
SkillPtr UsableAt(std::size_t position) {
    // Walks the entries and counts, since a position is not a key: position 2 is the third entry,
    // and one past the end gives nullptr.
    std::size_t at = 0;
    for (const auto& e : PlayerData::UsableSkills())
        if (at++ == position) return e.value;
    return nullptr;
}

}  // namespace

// ---- engine callbacks ----------------------------------------------------------------------

void SkillPanelManager::Start() {
    SkillInfoPush();
    ShowUsableSkills();
    ShowskillPointsButton();
    StartRoutine(ShowUsableIcon());
    // The pictures set above may be empty at this point, so the loaders are started and a second
    // routine sets them again later.
    if (SkillIconsMissing()) {
        LoadMissingSkillIcons(*this);
        StartRoutine(ShowIconsWhenLoaded());
    }
}

// ---- operations ----------------------------------------------------------------------------

void SkillPanelManager::SkillInfoPush() {
    std::size_t i = 0;
    for (const auto& e : PlayerData::SkillList()) {
        // Skills and labels are paired by position; skills beyond the last name label are not
        // shown.
        if (i >= SkillName.size()) break;
        const SkillData& skill = *e.value;
        SetText(SkillName[i], skill.SkillName);
        if (i < SkillLevel.size()) SetText(SkillLevel[i], LevelText(skill));
        if (engine::Button* button = ButtonAround(SkillName[i])) {
            // Copied by value because the handler runs long after this loop's references are gone.
            const int skillId = skill.SkillId;
            button->SetPressHandler([this, skillId] {
                SkillId = skillId;
                actType = "1";
                ShowItemDetail(SkillId, actType);
            });
            SetIcon(button, IconOf(skillId));
        }
        ++i;
    }
}

// With 3 usable skills and 5 slots, slots 0 to 2 are filled and slots 3 and 4 are emptied and
// disabled. It runs again after each change of the usable skills, so it also has to clear what an
// earlier call wrote.
void SkillPanelManager::ShowUsableSkills() {
    const std::size_t usable = PlayerData::UsableSkills().Size();
    for (std::size_t i = 0; i < UsableSkill.size(); ++i) {
        engine::Button* slot = UsableSkill[i];
        engine::Label* name = i < UsableSkillsName.size() ? UsableSkillsName[i] : nullptr;
        engine::Label* level = i < UsableSkillsLevel.size() ? UsableSkillsLevel[i] : nullptr;
        if (i < usable) {
            const SkillPtr skill = UsableAt(i);
            slot->SetInteractable(true);
            SetText(name, skill->SkillName);
            SetText(level, LevelText(*skill));
            // Looked up when tapped: the slot opens whichever skill holds its place then.
            slot->SetPressHandler([this, i] {
                // Null when the usable skills have become fewer since this handler was set; the
                // tap then does nothing.
                const SkillPtr now = UsableAt(i);
                if (!now) return;
                SkillId = now->SkillId;
                actType = "2";
                ShowItemDetail(SkillId, actType);
            });
        } else {
            slot->SetInteractable(false);
            SetText(name, "");
            SetText(level, "");
        }
    }
    StartRoutine(ShowUsableIcon());
}

// The co_return makes this a coroutine although it never waits, so it must be started with
// StartRoutine() to have an effect. Slots without a skill get the empty-slot icon.
engine::Routine SkillPanelManager::ShowUsableIcon() {
    for (std::size_t i = 0; i < UsableSkill.size(); ++i) {
        const SkillPtr skill = UsableAt(i);
        SetIcon(UsableSkill[i], skill ? IconOf(skill->SkillId) : GlobalData::UnUsableSkillIcon());
    }
    co_return;
}

engine::Routine SkillPanelManager::ShowIconsWhenLoaded() {
    // A picture that fails to load is logged by its loader; two seconds of frames is ample for the
    // rest, which complete one a frame.
    for (int frame = 0; frame < 120 && SkillIconsMissing(); ++frame)
        co_await engine::NextFrame();
    // Reached both when all icons are in and when the 120 frames have run out, so one failed
    // picture does not keep the others from showing.
    ShowAllIcons();
}

// Sets pictures only and leaves texts and press handlers alone. It pairs skills with labels in the
// same order as SkillInfoPush().
void SkillPanelManager::ShowAllIcons() {
    std::size_t i = 0;
    for (const auto& e : PlayerData::SkillList()) {
        if (i >= SkillName.size()) break;
        SetIcon(ButtonAround(SkillName[i++]), IconOf(e.value->SkillId));
    }
    StartRoutine(ShowUsableIcon());
    // The detail picture is touched only while the panel is open on a chosen skill; SkillId is 0
    // until the first tap.
    if (SkillDetail && SkillDetail->IsShown() && SkillId != 0) SetIcon(DetailSkillIcon, IconOf(SkillId));
}

void SkillPanelManager::ShowskillPointsButton() {
    SetText(skillPointsButton, engine::Format(" 剩余可用点数：{0}", PlayerData::RemainingSkillPoints()));
}

// The record changes first, and the detail panel and points label are then read from it again, so
// they show the new level and the points really left.
void SkillPanelManager::UpdateSkill() {
    PlayerData::UpdateUserSkill(SkillId, "1");
    PlayerData::SavePlayerData();
    ShowItemDetail(SkillId, actType);
    ShowskillPointsButton();
}

// The slots are filled anew because the skill at each position may have changed. The detail panel
// closes, as its act button was labelled for the state before the press.
void SkillPanelManager::UpdateUsableSkill() {
    PlayerData::UpdateUsableSkill(SkillId, actType);
    PlayerData::SavePlayerData();
    ShowUsableSkills();
    if (SkillDetail) SkillDetail->Hide();
}

// Only hides the panel: SkillId and actType keep the last choice.
void SkillPanelManager::CloseSkillDetail() {
    if (SkillDetail) SkillDetail->Hide();
}

engine::Button* SkillPanelManager::ActButton() const {
    return ButtonAround(actButton);
}

// ---- detail --------------------------------------------------------------------------------

void SkillPanelManager::ShowItemDetail(int skillId, const std::string& acttype) {
    // Looks in the hero's whole list, so it serves taps from the list and from the slots alike. An
    // id that is not there throws before the panel is shown or any text is changed.
    SkillPtr shown;
    for (const auto& e : PlayerData::SkillList())
        if (e.value && e.value->SkillId == skillId) shown = e.value;
    if (!shown)
        throw engine::DataError("SkillPanelManager: the hero has no skill " + std::to_string(skillId));
    if (SkillDetail) SkillDetail->Show();
    const SkillData& s = *shown;
    // Either row may be null. At level 3 these are the rows of levels 3 and 4; without a row for 4
    // the upgrade text is left out, and without one for 3 the effect, cost and cooldown stay
    // blank.
    const LevelEffect* cur = SkillManager::LevelRow(s, s.CurrentSkillLevel);
    const LevelEffect* next = SkillManager::LevelRow(s, s.CurrentSkillLevel + 1);

    // Any value other than "1" labels the button for taking the skill off. It is disabled for
    // skills of type "2" and for skills still at level 0.
    SetText(actButton, acttype == "1" ? "装备" : "卸下");
    if (engine::Button* act = ActButton())
        act->SetInteractable(s.SkillType != "2" && s.CurrentSkillLevel != 0);
    // Checked before the upgrade button is set, so when UpdateSkill() uses up the last point, its
    // own call to this method already disables the button.
    if (PlayerData::RemainingSkillPoints() == 0) pointsExhausted_ = true;
    // A skill at its highest level has no level to learn: the rule keeps the point, and the button
    // says so by being disabled.
    if (upgradeButton)
        upgradeButton->SetInteractable(!pointsExhausted_ && s.CurrentSkillLevel < s.MaximumLevelSkills);

    std::string effect, cost, cooldown;
    if (cur) {
        effect = cur->SkillDescription();
        cost = engine::Format("{0}", cur->SkillCost());
        cooldown = engine::Format("{0} ", cur->SkillCooldownTime());
    }
    const std::string upgrade = next ? "\n\n升级效果：" + next->SkillDescription() + " " : std::string();

    SetText(DetailSkillLevel, LevelText(s));
    SetText(DetailSkillName, s.SkillName);
    SetText(DetailSkillCost, "技能消耗：" + cost + "\n冷却时间：" + cooldown);
    SetText(DetailSkillDescription, s.SkillDescription);
    SetIcon(DetailSkillIcon, IconOf(s.SkillId));
    SetText(DetailSkillDesc, "技能效果：" + effect + upgrade);
}

// The strings are the names by which a layout binds controls and buttons, so they have to stay in
// step with the layouts when a member is renamed. ShowUsableIcon() is not offered as an operation;
// the screen starts it itself.
void SkillPanelManager::Register() {
    engine::BehaviourRegistry::Global()
        .Add<SkillPanelManager>("SkillPanelManager")
        .Field("SkillName", &SkillPanelManager::SkillName)
        .Field("SkillLevel", &SkillPanelManager::SkillLevel)
        .Field("UsableSkill", &SkillPanelManager::UsableSkill)
        .Field("UsableSkillsName", &SkillPanelManager::UsableSkillsName)
        .Field("UsableSkillsLevel", &SkillPanelManager::UsableSkillsLevel)
        .Field("skillPointsButton", &SkillPanelManager::skillPointsButton)
        .Field("upgradeButton", &SkillPanelManager::upgradeButton)
        .Field("actButton", &SkillPanelManager::actButton)
        .Field("DetailSkillName", &SkillPanelManager::DetailSkillName)
        .Field("DetailSkillLevel", &SkillPanelManager::DetailSkillLevel)
        .Field("DetailSkillCost", &SkillPanelManager::DetailSkillCost)
        .Field("DetailSkillDescription", &SkillPanelManager::DetailSkillDescription)
        .Field("DetailSkillDesc", &SkillPanelManager::DetailSkillDesc)
        .Field("DetailSkillIcon", &SkillPanelManager::DetailSkillIcon)
        .Field("SkillDetail", &SkillPanelManager::SkillDetail)
        .Op("SkillInfoPush", &SkillPanelManager::SkillInfoPush)
        .Op("ShowUsableSkills", &SkillPanelManager::ShowUsableSkills)
        .Op("ShowskillPointsButton", &SkillPanelManager::ShowskillPointsButton)
        .Op("UpdateSkill", &SkillPanelManager::UpdateSkill)
        .Op("UpdateUsableSkill", &SkillPanelManager::UpdateUsableSkill)
        .Op("CloseSkillDetail", &SkillPanelManager::CloseSkillDetail);
}

}  // namespace screens
