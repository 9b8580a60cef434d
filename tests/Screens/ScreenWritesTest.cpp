// The comparison behind the screens' writes-when-changed: equal texts of every length up to and past
// the word-at-a-time range, and one differing byte at each position (first, last, inside the
// overlapping last word) found, as a plain comparison finds it.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Text.h"
#include "Screens/ScreenWrites.h"

namespace {

using screens::SameText;

TEST(ScreenWritesTest, SameTextAgreesWithAPlainComparisonAtEveryLengthAndPosition) {
    for (std::size_t length = 0; length <= 80; ++length) {
        SCOPED_TRACE(length);
        std::string a;
        for (std::size_t i = 0; i < length; ++i)
            a.push_back(static_cast<char>("累计获取掉落abc"[i % 19]));
        // In buffers of their own, at an odd offset, so that no pointer or alignment is shared.
        const std::string padded = "x" + a;
        const std::string_view b = std::string_view(padded).substr(1);
        EXPECT_TRUE(SameText(a, b));
        for (std::size_t at = 0; at < length; ++at) {
            std::string c = a;
            c[at] = static_cast<char>(c[at] ^ 0x80);
            ASSERT_FALSE(SameText(a, c)) << "a byte differing at " << at;
            ASSERT_FALSE(SameText(c, a)) << "a byte differing at " << at;
        }
        EXPECT_FALSE(SameText(a, a + "!"));
        if (length > 0) {
            EXPECT_FALSE(SameText(a, std::string_view(a).substr(1)));
        }
    }
}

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

// The fight's messages and the other shapes a pattern takes, filled as engine::Format fills them.
TEST(ScreenWritesTest, FilledTextsAreTheTextsFormatMakes) {
    using screens::Filled;
    using screens::NumberText;
    const std::string name = "邪恶术士";
    const std::string stolen = "，转化了4点血量";
    const std::string number = std::string(NumberText(42).View());
    const std::string life = engine::FormatNumber(12.5f);
    const std::string maximum = engine::FormatNumber(30.f);
    struct Case {
        const char* pattern;
        std::vector<std::string> args;
        std::string expected;
    };
    const char* hit = "<color=blue>玩家攻击{0}造成了{1}点伤害{2}{3}</color=blue>\n";
    const char* monster = "<color=red>{0}造成了{1}点伤害</color=red>\n";
    const Case cases[] = {
        {hit, {name, number, stolen, ""}, engine::Format(hit, name, 42, stolen, "")},
        {monster, {name, number}, engine::Format(monster, name, 42)},
        {"{1}{0}{1}", {name, number}, engine::Format("{1}{0}{1}", name, 42)},
        {"{0}/{1}", {life, maximum}, engine::Format("{0}/{1}", 12.5f, 30.f)},
        {"", {}, ""},
        {"no placeholder", {name}, "no placeholder"},
        {"{{{0}}} }}{{", {name}, engine::Format("{{{0}}} }}{{", name)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::vector<std::string_view> views(c.args.begin(), c.args.end());
        std::string text;
        switch (views.size()) {
            case 0:
                text = Filled(c.pattern, {});
                break;
            case 1:
                text = Filled(c.pattern, {views[0]});
                break;
            case 2:
                text = Filled(c.pattern, {views[0], views[1]});
                break;
            default:
                text = Filled(c.pattern, {views[0], views[1], views[2], views[3]});
                break;
        }
        EXPECT_EQ(text, c.expected);
    }
    for (long long n : {0LL, -7LL, 2147483647LL, LLONG_MIN})
        EXPECT_EQ(NumberText(n).View(), engine::FormatNumber(n));
}

TEST(ScreenWritesTest, ABraceThatOpensNoPlaceholderOfTheTextsGivenFails) {
    for (const char* pattern : {"{2}", "{", "}", "{x}", "{0", "a}b", "{}"}) {
        SCOPED_TRACE(pattern);
        EXPECT_THROW(screens::Filled(pattern, {"a", "b"}), std::invalid_argument);
    }
}

}  // namespace
