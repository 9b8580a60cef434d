#pragma once
// The print of a record: an exact binary form of every value its member list visits (floats by their
// bits, texts with their lengths, absent values marked, lists and maps with their counts and keys),
// so that two records with one print write one text. An internal of the save text's writer (which
// keeps each skill's and item's text under its print), its reader (which keeps each skill it read
// under the print of its value) and the save print (SavePrint.h); nothing else includes it.
//
// Why that is exact: a record's text is a function of the values its member list visits (and, for
// an item, of its class, its container's declared class and the type module, which are part of the
// key or the print). The print holds each of those values whole, and the print and its check are
// one encoding over the same member lists (Print below, with a builder or a matcher behind it); a
// value of a kind without its own encoding does not compile.
//
// Sections: runs · sinks · the print archive
#include <simdjson.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/OrderedMap.h"
#include "Platform/Clock.h"
#include "Platform/Guid.h"
#include "Save/SaveForm.h"

namespace GlobalClass::prints {

// ---- runs ----------------------------------------------------------------------------------

// Most runs of a print are a value's few bytes: runs of up to 16 are moved and compared with a
// pair of overlapping loads instead of a library call (a run of known length, the usual case, folds
// to one or two loads), longer ones sixteen bytes at a time up to a bound.
// A level row's numbers (68 bytes) and most texts are below this.
constexpr std::size_t kLongestInlineRun = 128;

[[gnu::always_inline]] inline void Copy16(char* to, const char* from) {
    std::uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + 8, &tail, 8);
}

[[gnu::always_inline]] inline bool Same16(const char* a, const char* b) {
    std::uint64_t a0, a1, b0, b1;
    std::memcpy(&a0, a, 8);
    std::memcpy(&b0, b, 8);
    std::memcpy(&a1, a + 8, 8);
    std::memcpy(&b1, b + 8, 8);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

[[gnu::always_inline]] inline void CopyRun(char* to, const char* from, std::size_t size) {
    if (size > kLongestInlineRun) {
        std::memcpy(to, from, size);
    } else if (size > 16) {
        // Sixteen bytes at a time, the last sixteen overlapping those before.
        for (std::size_t at = 0; at + 16 < size; at += 16)
            Copy16(to + at, from + at);
        Copy16(to + size - 16, from + size - 16);
    } else if (size >= 8) {
        std::uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + size - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + size - 8, &tail, 8);
    } else if (size >= 4) {
        std::uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + size - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + size - 4, &tail, 4);
    } else if (size > 0) {
        to[0] = from[0];
        to[size / 2] = from[size / 2];
        to[size - 1] = from[size - 1];
    }
}

