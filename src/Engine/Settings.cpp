#include "Engine/Settings.h"

#include <cctype>
#include <cstdint>
#include <sstream>
#include <vector>

#include <toml++/toml.h>

#include "Engine/Errors.h"
#include "Engine/World.h"
#include "Platform/Files.h"

namespace engine {

struct Settings::Impl {
    toml::table table;
};

namespace {

bool IsHex32(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

toml::table& Section(toml::table& table, const char* name) {
    if (!table.contains(name)) table.insert(name, toml::table{});
    return *table[name].as_table();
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
Settings::~Settings() = default;
Settings::Settings(Settings&&) noexcept = default;
Settings& Settings::operator=(Settings&&) noexcept = default;
Settings::Settings(const Settings& other) : path_(other.path_), impl_(std::make_unique<Impl>(*other.impl_)) {}
Settings& Settings::operator=(const Settings& other) {
    if (this != &other) {
        path_ = other.path_;
        impl_ = std::make_unique<Impl>(*other.impl_);
    }
    return *this;
}

Settings Settings::Load(const std::string& path) {
    Settings settings;
    settings.path_ = path;
    if (!platform::FileExists(path)) return settings;
    // Through the platform's read, so a settings file kept in memory reads like one on disk.
    std::vector<std::uint8_t> bytes;
    try {
        bytes = platform::ReadFileBytes(path);
    } catch (const platform::FileError& e) {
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
    if (const auto node = t["game"]["keep_exploring_after_loss"];
        node && !(node.is_string() && IsAfterLoss(**node.as_string())))
        fail("game.keep_exploring_after_loss", "must be stop or go_on");
    if (const auto node = t["game"]["keep_exploring_backpack"];
        node && !(node.is_integer() && **node.as_integer() >= 0 && **node.as_integer() <= kMostBackpackLimit))
        fail("game.keep_exploring_backpack", "must be a whole number of items, 0 for no limit");
    if (const auto node = t["game"]["away_progress"]; node && !node.is_boolean())
        fail("game.away_progress", "must be true or false");
    if (const auto node = t["game"]["away_progress_hours"];
        node && !(node.is_integer() && **node.as_integer() >= 1 && **node.as_integer() <= kMostAwayHours))
        fail("game.away_progress_hours", "must be a whole number of hours from 1 to 24");
    if (const auto node = t["engine"]["fixed_step"]; node) {
        const auto value = node.value<double>();
        if (!value || !(*value > 0) || *value > 1)
            fail("engine.fixed_step", "must be a number of seconds above 0 and at most 1");
    }
    if (const auto node = t["ui"]["font"]; node && !node.is_string()) fail("ui.font", "must be a file name");
    if (const auto node = t["ui"]["item_sort"]; node && !(node.is_string() && IsItemSort(**node.as_string())))
        fail("ui.item_sort", "must be acquired, grade, level or slot");
    return settings;
}

void Settings::Save() const {
    if (path_.empty()) throw DataError("settings: no file to save to");
    std::ostringstream text;
    text << impl_->table << "\n";
    platform::WriteOptions options;
    options.mode = 0600;
    platform::WriteFileAtomically(path_, text.view(), options);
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
    if (hours < 1 || hours > kMostAwayHours)
        throw DataError("settings: game.away_progress_hours must be a whole number of hours from 1 to 24");
    Section(impl_->table, "game").insert_or_assign("away_progress_hours", static_cast<std::int64_t>(hours));
}

float Settings::FixedStep() const {
    return static_cast<float>(impl_->table["engine"]["fixed_step"].value_or(0.02));
}

std::optional<std::string> Settings::UiFont() const {
    return impl_->table["ui"]["font"].value<std::string>();
}

std::string Settings::ItemSort() const {
    return impl_->table["ui"]["item_sort"].value_or(std::string("acquired"));
}

void Settings::SetItemSort(const std::string& order) {
    if (!IsItemSort(order)) throw DataError("settings: ui.item_sort must be acquired, grade, level or slot");
    Section(impl_->table, "ui").insert_or_assign("item_sort", order);
}

Settings& Settings::Current() {
    return World::Current().SettingsInUse();
}

void Settings::Install(Settings settings) {
    Current() = std::move(settings);
}

}  // namespace engine
