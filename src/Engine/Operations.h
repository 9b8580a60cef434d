#pragma once
// Public operations with typed arguments, callable by name: layouts bind presses to them and the
// debug console calls them. An operation knows its argument types, so a layout with a wrong argument
// fails when it loads, and the console can turn script words into arguments. Arguments travel as a
// small variant; results as a plain value or, for the game's own types, a JSON view made where the
// type is known. Only the files that read JSON need its full header.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "Engine/Errors.h"
#include "Platform/JsonFwd.h"

namespace engine {

using platform::Json;

enum class ArgType { Int, Float, Bool, String };
std::string_view ArgTypeName(ArgType type);

// One argument as given: a whole number, a number, true/false or a text.
using Arg = std::variant<int, float, bool, std::string>;

// Whether a given argument fits a parameter of this type (a float takes a whole number too).
bool ArgAccepts(ArgType type, const Arg& value);
// The argument as a layout would write it, for messages: 2, 0.5, true, "text".
std::string ArgText(const Arg& value);
// Turns a console word into an argument of the type (quotes already removed); throws DataError.
Arg ArgFromWord(ArgType type, std::string_view word);
// A layout's JSON value as an argument; nullopt for what no argument can be (a list, null, …).
std::optional<Arg> ArgFromJson(const Json& value);

// How a C++ parameter type travels as an argument. The game adds specialisations for its own value
// types (an item identifier travels as its text).
template <class T, class Enable = void>
struct ArgTraits;

template <>
struct ArgTraits<int> {
    static constexpr ArgType kType = ArgType::Int;
    static int FromArg(const Arg& v) { return std::get<int>(v); }
};
template <>
struct ArgTraits<float> {
    static constexpr ArgType kType = ArgType::Float;
    static float FromArg(const Arg& v) {
        return std::holds_alternative<int>(v) ? static_cast<float>(std::get<int>(v)) : std::get<float>(v);
    }
};
template <>
struct ArgTraits<double> {
    static constexpr ArgType kType = ArgType::Float;
    static double FromArg(const Arg& v) { return ArgTraits<float>::FromArg(v); }
};
template <>
struct ArgTraits<bool> {
    static constexpr ArgType kType = ArgType::Bool;
    static bool FromArg(const Arg& v) { return std::get<bool>(v); }
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgType kType = ArgType::String;
    static std::string FromArg(const Arg& v) { return std::get<std::string>(v); }
};

// What an operation gives back: nothing, a plain value, or the JSON view of a game type.
using OpResult =
    std::variant<std::monostate, std::int64_t, float, bool, std::string, std::shared_ptr<const Json>>;
// The result as JSON, for the console (null for nothing).
Json ResultJson(const OpResult& result);

// Plain values travel as they are; the game provides `Json ToConsoleJson(const T&)` for its own
// types, called where the type (and JSON) is known; anything else JSON can hold becomes its JSON.
template <class R>
OpResult MakeResult(const R& result) {
    if constexpr (std::is_same_v<R, Json>) {
        return std::make_shared<const Json>(result);
    } else if constexpr (std::is_same_v<R, bool>) {
        return result;
    } else if constexpr (std::is_integral_v<R>) {
        return static_cast<std::int64_t>(result);
    } else if constexpr (std::is_floating_point_v<R>) {
        return static_cast<float>(result);
    } else if constexpr (std::is_convertible_v<const R&, std::string>) {
        return std::string(result);
    } else if constexpr (requires { ToConsoleJson(result); }) {
        return std::make_shared<const Json>(ToConsoleJson(result));
    } else {
        // A list or map of plain values: the file returning it includes Platform/Json.h.
        return std::make_shared<const Json>(result);
    }
}

struct Operation {
    std::vector<ArgType> args;
    // `self` is the behaviour for a behaviour's operation, nullptr for a static record's.
    std::function<OpResult(void* self, const std::vector<Arg>& args)> invoke;
    // Optional extra check of fixed arguments when a layout binds them (say, that a scene exists);
    // returns the problem, or an empty text.
    std::function<std::string(const std::vector<Arg>& args)> checkBinding;

    // Checks the count and types of `args`; returns the problem or an empty text.
    std::string CheckArgs(const std::vector<Arg>& args) const;
    // Checks, then calls; throws DataError when the arguments do not fit.
    OpResult Call(void* self, const std::vector<Arg>& args) const;
    // The same with JSON arguments and result, for tools and tests that hold JSON.
    Json CallJson(void* self, const std::vector<Json>& args) const;
};

namespace detail {

template <class F, class... A, std::size_t... I>
OpResult InvokeWith(F&& f, const std::vector<Arg>& args, std::index_sequence<I...>) {
    using Result = std::invoke_result_t<F, A...>;
    if constexpr (std::is_void_v<Result>) {
        f(ArgTraits<std::remove_cvref_t<A>>::FromArg(args[I])...);
        return {};
    } else {
        return MakeResult(f(ArgTraits<std::remove_cvref_t<A>>::FromArg(args[I])...));
    }
}

}  // namespace detail

template <class R, class... A>
Operation MakeOperation(R (*fn)(A...)) {
    Operation op;
    op.args = {ArgTraits<std::remove_cvref_t<A>>::kType...};
    op.invoke = [fn](void*, const std::vector<Arg>& args) -> OpResult {
        auto call = [fn](A... a) -> R { return fn(std::forward<A>(a)...); };
        return detail::InvokeWith<decltype(call)&, A...>(call, args, std::index_sequence_for<A...>{});
    };
    return op;
}

template <class T, class R, class... A>
Operation MakeOperation(R (T::*fn)(A...)) {
    Operation op;
    op.args = {ArgTraits<std::remove_cvref_t<A>>::kType...};
    op.invoke = [fn](void* self, const std::vector<Arg>& args) -> OpResult {
        T* target = static_cast<T*>(self);
        auto call = [fn, target](A... a) -> R { return (target->*fn)(std::forward<A>(a)...); };
        return detail::InvokeWith<decltype(call)&, A...>(call, args, std::index_sequence_for<A...>{});
    };
    return op;
}

}  // namespace engine
