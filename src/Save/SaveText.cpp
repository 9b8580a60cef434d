// The save text's writer: one pass over the member lists, appending into one string reserved ahead,
// with no tree in between, copying the kept text of each skill and item that is as it was written
// (WriterMemory below). Its output is byte for byte what a JSON tree of the same record dumps to,
// except for floats whose shortest text is in the other notation than the tree library's choice
// (1234567.0 where it writes 1.234567e+06, 1e+05 for 100000.0, 1e-04 for 0.0001); both read back
// to the same float.
#include "Save/SaveText.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "Engine/Errors.h"
#include "Engine/World.h"
#include "Save/SaveForm.h"
#include "Save/SavePrintDetail.h"

namespace GlobalClass {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// The reader takes only UTF-8, so a text that is not would make the whole file unreadable: the
// writer refuses it with the same check the reader applies.
bool IsUtf8(std::string_view text) {
    return simdjson::validate_utf8(text.data(), text.size());
}

// Room for the whole document, so it is never copied while it grows: what a stocked hero's items,
// affixes, skills and level rows take, with about a tenth to spare.
std::size_t ExpectedSize(const PlayerSaveData::PlayerData& r) {
    std::size_t size = 4096 + 64 * r.petDataList.size();
    auto items = [&size](const auto& map) {
        for (const auto& e : map) {
            size += 640;
            if (const auto* equipment = dynamic_cast<const Equipment*>(e.value.get()))
                size += 300 * equipment->EquipmentAffixes.Size();
        }
    };
    auto skills = [&size](const engine::OrderedMap<SkillPtr>& map) {
        for (const auto& e : map)
            size += 500 + (e.value ? 450 * e.value->LevelEffects.Size() : 0);
    };
    items(r.EquippedItems);
    items(r.backpackManager);
    items(r.Warehouses);
    skills(r.SkillList);
    skills(r.UsableSkills);
    return size;
}

// What the writer keeps between saves. A save is written some hundred times an hour of play, and
// nearly all of it (the skills with their level rows, the items) is what the previous save wrote.
// The text of each skill and item is kept with its print (SavePrintDetail.h); a record whose print
// matches, byte for byte and to the end, writes the kept text, and any other is written anew and
// kept in its place.

// One record's kept text.
struct KeptText {
    std::string print;
    std::string text;
    std::uint64_t lastWrite = 0;  // the write that last used it
    bool valid = false;

    template <class PrintOf>
    bool Matches(PrintOf&& printOf) const {
        if (!valid) return false;
        prints::PrintMatcher matcher{print.data(), print.data() + print.size()};
        printOf(matcher);
        return matcher.Matched();
    }
    template <class PrintOf>
    void Keep(std::string_view written, PrintOf&& printOf) {
        valid = false;
        print.clear();
        prints::PrintBuilder builder{print};
        printOf(builder);
        builder.Finish();
        text.assign(written);
        valid = true;
    }
};

// Where a kept text is looked for: an item by its identifier and its container's declared class,
// a skill by its map and key. A hero reloaded from its file has new records with the same places,
// so its first save still finds them; only the print decides whether a text is used.
struct ItemPlace {
    platform::Guid id;
    const char* declared;  // the declared class's name (a static text)
    friend bool operator==(const ItemPlace&, const ItemPlace&) = default;
};

struct ItemPlaceHash {
    std::size_t operator()(const ItemPlace& place) const {
        std::uint64_t a = 0, b = 0;
        std::memcpy(&a, place.id.bytes.data(), 8);
        std::memcpy(&b, place.id.bytes.data() + 8, 8);
        return static_cast<std::size_t>(a ^ (b * 0x9E3779B97F4A7C15ull) ^
                                        reinterpret_cast<std::uintptr_t>(place.declared));
    }
};

// A world's kept texts. Texts of records the last write did not meet are dropped once they
// outnumber those it met, so a world that plays hero after hero keeps about one hero's worth.
struct KeptTexts {
    std::string module;
    std::uint64_t write = 0;
    std::size_t met = 0;
    std::unordered_map<ItemPlace, KeptText, ItemPlaceHash> items;
    std::unordered_map<std::string, KeptText> skills;

