#include "document/EditorState.h"

#include "framework/core/CodePage.h"
#include "framework/core/ScopeGuard.h"
#include "net/Paths.h"

namespace
{
constexpr UINT kCodePageJapanese = 932;
constexpr UINT kCodePageSimplifiedChinese = 936;
constexpr UINT kCodePageTraditionalChinese = 950;

constexpr std::array<RulerUnit, 3> kRulerUnits = {{
    {568, 71, 284, 568, 71},    // centimetres with eighths
    {568, 57, 284, 568, 142},   // centimetres with millimetres
    {1440, 180, 720, 1440, 90}, // inches
}};

CSize GetScreenDpi()
{
    const HDC screen = GetDC(nullptr);
    const CScopeGuard release([screen] { ReleaseDC(nullptr, screen); });
    if (!screen)
        return {USER_DEFAULT_SCREEN_DPI, USER_DEFAULT_SCREEN_DPI};
    return {GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
}

ScriptClass GetScriptClassOfCodePage()
{
    if (GetACP() == kCodePageKorean)
        return ScriptClass::Korean;
    return GetACP() == kCodePageJapanese ? ScriptClass::Japanese : ScriptClass::Other;
}
} // namespace

CString GetFaceNameOfCodePage()
{
    switch (GetACP())
    {
    case kCodePageKorean: return L"굴림";
    case kCodePageJapanese: return L"MS Pゴシック";
    case kCodePageSimplifiedChinese:
    case kCodePageTraditionalChinese: return L"宋体";
    default: return L"Times New Roman";
    }
}

CEditorState::CEditorState()
    : screenDpi(GetScreenDpi()), defaultFontFace(GetIeDefaultScriptFont()), scriptClass(GetScriptClassOfCodePage())
{
    if (defaultFontFace.IsEmpty())
        defaultFontFace = GetFaceNameOfCodePage();
}

const RulerUnit& CEditorState::GetRulerUnit() const
{
    return kRulerUnits.at(rulerUnitIndex);
}

CEditorState& GetEditorState()
{
    static CEditorState state;
    return state;
}
