/*
 * Reads, checks and writes the game's TOML settings. Load parses the file and refuses wrong kinds
 * and ranges, so the getters can read the table with plain defaults; the setters change the table
 * in memory only. Save and EnsureSaveKey both go through WriteFile, which takes over a key pair
 * already on disk, checks that the text reads back equal, and then creates or replaces the file.
 * SaveKeyHex and SaveIvHex return nothing until a pair was loaded, set or obtained through
 * EnsureSaveKey.
 */
#include "Engine/Settings.h"

#include <cctype>
#include <cstdint>
#include <sstream>
#include <vector>

#include <toml++/toml.h>

#include "Engine/Errors.h"
#include "Engine/SettingsStore.h"
#include "Engine/World.h"
#include "Platform/Aes.h"
#include "Platform/Files.h"

namespace engine {

struct Settings::Impl {
    toml::table table;
};

namespace {

bool IsHex32(const std::string& text) {
    if (text.size() != 32) return false;
    // The cast is needed: isxdigit is undefined for negative values, which bytes from 0x80 up
    // become where char is signed.
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The sections the settings read and write; each is a table when it is there (Load refuses
// anything else).
constexpr const char* kSections[] = {"save", "game", "engine", "ui"};

// The way to a section for writing. Reading through table[name] never creates anything, so a
// setter must come through here to have a missing section inserted first.
toml::table& Section(toml::table& table, const char* name) {
    if (!table.contains(name)) table.insert(name, toml::table{});
    toml::table* section = table[name].as_table();
    if (!section) throw DataError(std::string("settings: [") + name + "] is not a section");
    return *section;
}

const char* KindOf(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::table:
            return "a section";
        case toml::node_type::array:
            return node.as_array()->is_array_of_tables() ? "a list of sections" : "a list";
        case toml::node_type::string:
            return "a text";
        case toml::node_type::integer:
            return "a whole number";
        case toml::node_type::floating_point:
            return "a number";
        case toml::node_type::boolean:
            return "true or false";
        default:
            return "a date or time";
    }
}

// A key as a message shows it: in quotes, its control characters escaped, so that a key of tabs
// or line breaks can be seen.
std::string ShownKey(std::string_view key) {
    std::string shown = "\"";
    for (char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            shown += '\\';
            shown += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            static constexpr char kDigits[] = "0123456789abcdef";
            shown += "\\u00";
            shown += kDigits[byte >> 4];
            shown += kDigits[byte & 15];
        } else {
            // Bytes from 0x80 up pass unchanged, so UTF-8 letters in a key stay readable.
            shown += c;
        }
    }
    return shown + "\"";
}

// toml++ writes a key holding a tab, a line break or an apostrophe without the quotes it needs (a
// table ["\t"] comes out as [<tab>]), so a file holding one would load once and never again after
// the game rewrote it. Such a key is refused where it is read. Returns the first one, by its path.
std::optional<std::string> KeyNotWrittenBack(const toml::node& node, const std::string& where) {
    if (const toml::table* table = node.as_table()) {
        for (const auto& [key, value] : *table) {
            const std::string_view name = key.str();
            const std::string path = (where.empty() ? std::string() : where + ".") + ShownKey(name);
            if (name.find_first_of("\t\n'") != std::string_view::npos) return path;
            if (auto inner = KeyNotWrittenBack(value, path)) return inner;
        }
    } else if (const toml::array* array = node.as_array()) {
        // Elements add no index to the path, so a bad key inside a list is reported under the
        // list's own path.
        for (const toml::node& element : *array)
            if (auto inner = KeyNotWrittenBack(element, where)) return inner;
    }
    return std::nullopt;
}

std::string TextOf(const toml::table& table) {
    std::ostringstream text;
    text << table << "\n";
    return text.str();
}

constexpr std::string_view kItemSorts[] = {"acquired", "grade", "level", "slot"};

bool IsItemSort(std::string_view order) {
    for (std::string_view known : kItemSorts)
        if (order == known) return true;
    return false;
}

constexpr std::string_view kStopAfterLoss = "stop";
constexpr std::string_view kGoOnAfterLoss = "go_on";

bool IsAfterLoss(std::string_view choice) {
    return choice == kStopAfterLoss || choice == kGoOnAfterLoss;
}

constexpr int kDefaultBackpackLimit = 80;
constexpr int kDefaultAwayHours = 12;
// Past what an int holds the limit means nothing more than "no limit" does.
constexpr std::int64_t kMostBackpackLimit = 1'000'000'000;

}  // namespace

Settings::Settings() : impl_(std::make_unique<Impl>()) {}
// The special members are defined here and not in the header because unique_ptr can destroy an
// Impl only where its definition is known.
Settings::~Settings() = default;
// A moved-from Settings has a null impl_. The getters and setters dereference it unchecked, so
// such an object may only be assigned to or destroyed.
Settings::Settings(Settings&&) noexcept = default;
Settings& Settings::operator=(Settings&&) noexcept = default;
// Copies the whole table, so changes to one Settings never show in the other.
Settings::Settings(const Settings& other) : path_(other.path_), impl_(std::make_unique<Impl>(*other.impl_)) {}
Settings& Settings::operator=(const Settings& other) {
    if (this != &other) {
        path_ = other.path_;
        impl_ = std::make_unique<Impl>(*other.impl_);
    }
    return *this;
}

// A missing file is no error: the result is an empty table, every getter gives its default, and
// the path is kept so that a later Save can create the file. An unreadable, malformed or
// out-of-range file throws DataError.
Settings Settings::Load(const std::string& path) {
    Settings settings;
    settings.path_ = path;
    // The same target WriteFile writes to, so that what was saved is what is read.
    const std::string target = settingsstore::WriteTarget(path);
    if (!platform::FileExists(target)) return settings;
    // Through the platform's read, so a settings file kept in memory reads like one on disk.
    std::vector<std::uint8_t> bytes;
    try {
        bytes = platform::ReadFileBytes(target);
    } catch (const platform::FileError& e) {
        // Turned into a DataError, so callers meet one kind of exception for a file that cannot be
        // read and for one that makes no sense.
        throw DataError(e.what());
    }
    try {
        settings.impl_->table =
            toml::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
    } catch (const toml::parse_error& e) {
        std::ostringstream message;
        message << path << ": not valid TOML at line " << e.source().begin.line << ": " << e.description();
        throw DataError(message.str());
    }
    const toml::table& t = settings.impl_->table;
    auto fail = [&](const std::string& key, const std::string& problem) {
        throw DataError(path + ": " + key + ": " + problem);
    };
    // Must come before the checks of single keys. Looking up a key in something that is not a
    // table gives an empty node, so with `save = 3` every save key would pass as merely missing.
    for (const char* name : kSections) {
        const auto node = t[name];
        if (node && !node.is_table())
            fail(std::string("[") + name + "]",
                 std::string("must be a section of settings, not ") + KindOf(*node.node()));
    }
    if (const auto key = KeyNotWrittenBack(t, ""))
        fail(*key, "a key holding a tab, a line break or an apostrophe cannot be written back; rename it");
    // Each is checked by itself and may be missing; a file with only one of them loads, and
    // EnsureSaveKey completes it.
    for (const char* key : {"key", "iv"}) {
        const auto node = t["save"][key];
        if (!node) continue;
        const auto* text = node.as_string();
        // The value itself is never put into a message: it is a secret.
        if (!text || !IsHex32(text->get())) fail(std::string("save.") + key, "must be 32 hexadecimal digits");
    }
    if (const auto node = t["save"]["type_module"]; node && !node.is_string())
        fail("save.type_module", "must be a text");
    if (const auto node = t["game"]["auto_fight"]; node && !node.is_boolean())
        fail("game.auto_fight", "must be true or false");
    if (const auto node = t["game"]["keep_exploring"]; node && !node.is_boolean())
        fail("game.keep_exploring", "must be true or false");
    // A missing key is accepted here as in the other checks. The order inside the parentheses
    // matters: as_string gives null for any other kind, so the kind is tested before the value is
    // dereferenced.
    if (const auto node = t["game"]["keep_exploring_after_loss"];
        node && !(node.is_string() && IsAfterLoss(**node.as_string())))
        fail("game.keep_exploring_after_loss", "must be stop or go_on");
    // The upper bound keeps the value within an int, which KeepExploringBackpack casts to.
    if (const auto node = t["game"]["keep_exploring_backpack"];
        node && !(node.is_integer() && **node.as_integer() >= 0 && **node.as_integer() <= kMostBackpackLimit))
        fail("game.keep_exploring_backpack", "must be a whole number of items, 0 for no limit");
    if (const auto node = t["game"]["away_progress"]; node && !node.is_boolean())
        fail("game.away_progress", "must be true or false");
    if (const auto node = t["game"]["away_progress_hours"];
        node && !(node.is_integer() && **node.as_integer() >= 1 && **node.as_integer() <= kMostAwayHours))
        fail("game.away_progress_hours", "must be a whole number of hours from 1 to 24");
    if (const auto node = t["engine"]["fixed_step"]; node) {
        // Reading as a double also takes whole numbers, so `fixed_step = 1` is accepted. The lower
        // bound is tested as "not at least" because TOML allows nan, for which every such
        // comparison is false; a plain "less than" would let it through.
        const auto value = node.value<double>();
        if (!value || !(*value >= kShortestFixedStep) || *value > 1)
            fail("engine.fixed_step", "must be a number of seconds from 0.001 to 1");
    }
    if (const auto node = t["ui"]["font"]; node && !node.is_string()) fail("ui.font", "must be a file name");
    if (const auto node = t["ui"]["item_sort"]; node && !(node.is_string() && IsItemSort(**node.as_string())))
        fail("ui.item_sort", "must be acquired, grade, level or slot");
    return settings;
}

namespace {

// The settings' table with the file's key and vector when the table lacks either and the file holds
// both: the pair another game stored must stay (it encrypts that game's saves), and a key and a
// vector of two different makers are no pair.
bool TakeStoredKey(toml::table& table, const toml::table& stored) {
    // A pair counts as lacking when either half is missing. A table with key A and no vector, over
    // a file holding key B and vector C, ends with B and C: A is dropped, not matched with C. A
    // table that has both halves keeps them whatever the file holds.
    const bool lacking = !table["save"]["key"].is_string() || !table["save"]["iv"].is_string();
    const auto key = stored["save"]["key"].value<std::string>();
    const auto iv = stored["save"]["iv"].value<std::string>();
    if (!lacking || !key || !iv) return false;
    Section(table, "save").insert_or_assign("key", *key);
    Section(table, "save").insert_or_assign("iv", *iv);
    return true;
}

bool HoldsKeyAndIv(const toml::table& table) {
    return table["save"]["key"].is_string() && table["save"]["iv"].is_string();
}

void MakeMissingKeyAndIv(toml::table& table) {
    // Fills only what is missing, so a key already held stays and just gains a vector. Sixteen
    // random bytes make the 32 hexadecimal digits that IsHex32 asks for.
    for (const char* member : {"key", "iv"})
        if (!table["save"][member].is_string())
            Section(table, "save").insert_or_assign(member, platform::ToHex(platform::SecureRandomBytes(16)));
}

// What is written must load again as it was: a file the next start refuses costs the player the
// settings, and maybe the key.
void CheckReadsBack(const std::string& path, const std::string& text, const toml::table& table) {
    // Stays false both when the text does not parse and when it parses to a different table, so
    // the two end in the same refusal.
    bool same = false;
    try {
        same = toml::parse(text, path) == table;
    } catch (const toml::parse_error&) {
    }
    if (!same) throw DataError(path + ": the settings would not read back as they are; nothing was written");
}

// A creation lost to another game is followed by a write on what that game made; a file that keeps
// vanishing meanwhile is given up on.
constexpr int kWriteAttempts = 3;

}  // namespace

// Without `beforeMaking` this is a plain save; with it, the call is there to obtain a key pair and
// writes only if it has to make one. `wanted` is changed in place: on return it holds the pair
// that was taken over or made, which EnsureSaveKey then adopts.
Settings::SaveKeySource Settings::WriteFile(const std::string& path, Impl& wanted,
                                            const std::function<void()>* beforeMaking) {
    const std::string target = settingsstore::WriteTarget(path);
    const settingsstore::WriteLock lock(target);
    // Every write of the file holds the lock, so a temp file seen now is a killed write's.
    if (lock.Held()) settingsstore::SweepLeftTemps(target);
    // Each attempt starts again from this copy. Say the first finds no file and makes pair A, but
    // another game creates the file with pair B first. If A stayed in the table, the second
    // attempt would find nothing lacking and replace B. Started afresh, it takes B and returns
    // StoredByAnother.
    const toml::table asGiven = wanted.table;
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        wanted.table = asGiven;
        // Asked once per attempt: the answer decides below between creating a file and replacing
        // one.
        const bool there = platform::FileExists(target);
        SaveKeySource source = SaveKeySource::Held;
        // Load applies all its checks to the file on disk, so one that is broken throws here and
        // is not overwritten.
        if (there && TakeStoredKey(wanted.table, Load(path).impl_->table))
            source = SaveKeySource::StoredByAnother;
        if (beforeMaking) {
            // EnsureSaveKey comes here only with a pair incomplete, so a full one was just taken
            // from the file. It is stored already and nothing needs writing; other changes in
            // memory wait for a Save.
            if (HoldsKeyAndIv(wanted.table)) return source;
            (*beforeMaking)();
            // Reached only once `beforeMaking` has returned: if it throws, no key is made and the
            // settings file stays as it was. An attempt repeated after a lost creation may call it
            // again.
            MakeMissingKeyAndIv(wanted.table);
            source = SaveKeySource::MadeHere;
        }
        const std::string text = TextOf(wanted.table);
        // Checked before either way of writing, so a table that would not survive the trip leaves
        // the old file in place.
        CheckReadsBack(path, text, wanted.table);
        if (!there) {
            // False means that a file appeared since `there` was asked; the next attempt then
            // builds on its contents.
            if (settingsstore::CreateIfAbsent(target, text)) return source;
            continue;
        }
        settingsstore::Replace(target, text);
        return source;
    }
    // Reached when all three attempts found no file and yet lost the creation.
    throw DataError(path + ": the settings file kept changing while it was written; nothing was written");
}

