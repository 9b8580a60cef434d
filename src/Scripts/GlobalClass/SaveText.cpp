// The save text's writer: one pass over the member lists, appending into one string reserved ahead,
// with no tree in between. Its output is byte for byte what a JSON tree of the same record dumps to,
// except for floats whose shortest text is in the other notation than the tree library's choice
// (1234567.0 where it writes 1.234567e+06, 1e+05 for 100000.0, 1e-04 for 0.0001); both read back
// to the same float.
#include "Scripts/GlobalClass/SaveText.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "Engine/Errors.h"
#include "Scripts/GlobalClass/SaveForm.h"

namespace GlobalClass {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Escapes into `out`; returns whether any byte was outside ASCII (the text then needs a UTF-8 check).
bool AppendEscaped(std::string& out, std::string_view text) {
    unsigned char seen = 0;
    std::size_t pending = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        seen |= c;
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text.data() + pending, i - pending);
        pending = i + 1;
        switch (c) {
            case '"':
                out.append("\\\"", 2);
                break;
            case '\\':
                out.append("\\\\", 2);
                break;
            case '\b':
                out.append("\\b", 2);
                break;
            case '\f':
                out.append("\\f", 2);
                break;
            case '\n':
                out.append("\\n", 2);
                break;
            case '\r':
                out.append("\\r", 2);
                break;
            case '\t':
                out.append("\\t", 2);
                break;
            default: {
                const char escape[] = {'\\', 'u', '0', '0', kHexDigits[c >> 4], kHexDigits[c & 0xF]};
                out.append(escape, sizeof escape);
            }
        }
    }
    out.append(text.data() + pending, text.size() - pending);
    return (seen & 0x80) != 0;
}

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

// A hero's skills carry every level row of the catalog, which play never changes, and those rows are
// most of a save's text. Their text is kept per thread under a fingerprint of every value it was
// written from, so rows whose values all match are copied rather than formatted again, and a row that
// changed in any value makes a new fingerprint and is written anew.
class RowFingerprint {
public:
    explicit RowFingerprint(std::string& out) : out_(out) {}

    template <class T>
    void operator()(std::string_view, const T& value) {
        Add(value);
    }
    void operator()(std::string_view, int value, const SaveBounds&) { Add(value); }
    void Null(std::string_view) {}

    void Add(int v) { Raw(&v, sizeof v); }
    // By bits, so -0.0 and 0.0, which are written differently, differ here as well.
    void Add(float v) { Raw(&v, sizeof v); }
    void Add(std::string_view text) {
        const std::size_t size = text.size();
        Raw(&size, sizeof size);
        out_.append(text);
    }

private:
    void Raw(const void* bytes, std::size_t size) { out_.append(static_cast<const char*>(bytes), size); }
    std::string& out_;
};

void FingerprintRows(const engine::OrderedMap<LevelEffect>& rows, std::string& out) {
    out.clear();
    RowFingerprint print(out);
    for (const auto& e : rows) {
        print.Add(e.key);
        auto fields = FieldsOf(e.value);
        SaveForm(print, fields);
    }
}

struct RowTexts {
    std::string fingerprint;  // scratch for the rows being written
    std::unordered_map<std::string, std::string> texts;
};

// A world's catalog has a dozen skills; the bound only matters for a program that writes heroes
// with ever new rows, which then pays the plain writer's price once per row set.
constexpr std::size_t kMostRowTexts = 256;

RowTexts& ThreadRowTexts() {
    thread_local RowTexts cache;
    return cache;
}

// The archive that writes text. Every value is followed by a comma, and closing a bracket takes the
// last comma's place, so no member needs to know whether it is the first.
class TextWriter {
public:
    TextWriter(std::string& out, std::string_view module) : out_(out) {
        const std::string tail = ", " + std::string(module);
        if (!IsUtf8(tail)) throw engine::DataError("the type module name is not valid UTF-8");
        AppendEscaped(tagTail_, tail);
        tagTail_ += "\",";
    }

    template <class T>
    void Record(const T& record) {
        out_ += '{';
        // The list only reads the fields when a writer visits it.
        SaveForm(*this, const_cast<T&>(record));
        Close('}');
    }

    template <class T>
    void operator()(std::string_view name, const T& value) {
        // Member names are the code's identifiers: nothing in them needs escaping.
        out_ += '"';
        out_ += name;
        out_.append("\":", 2);
        Value(name, value);
        out_ += ',';
    }
    void operator()(std::string_view name, int value, const SaveBounds&) { (*this)(name, value); }
    void Null(std::string_view name) {
        out_ += '"';
        out_ += name;
        out_.append("\":null,", 7);
    }

private:
    void Close(char bracket) {
        if (out_.back() == ',') {
            out_.back() = bracket;
        } else {
            out_ += bracket;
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
        out_ += '"';
        if (AppendEscaped(out_, text) && !IsUtf8(text)) Fail(name, "the text is not valid UTF-8");
        out_ += '"';
    }

    // ---- values ----

    void Value(std::string_view, int v) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        out_.append(digits, static_cast<std::size_t>(end - digits));
    }

