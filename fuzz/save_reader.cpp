// The save document reader on any text. A document it accepts must write back, read again and write
// the very same text: a value the reader takes in but the writer cannot hold would lose the hero at
// the next save.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Engine/Errors.h"
#include "Engine/World.h"
#include "Save/SaveText.h"

namespace {

[[noreturn]] void Fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "save_reader: %s: %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One world for the run, never destroyed: what the reader and the writer keep between documents
    // is fed too, as a game's loads and saves feed it.
    static engine::World* const world = new engine::World();
    (void)world;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GlobalClass::PlayerSaveData::PlayerData record;
    try {
        record = GlobalClass::ReadSaveText(text);
    } catch (const engine::DataError&) {
        return 0;  // refused with a message: what the reader is for
    }
    std::string first;
    try {
        first = GlobalClass::WriteSaveText(record, "Gloomhold");
    } catch (const engine::DataError& e) {
        Fault("an accepted document cannot be written", e.what());
    }
    std::string second;
    try {
        second = GlobalClass::WriteSaveText(GlobalClass::ReadSaveText(first), "Gloomhold");
    } catch (const engine::DataError& e) {
        Fault("the written document does not read back", e.what());
    }
    if (first != second) Fault("writing what was read changes the document", first + "\n---\n" + second);
    return 0;
}
