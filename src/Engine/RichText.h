#pragma once
// Rich text of labels: "<color=NAME>…</color=NAME>" and "</color>". The renderer draws the runs and
// tests read them, through this one parser. A tag that is not a colour tag stays as literal text.
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Color.h"

namespace engine {

struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

// Splits `text` into runs of one colour each; text outside any tag has `base`. Closing tags pop the
// innermost open colour; a closing tag with nothing open is dropped.
std::vector<TextRun> ParseRichText(std::string_view text, Color base);

// The text a player reads: tags removed.
std::string StripRichText(std::string_view text);

}  // namespace engine
