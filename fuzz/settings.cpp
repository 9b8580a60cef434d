// The settings file on any text: read as the game reads settings.toml at its start. A file it refuses
// must be refused with a DataError naming the file; a file it reads must write back (Save) and read
// again to the very same settings, and then take each of its values through its setter as the settings
// screen does, and still save.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Engine/Errors.h"
#include "Engine/Settings.h"
#include "FuzzWorld.h"

namespace {

// Every value the settings give, the secrets as whether they are there and how long.
std::string Values(const engine::Settings& s) {
    std::ostringstream out;
    out << "key " << s.SaveKeyHex().value_or("-").size() << " iv " << s.SaveIvHex().value_or("-").size()
        << " module " << s.TypeModule() << " auto " << s.AutoFight() << " keep " << s.KeepExploring()
        << " stops " << s.KeepExploringStopsAfterLoss() << " backpack " << s.KeepExploringBackpack()
        << " away " << s.AwayProgress() << " hours " << s.AwayProgressHours() << " step " << s.FixedStep()
        << " font " << s.UiFont().value_or("-") << " sort " << s.ItemSort();
    return out.str();
}

[[noreturn]] void Fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "settings: %s\n%s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        fuzzworld::FreshWorld();
        return true;
    }();
    (void)ready;
    const std::string read = fuzzworld::ScratchFolder() + "/fuzz-settings.toml";
    const std::string written = fuzzworld::ScratchFolder() + "/fuzz-settings-written.toml";
    {
        std::ofstream out(read, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::remove(written.c_str());
    engine::Settings settings;
    try {
        settings = engine::Settings::Load(read);
    } catch (const engine::DataError&) {
        return 0;
    }
    const std::string values = Values(settings);
    settings.SetPath(written);
    try {
        settings.Save();
    } catch (const engine::DataError& e) {
        Fault("settings that were read cannot be saved", e.what());
    }
    engine::Settings again;
    try {
        again = engine::Settings::Load(written);
    } catch (const engine::DataError& e) {
        Fault("the saved settings do not read back", e.what());
    }
    if (Values(again) != values)
        Fault("the saved settings read back otherwise", values + "\n" + Values(again));
    if (again.SaveKeyHex() != settings.SaveKeyHex() || again.SaveIvHex() != settings.SaveIvHex())
        Fault("the saved settings lost the save key or vector", "");
    // The settings screen writes each choice back through its setter, then saves.
    again.SetAutoFight(again.AutoFight());
    again.SetKeepExploring(again.KeepExploring());
    again.SetKeepExploringStopsAfterLoss(again.KeepExploringStopsAfterLoss());
    again.SetKeepExploringBackpack(again.KeepExploringBackpack());
    again.SetAwayProgress(again.AwayProgress());
    again.SetAwayProgressHours(again.AwayProgressHours());
    again.SetItemSort(again.ItemSort());
    try {
        again.Save();
    } catch (const engine::DataError& e) {
        Fault("the settings set again cannot be saved", e.what());
    }
    return 0;
}
