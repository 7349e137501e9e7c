#include "filters/docx/DocxReader.h"

#include "drawing/style/LineType.h"
#include "filters/docx/DocxPicture.h"
#include "filters/docx/DocxText.h"
#include "filters/docx/DocxTextMarks.h"
#include "filters/docx/DocxVmlStyle.h"
#include "filters/word/import/WordPageFields.h"
#include "filters/word/records/FieldClassifier.h"
#include "framework/core/ScopeGuard.h"
#include "model/DocBody.h"
#include "model/InputBudget.h"
#include "model/font/SymbolText.h"
#include "model/font/SystemFontList.h"
#include "model/format/CharFormat.h"
#include "model/format/ParaFormat.h"
#include "model/text/CellKind.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"

namespace
{
constexpr std::wstring_view kOfficeDocumentType = L"/officeDocument";
constexpr std::wstring_view kFallbackMainPart = L"word/document.xml";
constexpr int kMaxTwips = 31680 * 4; // beyond any paper
constexpr int kEmuPerTwip = 635;
constexpr int kMaxListLevel = 8;
constexpr int kMaxDocxColumns = 14;
constexpr int kMaxSkippedGridColumns = 63; // a Word table row holds at most 63 cells
constexpr int kDefaultFontTwips = 200;     // 10 pt, where a paragraph has no text to say
// Word's paragraph alignments (jc).
constexpr std::uint8_t kLeftJc = 0;
constexpr std::uint8_t kCentreJc = 1;
constexpr std::uint8_t kRightJc = 2;
constexpr std::uint8_t kJustifyJc = 3;
constexpr std::uint8_t kDistributeJc = 4;
// Word's vertical alignments of a cell.
constexpr int16_t kCentreCellAlign = 1;
constexpr int16_t kBottomCellAlign = 2;
constexpr int kMaxHalfPoints = 3276;
// Widths of text in the estimate of a header's lines: a wide character is as wide as its size, another half of it.
constexpr int kNarrowWidthPercent = 50;
// The faces of a font table that are kept, at most.
constexpr size_t kMaxFontTableFaces = 4096;
// A note marker's number is one cell's code.
constexpr size_t kMaxNotesOfKind = 0x7FFF;
// The body's pages are estimated with narrower text: a page too many would give the next section's text a page of this
// section's set-up, one too few gives only this section's last page the next one's.
constexpr int kBodyNarrowWidthPercent = 40;
constexpr wchar_t kFirstWideCode = 0x1100;
// The page of a section that gives none of its own.
constexpr int kDefaultSideMargin = 1440;
constexpr int kDefaultEndMargin = 1440;
constexpr int kDefaultHeaderDistance = 720;
// Word's paper codes of A4 and Letter, and one that names no paper.
constexpr uint16_t kA4PaperCode = 9;
constexpr uint16_t kLetterPaperCode = 1;
constexpr uint16_t kCustomPaperCode = 256;
constexpr CSize kLetterSize(12240, 15840);

uint16_t PaperCode(uint32_t width, uint32_t height)
{
    const auto is = [&](CSize size) {
        return (width == static_cast<uint32_t>(size.cx) && height == static_cast<uint32_t>(size.cy)) ||
               (width == static_cast<uint32_t>(size.cy) && height == static_cast<uint32_t>(size.cx));
    };
    return is(kA4Size) ? kA4PaperCode : is(kLetterSize) ? kLetterPaperCode : kCustomPaperCode;
}

// The paper and margins of a section, as the file gives them.
DocxPageArea PageAreaOf(const CWordSep& sep)
{
    return {CSize(static_cast<int>(sep.xaPage), static_cast<int>(sep.yaPage)),
            CRect(sep.dxaLeft, sep.dyaTop, sep.dxaRight, sep.dyaBottom)};
}

template <typename Value>
void Take(std::optional<Value>& into, const std::optional<Value>& over)
{
    if (over)
        into = over;
}

// Each property that `over` sets replaces that of `into`.
template <typename Props, typename... Members>
void TakeAll(Props& into, const Props& over, Members... members)
{
    (Take(into.*members, over.*members), ...);
}

std::optional<int> IntValue(const CString& text)
{
    const std::wstring_view view = text.View();
    int value = 0;
    const wchar_t* first = view.data();
    const wchar_t* last = first + view.size();
    bool negative = first != last && *first == L'-';
    if (negative || (first != last && *first == L'+'))
        ++first;
    if (first == last || *first < L'0' || *first > L'9')
        return std::nullopt;
    for (; first != last && *first >= L'0' && *first <= L'9'; ++first)
        value = std::min(value * 10 + (*first - L'0'), 100'000'000);
    return negative ? -value : value;
}

std::optional<int> IntAttribute(const CXmlNode& node, std::wstring_view name)
{
    const std::optional<CString> text = node.Attribute(name);
    return text ? IntValue(*text) : std::nullopt;
}

// The value of 1 to 8 hexadecimal digits; none for any other text.
std::optional<unsigned> HexValue(std::wstring_view text)
{
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    unsigned value = 0;
    for (const wchar_t unit : text)
    {
        const int digit = unit >= L'0' && unit <= L'9'   ? unit - L'0'
                          : unit >= L'a' && unit <= L'f' ? unit - L'a' + 10
                          : unit >= L'A' && unit <= L'F' ? unit - L'A' + 10
                                                         : -1;
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | static_cast<unsigned>(digit);
    }
    return value;
}

std::optional<int> HexAttribute(const CXmlNode& node, std::wstring_view name)
{
    const std::optional<CString> text = node.Attribute(name);
    const std::optional<unsigned> value = text ? HexValue(text->View()) : std::nullopt;
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

// The bits of a table look's older mask, and the look of a table that gives none.
constexpr int kLookFirstRow = 0x0020;
constexpr int kLookLastRow = 0x0040;
constexpr int kLookFirstColumn = 0x0080;
constexpr int kLookLastColumn = 0x0100;
constexpr int kLookNoRowBands = 0x0200;
constexpr int kDefaultTableLook = 0x04A0;
constexpr int kMaxTableRowBand = 1000;

struct TableRegionName
{
    std::wstring_view name;
    DocxTableRegion region;
};
constexpr TableRegionName kTableRegions[] = {{L"wholeTable", kRegionWholeTable}, {L"band1Horz", kRegionOddRows},
                                             {L"band2Horz", kRegionEvenRows},    {L"firstCol", kRegionFirstColumn},
                                             {L"lastCol", kRegionLastColumn},    {L"firstRow", kRegionFirstRow},
                                             {L"lastRow", kRegionLastRow}};

// Word's number format (nfc) of a numbering format name; decimal for one that Word's lists do not know.
uint8_t WordNumberFormat(const CString& format)
{
    static constexpr std::pair<std::wstring_view, uint8_t> kFormats[] = {
        {L"upperRoman", 1},     {L"lowerRoman", 2},        {L"upperLetter", 3},
        {L"lowerLetter", 4},    {L"japaneseCounting", 11}, {L"decimalEnclosedCircle", 18},
        {L"bullet", 23},        {L"ganada", 24},           {L"chosung", 25},
        {L"koreanDigital", 41}, {L"koreanCounting", 42},   {L"koreanLegal", 43},
        {L"koreanDigital2", 44}};
    for (const auto& [name, nfc] : kFormats)
        if (format == name)
            return nfc;
    return 0;
}

// Word's list level of a numbering level: its number text holds the levels' placeholders (codes 0 to 8) where
// "%1" to "%9" stand, and their positions from 1.
std::unique_ptr<CWordLvl> WordListLevel(const CString& format, const CString& text, int start,
                                        std::optional<wchar_t> suffix, const CString& symbolFace)
{
    constexpr uint8_t kFollowTab = 0, kFollowSpace = 1, kFollowNothing = 2;
    auto lvl = std::make_unique<CWordLvl>();
    lvl->start = start;
    lvl->numberFormat = WordNumberFormat(format);
    lvl->follow = !suffix ? kFollowNothing : *suffix == L' ' ? kFollowSpace : kFollowTab;
    // A level without a number shows nothing, not even what follows one.
    if (format == L"none")
    {
        lvl->follow = kFollowNothing;
        return lvl;
    }
    if (format == L"bullet")
    {
        // A bullet of a symbol font shows as the character it stands for, in the paragraph's font.
        for (const wchar_t unit : text.IsEmpty() ? CString(L"\x2022") : text)
            lvl->text += GetSymbolTextCode(symbolFace.View(), unit);
        return lvl;
    }
    size_t placeholders = 0;
    for (int index = 0; index < text.GetLength(); ++index)
    {
        const wchar_t digit = text[index + 1];
        if (text[index] == L'%' && digit >= L'1' && digit <= L'9')
        {
            if (placeholders < lvl->numberPositions.size())
                lvl->numberPositions[placeholders++] =
                    static_cast<uint8_t>(std::min<size_t>(lvl->text.size() + 1, 255));
            lvl->text += static_cast<wchar_t>(digit - L'1');
            ++index;
        }
        else
            // Codes below a blank would read as placeholders.
            lvl->text += text[index] < L' ' ? L' ' : text[index];
    }
    return lvl;
}

// Word's underline kinds by their names in a run's properties; a name not listed is a single line.
struct NamedUnderline
{
    std::wstring_view name;
    WordUnderline kind;
};
constexpr NamedUnderline kUnderlineKinds[] = {
    {L"words", WordUnderline::Words},
    {L"double", WordUnderline::Double},
    {L"dotted", WordUnderline::Dotted},
    {L"thick", WordUnderline::Thick},
    {L"dash", WordUnderline::Dash},
    {L"dotDash", WordUnderline::DotDash},
    {L"dotDotDash", WordUnderline::DotDotDash},
    {L"wave", WordUnderline::Wave},
    {L"dottedHeavy", WordUnderline::DottedHeavy},
    {L"dashedHeavy", WordUnderline::DashHeavy},
    {L"dashDotHeavy", WordUnderline::DotDashHeavy},
    {L"dashDotDotHeavy", WordUnderline::DotDotDashHeavy},
    {L"wavyHeavy", WordUnderline::WavyHeavy},
    {L"dashLong", WordUnderline::DashLong},
    {L"wavyDouble", WordUnderline::WavyDouble},
    {L"dashLongHeavy", WordUnderline::DashLongHeavy},
};

struct NamedColor
{
    std::wstring_view name;
    COLORREF color;
};
constexpr NamedColor kHighlightColors[] = {
    {L"yellow", RGB(255, 255, 0)},      {L"green", RGB(0, 255, 0)},         {L"cyan", RGB(0, 255, 255)},
    {L"magenta", RGB(255, 0, 255)},     {L"blue", RGB(0, 0, 255)},          {L"red", RGB(255, 0, 0)},
    {L"darkBlue", RGB(0, 0, 128)},      {L"darkCyan", RGB(0, 128, 128)},    {L"darkGreen", RGB(0, 128, 0)},
    {L"darkMagenta", RGB(128, 0, 128)}, {L"darkRed", RGB(128, 0, 0)},       {L"darkYellow", RGB(128, 128, 0)},
    {L"darkGray", RGB(128, 128, 128)},  {L"lightGray", RGB(192, 192, 192)}, {L"black", RGB(0, 0, 0)},
    {L"white", RGB(255, 255, 255)}};

// The colour of a w:shd: its fill, or its colour for a solid pattern; kNoColor for none.
COLORREF ShadingColor(const CXmlNode& shd)
{
    const CString pattern = shd.AttributeOr(L"w:val");
    if (pattern == L"nil")
        return kNoColor;
    const CString colour = shd.AttributeOr(pattern == L"solid" ? L"w:color" : L"w:fill");
    return CDocxReader::HexColor(colour).value_or(kNoColor);
}

// Word's tab alignments (jc) and leaders (tlc) by their names.
struct TabKindName
{
    std::wstring_view name;
    std::uint8_t jc;
};
constexpr TabKindName kTabKinds[] = {{L"left", 0}, {L"start", 0},  {L"right", 2},
                                     {L"end", 2},  {L"center", 1}, {L"decimal", 3}};
struct LeaderName
{
    std::wstring_view name;
    std::uint8_t tlc;
};
constexpr LeaderName kLeaders[] = {{L"dot", 1}, {L"hyphen", 2}, {L"underscore", 3}, {L"heavy", 4}, {L"middleDot", 5}};

std::vector<DocxParaProps::Tab> ReadTabs(const CXmlNode& tabs)
{
    std::vector<DocxParaProps::Tab> stops;
    for (CXmlNode tab = tabs.FirstChild(); tab; tab = tab.Next())
    {
        if (tab.Name() != L"w:tab")
            continue;
        const CString kind = tab.AttributeOr(L"w:val");
        const auto found = std::ranges::find(kTabKinds, kind.View(), &TabKindName::name);
        const int position = CDocxReader::TwipsValue(tab.AttributeOr(L"w:pos"));
        if (found == std::end(kTabKinds) || position <= 0 || position > INT16_MAX ||
            static_cast<int>(stops.size()) >= kMaxTabs)
            continue; // a cleared or a bar tab sets no stop
        const CString leaderName = tab.AttributeOr(L"w:leader");
        const auto leader = std::ranges::find(kLeaders, leaderName.View(), &LeaderName::name);
        stops.push_back({position, found->jc, leader == std::end(kLeaders) ? std::uint8_t{0} : leader->tlc});
    }
    std::ranges::sort(stops, {}, &DocxParaProps::Tab::position);
    return stops;
}

// The border line types of the editor and of Word's border records by the names of a border.
struct BorderName
{
    std::wstring_view name;
    LineType type;
    int16_t brc;
};
constexpr BorderName kBorderTypes[] = {{L"single", LineType::Solid, 1},
                                       {L"thick", LineType::Solid, 2},
                                       {L"double", LineType::Double, 3},
                                       {L"dotted", LineType::Dot, 6},
                                       {L"dashed", LineType::Dash, 7},
                                       {L"dotDash", LineType::DashDot, 8},
                                       {L"dotDotDash", LineType::DashDotDot, 9},
                                       {L"triple", LineType::Triple, 10},
                                       {L"thinThickSmallGap", LineType::ThinThick, 11},
                                       {L"thickThinSmallGap", LineType::ThickThin, 12},
                                       {L"thinThickThinSmallGap", LineType::Triple, 13},
                                       {L"thinThickMediumGap", LineType::ThinThick, 14},
                                       {L"thickThinMediumGap", LineType::ThickThin, 15},
                                       {L"thinThickThinMediumGap", LineType::Triple, 16},
                                       {L"thinThickLargeGap", LineType::ThinThick, 17},
                                       {L"thickThinLargeGap", LineType::ThickThin, 18},
                                       {L"thinThickThinLargeGap", LineType::Triple, 19},
                                       {L"dashSmallGap", LineType::Dash, 22},
                                       {L"dashDotStroked", LineType::DashDot, 23}};
constexpr int16_t kSingleBrc = 1;
constexpr int kEighthsPerPoint = 8;

// A border element as the Word importer's border; none for no element, a border without width for "nil" and "none".
std::optional<CWordBrc> ReadBorderLine(const CXmlNode& edge)
{
    if (!edge)
        return std::nullopt;
    CWordBrc border;
    border.borderType = kSingleBrc;
    const CString type = edge.AttributeOr(L"w:val");
    if (type == L"nil" || type == L"none")
        return border;
    const auto found = std::ranges::find(kBorderTypes, type.View(), &BorderName::name);
    border.borderType = found == std::end(kBorderTypes) ? kSingleBrc : found->brc;
    border.lineWidth =
        static_cast<int16_t>(std::clamp(CDocxReader::TwipsValue(edge.AttributeOr(L"w:sz", L"4")), 2, 96));
    border.color = static_cast<int32_t>(CDocxReader::HexColor(edge.AttributeOr(L"w:color")).value_or(RGB(0, 0, 0)));
    border.colorIsRgb = 1;
    return border;
}

// The margins of a w:tblCellMar or w:tcMar element in twips: top, left, bottom, right; `unset` where it gives none.
std::array<int32_t, 4> ReadCellMargins(const CXmlNode& margins, int32_t unset)
{
    std::array<int32_t, 4> sides{unset, unset, unset, unset};
    constexpr std::pair<std::wstring_view, size_t> kSides[] = {{L"w:top", 0},    {L"w:left", 1},  {L"w:start", 1},
                                                               {L"w:bottom", 2}, {L"w:right", 3}, {L"w:end", 3}};
    for (const auto& [name, side] : kSides)
        if (const CXmlNode edge = margins.Child(name); edge && edge.AttributeOr(L"w:type", L"dxa") == L"dxa")
            sides[side] = std::clamp(CDocxReader::TwipsValue(edge.AttributeOr(L"w:w")), 0, kMaxTwips / 8);
    return sides;
}

// The borders of a w:tblBorders or w:tcBorders element, by edge.
DocxBorderSet ReadBorderSet(const CXmlNode& borders)
{
    DocxBorderSet set;
    constexpr std::pair<std::wstring_view, DocxEdge> kEdges[] = {
        {L"w:top", kEdgeTop},     {L"w:left", kEdgeLeft}, {L"w:start", kEdgeLeft},      {L"w:bottom", kEdgeBottom},
        {L"w:right", kEdgeRight}, {L"w:end", kEdgeRight}, {L"w:insideH", kEdgeInsideH}, {L"w:insideV", kEdgeInsideV}};
    for (const auto& [name, edge] : kEdges)
        if (std::optional<CWordBrc> line = ReadBorderLine(borders.Child(name)))
            set[edge] = line;
    return set;
}

// A paragraph's border, by side. The editor's paragraph border stands across the whole width of its frame and has
// no space between it and the text, so a side's w:space and the paragraph's indents do not move it, as with the
// border of a paragraph of a .doc file.
std::optional<std::array<CWordBrc, 4>> ReadBorders(const CXmlNode& pBdr)
{
    std::array<CWordBrc, 4> borders;
    constexpr std::pair<std::wstring_view, size_t> kSides[] = {{L"w:top", 0},    {L"w:left", 1},  {L"w:start", 1},
                                                               {L"w:bottom", 2}, {L"w:right", 3}, {L"w:end", 3}};
    bool any = false;
    for (const auto& [name, side] : kSides)
        // "nil" and "none" leave the side without a border.
        if (const std::optional<CWordBrc> line = ReadBorderLine(pBdr.Child(name)); line && line->lineWidth > 0)
        {
            borders[side] = *line;
            any = true;
        }
    if (!any)
        return std::nullopt;
    return borders;
}

// The children of that name, also those wrapped in content controls and custom markup.
void CollectChildren(const CXmlNode& parent, std::wstring_view name, std::vector<CXmlNode>& into, int depth = 0)
{
    for (CXmlNode node = parent.FirstChild(); node; node = node.Next())
    {
        const CString nodeName = node.Name();
        if (nodeName == name)
            into.push_back(node);
        else if (depth < kMaxDocxNesting && nodeName == L"w:sdt")
            CollectChildren(node.Child(L"w:sdtContent"), name, into, depth + 1);
        else if (depth < kMaxDocxNesting && nodeName == L"w:customXml")
            CollectChildren(node, name, into, depth + 1);
    }
}

} // namespace

void DocxRunProps::Apply(const DocxRunProps& over)
{
    using P = DocxRunProps;
    TakeAll(*this, over, &P::font, &P::size, &P::bold, &P::italic, &P::underline, &P::strike, &P::superscript,
            &P::subscript, &P::capitals, &P::color, &P::background);
}

void DocxParaProps::Apply(const DocxParaProps& over)
{
    using P = DocxParaProps;
    TakeAll(*this, over, &P::jc, &P::left, &P::right, &P::indent, &P::before, &P::after, &P::line, &P::pageBreakBefore,
            &P::contextualSpacing, &P::numId, &P::level, &P::tabs, &P::borders, &P::shading);
}

int CDocxReader::TwipsValue(const CString& text)
{
    return std::clamp(IntValue(text).value_or(0), -kMaxTwips, kMaxTwips);
}

std::optional<bool> CDocxReader::OnOff(const CXmlNode& node)
{
    if (!node)
        return std::nullopt;
    const std::optional<CString> value = node.Attribute(L"w:val");
    if (!value)
        return true;
    return !(*value == L"0" || *value == L"false" || *value == L"off" || *value == L"none");
}

std::optional<COLORREF> CDocxReader::HexColor(const CString& text)
{
    const std::optional<unsigned> value = text.GetLength() == 6 ? HexValue(text.View()) : std::nullopt;
    if (!value)
        return std::nullopt;
    return RGB(*value >> 16 & 0xFF, *value >> 8 & 0xFF, *value & 0xFF);
}

bool CDocxReader::Read(DocxContent& content)
{
    m_content = &content;
    m_mainPart = FindMainPart();
    // The main part is read as it inflates, twice and never whole: first for the properties of its sections, which
    // stand at the end of each section but govern the text before them, and to know it well formed; then for the text.
    DocxXml::CTree sectionTree;
    std::vector<CXmlNode> sections;
    if (!CollectBodySections(sectionTree, sections))
        return false;
    m_relationships = ReadRelationships(m_mainPart);
    ReadTheme();
    ReadFontTable();
    ReadStyles();
    ReadNumbering();

    ReadSettings();

    for (const CXmlNode& sectPr : sections)
        m_sections.push_back(ReadSectionProps(sectPr));
    ReadSection(sections.front(), content);
    m_builder.pageArea = PageAreaOf(content.sep);
    if (!ReadBody(content.body))
        return false;
    ReadNotes(true, content.footnotes);
    ReadNotes(false, content.endnotes);
    if (content.body.empty())
        content.body.emplace_back().endFormat = FormatOf(m_defaultRun);
    // The first section's stories stand on its pages.
    m_builder.pageArea = PageAreaOf(m_sections.front().sep);
    ReadHeaderFooter(sections.front(), content);
    MakeRoomForHeaderFooter(content);
    BuildPageLayout(content);
    // The Word importer's pages follow the first section.
    m_properties.sep = content.sep;
    return true;
}

bool CDocxReader::CollectBodySections(DocxXml::CTree& tree, std::vector<CXmlNode>& sections) const
{
    const std::unique_ptr<CXmlByteSource> source = m_package.OpenPartStream(m_mainPart.View());
    if (!source)
        return false;
    CXmlChildStream stream(*source);
    if (!stream.EnterRoot() || !stream.EnterChild(L"w:body"))
    {
        stream.Finish();
        return false;
    }
    // The body's children are released one after the other; the properties found in them are copied out.
    CXmlNode bodySection;
    std::vector<CXmlNode> found;
    for (CXmlNode node = stream.NextChild(SectionPathUse); node; node = stream.NextChild(SectionPathUse))
    {
        found.clear();
        CollectSectionsOf(node, found, 0);
        for (const CXmlNode& sectPr : found)
            sections.push_back(sectPr.CopyInto(tree));
        if (!bodySection && node.Name() == L"w:sectPr")
            bodySection = node.CopyInto(tree);
    }
    stream.Finish();
    sections.push_back(bodySection);
    return true;
}

bool CDocxReader::ReadBody(DocxParagraphs& paragraphs)
{
    const std::unique_ptr<CXmlByteSource> source = m_package.OpenPartStream(m_mainPart.View());
    if (!source)
        return false;
    CXmlChildStream stream(*source);
    if (!stream.EnterRoot() || !stream.EnterChild(L"w:body"))
        return false;
    // As ReadBlocks reads the children of an element, but each built only when its turn comes.
    const CScopedValue wrapping(m_wrapping, m_wrapping + 1);
    for (CXmlNode node = stream.NextChild(); node; node = stream.NextChild())
        ReadBlock(node, paragraphs, 0);
    return true;
}

void CDocxReader::ReadSettings()
{
    const std::optional<CXmlPart> settings = ParseOptionalPart(PartOfType(L"/settings"));
    if (!settings)
        return;
    m_evenAndOddHeaders = OnOff(settings->Root().Child(L"w:evenAndOddHeaders")).value_or(false);
    if (const CXmlNode format = settings->Root().Child(L"w:footnotePr").Child(L"w:numFmt"))
        m_footnoteFormat = WordNumberFormat(format.AttributeOr(L"w:val"));
    if (const CXmlNode format = settings->Root().Child(L"w:endnotePr").Child(L"w:numFmt"))
        m_endnoteFormat = WordNumberFormat(format.AttributeOr(L"w:val"));
}

DocxXml::Keep CDocxReader::SectionPathUse(std::wstring_view name)
{
    static constexpr std::wstring_view kPath[] = {
        L"w:p",   L"w:pPr",    L"w:sdt",      L"w:sdtContent",        L"w:customXml",
        L"w:ins", L"w:moveTo", L"w:smartTag", L"mc:AlternateContent", L"mc:Fallback"};
    if (name == L"w:sectPr")
        return DocxXml::Keep::Whole;
    return std::ranges::find(kPath, name) != std::end(kPath) ? DocxXml::Keep::Element : DocxXml::Keep::None;
}

void CDocxReader::CollectSections(const CXmlNode& parent, std::vector<CXmlNode>& into, int depth)
{
    // The paragraphs that the body's walk reads as the body's own, in the same wrappers.
    if (depth >= kMaxWrapping)
        return;
    for (CXmlNode node = parent.FirstChild(); node; node = node.Next())
        CollectSectionsOf(node, into, depth);
}

void CDocxReader::CollectSectionsOf(const CXmlNode& node, std::vector<CXmlNode>& into, int depth)
{
    const CString name = node.Name();
    if (name == L"w:p")
    {
        if (const CXmlNode sectPr = node.Child(L"w:pPr").Child(L"w:sectPr"))
            into.push_back(sectPr);
    }
    else if (name == L"w:sdt")
        CollectSections(node.Child(L"w:sdtContent"), into, depth + 1);
    else if (name == L"w:customXml" || name == L"w:ins" || name == L"w:moveTo" || name == L"w:smartTag")
        CollectSections(node, into, depth + 1);
    else if (name == L"mc:AlternateContent")
        CollectSections(node.Child(L"mc:Fallback"), into, depth + 1);
}

void CDocxReader::EndSection(const DocxParagraphs& paragraphs)
{
    if (m_section + 1 >= m_sections.size())
        return;
    ++m_section;
    m_sectionStarts.resize(m_section, 0);
    m_sectionStarts.push_back(paragraphs.size());
    const SectionProps& next = m_sections[m_section];
    m_builder.pageArea = PageAreaOf(next.sep);
    // The next section says whether it begins a page; the text after a page break is a paragraph of its own.
    if (next.continuous)
        return;
    m_pageBreaks.push_back(paragraphs.size() - 1);
    // Beyond so many, the pages of the later sections are made from the one before, as those of one section are.
    constexpr size_t kMaxPageRuns = 1000;
    if (m_runStarts.size() < kMaxPageRuns)
        m_runStarts.emplace_back(m_section, paragraphs.size());
}

void CDocxReader::MakeRoom(CWordSep& sep, const std::optional<DocxMarginBands>& bands, int headerDepth, int footerDepth)
{
    if (!bands)
        return;
    // The body starts below a header that reaches past the top margin, as it ends above a footer that reaches past
    // the bottom one.
    if (headerDepth > 0 && bands->headerDistance + headerDepth > bands->top)
    {
        sep.dyaHdrTop = bands->headerDistance;
        sep.dyaTop = std::min(bands->headerDistance + headerDepth, kMaxTwips);
    }
    if (footerDepth > 0 && bands->footerDistance + footerDepth > bands->bottom)
    {
        sep.dyaHdrBottom = bands->footerDistance;
        sep.dyaBottom = std::min(bands->footerDistance + footerDepth, kMaxTwips);
    }
}

int CDocxReader::StoryCopy(const CString& id, bool header, const DocxContent& content, const CWordSep& sep)
{
    if (id.IsEmpty())
        return -1;
    const std::wstring key = std::wstring(header ? L"h" : L"f") + std::wstring(id.View());
    if (const auto found = m_copiesByPart.find(key); found != m_copiesByPart.end())
        return found->second;
    const auto relationship = m_relationships.find(std::wstring(id.View()));
    if (relationship == m_relationships.end() || relationship->second.external)
        return -1;
    DocxStoryCopy copy;
    copy.part = relationship->second.target;
    // The stories of the first page are the content's: their page fields and links are taken from its looks.
    const std::pair<const CString*, std::pair<const DocxParagraphs*, DocxStory>> firstPage[] = {
        {&m_sections.front().headers[kDefaultStory], {&content.headers, DocxStory::Header}},
        {&m_sections.front().footers[kDefaultStory], {&content.footers, DocxStory::Footer}},
        {&m_sections.front().headers[kFirstStory], {&content.firstHeaders, DocxStory::FirstHeader}},
        {&m_sections.front().footers[kFirstStory], {&content.firstFooters, DocxStory::FirstFooter}},
    };
    for (const auto& [partId, story] : firstPage)
    {
        const bool read = story.first == &content.headers || story.first == &content.footers || content.titlePage;
        const bool sameKind = header == (story.second == DocxStory::Header || story.second == DocxStory::FirstHeader);
        if (!read || !sameKind || *partId != id)
            continue;
        copy.paragraphs = story.first;
        for (const DocxPageField& field : m_looks.pageFields)
            if (field.place.story == story.second)
                copy.looks.pageFields.push_back(field);
        for (const DocxLink& link : m_looks.links)
            if (link.start.story == story.second)
                copy.looks.links.push_back(link);
        copy.drawings = std::ranges::any_of(
            m_frames, [&](const DocxAnchoredFrame& frame) { return frame.place.story == story.second; });
        copy.depth = EstimateStoryDepth(content, *story.first, story.second);
        break;
    }
    if (!copy.paragraphs)
    {
        std::optional<DocxStoryRead> read = ReadStoryPart(copy.part, header, sep);
        if (!read)
            return -1;
        copy.own = std::make_unique<DocxParagraphs>(std::move(read->paragraphs));
        copy.paragraphs = copy.own.get();
        copy.looks = std::move(read->looks);
        copy.drawings = !read->frames.empty();
        DocxContent widths;
        widths.sep = sep;
        copy.depth = EstimateStoryDepth(widths, *copy.own, header ? DocxStory::Header : DocxStory::Footer);
    }
    m_layout.stories.push_back(std::move(copy));
    const int index = static_cast<int>(m_layout.stories.size() - 1);
    m_copiesByPart.emplace(key, index);
    return index;
}

std::optional<DocxStoryRead> CDocxReader::ReadStoryPart(const CString& part, bool header, const CWordSep& sep)
{
    const std::optional<CXmlPart> xml = ParseOptionalPart(part);
    if (!xml)
        return std::nullopt;
    std::optional<DocxStoryRead> result(std::in_place);
    DocxStoryRead& read = *result;
    {
        // Read as a story of its own: its looks and drawings are kept apart from the first page's.
        const size_t frames = m_frames.size();
        std::swap(read.looks, m_looks);
        const CScopedValue storyParagraphs(m_storyParagraphs, &read.paragraphs);
        const CScopedValue story(m_story, header ? DocxStory::Header : DocxStory::Footer);
        const CScopedValue area(m_builder.pageArea, PageAreaOf(sep));
        const DocxRelationships bodyRelationships = std::exchange(m_relationships, ReadRelationships(part));
        const CScopeGuard restore([&] {
            m_relationships = bodyRelationships;
            std::swap(read.looks, m_looks);
            for (size_t index = std::min(frames, m_frames.size()); index < m_frames.size(); ++index)
                read.frames.push_back(std::move(m_frames[index]));
            m_frames.resize(std::min(frames, m_frames.size()));
        });
        ReadBlocks(xml->Root(), read.paragraphs, 0);
    }
    // A bookmark's name belongs to one place of the document.
    read.looks.bookmarks.clear();
    return result;
}

void CDocxReader::BuildPageLayout(DocxContent& content)
{
    // Each kind of story that a section leaves out is that of the section before it.
    for (size_t index = 1; index < m_sections.size(); ++index)
        for (size_t use = 0; use < kStoryUseCount; ++use)
        {
            SectionProps& section = m_sections[index];
            const SectionProps& before = m_sections[index - 1];
            if (section.headers[use].IsEmpty())
                section.headers[use] = before.headers[use];
            if (section.footers[use].IsEmpty())
                section.footers[use] = before.footers[use];
        }
    std::vector<std::pair<size_t, size_t>> starts{{0, 0}};
    starts.insert(starts.end(), m_runStarts.begin(), m_runStarts.end());
    // A page holds the columns of one section: of those that share it, the one with the most of its text.
    const auto columnsOf = [&](size_t run, CWordSep& sep) {
        const size_t firstSection = starts[run].first;
        const size_t endSection = run + 1 < starts.size() ? starts[run + 1].first : m_sections.size();
        size_t most = 0, chosen = firstSection;
        for (size_t section = firstSection; section < endSection; ++section)
        {
            const size_t begin = section < m_sectionStarts.size() ? m_sectionStarts[section] : content.body.size();
            const size_t end =
                section + 1 < m_sectionStarts.size() ? m_sectionStarts[section + 1] : content.body.size();
            if (end > begin && end - begin > most)
                most = end - begin, chosen = section;
        }
        sep.ccolM1 = m_sections[chosen].sep.ccolM1;
        sep.dxaColumns = m_sections[chosen].sep.dxaColumns;
    };
    columnsOf(0, content.sep);
    columnsOf(0, content.titleSep);
    const SectionProps& first = m_sections.front();
    const bool evenStories =
        m_evenAndOddHeaders && (!first.headers[kEvenStory].IsEmpty() || !first.footers[kEvenStory].IsEmpty());
    if (m_runStarts.empty() && !evenStories)
        return; // the reflow makes every later page from the first, as it makes those of one section
    m_layout.evenPages = m_evenAndOddHeaders;
    constexpr int kMaxEstimatedPages = 1000;
    int pagesLeft = kMaxEstimatedPages;
    for (size_t run = 0; run < starts.size(); ++run)
    {
        const auto [sectionIndex, firstParagraph] = starts[run];
        const SectionProps& section = m_sections[sectionIndex];
        DocxPageRun& added = m_layout.runs.emplace_back();
        added.sep = run == 0 ? content.sep : section.sep;
        columnsOf(run, added.sep);
        added.titlePage = run == 0 ? content.titlePage : section.titlePage;
        added.firstParagraph = firstParagraph;
        for (const size_t use : {kDefaultStory, kFirstStory, kEvenStory})
        {
            if ((use == kFirstStory && !added.titlePage) || (use == kEvenStory && !m_evenAndOddHeaders))
                continue;
            added.headers[use] = StoryCopy(section.headers[use], true, content, added.sep);
            added.footers[use] = StoryCopy(section.footers[use], false, content, added.sep);
        }
        if (run > 0)
        {
            const auto depthOf = [&](const std::array<int, kStoryUseCount>& stories, size_t use) {
                return stories[use] >= 0 ? m_layout.stories[stories[use]].depth : 0;
            };
            added.titleSep = added.sep;
            MakeRoom(added.titleSep, section.bands, depthOf(added.headers, kFirstStory),
                     depthOf(added.footers, kFirstStory));
            MakeRoom(added.sep, section.bands, depthOf(added.headers, kDefaultStory),
                     depthOf(added.footers, kDefaultStory));
        }
        else
            added.titleSep = content.titleSep;
        // The pages that the run's text fills, as the Word importer makes them before the reflow: its depth over
        // the height of its pages, and a page for each page break in it.
        const size_t end = run + 1 < starts.size() ? starts[run + 1].second : content.body.size();
        const int64_t height = std::max<int64_t>(
            int64_t{added.sep.yaPage} - std::abs(added.sep.dyaTop) - std::abs(added.sep.dyaBottom), kDefaultFontTwips);
        // Pages that the text does not reach are dropped after the last run, but would take the next run's text
        // before it: the last run is estimated wide and given a page to spare where its pages alternate stories.
        const bool last = run + 1 == starts.size();
        const int narrow = last ? kNarrowWidthPercent : kBodyNarrowWidthPercent;
        int64_t pages =
            (EstimateDepth(added.sep, content.body, firstParagraph, end, DocxStory::Body, narrow) + height - 1) /
                height +
            (last && m_layout.evenPages ? 1 : 0);
        for (const size_t breakAfter : m_pageBreaks)
            pages += breakAfter >= firstParagraph && breakAfter + 1 < end ? 1 : 0;
        // The first run has the pages that the text builder made already: a title page is followed by one, and one
        // more carries the stories of odd pages when the second shows the even ones.
        const int64_t least = run > 0 || !added.titlePage ? 1 : evenStories ? 3 : 2;
        added.pages = static_cast<int>(std::clamp<int64_t>(pages, least, std::max<int64_t>(pagesLeft, least)));
        pagesLeft -= added.pages;
    }
}

int CDocxReader::EstimateStoryDepth(const DocxContent& content, const DocxParagraphs& paragraphs, DocxStory story)
{
    return static_cast<int>(std::clamp<int64_t>(
        EstimateDepth(content.sep, paragraphs, 0, paragraphs.size(), story, kNarrowWidthPercent), 0, kMaxTwips));
}

int64_t CDocxReader::EstimateDepth(const CWordSep& sep, const DocxParagraphs& paragraphs, size_t first, size_t end,
                                   DocxStory story, int narrowPercent)
{
    end = std::min(end, paragraphs.size());
    first = std::min(first, end);
    // An inline picture of the story's paragraph makes its line as tall as itself.
    std::vector<int> inlineDepths(end - first, 0);
    for (const DocxAnchoredFrame& anchored : m_frames)
    {
        const DocxTextPlace& place = anchored.place;
        if (place.story == story && place.cell < 0 && !anchored.placed.floating && anchored.placed.frame &&
            place.paragraph >= first && place.paragraph < end)
            inlineDepths[place.paragraph - first] =
                std::max<int>(inlineDepths[place.paragraph - first], anchored.placed.frame->GetRect().Height());
    }
    const int64_t storyWidth = std::max<int64_t>(int64_t{sep.xaPage} - sep.dxaLeft - sep.dxaRight, 1);
    const CCharFormatTable& formats = m_body.GetCharFormats();
    // A story's depth is bounded by the pages that may be estimated for it.
    constexpr int64_t kMaxDepth = int64_t{kMaxTwips} * 1000;
    int64_t depth = 0;
    for (size_t index = first; index < end; ++index)
    {
        const DocxParagraph& paragraph = paragraphs[index];
        int size = paragraph.formats.empty() ? formats.GetAt(paragraph.endFormat).GetLargerSize() : 0;
        // The text's width at its sizes tells how many lines it wraps into; each line break starts a line of its own.
        std::vector<int64_t> widths(1, 0);
        for (size_t unit = 0; unit < paragraph.text.size(); ++unit)
        {
            const int unitSize =
                formats.GetAt(unit < paragraph.formats.size() ? paragraph.formats[unit] : paragraph.LastFormat())
                    .GetLargerSize();
            size = std::max(size, unitSize);
            if (paragraph.text[unit] == kLineBreakCode)
                widths.push_back(0);
            else
                widths.back() += paragraph.text[unit] >= kFirstWideCode ? unitSize : unitSize * narrowPercent / 100;
        }
        m_converter.StartParagraph();
        m_converter.largestSize = static_cast<int16_t>(std::clamp(size / 10, 1, kMaxHalfPoints));
        CParaFormat looks;
        m_converter.ConvertPap(looks, paragraph.Pap());
        int line = size;
        switch (looks.lineSpacingKind)
        {
        // Rounded as the layout rounds a line's gap.
        case LineSpacingKind::Percent: line = static_cast<int>((int64_t{size} * looks.lineSpacing + 50) / 100); break;
        case LineSpacingKind::Exact: line = looks.lineSpacing; break;
        case LineSpacingKind::Gap: line = size + looks.lineSpacing; break;
        case LineSpacingKind::AtLeast: line = std::max(size, looks.lineSpacing); break;
        default: break;
        }
        const int64_t room = std::max<int64_t>(
            storyWidth - std::max(looks.leftIndent, 0) - std::max(looks.rightIndent, 0), kDefaultFontTwips);
        int64_t lines = 0;
        for (const int64_t width : widths)
            lines += std::max<int64_t>((width + room - 1) / room, 1);
        int64_t objects = inlineDepths[index - first];
        // A table is as deep as its rows, each as deep as the file says or as the text of its deepest cell.
        for (const DocxTable& table : paragraph.tables)
        {
            std::vector<int64_t> rows(table.rowHeights.size());
            for (size_t row = 0; row < rows.size(); ++row)
                rows[row] = std::abs(table.rowHeights[row]);
            for (const DocxCell& cell : table.cells)
                if (static_cast<size_t>(cell.row) < rows.size() && cell.rowSpan == 1)
                    rows[cell.row] = std::max<int64_t>(
                        rows[cell.row],
                        std::min<int64_t>(EstimateDepth(sep, cell.paragraphs, 0, SIZE_MAX, story, narrowPercent),
                                          kMaxTwips));
            objects = std::max<int64_t>(objects, std::accumulate(rows.begin(), rows.end(), int64_t{0}));
        }
        if (!paragraph.tables.empty())
            line = 0; // the table stands in place of its paragraph's line
        depth += std::max<int64_t>(line * lines, objects) + looks.spaceBefore + looks.spaceAfter;
        depth = std::min<int64_t>(depth, kMaxDepth);
    }
    return std::max<int64_t>(depth, 0);
}

void CDocxReader::MakeRoomForHeaderFooter(DocxContent& content)
{
    content.headerDepth = EstimateStoryDepth(content, content.headers, DocxStory::Header);
    content.footerDepth = EstimateStoryDepth(content, content.footers, DocxStory::Footer);
    if (content.titlePage)
    {
        content.firstHeaderDepth = EstimateStoryDepth(content, content.firstHeaders, DocxStory::FirstHeader);
        content.firstFooterDepth = EstimateStoryDepth(content, content.firstFooters, DocxStory::FirstFooter);
    }
    // A title page without a story of its own has none there, so its body keeps the margin that the file gives.
    content.titleSep = content.sep;
    MakeRoom(content.titleSep, m_bands, content.firstHeaderDepth, content.firstFooterDepth);
    MakeRoom(content.sep, m_bands, content.headerDepth, content.footerDepth);
}

CString CDocxReader::FindMainPart() const
{
    for (const auto& [id, relationship] : ReadRelationships(L""))
        if (!relationship.external && relationship.type.EndsWith(kOfficeDocumentType) &&
            m_package.HasPart(relationship.target.View()))
            return relationship.target;
    return CString(kFallbackMainPart);
}

std::optional<CXmlPart> CDocxReader::ParseOptionalPart(const CString& part) const
{
    if (part.IsEmpty())
        return std::nullopt;
    try
    {
        // Read as it inflates: the part's bytes are never held whole.
        const std::unique_ptr<CXmlByteSource> source = m_package.OpenPartStream(part.View());
        if (!source)
            return std::nullopt;
        return CXmlPart::Parse(*source);
    }
    catch (const CDocxXmlError&)
    {
        return std::nullopt; // an optional part that is damaged is left out
    }
}

DocxRelationships CDocxReader::ReadRelationships(const CString& part) const
{
    DocxRelationships result;
    const std::optional<CXmlPart> rels =
        ParseOptionalPart(part.IsEmpty() ? CString(L"_rels/.rels") : CDocxPackage::RelationshipsOf(part.View()));
    if (!rels)
        return result;
    for (CXmlNode node = rels->Root().FirstChild(); node; node = node.Next())
    {
        if (node.Name() != L"Relationship")
            continue;
        DocxRelationship relationship;
        relationship.type = node.AttributeOr(L"Type");
        relationship.external = node.AttributeOr(L"TargetMode") == L"External";
        if (!relationship.external)
            relationship.target = CDocxPackage::Resolve(part.View(), node.AttributeOr(L"Target").View());
        else
            relationship.address = node.AttributeOr(L"Target");
        result.try_emplace(std::wstring(node.AttributeOr(L"Id").View()), std::move(relationship));
    }
    return result;
}

CString CDocxReader::PartOfType(std::wstring_view typeEnd) const
{
    for (const auto& [id, relationship] : m_relationships)
        if (!relationship.external && relationship.type.EndsWith(typeEnd))
            return relationship.target;
    return {};
}

void CDocxReader::ReadTheme()
{
    const std::optional<CXmlPart> theme = ParseOptionalPart(PartOfType(L"/theme"));
    if (!theme)
        return;
    const CXmlNode scheme = theme->Root().Child(L"a:themeElements").Child(L"a:fontScheme");
    const auto faces = [&](std::wstring_view name, CString& latin, CString& eastAsia) {
        const CXmlNode fonts = scheme.Child(name);
        latin = fonts.Child(L"a:latin").AttributeOr(L"typeface");
        eastAsia = fonts.Child(L"a:ea").AttributeOr(L"typeface");
    };
    faces(L"a:majorFont", m_majorFont, m_majorEastAsia);
    faces(L"a:minorFont", m_minorFont, m_minorEastAsia);
}

void CDocxReader::ReadFontTable()
{
    const std::optional<CXmlPart> table = ParseOptionalPart(PartOfType(L"/fontTable"));
    if (!table)
        return;
    static constexpr std::pair<std::wstring_view, BYTE> kFamilies[] = {
        {L"roman", FF_ROMAN},   {L"swiss", FF_SWISS},           {L"modern", FF_MODERN},
        {L"script", FF_SCRIPT}, {L"decorative", FF_DECORATIVE},
    };
    constexpr int kHex = 16;
    for (CXmlNode font = table->Root().FirstChild(); font; font = font.Next())
    {
        const CString name = font.AttributeOr(L"w:name");
        if (font.Name() != L"w:font" || name.IsEmpty() || m_faces.size() >= kMaxFontTableFaces)
            continue;
        if (GetSystemFontList().FindInstalled(name.View()))
            continue;
        CFontEntry entry = FontEntryOf(name);
        const CString panose = font.Child(L"w:panose1").AttributeOr(L"w:val");
        for (size_t digit = 0; digit < entry.panose.size() && 2 * digit + 2 <= panose.View().size(); ++digit)
            entry.panose[digit] = static_cast<std::uint8_t>(
                std::wcstol(panose.Mid(static_cast<int>(2 * digit), 2).c_str(), nullptr, kHex));
        const CString family = font.Child(L"w:family").AttributeOr(L"w:val");
        for (const auto& [value, bits] : kFamilies)
        {
            if (family == value)
                entry.logFont.lfPitchAndFamily = bits;
        }
        const CString pitch = font.Child(L"w:pitch").AttributeOr(L"w:val");
        if (pitch == L"fixed" || pitch == L"variable")
            entry.logFont.lfPitchAndFamily |= pitch == L"fixed" ? FIXED_PITCH : VARIABLE_PITCH;
        if (const CString charset = font.Child(L"w:charset").AttributeOr(L"w:val"); !charset.IsEmpty())
            entry.logFont.lfCharSet = static_cast<BYTE>(std::wcstol(charset.c_str(), nullptr, kHex));
        entry.otherName = font.Child(L"w:altName").AttributeOr(L"w:val");
        m_faces.try_emplace(std::wstring(name.View()), std::move(entry));
    }
}

CFontEntry CDocxReader::FontEntryOf(const CString& face) const
{
    const CSystemFontList& installed = GetSystemFontList();
    if (const CFontEntry* entry = installed.FindInstalled(face.View()))
        return *entry;
    if (const auto described = m_faces.find(std::wstring(face.View())); described != m_faces.end())
        return described->second;
    // A face that the font table does not describe may still tell its kind by its name.
    CFontEntry entry;
    entry.logFont = installed.GetFallback().logFont;
    entry.logFont.lfCharSet = DEFAULT_CHARSET;
    entry.logFont.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    entry.SetFaceName(face.View());
    return entry;
}

CString CDocxReader::ThemeFont(const CXmlNode& fonts) const
{
    const auto pick = [&](const CString& theme, bool eastAsia) -> CString {
        if (theme.StartsWith(L"major"))
            return eastAsia && !m_majorEastAsia.IsEmpty() ? m_majorEastAsia : m_majorFont;
        if (theme.StartsWith(L"minor"))
            return eastAsia && !m_minorEastAsia.IsEmpty() ? m_minorEastAsia : m_minorFont;
        return {};
    };
    if (CString face = fonts.AttributeOr(L"w:ascii"); !face.IsEmpty())
        return face;
    if (CString face = pick(fonts.AttributeOr(L"w:asciiTheme"), false); !face.IsEmpty())
        return face;
    if (CString face = fonts.AttributeOr(L"w:eastAsia"); !face.IsEmpty())
        return face;
    if (CString face = pick(fonts.AttributeOr(L"w:eastAsiaTheme"), true); !face.IsEmpty())
        return face;
    return fonts.AttributeOr(L"w:hAnsi");
}

DocxRunProps CDocxReader::ReadRunProps(const CXmlNode& rPr)
{
    DocxRunProps props;
    for (CXmlNode node = rPr.FirstChild(); node; node = node.Next())
    {
        const CString name = node.Name();
        if (name == L"w:sz")
        {
            if (const std::optional<int> halfPoints = IntAttribute(node, L"w:val"))
                props.size = std::clamp(*halfPoints, 2, 3276) * 10;
        }
        else if (name == L"w:b")
            props.bold = OnOff(node);
        else if (name == L"w:i")
            props.italic = OnOff(node);
        else if (name == L"w:u")
        {
            // The pattern names the underline; an element that gives none only carries a colour.
            WordUnderline kind = WordUnderline::None;
            if (node.Attribute(L"w:val") && OnOff(node).value_or(false))
            {
                const CString value = node.AttributeOr(L"w:val");
                const auto found = std::ranges::find(kUnderlineKinds, value.View(), &NamedUnderline::name);
                kind = found == std::end(kUnderlineKinds) ? WordUnderline::Single : found->kind;
            }
            props.underline = kind;
        }
        else if (name == L"w:strike" || name == L"w:dstrike")
            props.strike = OnOff(node);
        else if (name == L"w:color")
            props.color = HexColor(node.AttributeOr(L"w:val"));
        else if (name == L"w:highlight")
        {
            const CString value = node.AttributeOr(L"w:val");
            const auto found = std::ranges::find(kHighlightColors, value.View(), &NamedColor::name);
            props.background = found == std::end(kHighlightColors) ? kNoColor : found->color;
        }
        else if (name == L"w:shd" && !props.background)
            props.background = ShadingColor(node);
        else if (name == L"w:caps" || name == L"w:smallCaps")
            props.capitals = OnOff(node);
        else if (name == L"w:vertAlign")
        {
            const CString value = node.AttributeOr(L"w:val");
            props.superscript = value == L"superscript";
            props.subscript = value == L"subscript";
        }
    }
    return props;
}

DocxParaProps CDocxReader::ReadParaProps(const CXmlNode& pPr)
{
    DocxParaProps props;
    for (CXmlNode node = pPr.FirstChild(); node; node = node.Next())
    {
        const CString name = node.Name();
        if (name == L"w:jc")
        {
            const CString value = node.AttributeOr(L"w:val");
            props.jc = value == L"center"                     ? kCentreJc
                       : value == L"right" || value == L"end" ? kRightJc
                       : value == L"both"                     ? kJustifyJc
                       : value == L"distribute"               ? kDistributeJc
                                                              : kLeftJc;
        }
        else if (name == L"w:ind")
        {
            if (const auto value = node.Attribute(L"w:left") ? node.Attribute(L"w:left") : node.Attribute(L"w:start"))
                props.left = TwipsValue(*value);
            if (const auto value = node.Attribute(L"w:right") ? node.Attribute(L"w:right") : node.Attribute(L"w:end"))
                props.right = TwipsValue(*value);
            if (const auto value = node.Attribute(L"w:firstLine"))
                props.indent = TwipsValue(*value);
            if (const auto value = node.Attribute(L"w:hanging"))
                props.indent = -TwipsValue(*value);
        }
        else if (name == L"w:spacing")
        {
            if (const auto value = node.Attribute(L"w:before"))
                props.before = std::max(TwipsValue(*value), 0);
            if (const auto value = node.Attribute(L"w:after"))
                props.after = std::max(TwipsValue(*value), 0);
            if (const auto value = node.Attribute(L"w:line"))
            {
                const CString rule = node.AttributeOr(L"w:lineRule", L"auto");
                const int line = std::clamp(TwipsValue(*value), 0, static_cast<int>(INT16_MAX));
                if (rule == L"exact")
                    props.line = DocxParaProps::LineSpacing{-line, false};
                else if (rule == L"atLeast")
                    props.line = DocxParaProps::LineSpacing{line, false};
                else
                    props.line = DocxParaProps::LineSpacing{line, true};
            }
        }
        else if (name == L"w:pageBreakBefore")
            props.pageBreakBefore = OnOff(node);
        else if (name == L"w:contextualSpacing")
            props.contextualSpacing = OnOff(node);
        else if (name == L"w:tabs")
            props.tabs = ReadTabs(node);
        else if (name == L"w:pBdr")
            props.borders = ReadBorders(node);
        else if (name == L"w:shd")
            props.shading = ShadingColor(node);
        else if (name == L"w:numPr")
        {
            props.numId = IntAttribute(node.Child(L"w:numId"), L"w:val");
            props.level = IntAttribute(node.Child(L"w:ilvl"), L"w:val").value_or(0);
        }
    }
    return props;
}

void CDocxReader::ReadStyles()
{
    const std::optional<CXmlPart> styles = ParseOptionalPart(PartOfType(L"/styles"));
    m_defaultRun.size = 200; // 10 pt without defaults
    if (!styles)
        return;
    const CXmlNode root = styles->Root();
    const CXmlNode defaults = root.Child(L"w:docDefaults");
    const CXmlNode defaultRun = defaults.Child(L"w:rPrDefault").Child(L"w:rPr");
    m_defaultRun.Apply(ReadRunProps(defaultRun));
    if (const CXmlNode fonts = defaultRun.Child(L"w:rFonts"))
        if (CString face = ThemeFont(fonts); !face.IsEmpty())
            m_defaultRun.font = face;
    m_defaultPara = ReadParaProps(defaults.Child(L"w:pPrDefault").Child(L"w:pPr"));
    for (CXmlNode node = root.FirstChild(); node; node = node.Next())
    {
        if (node.Name() != L"w:style")
            continue;
        Style style;
        style.basedOn = node.Child(L"w:basedOn").AttributeOr(L"w:val");
        style.run = ReadStyleRun(node.Child(L"w:rPr"));
        style.para = ReadParaProps(node.Child(L"w:pPr"));
        if (node.AttributeOr(L"w:type") == L"table")
            ReadTableStyle(node, style);
        const CString id = node.AttributeOr(L"w:styleId");
        if (m_defaultParagraphStyle.IsEmpty() && node.AttributeOr(L"w:type") == L"paragraph" &&
            (node.AttributeOr(L"w:default") == L"1" || node.AttributeOr(L"w:default") == L"true"))
            m_defaultParagraphStyle = id;
        m_styles.try_emplace(std::wstring(id.View()), std::move(style));
    }
}

DocxRunProps CDocxReader::ReadStyleRun(const CXmlNode& rPr) const
{
    DocxRunProps run = ReadRunProps(rPr);
    if (const CXmlNode fonts = rPr.Child(L"w:rFonts"))
        if (CString face = ThemeFont(fonts); !face.IsEmpty())
            run.font = face;
    return run;
}

void CDocxReader::ReadTableStyle(const CXmlNode& node, Style& style) const
{
    const CXmlNode tblPr = node.Child(L"w:tblPr");
    style.tableBorders = ReadBorderSet(tblPr.Child(L"w:tblBorders"));
    style.cellMargins = ReadCellMargins(tblPr.Child(L"w:tblCellMar"), kNoCellPadding);
    if (const std::optional<int> band = IntAttribute(tblPr.Child(L"w:tblStyleRowBandSize"), L"w:val"))
        style.rowBand = std::clamp(*band, 1, kMaxTableRowBand);
    // The cells of a region take the outer edges of its cell borders, its fill and its text properties. The model
    // keeps borders by cell, so a region's inside lines and table-level properties are not applied; nor are
    // vertical bands and the corner cells.
    const auto read = [this](const CXmlNode& from, bool withText) {
        TableCellLook look;
        const CXmlNode tcPr = from.Child(L"w:tcPr");
        const DocxBorderSet borders = ReadBorderSet(tcPr.Child(L"w:tcBorders"));
        std::copy_n(borders.begin(), look.borders.size(), look.borders.begin());
        if (const CXmlNode shd = tcPr.Child(L"w:shd"))
            look.shading = ShadingColor(shd);
        if (withText)
        {
            look.run = ReadStyleRun(from.Child(L"w:rPr"));
            look.para = ReadParaProps(from.Child(L"w:pPr"));
        }
        return look;
    };
    // The style's own run and paragraph properties are its Style::run and Style::para; its cell properties are those
    // of the whole table.
    style.regions[kRegionWholeTable] = read(node, false);
    for (CXmlNode conditional = node.FirstChild(); conditional; conditional = conditional.Next())
    {
        if (conditional.Name() != L"w:tblStylePr")
            continue;
        const CString type = conditional.AttributeOr(L"w:type");
        const auto found = std::ranges::find(kTableRegions, type.View(), &TableRegionName::name);
        if (found == std::end(kTableRegions))
            continue;
        TableCellLook look = style.regions[found->region].value_or(TableCellLook());
        look.Apply(read(conditional, true));
        style.regions[found->region] = std::move(look);
    }
}

void CDocxReader::TableCellLook::Apply(const TableCellLook& over)
{
    for (size_t side = 0; side < borders.size(); ++side)
        if (over.borders[side])
            borders[side] = over.borders[side];
    if (over.shading)
        shading = over.shading;
    run.Apply(over.run);
    para.Apply(over.para);
}

CDocxReader::TableStyleLook CDocxReader::ResolveTableStyle(const CString& id) const
{
    std::vector<const Style*> chain;
    CString at = id;
    for (int depth = 0; depth < kMaxStyleChain && !at.IsEmpty(); ++depth)
    {
        const auto found = m_styles.find(std::wstring(at.View()));
        if (found == m_styles.end())
            break;
        chain.push_back(&found->second);
        at = found->second.basedOn == at ? CString() : found->second.basedOn;
    }
    TableStyleLook look;
    for (auto style = chain.rbegin(); style != chain.rend(); ++style)
    {
        for (size_t side = 0; side < look.margins.size(); ++side)
            if ((*style)->cellMargins[side] != kNoCellPadding)
                look.margins[side] = (*style)->cellMargins[side];
        look.rowBand = (*style)->rowBand.value_or(look.rowBand);
        look.regions[kRegionWholeTable].run.Apply((*style)->run);
        look.regions[kRegionWholeTable].para.Apply((*style)->para);
        for (size_t region = 0; region < kRegionCount; ++region)
            if ((*style)->regions[region])
                look.regions[region].Apply(*(*style)->regions[region]);
    }
    return look;
}

CDocxReader::TableCellLook CDocxReader::CellLook(const TableStyleLook& style, const CXmlNode& tblLook, int row,
                                                 int rows, int column, int columnEnd, int columns)
{
    // The regions that the table switches on, by its look's flags or by their older bit mask. A table without a
    // look takes the one that a new table is given: a first row, a first column and banded rows.
    const std::optional<int> mask = tblLook ? HexAttribute(tblLook, L"w:val") : std::optional<int>(kDefaultTableLook);
    const auto on = [&](std::wstring_view flag, int bit) {
        if (const std::optional<CString> value = tblLook.Attribute(flag))
            return *value == L"1" || *value == L"true" || *value == L"on";
        return (mask.value_or(0) & bit) != 0;
    };
    const bool firstRow = on(L"w:firstRow", kLookFirstRow);
    const bool lastRow = on(L"w:lastRow", kLookLastRow);
    const bool firstColumn = on(L"w:firstColumn", kLookFirstColumn);
    const bool lastColumn = on(L"w:lastColumn", kLookLastColumn);
    const bool bands = !on(L"w:noHBand", kLookNoRowBands);

    std::array<bool, kRegionCount> applies{};
    applies[kRegionWholeTable] = true;
    const bool header = firstRow && row == 0;
    const bool footer = lastRow && row == rows - 1;
    if (bands && !header && !footer)
    {
        const int banded = (row - (firstRow ? 1 : 0)) / std::max(style.rowBand, 1);
        applies[banded % 2 == 0 ? kRegionOddRows : kRegionEvenRows] = true;
    }
    applies[kRegionFirstColumn] = firstColumn && column == 0;
    applies[kRegionLastColumn] = lastColumn && columns > 0 && columnEnd >= columns;
    applies[kRegionFirstRow] = header;
    applies[kRegionLastRow] = footer;
    TableCellLook look;
    for (size_t region = 0; region < kRegionCount; ++region)
        if (applies[region])
            look.Apply(style.regions[region]);
    return look;
}

void CDocxReader::ResolveStyle(const CString& id, DocxRunProps& run, DocxParaProps* para, int depth) const
{
    // The chain is applied from its root, so that each style overrides what it is based on; a cycle ends at the
    // depth limit.
    const auto found = m_styles.find(std::wstring(id.View()));
    if (found == m_styles.end() || depth >= kMaxStyleChain)
        return;
    if (!found->second.basedOn.IsEmpty() && found->second.basedOn != id)
        ResolveStyle(found->second.basedOn, run, para, depth + 1);
    run.Apply(found->second.run);
    if (para)
        para->Apply(found->second.para);
}

CDocxReader::Level CDocxReader::ReadLevel(const CXmlNode& lvl)
{
    Level level;
    if (const CXmlNode format = lvl.Child(L"w:numFmt"))
        level.format = format.AttributeOr(L"w:val", L"decimal");
    if (const CXmlNode text = lvl.Child(L"w:lvlText"))
        level.text = text.AttributeOr(L"w:val");
    level.start = IntAttribute(lvl.Child(L"w:start"), L"w:val").value_or(1);
    if (const CString suffix = lvl.Child(L"w:suff").AttributeOr(L"w:val"); suffix == L"space")
        level.suffix = L' ';
    else if (suffix == L"nothing")
        level.suffix.reset();
    const DocxParaProps indents = ReadParaProps(lvl.Child(L"w:pPr"));
    level.left = indents.left;
    level.indent = indents.indent;
    level.symbolFace = lvl.Child(L"w:rPr").Child(L"w:rFonts").AttributeOr(L"w:ascii");
    return level;
}

void CDocxReader::AddWordList(int32_t listId, const std::vector<Level>& levels)
{
    CWordLstf& list = m_lists.emplace_back();
    list.listId = listId;
    for (const Level& level : levels)
        m_listLevels.push_back(WordListLevel(level.format, level.text, level.start, level.suffix, level.symbolFace));
}

bool CDocxReader::ApplyLevelOverrides(const CXmlNode& num, std::vector<Level>& levels)
{
    bool any = false;
    for (CXmlNode node = num.FirstChild(); node; node = node.Next())
    {
        const int index = node.Name() == L"w:lvlOverride" ? IntAttribute(node, L"w:ilvl").value_or(-1) : -1;
        if (index < 0 || index >= static_cast<int>(levels.size()))
            continue;
        // A whole level replaces the numbering's; a start override then sets where it counts from.
        if (const CXmlNode lvl = node.Child(L"w:lvl"))
        {
            levels[index] = ReadLevel(lvl);
            any = true;
        }
        if (const std::optional<int> start = IntAttribute(node.Child(L"w:startOverride"), L"w:val"))
        {
            levels[index].start = *start;
            any = true;
        }
    }
    return any;
}

void CDocxReader::ReadNumbering()
{
    const std::optional<CXmlPart> numbering = ParseOptionalPart(PartOfType(L"/numbering"));
    if (!numbering)
        return;
    std::unordered_map<int, std::vector<Level>> abstracts;
    const CXmlNode root = numbering->Root();
    for (CXmlNode node = root.FirstChild(); node; node = node.Next())
    {
        if (node.Name() != L"w:abstractNum")
            continue;
        std::vector<Level> levels(kMaxListLevel + 1);
        for (CXmlNode lvl = node.FirstChild(); lvl; lvl = lvl.Next())
        {
            const int index = lvl.Name() == L"w:lvl" ? IntAttribute(lvl, L"w:ilvl").value_or(-1) : -1;
            if (index >= 0 && index <= kMaxListLevel)
                levels[index] = ReadLevel(lvl);
        }
        const int id = IntAttribute(node, L"w:abstractNumId").value_or(-1);
        if (abstracts.contains(id))
            continue;
        AddWordList(id, levels);
        abstracts[id] = std::move(levels);
    }
    // A numbering that overrides levels is a list of its own, as Word's list records keep an override's levels;
    // its id is one that no abstract numbering has.
    int32_t nextOwnId = 0;
    for (const auto& [id, levels] : abstracts)
        nextOwnId = std::max(nextOwnId, id);
    for (CXmlNode node = root.FirstChild(); node; node = node.Next())
    {
        if (node.Name() != L"w:num")
            continue;
        const int abstractId = IntAttribute(node.Child(L"w:abstractNumId"), L"w:val").value_or(-1);
        const auto abstract = abstracts.find(abstractId);
        if (abstract == abstracts.end())
            continue;
        Numbering& numbering = m_numbering[IntAttribute(node, L"w:numId").value_or(-1)];
        numbering.levels = abstract->second;
        int32_t listId = abstractId;
        if (ApplyLevelOverrides(node, numbering.levels) && nextOwnId < INT32_MAX)
        {
            listId = ++nextOwnId;
            AddWordList(listId, numbering.levels);
        }
        m_listOverrides.push_back({});
        m_listOverrides.back().listId = listId;
        numbering.ilfo = static_cast<int>(m_listOverrides.size());
    }
    m_converter.SetListTables(m_lists, m_listLevels, m_listOverrides);
}

CDocxReader::SectionProps CDocxReader::ReadSectionProps(const CXmlNode& sectPr)
{
    SectionProps props;
    CWordSep& sep = props.sep;
    // Without a size the paper is A4, without margins those of the editor's page.
    sep.xaPage = kA4Size.cx;
    sep.yaPage = kA4Size.cy;
    sep.dxaLeft = sep.dxaRight = kDefaultSideMargin;
    sep.dyaTop = sep.dyaBottom = kDefaultEndMargin;
    sep.dyaHdrTop = sep.dyaHdrBottom = kDefaultHeaderDistance;
    const CXmlNode size = sectPr.Child(L"w:pgSz");
    // The paper is given as it stands, landscape or not.
    if (const auto width = size.Attribute(L"w:w"))
        sep.xaPage = static_cast<uint32_t>(std::clamp(TwipsValue(*width), 0, kMaxTwips));
    if (const auto height = size.Attribute(L"w:h"))
        sep.yaPage = static_cast<uint32_t>(std::clamp(TwipsValue(*height), 0, kMaxTwips));
    sep.dmPaperReq = PaperCode(sep.xaPage, sep.yaPage);
    if (const CXmlNode cols = sectPr.Child(L"w:cols"))
    {
        sep.ccolM1 =
            static_cast<uint16_t>(std::clamp(IntAttribute(cols, L"w:num").value_or(1), 1, kMaxDocxColumns) - 1);
        sep.dxaColumns = std::clamp(IntAttribute(cols, L"w:space").value_or(720), 0, kMaxTwips / 4);
    }
    props.titlePage = OnOff(sectPr.Child(L"w:titlePg")).value_or(false);
    sep.fTitlePage = props.titlePage;
    props.continuous = sectPr.Child(L"w:type").AttributeOr(L"w:val") == L"continuous";
    for (CXmlNode node = sectPr.FirstChild(); node; node = node.Next())
    {
        const CString name = node.Name();
        const bool header = name == L"w:headerReference";
        if (!header && name != L"w:footerReference")
            continue;
        const CString type = node.AttributeOr(L"w:type", L"default");
        const size_t use = type == L"first" ? kFirstStory : type == L"even" ? kEvenStory : kDefaultStory;
        if (type != L"default" && use == kDefaultStory)
            continue;
        (header ? props.headers : props.footers)[use] = node.AttributeOr(L"r:id");
    }
    const CXmlNode margins = sectPr.Child(L"w:pgMar");
    if (!margins)
        return props;
    const auto margin = [&](std::wstring_view name, int32_t& into) {
        if (const auto value = margins.Attribute(name))
            into = std::min(std::abs(TwipsValue(*value)), kMaxTwips);
    };
    margin(L"w:left", sep.dxaLeft);
    margin(L"w:right", sep.dxaRight);
    margin(L"w:top", sep.dyaTop);
    margin(L"w:bottom", sep.dyaBottom);
    int32_t gutter = 0;
    margin(L"w:gutter", gutter);
    sep.dzaGutter = static_cast<uint32_t>(gutter);
    // A header further from the edge than the body's top stands at the top until its room is known.
    int32_t header = 0, footer = 0;
    margin(L"w:header", header);
    margin(L"w:footer", footer);
    props.bands = DocxMarginBands{sep.dyaTop, header, sep.dyaBottom, footer};
    sep.dyaHdrTop = std::min(header, sep.dyaTop);
    sep.dyaHdrBottom = std::min(footer, sep.dyaBottom);
    return props;
}

void CDocxReader::ReadSection(const CXmlNode& sectPr, DocxContent& content)
{
    const SectionProps props = ReadSectionProps(sectPr);
    content.sep = props.sep;
    content.titlePage = props.titlePage;
    m_bands = props.bands;
}

void CDocxReader::ReadBlocks(const CXmlNode& parent, DocxParagraphs& paragraphs, int depth)
{
    if (m_wrapping >= kMaxWrapping)
        return;
    const CScopedValue wrapping(m_wrapping, m_wrapping + 1);
    for (CXmlNode node = parent.FirstChild(); node; node = node.Next())
    {
        // A framed paragraph of a header or footer takes the paragraphs of its frame with it, so it is read here, where
        // its neighbours are at hand; the body is read one element at a time and has no such paragraphs.
        if (node.Name() == L"w:p" && IsFramedStoryParagraph(node, paragraphs))
            node = ReadFramedParagraphs(node, paragraphs, depth);
        else
            ReadBlock(node, paragraphs, depth);
    }
}

void CDocxReader::ReadBlock(const CXmlNode& node, DocxParagraphs& paragraphs, int depth)
{
    const CString name = node.Name();
    if (name == L"w:p")
        ReadParagraph(node, paragraphs, depth);
    else if (name == L"w:bookmarkStart" || name == L"w:bookmarkEnd")
        ReadBookmark(node, paragraphs, name == L"w:bookmarkStart");
    else if (name == L"w:tbl")
        ReadTable(node, paragraphs, depth);
    else if (name == L"w:sdt")
        ReadBlocks(node.Child(L"w:sdtContent"), paragraphs, depth);
    else if (name == L"w:customXml" || name == L"w:ins" || name == L"w:moveTo" || name == L"w:smartTag")
        ReadBlocks(node, paragraphs, depth);
    else if (name == L"mc:AlternateContent")
        ReadBlocks(node.Child(L"mc:Fallback"), paragraphs, depth);
}

std::uint16_t CDocxReader::FormatOf(const DocxRunProps& props)
{
    CWordChp chp;
    const CString face = props.font.value_or(CString());
    chp.hps = static_cast<int16_t>(std::clamp(props.size.value_or(kDefaultFontTwips) / 10, 2, kMaxHalfPoints));
    chp.fBold = props.bold.value_or(false);
    chp.fItalic = props.italic.value_or(false);
    chp.kul = static_cast<int16_t>(props.underline.value_or(WordUnderline::None));
    chp.fStrike = props.strike.value_or(false);
    chp.iss = props.superscript.value_or(false) ? 1 : props.subscript.value_or(false) ? 2 : 0;
    if (props.color)
        chp.cv = *props.color;
    const COLORREF background = props.background.value_or(kNoColor);
    // Each format is found by its key, not by walking the formats.
    std::wstring key(face.View());
    key += static_cast<wchar_t>(0); // no face holds it
    for (const unsigned value :
         {static_cast<unsigned>(chp.hps), static_cast<unsigned>(chp.cv), static_cast<unsigned>(background),
          static_cast<unsigned>(chp.fBold | chp.fItalic << 1 | chp.fStrike << 3 | chp.iss << 4 | chp.kul << 8)})
        key.append({static_cast<wchar_t>(value & 0xFFFF), static_cast<wchar_t>(value >> 16)});
    const auto [found, added] = m_formats.try_emplace(std::move(key), 0);
    if (added)
    {
        chp.ftcAscii = chp.ftcFE = chp.ftcOther = m_converter.FtcOfFace(face, FontEntryOf(face));
        if (background != kNoColor)
        {
            chp.shading = std::make_unique<CWordShd>();
            chp.shading->rgb = true;
            chp.shading->foreground = chp.shading->background = background;
        }
        found->second = static_cast<std::uint16_t>(m_converter.CharFormatIndexFromChp(chp));
    }
    return found->second;
}

CWordPap CDocxReader::ToPap(const DocxParaProps& props)
{
    CWordPap pap;
    pap.jc = props.jc.value_or(kLeftJc);
    pap.dxaLeft = props.left.value_or(0);
    pap.dxaLeft1 = props.indent.value_or(0);
    pap.dxaRight = props.right.value_or(0);
    pap.dyaBefore = props.before.value_or(0);
    pap.dyaAfter = props.after.value_or(0);
    if (props.line)
    {
        pap.dyaLine = static_cast<int16_t>(props.line->value);
        pap.fMultLinespace = props.line->multiple;
    }
    if (props.tabs)
        for (const DocxParaProps::Tab& tab : *props.tabs)
            if (pap.itbdMac < kMaxTabStops)
            {
                pap.rgdxaTab[pap.itbdMac] = static_cast<int16_t>(tab.position);
                pap.tabJc[pap.itbdMac] = tab.jc;
                pap.tabTlc[pap.itbdMac] = tab.leader;
                ++pap.itbdMac;
            }
    if (props.borders)
    {
        const std::array<CWordBrc, 4>& sides = *props.borders;
        pap.brcTop = sides[0];
        pap.brcLeft = sides[1];
        pap.brcBottom = sides[2];
        pap.brcRight = sides[3];
    }
    if (props.shading && *props.shading != kNoColor)
    {
        pap.shading = std::make_unique<CWordShd>();
        pap.shading->rgb = true;
        pap.shading->background = *props.shading;
    }
    return pap;
}

void CDocxReader::CountParagraph()
{
    CheckInputBound(++m_paragraphCount, InputBudget::kMaxParagraphs, InputBound::Paragraphs);
}

void CDocxReader::NoteStory(DocxParagraphs& paragraphs)
{
    const std::pair<const DocxParagraphs*, DocxStory> stories[] = {
        {&m_content->body, DocxStory::Body},
        {&m_content->headers, DocxStory::Header},
        {&m_content->footers, DocxStory::Footer},
        {&m_content->firstHeaders, DocxStory::FirstHeader},
        {&m_content->firstFooters, DocxStory::FirstFooter},
    };
    for (const auto& [story, kind] : stories)
    {
        if (story == &paragraphs)
        {
            m_storyParagraphs = &paragraphs;
            m_story = kind;
        }
    }
}

void CDocxReader::ReadParagraph(const CXmlNode& p, DocxParagraphs& paragraphs, int depth)
{
    const CXmlNode pPr = p.Child(L"w:pPr");
    DocxParaProps para;
    DocxRunProps run;
    ResolveParagraph(pPr, para, run);

    const bool counted = &paragraphs == &m_content->body;
    NoteStory(paragraphs);
    if (counted && para.pageBreakBefore.value_or(false) && !paragraphs.empty())
        m_pageBreaks.push_back(paragraphs.size() - 1);

    CountParagraph();
    DocxParagraph& paragraph = paragraphs.emplace_back();
    // Every paragraph that gives no properties resolves to the same ones, and shares their record.
    if (pPr)
        paragraph.SetPap(std::make_shared<CWordPap>(ToPap(para)));
    else
    {
        if (!m_plainPap)
            m_plainPap = std::make_shared<CWordPap>(ToPap(para));
        paragraph.SetPap(m_plainPap);
    }
    paragraph.endFormat = FormatOf(run);
    const CXmlNode style = pPr.Child(L"w:pStyle");
    paragraph.style = style ? style.AttributeOr(L"w:val") : m_defaultParagraphStyle;
    paragraph.contextualSpacing = para.contextualSpacing.value_or(false);
    // Paragraphs of one style that leave out the space between them, as the items of a list often do.
    if (paragraphs.size() >= 2)
        if (DocxParagraph& previous = paragraphs[paragraphs.size() - 2]; previous.style == paragraph.style)
        {
            if (previous.contextualSpacing && previous.Pap().dyaAfter != 0)
                previous.EditPap().dyaAfter = 0;
            if (paragraph.contextualSpacing && paragraph.Pap().dyaBefore != 0)
                paragraph.EditPap().dyaBefore = 0;
        }
    AddListNumber(paragraph, para, paragraph.endFormat);
    ReadRuns(p, paragraphs, run, depth);
    if (counted && pPr.Child(L"w:sectPr"))
        EndSection(paragraphs);
}

std::optional<DocxTextPlace> CDocxReader::StoryPlace(const DocxParagraphs& paragraphs) const
{
    if (&paragraphs == m_boxParagraphs && !paragraphs.empty())
        return DocxTextPlace{DocxStory::Body, paragraphs.size() - 1, paragraphs.back().text.size()};
    if (m_cell && &paragraphs == m_cell->paragraphs && !paragraphs.empty())
        return DocxTextPlace{m_cell->story, m_cell->anchor,        paragraphs.back().text.size(),
                             m_cell->cell,  paragraphs.size() - 1, m_cell->outer};
    if (&paragraphs != m_storyParagraphs || paragraphs.empty())
        return std::nullopt;
    return DocxTextPlace{m_story, paragraphs.size() - 1, paragraphs.back().text.size()};
}

DocxLinkTarget CDocxReader::HyperlinkTarget(const CXmlNode& hyperlink) const
{
    if (std::optional<CString> anchor = hyperlink.Attribute(L"w:anchor"))
        return {std::move(*anchor), true};
    const auto found = m_relationships.find(std::wstring(hyperlink.AttributeOr(L"r:id").View()));
    return found != m_relationships.end() && found->second.external ? DocxLinkTarget{found->second.address}
                                                                    : DocxLinkTarget{};
}

DocxLinkTarget FieldLinkTarget(std::wstring_view instruction)
{
    WordFieldClass found = ClassifyFieldInstruction(instruction);
    if (found.kind != WordFieldKind::Hyperlink)
        return {};
    return {std::move(found.argument), found.bookmarkLink};
}

void CDocxReader::ReadLink(const CXmlNode& node, DocxParagraphs& paragraphs, const DocxRunProps& paraRun, int depth,
                           const DocxLinkTarget& target)
{
    const std::optional<DocxTextPlace> start = StoryPlace(paragraphs);
    ReadRuns(node, paragraphs, paraRun, depth);
    AddLink(start, StoryPlace(paragraphs), target);
}

void CDocxReader::AddLink(const std::optional<DocxTextPlace>& start, const std::optional<DocxTextPlace>& end,
                          const DocxLinkTarget& target)
{
    // A link lies within one paragraph, and has text.
    if (!start || !end || !end->SameParagraph(*start) || end->unit <= start->unit || target.argument.IsEmpty())
        return;
    m_looks.links.push_back({*start, end->unit, target});
}

void CDocxReader::ReadFieldChar(const CXmlNode& fieldChar, const DocxParagraphs& paragraphs)
{
    const CString type = fieldChar.AttributeOr(L"w:fldCharType");
    if (type == L"begin")
    {
        if (m_fields.size() < kMaxWrapping)
            m_fields.emplace_back();
        else
            ++m_lostFields;
    }
    else if (m_lostFields > 0)
        m_lostFields -= type == L"end" ? 1 : 0;
    else if (m_fields.empty())
        return;
    else if (type == L"separate")
    {
        OpenField& field = m_fields.back();
        field.separated = true;
        field.start = StoryPlace(paragraphs);
        if (const wchar_t code = WordPageFieldCode(field.instruction.View()); code && !m_pageField)
        {
            field.pageField = true;
            m_pageField = PageFieldResult{code};
        }
    }
    else if (type == L"end")
    {
        const OpenField field = std::move(m_fields.back());
        m_fields.pop_back();
        if (field.pageField)
            m_pageField.reset();
        if (field.separated)
            AddLink(field.start, StoryPlace(paragraphs), FieldLinkTarget(field.instruction.View()));
    }
}

void CDocxReader::ReadBookmark(const CXmlNode& node, const DocxParagraphs& paragraphs, bool start)
{
    const std::optional<int> id = IntAttribute(node, L"w:id");
    const CString name = node.AttributeOr(L"w:name");
    if (!id || (start && name.IsEmpty()))
        return;
    if (std::optional<DocxTextPlace> place = StoryPlace(paragraphs))
        m_looks.bookmarks.push_back({*place, start ? name : CString(), *id});
    else if (&paragraphs == m_storyParagraphs || (!m_storyParagraphs && &paragraphs == &m_content->body))
        // Between paragraphs: a start stands before the next one, an end after the last.
        m_looks.bookmarks.push_back(
            {{m_story, start ? paragraphs.size() : std::max<size_t>(paragraphs.size(), 1) - 1, start ? 0 : SIZE_MAX},
             start ? name : CString(),
             *id});
}

void CDocxReader::ResolveParagraph(const CXmlNode& pPr, DocxParaProps& para, DocxRunProps& run) const
{
    para = m_defaultPara;
    run = m_defaultRun;
    // In a table cell the table style stands between the document's defaults and the paragraph's style.
    if (m_cellLook)
    {
        para.Apply(m_cellLook->para);
        run.Apply(m_cellLook->run);
    }
    // A paragraph that names no style takes the default paragraph style.
    const CXmlNode style = pPr.Child(L"w:pStyle");
    ResolveStyle(style ? style.AttributeOr(L"w:val") : m_defaultParagraphStyle, run, &para, 0);
    const DocxParaProps own = ReadParaProps(pPr);
    // The indents of a list level stand over the style's and under the paragraph's own.
    const std::optional<int> numId = own.numId ? own.numId : para.numId;
    if (const auto list = numId ? m_numbering.find(*numId) : m_numbering.end(); list != m_numbering.end())
    {
        const size_t level = std::clamp(own.level ? *own.level : para.level.value_or(0), 0, kMaxListLevel);
        if (level < list->second.levels.size())
        {
            const Level& format = list->second.levels[level];
            para.left = format.left ? format.left : para.left;
            para.indent = format.indent ? format.indent : para.indent;
        }
    }
    para.Apply(own);
}

void CDocxReader::AddListNumber(DocxParagraph& paragraph, const DocxParaProps& props, std::uint16_t numberFormat)
{
    if (!props.numId || *props.numId <= 0)
        return;
    const auto found = m_numbering.find(*props.numId);
    if (found == m_numbering.end() || found->second.levels.empty() || found->second.ilfo > INT16_MAX)
        return;
    // Numbered and counted as the Word importer numbers a list paragraph.
    CWordPap pap = paragraph.Pap();
    pap.ilfo = static_cast<int16_t>(found->second.ilfo);
    pap.ilvl = static_cast<uint8_t>(std::clamp(props.level.value_or(0), 0, kMaxListLevel));
    const std::optional<CWordConverter::ListNumber> number = m_converter.MakeListNumber(pap, numberFormat);
    if (!number || number->text.IsEmpty())
        return;
    // A numbered paragraph's first tab runs to where its text starts, as in the Word importer's lists.
    paragraph.EditPap().ilfo = pap.ilfo;
    paragraph.list = DocxParagraph::ListMark{number->level, number->itemNumber, number->listDefId};
    for (const wchar_t unit : number->text)
        paragraph.Append(
            unit, MakeCharCell(m_body.GetCharFormats(), unit, number->format, CellKind::Character, CellFlag::ListNumber)
                      .formatIndex);
}

void CDocxReader::ReadRuns(const CXmlNode& parent, DocxParagraphs& paragraphs, const DocxRunProps& paraRun, int depth)
{
    for (CXmlNode node = parent.FirstChild(); node; node = node.Next())
    {
        const CString name = node.Name();
        if (name == L"w:r")
            ReadRun(node, paragraphs, paraRun, depth);
        else if (name == L"w:hyperlink")
            ReadLink(node, paragraphs, paraRun, depth, HyperlinkTarget(node));
        else if (name == L"w:fldSimple")
        {
            const CString instruction = node.AttributeOr(L"w:instr");
            const wchar_t code = WordPageFieldCode(instruction.View());
            const CScopedValue pageField(m_pageField,
                                         code && !m_pageField ? std::optional(PageFieldResult{code}) : m_pageField);
            ReadLink(node, paragraphs, paraRun, depth, FieldLinkTarget(instruction.View()));
        }
        else if (name == L"w:bookmarkStart" || name == L"w:bookmarkEnd")
            ReadBookmark(node, paragraphs, name == L"w:bookmarkStart");
        else if (name == L"w:ins" || name == L"w:moveTo" || name == L"w:smartTag" || name == L"w:customXml")
            ReadRuns(node, paragraphs, paraRun, depth);
        else if (name == L"w:sdt")
            ReadRuns(node.Child(L"w:sdtContent"), paragraphs, paraRun, depth);
        else if (name == L"mc:AlternateContent")
            ReadRuns(node.Child(L"mc:Fallback"), paragraphs, paraRun, depth);
    }
}

void CDocxReader::ReadRun(const CXmlNode& r, DocxParagraphs& paragraphs, const DocxRunProps& paraRun, int depth)
{
    const CXmlNode rPr = r.Child(L"w:rPr");
    DocxRunProps run = paraRun;
    ResolveStyle(rPr.Child(L"w:rStyle").AttributeOr(L"w:val"), run, nullptr, 0);
    run.Apply(ReadRunProps(rPr));
    if (const CXmlNode fonts = rPr.Child(L"w:rFonts"))
        if (CString face = ThemeFont(fonts); !face.IsEmpty())
            run.font = face;
    const std::uint16_t format = FormatOf(run);
    // Capitals change the text shown, as in the Word importer; the format keeps no trace of them.
    const CScopedValue capitals(m_capitals, run.capitals.value_or(false));
    for (CXmlNode node = r.FirstChild(); node; node = node.Next())
        ReadRunContent(node, paragraphs, format, depth);
}

std::optional<CDocxRunText> CDocxReader::RunTextOf(const CXmlNode& node)
{
    const CString name = node.Name();
    CDocxRunText run;
    if (name == L"w:t")
    {
        run.text = node.Text();
        for (wchar_t& unit : run.text)
            unit = unit < L' ' ? L' ' : unit;
    }
    else if (name == L"w:tab" || name == L"w:ptab")
        run.text = CString(kTabCode, 1);
    else if ((name == L"w:br" && node.AttributeOr(L"w:type") != L"page") || name == L"w:cr")
        run.text = CString(kLineBreakCode, 1);
    else if (name == L"w:noBreakHyphen")
        run.text = L"-";
    else if (name == L"w:sym")
    {
        const std::optional<CString> code = node.Attribute(L"w:char");
        if (!code || code->GetLength() > 4)
            return std::nullopt;
        run.text = CString(static_cast<wchar_t>(std::wcstoul(code->c_str(), nullptr, 16)), 1);
    }
    else
        return std::nullopt;
    return run;
}

void CDocxReader::AppendRunText(DocxParagraph& paragraph, const CDocxRunText& run, std::uint16_t format) const
{
    const std::uint16_t own = run.formatIndex == kNoRunFormat ? format : static_cast<std::uint16_t>(run.formatIndex);
    CString text = run.text;
    if (const int length = text.GetLength(); m_capitals && length > 0)
    {
        CharUpperBuffW(text.GetBuffer(length), static_cast<DWORD>(length));
        text.ReleaseBuffer(length);
    }
    for (const wchar_t unit : text)
        paragraph.Append(unit, own);
}

void CDocxReader::ReadRunContent(const CXmlNode& node, DocxParagraphs& paragraphs, std::uint16_t shape, int depth)
{
    const CString name = node.Name();
    DocxParagraph& paragraph = paragraphs.back();
    if (name == L"w:t" && m_pageField)
    {
        // The result that the file holds is the number of the page where it was last laid out: it becomes one cell
        // that the layout fills in. Where no place can be found again, the text stays.
        if (m_pageField->placed)
            return;
        if (const std::optional<DocxTextPlace> place = StoryPlace(paragraphs))
        {
            m_looks.pageFields.push_back({*place, m_pageField->code});
            paragraph.Append(L'1', shape);
            m_pageField->placed = true;
            return;
        }
    }
    if (const std::optional<CDocxRunText> run = RunTextOf(node))
        AppendRunText(paragraph, *run, shape);
    else if (name == L"w:br")
    {
        // The text after a page break is a paragraph of its own on the next page.
        if (&paragraphs == &m_content->body)
            m_pageBreaks.push_back(paragraphs.size() - 1);
        CountParagraph();
        DocxParagraph next;
        next.SetPap(paragraph.SharedPap());
        next.endFormat = ParagraphEndFormat(m_body.GetCharFormats(), paragraph);
        paragraphs.push_back(std::move(next));
    }
    else if (name == L"w:footnoteReference" || name == L"w:endnoteReference")
        AddNoteReference(node, paragraphs, shape, name == L"w:footnoteReference");
    else if ((name == L"w:footnoteRef" || name == L"w:endnoteRef") && m_noteText)
    {
        const CCharCell marker = m_converter.MakeNoteMarker(m_noteText->kind, m_noteText->number, shape, 0);
        paragraph.Append(static_cast<wchar_t>(marker.code), marker.formatIndex);
    }
    else if (name == L"w:fldChar")
        ReadFieldChar(node, paragraphs);
    else if (name == L"w:instrText")
    {
        if (!m_fields.empty() && !m_fields.back().separated)
            m_fields.back().instruction += node.Text().View();
    }
    else if (name == L"w:drawing")
        AddFrames(m_builder.ParseDrawing(node), paragraphs);
    else if (name == L"w:pict" || name == L"w:object")
        AddFrames(m_builder.ParseVmlContainer(node), paragraphs);
    else if (name == L"mc:AlternateContent")
        for (CXmlNode child = node.Child(L"mc:Fallback").FirstChild(); child; child = child.Next())
            ReadRunContent(child, paragraphs, shape, depth);
}

void CDocxReader::ReadTable(const CXmlNode& tbl, DocxParagraphs& paragraphs, int depth)
{
    if (depth >= kMaxDocxNesting)
        return;
    std::vector<int> grid;
    for (CXmlNode column = tbl.Child(L"w:tblGrid").FirstChild(); column; column = column.Next())
        if (column.Name() == L"w:gridCol")
            grid.push_back(std::max(TwipsValue(column.AttributeOr(L"w:w")), 0));

    DocxTable table;
    // Only the cells of a table in a story's paragraphs are found again once the text is built; a table may begin
    // its story.
    NoteStory(paragraphs);
    // The place of the paragraph that anchors the table: in the story, or in a cell of a table found again.
    std::optional<DocxTextPlace> anchor;
    if (&paragraphs == m_storyParagraphs && !m_cell)
        anchor = DocxTextPlace{m_story, paragraphs.size()};
    else if (m_cell && &paragraphs == m_cell->paragraphs)
    {
        anchor = DocxTextPlace{m_cell->story, m_cell->anchor, 0, -1, 0, m_cell->outer};
        anchor->outer.push_back({m_cell->cell, paragraphs.size()});
    }
    // The cell that a vertical merge continues, by grid column.
    std::unordered_map<int, size_t> mergeStarts;
    int row = 0;
    std::vector<CXmlNode> rows;
    CollectChildren(tbl, L"w:tr", rows);
    const CXmlNode tblPr = tbl.Child(L"w:tblPr");
    const TableStyleLook style = ResolveTableStyle(tblPr.Child(L"w:tblStyle").AttributeOr(L"w:val"));
    for (const CXmlNode& tr : rows)
    {
        const CXmlNode trHeight = tr.Child(L"w:trPr").Child(L"w:trHeight");
        const int height = std::min(std::abs(TwipsValue(trHeight.AttributeOr(L"w:val"))), kMaxTwips);
        table.rowHeights.push_back(trHeight.AttributeOr(L"w:hRule") == L"exact" ? -height : height);
        // A row may leave grid columns empty before its first cell; its cells stand in the columns after them.
        int column = std::clamp(IntAttribute(tr.Child(L"w:trPr").Child(L"w:gridBefore"), L"w:val").value_or(0), 0,
                                kMaxSkippedGridColumns);
        std::vector<CXmlNode> cells;
        CollectChildren(tr, L"w:tc", cells);
        for (const CXmlNode& tc : cells)
        {
            const CXmlNode tcPr = tc.Child(L"w:tcPr");
            const int span = std::clamp(IntAttribute(tcPr.Child(L"w:gridSpan"), L"w:val").value_or(1), 1, 64);
            const CXmlNode merge = tcPr.Child(L"w:vMerge");
            const bool continues = merge && merge.AttributeOr(L"w:val") != L"restart";
            const auto start = mergeStarts.find(column);
            if (continues && start != mergeStarts.end() &&
                table.cells[start->second].row + table.cells[start->second].rowSpan == row)
            {
                DocxCell& above = table.cells[start->second];
                ++above.rowSpan;
                above.height += height;
                column += span;
                continue;
            }
            DocxCell& cell = table.cells.emplace_back();
            cell.row = row;
            cell.column = column;
            cell.columnSpan = span;
            for (int at = column; at < column + span; ++at)
                cell.width += at < static_cast<int>(grid.size()) ? grid[at] : 0;
            // The grid governs the columns; a cell's preferred width counts only where the grid gives none.
            if (const auto width = tcPr.Child(L"w:tcW").Attribute(L"w:w");
                cell.width == 0 && width && tcPr.Child(L"w:tcW").AttributeOr(L"w:type") == L"dxa")
                cell.width = std::max(TwipsValue(*width), 0);
            cell.height = height;
            if (const CString align = tcPr.Child(L"w:vAlign").AttributeOr(L"w:val"); align == L"center")
                cell.verticalAlign = kCentreCellAlign;
            else if (align == L"bottom")
                cell.verticalAlign = kBottomCellAlign;
            cell.padding = ReadCellMargins(tcPr.Child(L"w:tcMar"), kNoCellPadding);
            // The cell's own borders and fill stand over those its table style gives its row and column.
            const TableCellLook look = CellLook(style, tblPr.Child(L"w:tblLook"), row, static_cast<int>(rows.size()),
                                                column, column + span, static_cast<int>(grid.size()));
            const DocxBorderSet own = ReadBorderSet(tcPr.Child(L"w:tcBorders"));
            for (size_t side = 0; side < cell.borders.size(); ++side)
                cell.borders[side] = own[side] ? *own[side] : look.borders[side].value_or(CWordBrc());
            const CXmlNode shd = tcPr.Child(L"w:shd");
            if (const COLORREF fill = shd ? ShadingColor(shd) : look.shading.value_or(kNoColor); fill != kNoColor)
            {
                CWordShd& shading = cell.shading.emplace();
                shading.rgb = true;
                shading.background = fill;
            }
            {
                const CScopedValue textLook(m_cellLook, &look);
                // A cell whose table is not found again (in a text box) reads as before: its places are none.
                std::optional<CellContext> context;
                if (anchor)
                    context = CellContext{&cell.paragraphs, anchor->story, anchor->paragraph,
                                          static_cast<int>(table.cells.size() - 1), anchor->outer};
                const CScopedValue scope(m_cell, context);
                ReadBlocks(tc, cell.paragraphs, depth + 1);
            }
            if (merge)
                mergeStarts[column] = table.cells.size() - 1;
            else
                mergeStarts.erase(column);
            column += span;
        }
        ++row;
    }
    if (table.cells.empty())
        return;
    // The table's own cell margins stand over its style's, side by side.
    const std::array<int32_t, 4> margins = ReadCellMargins(tblPr.Child(L"w:tblCellMar"), kNoCellPadding);
    for (size_t side = 0; side < margins.size(); ++side)
    {
        const int32_t margin = margins[side] != kNoCellPadding ? margins[side] : style.margins[side];
        table.padding[side] = margin != kNoCellPadding ? margin : 0;
    }
    const DocxBorderSet borders = TableBorders(tblPr);
    for (size_t edge = 0; edge < kEdgeCount; ++edge)
        table.borders[edge] = borders[edge].value_or(CWordBrc());
    paragraphs.emplace_back().tables.push_back(std::move(table));
}

bool CDocxReader::InBodyText(const DocxParagraphs& paragraphs) const
{
    if (m_noteText || &paragraphs == m_boxParagraphs)
        return false;
    return &paragraphs == &m_content->body ||
           (m_cell && &paragraphs == m_cell->paragraphs && m_cell->story == DocxStory::Body);
}

void CDocxReader::AddNoteReference(const CXmlNode& reference, DocxParagraphs& paragraphs, std::uint16_t format,
                                   bool footnote)
{
    const std::optional<CString> id = reference.Attribute(L"w:id");
    if (!id || !InBodyText(paragraphs))
        return;
    std::unordered_map<std::wstring, int>& numbers = footnote ? m_footnoteNumbers : m_endnoteNumbers;
    if (numbers.size() >= kMaxNotesOfKind)
        return;
    const auto [entry, added] = numbers.try_emplace(std::wstring(id->View()), static_cast<int>(numbers.size()) + 1);
    if (!added)
        return; // a note has one reference
    const CCharCell marker =
        m_converter.MakeNoteMarker(footnote ? CellFlag::FootnoteRef : CellFlag::EndnoteRef, entry->second, format,
                                   footnote ? m_footnoteFormat : m_endnoteFormat);
    paragraphs.back().Append(static_cast<wchar_t>(marker.code), marker.formatIndex);
}

void CDocxReader::ReadNotes(bool footnotes, DocxParagraphs& into)
{
    const std::unordered_map<std::wstring, int>& numbers = footnotes ? m_footnoteNumbers : m_endnoteNumbers;
    if (numbers.empty())
        return;
    const CellFlag kind = footnotes ? CellFlag::FootnoteNumber : CellFlag::EndnoteNumber;
    std::vector<DocxParagraphs> notes(numbers.size());
    const CString part = PartOfType(footnotes ? L"/footnotes" : L"/endnotes");
    if (const std::optional<CXmlPart> xml = ParseOptionalPart(part))
    {
        // Pictures of the notes are found through the part's own relationships.
        const DocxRelationships bodyRelationships = std::exchange(m_relationships, ReadRelationships(part));
        const CScopeGuard restore([&] { m_relationships = bodyRelationships; });
        const std::wstring_view element = footnotes ? L"w:footnote" : L"w:endnote";
        for (CXmlNode node = xml->Root().FirstChild(); node; node = node.Next())
        {
            // The separator and continuation notes are the rules above the notes, which the layout draws itself.
            if (node.Name() != element || node.AttributeOr(L"w:type", L"normal") != L"normal")
                continue;
            const auto found = numbers.find(std::wstring(node.AttributeOr(L"w:id").View()));
            if (found == numbers.end() || !notes[found->second - 1].empty())
                continue;
            const CScopedValue note(m_noteText, std::optional(NoteText{kind, found->second}));
            ReadBlocks(node, notes[found->second - 1], 0);
        }
    }
    for (size_t index = 0; index < notes.size(); ++index)
    {
        const int number = static_cast<int>(index) + 1;
        // A note that its part lacks still has its number, so that its reference leads somewhere.
        if (notes[index].empty())
        {
            DocxParagraph& empty = notes[index].emplace_back();
            empty.endFormat = FormatOf(m_defaultRun);
            const CCharCell marker = m_converter.MakeNoteMarker(kind, number, empty.endFormat, 0);
            empty.Append(static_cast<wchar_t>(marker.code), marker.formatIndex);
        }
        for (DocxParagraph& paragraph : notes[index])
        {
            paragraph.note = number;
            into.push_back(std::move(paragraph));
        }
    }
}

DocxBorderSet CDocxReader::TableBorders(const CXmlNode& tblPr) const
{
    // The table style's borders, along its based-on chain from the root, then the table's own.
    std::vector<const Style*> chain;
    CString id = tblPr.Child(L"w:tblStyle").AttributeOr(L"w:val");
    for (int depth = 0; depth < kMaxStyleChain && !id.IsEmpty(); ++depth)
    {
        const auto found = m_styles.find(std::wstring(id.View()));
        if (found == m_styles.end())
            break;
        chain.push_back(&found->second);
        id = found->second.basedOn;
    }
    DocxBorderSet borders;
    const auto take = [&borders](const DocxBorderSet& over) {
        for (size_t edge = 0; edge < kEdgeCount; ++edge)
            if (over[edge])
                borders[edge] = over[edge];
    };
    for (auto style = chain.rbegin(); style != chain.rend(); ++style)
        take((*style)->tableBorders);
    take(ReadBorderSet(tblPr.Child(L"w:tblBorders")));
    return borders;
}

std::optional<ByteVector> CDocxReader::ReadRelatedPart(const CString& id) const
{
    const auto relationship = m_relationships.find(std::wstring(id.View()));
    // An external target is never fetched.
    if (relationship == m_relationships.end() || relationship->second.external)
        return std::nullopt;
    return m_package.ReadPart(relationship->second.target.View());
}

void CDocxReader::ReadHeaderFooter(const CXmlNode& sectPr, DocxContent& content)
{
    for (CXmlNode node = sectPr.FirstChild(); node; node = node.Next())
    {
        const CString name = node.Name();
        const bool header = name == L"w:headerReference";
        if (!header && name != L"w:footerReference")
            continue;
        // A first-page story counts only where the section asks for a title page; even pages are not read.
        const CString type = node.AttributeOr(L"w:type", L"default");
        DocxParagraphs* story = type == L"default" ? (header ? &content.headers : &content.footers)
                                : type == L"first" && content.titlePage
                                    ? (header ? &content.firstHeaders : &content.firstFooters)
                                    : nullptr;
        if (!story)
            continue;
        const auto relationship = m_relationships.find(std::wstring(node.AttributeOr(L"r:id").View()));
        if (relationship == m_relationships.end() || relationship->second.external)
            continue;
        const std::optional<CXmlPart> part = ParseOptionalPart(relationship->second.target);
        if (!part)
            continue;
        // Pictures of the header are found through its own relationships.
        const DocxRelationships bodyRelationships =
            std::exchange(m_relationships, ReadRelationships(relationship->second.target));
        ReadBlocks(part->Root(), *story, 0);
        m_relationships = bodyRelationships;
    }
}

void CDocxReader::AddFrames(std::vector<DocxPlacedFrame> frames, DocxParagraphs& paragraphs)
{
    // A drawing in the line of a text box paragraph stands in that line, inside its box; a floating one stands in
    // the story.
    const bool inBox = &paragraphs == m_boxParagraphs;
    if (inBox && m_boxFrames && !paragraphs.empty())
        for (DocxPlacedFrame& placed : frames)
            if (placed.frame && !placed.floating)
                m_boxFrames->push_back(
                    {DocxTextPlace{DocxStory::Body, paragraphs.size() - 1, paragraphs.back().text.size()},
                     std::move(placed)});
    std::erase_if(frames, [](const DocxPlacedFrame& placed) { return !placed.frame; });
    std::optional<DocxTextPlace> place = inBox ? std::nullopt : StoryPlace(paragraphs);
    if (!place)
    {
        const DocxParagraphs* story = m_storyParagraphs ? m_storyParagraphs : &m_content->body;
        place = DocxTextPlace{m_storyParagraphs ? m_story : DocxStory::Body, story->empty() ? 0 : story->size() - 1,
                              SIZE_MAX};
    }
    for (DocxPlacedFrame& placed : frames)
        m_frames.push_back({*place, std::move(placed)});
}

void CDocxReader::ReadBoxParagraph(const CXmlNode& p, DocxParagraphs& paragraphs, DocxTextLooks& looks)
{
    const CScopedValue box(m_boxParagraphs, &paragraphs);
    std::swap(looks, m_looks);
    try
    {
        ReadParagraph(p, paragraphs, m_depth);
    }
    catch (...)
    {
        std::swap(looks, m_looks);
        throw;
    }
    std::swap(looks, m_looks);
}

void CDocxReader::ParseParagraph(const CXmlNode& p, CLineList& lines)
{
    if (m_depth >= kMaxDocxNesting)
        return;
    const CScopedValue depth(m_depth, m_depth + 1);
    DocxParagraphs paragraphs;
    // The looks of the paragraph's text are found in its own lines, as soon as they are made.
    DocxTextLooks looks;
    std::vector<DocxAnchoredFrame> frames;
    {
        const CScopedValue boxFrames(m_boxFrames, &frames);
        ReadBoxParagraph(p, paragraphs, looks);
    }
    std::vector<CLine*> made;
    CDocxTextBuilder builder(m_body, m_converter);
    for (const DocxParagraph& paragraph : paragraphs)
    {
        std::unique_ptr<CLine> line = builder.MakeLine(paragraph);
        line->SetFlag(LineFlag::NeedsLayout);
        made.push_back(lines.AddTail(std::move(line)));
    }
    FinishDocxLines(m_body, made, looks, &frames);
}

bool CDocxReader::IsFramedStoryParagraph(const CXmlNode& p, DocxParagraphs& paragraphs)
{
    const CXmlNode frame = p.Child(L"w:pPr").Child(L"w:framePr");
    if (!frame || frame.Attribute(L"w:dropCap") || m_depth >= kMaxDocxNesting)
        return false;
    NoteStory(paragraphs);
    return &paragraphs == m_storyParagraphs && m_story != DocxStory::Body && !m_cell && !m_boxParagraphs;
}

CXmlNode CDocxReader::ReadFramedParagraphs(const CXmlNode& p, DocxParagraphs& paragraphs, int depth)
{
    const CXmlNode properties = p.Child(L"w:pPr").Child(L"w:framePr");
    const auto sameFrame = [&](const CXmlNode& node) {
        const CXmlNode other = node.Child(L"w:pPr").Child(L"w:framePr");
        for (const wchar_t* attribute : {L"w:w", L"w:h", L"w:x", L"w:y", L"w:xAlign", L"w:yAlign", L"w:hAnchor",
                                         L"w:vAnchor", L"w:wrap", L"w:hRule"})
            if (other.AttributeOr(attribute) != properties.AttributeOr(attribute))
                return false;
        return true;
    };
    DocxParagraphs framed;
    DocxTextLooks looks;
    CXmlNode last = p;
    {
        const CScopedValue nested(m_depth, m_depth + 1);
        for (CXmlNode node = p;
             node && node.Name() == L"w:p" && node.Child(L"w:pPr").Child(L"w:framePr") && sameFrame(node);
             node = node.Next())
        {
            ReadBoxParagraph(node, framed, looks);
            last = node;
        }
    }
    DocxPlacedFrame placed = FramedParagraphsFrame(properties, framed, looks);
    if (!placed.frame)
        return last;

    // The frame stands beside the paragraph that follows it, and is anchored at its start.
    const CXmlNode next = last.Next();
    if (next && next.Name() == L"w:p" && !IsFramedStoryParagraph(next, paragraphs))
    {
        const size_t index = paragraphs.size();
        ReadParagraph(next, paragraphs, depth);
        if (index < paragraphs.size())
        {
            m_frames.push_back({DocxTextPlace{m_story, index, 0}, std::move(placed)});
            return next;
        }
    }
    std::vector<DocxPlacedFrame> frames;
    frames.push_back(std::move(placed));
    AddFrames(std::move(frames), paragraphs);
    return last;
}

CSize CDocxReader::FramedParagraphsSize(const CXmlNode& properties, const DocxParagraphs& framed)
{
    // Sized as the file asks, or to its text: the text's width as the header estimate takes it, its depth likewise.
    constexpr int kNarrowestFrame = 300;
    int64_t widest = 0;
    const CCharFormatTable& formats = m_body.GetCharFormats();
    for (const DocxParagraph& paragraph : framed)
    {
        int64_t width = 0;
        for (size_t unit = 0; unit < paragraph.text.size(); ++unit)
        {
            const int size =
                formats.GetAt(unit < paragraph.formats.size() ? paragraph.formats[unit] : paragraph.LastFormat())
                    .GetLargerSize();
            width = paragraph.text[unit] == kLineBreakCode
                        ? 0
                        : width + (paragraph.text[unit] >= kFirstWideCode ? size : size * kNarrowWidthPercent / 100);
            widest = std::max(widest, width);
        }
    }
    const int givenWidth = std::clamp(TwipsValue(properties.AttributeOr(L"w:w")), 0, kMaxTwips);
    const int width =
        givenWidth > 0 ? givenWidth : static_cast<int>(std::clamp<int64_t>(widest, kNarrowestFrame, kMaxTwips));
    CWordSep measure;
    measure.xaPage = width;
    measure.dxaLeft = measure.dxaRight = 0;
    const int textDepth = static_cast<int>(std::clamp<int64_t>(
        EstimateDepth(measure, framed, 0, framed.size(), m_story, kNarrowWidthPercent), 1, kMaxTwips));
    const int givenHeight = std::clamp(TwipsValue(properties.AttributeOr(L"w:h")), 0, kMaxTwips);
    const CString rule = properties.AttributeOr(L"w:hRule");
    const int height = givenHeight > 0 && rule == L"exact"     ? givenHeight
                       : givenHeight > 0 && rule == L"atLeast" ? std::max(givenHeight, textDepth)
                                                               : textDepth;
    return CSize(width, height);
}

DocxPlacedFrame CDocxReader::FramedParagraphsFrame(const CXmlNode& properties, const DocxParagraphs& framed,
                                                   const DocxTextLooks& looks)
{
    auto lines = std::make_unique<CLineList>();
    std::vector<CLine*> made;
    CDocxTextBuilder builder(m_body, m_converter);
    for (const DocxParagraph& paragraph : framed)
    {
        std::unique_ptr<CLine> line = builder.MakeLine(paragraph);
        line->SetFlag(LineFlag::NeedsLayout);
        made.push_back(lines->AddTail(std::move(line)));
    }
    FinishDocxLines(m_body, made, looks);
    DocxPlacedFrame placed;
    if (lines->IsEmpty())
        return placed;
    placed.frame =
        m_converter.CreateFrame(CFrameType::TextBox, CRect(CPoint(), FramedParagraphsSize(properties, framed)),
                                FramePlacement::Floating, false);
    if (!placed.frame)
        return placed;
    CFrame& frame = *placed.frame;
    frame.SetLines(std::move(lines));
    frame.SetInsets(CRect());
    const CString wrap = properties.AttributeOr(L"w:wrap");
    frame.SetWrapMode(wrap == L"none"        ? WrapMode::None
                      : wrap == L"notBeside" ? WrapMode::TopAndBottom
                                             : WrapMode::Around);
    const int beside = std::clamp(TwipsValue(properties.AttributeOr(L"w:hSpace")), 0, kMaxTwips);
    const int above = std::clamp(TwipsValue(properties.AttributeOr(L"w:vSpace")), 0, kMaxTwips);
    frame.SetMargins(CRect(beside, above, beside, above));
    placed.floating = true;
    // A frame is placed from the page unless it names the margin or (vertically) the text.
    const CString across = properties.AttributeOr(L"w:hAnchor");
    const CString down = properties.AttributeOr(L"w:vAnchor");
    placed.horizontal = across == L"margin" || across == L"text" ? DocxPlaceBase::Margin : DocxPlaceBase::Page;
    placed.vertical = down == L"margin" ? DocxPlaceBase::Margin
                      : down == L"text" ? DocxPlaceBase::Paragraph
                                        : DocxPlaceBase::Page;
    placed.offset = CPoint(TwipsValue(properties.AttributeOr(L"w:x")), TwipsValue(properties.AttributeOr(L"w:y")));
    placed.horizontalAlign = AlignOf(properties.AttributeOr(L"w:xAlign"));
    placed.verticalAlign = AlignOf(properties.AttributeOr(L"w:yAlign"));
    frame.SetRect(CRect(placed.offset, frame.GetRect().Size()));
    return placed;
}
