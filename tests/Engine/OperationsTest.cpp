// Operations give their results back to the console as JSON, whatever the C++ type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Operations.h"
#include "Platform/Json.h"

namespace {

using engine::Json;

// Calls one operation per result type with checked arguments and compares the converted result
// with the expected JSON, where an operation without a result gives null.
TEST(OperationResults, PlainValuesListsAndNothingComeBackAsJson) {
    struct Case {
        const char* name;
        engine::Operation op;
        Json expected;
    };
    const Case cases[] = {
        {"nothing", engine::MakeOperation(+[] {}), Json()},
        {"a whole number", engine::MakeOperation(+[](int a) { return a * 2; }), Json(8)},
        {"a float", engine::MakeOperation(+[](int a) { return a / 8.f; }), Json(0.5f)},
        {"a text", engine::MakeOperation(+[](int a) { return std::to_string(a); }), Json("4")},
        {"a list", engine::MakeOperation(+[](int a) {
             return std::vector<int>{a, a};
         }),
         Json::parse("[4, 4]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Operations with a parameter all get 4, which yields 8, 0.5, "4" and [4, 4]; the one
        // without parameters must get an empty list.
        const std::vector<engine::Arg> args =
            c.op.args.empty() ? std::vector<engine::Arg>{} : std::vector<engine::Arg>{4};
        // These operations wrap free functions, so there is no object to pass and the target is
        // null.
        EXPECT_EQ(engine::ResultJson(c.op.Call(nullptr, args)), c.expected);
    }
}

}  // namespace
