/*
 * Holds one empty test that checks nothing and passes.
 */
#include <gtest/gtest.h>
TEST(Placeholder, Empty) {}
