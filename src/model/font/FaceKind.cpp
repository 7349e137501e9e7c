#include "model/font/FaceKind.h"

#include "model/font/SystemFontList.h"

namespace
{
// The PANOSE digits that the kind is read from.
enum class PanoseDigit
{
    FamilyKind = 0,
    SerifStyle = 1,
    Proportion = 3,
};

// PANOSE digits: a face for Latin text, a monospaced proportion, and the serif styles of the sans serif faces.
constexpr std::uint8_t kLatinTextFace = 2;
constexpr std::uint8_t kMonospaced = 9;
constexpr std::uint8_t kFirstSansStyle = 11;
constexpr std::uint8_t kLastSansStyle = 15;
// Serif styles 0 and 1 say "any" and "no fit": nothing of the face.
constexpr std::uint8_t kFirstTellingStyle = 2;

constexpr BYTE kPitchMask = 0x03;
constexpr BYTE kFamilyMask = 0xF0;

// Words of a face's name that tell its kind, compared without case. A coding face is fixed before its gothic word is
// read, and the sans serif words come before the serif ones: a "Sans Serif" face is sans serif.
struct NameWord
{
    std::wstring_view word;
    FaceKind kind;
};
constexpr NameWord kNameWords[] = {
    {L"코딩", FaceKind::Fixed},    {L"coding", FaceKind::Fixed},  {L"dotum", FaceKind::Sans},
    {L"gulim", FaceKind::Sans},    {L"batang", FaceKind::Serif},  {L"mono", FaceKind::Fixed},
    {L"console", FaceKind::Fixed}, {L"courier", FaceKind::Fixed}, {L"typewriter", FaceKind::Fixed},
    {L"sans", FaceKind::Sans},     {L"gothic", FaceKind::Sans},   {L"grotesk", FaceKind::Sans},
    {L"ゴシック", FaceKind::Sans}, {L"角ゴ", FaceKind::Sans},     {L"丸ゴ", FaceKind::Sans},
    {L"고딕", FaceKind::Sans},     {L"돋움", FaceKind::Sans},     {L"굴림", FaceKind::Sans},
    {L"黑体", FaceKind::Sans},     {L"黑體", FaceKind::Sans},     {L"serif", FaceKind::Serif},
    {L"mincho", FaceKind::Serif},  {L"明朝", FaceKind::Serif},    {L"myeongjo", FaceKind::Serif},
    {L"명조", FaceKind::Serif},    {L"바탕", FaceKind::Serif},    {L"roman", FaceKind::Serif},
    {L"宋体", FaceKind::Serif},    {L"宋體", FaceKind::Serif},
};

// Faces that documents and style sheets name often and that many machines lack, whose names tell nothing of their
// kind; writers of some files leave the family of every face at roman, so the name is all there is to go by.
struct KnownFace
{
    std::wstring_view name;
    FaceKind kind;
};
constexpr KnownFace kKnownFaces[] = {
    {L"helvetica", FaceKind::Sans},
    {L"helvetica neue", FaceKind::Sans},
    {L"arial", FaceKind::Sans},
    {L"arial narrow", FaceKind::Sans},
    {L"verdana", FaceKind::Sans},
    {L"tahoma", FaceKind::Sans},
    {L"segoe ui", FaceKind::Sans},
    {L"geneva", FaceKind::Sans},
    {L"lucida grande", FaceKind::Sans},
    {L"calibri", FaceKind::Sans},
    {L"calibri light", FaceKind::Sans},
    {L"candara", FaceKind::Sans},
    {L"corbel", FaceKind::Sans},
    {L"trebuchet ms", FaceKind::Sans},
    {L"futura", FaceKind::Sans},
    {L"frutiger", FaceKind::Sans},
    {L"optima", FaceKind::Sans},
    {L"univers", FaceKind::Sans},
    {L"roboto", FaceKind::Sans},
    {L"aptos", FaceKind::Sans},
    {L"times", FaceKind::Serif},
    {L"georgia", FaceKind::Serif},
    {L"cambria", FaceKind::Serif},
    {L"palatino", FaceKind::Serif},
    {L"palatino linotype", FaceKind::Serif},
    {L"book antiqua", FaceKind::Serif},
    {L"garamond", FaceKind::Serif},
    {L"baskerville", FaceKind::Serif},
    {L"constantia", FaceKind::Serif},
    {L"didot", FaceKind::Serif},
    {L"bookman old style", FaceKind::Serif},
    {L"consolas", FaceKind::Fixed},
    {L"monaco", FaceKind::Fixed},
    {L"menlo", FaceKind::Fixed},
};

std::optional<FaceKind> KindOfName(std::wstring_view name)
{
    const CString lower = ToLower(name);
    for (const KnownFace& known : kKnownFaces)
    {
        if (lower.View() == known.name)
            return known.kind;
    }
    for (const NameWord& entry : kNameWords)
    {
        if (lower.View().find(entry.word) != std::wstring_view::npos)
            return entry.kind;
    }
    return std::nullopt;
}

std::uint8_t Digit(const FaceTraits& traits, PanoseDigit digit)
{
    return traits.panose[static_cast<size_t>(digit)];
}
} // namespace

