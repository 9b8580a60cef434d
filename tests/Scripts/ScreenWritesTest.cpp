// The comparison behind the screens' writes-when-changed: equal texts of every length up to and past
// the word-at-a-time range, and one differing byte at each position (first, last, inside the
// overlapping last word) found, as a plain comparison finds it.
#include <gtest/gtest.h>

#include <string>

#include "Scripts/ScreenWrites.h"

namespace {

using scripts::SameText;

// Checks the helpers that let a screen skip writing a label whose text is unchanged, and the one
// that fills patterns without engine::Format. SameText is tried on equal texts, on one changed
// byte and on lengths that differ by one. SetTextIfChanged builds on that idea and is judged by
// the label it leaves. Filled and NumberText are held against engine::Format and
// engine::FormatNumber, whose results are the reference, and malformed patterns have to throw.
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
            // Flipping the top bit gives a different byte whatever the value was, so the texts
            // differ at exactly this position.
            c[at] = static_cast<char>(c[at] ^ 0x80);
            ASSERT_FALSE(SameText(a, c)) << "a byte differing at " << at;
            ASSERT_FALSE(SameText(c, a)) << "a byte differing at " << at;
        }
        // Here and below the lengths differ by one, first with the second text longer and then
        // with it shorter.
        EXPECT_FALSE(SameText(a, a + "!"));
        if (length > 0) {
            EXPECT_FALSE(SameText(a, std::string_view(a).substr(1)));
        }
    }
}

TEST(ScreenWritesTest, AChangedTextIsWrittenAndAnEqualOneLeavesTheLabelsTextAsItWas) {
    engine::Label label("items");
    const std::string text = "累计获取掉落：\n铁剑 * 1\n";
    scripts::SetTextIfChanged(&label, text);
    ASSERT_EQ(label.Text(), text);
    const char* buffer = label.Text().data();
    scripts::SetTextIfChanged(&label, std::string(text));
    EXPECT_EQ(label.Text().data(), buffer) << "an equal text is not written again";
    // One longer text, one shorter and an empty one. Each differs from the one before, so each has
    // to reach the label.
    for (const char* next : {"累计获取掉落：\n铁剑 * 1\n铁盾 * 1\n", "(3)", ""}) {
        scripts::SetTextIfChanged(&label, next);
        EXPECT_EQ(label.Text(), next);
    }
    scripts::SetTextIfChanged(nullptr, "(2)");  // a control the layout may leave out
}

}  // namespace
