// Screen texts: number formatting, placeholders, the text comparison and the rich-text parser.
#include <fmt/args.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Engine/RichText.h"
#include "Engine/Text.h"

namespace {

// Seven digits is the limit for plain form: 1234567 has exactly seven and stays as it is, while
// 16777216 has eight, is rounded to 1.677722 and takes an exponent. The exponent has a capital E
// and at least two digits, and negative zero loses its sign.
TEST(FormatNumber, FloatsUseTheGeneralFormWithSevenSignificantDigits) {
    struct Case {
        float value;
        const char* text;
    };
    for (const Case& c : {Case{12.5f, "12.5"}, Case{30.f, "30"}, Case{0.05f, "0.05"}, Case{1.25f, "1.25"},
                          Case{0.335f, "0.335"}, Case{2.6f, "2.6"}, Case{9.1f, "9.1"}, Case{1e-7f, "1E-07"},
                          Case{16777216.f, "1.677722E+07"}, Case{1234567.f, "1234567"}, Case{-3.5f, "-3.5"},
                          Case{-0.f, "0"}, Case{std::numeric_limits<float>::quiet_NaN(), "NaN"},
                          Case{std::numeric_limits<float>::infinity(), "Infinity"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::FormatNumber(c.value), c.text);
    }
}

// Whole numbers below ten million are written without the C library's general form; around the
// edge of that range, and just off whole numbers, the text is still the general form's.
TEST(FormatNumber, WholeAndNearlyWholeNumbersReadAsTheGeneralFormWritesThem) {
    // This is the reference the formatter is held to: seven significant digits from the C library,
    // with its lower-case exponent letter raised. So 1e+07 becomes 1E+07.
    const auto general = [](double value) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.7g", value);
        std::string text(buffer);
        if (const auto e = text.find('e'); e != std::string::npos) text[e] = 'E';
        return text;
    };
    // The list crowds around ten million, where plain digits give way to an exponent, and adds
    // fractions and extreme magnitudes on both sides.
    std::vector<double> values = {1,       7,       10,        99,       100,       12345,     999999,
                                  1000000, 9999999, 9999999.5, 10000000, 10000001,  123456789, 1e15,
                                  1e300,   0.5,     1.5,       2.000001, 1234567.5, 1e-300};
    // The series runs 1, 4, 13, 40, 121 and so on, giving whole numbers of every length up to
    // eight digits.
    for (double v = 1; v < 1e8; v = v * 3 + 1)
        values.push_back(v);
    // The loop walks a temporary copy because its body appends to the same vector; growth would
    // invalidate the iterators of a loop over the original.
    for (const double v : std::vector<double>(values)) {
        values.push_back(-v);
        // A neighbour one step away differs far beyond the seventh digit. Just below 7 lies
        // 6.999999999999999, which must still read "7"; cutting off the fraction would give "6".
        values.push_back(std::nextafter(v, 0.0));
        values.push_back(std::nextafter(v, 1e308));
        // The same step in float precision is much wider, about 0.0000005 just below 7.
        values.push_back(static_cast<double>(std::nextafter(static_cast<float>(v), 0.f)));
    }
    for (const double v : values) {
        SCOPED_TRACE(v);
        EXPECT_EQ(engine::FormatNumber(v), general(v));
        const auto f = static_cast<float>(v);
        // The reference differs from the formatter here: it would write "-0" for a tiny negative
        // double that becomes zero as a float, and "inf" where the formatter writes "Infinity".
        if (std::isfinite(f) && f != 0) {  // a zero is "0" whatever its sign
            EXPECT_EQ(engine::FormatNumber(f), general(f));
        }
    }
}

TEST(FormatNumber, IntegersArePlainDecimal) {
    EXPECT_EQ(engine::FormatNumber(259), "259");
    EXPECT_EQ(engine::FormatNumber(-1), "-1");
    EXPECT_EQ(engine::FormatNumber(3127000), "3127000");
}

TEST(Format, FillsNumberedPlaceholdersWithTheGamesNumberForms) {
    EXPECT_EQ(engine::Format("耐久：{0}/{1}\n", 24.f, 24.f), "耐久：24/24\n");
    EXPECT_EQ(engine::Format("攻击速度：{0}\n", 1.25f), "攻击速度：1.25\n");
    EXPECT_EQ(engine::Format("{1}-{0}", 1, std::string("a")), "a-1");
    EXPECT_EQ(engine::Format("第{0}波", 3), "第3波");
    EXPECT_EQ(engine::Format("{0} {1} {2} {3}", true, 0.5, std::string_view("视图"), "文字"),
              "true 0.5 视图 文字");
    for (long long n : {0LL, -7LL, 2147483647LL, LLONG_MIN})
        EXPECT_EQ(engine::Format("{0}", n), engine::FormatNumber(n));
    EXPECT_EQ(engine::Format("{0}", ULLONG_MAX), engine::FormatNumber(ULLONG_MAX));
}

// Whether the pattern is filled without fmt.
bool Plain(std::string_view pattern, const std::vector<std::string>& texts) {
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    return engine::detail::ScanPlain(pattern, views, [](std::string_view) { return true; });
}

// What fmt makes of the pattern with these texts, or its error.
std::string ByFmt(std::string_view pattern, const std::vector<std::string>& texts) {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const std::string& text : texts)
        store.push_back(text);
    try {
        return "text " + fmt::vformat(pattern, store);
    } catch (const fmt::format_error& e) {
        return std::string("error ") + e.what();
    }
}

