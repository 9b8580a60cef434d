// A text with the parser's padding in its own buffer: the text is what was kept of it, and the
// padding bytes after it are cleared and belong to the buffer (read here to the last one, which the
// sanitized build checks), whatever the room held before and however the text was made.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "Save/PaddedText.h"

namespace {

using GlobalClass::PaddedText;

// Whether the kPadding bytes after the text are all nul.
bool PaddingIsClear(const PaddedText& text) {
    for (std::size_t i = 0; i < PaddedText::kPadding; ++i)
        if (text.Data()[text.Size() + i] != '\0') return false;
    return true;
}

TEST(PaddedTextTest, ACopyHoldsTheTextWithClearPaddingAfterIt) {
    for (const std::size_t length : {0u, 1u, 63u, 64u, 65u, 1000u}) {
        SCOPED_TRACE(length);
        std::string text(length, 'x');
        for (std::size_t i = 0; i < length; ++i)
            text[i] = static_cast<char>('a' + i % 26);
        const PaddedText padded(text);
        EXPECT_EQ(padded.View(), text);
        EXPECT_EQ(padded.Size(), length);
        EXPECT_EQ(padded.ToString(), text);
        EXPECT_TRUE(PaddingIsClear(padded));
    }
    const PaddedText empty;
    EXPECT_EQ(empty.View(), "");
    EXPECT_TRUE(PaddingIsClear(empty));
}

TEST(PaddedTextTest, TheTextIsWhatIsKeptOfTheRoomAndThePaddingAfterItIsCleared) {
    struct Case {
        const char* what;
        std::size_t room;
        std::size_t kept;
        std::size_t size;
    };
    for (const Case& c : {Case{"all of the room", 100, 100, 100}, Case{"part of it", 100, 40, 40},
                          Case{"nothing", 100, 0, 0}, Case{"more than the room", 100, 150, 100}}) {
        SCOPED_TRACE(c.what);
        PaddedText text(PaddedText::Room{c.room});
        EXPECT_EQ(text.Writable().size(), c.room);
        EXPECT_EQ(text.View(), "") << "nothing is text before it is kept";
        std::memset(text.Writable().data(), '#', c.room);
        text.Keep(c.kept);
        EXPECT_EQ(text.View(), std::string(c.size, '#'));
        EXPECT_TRUE(PaddingIsClear(text));
    }
}

TEST(PaddedTextTest, AMovedTextTakesItsBufferAlong) {
    PaddedText text(std::string(500, 'z'));
    const char* buffer = text.Data();
    PaddedText moved = std::move(text);
    EXPECT_EQ(moved.Data(), buffer);
    EXPECT_EQ(moved.View(), std::string(500, 'z'));
    text = PaddedText("again");
    EXPECT_EQ(text.View(), "again");
    EXPECT_TRUE(PaddingIsClear(text));
}

}  // namespace
