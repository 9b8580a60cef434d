// The save text's reader: simdjson parses the whole document into its tape in one pass, and the save
// reader (SaveReader.h) walks that tape into the records. No JSON tree of ours is built. Also the
// rules over a whole hero that both readers and the writer apply.
#include <simdjson.h>

#include <bit>
#include <charconv>
#include <cmath>

#include "Engine/Errors.h"
#include "Engine/World.h"
#include "Platform/Excerpt.h"
#include "Save/SavePrintDetail.h"
#include "Save/SaveReader.h"
#include "Save/SaveText.h"

namespace GlobalClass {

namespace {

struct GuidHash {
    std::size_t operator()(const platform::Guid& id) const {
        std::uint64_t a = 0, b = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            a = a << 8 | id.bytes[i];
            b = b << 8 | id.bytes[i + 8];
        }
        return static_cast<std::size_t>(a ^ (b * 0x9E3779B97F4A7C15ull));
    }
};

}  // namespace

// Rules over the whole hero, once its items are read. Every item has an identifier of its own;
// only a potion stack split between the backpack and the warehouse (which adds stacks of one
// identifier together) holds one twice. The empty equipment records share the all-zero one.
void CheckHeroItems(const PlayerSaveData::PlayerData& record) {
    struct Holder {
        const char* map;
        const std::string* key;
        bool potion;
    };
    std::unordered_map<platform::Guid, Holder, GuidHash> held;
    held.reserve(record.EquippedItems.Size() + record.backpackManager.Size() + record.Warehouses.Size());
    const platform::Guid none{};
    auto visit = [&](const auto& map, const char* name, bool warehouse) {
        for (const auto& e : map) {
            if (!e.value) continue;
            const SavePath members{nullptr, name};
            const SavePath entry{&members, e.key};
            if (warehouse && e.value->itemNum > PlayerSaveData::kWarehouseStack)
                FailAt(SavePath{&entry, "itemNum"},
                       std::to_string(e.value->itemNum) + " is more than a warehouse stack holds (" +
                           std::to_string(PlayerSaveData::kWarehouseStack) + ")");
            if (e.value->itemId == none) continue;
            const bool potion = dynamic_cast<const Potion*>(e.value.get()) != nullptr;
            const auto [it, first] = held.try_emplace(e.value->itemId, Holder{name, &e.key, potion});
            if (first) continue;
            const Holder& other = it->second;
            if (potion && other.potion && other.map != name) continue;
            FailAt(SavePath{&entry, "itemId"}, "the identifier is also held by " + std::string(other.map) +
                                                   "." + platform::Shortened(*other.key, 40));
        }
    };
    visit(record.EquippedItems, "EquippedItems", false);
    visit(record.backpackManager, "backpackManager", false);
    visit(record.Warehouses, "Warehouses", true);
}

