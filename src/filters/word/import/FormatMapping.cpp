// Word's properties as the editor's fonts, styles and formats.

#include "filters/word/import/FormatMapping.h"

#include "filters/word/records/WordDop.h"
#include "filters/word/records/WordPropertySet.h"
#include "filters/word/records/WordUnits.h"
#include "model/DocBody.h"
#include "model/font/FontLineClass.h"
#include "model/font/SymbolText.h"
#include "model/font/SystemFontList.h"

namespace
{
constexpr COLORREF kIcoColors[] = {0x000000, 0x000000, 0xFF0000, 0xC0C000, 0x00FF00, 0xFF00FF,
                                   0x0000FF, 0x00FFFF, 0xFFFFFF, 0x800000, 0x808000, 0x008000,
                                   0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0};

constexpr wchar_t kSkippedFace[] = L"Serif";
constexpr int kSingleLine = 240; // dyaLine of single spacing
constexpr int kTocRightTabShift = 400;
constexpr int kListTabStop = 360;
constexpr double kGridStepLimit = 155.6;
constexpr int kMaxGridSteps = 100;
constexpr COLORREF kAutomaticColor = 0xFF000000; // cvAuto
constexpr int kIstdNil = 4095;
constexpr int kCharacterStyleKind = 2;
constexpr int kNoBorderWidthHundredths = 20;
constexpr int kSmallestLeftIndent = 57; // twips, a millimetre: less is taken for none

// The shape that draws one of Word's underline kinds; heavy lines draw as their plain forms, the others solid.
// A run once opened every kind as the one plain underline, since the format held no more; now that it keeps a
// line shape, dashes, dots and double lines open as drawn in the file. Saving as .doc still writes a plain one.
UnderlineShape ToUnderlineShape(int kul)
{
    using enum WordUnderline;
    switch (static_cast<WordUnderline>(kul))
    {
    case Double: return UnderlineShape::Double;
    case Dotted:
    case DottedHeavy: return UnderlineShape::Dotted;
    case Dash:
    case DotDash:
    case DotDotDash:
    case DashHeavy:
    case DotDashHeavy:
    case DotDotDashHeavy:
    case DashLong:
    case DashLongHeavy: return UnderlineShape::Dashed;
    default: return UnderlineShape::Solid;
    }
}

bool IsDark(COLORREF color)
{
    return GetRValue(color) + GetGValue(color) + GetBValue(color) < static_cast<int>(kDarkLimit);
}

// A colour of a shading, or none for an automatic one.
std::optional<COLORREF> ShadingColor(const CWordShd& shading, uint32_t value)
{
    if (value == kAutomaticShadingColor || (shading.rgb && (value & 0xFF000000) != 0))
        return std::nullopt;
    return shading.rgb ? value : IcoToColor(static_cast<int>(value));
}

ParaAlign AlignmentOf(int jc)
{
    switch (jc)
    {
    case 1: return ParaAlign::Center;
    case 2: return ParaAlign::Right;
    case 3: return ParaAlign::Justify;
    case 4:
    case 5: return ParaAlign::Spread;
    default: return ParaAlign::Left;
    }
}

uint8_t VerticalAlignmentOf(int wAlignFont)
{
    switch (wAlignFont)
    {
    case 0: return 3;  // top
    case 1: return 2;  // centre
    case 3: return 0;  // bottom
    default: return 1; // baseline
    }
}

int LeaderOf(int tlc)
{
    static constexpr int kLeaders[] = {0, '.', '-', '_', '.', '.'};
    return tlc >= 0 && tlc < static_cast<int>(std::size(kLeaders)) ? kLeaders[tlc] : 0;
}

std::optional<TabKind> TabKindOf(int jc)
{
    switch (jc)
    {
    case 0: return TabKind::Left;
    case 1: return TabKind::Center;
    case 2: return TabKind::Right;
    case 3: return TabKind::Decimal;
    default: return std::nullopt;
    }
}

constexpr int kClearPattern = 0;
constexpr int kSolidPattern = 1;

// Percentages and heights of damaged files stay within what a format can hold.
constexpr double kLargestPercent = 10000;
constexpr double kLargestHeight = 1 << 24;

int Percent(double value)
{
    return static_cast<int>(std::clamp(value, 0.0, kLargestPercent));
}

struct GridLine
{
    int height = 0;
    int pitches = 1;
};
} // namespace

