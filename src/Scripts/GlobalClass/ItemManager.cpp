/*
 * Finds the printable name for the type numbers stored on weapons and armour. The two tables
 * repeat the values and names of ItemManager's enumerations, so a new enumerator needs a row here
 * too, or its lookup comes back empty.
 */
#include "Scripts/GlobalClass/ItemManager.h"

#include <utility>

namespace {
struct Named {
    int value;
    std::string_view name;
};

constexpr Named kWeaponNames[] = {{100, "斧头"}, {101, "弓"},     {102, "十字弓"}, {103, "匕首"},
                                  {104, "标枪"}, {105, "钉头锤"}, {106, "长棍"},   {107, "权杖"},
                                  {108, "长矛"}, {109, "法杖"},   {110, "剑"},     {111, "投掷武器"},
                                  {112, "手杖"}};
constexpr Named kArmorNames[] = {{200, "衣服"}, {201, "盾牌"}, {202, "头盔"}, {203, "手套"},
                                 {204, "鞋子"}, {205, "腰带"}, {206, "戒指"}, {207, "饰品"}};

// Tries the rows in order: 110 among the weapons gives 剑, while 200 gives nothing there, as it
// belongs to the armour table.
template <std::size_t N>
std::optional<std::string_view> Lookup(const Named (&table)[N], int value) {
    for (const Named& n : table)
        if (n.value == value) return n.name;
    return std::nullopt;
}
}  // namespace

std::optional<std::string_view> ItemManager::WeaponTypeName(int value) {
    return Lookup(kWeaponNames, value);
}

std::optional<std::string_view> ItemManager::ArmorTypeName(int value) {
    return Lookup(kArmorNames, value);
}

std::string_view ItemManager::EquipmentTypeName(EquipmentType type) {
    return type == EquipmentType::Weapon ? "Weapon" : "Armor";
}
