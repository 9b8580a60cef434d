// The item text the item and character screens show: whole texts character for character, the title
// colour by grade, the price by the panel shown, potions' run-together lines, the requirement lines,
// and what records and ids without a text give.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Records.h"
#include "Game/FunctionalNpcData.h"
#include "Game/GlobalData.h"
#include "Game/ItemManager.h"
#include "Game/ItemShow.h"
#include "Game/LootWorld.h"
#include "Game/PlayerData.h"
#include "Platform/Json.h"

namespace {

using engine::Json;
using GlobalClass::FunctionalNpcData;
using GlobalClass::PlayerData;

// Each test builds an item record, puts it into the panel that a screen would read, and compares
// what ItemShow::ShowItemDetail returns for its id. The lookup goes through
// GlobalData::CurrentItem, so that list has to be filled before the call, either by ShowIn and
// SetCurrentItem or directly. The panel matters beyond the lookup: "0" is the backpack, "1" the
// warehouse, "2" the shop stock and "3" the equipped items, and the backpack alone shows a reduced
// price. Tests of equipped items and of the shop call NewHero first. The builders set the fields
// that the expected texts depend on, so changing a value there changes those texts.
class ItemShowTest : public loottest::ShopWorld {};

// Gives each small number its own id. The fixed last byte keeps even Id(0) apart from the all-zero
// id that empty equipment slots carry. Just the low eight bits of n are kept, so Id(1) and Id(257)
// would be equal.
platform::Guid Id(int n) {
    platform::Guid id;
    id.bytes[0] = static_cast<std::uint8_t>(n);
    id.bytes[15] = 0x77;
    return id;
}

// Sets the parts that an affix line is built from: name "力量", desc "力量" and value 2 become
// "-力量：[力量]+2". The value goes into CurrentLowerValue, and that is the number the text prints.
EquipmentAffix Rolled(const char* name, const char* desc, int position, float value) {
    EquipmentAffix a;
    a.AffixName = name;
    a.AffixTypeDesc = desc;
    a.AffixPosition = position;
    a.CurrentLowerValue = value;
    return a;
}

// The grade-2 short sword with the strength affix "力量" (2) and the hit-rate affix "青铜" (15).
std::shared_ptr<Sword> ShortSword() {
    // The price of 60 divides evenly by three, so the backpack text ends in 20 while the warehouse
    // text ends in 60. WeaponType 110 is what prints as "剑".
    auto sword = std::make_shared<Sword>();
    sword->itemId = Id(1);
    sword->itemName = "力量的 青铜之 初级短剑";
    sword->itemType = 1;
    sword->itemLevel = 1;
    sword->itemPrice = 60;
    sword->equipmentGrade = 2;
    sword->equipmentType = "Weapon";
    sword->Socket = 2;
    sword->itemCurrentDurability = 24;
    sword->itemDurability = 24;
    sword->requiredLevel = 1;
    sword->WeaponType = 110;
    sword->attackSpeed = 1.25f;
    sword->physicalMinattack = 2;
    sword->physicalMaxattack = 7;
    sword->EquipmentAffixes.Add("0", Rolled("力量", "力量", 1, 2));
    sword->EquipmentAffixes.Add("1", Rolled("青铜", "命中率", 0, 15));
    return sword;
}

std::shared_ptr<Ring> PlainRing(int price) {
    // Durability, defense, block and sockets are left at their defaults, which the ring's text
    // prints as zeros. ArmorType 206 is what prints as "戒指".
    auto ring = std::make_shared<Ring>();
    ring->itemId = Id(2);
    ring->itemName = "戒指";
    ring->itemType = 1;
    ring->itemLevel = 1;
    ring->itemPrice = price;
    ring->equipmentGrade = 1;
    ring->equipmentType = "Armor";
    ring->requiredLevel = 1;
    ring->ArmorType = 206;
    return ring;
}

std::shared_ptr<Potion> CatalogPotion(const std::string& name) {
    for (const auto& e : GlobalData::PotionDictionary()) {
        if (e.value->itemName != name) continue;
        // The id, and any amounts a test changes, go into the clone and not into the catalog
        // entry. The potion test relies on this: it alters one "轻微治疗药剂" and then expects a second
        // one to show only its 30 health.
        auto potion = std::static_pointer_cast<Potion>(e.value->Clone());
        potion->itemId = Id(3);
        return potion;
    }
    // A name missing from the catalog ends the test with a message that names it, instead of
    // handing back a null potion.
    throw std::runtime_error("no potion " + name);
}

// Shows `item` in the panel of `panelType` the way the screens gather it.
void ShowIn(const std::string& panelType, const ItemPtr& item) {
    if (panelType == "0") PlayerData::AddBackpackManager(item);
    if (panelType == "1") {
        // ASSERT_TRUE leaves only this helper, not the calling test, and it needs a function that
        // returns void. If the warehouse refuses the item, the panel is not selected either.
        ASSERT_TRUE(PlayerData::AddWarehousesItem(item));
    }
    if (panelType == "2") FunctionalNpcData::availableItems().Set("0", item);
    // Comes last, once the item is in its container, so that the selected panel already includes
    // it.
    GlobalData::SetCurrentItem(panelType);
}

TEST_F(ItemShowTest, TheShortSwordInTheBackpackReadsCharacterForCharacter) {
    // The backpack price is a third of itemPrice: 60 / 3 = 20. The affixes follow in the order of
    // their keys "0" and "1", although their positions are 1 and 0.
    const auto sword = ShortSword();
    ShowIn("0", sword);
    EXPECT_EQ(ItemShow::ShowItemDetail(sword->itemId),
              "<color=blue>力量的 青铜之 初级短剑</color=blue>\n"
              "等级：1\n"
              "需求等级：1\n"
              "类型：剑\n"
              "耐久：24/24\n"
              "攻击速度：1.25\n"
              "物理攻击：2 - 7\n"
              "凹槽数量：2\n"
              "<color=orange>-力量：[力量]+2</color>\n"
              "<color=orange>-青铜：[命中率]+15</color>\n"
              "售价：20\n");
}

TEST_F(ItemShowTest, ARingShowsItsZeroDurabilityDefenseAndBlock) {
    const auto ring = PlainRing(50);
    // The warehouse shows the price undivided, so 50 stays 50. The zero lines are printed rather
    // than left out, unlike requirement lines, which vanish at zero.
    ShowIn("1", ring);
    EXPECT_EQ(ItemShow::ShowItemDetail(ring->itemId),
              "<color=white>戒指</color=white>\n"
              "等级：1\n"
              "需求等级：1\n"
              "类型：戒指\n"
              "耐久：0/0\n"
              "防御：0 - 0\n"
              "格挡：0%\n"
              "凹槽数量：0\n"
              "售价：50\n");
}

TEST_F(ItemShowTest, APotionShowsItsRestoreLinesRunTogetherWithoutColourOrPrice) {
    struct Case {
        const char* name;
        std::shared_ptr<Potion> potion;
        const char* text;
    };
    // Starts from the catalog's 30 health and adds the other three amounts, so that one potion has
    // all four parts. They appear in a fixed order: health, mana, health rate, mana rate.
    auto all = CatalogPotion("轻微治疗药剂");
    all->magicRestoreAmount = 20;
    all->healthRestoreEfficiency = 5;
    all->magicRestoreEfficiency = 6;
    for (const Case& c : {
             Case{"restoring", CatalogPotion("恢复药剂"),
                  "恢复药剂\n等级：20\n回复生命量比率：25回复魔法量比率：25"},
             Case{"health", CatalogPotion("轻微治疗药剂"), "轻微治疗药剂\n等级：5\n回复生命：30"},
             Case{"mana", CatalogPotion("超级法力药剂"), "超级法力药剂\n等级：45\n回复魔法：250"},
             Case{"all four", all,
                  "轻微治疗药剂\n等级：5\n回复生命：30回复魔法：20回复生命量比率：5回复魔法量比率：6"},
         }) {
        SCOPED_TRACE(c.name);
        // The potions all carry Id(3), so the previous one has to leave the backpack or the lookup
        // by id could find it instead.
        PlayerData::BackpackManager().Clear();
        ShowIn("0", c.potion);
        EXPECT_EQ(ItemShow::ShowItemDetail(c.potion->itemId), c.text);
    }
}

TEST_F(ItemShowTest, TheBackpackShowsWhatASaleBringsAndEveryOtherPanelThePrice) {
    NewHero();
    struct Case {
        const char* panel;
        const char* priceLine;
    };
    // 70 does not divide by three, so this pins the rounding: 70 / 3 = 23.33 shows as 23. The
    // label in front of the number keeps the check strict, since a price of 170 does not end with
    // "售价：70\n".
    for (const Case& c : {Case{"0", "售价：23\n"}, Case{"1", "售价：70\n"}, Case{"2", "售价：70\n"}}) {
        SCOPED_TRACE(c.panel);
        // The rings share Id(2) and stay in their containers from row to row. The price therefore
        // shows which panel was selected, not merely which id was asked for.
        const auto ring = PlainRing(70);
        ShowIn(c.panel, ring);
        const std::string text = ItemShow::ShowItemDetail(ring->itemId);
        EXPECT_TRUE(text.ends_with(c.priceLine)) << text;
    }
    // The equipped items: the starting sword, grade 0, shows its full price of 0 under a grey title.
    GlobalData::SetCurrentItem("3");
    const ItemPtr& sword = PlayerData::EquippedItems().At("0");
    const std::string text = ItemShow::ShowItemDetail(sword->itemId);
    EXPECT_TRUE(text.starts_with("<color=grey>短剑</color=grey>\n")) << text;
    EXPECT_TRUE(text.ends_with("售价：0\n")) << text;
}

TEST_F(ItemShowTest, TheTitleTakesTheColourOfTheGrade) {
    struct Case {
        int grade;
        const char* colour;
        const char* title;
    };
    for (const Case& c : {
             // Grades 0 to 3 have colours of their own; the rows for 4 and -1 pin that values on
             // either side of that range fall back to white.
             Case{0, "grey", "<color=grey>戒指</color=grey>\n"},
             Case{1, "white", "<color=white>戒指</color=white>\n"},
             Case{2, "blue", "<color=blue>戒指</color=blue>\n"},
             Case{3, "orange", "<color=orange>戒指</color=orange>\n"},
             Case{4, "white", "<color=white>戒指</color=white>\n"},
             Case{-1, "white", "<color=white>戒指</color=white>\n"},
         }) {
        SCOPED_TRACE(c.grade);
        const auto ring = PlainRing(50);
        ring->equipmentGrade = c.grade;
        // Each row uses key "0" and the same ring id again, so the previous ring must go first.
        // The list is filled directly because the title does not depend on a panel.
        GlobalData::CurrentItem().Clear();
        GlobalData::CurrentItem().Add("0", ring);
        EXPECT_TRUE(ItemShow::ShowItemDetail(ring->itemId).starts_with(c.title));
        EXPECT_EQ(ItemShow::GradeColor(c.grade), c.colour);
    }
}

TEST_F(ItemShowTest, RequirementsShowOnlyWhenAboveZeroInTheirOrder) {
    auto staff = std::make_shared<Staff>();
    staff->itemId = Id(4);
    staff->itemName = "测试长棍";
    staff->itemLevel = 15;
    staff->itemPrice = 400;
    staff->equipmentGrade = 2;
    staff->Socket = 5;
    // A fractional durability prints with its fraction, while the whole 65 prints without a
    // decimal point. 22.5 is exact in binary, so no rounding digits can appear.
    staff->itemCurrentDurability = 22.5f;
    staff->itemDurability = 65;
    staff->requiredLevel = 15;
    staff->requiredStrength = 41;
    staff->requiredDexterity = 21;
    staff->requiredEnergy = 5;
    staff->WeaponType = 99;  // a value without a name
    staff->attackSpeed = 1.75f;
    staff->EquipmentAffixes.Add("0", Rolled("武力", "力量", 1, 4));
    staff->EquipmentAffixes.Add("1", Rolled("技能", "敏捷", 1, 3));
    staff->EquipmentAffixes.Add("2", Rolled("结实", "防御强化", 0, 22));
    ShowIn("1", staff);
    // No physical damage: no attack line. The affixes keep the map's order.
    EXPECT_EQ(ItemShow::ShowItemDetail(staff->itemId),
              "<color=blue>测试长棍</color=blue>\n"
              "等级：15\n"
              "需求等级：15\n"
              "类型：\n"
              "耐久：22.5/65\n"
              "攻击速度：1.75\n"
              "凹槽数量：5\n"
              "需求力量：41\n"
              "需求敏捷：21\n"
              "需求精力：5\n"
              "<color=orange>-武力：[力量]+4</color>\n"
              "<color=orange>-技能：[敏捷]+3</color>\n"
              "<color=orange>-结实：[防御强化]+22</color>\n"
              "售价：400\n");

    // The panel refers to this same staff, so the next call sees the zeros without another ShowIn.
    staff->requiredStrength = 0;
    staff->requiredEnergy = 0;
    const std::string text = ItemShow::ShowItemDetail(staff->itemId);
    EXPECT_EQ(text.find("需求力量"), std::string::npos);
    EXPECT_EQ(text.find("需求精力"), std::string::npos);
    // The remaining dexterity line must sit directly between the socket line and the first affix,
    // which proves that the dropped lines leave no blank line behind.
    EXPECT_NE(text.find("凹槽数量：5\n需求敏捷：21\n<color=orange>"), std::string::npos) << text;
}

TEST_F(ItemShowTest, AShieldShowsItsDefenseAndBlockInPercent) {
    auto shield = std::make_shared<ArmorShield>();
    shield->itemId = Id(5);
    shield->itemName = "大盾牌";
    shield->itemLevel = 11;
    shield->itemPrice = 285;
    shield->equipmentGrade = 1;
    shield->Socket = 3;
    shield->itemCurrentDurability = 24;
    shield->itemDurability = 24;
    shield->requiredLevel = 11;
    shield->requiredStrength = 34;
    shield->ArmorType = 201;
    shield->ArmorMinDefense = 12;
    shield->ArmorMaxDefense = 14;
    shield->ArmorBlock = 37.5f;
    // Shown from the backpack, so the price line is 285 / 3 = 95.
    ShowIn("0", shield);
    EXPECT_EQ(ItemShow::ShowItemDetail(shield->itemId),
              "<color=white>大盾牌</color=white>\n"
              "等级：11\n"
              "需求等级：11\n"
              "类型：盾牌\n"
              "耐久：24/24\n"
              "防御：12 - 14\n"
              "格挡：37.5%\n"
              "凹槽数量：3\n"
              "需求力量：34\n"
              "售价：95\n");
}

TEST_F(ItemShowTest, AnEmptySlotsRecordHasNoTextAndSaysSo) {
    NewHero();
    GlobalData::SetCurrentItem("3");
    ASSERT_EQ(GlobalData::CurrentItem().Size(), 9u);
    // The starting sword in slot "0" has an id of its own; the first all-zero id is slot "1"'s.
    EXPECT_EQ(ItemShow::ShowItemDetail(platform::Guid{}), "");
    // The id was found but its record is of no kind with a text, which logs this message. An id
    // that is not found takes another path and logs an info line instead.
    EXPECT_EQ(LogCount("物品类型未找到!"), 1u);
}

TEST_F(ItemShowTest, ARecordOfNoShownKindHasNoText) {
    // A bare Item and a bare Equipment are the base records. Having a name and a level is not
    // enough for a text, and each of the two calls logs the message once, hence the count of 2.
    auto plain = std::make_shared<Item>();
    plain->itemId = Id(6);
    plain->itemName = "石头";
    plain->itemLevel = 3;
    auto equipment = std::make_shared<Equipment>();
    equipment->itemId = Id(7);
    equipment->itemName = "无名装备";
    equipment->itemLevel = 3;
    GlobalData::CurrentItem().Add("0", plain);
    GlobalData::CurrentItem().Add("1", equipment);
    EXPECT_EQ(ItemShow::ShowItemDetail(plain->itemId), "");
    EXPECT_EQ(ItemShow::ShowItemDetail(equipment->itemId), "");
    EXPECT_EQ(LogCount("物品类型未找到!"), 2u);
}

TEST_F(ItemShowTest, AnIdThePanelDoesNotListHasNoTextAndAnInfoLine) {
    const auto sword = ShortSword();
    ShowIn("0", sword);
    const platform::Guid other = Id(9);
    EXPECT_EQ(ItemShow::ShowItemDetail(other), "");
    // Stops the test before Lines()[0] is read from an empty log. Exactly one line also means that
    // filling and selecting the panel logged nothing.
    ASSERT_EQ(log_->Lines().size(), 1u);
    EXPECT_EQ(log_->Lines()[0].level, engine::LogLevel::Info);
    EXPECT_NE(log_->Lines()[0].text.find(other.ToString()), std::string::npos) << log_->Lines()[0].text;
    EXPECT_EQ(LogCount("物品类型未找到!"), 0u);
}

TEST_F(ItemShowTest, EveryItemOfAShopHasItsText) {
    NewHero();
    std::vector<ItemPtr> stock;
    ItemManager().CreateShopItems(stock, 20);
    // The keys are made from the current size, so starting from an empty map gives "0", "1" and so
    // on without a clash; the size check below confirms that no item was lost.
    FunctionalNpcData::availableItems().Clear();
    for (const ItemPtr& item : stock)
        FunctionalNpcData::availableItems().Add(std::to_string(FunctionalNpcData::availableItems().Size()),
                                                item);
    GlobalData::SetCurrentItem("2");
    ASSERT_EQ(GlobalData::CurrentItem().Size(), stock.size());
    for (const ItemPtr& item : stock) {
        SCOPED_TRACE(*item->itemName);
        const std::string text = ItemShow::ShowItemDetail(item->itemId);
        // Equipment has a coloured title, affix lines and a price, while the other stock starts
        // with its plain name and level, so the two need different checks.
        if (const auto* e = dynamic_cast<const Equipment*>(item.get())) {
            const std::string colour(ItemShow::GradeColor(e->equipmentGrade));
            EXPECT_TRUE(
                text.starts_with("<color=" + colour + ">" + *e->itemName + "</color=" + colour + ">\n"));
            std::size_t lines = 0;
            // Counts the affix lines by their opening tag. Searching on from at + 1 steps past the
            // match just found; from at itself the loop would never end.
            for (std::size_t at = text.find("<color=orange>-"); at != std::string::npos;
                 at = text.find("<color=orange>-", at + 1))
                ++lines;
            EXPECT_EQ(lines, e->EquipmentAffixes.Size());
            // The shop panel shows the full itemPrice, so no division by three is expected here.
            EXPECT_TRUE(text.ends_with("售价：" + std::to_string(e->itemPrice) + "\n")) << text;
        } else {
            EXPECT_TRUE(text.starts_with(*item->itemName + "\n等级：")) << text;
        }
    }
}

TEST_F(ItemShowTest, TheConsoleShowsAnItemsText) {
    // Must come before the Find below, which looks the record up by name in the global registry.
    ItemShow::RegisterConsole();
    const auto sword = ShortSword();
    ShowIn("1", sword);
    const engine::RecordInfo* info = engine::RecordRegistry::Global().Find("ItemShow");
    ASSERT_NE(info, nullptr);
    // ShowItemDetail is static, so no object is passed, and the id travels as its text form. The
    // ending of 60 rather than 20 shows that the console call also follows the selected warehouse
    // panel.
    const Json text =
        info->FindOperation("ShowItemDetail")->CallJson(nullptr, {Json(sword->itemId.ToString())});
    ASSERT_TRUE(text.is_string());
    EXPECT_TRUE(text.get<std::string>().ends_with("售价：60\n"));
}

}  // namespace