[[gnu::always_inline]] inline bool SameRun(const char* a, const char* b, std::size_t size) {
    if (size > kLongestInlineRun) return std::memcmp(a, b, size) == 0;
    if (size > 16) {
        bool same = true;
        for (std::size_t at = 0; at + 16 < size; at += 16)
            same &= Same16(a + at, b + at);
        return same && Same16(a + size - 16, b + size - 16);
    }
    if (size >= 8) {
        std::uint64_t a0, a1, b0, b1;
        std::memcpy(&a0, a, 8);
        std::memcpy(&b0, b, 8);
        std::memcpy(&a1, a + size - 8, 8);
        std::memcpy(&b1, b + size - 8, 8);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    if (size >= 4) {
        std::uint32_t a0, a1, b0, b1;
        std::memcpy(&a0, a, 4);
        std::memcpy(&b0, b, 4);
        std::memcpy(&a1, a + size - 4, 4);
        std::memcpy(&b1, b + size - 4, 4);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    if (size == 0) return true;
    return a[0] == b[0] && a[size / 2] == b[size / 2] && a[size - 1] == b[size - 1];
}

// ---- sinks ---------------------------------------------------------------------------------

// Appends the print to `out`, which holds it whole once Finish is called; `out` is not to be
// touched in between. It writes through a cursor into room made ahead: a value's bytes are a copy
// and a compare.
class PrintBuilder {
public:
    explicit PrintBuilder(std::string& out) : out_(out), at_(out.data() + out.size()), end_(at_) {}
    PrintBuilder(const PrintBuilder&) = delete;
    PrintBuilder& operator=(const PrintBuilder&) = delete;

    [[gnu::always_inline]] void Bytes(const void* data, std::size_t size) {
        if (static_cast<std::size_t>(end_ - at_) < size) Grow(size);
        CopyRun(at_, static_cast<const char*>(data), size);
        at_ += size;
    }
    void Finish() {
        out_.resize(static_cast<std::size_t>(at_ - out_.data()));
        end_ = at_;
    }

private:
    // The string is used ahead of the print: first up to the room it has, then twice that.
    [[gnu::noinline]] void Grow(std::size_t size) {
        const auto used = static_cast<std::size_t>(at_ - out_.data());
        const std::size_t needed = used + size;
        out_.resize(std::max(needed, out_.capacity() >= needed ? out_.capacity() : 2 * out_.capacity()));
        at_ = out_.data() + used;
        end_ = out_.data() + out_.size();
    }

    std::string& out_;
    char* at_;
    char* end_;
};

// Checks a record against a kept print, stopping at the first byte that differs.
struct PrintMatcher {
    const char* at;
    const char* end;
    bool same = true;

    [[gnu::always_inline]] void Bytes(const void* data, std::size_t size) {
        if (!same) return;
        if (static_cast<std::size_t>(end - at) < size || !SameRun(at, static_cast<const char*>(data), size)) {
            same = false;
            return;
        }
        at += size;
    }
    // The whole print and nothing more.
    bool Matched() const { return same && at == end; }
};

// Checks a record against a kept print like PrintMatcher, and when they differ, has the record's
// own print in `rebuilt` at the end (after Finish) without a second walk: the bytes that matched
// are the kept print's, and the rest are appended as they come.
class PrintRematcher {
public:
    PrintRematcher(std::string_view kept, std::string& rebuilt)
        : begin_(kept.data()), at_(kept.data()), end_(kept.data() + kept.size()), rebuilt_(rebuilt) {}

    [[gnu::always_inline]] void Bytes(const void* data, std::size_t size) {
        if (same_ && static_cast<std::size_t>(end_ - at_) >= size &&
            SameRun(at_, static_cast<const char*>(data), size)) [[likely]] {
            at_ += size;
            return;
        }
        Append(data, size);
    }
    // Whether the record's print is the kept one; if not, `rebuilt` holds the record's.
    bool Finish() {
        if (same_ && at_ == end_) return true;
        if (same_) Differ();
        return false;
    }

private:
    [[gnu::noinline]] void Differ() {
        same_ = false;
        rebuilt_.assign(begin_, at_);
    }
    // Kept out of the walk's way: most prints match to the end.
    [[gnu::noinline]] void Append(const void* data, std::size_t size) {
        if (same_) Differ();
        rebuilt_.append(static_cast<const char*>(data), size);
    }

    const char* begin_;
    const char* at_;
    const char* end_;
    std::string& rebuilt_;
    bool same_ = true;
};

// ---- the print archive ---------------------------------------------------------------------

// The archive that encodes every member's value for a sink. Given `texts`, it also notes whether
// the writer would take every value: finite floats, and texts and keys in UTF-8, which Writable()
// checks at once over the texts gathered there, each followed by a newline. UTF-8 is decided
// character by character and a newline is a whole character, so the gathered texts are UTF-8
// exactly when each of them is.
template <class Sink>
class Print {
public:
    explicit Print(Sink& sink, std::string* texts = nullptr) : sink_(sink), texts_(texts) {
        if (texts_) gathered_.emplace(*texts_);
    }

    bool Writable() {
        if (!texts_) return finite_;
        gathered_->Finish();
        return finite_ && simdjson::validate_utf8(texts_->data(), texts_->size());
    }

    template <class T>
    [[gnu::always_inline]] void operator()(std::string_view, const T& value) {
        Add(value);
    }
    [[gnu::always_inline]] void operator()(std::string_view, int value, const SaveBounds&) { Add(value); }
    // Always null in the file: nothing to tell apart.
    void Null(std::string_view) {}

    [[gnu::always_inline]] void Add(int v) { Raw(v); }
    // By bits: -0.0 and 0.0 are written differently.
    [[gnu::always_inline]] void Add(float v) {
        if (texts_ && !std::isfinite(v)) finite_ = false;
        Raw(std::bit_cast<std::uint32_t>(v));
    }
    [[gnu::always_inline]] void Add(bool v) { Raw(static_cast<unsigned char>(v ? 1 : 0)); }
    [[gnu::always_inline]] void Add(std::string_view text) {
        if (texts_ && !IsAscii(text)) {
            gathered_->Bytes(text.data(), text.size());
            gathered_->Bytes("\n", 1);
        }
        Raw(static_cast<std::uint64_t>(text.size()));
        sink_.Bytes(text.data(), text.size());
    }
    [[gnu::always_inline]] void Add(const std::string& text) { Add(std::string_view(text)); }
    [[gnu::always_inline]] void Add(const std::optional<std::string>& text) {
        Raw(static_cast<unsigned char>(text ? 1 : 0));
        if (text) Add(std::string_view(*text));
    }
    [[gnu::always_inline]] void Add(const platform::Guid& id) {
        sink_.Bytes(id.bytes.data(), id.bytes.size());
    }
    void Add(const std::optional<std::vector<std::string>>& list) {
        Raw(static_cast<unsigned char>(list ? 1 : 0));
        if (!list) return;
        Raw(static_cast<std::uint64_t>(list->size()));
        for (const std::string& text : *list)
            Add(std::string_view(text));
    }
    void Add(const engine::OrderedMap<EquipmentAffix>& affixes) {
        Raw(static_cast<std::uint64_t>(affixes.Size()));
        for (const auto& e : affixes) {
            Add(std::string_view(e.key));
            // The list only reads the fields when a print visits it.
            SaveForm(*this, const_cast<EquipmentAffix&>(e.value));
        }
    }
    // Rows are most of a hero's values, so a row's numbers go as one block: its three whole numbers,
    // then its fourteen floats by their bits, in list order; then its two texts.
    void Add(const engine::OrderedMap<LevelEffect>& rows) {
        Raw(static_cast<std::uint64_t>(rows.Size()));
        for (const auto& e : rows) {
            Add(std::string_view(e.key));
            const LevelEffect& r = e.value;
            const float floats[] = {r.SkillCooldownTime(),
                                    r.SkillCost(),
                                    r.AttackRange(),
                                    r.DamageRatio(),
                                    r.StunRate(),
                                    r.ArmorIncrease(),
                                    r.CriticalStrikeRate(),
                                    r.ArmorReduction(),
                                    r.ResistanceIncreaseRate(),
                                    r.HitRate(),
                                    r.LifeStealRate(),
                                    r.AttackIncrease(),
                                    r.CriticalDamageRate(),
                                    r.Duration()};
            RowNumbers numbers{{r.SkillId, r.RequiredLevel, r.CharacterLevel()}, {}};
            for (std::size_t i = 0; i < std::size(floats); ++i) {
                if (texts_ && !std::isfinite(floats[i])) finite_ = false;
                numbers.floats[i] = std::bit_cast<std::uint32_t>(floats[i]);
            }
            sink_.Bytes(&numbers, sizeof numbers);
            Add(std::string_view(r.SkillDescription()));
            Add(std::string_view(r.DamageType()));
        }
    }
    void Add(const platform::DateTime& when) {
        Raw(when.utcMicroseconds);
        Raw(when.offsetMinutes);
    }
    void Add(const std::vector<PlayerSaveData::PetData>& pets) {
        Raw(static_cast<std::uint64_t>(pets.size()));
        for (const PlayerSaveData::PetData& pet : pets)
            SaveForm(*this, const_cast<PlayerSaveData::PetData&>(pet));
    }
    void Add(const std::optional<PlayerSaveData::ExploringMark>& mark) {
        Raw(static_cast<unsigned char>(mark ? 1 : 0));
        if (mark) SaveForm(*this, const_cast<PlayerSaveData::ExploringMark&>(*mark));
    }
    void Add(const PlayerDetail& detail) { SaveForm(*this, const_cast<PlayerDetail&>(detail)); }
    void Add(const PlayerOtherInfo& info) { SaveForm(*this, const_cast<PlayerOtherInfo&>(info)); }
    // The container's declared class is the member's, so the "$type" tag follows from the class.
    template <class D>
    requires std::derived_from<D, Item>
    void Add(const engine::OrderedMap<std::shared_ptr<D>>& items) {
        Raw(static_cast<std::uint64_t>(items.Size()));
        for (const auto& e : items) {
            Add(std::string_view(e.key));
            Raw(static_cast<unsigned char>(e.value ? 1 : 0));
            if (e.value) AddItem(*e.value);
        }
    }
    void Add(const engine::OrderedMap<SkillPtr>& skills) {
        Raw(static_cast<std::uint64_t>(skills.Size()));
        for (const auto& e : skills) {
            Add(std::string_view(e.key));
            Raw(static_cast<unsigned char>(e.value ? 1 : 0));
            if (e.value) AddSkill(*e.value);
        }
    }
    // A member of another kind needs its own encoding above before it can be kept.
    template <class T>
    void Add(const T&) = delete;

    // An item: its class, its members in its class's list, then its lock, which the list leaves
    // out as the text does (kItemLockedMember).
    void AddItem(const Item& item) {
        Add(item.ClassName());
        VisitItemClass(item, [this](const auto& concrete) {
            SaveForm(*this, const_cast<std::remove_cvref_t<decltype(concrete)>&>(concrete));
        });
        Add(item.itemLocked);
    }
    void AddSkill(const SkillData& skill) { SaveForm(*this, const_cast<SkillData&>(skill)); }

private:
    struct RowNumbers {
        int whole[3];
        std::uint32_t floats[14];
    };
    static_assert(sizeof(RowNumbers) == 17 * 4, "a row's numbers are one block without gaps");
    // A member added to a row's list needs its place in the block above.
    static constexpr int RowMembers() {
        LevelEffectFields<std::string_view> row;
        detail::MemberCount count;
        SaveForm(count, row);
        return count.members;
    }
    static_assert(RowMembers() == 3 + 14 + 2, "every member of a level row is in its print");

    [[gnu::always_inline]] static bool IsAscii(std::string_view text) {
        unsigned char seen = 0;
        for (const char c : text)
            seen |= static_cast<unsigned char>(c);
        return (seen & 0x80) == 0;
    }

    template <class T>
    [[gnu::always_inline]] void Raw(T v) {
        sink_.Bytes(&v, sizeof v);
    }
    Sink& sink_;
    std::string* texts_;
    std::optional<PrintBuilder> gathered_;  // appends to texts_
    bool finite_ = true;
};

// The whole hero: its list, then its mark, which the list leaves out as the text does.
template <class Sink>
void PrintHero(Print<Sink>& print, const PlayerSaveData::PlayerData& hero) {
    // The list only reads the fields when a print visits it.
    SaveForm(print, const_cast<PlayerSaveData::PlayerData&>(hero));
    print.Add(hero.exploring);
}

template <class Sink>
void PrintItem(Sink& sink, const Item& item) {
    Print<Sink>(sink).AddItem(item);
}

template <class Sink>
void PrintSkill(Sink& sink, const SkillData& skill) {
    Print<Sink>(sink).AddSkill(skill);
}

}  // namespace GlobalClass::prints
