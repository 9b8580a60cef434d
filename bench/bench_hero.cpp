// The hero record's costs: saving and loading a well-stocked hero (200 backpack items, a full
// warehouse of 60, every skill at level 10) and one a few hours in, split into the in-memory work (serialise
// + encrypt, decrypt + parse, with the text and the cipher also alone), the same work through JSON trees for
// comparison, and the durable file write with its fsyncs; and one recalculation of the derived
// attributes with nine affixed pieces of gear and the passive skills. Also the text of a new hero.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "Engine/Folders.h"
#include "Engine/Log.h"
#include "Engine/Random.h"
#include "Engine/Settings.h"
#include "Engine/World.h"
#include "Game/GlobalData.h"
#include "Game/PlayerData.h"
#include "Platform/Aes.h"
#include "Platform/Files.h"
#include "Save/PlayerJson.h"
#include "Save/PlayerSaveData.h"
#include "Save/SavePrint.h"
#include "Save/SaveText.h"
#include "Save/SlotStore.h"

namespace {

using GlobalClass::PlayerData;
using GlobalClass::PlayerSaveData;

constexpr const char* kKeyHex = "000102030405060708090a0b0c0d0e0f";
constexpr const char* kIvHex = "f0e1d2c3b4a5968778695a4b3c2d1e0f";

// A piece of catalog equipment with `affixes` affixes from the catalog, as loot would be.
ItemPtr Loot(std::size_t n, int affixes) {
    const auto& catalog = GlobalData::EquipmentDictionary();
    ItemPtr item = catalog.Nth(n % catalog.Size()).value->Clone();
    item->itemId = platform::Guid::NewRandom(engine::Random::IdSource());
    auto& equipment = dynamic_cast<Equipment&>(*item);
    const auto& affixCatalog = GlobalData::EquipmentAffixInfo();
    for (int a = 0; a < affixes; ++a) {
        EquipmentAffix affix =
            affixCatalog.Nth((n * 7 + static_cast<std::size_t>(a) * 13) % affixCatalog.Size()).value;
        affix.CurrentLowerValue = affix.MinLowerLimit + 1.5f;
        affix.CurrentUpperValue = affix.MaxUpperLimit;
        equipment.EquipmentAffixes.Add(std::to_string(a), affix);
    }
    return item;
}

ItemPtr Potion(std::size_t n) {
    const auto& catalog = GlobalData::PotionDictionary();
    ItemPtr item = catalog.Nth(n % catalog.Size()).value->Clone();
    item->itemId = platform::Guid::NewRandom(engine::Random::IdSource());
    item->itemNum = static_cast<int>(n % 20) + 1;
    return item;
}

// How much a bench hero holds.
enum class Stock {
    None,  // the hero as it starts: no items, the catalog's skills (most of what an early save holds)
    Mid,   // a few hours in: nine affixed pieces worn, a score of items, two skills made usable
    Full,  // 200 backpack items, a full warehouse of 60, every skill at level 10
};

// One world on this thread with the stocked hero in slot 1 of a temp data folder.
class StockedHero {
public:
    explicit StockedHero(Stock stock = Stock::Full) {
        std::string pattern = (std::filesystem::temp_directory_path() / "gh-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temp folder");
        folder_ = pattern;
        engine::WorldOptions options;
        options.dataFolder = folder_;
        options.settingsFile = folder_ + "/settings.toml";
        options.seed = 11;
        world_ = std::make_unique<engine::World>(options);
        engine::Settings settings = engine::Settings::Load(folder_ + "/settings.toml");
        settings.SetSaveKeyHex(kKeyHex);
        settings.SetSaveIvHex(kIvHex);
        engine::Settings::Install(std::move(settings));
        GlobalData::SaveIndex() = 1;
        PlayerData::LoadPlayerData(1);
        if (stock == Stock::None) {
            PlayerData::SavePlayerData();
            return;
        }

        const bool full = stock == Stock::Full;
        const std::size_t backpack = full ? 200 : 19;
        for (std::size_t i = 0; i < backpack; ++i)
            PlayerData::AddBackpackManager(i % 5 == 4 ? Potion(i) : Loot(i, static_cast<int>(i % 7)));
        for (std::size_t i = 0; full && i < 60; ++i)
            PlayerData::AddWarehousesItem(i % 3 == 2 ? Potion(i) : Loot(i + 200, static_cast<int>(i % 7)));
        int usable = 0;
        for (const auto& e : PlayerData::SkillList())
            e.value->CurrentSkillLevel = full ? 10 : e.value->SkillId % 7;
        for (const auto& e : PlayerData::SkillList())
            if (e.value->SkillType == "1" && (full || usable++ < 2))
                PlayerData::UpdateUsableSkill(e.value->SkillId, "1");
        Wear<Weapon>("0");
        Wear<ArmorShield>("1");
        Wear<Helmet>("2");
        Wear<ArmorClothing>("3");
        Wear<Belt>("4");
        Wear<Shoes>("5");
        Wear<Gloves>("6");
        Wear<Jewelry>("7");
        Wear<Ring>("8");
        PlayerData::CalculateAdvancedAttributes();
        PlayerData::SavePlayerData();
    }
    ~StockedHero() {
        world_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The first catalog piece of the class, with six affixes.
    template <class T>
    static void Wear(const char* slot) {
        const auto& catalog = GlobalData::EquipmentDictionary();
        for (std::size_t n = 0; n < catalog.Size(); ++n) {
            if (!dynamic_cast<const T*>(catalog.Nth(n).value.get())) continue;
            PlayerData::EquippedItems().Set(slot, std::dynamic_pointer_cast<Equipment>(Loot(n, 6)));
            return;
        }
        throw std::runtime_error("the catalog has no piece for slot " + std::string(slot));
    }

    static const PlayerSaveData::PlayerData& Record() { return PlayerData::SaveRecord(); }
    std::string SlotFile() const { return folder_ + "/playerdata_1.sav"; }

private:
    std::string folder_;
    std::unique_ptr<engine::World> world_;
};

// The game's path: the streaming writer, then AES as the slot store encrypts a slot's file. Each
// save follows a sale (a coin more), so the cipher starts over near the text's start, as it does in
// play.
void SerialiseAndEncrypt(benchmark::State& state) {
    StockedHero hero;
    std::size_t bytes = 0;
    for (auto _ : state) {
        PlayerData::GainCoins(1);
        std::string text =
            GlobalClass::WriteSaveText(StockedHero::Record(), engine::Settings::Current().TypeModule());
        bytes = GlobalClass::SlotStore::Encrypt(hero.SlotFile(), std::move(text))->size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

// The game's path: AES, then the simdjson reader.
void DecryptAndParse(benchmark::State& state) {
    StockedHero hero;
    const std::vector<std::uint8_t> cipher = platform::ReadFileBytes(hero.SlotFile());
    const platform::AesBlock key = platform::ParseHexBlock(kKeyHex);
    const platform::AesBlock iv = platform::ParseHexBlock(kIvHex);
    for (auto _ : state) {
        const std::string text = platform::DecryptAes128Cbc(cipher, key, iv);
        auto record = PlayerSaveData::ParseSaveDocument(text, "bench");
        benchmark::DoNotOptimize(record.backpackManager.Size());
    }
    state.counters["file_bytes"] = static_cast<double>(cipher.size());
}

// A save's text written from the hero in play once per iteration, its size reported beside the
// time; with `Fresh` every value is formatted anew, as the simulator's reload check writes a hero.
void TimeTextWrite(benchmark::State& state, Stock stock,
                   GlobalClass::SaveTextReuse reuse = GlobalClass::SaveTextReuse::Kept) {
    StockedHero hero(stock);
    const PlayerSaveData::PlayerData& record = StockedHero::Record();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text =
            GlobalClass::WriteSaveText(record, engine::Settings::Current().TypeModule(), reuse);
        bytes = text.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["text_bytes"] = static_cast<double>(bytes);
}

// The hero's own save text read back into a record once per iteration.
void TimeTextRead(benchmark::State& state, Stock stock) {
    StockedHero hero(stock);
    const std::string text = PlayerSaveData::DecryptSaveFile(hero.SlotFile());
    for (auto _ : state) {
        auto record = GlobalClass::ReadSaveText(text);
        benchmark::DoNotOptimize(record.backpackManager.Size());
    }
}

// The text alone, without the cipher.
void TextWriteOnly(benchmark::State& state) {
    TimeTextWrite(state, Stock::Full);
}

void TextWriteNewHero(benchmark::State& state) {
    TimeTextWrite(state, Stock::None);
}

void TextReadOnly(benchmark::State& state) {
    TimeTextRead(state, Stock::Full);
}

// A hero a few hours in, whose save is about the size of one the simulator writes most of the time.
void TextWriteMidHero(benchmark::State& state) {
    TimeTextWrite(state, Stock::Mid);
}

void TextWriteMidHeroFresh(benchmark::State& state) {
    TimeTextWrite(state, Stock::Mid, GlobalClass::SaveTextReuse::Fresh);
}

// What the simulator's reload check does in place of two texts: the print of the hero, and the
// match of a hero against it.
void SavePrintMidHero(benchmark::State& state) {
    StockedHero hero(Stock::Mid);
    const PlayerSaveData::PlayerData& record = StockedHero::Record();
    for (auto _ : state) {
        const std::optional<GlobalClass::SavePrint> print = GlobalClass::SavePrint::Of(record);
        benchmark::DoNotOptimize(print->Matches(record));
    }
}

void TextReadMidHero(benchmark::State& state) {
    TimeTextRead(state, Stock::Mid);
}

void SerialiseAndEncryptMidHero(benchmark::State& state) {
    StockedHero hero(Stock::Mid);
    for (auto _ : state) {
        PlayerData::GainCoins(1);
        std::string text =
            GlobalClass::WriteSaveText(StockedHero::Record(), engine::Settings::Current().TypeModule());
        benchmark::DoNotOptimize(GlobalClass::SlotStore::Encrypt(hero.SlotFile(), std::move(text))->size());
    }
}

void LoadPlayerDataMidHero(benchmark::State& state) {
    StockedHero hero(Stock::Mid);
    for (auto _ : state) {
        PlayerData::LoadPlayerData(1);
        benchmark::DoNotOptimize(PlayerData::BackpackManager().Size());
    }
}

// The same work through nlohmann trees, as the console views do it: a yardstick for the paths above.
void TreeSerialiseAndEncrypt(benchmark::State& state) {
    StockedHero hero;
    for (auto _ : state) {
        std::string text =
            GlobalClass::SaveRecordToJson(StockedHero::Record(), engine::Settings::Current().TypeModule())
                .dump();
        benchmark::DoNotOptimize(GlobalClass::SlotStore::Encrypt(hero.SlotFile(), std::move(text))->size());
    }
}

void TreeDecryptAndParse(benchmark::State& state) {
    StockedHero hero;
    const std::vector<std::uint8_t> cipher = platform::ReadFileBytes(hero.SlotFile());
    const platform::AesBlock key = platform::ParseHexBlock(kKeyHex);
    const platform::AesBlock iv = platform::ParseHexBlock(kIvHex);
    for (auto _ : state) {
        const std::string text = platform::DecryptAes128Cbc(cipher, key, iv);
        auto record = GlobalClass::SaveRecordFromJson(platform::ParseJson(text));
        benchmark::DoNotOptimize(record.backpackManager.Size());
    }
}

// The cipher alone, both ways: the floor under the two paths of the game. Two texts apart in their
// first block take turns, so every block is encrypted.
void EncryptOnly(benchmark::State& state) {
    StockedHero hero;
    std::string texts[2] = {PlayerSaveData::DecryptSaveFile(hero.SlotFile()), {}};
    texts[1] = texts[0];
    texts[1][1] = ' ';
    std::size_t turn = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            GlobalClass::SlotStore::Encrypt(hero.SlotFile(), std::string(texts[turn ^= 1]))->size());
    }
}

// A save written again unchanged: the blocks of the last one are kept.
void EncryptUnchanged(benchmark::State& state) {
    StockedHero hero;
    const std::string text = PlayerSaveData::DecryptSaveFile(hero.SlotFile());
    for (auto _ : state) {
        benchmark::DoNotOptimize(GlobalClass::SlotStore::Encrypt(hero.SlotFile(), std::string(text))->size());
    }
}

void DecryptOnly(benchmark::State& state) {
    StockedHero hero;
    const std::vector<std::uint8_t> cipher = platform::ReadFileBytes(hero.SlotFile());
    const platform::AesBlock key = platform::ParseHexBlock(kKeyHex);
    const platform::AesBlock iv = platform::ParseHexBlock(kIvHex);
    for (auto _ : state) {
        const std::string text = platform::DecryptAes128Cbc(cipher, key, iv);
        benchmark::DoNotOptimize(text.size());
    }
}

// The two halves of the tree work: text to tree, and tree to text.
void JsonParseOnly(benchmark::State& state) {
    StockedHero hero;
    const std::string text = PlayerSaveData::DecryptSaveFile(hero.SlotFile());
    for (auto _ : state) {
        platform::Json json = platform::ParseJson(text);
        benchmark::DoNotOptimize(json.size());
    }
}

void JsonDumpOnly(benchmark::State& state) {
    StockedHero hero;
    const platform::Json json = platform::ParseJson(PlayerSaveData::DecryptSaveFile(hero.SlotFile()));
    for (auto _ : state) {
        std::string text = json.dump();
        benchmark::DoNotOptimize(text.size());
    }
}

// The durable write alone: temp file, fsync, backup link, rename, folder fsync.
void AtomicWriteWithFsync(benchmark::State& state) {
    StockedHero hero;
    const std::vector<std::uint8_t> cipher = platform::ReadFileBytes(hero.SlotFile());
    platform::WriteOptions options;
    options.backupPath = hero.SlotFile() + ".bak";
    options.mode = 0600;
    for (auto _ : state)
        platform::WriteFileAtomically(hero.SlotFile(), cipher, options);
}

// What the game does: everything above in one call.
void SavePlayerDataWithFsync(benchmark::State& state) {
    StockedHero hero;
    for (auto _ : state)
        PlayerData::SavePlayerData();
}

void LoadPlayerDataFromFile(benchmark::State& state) {
    StockedHero hero;
    for (auto _ : state) {
        PlayerData::LoadPlayerData(1);
        benchmark::DoNotOptimize(PlayerData::BackpackManager().Size());
    }
}

void CalculateAdvancedAttributes(benchmark::State& state) {
    StockedHero hero;
    for (auto _ : state) {
        PlayerData::CalculateAdvancedAttributes();
        benchmark::DoNotOptimize(PlayerData::PlayerDetails().LeftMaxAttack);
    }
}

BENCHMARK(SerialiseAndEncrypt)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(DecryptAndParse)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(TextWriteOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(TextWriteNewHero)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(TextWriteMidHero)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(TextWriteMidHeroFresh)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(SavePrintMidHero)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(TextReadMidHero)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(SerialiseAndEncryptMidHero)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(LoadPlayerDataMidHero)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(TextReadOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(EncryptOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(EncryptUnchanged)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(DecryptOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(TreeSerialiseAndEncrypt)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(TreeDecryptAndParse)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(JsonParseOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(JsonDumpOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(AtomicWriteWithFsync)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(SavePlayerDataWithFsync)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(LoadPlayerDataFromFile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(CalculateAdvancedAttributes)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
