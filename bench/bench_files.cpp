// A save's way through the file layer: the durable write of a save-sized file with its backup (as
// every sale writes one) and the whole-file read of the reload check, on a folder in the system temp
// folder, in /dev/shm and in memory; on 1 to 8 threads at once, each with a folder of its own,
// which shows what the kernel's shared work costs each thread.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/World.h"
#include "Platform/Files.h"

namespace {

constexpr std::size_t kSaveBytes = 135 * 1024;

enum Where { kTempFolder, kShm, kMemory };

// A folder of this thread's own, in a world of its own: made on disk and removed afterwards, or held
// in memory by the world.
class BenchFolder {
public:
    explicit BenchFolder(Where where) {
        static std::atomic<int> next{0};
        engine::WorldOptions options;
        if (where == kMemory) {
            path_ = "/dev/null/gloomhold-bench-" + std::to_string(next.fetch_add(1));
            options.dataInMemory = true;
        } else {
            const std::filesystem::path base =
                where == kShm ? "/dev/shm" : std::filesystem::temp_directory_path();
            std::string pattern = (base / "gh-bench-files-XXXXXX").string();
            if (!::mkdtemp(pattern.data()))
                throw std::runtime_error("cannot create a temp folder in " + base.string());
            path_ = pattern;
            onDisk_ = true;
        }
        options.dataFolder = path_;
        world_.emplace(options);
    }
    ~BenchFolder() {
        world_.reset();
        if (!onDisk_) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    bool onDisk_ = false;
    std::optional<engine::World> world_;
};

platform::WriteOptions SaveOptions(const std::string& save) {
    return {.backupPath = save + ".bak", .mode = 0600, .removeLeftTemps = true};
}

void BM_SaveWrite(benchmark::State& state) {
    BenchFolder folder(static_cast<Where>(state.range(0)));
    const std::string save = folder.Path() + "/playerdata_1.sav";
    std::vector<std::uint8_t> bytes(kSaveBytes, 0x5a);
    for (auto _ : state) {
        bytes[0] ^= 1;
        platform::WriteFileAtomically(save, bytes, SaveOptions(save));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSaveBytes));
}

void BM_SaveRead(benchmark::State& state) {
    BenchFolder folder(static_cast<Where>(state.range(0)));
    const std::string save = folder.Path() + "/playerdata_1.sav";
    platform::WriteFileAtomically(save, std::vector<std::uint8_t>(kSaveBytes, 0x5a), SaveOptions(save));
    for (auto _ : state) {
        if (!platform::FileExists(save)) state.SkipWithError("the save is gone");
        benchmark::DoNotOptimize(platform::ReadFileBytes(save));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSaveBytes));
}

void Places(benchmark::internal::Benchmark* bench) {
    bench->ArgName("temp0_shm1_memory2")
        ->DenseRange(kTempFolder, kMemory)
        ->Threads(1)
        ->Threads(2)
        ->Threads(4)
        ->Threads(8);
    bench->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(BM_SaveWrite)->Apply(Places);
BENCHMARK(BM_SaveRead)->Apply(Places);

}  // namespace

BENCHMARK_MAIN();
