/*
 * Turns argument values of unknown type into Arg variants, checks them against an operation's
 * declared types and gives its result back as JSON. CallJson converts each value without knowing
 * the parameter's type, then goes through Call, which runs CheckArgs before invoke. That order
 * matters: the wrappers built by MakeOperation read the variants with std::get and count on both
 * number and types being right. Arguments that do not fit end in a DataError.
 */
#include "Engine/Operations.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "Platform/Excerpt.h"
#include "Platform/Json.h"

namespace engine {

std::string_view ArgTypeName(ArgType type) {
    switch (type) {
        case ArgType::Int:
            return "int";
        case ArgType::Float:
            return "float";
        case ArgType::Bool:
            return "bool";
        case ArgType::String:
            return "string";
    }
    return "?";
}

bool ArgAccepts(ArgType type, const Arg& value) {
    switch (type) {
        case ArgType::Int:
            return std::holds_alternative<int>(value);
        case ArgType::Float:
            // The widening goes one way: 2 fits a float parameter, where ArgTraits<float>::FromArg
            // converts it, but 2.0 held as a float is refused for an int.
            return std::holds_alternative<int>(value) || std::holds_alternative<float>(value);
        case ArgType::Bool:
            return std::holds_alternative<bool>(value);
        case ArgType::String:
            return std::holds_alternative<std::string>(value);
    }
    return false;
}

std::string ArgText(const Arg& value) {
    if (const int* i = std::get_if<int>(&value)) return Json(*i).dump();
    if (const float* f = std::get_if<float>(&value)) return Json(*f).dump();
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    // The three other alternatives have returned by now, so a string is what remains.
    return platform::QuotedExcerpt(std::get<std::string>(value));
}

Arg ArgFromWord(ArgType type, std::string_view word) {
    // Builds the exception without throwing it, so each failing path below shows its own throw.
    auto bad = [&] {
        return DataError(platform::QuotedExcerpt(word) + " is not a " + std::string(ArgTypeName(type)));
    };
    switch (type) {
        case ArgType::Int: {
            long long value = 0;
            auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
            // The whole word must be used up: "12x" stops at the x and is refused, as is an empty
            // word.
            if (ec != std::errc() || end != word.data() + word.size() || word.empty()) throw bad();
            // The value is parsed wider than an int, so 2147483648 gets as far as this check and
            // is refused instead of wrapping in the cast.
            if (value < INT32_MIN || value > INT32_MAX) throw bad();
            return static_cast<int>(value);
        }
        case ArgType::Float: {
            // strtof needs a terminating zero, which a string_view does not promise, hence the
            // copy.
            std::string text(word);
            char* end = nullptr;
            const float value = std::strtof(text.c_str(), &end);
            if (text.empty() || end != text.c_str() + text.size()) throw bad();
            return value;
        }
        case ArgType::Bool:
            // These four spellings are matched exactly; "True" throws.
            if (word == "true" || word == "1") return true;
            if (word == "false" || word == "0") return false;
            throw bad();
        case ArgType::String:
            return std::string(word);
    }
    throw bad();
}

std::optional<Arg> ArgFromJson(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) {
        // A whole number beyond an int is no int argument; it still fits a float one.
        if (value.is_number_unsigned()
                ? value.get<std::uint64_t>() <= INT32_MAX
                : value.get<std::int64_t>() >= INT32_MIN && value.get<std::int64_t>() <= INT32_MAX)
            return value.get<int>();
        return value.get<float>();
    }
    // is_number also holds for whole numbers, so this has to follow the integer branch: 2 becomes
    // an int and 0.5 a float.
    if (value.is_number()) return value.get<float>();
    return std::nullopt;
}

Json ResultJson(const OpResult& result) {
    return std::visit(
        [](const auto& v) -> Json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return Json();
            } else if constexpr (std::is_same_v<V, std::shared_ptr<const Json>>) {
                // A null pointer gives JSON null, the same as an operation that returns nothing.
                return v ? *v : Json();
            } else {
                return Json(v);
            }
        },
        result);
}

std::string Operation::CheckArgs(const std::vector<Arg>& given) const {
    // The count comes first because the loop below indexes both lists with the same position.
    if (given.size() != args.size()) {
        return "takes " + std::to_string(args.size()) + " argument(s), got " + std::to_string(given.size());
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!ArgAccepts(args[i], given[i])) {
            return "argument " + std::to_string(i + 1) + " must be " + std::string(ArgTypeName(args[i])) +
                   ", got " + ArgText(given[i]);
        }
    }
    return {};
}

OpResult Operation::Call(void* self, const std::vector<Arg>& given) const {
    if (std::string problem = CheckArgs(given); !problem.empty()) throw DataError(problem);
    // self is passed on unchecked. A member function's wrapper casts it straight to its class, so
    // the caller must supply an object of that class.
    return invoke(self, given);
}

Json Operation::CallJson(void* self, const std::vector<Json>& given) const {
    std::vector<Arg> converted;
    for (std::size_t i = 0; i < given.size(); ++i) {
        // Only values that fit no Arg at all, such as null or a list, fail here; a mismatch with
        // the parameter's type is found later in Call.
        std::optional<Arg> arg = ArgFromJson(given[i]);
        if (!arg) throw DataError("argument " + std::to_string(i + 1) + " cannot be " + given[i].dump());
        converted.push_back(std::move(*arg));
    }
    return ResultJson(Call(self, converted));
}

}  // namespace engine
