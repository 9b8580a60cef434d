#include "Engine/Random.h"

namespace engine {

namespace {

using Streams = RandomStreams;

void Reseed(Streams& s, std::uint64_t seed) {
    s.seed = seed;
    std::seed_seq base{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32), 0x5eedu};
    std::mt19937_64 master(base);
    s.service.seed(static_cast<std::mt19937::result_type>(master()));
    s.seeds.seed(master());
    s.ids.seed(master());
}

Streams& World() {
    thread_local Streams streams = [] {
        Streams s;
        std::random_device device;
        Reseed(s, (static_cast<std::uint64_t>(device()) << 32) | device());
        return s;
    }();
    return streams;
}

}  // namespace

RandomStreams Random::Snapshot() {
    return World();
}

void Random::Restore(const RandomStreams& streams) {
    World() = streams;
}

float Random::Range(float a, float b) {
    constexpr std::uint32_t kTop = (1u << 24) - 1;
    const std::uint32_t k = World().service() >> 8;
    if (k == kTop) return b;
    return a + (b - a) * (static_cast<float>(k) / static_cast<float>(kTop));
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Lemire's multiply-and-reject keeps every value equally likely.
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    std::mt19937& gen = World().service;
    std::uint64_t product = static_cast<std::uint64_t>(gen()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(gen()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(a + static_cast<std::int64_t>(product >> 32));
}

double Random::Value() {
    std::mt19937& gen = World().service;
    const std::uint64_t high = gen() >> 5;  // 27 bits
    const std::uint64_t low = gen() >> 6;   // 26 bits
    return static_cast<double>((high << 26) | low) * 0x1.0p-53;
}

FreshRandom Random::FreshGenerator() {
    return FreshRandom(static_cast<FreshRandom::result_type>(World().seeds()));
}

std::mt19937_64& Random::IdSource() {
    return World().ids;
}

void Random::Seed(std::uint64_t seed) {
    Reseed(World(), seed);
}

std::uint64_t Random::WorldSeed() {
    return World().seed;
}

}  // namespace engine
