#include "model/font/HangulFaces.h"

#include "model/font/SystemFontList.h"

namespace
{
constexpr BYTE kFamilyMask = 0xF0;

// Tried in order. Faces drawn with strokes of regular weight come before the thin ones that some systems install
// under the standard names.
constexpr std::wstring_view kGothicFaces[] = {L"맑은 고딕", L"NanumGothic", L"나눔고딕", L"돋움", L"굴림"};
constexpr std::wstring_view kMyeongjoFaces[] = {L"NanumMyeongjo", L"나눔명조", L"바탕"};
constexpr std::wstring_view kFixedFaces[] = {L"NanumGothicCoding", L"굴림체", L"돋움체", L"바탕체"};
} // namespace

std::optional<FaceKind> KindOfFontMetrics(const TEXTMETRICW& metrics)
{
    // The pitch bit of the metrics is set for a font of varying pitch.
    const BYTE family = metrics.tmPitchAndFamily & kFamilyMask;
    if (!(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) || family == FF_MODERN)
        return FaceKind::Fixed;
    if (family == FF_SWISS)
        return FaceKind::Sans;
    if (family == FF_ROMAN)
        return FaceKind::Serif;
    return std::nullopt;
}

std::optional<CString> InstalledHangulFace(FaceKind kind)
{
    const std::span<const std::wstring_view> faces =
        kind == FaceKind::Sans    ? std::span<const std::wstring_view>(kGothicFaces)
        : kind == FaceKind::Serif ? std::span<const std::wstring_view>(kMyeongjoFaces)
                                  : std::span<const std::wstring_view>(kFixedFaces);
    const CSystemFontList& installed = GetSystemFontList();
    for (const std::wstring_view face : faces)
    {
        if (const CFontEntry* entry = installed.FindInstalled(face))
            return CString(entry->GetFaceName());
    }
    return std::nullopt;
}
