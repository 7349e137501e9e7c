#include "model/font/HangulFaces.h"

#include "model/font/SystemFontList.h"

namespace
{
constexpr BYTE kFamilyMask = 0xF0;

struct StyleWord
{
    std::wstring_view word;
    HangulStyle style;
};
// Compared without case. A coding face is fixed before its gothic word is read.
constexpr StyleWord kStyleWords[] = {
    {L"코딩", HangulStyle::Fixed},    {L"coding", HangulStyle::Fixed},      {L"고딕", HangulStyle::Gothic},
    {L"돋움", HangulStyle::Gothic},   {L"굴림", HangulStyle::Gothic},       {L"gothic", HangulStyle::Gothic},
    {L"dotum", HangulStyle::Gothic},  {L"gulim", HangulStyle::Gothic},      {L"명조", HangulStyle::Myeongjo},
    {L"바탕", HangulStyle::Myeongjo}, {L"myeongjo", HangulStyle::Myeongjo}, {L"batang", HangulStyle::Myeongjo},
};

// Tried in order. Faces drawn with strokes of regular weight come before the thin ones that some systems install
// under the standard names.
constexpr std::wstring_view kGothicFaces[] = {L"맑은 고딕", L"NanumGothic", L"나눔고딕", L"돋움", L"굴림"};
constexpr std::wstring_view kMyeongjoFaces[] = {L"NanumMyeongjo", L"나눔명조", L"바탕"};
constexpr std::wstring_view kFixedFaces[] = {L"NanumGothicCoding", L"굴림체", L"돋움체", L"바탕체"};
} // namespace

std::optional<HangulStyle> HangulStyleOfName(std::wstring_view face)
{
    const CString lower = ToLower(face);
    for (const StyleWord& entry : kStyleWords)
    {
        if (lower.View().find(entry.word) != std::wstring_view::npos)
            return entry.style;
    }
    return std::nullopt;
}

std::optional<HangulStyle> HangulStyleOfFont(const TEXTMETRICW& metrics)
{
    // The pitch bit of the metrics is set for a font of varying pitch.
    const BYTE family = metrics.tmPitchAndFamily & kFamilyMask;
    if (!(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) || family == FF_MODERN)
        return HangulStyle::Fixed;
    if (family == FF_SWISS)
        return HangulStyle::Gothic;
    if (family == FF_ROMAN)
        return HangulStyle::Myeongjo;
    return std::nullopt;
}

std::optional<CString> InstalledHangulFace(HangulStyle style)
{
    const std::span<const std::wstring_view> faces =
        style == HangulStyle::Gothic     ? std::span<const std::wstring_view>(kGothicFaces)
        : style == HangulStyle::Myeongjo ? std::span<const std::wstring_view>(kMyeongjoFaces)
                                         : std::span<const std::wstring_view>(kFixedFaces);
    const CSystemFontList& installed = GetSystemFontList();
    for (const std::wstring_view face : faces)
    {
        if (const CFontEntry* entry = installed.FindInstalled(face))
            return CString(entry->GetFaceName());
    }
    return std::nullopt;
}