std::optional<FaceKind> KindOfFace(std::wstring_view name, const FaceTraits& traits)
{
    const BYTE family = traits.pitchAndFamily & kFamilyMask;
    // A face of pictures or of handwriting has no kind that another face could show.
    if (traits.symbols || family == FF_DECORATIVE || family == FF_SCRIPT)
        return std::nullopt;
    const bool textFace = Digit(traits, PanoseDigit::FamilyKind) == kLatinTextFace;
    if ((textFace && Digit(traits, PanoseDigit::Proportion) == kMonospaced) ||
        (traits.pitchAndFamily & kPitchMask) == FIXED_PITCH || family == FF_MODERN)
        return FaceKind::Fixed;
    if (const std::uint8_t style = textFace ? Digit(traits, PanoseDigit::SerifStyle) : 0; style >= kFirstTellingStyle)
        return style >= kFirstSansStyle && style <= kLastSansStyle ? FaceKind::Sans : FaceKind::Serif;
    if (const std::optional<FaceKind> named = KindOfName(name))
        return named;
    if (family == FF_SWISS)
        return FaceKind::Sans;
    if (family == FF_ROMAN)
        return FaceKind::Serif;
    return std::nullopt;
}

std::optional<FaceKind> KindOfGenericFamily(std::wstring_view family)
{
    if (EqualsNoCase(family, L"sans-serif"))
        return FaceKind::Sans;
    if (EqualsNoCase(family, L"serif"))
        return FaceKind::Serif;
    if (EqualsNoCase(family, L"monospace"))
        return FaceKind::Fixed;
    return std::nullopt;
}

std::optional<CString> InstalledFaceOfKind(FaceKind kind)
{
    static constexpr std::array<std::wstring_view, 3> kFixed = {L"Courier New", L"Liberation Mono",
                                                                L"DejaVu Sans Mono"};
    static constexpr std::array<std::wstring_view, 3> kSans = {L"Arial", L"Liberation Sans", L"DejaVu Sans"};
    static constexpr std::array<std::wstring_view, 3> kSerif = {L"Times New Roman", L"Liberation Serif",
                                                                L"DejaVu Serif"};
    const auto& candidates = kind == FaceKind::Fixed ? kFixed : kind == FaceKind::Sans ? kSans : kSerif;
    const CSystemFontList& installed = GetSystemFontList();
    for (const std::wstring_view candidate : candidates)
    {
        if (installed.FindInstalled(candidate))
            return CString(candidate);
    }
    return std::nullopt;
}

CString ShownFace(std::wstring_view face, std::wstring_view otherName, std::optional<FaceKind> kind)
{
    const CSystemFontList& installed = GetSystemFontList();
    if (face.empty() || installed.FindInstalled(face))
        return CString(face);
    if (!otherName.empty() && installed.FindInstalled(otherName))
        return CString(otherName);
    const std::optional<CString> ofKind = kind ? InstalledFaceOfKind(*kind) : std::nullopt;
    return ofKind.value_or(CString(face));
}