COLORREF IcoToColor(int ico)
{
    return ico >= 0 && ico < static_cast<int>(std::size(kIcoColors)) ? kIcoColors[ico] : static_cast<COLORREF>(ico);
}

int BrcTypeToLineStyle(int brcType)
{
    switch (brcType)
    {
    case 1:
    case 2:
    case 5:
    case 20:
    case 21:
    case 24:
    case 25: return 1;
    case 7:
    case 22: return 2;
    case 6: return 3;
    case 8:
    case 23: return 4;
    case 9: return 5;
    case 3: return 6;
    case 12:
    case 15:
    case 18: return 7;
    case 11:
    case 14:
    case 17: return 8;
    case 10:
    case 13:
    case 16:
    case 19: return 9;
    default: return 0;
    }
}

COLORREF ShdToBackground(const CWordShd& shading)
{
    const std::optional<COLORREF> fore = ShadingColor(shading, shading.foreground);
    if (shading.pattern != kClearPattern)
        return fore.value_or(kBlack);
    return ShadingColor(shading, shading.background).value_or(fore.value_or(kWhite));
}

CWordFormatMapper::CWordFormatMapper(CDocBody& body, CWordPropertySet& properties)
    : m_body(body), m_properties(properties)
{
}

CWordFormatMapper::~CWordFormatMapper() = default;

void CWordFormatMapper::StartParagraph()
{
    largestSize = 0;
    latinOnly = true;
    paragraphCharFormat.reset();
}

void CWordFormatMapper::SetDocumentOptions()
{
    DocFlags& flags = m_body.GetFlags();
    if (m_dop)
        flags.SetField(DF_IMPORT_OPTIONS, m_dop->typography->GetJustification());
    flags.Set(DF_HALF_WIDTH_SPACES, !(m_dop && m_dop->extension && m_dop->extension->DontBalanceWidths()));
}

bool CWordFormatMapper::ImportFonts(std::span<const std::optional<LOGFONTW>> wordFonts, std::span<const FaceInfo> faces)
{
    m_wordFaces.clear();
    m_fontIndexes.clear();
    if (wordFonts.empty())
        return false;
    CFontTable& fonts = m_body.GetFonts();
    fonts.RemoveAll();
    for (size_t ftc = 0; ftc < wordFonts.size(); ++ftc)
    {
        const std::optional<LOGFONTW>& font = wordFonts[ftc];
        m_wordFaces.emplace_back(font ? CString(font->lfFaceName) : CString());
        if (!font || m_wordFaces.back().View() == kSkippedFace)
            continue;
        CFontEntry entry;
        entry.logFont = *font;
        // Where the face is missing here, these tell the face of its kind that shows it.
        if (ftc < faces.size())
        {
            entry.panose = faces[ftc].panose;
            entry.otherName = faces[ftc].otherName;
        }
        fonts.Append(entry);
    }
    if (fonts.GetCount() == 0)
        fonts.Reset(); // the text needs a font to be drawn in
    m_fontIndexes.resize(m_wordFaces.size());
    return true;
}

int CWordFormatMapper::FontIndexFromFtc(int ftc) const
{
    if (ftc < 0 || ftc >= static_cast<int>(m_wordFaces.size()) || m_wordFaces[ftc].IsEmpty())
        return 0;
    if (!m_fontIndexes[ftc])
    {
        const CFontTable& fonts = m_body.GetFonts();
        int found = 0;
        for (int i = 0; i < fonts.GetCount(); ++i)
        {
            if (fonts.GetAt(i).GetFaceName() == m_wordFaces[ftc].View())
            {
                found = i;
                break;
            }
        }
        m_fontIndexes[ftc] = found;
    }
    return *m_fontIndexes[ftc];
}

uint16_t CWordFormatMapper::FtcOfFace(const CString& face)
{
    return FtcOfFace(face, GetSystemFontList().FindByName(face.View()));
}

uint16_t CWordFormatMapper::FtcOfFace(const CString& face, const CFontEntry& entry)
{
    const auto found = std::ranges::find(m_wordFaces, face);
    if (found != m_wordFaces.end())
        return static_cast<uint16_t>(found - m_wordFaces.begin());
    m_wordFaces.push_back(face);
    m_fontIndexes.emplace_back(face.IsEmpty() ? 0 : m_body.GetFonts().FindOrAdd(entry));
    return static_cast<uint16_t>(m_wordFaces.size() - 1);
}

