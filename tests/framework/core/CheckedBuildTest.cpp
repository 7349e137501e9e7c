#ifdef SKRIVO2_CHECKED

#include <gtest/gtest.h>

namespace
{
// Kept from the optimiser, which would drop or refuse the faults.
volatile int g_count = 3;
int* volatile g_block;
} // namespace

TEST(CheckedBuildDeathTest, StopsAtHeapMisuseAndOverflow)
{
    SetEnvironmentVariableW(L"SKRIVO2_GUARD_HEAP", L"1");
    EXPECT_DEATH(
        {
            g_block = new int[g_count];
            g_count = g_block[g_count];
        },
        "Crash c0000005");
    EXPECT_DEATH(
        {
            g_block = new int;
            delete g_block;
            g_count = *g_block;
        },
        "Crash c0000005");
    EXPECT_DEATH(g_count = g_count + INT_MAX, "Crash c000001d");
    SetEnvironmentVariableW(L"SKRIVO2_GUARD_HEAP", nullptr);
}

#endif
