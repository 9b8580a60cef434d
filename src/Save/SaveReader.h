#pragma once
// Reads records from a JSON document through the member lists of SaveForm.h, with the save file's
// rules: members match their names ignoring ASCII letter case, a missing member or a null leaves its
// field as it was, unknown members are ignored, and an item carries "$type" first when its class
// differs from the container's. Anything a later save could not write back, or the game could not
// play with, throws a DataError naming the member's path ("backpackManager.3.itemLevel: must be a
// whole number, found \"high\""): a value of the wrong kind, a number its field cannot hold (a
// float beyond single precision, an integer beyond 32 bits), a whole number outside its bounds
// (SaveForm.h: a level off the experience table, an area off the map catalog, a skill level off its
// table, a negative stack), a member given twice in any letter case, a key given twice in one map, an
// item identifier held twice, a warehouse stack above its cap, a hero without its equipment slots.
//
// The rules are written once over a node adapter, so the save text read with simdjson
// (SaveReader.cpp) and the JSON trees of the console and the catalogs (SaveJson.cpp) read alike.
// An adapter N has `using Value` (a cheap handle) and static functions Kind, Bool, Int, Unsigned,
// Float, Text, Members(v, f(key, value)) in document order, First(v, f(key, value)) for the first
// member only (if any), Size(v) (an object's member count, or a guess), Elements(v, f(value)) and
// Describe (the value as JSON text, for messages).
//
// Sections: node kinds · paths · member schemas · SaveReader
#include <algorithm>
#include <climits>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "Engine/Errors.h"
#include "Model/Item.h"
#include "Platform/Clock.h"
#include "Platform/Excerpt.h"
#include "Platform/Guid.h"
#include "Save/PlayableHero.h"
#include "Save/SaveForm.h"

namespace GlobalClass {

// ---- node kinds ----------------------------------------------------------------------------

// Unsigned: a whole number above the signed 64-bit range, or any non-negative one where the JSON
// library keeps those apart.
enum class NodeKind { Null, Bool, Int, Unsigned, Float, Text, List, Object };

// The kind as the messages name it.
constexpr const char* KindName(NodeKind kind) {
    switch (kind) {
        case NodeKind::Null:
            return "null";
        case NodeKind::Bool:
            return "boolean";
        case NodeKind::Int:
        case NodeKind::Unsigned:
        case NodeKind::Float:
            return "number";
        case NodeKind::Text:
            return "string";
        case NodeKind::List:
            return "array";
        case NodeKind::Object:
            return "object";
    }
    return "value";
}

// ---- paths ---------------------------------------------------------------------------------

// Where a value sits, as a chain of names kept on the stack; the text is only built for a message.
struct SavePath {
    const SavePath* parent = nullptr;
    std::string_view segment;

    // The names joined with dots; an empty start adds no dot ("level", not ".level"). A map key is
    // the file's own text, so a long one is cut.
    std::string Text() const;
};

inline std::string SavePath::Text() const {
    std::string head = parent ? parent->Text() : std::string();
    if (!head.empty()) head += '.';
    head += platform::Shortened(segment, 40);
    return head;
}

[[noreturn]] inline void FailAt(const SavePath& at, const std::string& problem) {
    throw engine::DataError(at.Text() + ": " + problem);
}

// ---- member schemas ------------------------------------------------------------------------

// A record's member names in the order its list visits them, with a look-up that ignores letter case.
// Built once per record class from the list itself, so the reader can match each member of an object
// in one walk and then fill the fields in list order.
class MemberSchema {
public:
    template <class T>
    static const MemberSchema& Of() {
        static const MemberSchema schema = [] {
            T sample{};
            NameCollector collector;
            SaveForm(collector, sample);
            return MemberSchema(std::move(collector.names));
        }();
        return schema;
    }

    // The most members a record may have: the reader keeps that many places for one on the stack.
    static constexpr std::size_t kMostMembers = 96;

    std::size_t Size() const { return names_.size(); }
    std::string_view Name(std::size_t index) const { return names_[index]; }

    // The member that `key` names when letter case is ignored, or -1.
    int Find(std::string_view key) const {
        if (key.size() > longest_) return -1;
        char folded[kLongestName];
        for (std::size_t i = 0; i < key.size(); ++i)
            folded[i] = Fold(key[i]);
        const auto it = byFolded_.find(std::string_view(folded, key.size()));
        return it == byFolded_.end() ? -1 : it->second;
    }

private:
    static constexpr std::size_t kLongestName = 64;

