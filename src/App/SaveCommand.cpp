// `gloomhold save decode|encode|check`: the save files as the game reads and writes them, with the
// key and vector of the settings in use. Only encode writes, so only encode takes the data folder's
// lock (a running game holds it). decode prints the decrypted text exactly, so that encode
// takes it back unchanged; encode accepts only a text that loads as a save document.
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "App/ToolCommands.h"
#include "Engine/Errors.h"
#include "Engine/Folders.h"
#include "Platform/Files.h"
#include "Platform/FolderLock.h"
#include "Scripts/GlobalClass/PlayerSaveData.h"

namespace app {

namespace {

using GlobalClass::PlayerSaveData;

std::string TargetFile(const SaveCommandOptions& options) {
    if (options.file) return *options.file;
    if (options.slot) return PlayerSaveData::SlotFile(*options.slot);
    throw std::runtime_error("save " + options.action + " needs a FILE or --slot N");
}

std::string ReadJsonInput(const std::string& source) {
    if (source == "-") {
        std::ostringstream text;
        text << std::cin.rdbuf();
        return text.str();
    }
    try {
        const std::vector<std::uint8_t> bytes = platform::ReadFileBytes(source);
        return std::string(bytes.begin(), bytes.end());
    } catch (const platform::FileError& e) {
        throw engine::DataError(e.what());
    }
}

}  // namespace

int RunSaveCommand(const SaveCommandOptions& options) {
    try {
        if (options.action == "decode") {
            const std::string path = TargetFile(options);
            if (!platform::FileExists(path)) throw engine::DataError(path + ": no such save file");
            std::cout << PlayerSaveData::DecryptSaveFile(path) << std::flush;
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
        throw std::runtime_error("unknown save action \"" + options.action + "\"");
    } catch (const engine::DataError& e) {
        std::cerr << "gloomhold: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace app