void CWordFormatMapper::ImportStyles(const CWordStdArray& styles, const CWordStshi& header)
{
    CStyleSheet& sheet = m_body.GetStyles();
    sheet.RemoveAll();
    m_styleIds.assign(styles.size(), 0);
    m_paragraphStyleId = 0;
    const size_t count = std::min<size_t>(header.cstd ? header.cstd : styles.size(), styles.size());
    const CFontTable& fonts = m_body.GetFonts();
    for (size_t i = 0; i < count; ++i)
    {
        const CWordStd* word = styles[i].get();
        if (!word || word->GetName().IsEmpty())
            continue;
        CStyle style;
        style.name = word->GetName();
        style.type = word->sgc == kCharacterStyleKind ? StyleType::Character : StyleType::Paragraph;
        if (word->props)
        {
            CParaFormat paragraph;
            ConvertPap(paragraph, word->props->pap);
            static_cast<CParaFormat&>(style.paraFormat) = paragraph;
            style.hangulFaceName = fonts.GetFaceName(FontIndexFromFtc(word->props->chp.ftcFE));
            style.latinFaceName = fonts.GetFaceName(FontIndexFromFtc(word->props->chp.ftcAscii));
            CCharFormat character;
            ConvertChp(character, word->props->chp);
            static_cast<CCharFormat&>(style.charFormat) = character;
        }
        style.charFormat.mask = CharFormatMask::All;
        style.paraFormat.mask = ParaFormatMask::All;
        style.basedOnId = 0;
        style.nextId = 0;
        m_styleIds[i] = sheet.Add(style);
    }
    // Bases and followers may name styles that come later.
    for (size_t i = 0; i < count; ++i)
    {
        CStyle* style = m_styleIds[i] ? sheet.FindById(m_styleIds[i]) : nullptr;
        if (!style)
            continue;
        const CWordStd& word = *styles[i];
        style->basedOnId = word.istdBase == kIstdNil ? 0 : StyleIdFromIstd(word.istdBase);
        style->nextId = StyleIdFromIstd(word.istdNext);
        if (style->basedOnId == style->id || sheet.IsDerivedFrom(style->basedOnId, style->id))
            style->basedOnId = 0; // a loop of bases would never end
    }
}

int CWordFormatMapper::StyleIdFromIstd(int istd) const
{
    if (istd >= 0 && istd < static_cast<int>(m_styleIds.size()) && m_styleIds[istd] != 0)
        return m_styleIds[istd];
    return kNormalStyleId;
}

int CWordFormatMapper::SetParagraphStyle(int istd)
{
    return m_paragraphStyleId = StyleIdFromIstd(istd);
}

std::optional<COLORREF> CWordFormatMapper::ParagraphBackground() const
{
    if (!m_properties.pap.shading)
        return std::nullopt;
    CParaFormat format;
    ConvertShading(m_properties.pap.shading.get(), format);
    return format.backColor == kNoColor ? std::nullopt : std::optional(format.backColor);
}

