// `gloomhold save decode|encode|check|new-key`: the save files as the game reads and writes them,
// with the key and vector of the settings in use. Only encode and new-key write, so only they take
// the data folder's lock (a running game holds it). decode prints the decrypted text exactly, so
// that encode takes it back unchanged, and only of a file that loads: a damaged block or a wrong
// vector can still decrypt, to text that is no save. encode accepts only a text that loads.
// new-key is the one way to a new key while saves are there: it moves them aside first.
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>

#include "App/ToolCommands.h"
#include "Engine/Errors.h"
#include "Engine/Folders.h"
#include "Engine/Settings.h"
#include "Platform/Files.h"
#include "Platform/FolderLock.h"
#include "Save/PlayerSaveData.h"
#include "Save/SaveText.h"
#include "Save/SlotStore.h"

namespace app {

namespace {

using GlobalClass::PlayerSaveData;

std::string TargetFile(const SaveCommandOptions& options) {
    if (options.file) return *options.file;
    if (options.slot) return PlayerSaveData::SlotFile(*options.slot);
    throw std::runtime_error("save " + options.action + " needs a FILE or --slot N");
}

// The JSON to encode, refused when it is more than a save file may hold: it could never be loaded.
std::string ReadJsonInput(const std::string& source) {
    constexpr std::size_t kLimit = PlayerSaveData::kMaxFileBytes;
    const std::string tooLarge = (source == "-" ? std::string("<stdin>") : source) +
                                 ": more than a save file may hold (" + std::to_string(kLimit) + " bytes)";
    if (source == "-") {
        std::string text;
        char chunk[65536];
        while (std::cin.read(chunk, sizeof chunk) || std::cin.gcount() > 0) {
            text.append(chunk, static_cast<std::size_t>(std::cin.gcount()));
            if (text.size() > kLimit) throw engine::DataError(tooLarge);
        }
        return text;
    }
    if (const auto size = platform::FileSize(source); size && *size > kLimit)
        throw engine::DataError(tooLarge);
    try {
        const std::vector<std::uint8_t> bytes = platform::ReadFileBytes(source);
        return std::string(bytes.begin(), bytes.end());
    } catch (const platform::FileError& e) {
        throw engine::DataError(e.what());
    }
}

// A decrypted text refused as the game's load refuses it. The padding can come out right from a
// wrong vector or a damaged block, and the text is then no document at all.
void RefuseWhatDoesNotLoad(const std::string& text, const std::string& path) {
    try {
        PlayerSaveData::ParseSaveDocument(text, path);
    } catch (const GlobalClass::NotASaveDocument& e) {
        throw engine::DataError(std::string(e.what()) + " (wrong key or damaged file)");
    }
}

}  // namespace

int RunSaveCommand(const SaveCommandOptions& options) {
    try {
        if (options.action == "decode") {
            const std::string path = TargetFile(options);
            if (!platform::FileExists(path)) throw engine::DataError(path + ": no such save file");
            const std::string text = PlayerSaveData::DecryptSaveFile(path);
            RefuseWhatDoesNotLoad(text, path);
            std::cout << text << std::flush;
            return 0;
        }
        if (options.action == "check") {
            const std::string path = TargetFile(options);
            if (!platform::FileExists(path)) throw engine::DataError(path + ": no such save file");
            PlayerSaveData::ReadSaveFile(path);
            return 0;
        }
        if (options.action == "encode") {
            if (!options.json || !options.slot)
                throw std::runtime_error("save encode needs JSON and --slot N");
            const std::string source = *options.json == "-" ? std::string("<stdin>") : *options.json;
            std::string text = ReadJsonInput(*options.json);
            // The file holds the text without a byte-order mark.
            if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
            PlayerSaveData::ParseSaveDocument(text, source);
            // Writing a slot under a running game would race with its saves.
            const platform::FolderLock lock(engine::Folders::Data());
            PlayerSaveData::WriteSaveFile(PlayerSaveData::SlotFile(*options.slot), text);
            return 0;
        }
        if (options.action == "new-key") {
            const platform::FolderLock lock(engine::Folders::Data());
            for (const auto& [from, to] : GlobalClass::SlotStore::PutSavesAsideForANewKey())
                std::cout << "moved " << from << " aside to " << to << "\n";
            std::cout << "a new save key and vector are in " << engine::Settings::Current().Path() << "\n"
                      << std::flush;
            return 0;
        }
        throw std::runtime_error("unknown save action \"" + options.action + "\"");
    } catch (const engine::DataError& e) {
        std::cerr << "gloomhold: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace app