void Settings::Save() const {
    if (path_.empty()) throw DataError("settings: no file to save to");
    // Works on a copy, as Save is const: a pair taken over from the file goes into the written
    // text but not into this object.
    Impl wanted = *impl_;
    WriteFile(path_, wanted, nullptr);
}

Settings::SaveKeySource Settings::EnsureSaveKey(const std::function<void()>& beforeMaking) {
    // With both halves in memory the file is not touched, so repeated calls cost no reading or
    // locking.
    if (HoldsKeyAndIv(impl_->table)) return SaveKeySource::Held;
    if (path_.empty()) throw DataError("settings: no file to save to");
    // The copy replaces the table only after WriteFile has returned, so a failure leaves these
    // settings unchanged.
    Impl wanted = *impl_;
    const SaveKeySource source = WriteFile(path_, wanted, &beforeMaking);
    *impl_ = std::move(wanted);
    return source;
}

std::optional<std::string> Settings::SaveKeyHex() const {
    return impl_->table["save"]["key"].value<std::string>();
}
std::optional<std::string> Settings::SaveIvHex() const {
    return impl_->table["save"]["iv"].value<std::string>();
}

void Settings::SetSaveKeyHex(const std::string& hex) {
    if (!IsHex32(hex)) throw DataError("settings: save.key must be 32 hexadecimal digits");
    Section(impl_->table, "save").insert_or_assign("key", hex);
}

