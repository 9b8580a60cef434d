// The item lists' sort order in settings.toml ([ui] item_sort): read back as written, the stores'
// own order when absent, and a name that is none of the four refused on reading and on setting.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Errors.h"
#include "Engine/Settings.h"
#include "SettingsFile.h"

namespace {

using SettingsItemSortTest = enginetest::SettingsFile;

TEST_F(SettingsItemSortTest, TheOrderReadsAsWrittenAndIsTheStoresOwnWhenAbsent) {
    struct Case {
        const char* file;
        const char* order;
    };
    for (const Case& c :
         {Case{"", "acquired"}, Case{"[ui]\nfont = \"a.ttf\"\n", "acquired"},
          Case{"[ui]\nitem_sort = \"grade\"\n", "grade"}, Case{"[ui]\nitem_sort = \"slot\"\n", "slot"}}) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(engine::Settings::Load(Write(c.file)).ItemSort(), c.order);
    }
}

TEST_F(SettingsItemSortTest, AnUnknownOrderIsRefusedNamingTheKey) {
    for (const char* file : {"[ui]\nitem_sort = \"price\"\n", "[ui]\nitem_sort = 2\n"}) {
        SCOPED_TRACE(file);
        try {
            engine::Settings::Load(Write(file));
            ADD_FAILURE() << "loaded";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find("ui.item_sort"), std::string::npos) << e.what();
        }
    }
    engine::Settings settings;
    EXPECT_THROW(settings.SetItemSort("price"), engine::DataError);
    EXPECT_EQ(settings.ItemSort(), "acquired");
}

TEST_F(SettingsItemSortTest, ASetOrderIsSavedBesideTheOtherSettings) {
    const std::string path = Write("[game]\nauto_fight = true\n[ui]\nfont = \"a.ttf\"\n");
    engine::Settings settings = engine::Settings::Load(path);
    settings.SetItemSort("level");
    settings.Save();
    const engine::Settings read = engine::Settings::Load(path);
    EXPECT_EQ(read.ItemSort(), "level");
    EXPECT_TRUE(read.AutoFight());
    EXPECT_EQ(read.UiFont(), "a.ttf");
}

}  // namespace