namespace {

namespace dom = simdjson::dom;

// What a message quotes of a value; the rest is left out ("…").
constexpr std::size_t kQuoted = 60;

// Writes a value the way the JSON tree of the console would show it, so that a message reads the same
// whichever reader met the value: a number with a fraction as the float a field would hold. Stops
// soon after `kQuoted` bytes: a message never copies a big value whole.
void Render(std::string& out, dom::element v) {
    if (out.size() > kQuoted) return;
    switch (v.type()) {
        case dom::element_type::ARRAY: {
            out += '[';
            const dom::array list = v.get_array().value_unsafe();
            for (dom::element e : list) {
                Render(out, e);
                out += ',';
                if (out.size() > kQuoted) return;
            }
            if (out.back() == ',') out.pop_back();
            out += ']';
            return;
        }
        case dom::element_type::OBJECT: {
            out += '{';
            const dom::object object = v.get_object().value_unsafe();
            for (dom::key_value_pair member : object) {
                AppendJsonString(out, platform::Shortened(member.key, kQuoted));
                out += ':';
                Render(out, member.value);
                out += ',';
                if (out.size() > kQuoted) return;
            }
            if (out.back() == ',') out.pop_back();
            out += '}';
            return;
        }
        case dom::element_type::INT64:
        case dom::element_type::UINT64: {
            char digits[24];
            const auto end =
                v.type() == dom::element_type::INT64
                    ? std::to_chars(digits, digits + sizeof digits, v.get_int64().value_unsafe()).ptr
                    : std::to_chars(digits, digits + sizeof digits, v.get_uint64().value_unsafe()).ptr;
            out.append(digits, static_cast<std::size_t>(end - digits));
            return;
        }
        case dom::element_type::DOUBLE: {
            const auto value = static_cast<float>(v.get_double().value_unsafe());
            if (std::isfinite(value)) {
                AppendJsonFloat(out, value);
            } else {
                out += "null";  // beyond a float: a tree holds an infinity there and shows it as null
            }
            return;
        }
        case dom::element_type::STRING:
            AppendJsonString(out, platform::Shortened(v.get_string().value_unsafe(), kQuoted));
            return;
        case dom::element_type::BOOL:
            out += v.get_bool().value_unsafe() ? "true" : "false";
            return;
        case dom::element_type::NULL_VALUE:
            out += "null";
            return;
    }
}

// The exact content of a value of the document, for a sink of SavePrintDetail.h: each value's kind,
// then its number's bits, its text with its length, its members each marked and followed by its
// value, or its elements; an object or array ends with a mark no value starts with. Flattened:
// the compiler keeps simdjson's accessors out of line otherwise, a call for each value of a skill.
template <class Sink>
[[gnu::flatten]] void PrintValue(Sink& sink, dom::element v) {
    const auto type = v.type();
    const char tag = static_cast<char>(type);
    sink.Bytes(&tag, 1);
    switch (type) {
        case dom::element_type::ARRAY: {
            // Copied out of the accessor's result, which is a temporary.
            const dom::array list = v.get_array().value_unsafe();
            for (dom::element e : list)
                PrintValue(sink, e);
            sink.Bytes("]", 1);
            return;
        }
        case dom::element_type::OBJECT: {
            const dom::object object = v.get_object().value_unsafe();
            for (dom::key_value_pair member : object) {
                const std::uint64_t size = member.key.size();
                sink.Bytes("k", 1);
                sink.Bytes(&size, sizeof size);
                sink.Bytes(member.key.data(), member.key.size());
                PrintValue(sink, member.value);
            }
            sink.Bytes("}", 1);
            return;
        }
        case dom::element_type::INT64: {
            const std::int64_t value = v.get_int64().value_unsafe();
            sink.Bytes(&value, sizeof value);
            return;
        }
        case dom::element_type::UINT64: {
            const std::uint64_t value = v.get_uint64().value_unsafe();
            sink.Bytes(&value, sizeof value);
            return;
        }
        case dom::element_type::DOUBLE: {
            const auto bits = std::bit_cast<std::uint64_t>(v.get_double().value_unsafe());
            sink.Bytes(&bits, sizeof bits);
            return;
        }
        case dom::element_type::STRING: {
            const std::string_view text = v.get_string().value_unsafe();
            const std::uint64_t size = text.size();
            sink.Bytes(&size, sizeof size);
            sink.Bytes(text.data(), text.size());
            return;
        }
        case dom::element_type::BOOL: {
            const char value = v.get_bool().value_unsafe() ? 1 : 0;
            sink.Bytes(&value, 1);
            return;
        }
        case dom::element_type::NULL_VALUE:
            return;
    }
}

// A skill read from a document is kept with the exact content of its value there, under its key.
// A skill whose value has the same content reads as a copy of the kept record: reading depends on
// nothing but the value, so the record is the one reading it again would make. The skills are most
// of a save, and a hero's change between loads a raised level or two.
struct KeptSkill {
    std::string print;
    std::shared_ptr<const SkillData> skill;
};

// A hero has a dozen skill keys; the bound only matters for a program reading ever other ones.
constexpr std::size_t kMostKeptSkills = 64;

// A save document nests six deep (root, backpack, item, affixes, affix, its list); a few levels to
// spare, and nothing deeper is even parsed.
constexpr std::size_t kMaxDepth = 16;
// Documents up to this size are read by the world's parser; a bigger one gets its own, so a single
// oversized file does not leave the world holding buffers many times its size.
constexpr std::size_t kReusedParserBytes = std::size_t{4} << 20;

static_assert(PaddedText::kPadding >= simdjson::SIMDJSON_PADDING, "a padded text covers the parser's reach");

dom::parser NewParser() {
    dom::parser parser(PlayerSaveData::kMaxFileBytes);
    // Without a first allocation the parser would take simdjson's default depth (1024).
    if (parser.allocate(simdjson::SIMDJSON_PADDING * 64, kMaxDepth) != simdjson::SUCCESS)
        throw engine::DataError("not a save document: out of memory");
    return parser;
}

// What the reader keeps from one load to the next while the world keeps it
// (WorldOptions::keepSaveReader): its parser, whose buffers (a few times the document's size) then
// cost their page faults once rather than on every load, and the skills it read.
struct ReaderMemory {
    dom::parser parser;
    std::unordered_map<std::string, KeptSkill> skills;
    std::string rebuilt;  // a skill's print, made while it is compared with the kept one
};

ReaderMemory* KeptMemory() {
    if (!engine::World::Current().Options().keepSaveReader) return nullptr;
    return &engine::WorldState<ReaderMemory>(+[](ReaderMemory& memory) { memory.parser = NewParser(); });
}

// The save reader's view of simdjson's document. Kinds are checked before any value is taken, so
// the unchecked accessors are safe.
struct TapeNode {
    using Value = dom::element;

