#pragma once

#include "framework/window/WinApp.h"

// One run of the converter: INPUT OUTPUT, and anywhere -G for grid lines and -D to ask which sheets.
// It shows no message; the output file is the only sign of success.
class CConverterApp : public CWinApp
{
public:
    // The arguments after the program's name.
    explicit CConverterApp(std::vector<CString> arguments) : m_arguments(std::move(arguments)) {}

    // Does the whole run. Always false, since there is no message loop to enter.
    bool InitInstance() override;

private:
    std::vector<CString> m_arguments;
};
