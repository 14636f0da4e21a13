#include <gtest/gtest.h>
TEST(Sfx, Placeholder) {}
