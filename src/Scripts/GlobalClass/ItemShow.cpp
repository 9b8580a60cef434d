/*
 * Builds the text an item panel shows. ShowItemDetail looks the id up in GlobalData's current item
 * list, finds out the item's class by casts and hands it to the potion or the equipment text. The
 * result depends on GlobalData twice: the current list decides which items can be found, and the
 * panel type decides which price equipment shows. An id that is not found, or an item of no known
 * kind, gives an empty text and a log line.
 */
#include "Scripts/GlobalClass/ItemShow.h"

#include <optional>

#include "Engine/Log.h"
#include "Engine/Records.h"
#include "Engine/Text.h"
#include "Scripts/GlobalClass/ConsoleGlue.h"
#include "Scripts/GlobalClass/GlobalData.h"
#include "Scripts/GlobalClass/Item.h"
#include "Scripts/GlobalClass/ItemManager.h"
#include "Scripts/GlobalClass/ShopRules.h"

namespace {

// Only restore values above zero are printed, so a potion that restores 50 life and nothing else
// gets its name, its level and one restore entry. An unset name leaves the first line empty.
std::string PotionText(const Potion& potion) {
    std::string text = potion.itemName.value_or("") + "\n";
    text += engine::Format("等级：{0}\n", potion.itemLevel);
    // The restore lines run on without line breaks, as the panel has always shown them.
    if (potion.healthRestoreAmount > 0) text += engine::Format("回复生命：{0}", potion.healthRestoreAmount);
    if (potion.magicRestoreAmount > 0) text += engine::Format("回复魔法：{0}", potion.magicRestoreAmount);
    if (potion.healthRestoreEfficiency > 0)
        text += engine::Format("回复生命量比率：{0}", potion.healthRestoreEfficiency);
    if (potion.magicRestoreEfficiency > 0)
        text += engine::Format("回复魔法量比率：{0}", potion.magicRestoreEfficiency);
    return text;
}

// Exactly one of weapon and armor is expected to be set, and it points at the same object as item:
// when weapon is null, armor is read.
std::string EquipmentText(const Equipment& item, const Weapon* weapon, const Armor* armor) {
    const std::string_view colour = ItemShow::GradeColor(item.equipmentGrade);
    std::string text;
    text.append("<color=").append(colour).append(">").append(item.itemName.value_or(""));
    text.append("</color=").append(colour).append(">\n");
    text += engine::Format("等级：{0}\n", item.itemLevel);
    text += engine::Format("需求等级：{0}\n", item.requiredLevel);
    // A type number missing from ItemManager's table still gets its line, with the name left
    // blank.
    const std::optional<std::string_view> typeName = weapon ? ItemManager::WeaponTypeName(weapon->WeaponType)
                                                            : ItemManager::ArmorTypeName(armor->ArmorType);
    text.append("类型：").append(typeName.value_or("")).append("\n");
    text += engine::Format("耐久：{0}/{1}\n", item.itemCurrentDurability, item.itemDurability);
    if (weapon) {
        text += engine::Format("攻击速度：{0}\n", weapon->attackSpeed);
        // Weapons carry no magic damage, so there is no magic line.
        if (weapon->physicalMaxattack > 0)
            text +=
                engine::Format("物理攻击：{0} - {1}\n", weapon->physicalMinattack, weapon->physicalMaxattack);
    } else {
        text += engine::Format("防御：{0} - {1}\n", armor->ArmorMinDefense, armor->ArmorMaxDefense);
        text += engine::Format("格挡：{0}%\n", armor->ArmorBlock);
    }
    text += engine::Format("凹槽数量：{0}\n", item.Socket);
    if (item.requiredStrength > 0) text += engine::Format("需求力量：{0}\n", item.requiredStrength);
    if (item.requiredDexterity > 0) text += engine::Format("需求敏捷：{0}\n", item.requiredDexterity);
    if (item.requiredEnergy > 0) text += engine::Format("需求精力：{0}\n", item.requiredEnergy);
    for (const auto& e : item.EquipmentAffixes) {
        const EquipmentAffix& affix = e.value;
        text += engine::Format("<color=orange>-{0}：[{1}]+{2}</color>\n", affix.AffixName.value_or(""),
                               affix.AffixTypeDesc.value_or(""), affix.CurrentLowerValue);
    }
    // The backpack is where items are sold, so it shows what a sale brings.
    const bool backpack = GlobalData::PanelType() == "0";
    // Panels of another type show the stored itemPrice as it is.
    text +=
        engine::Format("售价：{0}\n", backpack ? GlobalClass::ShopRules::SalePrice(item) : item.itemPrice);
    return text;
}

}  // namespace

// Grade 1 and every number not listed fall to white.
std::string_view ItemShow::GradeColor(int equipmentGrade) {
    switch (equipmentGrade) {
        case 0:
            return "grey";
        case 2:
            return "blue";
        case 3:
            return "orange";
        default:
            return "white";
    }
}

std::string ItemShow::ShowItemDetail(const platform::Guid& itemId) {
    const Item* found = nullptr;
    // Entries without an item are skipped, and the search ends at the first match. The raw pointer
    // only borrows the item; the list's own pointer keeps it alive.
    for (const auto& e : GlobalData::CurrentItem()) {
        if (e.value && e.value->itemId == itemId) {
            found = e.value.get();
            break;
        }
    }
    if (!found) {
        // The screens only ask for items they list; another id has no text.
        engine::Log::Info("ItemShow.ShowItemDetail: the panel's list holds no item " + itemId.ToString());
        return {};
    }
    if (const auto* potion = dynamic_cast<const Potion*>(found)) return PotionText(*potion);
    // A plain Equipment, like those put into a new hero's empty slots, is neither weapon nor
    // armour, so it gets no text.
    const auto* weapon = dynamic_cast<const Weapon*>(found);
    const auto* armor = dynamic_cast<const Armor*>(found);
    if (weapon || armor) return EquipmentText(static_cast<const Equipment&>(*found), weapon, armor);
    engine::Log::Info("物品类型未找到!");
    return {};
}

void ItemShow::RegisterConsole() {
    engine::RecordRegistry::Global()
        .Add("ItemShow")
        .View([] { return platform::Json::object(); })
        .Op("ShowItemDetail", &ItemShow::ShowItemDetail);
}
