#include "FuzzMain.h"

#include "framework/core/CodePage.h"
#include "support/CrashTrace.h"

#include <cstdio>
#include <gtest/gtest.h>

int RunFuzzProgram(int count, char** arguments, const FuzzProgram& program)
{
    testing::InitGoogleTest(&count, arguments);
    InstallCrashTrace();
    OleInitialize(nullptr);
    int result = 0;
    const std::string_view command = count >= 2 ? arguments[1] : "";
    if (command == "--list")
    {
        for (const std::string_view name : program.names)
            std::printf("%.*s\n", static_cast<int>(name.size()), name.data());
    }
    else if (command == "--fuzz" && count >= 3)
    {
        std::vector<CString> options;
        for (int i = 3; i < count; ++i)
            options.push_back(DecodeText(arguments[i], CP_ACP));
        const std::string_view name = arguments[2];
        if (std::ranges::find(program.names, name) == program.names.end())
        {
            std::fprintf(stderr, "No target is called %s.\n", arguments[2]);
            result = 2;
        }
        else
        {
            result = program.run(name, ParseFuzzOptions(options));
        }
    }
    else
    {
        result = RUN_ALL_TESTS();
    }
    std::fflush(stdout);
    OleUninitialize();
    return result;
}
