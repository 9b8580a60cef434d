/*
 * Builds the rich-text strings that describe an item: a full description, a one-line list entry
 * and a comparison with the piece worn in the same slot. ShowItemDetail finds its item by id in
 * the list GlobalData holds and hands it to the potion or the equipment writer, while EntryDetail
 * and CompareWithWorn work on the item they are given. The kind of item is decided by
 * dynamic_cast, and GradeColor supplies the colour word for equipment. Nothing is kept between
 * calls: a text follows from the item, the worn equipment, the panel type and the sale rule.
 */
#include "Game/ItemShow.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "Engine/Log.h"
#include "Engine/Records.h"
#include "Engine/Text.h"
#include "Game/ConsoleGlue.h"
#include "Game/GlobalData.h"
#include "Game/ItemManager.h"
#include "Game/PlayerData.h"
#include "Game/ShopRules.h"
#include "Model/Item.h"

namespace {

// A number as a filled-in pattern writes it. The texts are made at every tap on an entry, so they
// are put together piece by piece rather than through patterns.
template <class T>
void Add(std::string& text, T number) {
    text.append(engine::FormatNumber(number));
}

// Name and level are written in any case, a missing name as an empty first line. Each restore
// amount or ratio appears only when it is above zero, so a potion that restores life alone has no
// magic entry. Unlike equipment, the text has no colour tags and no price.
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

// At least one of `weapon` and `armor` must be non-null: without a weapon the armour pointer is
// dereferenced unchecked. Both point at the same object as `item`, already cast, so the fields of
// the derived type can be read without casting again.
std::string EquipmentText(const Equipment& item, const Weapon* weapon, const Armor* armor) {
    const std::string_view colour = ItemShow::GradeColor(item.equipmentGrade);
    std::string text;
    text.reserve(512);
    // The closing tag repeats the colour word, so a blue item's name stands between <color=blue>
    // and </color=blue>.
    text.append("<color=").append(colour).append(">").append(item.itemName.value_or(""));
    text.append("</color=").append(colour).append(">\n");
    text.append("等级：");
    Add(text, item.itemLevel);
    text.append("\n需求等级：");
    Add(text, item.requiredLevel);
    text.append("\n");
    // A type number without a name gives an empty optional, which leaves the rest of the line
    // blank instead of failing.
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
            // The line hangs on the maximum alone: a weapon with a maximum of 0 shows no damage
            // line, whatever its minimum is.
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
    // Requirements of zero are left out, so an item that asks only for strength shows one
    // requirement line besides the level.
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
    // One line per affix, in the item's own order and without merging equal ones; CompareWithWorn
    // is where they are summed.
    for (const auto& e : item.EquipmentAffixes) {
        const EquipmentAffix& affix = e.value;
        text.append("<color=orange>-").append(affix.AffixName.value_or(""));
        text.append("：[").append(affix.AffixTypeDesc.value_or("")).append("]+");
        Add(text, affix.CurrentLowerValue);
        text.append("</color>\n");
    }
    // The backpack is where items are sold, so it shows what a sale brings.
    const bool backpack = GlobalData::PanelType() == "0";
    // The panel type decides which price is shown here, whereas EntryDetail takes the same choice
    // as a parameter. The two must agree for an entry and its description to show the same number.
    text.append("售价：");
    Add(text, backpack ? GlobalClass::ShopRules::SalePrice(item) : item.itemPrice);
    text.append("\n");
    return text;
}

// Only equipment with a non-zero itemType takes its grade's colour. Potions, other records and
// equipment of type 0 are white.
std::string_view EntryColor(const Item& item) {
    if (const auto* equipment = dynamic_cast<const Equipment*>(&item); equipment && item.itemType != 0)
        return ItemShow::GradeColor(equipment->equipmentGrade);
    return "white";
}

// The most specific kinds are tried first. A weapon or armour piece whose type number has no name
// still gets the general word for its kind, so the entry line never has a gap there.
std::string_view KindName(const Item& item) {
    if (const auto* weapon = dynamic_cast<const Weapon*>(&item))
        return ItemManager::WeaponTypeName(weapon->WeaponType).value_or("武器");
    if (const auto* armor = dynamic_cast<const Armor*>(&item))
        return ItemManager::ArmorTypeName(armor->ArmorType).value_or("护甲");
    if (dynamic_cast<const Potion*>(&item)) return "药水";
    return "物品";
}

// One compared number: `better` says which way a difference helps the hero.
enum class Better { Higher, Lower };

// Writes nothing when the numbers are equal, which is how CompareWithWorn can tell that two pieces
// match. For 12 against a worn 10 the line says +2, green under Better::Higher and red under
// Better::Lower.
void CompareLine(std::string& text, std::string_view label, float mine, float worn, Better better) {
    if (mine == worn) return;
    const float difference = mine - worn;
    const bool good = better == Better::Higher ? difference > 0 : difference < 0;
    const std::string_view colour = good ? "green" : "red";
    text.append("<color=").append(colour).append(">").append(label).append(" ");
    // Only the plus has to be added by hand; a negative number brings its own sign.
    if (difference > 0) text.append("+");
    text.append(engine::FormatNumber(difference));
    text.append("</color=").append(colour).append(">\n");
}

// The affixes' values summed by what they give, in the order they first appear.
std::vector<std::pair<std::string, float>> AffixTotals(const Equipment& item) {
    std::vector<std::pair<std::string, float>> totals;
    for (const auto& e : item.EquipmentAffixes) {
        // Affixes are grouped by their description text, so two with the same text and values 3
        // and 5 become one total of 8. Affixes without a description share one entry.
        const std::string what = e.value.AffixTypeDesc.value_or("");
        auto it = std::find_if(totals.begin(), totals.end(), [&](const auto& t) { return t.first == what; });
        if (it == totals.end())
            totals.emplace_back(what, e.value.CurrentLowerValue);
        else
            it->second += e.value.CurrentLowerValue;
    }
    return totals;
}

// An effect the other piece lacks counts as 0, so the whole value of an unmatched affix shows up
// as the difference.
float TotalOf(const std::vector<std::pair<std::string, float>>& totals, const std::string& what) {
    for (const auto& t : totals)
        if (t.first == what) return t.second;
    return 0;
}

}  // namespace