void CWordFormatMapper::ConvertChp(CCharFormat& format, const CWordChp& chp) const
{
    format.wideFont = static_cast<uint16_t>(FontIndexFromFtc(chp.ftcFE));
    format.latinFont = static_cast<uint16_t>(FontIndexFromFtc(chp.ftcAscii));
    format.SetSize(MulDiv(chp.hps, 20, 2));

    CharAttrs attributes;
    attributes.Set(CharAttr::Bold, chp.fBold != 0);
    attributes.Set(CharAttr::Italic, chp.fItalic != 0);
    attributes.Set(CharAttr::StrikeThrough, chp.fStrike != 0 || chp.fDStrike != 0);
    attributes.Set(CharAttr::Underline, chp.kul != 0);
    format.underlineShape = ToUnderlineShape(chp.kul);
    attributes.Set(CharAttr::Superscript, chp.iss == 1);
    attributes.Set(CharAttr::Subscript, chp.iss == 2);
    attributes.Set(CharAttr::Engrave, chp.fImprint != 0);
    attributes.Set(CharAttr::Emboss, chp.fEmboss != 0);
    attributes.Set(CharAttr::Outline, chp.fOutline != 0);
    attributes.Set(CharAttr::Shadow, chp.fShadow != 0);
    format.attributes = attributes;

    const uint16_t scale = chp.wCharScale == 100 ? 0 : chp.wCharScale;
    format.widthRatio = format.secondWidthRatio = scale;
    format.extraByte = 0;
    format.letterSpacing =
        chp.dxaSpace != 0 && chp.hps != 0 ? static_cast<int16_t>(2 * (chp.dxaSpace * 100 / (chp.hps * 10))) : 0;
    format.raise = 0;
    format.charStyle = static_cast<uint16_t>(m_paragraphStyleId);

    if (chp.shading)
    {
        format.backColor = ShdToBackground(*chp.shading);
        format.UseBackColor(true);
    }
    else
    {
        format.backColor = kWhite;
        format.UseBackColor(false);
    }

    COLORREF text = kNoColor;
    if (chp.cv != kNoColor && (chp.cv & kAutomaticColor) == 0)
        text = chp.cv;
    else if (chp.ico != 0)
        text = IcoToColor(chp.ico);
    else
    {
        const std::optional<COLORREF> background =
            format.HasBackColor() ? std::optional(format.backColor) : ParagraphBackground();
        text = background && IsDark(*background) ? kWhite : kNoColor;
    }
    if (text == kWhite && format.backColor == kWhite && (chp.fImprint || chp.fEmboss))
        text = kBlack;
    format.textColor = text == kNoColor ? kBlack : text;

    if (chp.icoHighlight != 0)
    {
        format.backColor = IcoToColor(chp.icoHighlight);
        format.UseBackColor(true);
    }
}

void CWordFormatMapper::ConvertTabs(CParaFormat& format, const CWordPap& pap) const
{
    const int stops = std::clamp<int>(pap.itbdMac, 0, kMaxTabStops);
    if (inTable && stops > 0 && pap.rgdxaTab[0] > 0)
        format.defaultTabStep = pap.rgdxaTab[0];
    else if (m_dop)
        format.defaultTabStep = m_dop->dxaTab;
    format.ClearTabs();
    int slot = 0;
    const bool listed = pap.ilfo != 0 && !inTable;
    const int hanging = std::max(1, format.leftIndent - format.firstIndent);
    if (listed)
    {
        // The number is followed by a tab to the text.
        format.tabs[slot++] = {hanging, 0, TabKind::Left};
        format.tabs[slot++] = {kListTabStop, 0, TabKind::Left};
    }
    for (int i = 0; i < stops && slot < kMaxTabs; ++i)
    {
        int position = std::max<int>(pap.rgdxaTab[i], 1);
        // The two stops of a list, which a save writes again, are there already; the paragraph's own stops stay.
        if (listed && (position == hanging || position == kListTabStop))
            continue;
        const std::optional<TabKind> kind = TabKindOf(pap.tabJc[i]);
        if (inContents && kind == TabKind::Right)
            position = std::max(1, position - kTocRightTabShift);
        // The editor's tab stops know four kinds and make a stop of any other kind a left one; so does a bar tab.
        format.tabs[slot++] = {position, LeaderOf(pap.tabTlc[i]), kind.value_or(TabKind::Left)};
    }
    std::sort(format.tabs.begin(), format.tabs.begin() + slot,
              [](const TabStop& a, const TabStop& b) { return a.position < b.position; });
}

void CWordFormatMapper::ConvertBorders(CParaFormat& format, const CWordPap& pap) const
{
    format.borderSides = {};
    format.borderStyle = 0;
    format.shadingPattern = 0;
    format.shadowWidth = 0;
    format.borderWidth = 0;
    format.borderColor = format.backColor = format.shadingColor = format.shadowColor = kBlack;
    const std::pair<const CWordBrc*, BorderSide> sides[] = {{&pap.brcTop, BorderSide::Top},
                                                            {&pap.brcLeft, BorderSide::Left},
                                                            {&pap.brcBottom, BorderSide::Bottom},
                                                            {&pap.brcRight, BorderSide::Right}};
    const CWordBrc* last = nullptr;
    for (const auto& [border, side] : sides)
    {
        if (!border->IsPresent())
            continue;
        format.borderSides.Set(side);
        if (border->shadow)
            format.borderSides.Set(BorderSide::Box | BorderSide::Shadow);
        last = border;
    }
    if (last)
    {
        format.borderStyle = static_cast<uint8_t>(BrcTypeToLineStyle(last->borderType));
        format.borderWidth = kTwipsPerPoint * (last->lineWidth / 8); // whole points
        format.borderColor = last->colorIsRgb ? static_cast<COLORREF>(last->color) & 0xFFFFFF : IcoToColor(last->color);
    }
    else
    {
        format.borderStyle = 1;
        format.shadingPattern = kNoShadingPattern;
        format.borderWidth = HundredthsMmToTwips(kNoBorderWidthHundredths);
        format.borderColor = kBlack;
    }
    ConvertShading(pap.shading.get(), format);
}

