#include "Engine/Operations.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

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

bool ArgAccepts(ArgType type, const Json& value) {
    switch (type) {
        case ArgType::Int:
            return value.is_number_integer();
        case ArgType::Float:
            return value.is_number();
        case ArgType::Bool:
            return value.is_boolean();
        case ArgType::String:
            return value.is_string();
    }
    return false;
}

Json ArgFromWord(ArgType type, std::string_view word) {
    auto bad = [&] {
        return DataError(platform::QuotedExcerpt(word) + " is not a " + std::string(ArgTypeName(type)));
    };
    switch (type) {
        case ArgType::Int: {
            long long value = 0;
            auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
            if (ec != std::errc() || end != word.data() + word.size() || word.empty()) throw bad();
            if (value < INT32_MIN || value > INT32_MAX) throw bad();
            return Json(static_cast<std::int64_t>(value));
        }
        case ArgType::Float: {
            std::string text(word);
            char* end = nullptr;
            const float value = std::strtof(text.c_str(), &end);
            if (text.empty() || end != text.c_str() + text.size()) throw bad();
            return Json(value);
        }
        case ArgType::Bool:
            if (word == "true" || word == "1") return Json(true);
            if (word == "false" || word == "0") return Json(false);
            throw bad();
        case ArgType::String:
            return Json(std::string(word));
    }
    throw bad();
}

std::string Operation::CheckArgs(const std::vector<Json>& given) const {
    if (given.size() != args.size()) {
        return "takes " + std::to_string(args.size()) + " argument(s), got " + std::to_string(given.size());
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!ArgAccepts(args[i], given[i])) {
            return "argument " + std::to_string(i + 1) + " must be " + std::string(ArgTypeName(args[i])) +
                   ", got " + platform::JsonExcerpt(given[i]);
        }
    }
    return {};
}

Json Operation::Call(void* self, const std::vector<Json>& given) const {
    if (std::string problem = CheckArgs(given); !problem.empty()) throw DataError(problem);
    return invoke(self, given);
}

}  // namespace engine