// What Format and FormatPieces make of it; the pieces must add up to Format's text, and a failing
// pattern must fail before any piece.
std::string ByEngine(std::string_view pattern, const std::string& a, const std::string& b) {
    std::string pieces;
    std::string text;
    try {
        text = engine::Format(pattern, a, b);
    } catch (const fmt::format_error& e) {
        text = std::string("error ") + e.what();
    }
    try {
        engine::FormatPieces([&pieces](std::string_view piece) { pieces.append(piece); }, pattern, a, b);
        pieces = "text " + pieces;
    } catch (const fmt::format_error& e) {
        pieces = (pieces.empty() ? "error " : "error after pieces ") + std::string(e.what());
    }
    const std::string expected = text.rfind("error ", 0) == 0 ? text : "text " + text;
    EXPECT_EQ(pieces, expected) << "the pieces of \"" << pattern << "\"";
    return expected;
}

// Every pattern of up to five characters of braces, digits, a letter and a colon: the plain ones are
// filled without fmt, the rest by it, and either way the text (or the error) is fmt's.
TEST(Format, EveryShortPatternGivesFmtsTextOrFmtsError) {
    const std::string alphabet = "{}012x:";
    const std::vector<std::string> texts = {"甲", "bc"};
    std::vector<std::string> patterns = {""};
    for (std::size_t length = 1; length <= 5; ++length) {
        std::vector<std::string> longer;
        for (const std::string& p : patterns)
            if (p.size() == length - 1)
                for (char c : alphabet)
                    longer.push_back(p + c);
        patterns.insert(patterns.end(), longer.begin(), longer.end());
    }
    int plain = 0;
    for (const std::string& pattern : patterns) {
        plain += Plain(pattern, texts);
        ASSERT_EQ(ByEngine(pattern, texts[0], texts[1]), ByFmt(pattern, texts)) << "\"" << pattern << "\"";
    }
    EXPECT_GT(plain, 500) << "most of the patterns the game writes take the plain path";
}

// The fight's messages, the other shapes the game's patterns take, and a few that fmt alone fills.
TEST(Format, TheGamesPatternsAndWidthsOrPrecisionsGiveFmtsText) {
    const char* hit = "<color=blue>玩家攻击{0}造成了{1}点伤害{2}{3}</color=blue>\n";
    struct Case {
        const char* pattern;
        std::vector<std::string> texts;
        bool plain;
    };
    const Case cases[] = {
        {hit, {"邪恶术士", "42", "，转化了4点血量", ""}, true},
        {"<color=red>{0}造成了{1}点伤害</color=red>\n", {"邪恶术士", "42"}, true},
        {"{1}{0}{1}", {"a", "b"}, true},
        {"{{{0}}} }}{{", {"名"}, true},
        {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "十"}, true},
        {"no placeholder", {"unused"}, true},
        {"", {}, true},
        {"{0:>6}|{1:.1}", {"ab", "cd"}, false},
        {"{}{}", {"x", "y"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Plain(c.pattern, c.texts), c.plain);
        std::vector<std::string_view> views(c.texts.begin(), c.texts.end());
        std::string text;
        switch (views.size()) {
            case 0:
                text = engine::FormatTexts(c.pattern, {});
                break;
            case 1:
                text = engine::FormatTexts(c.pattern, {views[0]});
                break;
            case 2:
                text = engine::FormatTexts(c.pattern, {views[0], views[1]});
                break;
            case 4:
                text = engine::FormatTexts(c.pattern, {views[0], views[1], views[2], views[3]});
                break;
            default:
                text = engine::Format(c.pattern, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, "十");
                break;
        }
        EXPECT_EQ("text " + text, ByFmt(c.pattern, c.texts));
    }
}

// A pattern of more pieces than one pass keeps apart (a long list written in one go), plain or not.
TEST(Format, APatternOfManyPiecesGivesFmtsTextOrFmtsError) {
    std::string plain, bad;
    for (int i = 0; i < 40; ++i)
        plain += "第{" + std::to_string(i % 2) + "}行{{}}\n";
    bad = plain + "{2}";
    EXPECT_EQ(ByEngine(plain, "甲", "bc"), ByFmt(plain, {"甲", "bc"}));
    EXPECT_EQ(ByEngine(bad, "甲", "bc"), ByFmt(bad, {"甲", "bc"}));
}

