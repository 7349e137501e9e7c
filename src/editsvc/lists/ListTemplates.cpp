// The built-in bullets and numberings.

#include "document/EditorOptions.h"
#include "editsvc/lists/ListDef.h"
#include "framework/core/Numeric.h"

namespace
{

using enum NumberingStyle;

constexpr int kLevelIndent = 400; // twips for each level, and of the hanging number
constexpr const wchar_t* kSymbolFace = L"Wingdings";

// All but the last are characters of the symbol font.
constexpr std::uint16_t kBulletChars[] = {0x6C, 0x6E, 0x75, 0xA8, 0xFC, 0x6D, '-'};

struct LevelTemplate
{
    const wchar_t* prefix;
    NumberingStyle style;
    const wchar_t* suffix;
    bool continuesPrevious = false;
    std::uint16_t bulletChar = 0;
};

constexpr LevelTemplate Bare(NumberingStyle style)
{
    return {L"", style, L""};
}

constexpr LevelTemplate Dot(NumberingStyle style)
{
    return {L"", style, L"."};
}

constexpr LevelTemplate Closed(NumberingStyle style)
{
    return {L"", style, L")"};
}

constexpr LevelTemplate Enclosed(NumberingStyle style)
{
    return {L"(", style, L")"};
}

constexpr LevelTemplate Continued(LevelTemplate level)
{
    level.continuesPrevious = true;
    return level;
}

// The code is one of code page 949.
constexpr LevelTemplate Symbol(std::uint16_t code)
{
    return {L"", Bullet, L"", false, code};
}

constexpr std::uint16_t kDash = 0xA1AA;
constexpr std::uint16_t kWhiteCircle = 0xA1DB;
constexpr std::uint16_t kBlackCircle = 0xA1DC;
constexpr std::uint16_t kWhiteDiamond = 0xA1DE;
constexpr std::uint16_t kBlackDiamond = 0xA1DF;
constexpr std::uint16_t kWhiteSquare = 0xA1E0;
constexpr std::uint16_t kBlackSquare = 0xA1E1;
constexpr std::uint16_t kTriangle = 0xA2BA;
constexpr std::uint16_t kPointingHand = 0xA2D1;

// From template 11 on. The last level of each is repeated up to the ninth.
// clang-format off
const std::initializer_list<LevelTemplate> kNumberings[] = {
    {Dot(Decimal), Continued(Dot(Decimal))},
    {Dot(Decimal), Continued(Bare(Decimal)), Continued({L".", Decimal, L""})},
    {Dot(UpperRoman), Dot(HangulSyllable), Dot(Decimal), Closed(HangulSyllable), Enclosed(Decimal),
     Enclosed(HangulSyllable), Closed(LowerRoman), Bare(LowerRoman)},
    {Dot(UpperRoman), Dot(UpperLatin), Dot(Decimal), Closed(LowerLatin), Enclosed(Decimal), Enclosed(LowerLatin),
     Closed(LowerRoman), Bare(LowerRoman)},
    {Dot(Decimal), Dot(HangulSyllable), Enclosed(Decimal), Enclosed(HangulSyllable), Closed(Decimal),
     Closed(HangulSyllable), Dot(LowerLatin), Bare(LowerLatin)},
    {{L"제", Decimal, L"장"}, Dot(Decimal), Continued(Dot(Decimal)), Symbol(kTriangle), Symbol(kDash)},
    {{L"第", Decimal, L"編"}, {L"第", Decimal, L"章"}, {L"第", Decimal, L"節"}, {L"第", Decimal, L"項"},
     {L"第", Decimal, L"目"}, Bare(Decimal)},
    {Dot(Decimal), Dot(HangulSyllable), Enclosed(Decimal), Enclosed(HangulSyllable), Bare(CjkDigit)},
    {Dot(UpperRoman), Dot(UpperLatin), Dot(Decimal), Dot(LowerLatin), Enclosed(LowerLatin), Bare(LowerLatin)},
    {Symbol(kBlackDiamond), Symbol(kWhiteDiamond), Symbol(kBlackSquare), Symbol(kWhiteSquare), Symbol(kBlackCircle),
     Symbol(kWhiteCircle), Symbol(kDash)},
    {Dot(Decimal), Bare(CircledNumber), Bare(CircledHangulInitial), Symbol(kTriangle), Symbol(kPointingHand)},
    {Dot(UpperRoman), Dot(Decimal), Closed(Decimal), Closed(HangulSyllable), Enclosed(Decimal),
     Enclosed(HangulSyllable), Dot(Decimal)},
    {Dot(Decimal)},
    {Dot(LowerLatin)},
    {Dot(UpperLatin)},
    {Dot(LowerRoman)},
    {Dot(UpperRoman)},
};
// clang-format on

static_assert(std::size(kBulletChars) == CListDef::kLastBulletTemplate);
static_assert(std::size(kNumberings) == CListDef::kLastNumberingTemplate - CListDef::kFirstNumberingTemplate + 1);

CListLevel MakeLevel(int index, const LevelTemplate& level)
{
    return {-kLevelIndent,           kLevelIndent * index, level.bulletChar, level.style,
            level.continuesPrevious, level.prefix,         level.suffix};
}

} // namespace

void CListDef::LoadTemplate(int number)
{
    const CString& defaultFace = GetEditorOptions().GetDefaultFaceName();
    Reset();
    m_faceName = defaultFace;
    m_formatMask = kTemplateMask;

    if (const int bullet = number - kFirstBulletTemplate; IsValidIndex(kBulletChars, bullet))
    {
        m_charFaceName = number == kLastBulletTemplate ? defaultFace : kSymbolFace;
        AddLevel(MakeLevel(0, Symbol(kBulletChars[bullet])));
    }
    else if (const int numbering = number - kFirstNumberingTemplate; IsValidIndex(kNumberings, numbering))
    {
        const std::span<const LevelTemplate> levels = kNumberings[numbering];
        m_charFaceName = defaultFace;
        for (int index = 0; index < kMaxLevels; ++index)
            AddLevel(MakeLevel(index, levels[std::min(index, CountOf(levels) - 1)]));
    }
    SetTemplateNumber(m_levels.empty() ? 0 : number);
}
