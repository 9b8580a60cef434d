// The item records: what an argument-less record means (an empty slot), deep copies, the class that goes
// with each type value.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Model/Item.h"

namespace {

// Checks the item records through the ways they come into being: plain construction, the factory
// that takes a class name, the factory that takes a type number, and Clone. Fresh records must be
// empty, copies must share nothing with their source, and both factories answer null for what they
// don't know. The fixture adds no state, so the tests are independent of each other.
class ItemModelTest : public ::testing::Test {
protected:
};

// Builds an affix in which only the name and CurrentLowerValue, the sixth argument, vary. That
// value is what the clone test changes to see whether two items share their affixes.
EquipmentAffix RolledAffix(const char* name, float value) {
    return EquipmentAffix(name, "Str", "力量", 1, 1, value, 0, 1, 2, 0, 0, 0, std::nullopt, std::nullopt,
                          std::nullopt);
}

TEST_F(ItemModelTest, ArgumentLessEquipmentIsAnEmptySlot) {
    for (const std::string_view name : ItemClassNames()) {
        ItemPtr item = MakeItemOfClass(name);
        ASSERT_NE(item, nullptr) << name;
        const auto* e = dynamic_cast<const Equipment*>(item.get());
        // Classes that aren't equipment have none of the fields below; for them the test asks only
        // that the factory makes something.
        if (!e) continue;
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(item->ClassName(), name);
        EXPECT_TRUE(e->itemId.IsEmpty());
        EXPECT_EQ(e->itemId.ToString(), "00000000-0000-0000-0000-000000000000");
        // The name is absent, which differs from a name that is present but empty.
        EXPECT_FALSE(e->itemName.has_value());
        EXPECT_EQ(e->itemLevel, 0);
        EXPECT_EQ(e->itemType, 0);
        EXPECT_EQ(e->itemPrice, 0);
        EXPECT_EQ(e->itemIcon, nullptr);
        EXPECT_FALSE(e->equipmentType.has_value());
        EXPECT_EQ(e->itemDurability, 0.f);
        EXPECT_TRUE(e->EquipmentAffixes.Empty());
    }
}

TEST_F(ItemModelTest, PlainEquipmentWeaponAndArmorStartEmpty) {
    const Equipment equipment;
    const Weapon weapon;
    const Armor armor;
    // A braced list in a range-for needs a single element type, so the weapon and armor pointers
    // are cast to the base by hand.
    for (const Equipment* e :
         {&equipment, static_cast<const Equipment*>(&weapon), static_cast<const Equipment*>(&armor)}) {
        SCOPED_TRACE(std::string(e->ClassName()));
        EXPECT_TRUE(e->EquipmentAffixes.Empty());
        EXPECT_TRUE(e->itemId.IsEmpty());
        EXPECT_FALSE(e->itemName.has_value());
        EXPECT_EQ(e->itemLevel, 0);
    }
    EXPECT_EQ(weapon.WeaponType, 0);
    EXPECT_FALSE(weapon.isOneHanded);
    EXPECT_EQ(weapon.attackSpeed, 0.f);
    EXPECT_EQ(armor.ArmorType, 0);
    EXPECT_EQ(armor.ArmorBlock, 0.f);
}

TEST_F(ItemModelTest, CloneIsDeepAndKeepsTheClass) {
    auto sword = std::make_shared<Sword>();
    sword->itemId = platform::Guid::Parse("0123abcd-0000-4000-8000-00000000beef");
    sword->itemName = "短剑";
    sword->attackSpeed = 1.5f;
    sword->OneHandMaxDamage = 9;
    sword->EquipmentAffixes.Add("0", RolledAffix("力量", 2));
    // Cloning goes through the base pointer, so the copy's class has to come from the object
    // itself and not from the pointer's type.
    const ItemPtr original = sword;

    ItemPtr copy = original->Clone();
    ASSERT_NE(copy, original);
    auto* copied = dynamic_cast<Sword*>(copy.get());
    ASSERT_NE(copied, nullptr) << "a copy through the base class is still a Sword";
    EXPECT_EQ(copied->itemId, sword->itemId);
    EXPECT_EQ(copied->itemName, "短剑");
    EXPECT_EQ(copied->attackSpeed, 1.5f);
    EXPECT_EQ(copied->OneHandMaxDamage, 9);
    ASSERT_EQ(copied->EquipmentAffixes.Size(), 1u);

    // From here only the copy changes. If the affix table were shared, the original would show 99
    // instead of 2 under "0", and two entries instead of one.
    copied->itemName = "长剑";
    copied->EquipmentAffixes.At("0").CurrentLowerValue = 99;
    copied->EquipmentAffixes.Add("1", RolledAffix("武力", 3));
    EXPECT_EQ(sword->itemName, "短剑");
    EXPECT_EQ(sword->EquipmentAffixes.Size(), 1u);
    EXPECT_EQ(sword->EquipmentAffixes.At("0").CurrentLowerValue, 2.f);
}

TEST_F(ItemModelTest, CloneOfEveryClassKeepsItsClass) {
    for (const std::string_view name : ItemClassNames()) {
        SCOPED_TRACE(std::string(name));
        ItemPtr item = MakeItemOfClass(name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Clone()->ClassName(), name);
    }
    // Names that aren't in the list give null instead of an exception, so a caller has to test the
    // result.
    EXPECT_EQ(MakeItemOfClass("Bow"), nullptr);
    EXPECT_EQ(MakeItemOfClass(""), nullptr);
}

// The numbers follow no order the names would suggest (Sword is 110, Axe 100, Staff 106), so each
// pair is written out. A new type value with a class needs its own case here.
TEST_F(ItemModelTest, EveryTypeValueMakesItsClass) {
    struct Case {
        int typeValue;
        const char* className;
    };
    for (const Case& c :
         {Case{110, "Sword"}, Case{100, "Axe"}, Case{103, "Dagger"}, Case{105, "Hammer"},
          Case{107, "Scepter"}, Case{108, "Spear"}, Case{106, "Staff"}, Case{200, "ArmorClothing"},
          Case{201, "ArmorShield"}, Case{202, "Helmet"}, Case{203, "Gloves"}, Case{204, "Shoes"},
          Case{205, "Belt"}, Case{206, "Ring"}, Case{207, "Jewelry"}}) {
        SCOPED_TRACE(c.typeValue);
        std::shared_ptr<Equipment> e = MakeEquipmentOfType(c.typeValue);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->ClassName(), c.className);
        EXPECT_TRUE(e->EquipmentAffixes.Empty());
    }
}

