#pragma once
// The application's folders: the private data folder (saves, log; per XDG unless given), the
// settings file, and the read-only asset folder (next to the executable, else the source tree's).
#include <optional>
#include <string>

namespace engine {

// The folders given to a world; none given means the default.
struct FolderChoice {
    std::optional<std::string> data, assets, settings;
};

class Folders {
public:
    static const std::string& Data();
    static const std::string& Assets();
    static const std::string& SettingsFile();

    static void SetData(std::string folder);
    static void SetAssets(std::string folder);
    static void SetSettingsFile(std::string file);

    static std::string DefaultData();
    static std::string DefaultAssets();
    static std::string DefaultSettingsFile();
};

}  // namespace engine