    void StartWrite(std::string_view moduleName) {
        if (module != moduleName) {
            items.clear();
            skills.clear();
            module.assign(moduleName);
        }
        ++write;
        met = 0;
    }
    KeptText& Meet(KeptText& kept) {
        if (kept.lastWrite != write) ++met;
        kept.lastWrite = write;
        return kept;
    }
    void EndWrite() {
        if (items.size() + skills.size() <= 2 * met + 64) return;
        std::erase_if(items, [this](const auto& e) { return e.second.lastWrite != write; });
        std::erase_if(skills, [this](const auto& e) { return e.second.lastWrite != write; });
    }
};

// A hero's skills carry every level row of the catalog, which play never changes, and those rows are
// most of a save's text. Their text is kept under the print of every value it was written from, so
// rows whose values all match are copied rather than formatted again, and a row that changed in any
// value makes a new print and is written anew. This serves a skill whose own values changed (a level
// raised); an unchanged skill is kept whole.
struct RowTexts {
    std::string print;  // scratch for the rows being written
    std::unordered_map<std::string, std::string> texts;
};

// A world's catalog has a dozen skills; the bound only matters for a program that writes heroes
// with ever new rows, which then pays the plain writer's price once per row set.
constexpr std::size_t kMostRowTexts = 256;

// Kept per world while its options keep save texts (WorldOptions::keepSaveTexts).
struct WriterMemory {
    KeptTexts records;
    RowTexts rows;
};

WriterMemory* KeptMemory(SaveTextReuse reuse) {
    if (reuse != SaveTextReuse::Kept || !engine::World::Current().Options().keepSaveTexts) return nullptr;
    return &engine::WorldState<WriterMemory>(+[](WriterMemory&) {});
}

// The text being written, appended through a cursor into room made ahead: most values are a few
// bytes, and the string's own appends would check and grow it for each of them.
class Out {
public:
    // After what `text` holds already, with room for `expected` bytes more.
    Out(std::string& text, std::size_t expected) : text_(text) {
        const std::size_t used = text_.size();
        text_.resize(used + std::max<std::size_t>(expected, 64));
        at_ = text_.data() + used;
        end_ = text_.data() + text_.size();
    }

    void Put(char c) {
        Room(1);
        *at_++ = c;
    }
    void Put(const char* data, std::size_t size) {
        Room(size);
        std::memcpy(at_, data, size);
        at_ += size;
    }
    void Put(std::string_view text) { Put(text.data(), text.size()); }
    // Where `size` bytes may be written next; Advance moves past those written there.
    char* Room(std::size_t size) {
        if (static_cast<std::size_t>(end_ - at_) < size) Grow(size);
        return at_;
    }
    void Advance(std::size_t size) { at_ += size; }

    char& Back() { return at_[-1]; }
    std::size_t Size() const { return static_cast<std::size_t>(at_ - text_.data()); }
    std::string_view Since(std::size_t start) const { return {text_.data() + start, Size() - start}; }
    void Finish() { text_.resize(Size()); }

private:
    void Grow(std::size_t size) {
        const std::size_t used = Size();
        text_.resize(std::max(2 * text_.size(), used + size));
        at_ = text_.data() + used;
        end_ = text_.data() + text_.size();
    }

    std::string& text_;
    char* at_;
    char* end_;
};

// Escapes into `out`; returns whether any byte was outside ASCII (the text then needs a UTF-8 check).
bool PutEscaped(Out& out, std::string_view text) {
    unsigned char seen = 0;
    std::size_t pending = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        seen |= c;
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.Put(text.data() + pending, i - pending);
        pending = i + 1;
        char escape[6] = {'\\', 'u', '0', '0', kHexDigits[c >> 4], kHexDigits[c & 0xF]};
        std::size_t size = 2;
        switch (c) {
            case '"':
                escape[1] = '"';
                break;
            case '\\':
                escape[1] = '\\';
                break;
            case '\b':
                escape[1] = 'b';
                break;
            case '\f':
                escape[1] = 'f';
                break;
            case '\n':
                escape[1] = 'n';
                break;
            case '\r':
                escape[1] = 'r';
                break;
            case '\t':
                escape[1] = 't';
                break;
            default:
                size = sizeof escape;
        }
        out.Put(escape, size);
    }
    out.Put(text.data() + pending, text.size() - pending);
    return (seen & 0x80) != 0;
}