// Null is the answer both for a number inside the range that has no class, such as 104, and for
// one outside it, such as 199 or -1.
TEST_F(ItemModelTest, TypeValuesWithoutAClassMakeNothing) {
    // 101, 102, 104, 109, 111, 112 are names only; 99 and 208 lie outside the enumerations.
    for (int typeValue : {0, 99, 101, 102, 104, 109, 111, 112, 199, 208, -1}) {
        SCOPED_TRACE(typeValue);
        EXPECT_EQ(MakeEquipmentOfType(typeValue), nullptr);
    }
}

// Many neighbouring parameters are numbers, so two swapped arguments would still compile. Each
// number passed here is different, so an exchanged pair shows up as two failed checks.
TEST_F(ItemModelTest, AffixFullConstructorAssignsEveryFieldInOrder) {
    const EquipmentAffix a("雪", "ColD", "冰冷伤害", 15, 0, 7, 8, 6, 9, 19, 30, 1, "num", "0",
                           std::vector<std::string>{"Ring"});
    EXPECT_EQ(a.AffixName, "雪");
    EXPECT_EQ(a.AffixType, "ColD");
    EXPECT_EQ(a.AffixTypeDesc, "冰冷伤害");
    EXPECT_EQ(a.MinLevel, 15);
    EXPECT_EQ(a.AffixPosition, 0);
    EXPECT_EQ(a.CurrentLowerValue, 7.f);
    EXPECT_EQ(a.CurrentUpperValue, 8.f);
    EXPECT_EQ(a.MinLowerLimit, 6.f);
    EXPECT_EQ(a.MinUpperLimit, 9.f);
    EXPECT_EQ(a.MaxLowerLimit, 19.f);
    EXPECT_EQ(a.MaxUpperLimit, 30.f);
    EXPECT_EQ(a.DurationSseconds, 1);
    EXPECT_EQ(a.ValueType, "num");
    EXPECT_EQ(a.ActiveTime, "0");
    EXPECT_EQ(a.UnavailableEquipments, std::vector<std::string>{"Ring"});
}

}  // namespace