void CWordFormatMapper::ConvertShading(const CWordShd* shading, CParaFormat& format) const
{
    if (!shading || inTable)
    {
        format.backColor = format.shadingColor = kNoColor;
        return;
    }
    const std::optional<COLORREF> fore = ShadingColor(*shading, shading->foreground);
    const std::optional<COLORREF> back = ShadingColor(*shading, shading->background);
    // A clear pattern with a background colour is how Word stores a plain fill colour, and how other writers store
    // a paragraph's background: Word shows that colour, so the paragraph is filled with it.
    if (shading->pattern == kSolidPattern || (shading->pattern == kClearPattern && back))
    {
        // One colour fills the paragraph.
        format.backColor = shading->pattern == kSolidPattern ? fore.value_or(kBlack) : *back;
        format.shadingColor = kNoColor;
        format.shadingPattern = kNoShadingPattern;
        return;
    }
    const std::optional<uint8_t> pattern = ParagraphPatternOf(shading->pattern);
    if (!pattern)
    {
        format.backColor = format.shadingColor = kNoColor;
        format.shadingPattern = kNoShadingPattern;
        return;
    }
    format.shadingColor = fore.value_or(kBlack);
    format.backColor = back.value_or(kWhite);
    format.shadingPattern = *pattern;
}

void CWordFormatMapper::ConvertPap(CParaFormat& format, const CWordPap& pap) const
{
    format.alignment = AlignmentOf(pap.jc);
    format.flags = ParaFlag::KeepEnglishWords;
    // Only a file that says so keeps Korean words whole: the default value would give every paragraph the flag.
    format.flags.Set(ParaFlag::KeepKoreanWords, pap.wordWrapGiven && pap.fWordWrap == 1);
    format.auxiliary = VerticalAlignmentOf(pap.wAlignFont);
    if (!inContents)
        format.firstIndent = pap.dxaLeft1;
    format.leftIndent = pap.dxaLeft;
    if (pap.dxaLeft1 < 0 && pap.dxaLeft != 0 && pap.dxaLeft > pap.dxaLeft1)
    {
        // Word indents the following lines; the editor indents the paragraph and lets the first line stand out.
        format.leftIndent = pap.dxaLeft + pap.dxaLeft1;
        if (format.leftIndent > 0 && format.leftIndent < kSmallestLeftIndent)
            format.leftIndent = 0;
    }
    format.rightIndent = pap.dxaRight;
    format.lineSpacingKind = LineSpacingKind::Percent;
    format.lineSpacing = LineSpacingValue(pap);
    format.spaceBefore = pap.fDyaBeforeAuto ? (previousParaFormat ? kAutoParagraphSpace : 0) : pap.dyaBefore;
    format.spaceAfter = pap.fDyaAfterAuto ? kAutoParagraphSpace : pap.dyaAfter;
    if (pap.fUsePgsuSettings && HasDocumentGrid())
        format.pagination.Set(PaginationFlag::FitEightyPercent);
    format.pagination.Set(PaginationFlag::WidowControl, pap.fWidowControl != 0);
    format.pagination.Set(PaginationFlag::KeepWithNext, pap.fKeepFollow != 0);
    format.pagination.Set(PaginationFlag::KeepTogether, pap.fKeep != 0);
    format.pagination.Set(PaginationFlag::PageBreakBefore, pap.fPageBreakBefore != 0);
    ConvertTabs(format, pap);
    if (!noBorder)
        ConvertBorders(format, pap);
}

int CWordFormatMapper::CharFormatIndexFromChp(const CWordChp& chp)
{
    CCharFormat format;
    ConvertChp(format, chp);
    return CharFormatIndex(format);
}

int CWordFormatMapper::CharFormatIndex(const CCharFormat& format)
{
    return m_body.GetCharFormats().FindOrAdd(format);
}