    struct NameCollector {
        std::vector<std::string_view> names;
        template <class T>
        void operator()(std::string_view name, T&) {
            names.push_back(name);
        }
        void operator()(std::string_view name, int&, const SaveBounds&) { names.push_back(name); }
        void Null(std::string_view name) { names.push_back(name); }
    };

    static char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

    explicit MemberSchema(std::vector<std::string_view> names) : names_(std::move(names)) {
        if (names_.size() > kMostMembers)
            throw std::logic_error("a record with more than " + std::to_string(kMostMembers) + " members");
        folded_.reserve(names_.size());
        for (std::string_view name : names_) {
            if (name.size() > kLongestName)
                throw std::logic_error("member name too long: " + std::string(name));
            std::string folded(name);
            for (char& c : folded)
                c = Fold(c);
            folded_.push_back(std::move(folded));
            longest_ = std::max(longest_, name.size());
        }
        // The views point into folded_, which no longer changes.
        for (std::size_t i = 0; i < folded_.size(); ++i) {
            // Two members one letter case apart could not be told apart in a file.
            if (!byFolded_.emplace(folded_[i], static_cast<int>(i)).second)
                throw std::logic_error("two members differ only in letter case: " + folded_[i]);
        }
    }

    std::vector<std::string_view> names_;
    std::vector<std::string> folded_;
    std::unordered_map<std::string_view, int> byFolded_;
    std::size_t longest_ = 0;
};

// The class a "$type" text names: the part before the first comma, any module name after it.
inline std::string_view TypeTagClass(std::string_view tag) {
    std::string_view name = tag.substr(0, tag.find(','));
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    return name;
}

// Rules over the whole hero, once its items are read: identifiers held twice, warehouse stacks above
// their cap. Throws DataError naming the member (SaveReader.cpp).
void CheckHeroItems(const PlayerSaveData::PlayerData& record);

// ---- SaveReader ----------------------------------------------------------------------------

template <class N>
class SaveReader {
public:
    using Value = typename N::Value;

    // The root record; the document must be an object.
    static PlayerSaveData::PlayerData ReadDocument(Value root) {
        if (N::Kind(root) != NodeKind::Object)
            throw engine::DataError(std::string("the document must be an object, found ") +
                                    KindName(N::Kind(root)));
        PlayerSaveData::PlayerData record;
        const SavePath path;
        ReadMembers(root, path, record);
        CheckHeroItems(record);
        CheckPlayableHero(record);
        return record;
    }

    // An object read into `record`, whose fields keep their values where members are missing.
    template <class T>
    static void ReadRecord(Value v, const SavePath& path, T& record) {
        if (N::Kind(v) != NodeKind::Object)
            FailAt(path, std::string("must be an object, found ") + KindName(N::Kind(v)));
        ReadMembers(v, path, record);
    }

    // nullptr for a null. The class is the "$type" tag's (which must come first) or else the declared one.
    static ItemPtr ReadItem(Value v, std::string_view declaredClass, const SavePath& path) {
        if (N::Kind(v) == NodeKind::Null) return nullptr;
        if (N::Kind(v) != NodeKind::Object)
            FailAt(path, std::string("must be an object, found ") + KindName(N::Kind(v)));
        const SavePath tagPath{&path, "$type"};
        std::string_view className = declaredClass;
        // Only the first member can be the tag; the walk over the members refuses one anywhere else.
        N::First(v, [&](std::string_view key, Value value) {
            if (key != "$type") return;
            if (N::Kind(value) != NodeKind::Text) FailAt(tagPath, "must be a text");
            className = TypeTagClass(N::Text(value));
        });
        ItemPtr item = MakeItemOfClass(className);
        if (!item) FailAt(tagPath, "unknown class \"" + std::string(className) + "\"");
        if (!MayStandAs(*item, declaredClass))
            FailAt(tagPath, "a " + std::string(className) + " cannot stand where " +
                                std::string(declaredClass) + " is declared");
        VisitItemClass(*item, [&](auto& concrete) { ReadMembers(v, path, concrete, true); });
        return item;
    }

    // nullptr for a null.
    // An adapter may offer KeptSkill(v, key, read): the record `read` makes, or an equal one it kept.
    static SkillPtr ReadSkill(Value v, const SavePath& path) {
        if (N::Kind(v) == NodeKind::Null) return nullptr;
        const auto read = [&v, &path] {
            auto skill = std::make_shared<SkillData>();
            ReadRecord(v, path, *skill);
            return skill;
        };
        if constexpr (requires { N::KeptSkill(v, path.segment, read); }) {
            return N::KeptSkill(v, path.segment, read);
        } else {
            return read();
        }
    }