void Settings::SetSaveIvHex(const std::string& hex) {
    if (!IsHex32(hex)) throw DataError("settings: save.iv must be 32 hexadecimal digits");
    Section(impl_->table, "save").insert_or_assign("iv", hex);
}

std::string Settings::TypeModule() const {
    return impl_->table["save"]["type_module"].value_or(std::string("Gloomhold"));
}

// The default stands for a key that is missing; Load has already refused one of the wrong kind.
bool Settings::AutoFight() const {
    return impl_->table["game"]["auto_fight"].value_or(false);
}

void Settings::SetAutoFight(bool on) {
    Section(impl_->table, "game").insert_or_assign("auto_fight", on);
}

bool Settings::KeepExploring() const {
    return impl_->table["game"]["keep_exploring"].value_or(false);
}

void Settings::SetKeepExploring(bool on) {
    Section(impl_->table, "game").insert_or_assign("keep_exploring", on);
}

bool Settings::KeepExploringStopsAfterLoss() const {
    // A missing key counts as "stop", so the answer is true unless the settings say go_on.
    return impl_->table["game"]["keep_exploring_after_loss"].value_or(std::string(kStopAfterLoss)) ==
           kStopAfterLoss;
}

void Settings::SetKeepExploringStopsAfterLoss(bool stop) {
    Section(impl_->table, "game")
        .insert_or_assign("keep_exploring_after_loss", std::string(stop ? kStopAfterLoss : kGoOnAfterLoss));
}

