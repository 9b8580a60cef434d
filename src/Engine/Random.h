#pragma once
// The world's random service. Every draw of the game comes from here, seeded from one world seed per
// thread, so `--seed` (or a test's Seed call) makes a whole session reproducible.
#include <cstdint>
#include <random>

namespace engine {

// The standard engine behind fresh generators. An operation makes one, draws a few picks or shuffle
// keys and drops it, so seeding cost is what matters: a Mersenne twister takes microseconds to seed
// (600 words of state), this one a tenth of a microsecond, and it is plenty for picks and shuffles.
using FreshRandom = std::ranlux24_base;

// Every stream of one world; a world scope keeps the thread's to put them back.
struct RandomStreams {
    std::uint64_t seed = 0;
    std::mt19937 service;
    std::mt19937_64 seeds;
    std::mt19937_64 ids;
};

class Random {
public:
    // Uniform in [a, b] with both ends included: b itself comes up only on an exact draw.
    static float Range(float a, float b);
    // Uniform integer in [a, b), the upper bound excluded; a when b <= a.
    static int Range(int a, int b);
    // Uniform real in [0, 1).
    static double Value();

    // "A fresh standard generator": its own seed, drawn from the world's seed stream.
    static FreshRandom FreshGenerator();
    // The stream identifiers are made from.
    static std::mt19937_64& IdSource();

    // Restarts every stream of this thread's world from `seed`.
    static void Seed(std::uint64_t seed);
    static std::uint64_t WorldSeed();

    static RandomStreams Snapshot();
    static void Restore(const RandomStreams& streams);
};

}  // namespace engine
