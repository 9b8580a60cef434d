#pragma once
// settings.toml: the few settings the game has.
//   [save]   key, iv (32 hex digits each: the save files' AES key and vector), type_module
//   [game]   auto_fight (the standing automatic-fight choice), keep_exploring (after a run the next
//            group's run starts by itself), keep_exploring_after_loss ("stop" or "go_on") and
//            keep_exploring_backpack (the chain stops once the backpack holds more; 0: no limit),
//            away_progress (a start plays on the time away of a hero left keeping exploring) and
//            away_progress_hours (the most hours of it played, 1 to 24)
//   [engine] fixed_step (seconds)
//   [ui]     font (a font file for the window), item_sort (the item lists' order: acquired, grade,
//            level or slot)
// The file may hold the save key, so it is written with mode 0600 and its secrets are never logged.
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace engine {

class Settings {
public:
    Settings();
    ~Settings();
    Settings(Settings&&) noexcept;
    Settings& operator=(Settings&&) noexcept;
    Settings(const Settings&);
    Settings& operator=(const Settings&);

    // Reads the file; a missing file gives the defaults (and is written by the first Save).
    // Throws DataError naming the file and the key for bad values.
    static Settings Load(const std::string& path);
    void Save() const;
    const std::string& Path() const { return path_; }
    // Where Save writes from now on: a copy of the player's settings lent to another world must
    // never write the player's file.
    void SetPath(std::string path) { path_ = std::move(path); }

    std::optional<std::string> SaveKeyHex() const;
    std::optional<std::string> SaveIvHex() const;
    void SetSaveKeyHex(const std::string& hex);
    void SetSaveIvHex(const std::string& hex);
    std::string TypeModule() const;

    bool AutoFight() const;
    void SetAutoFight(bool on);

    bool KeepExploring() const;
    void SetKeepExploring(bool on);
    // Whether a lost run ends the chain of runs; true by default.
    bool KeepExploringStopsAfterLoss() const;
    void SetKeepExploringStopsAfterLoss(bool stop);
    // The chain stops once the backpack holds more items than this; 0 is no limit. Default 80.
    int KeepExploringBackpack() const;
    // Throws DataError for a negative limit.
    void SetKeepExploringBackpack(int limit);

    // On by default: a hero left keeping exploring has played on when the game starts again.
    bool AwayProgress() const;
    void SetAwayProgress(bool on);
    // The most hours of time away played at a start; 12 by default.
    int AwayProgressHours() const;
    // Throws DataError for hours outside 1 to kMostAwayHours.
    void SetAwayProgressHours(int hours);
    static constexpr int kMostAwayHours = 24;

    float FixedStep() const;
    std::optional<std::string> UiFont() const;

    // The order the item lists were last sorted in; "acquired" (the stores' own order) by default.
    std::string ItemSort() const;
    // Throws DataError for a name that is none of the four.
    void SetItemSort(const std::string& order);

    // The settings in use in this thread's world (defaults until some are installed).
    static Settings& Current();
    static void Install(Settings settings);

private:
    struct Impl;
    std::string path_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
