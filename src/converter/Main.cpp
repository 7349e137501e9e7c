#include "converter/app/ConverterApp.h"
#include "framework/core/Module.h"

namespace
{
constexpr int kConverted = 0, kNothingWritten = 1;
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int)
{
    if (PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_KOREAN)
        SetResourceLanguage(kLanguageKorean);
    CConverterApp app({__wargv + 1, __wargv + __argc});
    app.InitInstance();
    app.ExitInstance();
    return app.WroteOutput() ? kConverted : kNothingWritten;
}
