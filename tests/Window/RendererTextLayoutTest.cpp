// Text layout with the real CJK font: wrapping between Chinese characters, punctuation kept on its
// line, rich-text colours, and the combat-log path that extends a layout by its tail and must give
// exactly the lines a fresh layout gives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/RichText.h"
#include "Window/FontAtlas.h"
#include "Window/RendererTextLayout.h"

namespace {

using window::TextLayout;
using window::TextStyle;

// One atlas for the whole suite: every test asks for the glyphs of its texts up front.
class TextLayoutTest : public ::testing::Test {
protected:
    // Runs once, before the first test: the glyphs are asked for, then the atlas is built. `font_`
    // belongs to `atlas_`, so it is usable only while the atlas lives.
    static void SetUpTestSuite() {
        fonts_ = std::make_unique<window::FontAtlas>(window::FindFontSource(std::nullopt));
        // Want must come before Build, since Build makes the font the tests measure with. A new
        // test using other Chinese characters has to add them here.
        fonts_->Want(
            "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸，。！？（）第行红色普通文字战斗开始怪物攻击玩家");
        atlas_ = std::make_unique<ImFontAtlas>();
        font_ = fonts_->Build(*atlas_);
    }
    // The atlas goes before the font source it was built from, the reverse of the order in which
    // they were made.
    static void TearDownTestSuite() {
        atlas_.reset();
        fonts_.reset();
    }

    static const ImFont& Font() { return *font_; }

    // Puts a line back together from its segments. Each `begin` and `end` is an offset into
    // PlainText, not into the source text, so tags removed by rich-text parsing do not appear in
    // the result.
    static std::string LineText(const TextLayout& layout, const TextLayout::Line& line) {
        std::string text;
        const TextLayout::Segment* s = layout.SegmentsOf(line);
        for (std::uint32_t i = 0; i < line.segmentCount; ++i)
            text.append(layout.PlainText() + s[i].begin, layout.PlainText() + s[i].end);
        return text;
    }
    static std::vector<std::string> Lines(const TextLayout& layout) {
        std::vector<std::string> lines;
        for (const auto& line : layout.Lines())
            lines.push_back(LineText(layout, line));
        return lines;
    }
    // Everything a frame draws from a layout, for comparing two layouts.
    static std::string Picture(const TextLayout& layout) {
        // Every segment gets its own braces, so two layouts that show the same words but cut them
        // into different runs also compare as different. Widths and positions are written with the
        // six decimals of to_string.
        std::string out;
        for (const auto& line : layout.Lines()) {
            out += "[" + std::to_string(line.width) + "]";
            const TextLayout::Segment* s = layout.SegmentsOf(line);
            for (std::uint32_t i = 0; i < line.segmentCount; ++i) {
                // The colour is written only for segments that carry their own; a base-colour
                // segment takes whatever colour the drawing gives it.
                out += "{" + std::string(layout.PlainText() + s[i].begin, layout.PlainText() + s[i].end) +
                       "@" + std::to_string(s[i].x) +
                       (s[i].baseColor ? "" : engine::ColorToText(s[i].color)) + "}";
            }
            out += "\n";
        }
        return out;
    }
    // A wrap width of 0 turns wrapping off and the huge maximum never cuts, so this is the width
    // of the whole text on one line, measured by ImGui independently of TextLayout.
    float Width(const std::string& text, float size) {
        return Font().CalcTextSizeA(size, 1e9f, 0, text.c_str()).x;
    }

    static inline std::unique_ptr<window::FontAtlas> fonts_;
    static inline std::unique_ptr<ImFontAtlas> atlas_;
    static inline ImFont* font_ = nullptr;
};

TEST_F(TextLayoutTest, ChineseWrapsBetweenCharactersWithinTheWidth) {
    const std::string text = "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸";
    TextLayout layout;
    const float glyph = Width("一", 40);
    // Room for six and a half glyphs: six fit and the seventh must wrap, with half a glyph to
    // spare against rounding. The 20 characters fall into lines of 6, 6, 6 and 2.
    layout.LayOut(text, {40, glyph * 6.5f, true}, Font());
    const auto lines = Lines(layout);
    ASSERT_EQ(lines.size(), 4u);  // 20 characters, 6 to a line
    EXPECT_EQ(lines[0], "一二三四五六");
    EXPECT_EQ(lines[3], "壬癸");
    std::string joined;
    for (const auto& line : lines)
        joined += line;
    // Wrapping may neither drop nor repeat a character.
    EXPECT_EQ(joined, text);
    for (const auto& line : layout.Lines())
        EXPECT_LE(line.width, glyph * 6.5f);
    // The height counts full line steps, the last line's included: 4 lines of size 40 give 160
    // times the spacing factor.
    EXPECT_FLOAT_EQ(layout.Height(), 4 * 40 * window::kLineSpacing);
}

TEST_F(TextLayoutTest, ClosingPunctuationNeverStartsALineAtAnyWidth) {
    const std::string text = "一二三四五，六七八九十。甲乙丙丁！戊己庚（辛壬癸）";
    const float glyph = Width("一", 28);
    // Tries 32 widths, from 2.2 to about 13.7 glyphs. The uneven step moves the break onto
    // different characters, so each mark comes up near a line end at some width. Even the
    // narrowest line holds two glyphs, enough for a character together with its mark.
    for (float width = glyph * 2.2f; width < glyph * 14; width += glyph * 0.37f) {
        SCOPED_TRACE(width);
        TextLayout layout;
        layout.LayOut(text, {28, width, true}, Font());
        std::string joined;
        const auto lines = Lines(layout);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            joined += lines[i];
            // The first line has no line before it, and the text starts with an ordinary
            // character, so both checks begin at the second line.
            if (i == 0) continue;
            for (const char* closing : {"，", "。", "！", "）"})
                EXPECT_FALSE(lines[i].starts_with(closing)) << "line " << i << ": " << lines[i];
            // The mirror rule: an opening bracket must move down with the character it encloses
            // instead of ending a line.
            EXPECT_FALSE(lines[i - 1].ends_with("（")) << "line " << i - 1 << ": " << lines[i - 1];
        }
        EXPECT_EQ(joined, text);
    }
}

