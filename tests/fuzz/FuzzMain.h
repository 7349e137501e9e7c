#pragma once

#include "Driver.h"

// The names that the program answers to, and the target of one of them; null for another name.
struct FuzzProgram
{
    std::vector<std::string_view> names;
    std::function<int(std::string_view name, const FuzzOptions& options)> run;
};

// Without arguments the program runs its regression cases. "--fuzz NAME [options]" runs one target, "--list" prints
// the names of the targets.
int RunFuzzProgram(int count, char** arguments, const FuzzProgram& program);
