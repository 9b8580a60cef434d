/*
 * Moves single members of a JSON object into typed C++ fields. The constructor accepts only an
 * object; each Read then looks its member up, leaves the output alone when the member is absent,
 * and converts a value only after checking its kind. A wrong kind ends in Fail, which throws a
 * DataError that names the member's path. A JSON null also leaves plain outputs alone, but clears
 * the optional ones.
 */
#include "Scripts/GlobalClass/SaveJson.h"

#include <cmath>
#include <limits>

namespace GlobalClass {

// No text becomes a JSON null while an empty text stays a string, so the optional Read below can
// tell them apart.
Json TextToJson(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json();
}

ObjectReader::ObjectReader(const Json& object, std::string path) : object_(object), path_(std::move(path)) {
    if (!object_.is_object())
        throw engine::DataError(path_ + ": must be an object, found " + std::string(object_.type_name()));
}

const Json* ObjectReader::Find(std::string_view member) const {
    return platform::FindMember(object_, member);
}

// Path "hero" and member "level" give "hero.level"; with an empty path the result is just "level".
std::string ObjectReader::PathOf(std::string_view member) const {
    return path_.empty() ? std::string(member) : path_ + "." + std::string(member);
}

// Must not return: after a failed kind check the Read methods run straight on to the conversion.
void ObjectReader::Fail(std::string_view member, const std::string& problem) const {
    throw engine::DataError(PathOf(member) + ": " + problem);
}

void ObjectReader::Read(std::string_view member, int& out) const {
    const Json* v = Find(member);
    if (!v || v->is_null()) return;
    if (v->is_number_integer()) {
        const auto value = v->get<std::int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            Fail(member, "out of range for a 32-bit integer");
        out = static_cast<int>(value);
        return;
    }
    // A whole number written as 3.0 still reads as 3; a fraction does not.
    if (v->is_number_float() && std::trunc(v->get<double>()) == v->get<double>() &&
        std::fabs(v->get<double>()) <= std::numeric_limits<int>::max()) {
        // The size test has to precede this cast, since converting a double outside int's range is
        // undefined; 3e9 goes to Fail instead.
        out = static_cast<int>(v->get<double>());
        return;
    }
    Fail(member, "must be a whole number, found " + v->dump());
}

void ObjectReader::Read(std::string_view member, float& out) const {
    const Json* v = Find(member);
    if (!v || v->is_null()) return;
    // Integers pass this test too, so 3 reads as 3.0.
    if (!v->is_number()) Fail(member, "must be a number, found " + v->dump());
    out = v->get<float>();
}

void ObjectReader::Read(std::string_view member, bool& out) const {
    const Json* v = Find(member);
    if (!v || v->is_null()) return;
    if (!v->is_boolean()) Fail(member, "must be true or false, found " + v->dump());
    out = v->get<bool>();
}

void ObjectReader::Read(std::string_view member, std::string& out) const {
    const Json* v = Find(member);
    if (!v || v->is_null()) return;
    if (!v->is_string()) Fail(member, "must be a text, found " + v->dump());
    out = v->get<std::string>();
}

void ObjectReader::Read(std::string_view member, std::optional<std::string>& out) const {
    const Json* v = Find(member);
    if (!v) return;
    // Tested before the string check, which would refuse null as a wrong kind.
    if (v->is_null()) {
        out.reset();
        return;
    }
    if (!v->is_string()) Fail(member, "must be a text or null, found " + v->dump());
    out = v->get<std::string>();
}

void ObjectReader::Read(std::string_view member, platform::Guid& out) const {
    const Json* v = Find(member);
    if (!v || v->is_null()) return;
    if (!v->is_string()) Fail(member, "must be an identifier text, found " + v->dump());
    // Parse sees only the text, so Fail adds the member's path to its message. A failed parse
    // leaves out unchanged.
    try {
        out = platform::Guid::Parse(v->get<std::string>());
    } catch (const std::exception& e) {
        Fail(member, e.what());
    }
}

void ObjectReader::Read(std::string_view member, platform::DateTime& out) const {
    const Json* v = Find(member);
    if (!v || v->is_null()) return;
    if (!v->is_string()) Fail(member, "must be a date text, found " + v->dump());
    try {
        out = platform::DateTime::ParseIso8601(v->get<std::string>());
    } catch (const std::exception& e) {
        Fail(member, e.what());
    }
}

void ObjectReader::Read(std::string_view member, std::optional<std::vector<std::string>>& out) const {
    const Json* v = Find(member);
    if (!v) return;
    if (v->is_null()) {
        out.reset();
        return;
    }
    if (!v->is_array()) Fail(member, "must be a list or null, found " + v->dump());
    // Filled apart from out, so ["a", 5] throws without leaving half a list there. An empty array
    // gives an empty list, not an absent one.
    std::vector<std::string> list;
    for (const Json& e : *v) {
        if (!e.is_string()) Fail(member, "must hold texts, found " + e.dump());
        list.push_back(e.get<std::string>());
    }
    out = std::move(list);
}

}  // namespace GlobalClass