    static NodeKind Kind(Value v) {
        switch (v.type()) {
            case dom::element_type::ARRAY:
                return NodeKind::List;
            case dom::element_type::OBJECT:
                return NodeKind::Object;
            case dom::element_type::INT64:
                return NodeKind::Int;
            case dom::element_type::UINT64:
                return NodeKind::Unsigned;
            case dom::element_type::DOUBLE:
                return NodeKind::Float;
            case dom::element_type::STRING:
                return NodeKind::Text;
            case dom::element_type::BOOL:
                return NodeKind::Bool;
            case dom::element_type::NULL_VALUE:
                return NodeKind::Null;
        }
        return NodeKind::Null;
    }
    // Flattened for the same reason as PrintValue.
    [[gnu::flatten]] static bool Bool(Value v) { return v.get_bool().value_unsafe(); }
    [[gnu::flatten]] static std::int64_t Int(Value v) { return v.get_int64().value_unsafe(); }
    [[gnu::flatten]] static std::uint64_t Unsigned(Value v) { return v.get_uint64().value_unsafe(); }
    [[gnu::flatten]] static double Float(Value v) { return v.get_double().value_unsafe(); }
    [[gnu::flatten]] static std::string_view Text(Value v) { return v.get_string().value_unsafe(); }

    // The object and the array are copied out of the accessor's result, which is a temporary.
    template <class F>
    static void Members(Value v, F&& f) {
        const dom::object object = v.get_object().value_unsafe();
        for (dom::key_value_pair member : object)
            f(member.key, member.value);
    }
    // The tape saturates the count of a huge object; that is only a hint for reserving room.
    static std::size_t Size(Value v) { return v.get_object().value_unsafe().size(); }
    template <class F>
    static void First(Value v, F&& f) {
        const dom::object object = v.get_object().value_unsafe();
        if (auto it = object.begin(); it != object.end()) f(it.key(), it.value());
    }
    template <class F>
    static void Elements(Value v, F&& f) {
        const dom::array list = v.get_array().value_unsafe();
        for (dom::element e : list)
            f(e);
    }
    static std::string Describe(Value v) {
        std::string text;
        Render(text, v);
        return platform::Shortened(text, kQuoted + 20);
    }

    template <class Read>
    static SkillPtr KeptSkill(Value v, std::string_view key, const Read& read) {
        ReaderMemory* memory = KeptMemory();
        if (!memory) return read();
        auto& kept = memory->skills;
        if (kept.size() > kMostKeptSkills) kept.clear();
        GlobalClass::KeptSkill& entry = kept[std::string(key)];
        // A skill unlike the kept one has its print made in the same walk, for keeping.
        std::string& rebuilt = memory->rebuilt;
        if (entry.skill) {
            prints::PrintRematcher matcher(entry.print, rebuilt);
            PrintValue(matcher, v);
            if (matcher.Finish()) return std::make_shared<SkillData>(*entry.skill);
        } else {
            rebuilt.clear();
            prints::PrintBuilder builder{rebuilt};
            PrintValue(builder, v);
            builder.Finish();
        }
        SkillPtr skill = read();
        // Kept apart from the record returned, which the game goes on to change.
        entry.skill.reset();
        entry.print.swap(rebuilt);
        entry.skill = std::make_shared<const SkillData>(*skill);
        return skill;
    }
};

PlayerSaveData::PlayerData ReadWith(dom::parser& parser, std::string_view text, bool padded) {
    dom::element root;
    if (const simdjson::error_code error = parser.parse(text.data(), text.size(), !padded).get(root)) {
        if (error == simdjson::CAPACITY)
            throw NotASaveDocument("not a save document: more than a save file can hold");
        throw NotASaveDocument(std::string("not a save document: ") + simdjson::error_message(error));
    }
    return SaveReader<TapeNode>::ReadDocument(root);
}

// `padded`: the parser's padding follows the text in its buffer, so it is parsed where it lies.
PlayerSaveData::PlayerData ReadText(std::string_view text, bool padded) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    // The elements read point into the parser, and nothing parses again in this world before they
    // are done with.
    if (ReaderMemory* memory = text.size() > kReusedParserBytes ? nullptr : KeptMemory())
        return ReadWith(memory->parser, text, padded);
    dom::parser parser = NewParser();
    return ReadWith(parser, text, padded);
}

}  // namespace

void CheckSaveRecord(const PlayerSaveData::PlayerData& record) {
    CheckPlayableHero(record);
    CheckHeroItems(record);
}

PlayerSaveData::PlayerData ReadSaveText(std::string_view text) {
    return ReadText(text, false);
}

PlayerSaveData::PlayerData ReadSaveText(const PaddedText& text) {
    return ReadText(text.View(), true);
}

}  // namespace GlobalClass
