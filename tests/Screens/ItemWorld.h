#pragma once
// The world of the item panel's screens (the item screen, the NPC screen's shop and warehouse): the
// fight screens' world, plus a few ways to fill the hero's stores, to look at the panel's entries as
// a player reads them, and to count the hero's saves.
#include <string>
#include <vector>

#include "FightWorld.h"
#include "Game/FunctionalNpcData.h"
#include "Game/HeroWorld.h"
#include "Platform/Files.h"
#include "Screens/ItemPanelManager.h"

namespace itemtest {

using fighttest::PlayerData;
using GlobalClass::FunctionalNpcData;
using herotest::Blade;
using herotest::Gear;
using herotest::IdOf;
using herotest::Potions;

class ItemWorld : public fighttest::FightWorld {
protected:
    void SetUp() override {
        FightWorld::SetUp();
        engine::World::Current().Platform().writeHooks.beforeRename = [this](const std::string&) {
            ++saves_;
        };
    }
    void TearDown() override {
        engine::World::Current().Platform().writeHooks.beforeRename = nullptr;
        FightWorld::TearDown();
    }

    screens::ItemPanelManager& Panel() {
        auto* panel = dynamic_cast<screens::ItemPanelManager*>(
            loop_->CurrentScene()->FindBehaviour("ItemPanelManager"));
        if (!panel) throw std::logic_error("scene " + std::to_string(Scene()) + " has no item panel");
        return *panel;
    }
    // The entries' texts, as the list shows them.
    std::vector<std::string> Entries() {
        std::vector<std::string> texts;
        for (engine::Button* entry : Panel().ItemList())
            texts.push_back(entry->CollectAll<engine::Label>().at(0)->Text());
        return texts;
    }
    void PressEntry(std::size_t position) { ASSERT_TRUE(loop_->Press(*Panel().ItemList().at(position))); }
    void PressButton(const std::string& name) { ASSERT_TRUE(loop_->Press(Control<engine::Button>(name))); }
    const std::string& TextOf(const std::string& label) { return Control<engine::Label>(label).Text(); }

    // A grade-`grade` sword of price `price`.
    static ItemPtr MakeSword(int id, const char* name, int grade, int price = 60) {
        auto sword = Blade(id, name, 1.25f, 2, 7);
        sword->equipmentGrade = grade;
        sword->itemPrice = price;
        sword->itemDurability = sword->itemCurrentDurability = 24;
        return sword;
    }
    static ItemPtr MakePotion(int id, const char* name = "治疗药水", int count = 1, int price = 30) {
        auto potion = Potions(id, count);
        potion->itemName = name;
        potion->itemPrice = price;
        return potion;
    }
    static void IntoBackpack(const std::vector<ItemPtr>& items) {
        for (const ItemPtr& item : items)
            PlayerData::AddBackpackManager(item);
    }
    static void IntoWarehouse(const std::vector<ItemPtr>& items) {
        for (const ItemPtr& item : items)
            ASSERT_TRUE(PlayerData::AddWarehousesItem(item));
    }
    // A warehouse of `count` entries of its own (ids from 5000).
    static void FillWarehouse(int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(PlayerData::AddWarehousesItem(MakePotion(5000 + i, "库存药水")));
    }
    static std::vector<std::string> Names(const engine::OrderedMap<ItemPtr>& items) {
        return herotest::KeysAndNames(items);
    }
    static std::string Colored(const char* color, const std::string& name) {
        return std::string("<color=") + color + ">" + name + "</color=" + color + ">";
    }
    // The hero as its save file holds it now.
    static void ReadBack() { PlayerData::LoadPlayerData(1); }

    int saves_ = 0;
};

}  // namespace itemtest
