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
// Several games may share one settings file (one per data folder), so every write of it is made
// under a lock on a file beside it, on what the file holds at that moment: a key another game stored
// is never written over, and the key is made once per settings file.
#include <functional>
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
    // Throws DataError naming the file and the section or key for a value or section of the wrong
    // kind, for a key the file could not be written back with, and naming the file and what it is
    // for a path that leads to no regular file (/dev/null, a pipe, /dev/stdout).
    static Settings Load(const std::string& path);
    // Writes these settings over the file, under the lock of its folder, except that a save key and
    // vector the file holds while these lack them are kept: another game on the same file may have
    // stored them since these were read. Left-over temp files of the settings are swept first.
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

    // Where EnsureSaveKey found the key and vector.
    enum class SaveKeySource {
        Held,             // these settings held both already
        StoredByAnother,  // the file held them, stored since these settings were read
        MadeHere,         // made now and stored
    };
    // Makes sure these settings hold a save key and vector the file holds too, made once per
    // settings file. Under the lock of the file's folder the file is read again and its key and
    // vector are taken when it holds both; else `beforeMaking` is called (it refuses by throwing,
    // nothing stored then), the missing ones are made from the system's secure generator and the
    // file written, a file still absent only created, never put over one another game just made
    // (that one's key is taken instead). These settings change only once the file holds the result.
    SaveKeySource EnsureSaveKey(const std::function<void()>& beforeMaking);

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

    // Seconds; 0.02 by default, kShortestFixedStep to 1 in a file.
    float FixedStep() const;
    // A shorter step makes the frame's catch-up loop run so many steps that a frame never ends.
    static constexpr double kShortestFixedStep = 0.001;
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
    // The one write of the file: under the lock of its folder, on what the file holds at that
    // moment, with `wanted` as it was written (EnsureSaveKey when `beforeMaking` is given).
    static SaveKeySource WriteFile(const std::string& path, Impl& wanted,
                                   const std::function<void()>* beforeMaking);
    std::string path_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