// The shortest text of a finite float that reads back to it, with ".0" when it has neither point
// nor exponent; at most 17 bytes. A whole number below 100000 has no shorter form than its digits
// (the exponent form of d0000 is as long, and a tie goes to the digits), so it skips the search
// for the shortest digits.
std::size_t FloatText(char* out, float value) {
    if (value > -100000.0f && value < 100000.0f && value != 0.0f) {
        const auto whole = static_cast<int>(value);
        if (static_cast<float>(whole) == value) {
            char* end = std::to_chars(out, out + 8, whole).ptr;
            end[0] = '.';
            end[1] = '0';
            return static_cast<std::size_t>(end + 2 - out);
        }
    }
    const auto end = std::to_chars(out, out + 32, value).ptr;
    const std::string_view text(out, static_cast<std::size_t>(end - out));
    std::size_t size = text.size();
    if (text.find_first_of(".en") == std::string_view::npos) {
        out[size++] = '.';
        out[size++] = '0';
    }
    return size;
}

// The archive that writes text. Every value is followed by a comma, and closing a bracket takes the
// last comma's place, so no member needs to know whether it is the first.
class TextWriter {
public:
    TextWriter(Out& out, std::string_view module, WriterMemory* kept) : out_(out), kept_(kept) {
        const std::string tail = ", " + std::string(module);
        if (!IsUtf8(tail)) throw engine::DataError("the type module name is not valid UTF-8");
        AppendJsonString(tagTail_, tail);
        // The closing quote stays, with the comma after it.
        tagTail_.erase(0, 1);
        tagTail_ += ',';
    }

    template <class T>
    void Record(const T& record) {
        out_.Put('{');
        // The list only reads the fields when a writer visits it.
        SaveForm(*this, const_cast<T&>(record));
        Close('}');
    }

    // The root object: its list, then the mark when the hero has one. The mark is written here on
    // every save, never from a kept text, so no kept text can stand for a hero whose mark differs.
    void Root(const PlayerSaveData::PlayerData& record) {
        out_.Put('{');
        SaveForm(*this, const_cast<PlayerSaveData::PlayerData&>(record));
        if (record.exploring) [[unlikely]]
            (*this)(PlayerSaveData::kExploringMember, *record.exploring);
        Close('}');
    }

    template <class T>
    void operator()(std::string_view name, const T& value) {
        // Member names are the code's identifiers: nothing in them needs escaping.
        char* at = out_.Room(name.size() + 3);
        at[0] = '"';
        std::memcpy(at + 1, name.data(), name.size());
        at[name.size() + 1] = '"';
        at[name.size() + 2] = ':';
        out_.Advance(name.size() + 3);
        Value(name, value);
        out_.Put(',');
    }
    void operator()(std::string_view name, int value, const SaveBounds&) { (*this)(name, value); }
    void Null(std::string_view name) {
        out_.Put('"');
        out_.Put(name);
        out_.Put("\":null,", 7);
    }

private:
    void Close(char bracket) {
        if (out_.Back() == ',') {
            out_.Back() = bracket;
        } else {
            out_.Put(bracket);
        }
    }

    // Where the writer is, for a message; names and keys live as long as the record does.
    class Enter {
    public:
        Enter(std::vector<std::string_view>& path, std::string_view name) : path_(path) {
            path_.push_back(name);
        }
        ~Enter() { path_.pop_back(); }
        Enter(const Enter&) = delete;
        Enter& operator=(const Enter&) = delete;

    private:
        std::vector<std::string_view>& path_;
    };

