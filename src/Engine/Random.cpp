/*
 * Draws numbers from the current world's streams, which Reseed derives from one seed. Range and
 * Value share the service stream, so their order of calls decides their results, while fresh
 * generators and identifiers use streams of their own. If a script is registered in the world,
 * Range and Value ask its Take first and fall back to the service stream once it is spent.
 */
#include "Engine/Random.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "Engine/World.h"

namespace engine {

namespace {

// The scripted value each kind of call takes: its position among the alternatives of a Draw.
constexpr std::size_t kFloatRoll = 0, kIntDraw = 1, kUnitDraw = 2;
// Take compares these positions with the variant's index, so reordering Draw's alternatives must
// fail here.
static_assert(std::is_same_v<std::variant_alternative_t<kFloatRoll, ScriptedDraws::Draw>, float>);
static_assert(std::is_same_v<std::variant_alternative_t<kIntDraw, ScriptedDraws::Draw>, int>);
static_assert(std::is_same_v<std::variant_alternative_t<kUnitDraw, ScriptedDraws::Draw>, double>);

using Streams = RandomStreams;

Streams& CurrentStreams() {
    return World::Current().Streams();
}

}  // namespace

void RandomStreams::Reseed(std::uint64_t worldSeed) {
    seed = worldSeed;
    std::seed_seq base{static_cast<std::uint32_t>(worldSeed), static_cast<std::uint32_t>(worldSeed >> 32),
                       0x5eedu};
    // The order of the three master draws is part of what a seed means: swapping them changes
    // every stream. Both halves of the seed are fed in, so seeds differing only in the upper half
    // still count as different.
    std::mt19937_64 master(base);
    service.seed(static_cast<std::mt19937::result_type>(master()));
    seeds.seed(master());
    ids.seed(master());
}

float Random::Range(float a, float b) {
    Streams& s = CurrentStreams();
    if (s.script) [[unlikely]] {
        if (const auto* draw = s.script->Take(kFloatRoll, a, b, true)) return std::get<float>(*draw);
    }
    constexpr std::uint32_t kTop = (1u << 24) - 1;
    const std::uint32_t k = s.service() >> 8;
    // Returns b itself, since the formula below could miss it by rounding. k has 24 bits, which a
    // float holds exactly.
    if (k == kTop) return b;
    return a + (b - a) * (static_cast<float>(k) / static_cast<float>(kTop));
}

int Random::Range(int a, int b) {
    // An empty range uses up neither a scripted value nor a service draw.
    if (b <= a) return a;
    Streams& s = CurrentStreams();
    if (s.script) [[unlikely]] {
        if (const auto* draw = s.script->Take(kIntDraw, a, b, false)) return std::get<int>(*draw);
    }
    // Lemire's multiply-and-reject keeps every value equally likely.
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    std::mt19937& gen = s.service;
    // The product's upper half is the result, the lower half decides rejection. With span 6, a
    // draw of 3000000000 gives 18000000000, whose upper half is 4, so the result is a + 4.
    std::uint64_t product = static_cast<std::uint64_t>(gen()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(product);
    if (low < span) {
        // This is 2^32 mod span, 4 for a span of 6. It is below span, so the division is needed
        // only when low is too.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(gen()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(a + static_cast<std::int64_t>(product >> 32));
}

double Random::Value() {
    Streams& s = CurrentStreams();
    if (s.script) [[unlikely]] {
        if (const auto* draw = s.script->Take(kUnitDraw, 0, 1, false)) return std::get<double>(*draw);
    }
    std::mt19937& gen = s.service;
    const std::uint64_t high = gen() >> 5;  // 27 bits
    const std::uint64_t low = gen() >> 6;   // 26 bits
    // Joins 53 bits and scales by 2^-53; the largest result is 1 - 2^-53, so 1 never comes up.
    return static_cast<double>((high << 26) | low) * 0x1.0p-53;
}

FreshRandom Random::FreshGenerator() {
    return FreshRandom(static_cast<FreshRandom::result_type>(CurrentStreams().seeds()));
}

std::mt19937_64& Random::IdSource() {
    return CurrentStreams().ids;
}

void Random::Seed(std::uint64_t seed) {
    CurrentStreams().Reseed(seed);
}

std::uint64_t Random::WorldSeed() {
    return CurrentStreams().seed;
}

// ---- scripted draws ------------------------------------------------------------------------

ScriptedDraws::ScriptedDraws(std::vector<Draw> draws)
    : draws_(std::move(draws)), streams_(&CurrentStreams()) {
    // Throwing here skips the destructor, so the script already running stays registered.
    if (streams_->script) throw std::logic_error("scripted draws: a script is already running in this world");
    streams_->script = this;
}

ScriptedDraws::~ScriptedDraws() {
    // Uses the stored streams, as another world may be current by now.
    streams_->script = nullptr;
}

const ScriptedDraws::Draw* ScriptedDraws::Take(std::size_t kind, double low, double high, bool highIncluded) {
    if (next_ == draws_.size()) return nullptr;
    static constexpr const char* kKinds[] = {"float Range", "int Range", "Value"};
    const std::size_t index = next_;
    // Advances before the checks, so a refused value still counts as used.
    const Draw& draw = draws_[next_++];
    auto fail = [&](const std::string& why) {
        throw std::logic_error("scripted draw " + std::to_string(index) + ": " + why);
    };
    if (draw.index() != kind)
        fail(std::string("a ") + kKinds[kind] + " call met a value meant for " + kKinds[draw.index()]);
    const double value = std::visit([](auto v) { return static_cast<double>(v); }, draw);
    // Callers may give the ends reversed. For int Range(0, 100) a scripted 99 passes and 100
    // throws; float Range accepts 100.
    if (low > high) std::swap(low, high);
    if (value < low || value > high || (!highIncluded && value == high))
        fail(std::to_string(value) + " lies outside the " + kKinds[kind] + " call's range [" +
             std::to_string(low) + ", " + std::to_string(high) + (highIncluded ? "]" : ")"));
    return &draw;
}

}  // namespace engine