TEST(Format, ABadPatternFailsWithFmtsErrorAndAppendsNothing) {
    for (const char* pattern : {"{2}", "{", "}", "{x}", "{0", "a}b", "{01}", "ab{0}{0:q}"}) {
        SCOPED_TRACE(pattern);
        EXPECT_THROW(engine::Format(pattern, "a", "b"), fmt::format_error);
        std::string appended;
        EXPECT_THROW(
            engine::FormatPieces([&](std::string_view piece) { appended.append(piece); }, pattern, "a", "b"),
            fmt::format_error);
        EXPECT_EQ(appended, "");
    }
}

// The comparison behind the screens' writes-when-changed: equal texts of every length up to and past
// the word-at-a-time range, and one differing byte at each position (first, last, inside the
// overlapping last word) found, as a plain comparison finds it.
TEST(SameText, AgreesWithAPlainComparisonAtEveryLengthAndPosition) {
    using engine::SameText;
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

TEST(RichText, TheColourNamesOfTheTextsDrawTheirOwnValues) {
    // Blue is drawn lighter than pure #0000FF, which is unreadable on the dark screens.
    struct Case {
        const char* name;
        const char* drawn;
        engine::Color color;
    };
    // Channels are fractions of 255, so 0x80 / 255.f is about 0.502 and has to come back as 80 in
    // the text.
    for (const Case& c :
         {Case{"white", "#FFFFFFFF", {1, 1, 1, 1}},
          Case{"grey", "#808080FF", {0x80 / 255.f, 0x80 / 255.f, 0x80 / 255.f, 1}},
          Case{"blue", "#4A90FFFF", {0x4A / 255.f, 0x90 / 255.f, 1, 1}},
          Case{"orange", "#FFA500FF", {1, 0xA5 / 255.f, 0, 1}}, Case{"red", "#FF0000FF", {1, 0, 0, 1}}}) {
        SCOPED_TRACE(c.name);
        const std::optional<engine::Color> color = engine::ColorByName(c.name);
        // The checks below dereference the optional, so a missing name must end the test here.
        ASSERT_TRUE(color.has_value());
        EXPECT_EQ(*color, c.color);
        EXPECT_EQ(engine::ColorToText(*color), c.drawn);
        const std::string tagged = std::string("<color=") + c.name + ">x</color>";
        // Black is the default colour and is not in the table, so a tag that had no effect could
        // not pass for any of the names. The size is asserted because the next check reads element
        // 0.
        ASSERT_EQ(engine::ParseRichText(tagged, engine::colors::kBlack).size(), 1u);
        EXPECT_EQ(engine::ColorToText(engine::ParseRichText(tagged, engine::colors::kBlack)[0].color),
                  c.drawn);
    }
}

TEST(RichText, SplitsColourRunsAndKeepsOtherTagsAsText) {
    using engine::Color;
    using engine::TextRun;
    // The drawn values, written down rather than asked of the colour table the parser uses.
    const Color white{1, 1, 1, 1};
    const Color blue{0x4A / 255.f, 0x90 / 255.f, 1, 1};
    const Color orange{1, 0xA5 / 255.f, 0, 1};
    const Color red{1, 0, 0, 1};
    struct Case {
        const char* name;
        const char* text;
        std::vector<TextRun> runs;
    };
    // A close tag may repeat the colour or leave it out, and either returns to the colour that was
    // in force before, as the nested case shows. An unknown colour keeps its opening tag as text,
    // yet the close after it is still dropped. Text on both sides of a dropped tag joins into one
    // run: "a</color>b" gives a single "ab".
    const std::vector<Case> cases = {
        {"plain", "攻击", {{"攻击", white}}},
        {"named close", "<color=blue>玩家攻击</color=blue>\n", {{"玩家攻击", blue}, {"\n", white}}},
        {"short close",
         "<color=orange>-力量：[力量]+2</color>\n",
         {{"-力量：[力量]+2", orange}, {"\n", white}}},
        {"nested",
         "<color=red>a<color=blue>b</color=blue>c</color=red>",
         {{"a", red}, {"b", blue}, {"c", red}}},
        {"unknown tag stays", "<b>x</b>", {{"<b>x</b>", white}}},
        {"unknown colour stays", "<color=mauve>x</color>", {{"<color=mauve>x", white}}},
        {"stray close dropped", "a</color>b", {{"ab", white}}},
        {"unclosed bracket", "a<color=red", {{"a<color=red", white}}},
        {"hex colour", "<color=#00FF00>g</color>", {{"g", Color{0, 1, 0, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::ParseRichText(c.text, white), c.runs);
    }
    EXPECT_EQ(engine::StripRichText("<color=blue>玩家攻击暗黑僧侣造成了5点伤害</color=blue>\n"),
              "玩家攻击暗黑僧侣造成了5点伤害\n");
}

}  // namespace
