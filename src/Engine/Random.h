#pragma once
// The world's random service. Every draw of the game comes from here, seeded from one seed per world,
// so `--seed` (or a test's Seed call) makes a whole session reproducible.
#include <cstddef>
#include <cstdint>
#include <random>
#include <variant>
#include <vector>

namespace engine {

// The standard engine behind fresh generators. An operation makes one, draws a few picks or shuffle
// keys and drops it, so seeding cost is what matters: a Mersenne twister takes microseconds to seed
// (600 words of state), this one a tenth of a microsecond, and it is plenty for picks and shuffles.
using FreshRandom = std::ranlux24_base;

class ScriptedDraws;

// Every stream of one world (World.h).
struct RandomStreams {
    std::uint64_t seed = 0;
    std::mt19937 service;
    std::mt19937_64 seeds;
    std::mt19937_64 ids;
    // Set only while a test's ScriptedDraws lives; the one branch the draws pay for it.
    ScriptedDraws* script = nullptr;

    // Restarts every stream from `worldSeed`.
    void Reseed(std::uint64_t worldSeed);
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
};

// A fixed sequence of the service's draws, for tests that must land a draw exactly on a rule's
// boundary (49 against 50 of a loot roll, a critical hit at the drawn integer). While one lives, the
// Range and Value calls of its thread return its values in order: a float for Range(float, float), an
// int for Range(int, int), a double for Value. A value of the wrong kind or outside the call's range
// throws, so a script that no longer matches the order of the draws fails instead of passing by
// luck. Once it runs out, draws come from the seeded streams again. Picks, shuffles and identifiers
// (the fresh generators and the id stream) are never scripted.
class ScriptedDraws {
public:
    using Draw = std::variant<float, int, double>;

    explicit ScriptedDraws(std::vector<Draw> draws);
    ~ScriptedDraws();
    ScriptedDraws(const ScriptedDraws&) = delete;
    ScriptedDraws& operator=(const ScriptedDraws&) = delete;

    // How many of the scripted draws have been taken.
    std::size_t Used() const { return next_; }
    std::size_t Remaining() const { return draws_.size() - next_; }

private:
    friend class Random;
    // The next scripted value for a call of this kind and range, or nothing once the script is spent.
    const Draw* Take(std::size_t kind, double low, double high, bool highIncluded);

    std::vector<Draw> draws_;
    std::size_t next_ = 0;
    RandomStreams* streams_;  // of the world it was made in
};

}  // namespace engine