TEST_F(TextLayoutTest, LatinBreaksAtSpacesAndCutsOnlyWordsTooLongForALine) {
    const float size = 40;
    TextLayout layout;
    // One unit of slack keeps rounding from pushing "world" down. The space after it would no
    // longer fit, yet it stays on the first line and "again" starts clean.
    layout.LayOut("hello world again", {size, Width("hello world", size) + 1, true}, Font());
    EXPECT_EQ(Lines(layout), (std::vector<std::string>{"hello world ", "again"}));
    EXPECT_FLOAT_EQ(layout.Lines()[0].width, Width("hello world", size));  // the trailing space hangs

    // The same object is laid out a second time, so LayOut must replace the old lines. With no
    // space to break at, the ten letters are cut into 4, 4 and 2.
    layout.LayOut("abcdefghij", {size, Width("abcd", size) + 1, true}, Font());
    EXPECT_EQ(Lines(layout), (std::vector<std::string>{"abcd", "efgh", "ij"}));
}

TEST_F(TextLayoutTest, LineBreaksAndEmptyText) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> lines;
    };
    // A width of 0 means no wrapping, so only line breaks split these texts. The result is one
    // line more than there are breaks, except that an empty text has no line at all.
    for (const Case& c : {Case{"empty", "", {}}, Case{"one line", "第一行", {"第一行"}},
                          Case{"two lines", "第一行\n第二行", {"第一行", "第二行"}},
                          Case{"a closing break leaves an empty last line", "第一行\n", {"第一行", ""}},
                          Case{"blank line kept", "一\n\n二", {"一", "", "二"}}}) {
        SCOPED_TRACE(c.name);
        TextLayout layout;
        layout.LayOut(c.text, {28, 0, true}, Font());
        EXPECT_EQ(Lines(layout), c.lines);
    }
}

TEST_F(TextLayoutTest, RichTextRunsKeepTheirColoursAndPlainTextKeepsItsTags) {
    TextLayout layout;
    layout.LayOut("普通<color=red>红色</color=red>文字", {40, 0, true}, Font());
    ASSERT_EQ(layout.Lines().size(), 1u);
    const auto& line = layout.Lines()[0];
    // The colour tags cut the line into three runs: plain, red, plain. The tags themselves take up
    // no width, as the positions below show.
    ASSERT_EQ(line.segmentCount, 3u);
    const TextLayout::Segment* s = layout.SegmentsOf(line);
    EXPECT_TRUE(s[0].baseColor);
    EXPECT_FALSE(s[1].baseColor);
    EXPECT_EQ(s[1].color, (engine::Color{1, 0, 0, 1}));
    EXPECT_TRUE(s[2].baseColor);
    // A segment's x is the width of all the visible text before it on the line.
    EXPECT_FLOAT_EQ(s[1].x, Width("普通", 40));
    EXPECT_FLOAT_EQ(s[2].x, Width("普通红色", 40));

    // With the style's last field false the tags are ordinary characters and stay in the text.
    layout.LayOut("<color=red>红色</color=red>", {40, 0, false}, Font());
    EXPECT_EQ(Lines(layout), (std::vector<std::string>{"<color=red>红色</color=red>"}));
}

