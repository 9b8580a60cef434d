#pragma once
// Public operations with typed arguments, callable by name: layouts bind presses to them and the
// debug console calls them. An operation knows its argument types, so a layout with a wrong argument
// fails when it loads, and the console can turn script words into arguments.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Engine/Errors.h"
#include "Platform/Json.h"

namespace engine {

using platform::Json;

enum class ArgType { Int, Float, Bool, String };
std::string_view ArgTypeName(ArgType type);

// Whether a JSON value is acceptable for an argument of this type (a float takes any number).
bool ArgAccepts(ArgType type, const Json& value);
// Turns a console word into a JSON value of the type (quotes already removed); throws DataError.
Json ArgFromWord(ArgType type, std::string_view word);

// How a C++ parameter type travels as JSON. The game adds specialisations for its own value types
// (an item identifier travels as its text).
template <class T, class Enable = void>
struct ArgTraits;

template <>
struct ArgTraits<int> {
    static constexpr ArgType kType = ArgType::Int;
    static int FromJson(const Json& v) { return v.get<int>(); }
};
template <>
struct ArgTraits<float> {
    static constexpr ArgType kType = ArgType::Float;
    static float FromJson(const Json& v) { return v.get<float>(); }
};
template <>
struct ArgTraits<double> {
    static constexpr ArgType kType = ArgType::Float;
    static double FromJson(const Json& v) { return v.get<double>(); }
};
template <>
struct ArgTraits<bool> {
    static constexpr ArgType kType = ArgType::Bool;
    static bool FromJson(const Json& v) { return v.get<bool>(); }
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgType kType = ArgType::String;
    static std::string FromJson(const Json& v) { return v.get<std::string>(); }
};

// Results travel back as JSON; the game provides `Json ToConsoleJson(const T&)` for its own types.
template <class R>
Json ResultToJson(const R& result) {
    if constexpr (std::is_constructible_v<Json, const R&>) {
        return Json(result);
    } else {
        return ToConsoleJson(result);
    }
}

struct Operation {
    std::vector<ArgType> args;
    // `self` is the behaviour for a behaviour's operation, nullptr for a static record's.
    std::function<Json(void* self, const std::vector<Json>& args)> invoke;
    // Optional extra check of fixed arguments when a layout binds them (say, that a scene exists);
    // returns the problem, or an empty text.
    std::function<std::string(const std::vector<Json>& args)> checkBinding;

    // Checks the count and types of `args`; returns the problem or an empty text.
    std::string CheckArgs(const std::vector<Json>& args) const;
    // Checks, then calls; throws DataError when the arguments do not fit.
    Json Call(void* self, const std::vector<Json>& args) const;
};

namespace detail {

template <class F, class... A, std::size_t... I>
Json InvokeWith(F&& f, const std::vector<Json>& args, std::index_sequence<I...>) {
    using Result = std::invoke_result_t<F, A...>;
    if constexpr (std::is_void_v<Result>) {
        f(ArgTraits<std::remove_cvref_t<A>>::FromJson(args[I])...);
        return Json();
    } else {
        return ResultToJson(f(ArgTraits<std::remove_cvref_t<A>>::FromJson(args[I])...));
    }
}

}  // namespace detail

template <class R, class... A>
Operation MakeOperation(R (*fn)(A...)) {
    Operation op;
    op.args = {ArgTraits<std::remove_cvref_t<A>>::kType...};
    op.invoke = [fn](void*, const std::vector<Json>& args) -> Json {
        auto call = [fn](A... a) -> R { return fn(std::forward<A>(a)...); };
        return detail::InvokeWith<decltype(call)&, A...>(call, args, std::index_sequence_for<A...>{});
    };
    return op;
}

template <class T, class R, class... A>
Operation MakeOperation(R (T::*fn)(A...)) {
    Operation op;
    op.args = {ArgTraits<std::remove_cvref_t<A>>::kType...};
    op.invoke = [fn](void* self, const std::vector<Json>& args) -> Json {
        T* target = static_cast<T*>(self);
        auto call = [fn, target](A... a) -> R { return (target->*fn)(std::forward<A>(a)...); };
        return detail::InvokeWith<decltype(call)&, A...>(call, args, std::index_sequence_for<A...>{});
    };
    return op;
}

}  // namespace engine
