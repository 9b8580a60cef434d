// Values quoted in messages: whole when short, else cut on a character boundary with the full size.
#include "Platform/Excerpt.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ExcerptTest, ShortTextsStayWholeLongOnesAreCutOnACharacterBoundary) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t limit;
        std::string shortened;
        std::string quoted;
    };
    const Case cases[] = {
        {"fits", "short", 80, "short", "\"short\""},
        {"exactly the limit", std::string(80, 'a'), 80, std::string(80, 'a'),
         "\"" + std::string(80, 'a') + "\""},
        {"one past", std::string(81, 'a'), 80, std::string(80, 'a') + "…",
         "\"" + std::string(80, 'a') + "…\" (81 bytes)"},
        // "短剑" is six bytes; a cut after four would split the second character.
        {"inside a character", "短剑短剑", 4, "短…", "\"短…\" (12 bytes)"},
        {"on a boundary", "短剑短剑", 6, "短剑…", "\"短剑…\" (12 bytes)"},
        {"empty", "", 80, "", "\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shortened(c.text, c.limit), c.shortened);
        EXPECT_EQ(QuotedExcerpt(c.text, c.limit), c.quoted);
    }
    const std::string huge(50'000'000, 'z');
    EXPECT_LT(QuotedExcerpt(huge).size(), 120u);
}

}  // namespace
}  // namespace platform