// The colour is worked out once and used for both the opening and the closing tag. The lock marker
// stands before it with a red tag pair of its own, so the item's colour does not reach it.
std::string ItemShow::EntryDetail(const Item& item, bool backpack) {
    const std::string_view colour = EntryColor(item);
    std::string text;
    text.reserve(64);
    if (item.itemLocked) text.append("<color=red>[锁]</color=red> ");
    text.append("<color=").append(colour).append(">");
    Add(text, item.itemLevel);
    text.append("级 ").append(KindName(item)).append(" ");
    Add(text, backpack ? GlobalClass::ShopRules::SalePrice(item) : item.itemPrice);
    text.append("金</color=").append(colour).append(">");
    return text;
}

// Works down from the cases that need no comparison to the line-by-line one: not equipment, no
// slot, nothing worn, the same piece, then two different pieces. The order matters, since each
// test makes the pointers used by the next ones valid.
std::string ItemShow::CompareWithWorn(const Item& item) {
    const auto* mine = dynamic_cast<const Equipment*>(&item);
    if (!mine) return {};
    // The slot equipping would choose; a plain armour piece has none of its own.
    const std::optional<std::string> slot = GlobalClass::PlayerData::EquipmentSlotFor(*mine, "-1");
    // "-1" is the fallback handed in above, so getting it back means that the piece names no slot
    // itself. It has to be caught here, before it is used as a key into the worn items.
    if (!slot || *slot == "-1") return {};
    const std::shared_ptr<Equipment>* worn = GlobalClass::PlayerData::EquippedItems().Find(*slot);
    // A slot counts as empty in three ways: no entry, an entry with a null pointer, or a record of
    // level 0. The pointer tests must come first because the level is read through them.
    if (!worn || !*worn || (*worn)->itemLevel == 0) return "对比：未装备\n";
    const Equipment& other = **worn;
    // The worn piece itself is recognised by id. Without this test it would be compared with
    // itself and reported as equal in everything.
    if (other.itemId == mine->itemId) return "已装备\n";
    std::string text = "对比已装备：\n";
    // The length of the heading is remembered so that the end of the method can see whether any
    // line was added after it.
    const std::size_t header = text.size();
    const auto* myWeapon = dynamic_cast<const Weapon*>(mine);
    const auto* wornWeapon = dynamic_cast<const Weapon*>(&other);
    // Kind-specific numbers are compared only when both pieces are of that kind. For attack speed
    // the smaller number is the better one.
    if (myWeapon && wornWeapon) {
        CompareLine(text, "攻击速度", myWeapon->attackSpeed, wornWeapon->attackSpeed, Better::Lower);
        CompareLine(text, "最小攻击", static_cast<float>(myWeapon->physicalMinattack),
                    static_cast<float>(wornWeapon->physicalMinattack), Better::Higher);
        CompareLine(text, "最大攻击", static_cast<float>(myWeapon->physicalMaxattack),
                    static_cast<float>(wornWeapon->physicalMaxattack), Better::Higher);
    }
    const auto* myArmor = dynamic_cast<const Armor*>(mine);
    const auto* wornArmor = dynamic_cast<const Armor*>(&other);
    if (myArmor && wornArmor) {
        CompareLine(text, "最小防御", static_cast<float>(myArmor->ArmorMinDefense),
                    static_cast<float>(wornArmor->ArmorMinDefense), Better::Higher);
        CompareLine(text, "最大防御", static_cast<float>(myArmor->ArmorMaxDefense),
                    static_cast<float>(wornArmor->ArmorMaxDefense), Better::Higher);
        CompareLine(text, "格挡", myArmor->ArmorBlock, wornArmor->ArmorBlock, Better::Higher);
    }
    // This compares full durability, not what is left of it, so wear on either piece does not
    // change the result.
    CompareLine(text, "耐久", mine->itemDurability, other.itemDurability, Better::Higher);
    CompareLine(text, "凹槽数量", static_cast<float>(mine->Socket), static_cast<float>(other.Socket),
                Better::Higher);
    // For the four requirements less is better: a required level of 8 against a worn 10 shows -2
    // in green.
    CompareLine(text, "需求等级", static_cast<float>(mine->requiredLevel),
                static_cast<float>(other.requiredLevel), Better::Lower);
    CompareLine(text, "需求力量", static_cast<float>(mine->requiredStrength),
                static_cast<float>(other.requiredStrength), Better::Lower);
    CompareLine(text, "需求敏捷", static_cast<float>(mine->requiredDexterity),
                static_cast<float>(other.requiredDexterity), Better::Lower);
    CompareLine(text, "需求精力", static_cast<float>(mine->requiredEnergy),
                static_cast<float>(other.requiredEnergy), Better::Lower);
    const auto myAffixes = AffixTotals(*mine);
    const auto wornAffixes = AffixTotals(other);
    // The first pass covers every effect of the new piece, and the second adds those found only on
    // the worn one. An effect on both is therefore written once, in the first pass.
    for (const auto& [what, value] : myAffixes)
        CompareLine(text, what, value, TotalOf(wornAffixes, what), Better::Higher);
    for (const auto& worn : wornAffixes) {
        // Named, not a structured binding: not every compiler lets a lambda capture one.
        const auto& what = worn.first;
        if (std::none_of(myAffixes.begin(), myAffixes.end(), [&](const auto& t) { return t.first == what; }))
            CompareLine(text, what, 0, worn.second, Better::Higher);
    }
    if (text.size() == header) text.append("各项相同\n");
    return text;
}

// The words are string literals, so the views handed out stay valid for as long as the program
// runs and callers may hold them.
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
        // The list may hold null entries, so the pointer is tested before its id is read.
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
    // Either cast having succeeded proves that the record is equipment, so the static_cast needs
    // no check, and EquipmentText gets the non-null pointer it depends on.
    if (weapon || armor) return EquipmentText(static_cast<const Equipment&>(*found), weapon, armor);
    engine::Log::Info("物品类型未找到!");
    return {};
}

void ItemShow::RegisterConsole() {
    // The class has no state to show, so its console view is an empty object and only the
    // operation is of use.
    engine::RecordRegistry::Global()
        .Add("ItemShow")
        .View([] { return platform::Json::object(); })
        .Op("ShowItemDetail", &ItemShow::ShowItemDetail);
}
