#include "support/CrashTrace.h"

#include <gtest/gtest.h>

// Every test program runs in the project's root folder, in a single-threaded apartment.
int main(int count, char** arguments)
{
    testing::InitGoogleTest(&count, arguments);
    InstallCrashTrace();
    OleInitialize(nullptr);
    const int result = RUN_ALL_TESTS();
    OleUninitialize();
    return result;
}
