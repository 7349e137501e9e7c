#pragma once

#include "framework/window/WinApp.h"

// One run of the converter: INPUT OUTPUT, and anywhere -G for grid lines and -D to ask which sheets.
// It shows no message. The output file is the sign of success that the editor reads; the exit code is non-zero when
// the run wrote none, for callers that read it.
class CConverterApp : public CWinApp
{
public:
    // The arguments after the program's name.
    explicit CConverterApp(std::vector<CString> arguments) : m_arguments(std::move(arguments)) {}

    // Does the whole run. Always false, since there is no message loop to enter.
    bool InitInstance() override;
    bool WroteOutput() const { return m_wroteOutput; }

private:
    std::vector<CString> m_arguments;
    bool m_wroteOutput = false;
};
