#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/core/Entity.h"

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

// The handle table's own books: an entity gets one handle, and gives back only its own.
TEST(Assert, TheHandleTableRefusesAnEntityTwice) {
#if CLOVER_ASSERTS_ON
    clover::HandleTable table;
    clover::Entity e;
    table.Add(e);
    EXPECT_DEATH(table.Add(e), "assertion failed: e.table_ == nullptr");
    table.Remove(e);
    table.Remove(e);  // once gone, a second give-back is nothing
    EXPECT_EQ(table.LiveCount(), 0u);
#else
    GTEST_SKIP() << "checks are off in this build";
#endif
}