int Settings::KeepExploringBackpack() const {
    return static_cast<int>(impl_->table["game"]["keep_exploring_backpack"].value_or(
        static_cast<std::int64_t>(kDefaultBackpackLimit)));
}

void Settings::SetKeepExploringBackpack(int limit) {
    if (limit < 0)
        throw DataError(
            "settings: game.keep_exploring_backpack must be a whole number of items, 0 for no limit");
    Section(impl_->table, "game")
        .insert_or_assign("keep_exploring_backpack", static_cast<std::int64_t>(limit));
}

bool Settings::AwayProgress() const {
    // On unless switched off, unlike the other switches here, which are off by default.
    return impl_->table["game"]["away_progress"].value_or(true);
}

void Settings::SetAwayProgress(bool on) {
    Section(impl_->table, "game").insert_or_assign("away_progress", on);
}

int Settings::AwayProgressHours() const {
    return static_cast<int>(
        impl_->table["game"]["away_progress_hours"].value_or(static_cast<std::int64_t>(kDefaultAwayHours)));
}

void Settings::SetAwayProgressHours(int hours) {
    // The same bounds as in Load, so a value set here loads again. The 24 is written out in both
    // messages and has to change together with kMostAwayHours.
    if (hours < 1 || hours > kMostAwayHours)
        throw DataError("settings: game.away_progress_hours must be a whole number of hours from 1 to 24");
    Section(impl_->table, "game").insert_or_assign("away_progress_hours", static_cast<std::int64_t>(hours));
}

float Settings::FixedStep() const {
    // The default of 0.02 seconds makes 50 fixed steps a second.
    return static_cast<float>(impl_->table["engine"]["fixed_step"].value_or(0.02));
}

std::optional<std::string> Settings::UiFont() const {
    return impl_->table["ui"]["font"].value<std::string>();
}

std::string Settings::ItemSort() const {
    // The default has to be one of kItemSorts, or writing it back through SetItemSort would throw.
    return impl_->table["ui"]["item_sort"].value_or(std::string("acquired"));
}

void Settings::SetItemSort(const std::string& order) {
    if (!IsItemSort(order)) throw DataError("settings: ui.item_sort must be acquired, grade, level or slot");
    Section(impl_->table, "ui").insert_or_assign("item_sort", order);
}

Settings& Settings::Current() {
    // The settings belong to the current World, so what this returns depends on which world is
    // current at the call.
    return World::Current().SettingsInUse();
}

void Settings::Install(Settings settings) {
    // Assigns into the existing object, so references obtained from Current stay valid and see the
    // new values.
    Current() = std::move(settings);
}

}  // namespace engine