    // `name` is the member below the current place, or empty for the place itself.
    [[noreturn]] void Fail(std::string_view name, const std::string& problem) const {
        std::string where;
        for (std::string_view segment : path_) {
            if (!where.empty()) where += '.';
            where += segment;
        }
        if (!name.empty()) {
            if (!where.empty()) where += '.';
            where += name;
        }
        throw engine::DataError(where + ": " + problem);
    }

    void Text(std::string_view name, std::string_view text) {
        out_.Put('"');
        if (PutEscaped(out_, text) && !IsUtf8(text)) Fail(name, "the text is not valid UTF-8");
        out_.Put('"');
    }

    // ---- values ----

    void Value(std::string_view, int v) {
        char* at = out_.Room(12);
        out_.Advance(static_cast<std::size_t>(std::to_chars(at, at + 12, v).ptr - at));
    }

    void Value(std::string_view name, float v) {
        if (!std::isfinite(v))
            Fail(name, std::string("JSON cannot hold ") + (std::isnan(v) ? "NaN" : "an infinity"));
        out_.Advance(FloatText(out_.Room(32), v));
    }

    void Value(std::string_view, bool v) {
        if (v) {
            out_.Put("true", 4);
        } else {
            out_.Put("false", 5);
        }
    }

    void Value(std::string_view name, const std::string& text) { Text(name, text); }
    void Value(std::string_view name, std::string_view text) { Text(name, text); }

    void Value(std::string_view name, const std::optional<std::string>& text) {
        if (text) {
            Text(name, *text);
        } else {
            out_.Put("null", 4);
        }
    }

    void Value(std::string_view, const platform::Guid& id) {
        // The identifier's text form, written without building it first.
        char* text = out_.Room(38);
        std::size_t n = 0;
        text[n++] = '"';
        for (std::size_t i = 0; i < id.bytes.size(); ++i) {
            if (i == 4 || i == 6 || i == 8 || i == 10) text[n++] = '-';
            text[n++] = kHexDigits[id.bytes[i] >> 4];
            text[n++] = kHexDigits[id.bytes[i] & 0xF];
        }
        text[n++] = '"';
        out_.Advance(n);
    }

    void Value(std::string_view name, const platform::DateTime& when) { Text(name, when.ToIso8601()); }

    void Value(std::string_view name, const std::optional<std::vector<std::string>>& list) {
        if (!list) {
            out_.Put("null", 4);
            return;
        }
        const Enter enter(path_, name);
        out_.Put('[');
        char position[24];
        for (std::size_t i = 0; i < list->size(); ++i) {
            const auto end = std::to_chars(position, position + sizeof position, i).ptr;
            Text(std::string_view(position, static_cast<std::size_t>(end - position)), (*list)[i]);
            out_.Put(',');
        }
        Close(']');
    }

    void Value(std::string_view name, const std::vector<PlayerSaveData::PetData>& pets) {
        const Enter enter(path_, name);
        out_.Put('[');
        char position[24];
        for (std::size_t i = 0; i < pets.size(); ++i) {
            const auto end = std::to_chars(position, position + sizeof position, i).ptr;
            const Enter element(path_, std::string_view(position, static_cast<std::size_t>(end - position)));
            Record(pets[i]);
            out_.Put(',');
        }
        Close(']');
    }

    template <SavedRecord T>
    void Value(std::string_view name, const T& record) {
        const Enter enter(path_, name);
        Record(record);
    }

    template <class V>
    void Value(std::string_view name, const engine::OrderedMap<V>& map) {
        Map(name, map);
    }

    void Value(std::string_view name, const engine::OrderedMap<LevelEffect>& rows) {
        if (!kept_) {
            Map(name, rows);
            return;
        }
        RowTexts& cache = kept_->rows;
        cache.print.clear();
        prints::PrintBuilder builder{cache.print};
        prints::Print<prints::PrintBuilder>(builder).Add(rows);
        builder.Finish();
        if (const auto known = cache.texts.find(cache.print); known != cache.texts.end()) {
            out_.Put(known->second);
            return;
        }
        const std::size_t start = out_.Size();
        Map(name, rows);
        if (cache.texts.size() >= kMostRowTexts) cache.texts.clear();
        cache.texts.emplace(cache.print, std::string(out_.Since(start)));
    }