    static LevelEffect ReadRow(Value v, const SavePath& path) {
        LevelEffectFields<std::string> fields;
        ReadRecord(v, path, fields);
        return MakeLevelEffect(std::move(fields));
    }

private:
    // Which value of an object answers a member of the list, if any. A member may be given once:
    // twice, in whatever letter case, it has no one value a reader could trust.
    struct Slot {
        Value value{};
        std::string_view key;
        bool given = false;
    };

    // One object's slots, on the stack. Only the record's own members are set up: a level row has
    // a fifth of the members of the largest record, and there are hundreds of rows in a save.
    class Slots {
    public:
        explicit Slots(std::size_t count) {
            for (std::size_t i = 0; i < count; ++i)
                std::construct_at(&slots_[i]);
        }
        Slots(const Slots&) = delete;
        Slots& operator=(const Slots&) = delete;
        Slot& operator[](std::size_t index) { return slots_[index]; }

    private:
        static_assert(std::is_trivially_destructible_v<Slot>, "slots are left without being destroyed");
        union {
            Slot slots_[MemberSchema::kMostMembers];
        };
    };

    // The archive the lists visit: the n-th call takes the n-th slot.
    class Members {
    public:
        Members(Slots& slots, const SavePath& path) : slots_(slots), path_(path) {}

        template <class T>
        void operator()(std::string_view name, T& field) {
            const Slot slot = slots_[next_++];
            if (!slot.given) return;
            const SavePath at{&path_, name};
            Read(slot.value, at, field);
        }
        // The bounds hold for the value the field ends with, a missing member's default included;
        // a missing one is reported after the members that are there, whose faults say more.
        void operator()(std::string_view name, int& field, const SaveBounds& bounds) {
            const bool given = slots_[next_].given;
            (*this)(name, field);
            if (field >= bounds.lowest && field <= bounds.highest) return;
            const SavePath at{&path_, name};
            const std::string problem = OutsideBounds(field, bounds);
            if (given) FailAt(at, problem);
            if (missing_.empty()) missing_ = at.Text() + ": missing, and its default " + problem;
        }
        void Null(std::string_view) { ++next_; }

        void ThrowIfMissing() const {
            if (!missing_.empty()) throw engine::DataError(missing_);
        }

    private:
        Slots& slots_;
        const SavePath& path_;
        std::size_t next_ = 0;
        std::string missing_;
    };

    // `item`: the object may start with the "$type" tag (ReadItem reads it), and nowhere else.
    template <class T>
    static void ReadMembers(Value object, const SavePath& path, T& record, bool item = false) {
        const MemberSchema& schema = MemberSchema::Of<T>();
        Slots slots(schema.Size());
        // A document in the written order matches member after member without a look-up.
        std::size_t expected = 0;
        std::size_t position = 0;
        [[maybe_unused]] std::string_view markKey;  // the root's mark, once given
        N::Members(object, [&](std::string_view key, Value value) {
            ++position;
            std::size_t index;
            if (expected < schema.Size() && SameName(key, schema.Name(expected))) {
                index = expected;
            } else {
                const int found = schema.Find(key);
                if constexpr (std::derived_from<T, Item>) {
                    if (found < 0 && item && FoldedEqual(key, kItemLockedMember)) {
                        ReadLock(value, SavePath{&path, kItemLockedMember}, record);
                        return;
                    }
                }
                if constexpr (std::is_same_v<T, PlayerSaveData::PlayerData>) {
                    if (found < 0 && FoldedEqual(key, PlayerSaveData::kExploringMember)) {
                        const SavePath at{&path, PlayerSaveData::kExploringMember};
                        if (!markKey.empty())
                            FailAt(at, "given twice in one object (as \"" + Excerpt(markKey) + "\" and \"" +
                                           Excerpt(key) + "\")");
                        markKey = key;
                        ReadMark(value, at, record);
                        return;
                    }
                }
                if (found < 0) {
                    if (item && key == "$type" && position > 1) {
                        const SavePath tagPath{&path, "$type"};
                        std::string problem = "must be the first member of its object";
                        N::First(object, [&](std::string_view first, Value) {
                            if (first == "$type") problem = "given twice in one object";
                        });
                        FailAt(tagPath, problem);
                    }
                    return;
                }
                index = static_cast<std::size_t>(found);
            }
            expected = index + 1;
            Slot& slot = slots[index];
            if (slot.given) {
                const SavePath at{&path, schema.Name(index)};
                FailAt(at, "given twice in one object (as \"" + Excerpt(slot.key) + "\" and \"" +
                               Excerpt(key) + "\")");
            }
            slot = Slot{value, key, true};
        });
        Members members(slots, path);
        SaveForm(members, record);
        members.ThrowIfMissing();
    }

