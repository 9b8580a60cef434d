#pragma once
// The game's one keyed collection: string keys in insertion order, where removing an entry frees its
// position and the next insertion takes the most recently freed position, else goes last. Screens
// address entries by position in this order, so the rule is part of the game's behaviour.
#include <cstddef>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

template <class V>
class OrderedMap {
public:
    struct Entry {
        std::string key;
        V value;
    };

    template <bool Const>
    class Iter {
    public:
        using Slots = std::conditional_t<Const, const std::vector<std::optional<Entry>>,
                                         std::vector<std::optional<Entry>>>;
        using value_type = Entry;
        using reference = std::conditional_t<Const, const Entry&, Entry&>;
        using pointer = std::conditional_t<Const, const Entry*, Entry*>;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::forward_iterator_tag;

        Iter() = default;
        Iter(Slots* slots, std::size_t pos) : slots_(slots), pos_(pos) { SkipHoles(); }
        reference operator*() const { return *(*slots_)[pos_]; }
        pointer operator->() const { return &*(*slots_)[pos_]; }
        Iter& operator++() {
            ++pos_;
            SkipHoles();
            return *this;
        }
        Iter operator++(int) {
            Iter old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iter& other) const { return pos_ == other.pos_; }

    private:
        void SkipHoles() {
            while (slots_ && pos_ < slots_->size() && !(*slots_)[pos_])
                ++pos_;
        }
        Slots* slots_ = nullptr;
        std::size_t pos_ = 0;
    };
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    iterator begin() { return iterator(&slots_, 0); }
    iterator end() { return iterator(&slots_, slots_.size()); }
    const_iterator begin() const { return const_iterator(&slots_, 0); }
    const_iterator end() const { return const_iterator(&slots_, slots_.size()); }

    std::size_t Size() const { return index_.size(); }
    bool Empty() const { return index_.empty(); }
    bool Contains(std::string_view key) const { return index_.find(std::string(key)) != index_.end(); }

    V* Find(std::string_view key) {
        auto it = index_.find(std::string(key));
        return it == index_.end() ? nullptr : &slots_[it->second]->value;
    }
    const V* Find(std::string_view key) const {
        auto it = index_.find(std::string(key));
        return it == index_.end() ? nullptr : &slots_[it->second]->value;
    }
    V& At(std::string_view key) {
        if (V* v = Find(key)) return *v;
        throw std::out_of_range("no entry with key \"" + std::string(key) + "\"");
    }
    const V& At(std::string_view key) const {
        if (const V* v = Find(key)) return *v;
        throw std::out_of_range("no entry with key \"" + std::string(key) + "\"");
    }

    // Adding a key that is already present is a caller error, as in the game's own collections.
    void Add(std::string key, V value) {
        if (Contains(key)) throw std::invalid_argument("duplicate key \"" + key + "\"");
        Insert(std::move(key), std::move(value));
    }
    // Adds the entry unless the key is present; returns whether it did (readers that refuse a key
    // given twice, without a second look-up).
    bool TryAdd(std::string key, V value) {
        const std::size_t pos = freed_.empty() ? slots_.size() : freed_.back();
        if (!index_.try_emplace(key, pos).second) return false;
        if (freed_.empty()) {
            slots_.emplace_back();
        } else {
            freed_.pop_back();
        }
        slots_[pos].emplace(Entry{std::move(key), std::move(value)});
        return true;
    }
    // Room for `count` entries, so a map filled from a list of known length allocates once.
    void Reserve(std::size_t count) {
        slots_.reserve(count);
        index_.reserve(count);
    }
    // Replaces the value in place when the key exists (keeping its position), else adds it.
    void Set(std::string key, V value) {
        if (V* v = Find(key)) {
            *v = std::move(value);
            return;
        }
        Insert(std::move(key), std::move(value));
    }
    bool Remove(std::string_view key) {
        auto it = index_.find(std::string(key));
        if (it == index_.end()) return false;
        slots_[it->second].reset();
        freed_.push_back(it->second);
        index_.erase(it);
        return true;
    }
    void Clear() {
        slots_.clear();
        freed_.clear();
        index_.clear();
    }

    // The n-th entry in order (0-based); throws when there are not that many.
    Entry& Nth(std::size_t n) {
        std::size_t left = n;
        for (auto& e : *this)
            if (left-- == 0) return e;
        throw std::out_of_range("no entry at position " + std::to_string(n));
    }
    const Entry& Nth(std::size_t n) const { return const_cast<OrderedMap*>(this)->Nth(n); }

    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        keys.reserve(Size());
        for (const auto& e : *this)
            keys.push_back(e.key);
        return keys;
    }

private:
    void Insert(std::string key, V value) {
        std::size_t pos;
        if (!freed_.empty()) {
            pos = freed_.back();
            freed_.pop_back();
        } else {
            pos = slots_.size();
            slots_.emplace_back();
        }
        index_.emplace(key, pos);
        slots_[pos].emplace(Entry{std::move(key), std::move(value)});
    }

    std::vector<std::optional<Entry>> slots_;
    std::vector<std::size_t> freed_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace engine
