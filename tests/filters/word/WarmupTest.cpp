#include <gtest/gtest.h>
TEST(WordWarmup, Runs)
{
    SUCCEED();
}