int CWordFormatMapper::ParaFormatIndexFromPap(const CWordPap& pap)
{
    CParaFormat format;
    ConvertPap(format, pap);
    return ParaFormatIndex(format);
}

int CWordFormatMapper::ParaFormatIndex(const CParaFormat& format)
{
    return m_body.GetParaFormats().FindOrAdd(format);
}

bool CWordFormatMapper::HasDocumentGrid() const
{
    // A grid without a pitch has no lines to snap to.
    return m_properties.sep.clm != 0 && m_properties.sep.dyaLinePitch > 0;
}

int CWordFormatMapper::LineHeightPercent() const
{
    if (!paragraphCharFormat)
        return GetLineHeightPercent(kWideLineClass);
    const int font = latinOnly ? paragraphCharFormat->latinFont : paragraphCharFormat->wideFont;
    const CString face = m_body.GetFonts().GetFaceName(font);
    const int defaultClass = latinOnly && face[0] <= 0xFF ? kLatinLineClass : kWideLineClass;
    return GetLineHeightPercent(GetFontLineClass(face, defaultClass));
}

namespace
{
GridLine ComputeGridLine(int height, const CWordSep& sep, bool inTable, int percent)
{
    if (inTable || sep.dyaLinePitch <= 0)
        return {height * kSingleLinePercent / 100, 1};
    const int pitch = sep.dyaLinePitch;
    const int64_t body = static_cast<int64_t>(sep.yaPage) - sep.dyaTop - sep.dyaBottom;
    const int lines = static_cast<int>(std::clamp<int64_t>(body / pitch, 1, INT16_MAX));
    GridLine line{pitch, 1};
    // A line takes as many pitches as its font needs.
    while (line.pitches < kMaxGridSteps && 2.0 * height / line.height * 100 >= kGridStepLimit &&
           lines / (line.pitches + 1) > 0)
    {
        ++line.pitches;
        line.height =
            static_cast<int>(std::min(kLargestHeight, static_cast<double>(pitch) * lines / (lines / line.pitches)));
    }
    if (line.pitches == 1 && height * percent / 100 > line.height)
        line.height = height * percent / 100;
    return line;
}
} // namespace

int CWordFormatMapper::GridLineHeight(int height) const
{
    return ComputeGridLine(height, m_properties.sep, inTable, LineHeightPercent()).height;
}

int CWordFormatMapper::LineSpacingValue(const CWordPap& pap) const
{
    const int hps = largestSize > 0 ? largestSize : m_properties.chp.hps;
    const int height = std::max(1, 10 * hps);
    const bool grid = pap.fUsePgsuSettings && HasDocumentGrid();
    const double ratio = pap.dyaLine / static_cast<double>(kSingleLine);
    if (pap.fMultLinespace)
    {
        if (grid && !headerTextMode)
        {
            const GridLine line = ComputeGridLine(height, m_properties.sep, inTable, LineHeightPercent());
            const bool plainRatio = ratio == 1.0 || ratio == 1.5 || ratio == 2.0;
            if (!plainRatio && line.pitches > 1)
                return MulDiv(line.height, 100, height);
            return Percent(line.height * ratio * 100 / height);
        }
        if (pap.dyaLine % kSingleLine == 0)
            return Percent(kSingleLinePercent * ratio);
        const int line = height * kSingleLinePercent / 100;
        return Percent(line * ratio * 100 / height);
    }
    if (pap.dyaLine < 0)
        return -pap.dyaLine * 100 / height;
    if (grid && pap.dyaLine == 0)
        return LineHeightPercent();
    const int line = grid ? GridLineHeight(height) : height * kSingleLinePercent / 100;
    return line > pap.dyaLine ? MulDiv(line, 100, height) : pap.dyaLine * 100 / height;
}

std::optional<wchar_t> CWordFormatMapper::MapSymbolChar(wchar_t code, std::wstring_view face, bool drawnInFace)
{
    constexpr wchar_t kFirst = 0xF000, kLast = 0xF0FF;
    if (code < kFirst || code > kLast)
        return std::nullopt;
    // The character that the code shows, which any face with it can draw.
    if (const wchar_t shown = GetSymbolTextCode(face, code); shown != code)
        return shown;
    if (!drawnInFace || (face != L"Symbol" && face != L"Wingdings"))
        return std::nullopt;
    return static_cast<wchar_t>(code & 0xFF);
}
