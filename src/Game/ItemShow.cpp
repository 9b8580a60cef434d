#include "Game/ItemShow.h"

#include <optional>

#include "Engine/Log.h"
#include "Engine/Records.h"
#include "Engine/Text.h"
#include "Game/ConsoleGlue.h"
#include "Game/GlobalData.h"
#include "Game/ItemManager.h"
#include "Game/ShopRules.h"
#include "Model/Item.h"

namespace {

// A number as a filled-in pattern writes it. The texts are made at every tap on an entry, so they
// are put together piece by piece rather than through patterns.
template <class T>
void Add(std::string& text, T number) {
    text.append(engine::FormatNumber(number));
}

std::string PotionText(const Potion& potion) {
    std::string text = potion.itemName.value_or("") + "\n";
    text.append("等级：");
    Add(text, potion.itemLevel);
    text.append("\n");
    // The restore lines run on without line breaks, as the panel has always shown them.
    if (potion.healthRestoreAmount > 0) {
        text.append("回复生命：");
        Add(text, potion.healthRestoreAmount);
    }
    if (potion.magicRestoreAmount > 0) {
        text.append("回复魔法：");
        Add(text, potion.magicRestoreAmount);
    }
    if (potion.healthRestoreEfficiency > 0) {
        text.append("回复生命量比率：");
        Add(text, potion.healthRestoreEfficiency);
    }
    if (potion.magicRestoreEfficiency > 0) {
        text.append("回复魔法量比率：");
        Add(text, potion.magicRestoreEfficiency);
    }
    return text;
}

std::string EquipmentText(const Equipment& item, const Weapon* weapon, const Armor* armor) {
    const std::string_view colour = ItemShow::GradeColor(item.equipmentGrade);
    std::string text;
    text.reserve(512);
    text.append("<color=").append(colour).append(">").append(item.itemName.value_or(""));
    text.append("</color=").append(colour).append(">\n");
    text.append("等级：");
    Add(text, item.itemLevel);
    text.append("\n需求等级：");
    Add(text, item.requiredLevel);
    text.append("\n");
    const std::optional<std::string_view> typeName = weapon ? ItemManager::WeaponTypeName(weapon->WeaponType)
                                                            : ItemManager::ArmorTypeName(armor->ArmorType);
    text.append("类型：").append(typeName.value_or("")).append("\n");
    text.append("耐久：");
    Add(text, item.itemCurrentDurability);
    text.append("/");
    Add(text, item.itemDurability);
    text.append("\n");
    if (weapon) {
        text.append("攻击速度：");
        Add(text, weapon->attackSpeed);
        text.append("\n");
        // Weapons carry no magic damage, so there is no magic line.
        if (weapon->physicalMaxattack > 0) {
            text.append("物理攻击：");
            Add(text, weapon->physicalMinattack);
            text.append(" - ");
            Add(text, weapon->physicalMaxattack);
            text.append("\n");
        }
    } else {
        text.append("防御：");
        Add(text, armor->ArmorMinDefense);
        text.append(" - ");
        Add(text, armor->ArmorMaxDefense);
        text.append("\n格挡：");
        Add(text, armor->ArmorBlock);
        text.append("%\n");
    }
    text.append("凹槽数量：");
    Add(text, item.Socket);
    text.append("\n");
    if (item.requiredStrength > 0) {
        text.append("需求力量：");
        Add(text, item.requiredStrength);
        text.append("\n");
    }
    if (item.requiredDexterity > 0) {
        text.append("需求敏捷：");
        Add(text, item.requiredDexterity);
        text.append("\n");
    }
    if (item.requiredEnergy > 0) {
        text.append("需求精力：");
        Add(text, item.requiredEnergy);
        text.append("\n");
    }
    for (const auto& e : item.EquipmentAffixes) {
        const EquipmentAffix& affix = e.value;
        text.append("<color=orange>-").append(affix.AffixName.value_or(""));
        text.append("：[").append(affix.AffixTypeDesc.value_or("")).append("]+");
        Add(text, affix.CurrentLowerValue);
        text.append("</color>\n");
    }
    // The backpack is where items are sold, so it shows what a sale brings.
    const bool backpack = GlobalData::PanelType() == "0";
    text.append("售价：");
    Add(text, backpack ? GlobalClass::ShopRules::SalePrice(item) : item.itemPrice);
    text.append("\n");
    return text;
}

}  // namespace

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
