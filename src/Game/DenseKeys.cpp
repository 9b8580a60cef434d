/*
 * Sorts an item map by the numeric value of its keys and refills it under consecutive numbers,
 * parsing each key once before the sort.
 */
#include "Game/DenseKeys.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace GlobalClass {

namespace {

struct KeyRank {
    bool numeric = false;
    long long value = 0;
};

// The whole key must parse: "12" ranks as 12, while "", "12a" and a number too large for long long
// count as not numeric.
KeyRank RankOf(const std::string& key) {
    KeyRank rank;
    const char* end = key.data() + key.size();
    const auto [at, error] = std::from_chars(key.data(), end, rank.value);
    rank.numeric = !key.empty() && error == std::errc() && at == end;
    return rank;
}

}  // namespace

void RenumberDense(engine::OrderedMap<ItemPtr>& items, const std::function<bool(const Item&)>& keep) {
    struct Entry {
        KeyRank rank;
        ItemPtr item;
    };
    std::vector<Entry> entries;
    entries.reserve(items.Size());
    for (auto& e : items)
        entries.push_back({RankOf(e.key), std::move(e.value)});
    // Keys that are not numeric compare equal, so only a stable sort keeps their map order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.rank.numeric != b.rank.numeric) return a.rank.numeric;
        return a.rank.numeric && a.rank.value < b.rank.value;
    });
    items.Clear();
    std::size_t next = 0;
    for (Entry& e : entries) {
        // `next` moves on only for kept items, so a dropped entry leaves no gap.
        if (!e.item || (keep && !keep(*e.item))) continue;
        items.Add(std::to_string(next++), std::move(e.item));
    }
}

}  // namespace GlobalClass
