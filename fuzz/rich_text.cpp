// Rich text on any text: the labels' colour tags as the renderer and the tests read them. The runs
// must hold the whole text but the tags, each run some text and of another colour than the run before,
// and the base colour must only colour the runs outside every tag: read over another base, the same
// runs come out, coloured alike wherever a tag coloured them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Color.h"
#include "Engine/RichText.h"

namespace {

[[noreturn]] void Fault(const char* what, std::string_view text) {
    std::fprintf(stderr, "rich_text: %s in \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr engine::Color kBase{0.25f, 0.5f, 0.75f, 1};
    constexpr engine::Color kOtherBase{0.5f, 0.125f, 0.375f, 0.5f};
    const std::vector<engine::TextRun> runs = engine::ParseRichText(text, kBase);
    const std::vector<engine::TextRun> over = engine::ParseRichText(text, kOtherBase);
    std::string joined;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].text.empty()) Fault("an empty run", text);
        if (i > 0 && runs[i].color == runs[i - 1].color) Fault("two runs of one colour side by side", text);
        joined += runs[i].text;
    }
    if (joined.size() > text.size()) Fault("more text than was given", text);
    if (engine::StripRichText(text) != joined) Fault("the plain text is not the runs' text", text);
    if (text.find('<') == std::string_view::npos &&
        (text.empty() ? !runs.empty() : runs.size() != 1 || runs[0].text != text))
        Fault("a text without tags did not come out whole", text);
    // The bases are colours no tag names, so runs merge alike over either.
    if (over.size() != runs.size()) Fault("another base colour splits the text otherwise", text);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (over[i].text != runs[i].text) Fault("another base colour changes the text", text);
        const bool base = runs[i].color == kBase;
        if (base != (over[i].color == kOtherBase) || (!base && over[i].color != runs[i].color))
            Fault("the base colour reaches inside a tag", text);
    }
    return 0;
}
