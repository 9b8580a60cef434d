#pragma once
// The two sources of chance item generation draws from, in the forms it uses them. Internal to
// ItemManager's source files.
//
// - The engine's float roll, roll(a, b) with both ends included, mostly cut to an integer.
// - A fresh standard generator made at the start of an operation: picks and shuffles.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "Engine/Random.h"

namespace itemdraw {

// ⌊roll(a, b)⌋: a, a+1, … b−1 with equal chance, b itself only on an exact draw. The float is cut
// toward zero on purpose; that cut is what makes the upper end rare.
inline int FloorRoll(float a, float b) {
    return static_cast<int>(engine::Random::Range(a, b));
}

// A pick from n (n ≥ 1): an integer from 0 to n−1 with equal chance.
inline std::size_t PickFrom(engine::FreshRandom& gen, std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(gen);
}

// Every row gets its own random non-negative sort key; rows keep the order of their keys, and rows
// with equal keys keep their order among themselves.
template <class T>
void Shuffle(std::vector<T>& rows, engine::FreshRandom& gen) {
    std::vector<std::pair<std::uint32_t, T>> keyed;
    keyed.reserve(rows.size());
    for (T& row : rows)
        keyed.emplace_back(static_cast<std::uint32_t>(gen()), std::move(row));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = std::move(keyed[i].second);
}

}  // namespace itemdraw
