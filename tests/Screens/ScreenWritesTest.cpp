// The screens' writes-when-changed: a label is written only when its text changes.
#include <gtest/gtest.h>

#include <string>

#include "Screens/ScreenWrites.h"

namespace {

TEST(ScreenWritesTest, AChangedTextIsWrittenAndAnEqualOneLeavesTheLabelsTextAsItWas) {
    engine::Label label("items");
    const std::string text = "累计获取掉落：\n铁剑 * 1\n";
    screens::SetTextIfChanged(&label, text);
    ASSERT_EQ(label.Text(), text);
    const char* buffer = label.Text().data();
    screens::SetTextIfChanged(&label, std::string(text));
    EXPECT_EQ(label.Text().data(), buffer) << "an equal text is not written again";
    for (const char* next : {"累计获取掉落：\n铁剑 * 1\n铁盾 * 1\n", "(3)", ""}) {
        screens::SetTextIfChanged(&label, next);
        EXPECT_EQ(label.Text(), next);
    }
    screens::SetTextIfChanged(nullptr, "(2)");  // a control the layout may leave out
}

}  // namespace
