// The game's JSON type as the save file needs it: floats in their shortest single-precision text with
// ".0" on whole numbers, members in the order written, texts outside ASCII as they are, and the
// reader's letter-case-blind member lookup and byte-order-mark skipping.
#include "Platform/Json.h"

#include <bit>
#include <cstring>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(JsonTest, FloatsAreWrittenShortestWithPointZeroOnWholeNumbers) {
    struct Case {
        float value;
        const char* text;
    };
    for (const Case& c :
         {Case{30.0f, "30.0"}, Case{1.5f, "1.5"}, Case{0.1f, "0.1"}, Case{2.6f, "2.6"}, Case{0.0f, "0.0"},
          Case{-3.0f, "-3.0"}, Case{0.05f, "0.05"}, Case{123456.7f, "123456.7"}, Case{999999.0f, "999999.0"},
          Case{1.1f, "1.1"}, Case{-0.25f, "-0.25"}}) {
        SCOPED_TRACE(c.text);
        // 0.1f and 2.6f have no exact binary form. Written as doubles they would show the digits
        // of the widened value, such as 0.10000000149011612, instead of the shortest text that
        // still names the float.
        EXPECT_EQ(Json(c.value).dump(), c.text);
    }
}

TEST(JsonTest, VeryLargeAndSmallFloatsUseAnExponentAndNoPointZero) {
    // From seven integer digits on, the writer switches to an exponent; the text still reads back exactly.
    EXPECT_EQ(Json(1234567.0f).dump(), "1.234567e+06");
    // This is 2 to the 24th, where floats lie two apart, so all eight digits are needed:
    // 1.677722e+07 would read back as another number.
    EXPECT_EQ(Json(16777216.0f).dump(), "1.6777216e+07");
    EXPECT_EQ(ParseJson("1.234567e+06").get<float>(), 1234567.0f);
    EXPECT_EQ(Json(1e20f).dump(), "1e+20");
    EXPECT_EQ(Json(1e-7f).dump(), "1e-07");
}

TEST(JsonTest, IntegersStayIntegers) {
    EXPECT_EQ(Json(30).dump(), "30");
    EXPECT_EQ(Json(-7).dump(), "-7");
    // The text decides the type on reading, "30" an integer and "30.0" a float, so the ".0" on
    // whole floats is what keeps them floats after a save and a load.
    EXPECT_EQ(ParseJson("{\"level\":30}")["level"].is_number_integer(), true);
    EXPECT_EQ(ParseJson("{\"life\":30.0}")["life"].is_number_float(), true);
}

TEST(JsonTest, EveryFloatReadsBackToTheSameBits) {
    // A save written by one build must load bit for bit: random bit patterns cover every exponent.
    std::mt19937 gen(2024);
    for (int i = 0; i < 20000; ++i) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(gen()));
        // Infinities and NaNs have no JSON number. About one random pattern in 256 is one of them,
        // so nearly all draws are still tested.
        if (!std::isfinite(value)) continue;
        const std::string text = Json(value).dump();
        const float back = ParseJson(text).get<float>();
        // Comparing bits instead of values makes the sign of zero count, since -0.0 == 0.0 holds
        // for floats.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value)) << text;
    }
}

TEST(JsonTest, MembersKeepTheOrderTheyWereWrittenOrReadIn) {
    Json record;
    record["$type"] = "Sword, Gloomhold";
    // "zeta" goes in before "alpha", so a container sorted by name would swap them. "$type" would
    // come first either way and proves nothing alone.
    record["zeta"] = 1;
    record["alpha"] = 2;
    record["mid"] = 3;
    EXPECT_EQ(record.dump(), R"({"$type":"Sword, Gloomhold","zeta":1,"alpha":2,"mid":3})");

    const std::string text = R"({"b":1,"a":{"y":true,"x":null},"c":[3,2,1]})";
    EXPECT_EQ(ParseJson(text).dump(), text);
}

TEST(JsonTest, TextOutsideAsciiIsWrittenAsItIsAndOnlyEscapesAreEscaped) {
    EXPECT_EQ(Json("短剑").dump(), "\"短剑\"");
    EXPECT_EQ(Json("<color=red>伤害</color=red>").dump(), "\"<color=red>伤害</color=red>\"");
    EXPECT_EQ(Json("say \"hi\"\\ \n\t\x01").dump(), R"("say \"hi\"\\ \n\t\u0001")");
    EXPECT_EQ(Json("a/b").dump(), "\"a/b\"");
    EXPECT_EQ(Json(nullptr).dump(), "null");
}

