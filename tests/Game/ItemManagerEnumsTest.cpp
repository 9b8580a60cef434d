// The item enumerations' enumerator names, which the item text prints.
#include <gtest/gtest.h>

#include "Game/ItemManager.h"

namespace {

// Weapon names are looked up by plain numbers from 100 to 112 and armour names from 200 to 207, so
// renumbering or respelling an entry fails here.
TEST(ItemManagerEnumsTest, EnumeratorNamesOfTypeValues) {
    struct Case {
        int value;
        const char* name;
    };
    for (const Case& c :
         {Case{100, "斧头"}, Case{101, "弓"}, Case{102, "十字弓"}, Case{103, "匕首"}, Case{104, "标枪"},
          Case{105, "钉头锤"}, Case{106, "长棍"}, Case{107, "权杖"}, Case{108, "长矛"}, Case{109, "法杖"},
          Case{110, "剑"}, Case{111, "投掷武器"}, Case{112, "手杖"}}) {
        SCOPED_TRACE(c.value);
        // The lookup returns an optional, and an empty one compares unequal to any name, so a
        // missing entry fails the check without being dereferenced.
        EXPECT_EQ(ItemManager::WeaponTypeName(c.value), c.name);
    }
    for (const Case& c : {Case{200, "衣服"}, Case{201, "盾牌"}, Case{202, "头盔"}, Case{203, "手套"},
                          Case{204, "鞋子"}, Case{205, "腰带"}, Case{206, "戒指"}, Case{207, "饰品"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ItemManager::ArmorTypeName(c.value), c.name);
    }
    // 99 lies just below the first weapon value.
    EXPECT_FALSE(ItemManager::WeaponTypeName(99).has_value());
    // 200 names an armour kind, 衣服, so the weapon lookup must give nothing for it; likewise 110 is
    // the weapon 剑 and must be unknown to the armour lookup.
    EXPECT_FALSE(ItemManager::WeaponTypeName(200).has_value());
    EXPECT_FALSE(ItemManager::ArmorTypeName(110).has_value());
    EXPECT_EQ(ItemManager::EquipmentTypeName(ItemManager::EquipmentType::Weapon), "Weapon");
    EXPECT_EQ(ItemManager::EquipmentTypeName(ItemManager::EquipmentType::Armor), "Armor");
}

}  // namespace
