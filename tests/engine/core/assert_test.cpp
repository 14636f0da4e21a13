#include <gtest/gtest.h>

#include "engine/core/Assert.h"

// A failed check names where and what, then stops the program; where checks are off, the
// condition is not even evaluated.
TEST(Assert, AFailedCheckNamesFileLineAndConditionAndAborts) {
    int evaluated = 0;
    auto count = [&] { return ++evaluated > 0; };
    CLOVER_ASSERT(count());
#if CLOVER_ASSERTS_ON
    EXPECT_EQ(evaluated, 1);
    const int two = 2;
    EXPECT_DEATH(CLOVER_ASSERT(two == 3), "assert_test.cpp:[0-9]+: assertion failed: two == 3");
#else
    EXPECT_EQ(evaluated, 0);
#endif
}