    template <class V>
    void Map(std::string_view name, const engine::OrderedMap<V>& map) {
        const Enter enter(path_, name);
        out_.Put('{');
        for (const auto& e : map) {
            out_.Put('"');
            if (PutEscaped(out_, e.key) && !IsUtf8(e.key)) Fail("", "a key is not valid UTF-8");
            out_.Put("\":", 2);
            const Enter entry(path_, e.key);
            Element(name, e.key, e.value);
            out_.Put(',');
        }
        Close('}');
    }

    void Element(std::string_view, std::string_view, const EquipmentAffix& affix) { Record(affix); }
    void Element(std::string_view, std::string_view, const LevelEffect& row) { Record(FieldsOf(row)); }

    void Element(std::string_view map, std::string_view key, const SkillPtr& skill) {
        if (!skill) {
            out_.Put("null", 4);
            return;
        }
        if (!kept_) {
            Record(*skill);
            return;
        }
        std::string place(map);
        place += '\0';
        place += key;
        KeptText& kept = kept_->records.Meet(kept_->records.skills[place]);
        const auto printOf = [&skill](auto& sink) { prints::PrintSkill(sink, *skill); };
        if (kept.Matches(printOf)) {
            out_.Put(kept.text);
            return;
        }
        const std::size_t start = out_.Size();
        Record(*skill);
        kept.Keep(out_.Since(start), printOf);
    }

    template <class D>
    requires std::derived_from<D, Item>
    void Element(std::string_view, std::string_view, const std::shared_ptr<D>& item) {
        if (!item) {
            out_.Put("null", 4);
            return;
        }
        if (!kept_) {
            WriteItem(*item, D::kClassName);
            return;
        }
        KeptText& kept =
            kept_->records.Meet(kept_->records.items[ItemPlace{item->itemId, D::kClassName.data()}]);
        const auto printOf = [&item](auto& sink) { prints::PrintItem(sink, *item); };
        if (kept.Matches(printOf)) {
            out_.Put(kept.text);
            return;
        }
        const std::size_t start = out_.Size();
        WriteItem(*item, D::kClassName);
        kept.Keep(out_.Since(start), printOf);
    }

    // An item of another class than its container declares carries its class first.
    void WriteItem(const Item& item, std::string_view declaredClass) {
        out_.Put('{');
        const std::string_view className = item.ClassName();
        if (className != declaredClass) {
            out_.Put("\"$type\":\"", 9);
            out_.Put(className);
            out_.Put(tagTail_);
        }
        VisitItemClass(item, [this](const auto& concrete) {
            SaveForm(*this, const_cast<std::remove_cvref_t<decltype(concrete)>&>(concrete));
        });
        if (item.itemLocked) {
            out_.Put('"');
            out_.Put(kItemLockedMember.data(), kItemLockedMember.size());
            out_.Put("\":true,", 7);
        }
        Close('}');
    }

    Out& out_;
    WriterMemory* kept_;   // nothing when every value is written anew
    std::string tagTail_;  // ", <module>" escaped, the closing quote and the comma
    std::vector<std::string_view> path_;
};

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    Out escaped(out, text.size() + 2);
    escaped.Put('"');
    PutEscaped(escaped, text);
    escaped.Put('"');
    escaped.Finish();
}

void AppendJsonFloat(std::string& out, float value) {
    char digits[32];
    out.append(digits, FloatText(digits, value));
}

std::string WriteSaveText(const PlayerSaveData::PlayerData& record, std::string_view module,
                          SaveTextReuse reuse) {
    std::string text;
    Out out(text, ExpectedSize(record));
    WriterMemory* kept = KeptMemory(reuse);
    if (kept) kept->records.StartWrite(module);
    TextWriter writer(out, module, kept);
    writer.Root(record);
    out.Finish();
    if (kept) kept->records.EndWrite();
    return text;
}

}  // namespace GlobalClass