    // The lock is read outside the member list (Item.h says why); only true or false is taken.
    static void ReadLock(Value v, const SavePath& at, Item& item) {
        if (N::Kind(v) != NodeKind::Bool) FailFound(v, at, "must be true or false");
        item.itemLocked = N::Bool(v);
    }

    // The mark is read outside the root's member list (PlayerSaveData::ExploringMark says why).
    // Null is no mark, as null leaves any field as it was; an object must hold both members, since
    // a mark without its time or its map could not be played on.
    static void ReadMark(Value v, const SavePath& at, PlayerSaveData::PlayerData& record) {
        if (N::Kind(v) == NodeKind::Null) return;
        PlayerSaveData::ExploringMark mark;
        ReadRecord(v, at, mark);
        const MemberSchema& schema = MemberSchema::Of<PlayerSaveData::ExploringMark>();
        unsigned given = 0;
        N::Members(v, [&](std::string_view key, Value value) {
            if (N::Kind(value) == NodeKind::Null) return;
            if (const int found = schema.Find(key); found >= 0) given |= 1u << found;
        });
        for (std::size_t i = 0; i < schema.Size(); ++i)
            if ((given >> i & 1u) == 0) FailAt(SavePath{&at, schema.Name(i)}, "missing");
        record.exploring = mark;
    }

    static bool FoldedEqual(std::string_view key, std::string_view name) {
        if (key.size() != name.size()) return false;
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        for (std::size_t i = 0; i < key.size(); ++i)
            if (fold(key[i]) != fold(name[i])) return false;
        return true;
    }

    // Most members are the one the list expects next; spelt out, this is a few instructions per member.
    static bool SameName(std::string_view key, std::string_view name) {
        return key.size() == name.size() && std::memcmp(key.data(), name.data(), key.size()) == 0;
    }

    // A key as a message quotes it: cut short, and never in the middle of a UTF-8 character.
    static std::string Excerpt(std::string_view text) { return platform::Shortened(text, 60); }

    [[noreturn]] static void FailFound(Value v, const SavePath& at, const char* problem) {
        FailAt(at, std::string(problem) + ", found " + N::Describe(v));
    }

    // ---- values ----

    static void Read(Value v, const SavePath& at, int& out) {
        switch (N::Kind(v)) {
            case NodeKind::Null:
                return;
            case NodeKind::Int: {
                const std::int64_t value = N::Int(v);
                if (value < INT_MIN || value > INT_MAX) FailAt(at, "out of range for a 32-bit integer");
                out = static_cast<int>(value);
                return;
            }
            case NodeKind::Unsigned: {
                const std::uint64_t value = N::Unsigned(v);
                if (value > static_cast<std::uint64_t>(INT_MAX))
                    FailAt(at, "out of range for a 32-bit integer");
                out = static_cast<int>(value);
                return;
            }
            case NodeKind::Float: {
                // A whole number written as 3.0 still reads as 3; a fraction does not.
                const double value = N::Float(v);
                if (std::trunc(value) == value) {
                    if (value < INT_MIN || value > INT_MAX) FailAt(at, "out of range for a 32-bit integer");
                    out = static_cast<int>(value);
                    return;
                }
                break;
            }
            default:
                break;
        }
        FailFound(v, at, "must be a whole number");
    }

    static void Read(Value v, const SavePath& at, float& out) {
        switch (N::Kind(v)) {
            case NodeKind::Null:
                return;
            case NodeKind::Int:
                out = static_cast<float>(N::Int(v));
                return;
            case NodeKind::Unsigned:
                out = static_cast<float>(N::Unsigned(v));
                return;
            case NodeKind::Float: {
                // The field is single precision: a value beyond it would load as an infinity that
                // no later save could write.
                const double value = N::Float(v);
                const auto single = static_cast<float>(value);
                if (!std::isfinite(single))
                    FailAt(at,
                           "out of range for a single-precision number (at most about 3.4e38 either "
                           "way)");
                out = single;
                return;
            }
            default:
                FailFound(v, at, "must be a number");
        }
    }

    static void Read(Value v, const SavePath& at, bool& out) {
        if (N::Kind(v) == NodeKind::Null) return;
        if (N::Kind(v) != NodeKind::Bool) FailFound(v, at, "must be true or false");
        out = N::Bool(v);
    }

    static void Read(Value v, const SavePath& at, std::string& out) {
        if (N::Kind(v) == NodeKind::Null) return;
        if (N::Kind(v) != NodeKind::Text) FailFound(v, at, "must be a text");
        out.assign(N::Text(v));
    }

