#pragma once

// Makes a crash, also one inside a window procedure, print its call stack and end the program.
// `addr2line -Cfpe PROGRAM ADDRESS...` names the frames.
void InstallCrashTrace();