TEST_F(TextLayoutTest, ExtendingGivesTheSameLinesAsLayingOutAnew) {
    struct Case {
        const char* name;
        std::vector<std::string> appends;
    };
    // The appends are cut where resuming is hardest: inside a tag, with a colour still open, or in
    // the middle of a line that may wrap differently once more text follows. In the split tag,
    // "<color=re" becomes part of a real tag only when "d>" arrives, so what was laid out before
    // may have to change.
    const std::vector<Case> cases = {
        {"log lines",
         {"<color=blue>玩家攻击怪物</color=blue>\n", "<color=red>怪物攻击玩家</color=red>\n", "战斗开始\n"}},
        {"a tag split between appends", {"普通<color=re", "d>红色</color=red>\n", "文字\n"}},
        {"a colour open across lines", {"<color=red>红色\n", "还是红色\n", "</color>普通\n", "文字"}},
        {"appends inside one line", {"一二三", "四五六", "七八九十甲乙丙丁", "\n戊己"}},
        {"a literal angle bracket", {"a < b\n", "<b>粗</b>\n", "<color=orange>x</color>"}},
        {"wrapped long lines",
         {"一二三四五六七八九十甲乙丙丁戊己庚辛壬癸\n", "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool rich : {true, false}) {
            const TextStyle style{28, 200, rich};
            TextLayout grown;
            std::string text;
            for (std::size_t i = 0; i < c.appends.size(); ++i) {
                text += c.appends[i];
                if (i == 0) {
                    grown.LayOut(text, style, Font());
                } else {
                    // Extend is given the whole text so far, not just the new part.
                    grown.Extend(text, Font());
                }
                // Compared after every append and not only at the end, so that a wrong
                // intermediate state cannot be hidden by a later append.
                TextLayout fresh;
                fresh.LayOut(text, style, Font());
                EXPECT_EQ(Picture(grown), Picture(fresh))
                    << "after append " << i << (rich ? " (rich)" : " (plain)");
            }
        }
    }
}

TEST_F(TextLayoutTest, TheCacheLaysOutOnlyTheTailOfAGrowingLog) {
    std::vector<std::string> asked;
    // The callback hears which text the cache wants glyphs for. It copies the view into a string,
    // because the view need not outlive the call.
    window::TextLayoutCache cache([&](std::string_view text) { asked.emplace_back(text); });
    const TextStyle style{28, 600, true};
    const int owner = 0;
    std::string log;
    for (int i = 0; i < 500; ++i)
        log += "<color=red>怪物攻击玩家</color=red>第" + std::to_string(i) + "行\n";
    const TextLayout* first = &cache.Get(&owner, log, style, Font(), 1);
    EXPECT_EQ(first->LastParsedBytes(), log.size());
    // The log ends in a line break, so 500 entries give 501 lines, the last one empty.
    EXPECT_EQ(first->Lines().size(), 501u);

    const std::string more = "<color=blue>玩家攻击怪物</color=blue>\n";
    log += more;
    asked.clear();
    const TextLayout& grown = cache.Get(&owner, log, style, Font(), 1);
    // The same address shows that the owner's entry was extended in place and not replaced.
    EXPECT_EQ(&grown, first);
    // Only the appended bytes were parsed; the 500 earlier entries were left alone.
    EXPECT_EQ(grown.LastParsedBytes(), more.size());
    EXPECT_EQ(asked, (std::vector<std::string>{more}));  // only the new text asks for glyphs
    EXPECT_EQ(grown.Lines().size(), 502u);

    // An unchanged text must ask for no glyphs at all.
    asked.clear();
    cache.Get(&owner, log, style, Font(), 1);
    EXPECT_TRUE(asked.empty());
}

TEST_F(TextLayoutTest, TheCacheNeverShowsAStaleTextOfTheSameLength) {
    // A container refresh may put a new label at a freed one's address, with a text just as long.
    window::TextLayoutCache cache;
    // The cache knows an owner only by its address. Both texts are two characters, six bytes in
    // UTF-8, so a check of address and length alone would return the first layout for the second
    // text.
    const int owner = 0;
    const TextStyle style{28, 0, true};
    EXPECT_EQ(Lines(cache.Get(&owner, "长剑", style, Font(), 1)), (std::vector<std::string>{"长剑"}));
    EXPECT_EQ(Lines(cache.Get(&owner, "短剑", style, Font(), 1)), (std::vector<std::string>{"短剑"}));
    // A shorter text is no extension either.
    EXPECT_EQ(Lines(cache.Get(&owner, "短", style, Font(), 1)), (std::vector<std::string>{"短"}));
}

TEST_F(TextLayoutTest, TheCacheLaysOutAgainForANewStyleOrFontBuild) {
    window::TextLayoutCache cache;
    const int owner = 0;
    const std::string text = "一二三四五六七八九十";
    const float glyph = Width("一", 28);
    EXPECT_EQ(cache.Get(&owner, text, {28, 0, true}, Font(), 1).Lines().size(), 1u);
    // Five and a half glyphs hold five characters, so the ten that stood on one line now need two.
    EXPECT_EQ(cache.Get(&owner, text, {28, glyph * 5.5f, true}, Font(), 1).Lines().size(), 2u);
    // Text and style are those of the call before; only the font build number differs.
    const TextLayout& rebuilt = cache.Get(&owner, text, {28, glyph * 5.5f, true}, Font(), 2);
    EXPECT_EQ(rebuilt.LastParsedBytes(), text.size());
}

}  // namespace
