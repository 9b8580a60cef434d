/*
 * Reads a bot policy from TOML text and writes one back as JSON, both driven by a single table of
 * keys. PolicyFromToml starts from a default Policy, walks the parsed sections, looks up each key
 * in the table and lets that key's reader check and store the value. A reader throws
 * std::invalid_argument with just the rule that was broken; PolicyFromToml adds the file and key
 * and throws std::runtime_error. ToJson walks the same table, so a new entry is both readable and
 * written out.
 */
#include "Sim/SimPolicy.h"

#include <cstdio>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <toml++/toml.h>

#include "Platform/Files.h"

namespace sim {

namespace {

using platform::Json;

// Since this does not return, callers may use a pointer right after the check that called it.
[[noreturn]] void Fail(const std::string& source, const std::string& key, const std::string& problem) {
    throw std::runtime_error(source + ": " + key + ": " + problem);
}

// One key of the file: where it lives, how it is read into the policy and how it is written out.
struct Key {
    // Both names are kept as bare pointers, so they must outlive the table; the string literals
    // passed below do.
    const char* section;
    const char* name;
    // A reader stores only after its checks pass, so a refused value leaves the field as it was.
    std::function<void(const toml::node&, Policy&)> read;
    std::function<Json(const Policy&)> write;
};

// The lambdas copy the member pointer and the bounds, because they run long after this call has
// returned.
Key IntKey(const char* section, const char* name, int Policy::*member, int minimum, int maximum) {
    return {section, name,
            [=](const toml::node& node, Policy& p) {
                // An exact read takes a TOML integer only: 2.0 and "2" are refused.
                const auto value = node.value_exact<std::int64_t>();
                // The range is tested on 64 bits before the cast; narrowed first, 4294967297 would
                // become 1 and pass.
                if (!value || *value < minimum || *value > maximum)
                    throw std::invalid_argument("must be a whole number from " + std::to_string(minimum) +
                                                " to " + std::to_string(maximum));
                p.*member = static_cast<int>(*value);
            },
            [=](const Policy& p) { return Json(p.*member); }};
}

Key FloatKey(const char* section, const char* name, float Policy::*member) {
    return {section, name,
            [=](const toml::node& node, Policy& p) {
                // Unlike value_exact, this also takes a TOML integer, so attack = 2 works as well
                // as 2.0.
                const auto value = node.value<double>();
                // TOML allows nan, which fails both comparisons; the negated test refuses it,
                // where "below or above the range" would let it in.
                if (!value || !(*value >= -1000 && *value <= 1000))
                    throw std::invalid_argument("must be a number from -1000 to 1000");
                p.*member = static_cast<float>(*value);
            },
            [=](const Policy& p) { return Json(p.*member); }};
}

Key BoolKey(const char* section, const char* name, bool Policy::*member) {
    return {section, name,
            [=](const toml::node& node, Policy& p) {
                const auto value = node.value_exact<bool>();
                if (!value) throw std::invalid_argument("must be true or false");
                p.*member = *value;
            },
            [=](const Policy& p) { return Json(p.*member); }};
}

// The index is a place in attributeWeights and must be below its size of 4; nothing checks it
// here.
Key AttributeKey(const char* name, std::size_t index) {
    return {"points", name,
            [=](const toml::node& node, Policy& p) {
                const auto value = node.value_exact<std::int64_t>();
                if (!value || *value < 0 || *value > 100)
                    throw std::invalid_argument("must be a whole number from 0 to 100");
                p.attributeWeights[index] = static_cast<int>(*value);
            },
            [=](const Policy& p) { return Json(p.attributeWeights[index]); }};
}

// "HH:MM", a time of day.
Key StartKey() {
    return {
        "session", "start",
        [](const toml::node& node, Policy& p) {
            // The time must be a quoted string; TOML's own unquoted local time is another type and
            // is refused.
            const auto value = node.value_exact<std::string>();
            int hour = -1, minute = -1;
            char extra = 0;
            // The trailing %c catches leftovers: "08:3x" reads three items instead of two and is
            // refused. The sign tests catch "08:-5", which has the right length and colon.
            if (!value || value->size() != 5 || (*value)[2] != ':' ||
                std::sscanf(value->c_str(), "%2d:%2d%c", &hour, &minute, &extra) != 2 || hour < 0 ||
                hour > 23 || minute < 0 || minute > 59)
                throw std::invalid_argument("must be a time of day \"HH:MM\", from \"00:00\" to \"23:59\"");
            // "08:30" is stored as 8 * 60 + 30 = 510.
            p.dayStartMinutes = hour * 60 + minute;
        },
        [](const Policy& p) {
            char text[16];
            // The reverse of the reader: 510 gives 510 / 60 = 8 and 510 % 60 = 30, padded back to
            // "08:30".
            std::snprintf(text, sizeof text, "%02d:%02d", p.dayStartMinutes / 60, p.dayStartMinutes % 60);
            return Json(std::string(text));
        }};
}

// Built on the first call and constant from then on, so the pointers FindKey hands out stay valid.
const std::vector<Key>& Keys() {
    static const std::vector<Key> keys = [] {
        std::vector<Key> k;
        k.push_back(BoolKey("fight", "auto", &Policy::autoFight));
        k.push_back(IntKey("fight", "map_level_margin", &Policy::mapLevelMargin, -60, 60));
        k.push_back(IntKey("fight", "retreat_after_losses", &Policy::retreatAfterLosses, 1, 1000));
        k.push_back(IntKey("fight", "hold_after_retreat", &Policy::holdAfterRetreat, 0, 1000));
        // The choices are words, not a range, so this key has its own reader; case counts, and
        // "Weakest" is refused.
        k.push_back({"fight", "group",
                     [](const toml::node& node, Policy& p) {
                         const auto value = node.value_exact<std::string>();
                         if (!value || (*value != "weakest" && *value != "strongest" && *value != "first"))
                             throw std::invalid_argument("must be \"weakest\", \"strongest\" or \"first\"");
                         p.group = *value;
                     },
                     [](const Policy& p) { return Json(p.group); }});
        k.push_back(IntKey("fight", "boss_level_margin", &Policy::bossLevelMargin, -60, 60));
        k.push_back(IntKey("fight", "boss_retry_levels", &Policy::bossRetryLevels, 0, 60));
        k.push_back(FloatKey("equip", "attack", &Policy::attackWeight));
        k.push_back(FloatKey("equip", "defense", &Policy::defenseWeight));
        k.push_back(FloatKey("equip", "affix", &Policy::affixWeight));
        k.push_back(FloatKey("equip", "level", &Policy::levelWeight));
        k.push_back(IntKey("sell", "backpack_above", &Policy::backpackAbove, 0, 10000));
        k.push_back(IntKey("warehouse", "store_grade_at_least", &Policy::storeGradeAtLeast, 0, 100));
        // These indices tie each name to its slot in attributeWeights; swapping two would give one
        // attribute the other's weight.
        k.push_back(AttributeKey("strength", 0));
        k.push_back(AttributeKey("dexterity", 1));
        k.push_back(AttributeKey("vitality", 2));
        k.push_back(AttributeKey("energy", 3));
        k.push_back(BoolKey("points", "raise_skills", &Policy::raiseSkills));
        k.push_back(BoolKey("points", "make_skills_usable", &Policy::makeSkillsUsable));
        k.push_back(BoolKey("tower", "enter", &Policy::enterTower));
        k.push_back(BoolKey("area", "move_to_new", &Policy::moveToNewArea));
        k.push_back(BoolKey("shop", "buy", &Policy::buy));
        // The upper bound stays below the largest 32-bit int, so IntKey's cast keeps the value.
        k.push_back(IntKey("shop", "coins_above", &Policy::buyCoinsAbove, 0, 2000000000));
        // A day of play and the night after it fit in a day, so the next day starts on time.
        k.push_back({"session", "hours_per_day",
                     [](const toml::node& node, Policy& p) {
                         const auto value = node.value<double>();
                         // Fractions such as 7.5 are accepted, and nan is refused as in FloatKey.
                         if (!value || !(*value >= 0 && *value <= 20))
                             throw std::invalid_argument("must be a number of hours from 0 (no break) to 20");
                         p.hoursPerDay = *value;
                     },
                     [](const Policy& p) { return Json(p.hoursPerDay); }});
        k.push_back(StartKey());
        return k;
    }();
    return keys;
}

// Section and name must match as a pair: "attack" is found under "equip" but gives null under
// "fight".
const Key* FindKey(std::string_view section, std::string_view name) {
    for (const Key& key : Keys())
        if (section == key.section && name == key.name) return &key;
    return nullptr;
}

bool IsSection(std::string_view name) {
    for (const Key& key : Keys())
        if (name == key.section) return true;
    return false;
}

}  // namespace

Json Policy::ToJson() const {
    Json j = Json::object();
    // The first key of a section creates that section's object and the later ones join it.
    for (const Key& key : Keys())
        j[key.section][key.name] = key.write(*this);
    return j;
}

Policy PolicyFromToml(std::string_view text, const std::string& source) {
    toml::table table;
    try {
        table = toml::parse(text, source);
    } catch (const toml::parse_error& e) {
        std::ostringstream message;
        message << source << ": not valid TOML at line " << e.source().begin.line << ": " << e.description();
        throw std::runtime_error(message.str());
    }
    // Keys absent from the text keep these defaults, so empty text gives the default policy.
    Policy policy;
    for (const auto& [sectionName, sectionNode] : table) {
        const std::string section(sectionName.str());
        // A key written above the first section header lands here too, since its name is not a
        // section.
        if (!IsSection(section)) Fail(source, section, "unknown key");
        const toml::table* keys = sectionNode.as_table();
        if (!keys) Fail(source, section, "must be a section ([" + section + "])");
        for (const auto& [keyName, node] : *keys) {
            const std::string where = section + "." + std::string(keyName.str());
            const Key* key = FindKey(section, keyName.str());
            if (!key) Fail(source, where, "unknown key");
            try {
                // A table or array in place of a value also reaches the reader, which finds no
                // value of its type and refuses it.
                key->read(node, policy);
            } catch (const std::invalid_argument& e) {
                Fail(source, where, e.what());
            }
        }
    }
    return policy;
}

Policy LoadPolicy(const std::string& path) {
    // Declared outside the try so that parsing happens after it; a bad key is then not reported as
    // a file that cannot be read.
    std::string text;
    try {
        // A policy is a page of TOML; the bound only keeps a wrong path (a huge file) out of memory.
        const std::vector<std::uint8_t> bytes = platform::ReadFileBytes(path, std::size_t{16} << 20);
        text.assign(bytes.begin(), bytes.end());
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot read the policy " + path + ": " + e.what());
    }
    return PolicyFromToml(text, path);
}

}  // namespace sim