    static void Read(Value v, const SavePath& at, std::optional<std::string>& out) {
        if (N::Kind(v) == NodeKind::Null) {
            out.reset();
            return;
        }
        if (N::Kind(v) != NodeKind::Text) FailFound(v, at, "must be a text or null");
        out.emplace(N::Text(v));
    }

    static void Read(Value v, const SavePath& at, platform::Guid& out) {
        if (N::Kind(v) == NodeKind::Null) return;
        if (N::Kind(v) != NodeKind::Text) FailFound(v, at, "must be an identifier text");
        try {
            out = platform::Guid::Parse(N::Text(v));
        } catch (const std::exception& e) {
            FailAt(at, e.what());
        }
    }

    static void Read(Value v, const SavePath& at, platform::DateTime& out) {
        if (N::Kind(v) == NodeKind::Null) return;
        if (N::Kind(v) != NodeKind::Text) FailFound(v, at, "must be a date text");
        try {
            out = platform::DateTime::ParseIso8601(N::Text(v));
        } catch (const std::exception& e) {
            FailAt(at, e.what());
        }
    }

    static void Read(Value v, const SavePath& at, std::optional<std::vector<std::string>>& out) {
        if (N::Kind(v) == NodeKind::Null) {
            out.reset();
            return;
        }
        if (N::Kind(v) != NodeKind::List) FailFound(v, at, "must be a list or null");
        std::vector<std::string> list;
        N::Elements(v, [&](Value e) {
            if (N::Kind(e) != NodeKind::Text) FailFound(e, at, "must hold texts");
            list.emplace_back(N::Text(e));
        });
        out = std::move(list);
    }

    static void Read(Value v, const SavePath& at, std::vector<PlayerSaveData::PetData>& pets) {
        if (N::Kind(v) == NodeKind::Null) return;
        if (N::Kind(v) != NodeKind::List)
            FailAt(at, std::string("must be a list of pets, found ") + KindName(N::Kind(v)));
        std::size_t index = 0;
        N::Elements(v, [&](Value e) {
            const std::string position = std::to_string(index++);
            PlayerSaveData::PetData pet;
            ReadRecord(e, SavePath{&at, position}, pet);
            pets.push_back(std::move(pet));
        });
    }

    // A record held by value: null leaves it as it is.
    template <SavedRecord T>
    static void Read(Value v, const SavePath& at, T& record) {
        if (N::Kind(v) == NodeKind::Null) return;
        ReadRecord(v, at, record);
    }

    // Maps keep the document's order.
    template <class V, class Element>
    static void ReadMap(Value v, const SavePath& at, engine::OrderedMap<V>& map, const char* what,
                        Element&& element) {
        if (N::Kind(v) == NodeKind::Null) return;
        if (N::Kind(v) != NodeKind::Object)
            FailAt(at, std::string("must be an object of ") + what + ", found " + KindName(N::Kind(v)));
        map.Reserve(map.Size() + N::Size(v));
        N::Members(v, [&](std::string_view key, Value value) {
            const SavePath entry{&at, key};
            // Keys are compared exactly: they are the map's own texts, not member names.
            if (!map.TryAdd(std::string(key), element(value, entry)))
                FailAt(entry, "the key is given twice in one map");
        });
    }

    static void Read(Value v, const SavePath& at, engine::OrderedMap<EquipmentAffix>& affixes) {
        ReadMap(v, at, affixes, "affixes", [](Value e, const SavePath& path) {
            EquipmentAffix affix;
            ReadRecord(e, path, affix);
            return affix;
        });
    }

    static void Read(Value v, const SavePath& at, engine::OrderedMap<LevelEffect>& rows) {
        ReadMap(v, at, rows, "level rows", [](Value e, const SavePath& path) { return ReadRow(e, path); });
    }

    static void Read(Value v, const SavePath& at, engine::OrderedMap<SkillPtr>& skills) {
        ReadMap(v, at, skills, "skills", [](Value e, const SavePath& path) { return ReadSkill(e, path); });
    }

    // The map's value class is the declared class of its items.
    template <class D>
    requires std::derived_from<D, Item>
    static void Read(Value v, const SavePath& at, engine::OrderedMap<std::shared_ptr<D>>& items) {
        ReadMap(v, at, items, std::is_same_v<D, Item> ? "items" : "equipment",
                [](Value e, const SavePath& path) {
                    return std::static_pointer_cast<D>(ReadItem(e, D::kClassName, path));
                });
    }
};

}  // namespace GlobalClass
