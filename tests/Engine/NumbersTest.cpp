// The game's whole-number helpers at the ends of int, where plain arithmetic is undefined.
#include <gtest/gtest.h>

#include <climits>

#include "Engine/Numbers.h"

namespace {

// Runs one table of pairs through both helpers and expects the exact result, or the nearer end of
// int where that result does not fit.
TEST(NumbersTest, SumsAndProductsStopAtTheEndsOfInt) {
    struct Case {
        const char* name;
        int a;
        int b;
        int sum;
        int product;
    };
    for (const Case& c : {
             // INT_MIN times -1 is one more than INT_MAX, so the product stops at the top. INT_MAX
             // plus INT_MIN is exactly -1 and needs no limit, while their product stops at the
             // bottom.
             Case{"small", 3, -5, -2, -15},
             Case{"max plus one", INT_MAX, 1, INT_MAX, INT_MAX},
             Case{"max twice", INT_MAX, INT_MAX, INT_MAX, INT_MAX},
             Case{"min minus one", INT_MIN, -1, INT_MIN, INT_MAX},
             Case{"min twice", INT_MIN, INT_MIN, INT_MIN, INT_MAX},
             Case{"max and min", INT_MAX, INT_MIN, -1, INT_MIN},
             Case{"max times minus two", INT_MAX, -2, INT_MAX - 2, INT_MIN},
             Case{"zero", 0, INT_MIN, INT_MIN, 0},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::SaturatingAdd(c.a, c.b), c.sum);
        EXPECT_EQ(engine::SaturatingMul(c.a, c.b), c.product);
    }
}

}  // namespace