TEST(JsonTest, FindMemberPrefersTheExactNameThenIgnoresCase) {
    // "Level" stands before "level", so the exact lookup of "level" must pass over an earlier
    // match that differs in case. "LEVEL" has no exact match and gets the first one in order,
    // "Level".
    const Json record = ParseJson(R"({"Level":1,"level":2,"ITEMNAME":"短剑","nested":{"Inner":5}})");
    struct Case {
        const char* name;
        const Json* expected;
    };
    for (const Case& c :
         {Case{"level", &record.at("level")}, Case{"Level", &record.at("Level")},
          Case{"LEVEL", &record.at("Level")}, Case{"itemName", &record.at("ITEMNAME")},
          Case{"missing", nullptr}, Case{"inner", nullptr}, Case{"", nullptr}, Case{"leve", nullptr}}) {
        SCOPED_TRACE(c.name);
        // Pointers are compared, so the result must be the member inside the record and not a
        // copy. "inner" finds nothing because nested objects are not searched, and "leve" because
        // a prefix is no match.
        EXPECT_EQ(FindMember(record, c.name), c.expected);
    }
    ASSERT_NE(FindMember(record, "NESTED"), nullptr);
    EXPECT_EQ(*FindMember(*FindMember(record, "NESTED"), "inner"), 5);
}

TEST(JsonTest, FindMemberOnSomethingElseThanAnObjectFindsNothing) {
    EXPECT_EQ(FindMember(ParseJson("[1,2]"), "0"), nullptr);
    EXPECT_EQ(FindMember(ParseJson("\"level\""), "level"), nullptr);
    EXPECT_EQ(FindMember(Json(), "level"), nullptr);
}

TEST(JsonTest, ParsingSkipsAByteOrderMarkOnlyAtTheVeryStart) {
    EXPECT_EQ(ParseJson("\xEF\xBB\xBF{\"a\":1}")["a"], 1);
    EXPECT_EQ(ParseJson("{\"a\":1}")["a"], 1);
    EXPECT_EQ(ParseJson("\xEF\xBB\xBF\"短剑\"").get<std::string>(), "短剑");
    EXPECT_THROW(ParseJson(" \xEF\xBB\xBF{}"), Json::parse_error);
    // The space after the mark ends the \xBF escape, which would otherwise take in the 1 as a
    // further hex digit.
    EXPECT_THROW(ParseJson("{\"a\":\xEF\xBB\xBF 1}"), Json::parse_error);
}

TEST(JsonTest, BrokenTextThrowsAParseError) {
    // A byte-order mark alone leaves an empty text once it is skipped, so it fails just as ""
    // does.
    for (const char* text : {"", "\xEF\xBB\xBF", "{", "{\"a\":1,}", "{\"a\" 1}", "[1 2]", "nul"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseJson(text), Json::parse_error);
    }
}

TEST(JsonTest, NestingIsLimitedWhereverTheBracketsAreAndOnlyOutsideStrings) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_NO_THROW(ParseJson(nested(kMaxJsonDepth)));
    EXPECT_NO_THROW(ParseJson(nested(5), 5));
    EXPECT_THROW(ParseJson(nested(6), 5), JsonTooDeep);
    // The object is a level of its own: 1 + 127 reaches the limit of 128 exactly.
    EXPECT_NO_THROW(ParseJson("{\"a\":" + nested(kMaxJsonDepth - 1) + "}"));
    EXPECT_NO_THROW(ParseJson("\"" + std::string(100000, '[') + "\""));
    EXPECT_NO_THROW(ParseJson("[\"\\\"" + std::string(200, '{') + "\"]"))
        << "an escaped quote keeps the string open";
    // In all three texts byte 129 is the 129th opening bracket, so one message fits them all. The
    // run of "{" is broken JSON from its second byte on, yet the depth error is the one reported.
    for (const std::string& text : {nested(kMaxJsonDepth + 1), nested(100000), std::string(1000000, '{')}) {
        SCOPED_TRACE(text.substr(0, 20));
        try {
            ParseJson(text);
            ADD_FAILURE() << "parsed";
        } catch (const JsonTooDeep& e) {
            EXPECT_EQ(std::string(e.what()), "nested deeper than 128 levels (at byte 129)");
        }
    }
}

TEST(JsonTest, AnExcerptIsTheCompactTextOfASmallValueAndShortForAnyOther) {
    const Json small = ParseJson(R"({"a":[1,2.5,"短剑",null,true],"b":{}})");
    EXPECT_EQ(JsonExcerpt(small), small.dump());

    Json deep = Json::array();
    // Each step adds an array inside the one added before and moves on to it. The value is built
    // by hand because ParseJson refuses such depth.
    Json* at = &deep;
    for (int i = 0; i < 100000; ++i)
        at = &at->emplace_back(Json::array());
    const std::string deepText = JsonExcerpt(deep);
    // 80 bytes of text, and 3 for the ellipsis, which is what that character takes in UTF-8.
    EXPECT_LE(deepText.size(), 80u + 3);
    EXPECT_EQ(deepText.substr(0, 10), "[[[[[[[[[[");

    const Json huge = Json{{"itemName", std::string(50'000'000, 'x')}};
    const std::string hugeText = JsonExcerpt(huge);
    EXPECT_LE(hugeText.size(), 80u + 3);
    EXPECT_EQ(hugeText.substr(0, 14), "{\"itemName\":\"x");
    // The limit of 10 counts the opening quote, so nine letters follow it.
    EXPECT_EQ(JsonExcerpt(Json(std::string(300, 'y')), 10), "\"yyyyyyyyy…");
}

}  // namespace
}  // namespace platform
