/*
 * Copies the hero's figures from PlayerData into labels, and passes presses for equipment, points
 * and area back to it. FixedUpdate repeats Refresh, so an operation can change the data and leave
 * those labels to the next step. The point buttons, area buttons and long details text are not
 * part of Refresh and need their own methods called after a change. index remembers the equipment
 * position last pressed, so EquipmentRefresh has to run before UpdateEquipment has anything to act
 * on.
 */
#include "Screens/PlayerInfo.h"

#include "Engine/BehaviourRegistry.h"
#include "Engine/Log.h"
#include "Engine/Numbers.h"
#include "Engine/Text.h"
#include "Game/ItemShow.h"
#include "Game/MapData.h"
#include "Game/PlayerData.h"
#include "Screens/ScreenWrites.h"
#include "Screens/TabLook.h"

namespace screens {

using engine::FormatNumber;
using engine::TruncateToInt;
using GlobalClass::MapData;
using GlobalClass::PlayerData;

namespace {

void ShowNumber(engine::Label* label, float value) {
    if (label) SetTextIfChanged(label, FormatNumber(value));
}

// Whole numbers have their own overload because a float cannot hold every integer above 16777216,
// so a large count could show wrong last digits.
void ShowNumber(engine::Label* label, int value) {
    if (label) SetTextIfChanged(label, FormatNumber(value));
}

// Fractions are cut off, not rounded: 3.9 to 7.8 reads 3-7.
std::string Range(float low, float high) {
    return engine::Format("{0}-{1}", TruncateToInt(low), TruncateToInt(high));
}

}  // namespace

// ---- engine callbacks ----------------------------------------------------------------------

void PlayerInfo::Start() {
    Refresh();
    RefreshPoint();
    RefreshAreaButtion();
    // No position is chosen yet, so UpdateEquipment does nothing until one is pressed.
    index = -1;
    // The tab of the panel the layout opens on.
    const engine::Panel* panels[] = {equipmentPanel, propertyPanel, detailsPanel};
    for (std::ptrdiff_t i = 0; i < 3; ++i)
        if (panels[i] && panels[i]->IsShown()) LookChosenAt(tabButtons, i);
}

void PlayerInfo::FixedUpdate() {
    Refresh();
}

// ---- refreshes -------------------------------------------------------------------------------

void PlayerInfo::Refresh() {
    ShowNumber(userLevel, PlayerData::Level());
    SetTextIfChanged(userStamina, FormatNumber(PlayerData::Force()) + "/300");
    SetTextIfChanged(userSliderTexts,
                     engine::Format("{0}/{1}", PlayerData::CurrentExp(), PlayerData::RequiredExp()));
    if (userSlider) {
        // Converted before dividing: 150 of 600 gives 0.25, where a division of whole numbers
        // would give 0.
        const float fraction =
            static_cast<float>(PlayerData::CurrentExp()) / static_cast<float>(PlayerData::RequiredExp());
        if (userSlider->Value() != fraction) userSlider->SetValue(fraction);
    }
    ShowNumber(userDiamonds, PlayerData::Diamonds());
    ShowNumber(userCoins, PlayerData::Coins());

    const auto& slots = PlayerData::SlotList();
    auto& equipped = PlayerData::EquippedItems();
    for (std::size_t i = 0; i < equipmentsText.size(); ++i) {
        if (!equipmentsText[i]) continue;
        // Slots and equipped items are both keyed by the label's position written as text, so
        // label 3 shows the slot and the item under "3".
        const std::string key = std::to_string(i);
        const auto* slot = slots.Find(key);
        const auto* item = equipped.Find(key);
        scratch_.assign(slot ? slot->SoltName : std::string()).append("：");
        // A missing entry, a null item and an item without a name all show as empty.
        if (item && *item && (*item)->itemName) {
            scratch_.append(*(*item)->itemName);
        } else {
            scratch_.append("空");
        }
        SetTextIfChanged(equipmentsText[i], scratch_);
    }

    ShowNumber(userStrength, PlayerData::Strength());
    ShowNumber(userDexterity, PlayerData::Dexterity());
    ShowNumber(userVitality, PlayerData::Vitality());
    ShowNumber(userEnergy, PlayerData::Energy());
    ShowNumber(userLife, PlayerData::Life());
    ShowNumber(userMana, PlayerData::Mana());
    ShowNumber(userRemainingPoints, PlayerData::RemainingAttributePoints());
    const auto& d = PlayerData::PlayerDetails();
    if (userLeftHandInjury) SetTextIfChanged(userLeftHandInjury, Range(d.LeftMinAttack, d.LeftMaxAttack));
    if (userRightHandInjury) {
        // -1 marks an off hand that holds no weapon.
        const bool none = d.RightMinAttack == -1 || d.RightMaxAttack == -1;
        // Without this case the mark itself would be printed, as -1--1.
        SetTextIfChanged(userRightHandInjury,
                         none ? std::string() : Range(d.RightMinAttack, d.RightMaxAttack));
    }
    if (userAR) SetTextIfChanged(userAR, engine::Format("{0}", TruncateToInt(d.AttackRating)));
    if (userDef) SetTextIfChanged(userDef, engine::Format("{0}", TruncateToInt(d.ArmorClass)));
}

// Has to follow whatever spends or returns points. One point left enables all the buttons, and
// none left disables them all.
void PlayerInfo::RefreshPoint() {
    const bool left = PlayerData::RemainingAttributePoints() > 0;
    for (engine::Button* button : addPointsButton)
        SetInteractableIfChanged(button, left);
}

void PlayerInfo::RefreshAreaButtion() {
    // AllowArea works as a count from the first button: with 2, buttons 0 and 1 are shown and the
    // rest hidden.
    for (std::size_t i = 0; i < areaButtion.size(); ++i)
        areaButtion[i]->SetShown(static_cast<int>(i) < PlayerData::AllowArea());
}

// ---- operations ------------------------------------------------------------------------------

void PlayerInfo::PlayerInfoPanelChange(int tab) {
    // Tabs count from 1. Another number is refused before a panel is touched, so the open one
    // stays.
    if (tab < 1 || tab > 3) {
        engine::Log::Info("选择越界！！！");
        return;
    }
    equipmentPanel->SetShown(tab == 1);
    propertyPanel->SetShown(tab == 2);
    detailsPanel->SetShown(tab == 3);
    LookChosenAt(tabButtons, tab - 1);
    // The details are written when their tab is opened and then stand still; choosing the tab
    // again brings them up to date.
    if (tab == 3) GetPlayerDetails();
}

void PlayerInfo::EquipmentRefresh(int i) {
    // An empty position is remembered too. Its description is cleared, and UpdateEquipment then
    // stops at its own test for an item.
    index = i;
    const auto* item = PlayerData::EquippedItems().Find(std::to_string(i));
    // The description is looked up in the item panel's list, which holds the equipped items once the
    // equipment tab has been chosen.
    Equipmenttext->SetText(item && *item ? ItemShow::ShowItemDetail((*item)->itemId) : std::string());
}

void PlayerInfo::UpdateEquipment() {
    if (index < 0) return;
    const auto* item = PlayerData::EquippedItems().Find(std::to_string(index));
    if (!item || !*item) return;
    PlayerData::UpdateEquipment((*item)->itemId, "2", std::to_string(index));
    // The position is looked up again because the call above may have changed what it holds, and
    // the description has to follow.
    EquipmentRefresh(index);
}

void PlayerInfo::UpdatePlayerPoint(std::string type) {
    // Entries 1 to 4 stand for str, dex, vit and ene, and entry 0 for none of them. A point is
    // spent only if its button exists: with 3 entries str and dex work, while vit and ene are
    // ignored.
    const auto has = [this](std::size_t entry) { return entry < addPointsButton.size(); };
    if (type == "str") {
        if (has(1)) PlayerData::SetStrength();
    } else if (type == "dex") {
        if (has(2)) PlayerData::SetDexterity();
    } else if (type == "vit") {
        if (has(3)) PlayerData::SetVitality();
    } else if (type == "ene") {
        if (has(4)) PlayerData::SetEnergy();
    }
    // Reached for an unknown type as well, which saves without spending anything.
    PlayerData::SavePlayerData();
    // Spending the last point disables the buttons here, since Refresh would not.
    RefreshPoint();
}

void PlayerInfo::ReProperty() {
    PlayerData::RefreshProperty();
    // Comes after the reset; calculated before it, the advanced values would still belong to the
    // old attributes.
    PlayerData::CalculateAdvancedAttributes();
    RefreshPoint();
}

void PlayerInfo::SetPlayerArea(int currentArea) {
    PlayerData::ChangeArea(currentArea);
    // Built from the area PlayerData holds after the change, not from the argument, so the map
    // list matches the hero's area.
    MapData::AreaMapListCreate(PlayerData::CurrentArea());
    PlayerData::SavePlayerData();
}

void PlayerInfo::GetPlayerDetails() {
    const auto& d = PlayerData::PlayerDetails();
    std::string text;
    // Appends one formatted line to the shared text. It takes as many values as its pattern has
    // places, one for most lines and two for an attack range.
    const auto line = [&text](const char* pattern, auto... values) {
        engine::FormatPieces([&text](std::string_view piece) { text.append(piece); }, pattern, values...);
    };
    line("生　　命：{0}\n", PlayerData::Life());
    line("法　　力：{0}\n", PlayerData::Mana());
    line("力　　量：{0}\n", PlayerData::Strength());
    line("敏　　捷：{0}\n", PlayerData::Dexterity());
    line("体　　力：{0}\n", PlayerData::Vitality());
    line("能　　量：{0}\n", PlayerData::Energy());
    // Attack ranges are cut to whole numbers as in Refresh, while values such as the attack
    // rating, cut there, are passed on unchanged here.
    line("主手攻击：{0} - {1}\n", TruncateToInt(d.LeftMinAttack), TruncateToInt(d.LeftMaxAttack));
    line("左手攻速：{0}\n", d.LefthandSpeed);
    line("副手攻击：{0} - {1}\n", TruncateToInt(d.RightMinAttack), TruncateToInt(d.RightMaxAttack));
    line("右手攻速：{0}\n", d.RighthandSpeed);
    line("命　　中：{0}\n", d.AttackRating);
    line("躲　　闪：{0}\n", d.EvasionAttribute);
    line("护　　甲：{0}\n", d.ArmorClass);
    line("格　　挡：{0}%\n", d.CharBlock);
    line("自然抗性：{0}\n", d.NaturalResistance);
    line("火焰抗性：{0}\n", d.FireResistance);
    line("冰霜抗性：{0}\n", d.FrostResistance);
    line("闪电抗性：{0}\n", d.LightningResistance);
    line("物伤减少：{0}\n", d.CharPDR);
    line("法伤减少：{0}\n", d.CharMDR);
    line("反　　伤：{0}\n", d.CharATD);
    line("暴击机率：{0}\n", d.CriticalHitRate);
    line("暴击伤害：{0}\n", d.CriticalHitDamage);
    line("吸　　血：{0}\n", d.LifeStealRate);
    line("吸　　蓝：{0}\n", d.ManaStealRate);
    line("额外金币：{0}\n", d.CharBGD);
    line("额外装备：{0}\n", d.CharBMID);
    // The text is handed over whole, so the next call starts again from an empty string.
    userDetails->SetText(std::move(text));
}

// Labels marked false may be absent from the layout, which is why Refresh tests them before
// writing. A new optional label needs the same test.
void PlayerInfo::Register() {
    engine::BehaviourRegistry::Global()
        .Add<PlayerInfo>("PlayerInfo")
        .Field("userLevel", &PlayerInfo::userLevel)
        .Field("userStamina", &PlayerInfo::userStamina)
        .Field("userSliderTexts", &PlayerInfo::userSliderTexts)
        .Field("userSlider", &PlayerInfo::userSlider)
        .Field("userDiamonds", &PlayerInfo::userDiamonds)
        .Field("userCoins", &PlayerInfo::userCoins)
        .Field("equipmentsText", &PlayerInfo::equipmentsText)
        .Field("Equipmenttext", &PlayerInfo::Equipmenttext)
        .Field("equipmentPanel", &PlayerInfo::equipmentPanel)
        .Field("propertyPanel", &PlayerInfo::propertyPanel)
        .Field("detailsPanel", &PlayerInfo::detailsPanel)
        .Field("userStrength", &PlayerInfo::userStrength, false)
        .Field("userDexterity", &PlayerInfo::userDexterity, false)
        .Field("userVitality", &PlayerInfo::userVitality, false)
        .Field("userEnergy", &PlayerInfo::userEnergy, false)
        .Field("userLife", &PlayerInfo::userLife, false)
        .Field("userMana", &PlayerInfo::userMana, false)
        .Field("userRemainingPoints", &PlayerInfo::userRemainingPoints, false)
        .Field("userLeftHandInjury", &PlayerInfo::userLeftHandInjury, false)
        .Field("userRightHandInjury", &PlayerInfo::userRightHandInjury, false)
        .Field("userAR", &PlayerInfo::userAR, false)
        .Field("userDef", &PlayerInfo::userDef, false)
        .Field("userDetails", &PlayerInfo::userDetails)
        .Field("areaButtion", &PlayerInfo::areaButtion)
        .Field("addPointsButton", &PlayerInfo::addPointsButton)
        .Field("tabButtons", &PlayerInfo::tabButtons, false)
        .Op("PlayerInfoPanelChange", &PlayerInfo::PlayerInfoPanelChange)
        .Op("EquipmentRefresh", &PlayerInfo::EquipmentRefresh)
        .Op("UpdateEquipment", &PlayerInfo::UpdateEquipment)
        .Op("UpdatePlayerPoint", &PlayerInfo::UpdatePlayerPoint)
        .Op("ReProperty", &PlayerInfo::ReProperty)
        .Op("SetPlayerArea", &PlayerInfo::SetPlayerArea)
        .Op("RefreshPoint", &PlayerInfo::RefreshPoint)
        .Op("RefreshAreaButtion", &PlayerInfo::RefreshAreaButtion)
        .Op("Refresh", &PlayerInfo::Refresh)
        .Op("GetPlayerDetails", &PlayerInfo::GetPlayerDetails);
}

}  // namespace screens