    void Value(std::string_view name, float v) {
        if (!std::isfinite(v))
            Fail(name, std::string("JSON cannot hold ") + (std::isnan(v) ? "NaN" : "an infinity"));
        AppendJsonFloat(out_, v);
    }

    void Value(std::string_view, bool v) {
        if (v) {
            out_.append("true", 4);
        } else {
            out_.append("false", 5);
        }
    }

    void Value(std::string_view name, const std::string& text) { Text(name, text); }
    void Value(std::string_view name, std::string_view text) { Text(name, text); }

    void Value(std::string_view name, const std::optional<std::string>& text) {
        if (text) {
            Text(name, *text);
        } else {
            out_.append("null", 4);
        }
    }

    void Value(std::string_view, const platform::Guid& id) {
        // The identifier's text form, written without building it first.
        char text[38];
        std::size_t n = 0;
        text[n++] = '"';
        for (std::size_t i = 0; i < id.bytes.size(); ++i) {
            if (i == 4 || i == 6 || i == 8 || i == 10) text[n++] = '-';
            text[n++] = kHexDigits[id.bytes[i] >> 4];
            text[n++] = kHexDigits[id.bytes[i] & 0xF];
        }
        text[n++] = '"';
        out_.append(text, n);
    }

    void Value(std::string_view name, const platform::DateTime& when) { Text(name, when.ToIso8601()); }

    void Value(std::string_view name, const std::optional<std::vector<std::string>>& list) {
        if (!list) {
            out_.append("null", 4);
            return;
        }
        const Enter enter(path_, name);
        out_ += '[';
        char position[24];
        for (std::size_t i = 0; i < list->size(); ++i) {
            const auto end = std::to_chars(position, position + sizeof position, i).ptr;
            Text(std::string_view(position, static_cast<std::size_t>(end - position)), (*list)[i]);
            out_ += ',';
        }
        Close(']');
    }

    void Value(std::string_view name, const std::vector<PlayerSaveData::PetData>& pets) {
        const Enter enter(path_, name);
        out_ += '[';
        char position[24];
        for (std::size_t i = 0; i < pets.size(); ++i) {
            const auto end = std::to_chars(position, position + sizeof position, i).ptr;
            const Enter element(path_, std::string_view(position, static_cast<std::size_t>(end - position)));
            Record(pets[i]);
            out_ += ',';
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
        RowTexts& cache = ThreadRowTexts();
        FingerprintRows(rows, cache.fingerprint);
        if (const auto known = cache.texts.find(cache.fingerprint); known != cache.texts.end()) {
            out_ += known->second;
            return;
        }
        const std::size_t start = out_.size();
        Map(name, rows);
        if (cache.texts.size() >= kMostRowTexts) cache.texts.clear();
        cache.texts.emplace(cache.fingerprint, out_.substr(start));
    }

    template <class V>
    void Map(std::string_view name, const engine::OrderedMap<V>& map) {
        const Enter enter(path_, name);
        out_ += '{';
        for (const auto& e : map) {
            out_ += '"';
            if (AppendEscaped(out_, e.key) && !IsUtf8(e.key)) Fail("", "a key is not valid UTF-8");
            out_.append("\":", 2);
            const Enter entry(path_, e.key);
            Element(e.value);
            out_ += ',';
        }
        Close('}');
    }

    void Element(const EquipmentAffix& affix) { Record(affix); }
    void Element(const LevelEffect& row) { Record(FieldsOf(row)); }
    void Element(const SkillPtr& skill) {
        if (skill) {
            Record(*skill);
        } else {
            out_.append("null", 4);
        }
    }
    template <class D>
    requires std::derived_from<D, Item>
    void Element(const std::shared_ptr<D>& item) {
        if (!item) {
            out_.append("null", 4);
            return;
        }
        out_ += '{';
        const std::string_view className = item->ClassName();
        if (className != D::kClassName) {
            out_.append("\"$type\":\"", 9);
            out_ += className;
            out_ += tagTail_;
        }
        VisitItemClass(*item, [this](const auto& concrete) {
            SaveForm(*this, const_cast<std::remove_cvref_t<decltype(concrete)>&>(concrete));
        });
        Close('}');
    }

    std::string& out_;
    std::string tagTail_;  // ", <module>" escaped, the closing quote and the comma
    std::vector<std::string_view> path_;
};

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    AppendEscaped(out, text);
    out += '"';
}

void AppendJsonFloat(std::string& out, float value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const std::string_view text(digits, static_cast<std::size_t>(end - digits));
    out += text;
    if (text.find_first_of(".en") == std::string_view::npos) out.append(".0", 2);
}

std::string WriteSaveText(const PlayerSaveData::PlayerData& record, std::string_view module) {
    std::string text;
    text.reserve(ExpectedSize(record));
    TextWriter writer(text, module);
    writer.Record(record);
    return text;
}

}  // namespace GlobalClass
