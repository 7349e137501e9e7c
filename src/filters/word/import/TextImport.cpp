// The walk over the text of a Word document: pieces, runs, characters, lines and paragraph ends.

#include "filters/word/import/WordConverter.h"

#include "filters/word/import/CollectedText.h"
#include "filters/word/import/WordLinks.h"
#include "filters/word/import/WordText.h"
#include "filters/word/records/WordUnits.h"
#include "framework/core/CodePage.h"
#include "framework/core/ScopeGuard.h"
#include "framework/gdi/DC.h"
#include "framework/window/CommonControls.h"
#include "model/DocBody.h"
#include "model/field/Bookmark.h"
#include "model/frame/Frame.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"

namespace
{
using namespace WordChar;
constexpr wchar_t kFirstSymbolFontCode = 0xF000;
constexpr wchar_t kLastSymbolFontCode = 0xF0FF;

// The progress bar moves in this many steps.
constexpr int kProgressSteps = 100;
constexpr UINT kCodePageOfEightBitText = kCodePageWestern;
// The border width of a paragraph that has none.
constexpr int kNoBorderWidthHundredths = 20;

bool IsWideIdeograph(wchar_t code)
{
    return (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0x4E00 && code <= 0x9FAF);
}

bool IsFillerSpace(wchar_t code)
{
    return code == 0xA0 || code == 0xD920 || code == 0xF06C || code == 0xFFA0;
}

// Quotes and dashes that 8-bit text gives, and the signs that want the Latin font.
bool TakesLatinFont(wchar_t code)
{
    switch (code)
    {
    case 0x2018:
    case 0x2019:
    case 0x201C:
    case 0x201D:
    case 0x2013:
    case 0x2014:
    case 0xA9:
    case 0xAE: return true;
    default: return false;
    }
}

bool EndsWithParagraph(const CLine& line)
{
    const CCharCell* last = line.GetLastCell();
    return last && last->code == kParagraphEndCode;
}
} // namespace

struct CWordConverter::MeasureContext
{
    CClientDC dc;
    CFont font;
    std::optional<CScopedSelect> selection;
    std::unordered_map<uint64_t, int> widths; // by font slot, format and code
};

CWordConverter::CWordConverter(CDocBody& body, CWordPropertySet& properties)
    : CWordFormatMapper(body, properties), m_measure(std::make_unique<MeasureContext>())
{
}

CWordConverter::~CWordConverter() = default;

int CWordConverter::GetCurrentPageNumber()
{
    return m_currentPage ? m_currentPage->GetNumber() : 0;
}

bool CWordConverter::Import(CTavoWordDoc& document)
{
    if (!m_parser)
        return false;
    m_document = &document;
    if (m_progress)
    {
        int total = 0;
        for (int story = 0; story < static_cast<int>(WordStory::HeaderTextBoxes); ++story)
            total += std::max(0, m_parser->GetStoryLength(static_cast<WordStory>(story)));
        m_progress->SendMessage(PBM_SETRANGE32, 0, total);
        m_progressStep = std::max(1, total / kProgressSteps);
    }
    SetDocumentOptions();
    if (!ImportFonts())
        return false;
    ImportStyles();
    AddPage(false);
    AddPage(true);
    // A text whose walk stopped early is not the document.
    if (!ImportText())
        return false;
    ImportHeadersAndFooters();
    // No pass finishes the pages afterwards: each page took the bottom margin and body frames of its own section
    // when it was made, where one pass would give every page the last section's; and the engine places the pages in
    // the view, and sizes the view, when it lays the opened document out.
    return true;
}

CLineList& CWordConverter::CurrentLineList()
{
    if (m_table)
        return *m_table->current;
    if (m_framed)
        return *m_framed->lines;
    return m_currentFrame->EnsureLines();
}

std::vector<wchar_t> CWordConverter::ReadChars(uint32_t fc, int count, bool unicode) const
{
    const size_t bytesPerChar = unicode ? 2 : 1;
    const ByteVector bytes = m_parser->ReadMain(fc, static_cast<size_t>(std::max(count, 0)) * bytesPerChar);
    std::vector<wchar_t> codes;
    if (unicode)
    {
        codes.reserve(bytes.size() / 2);
        for (size_t at = 0; at + 1 < bytes.size(); at += 2)
            codes.push_back(static_cast<wchar_t>(bytes[at] | bytes[at + 1] << 8));
        return codes;
    }
    // 8-bit pieces hold Windows-1252; the control codes below 0x80 are the same in it.
    const CString text = DecodeText(AsChars(bytes), kCodePageOfEightBitText);
    if (static_cast<size_t>(text.GetLength()) == bytes.size())
        return {text.begin(), text.end()};
    const CString latin = FromLatin1(AsChars(bytes));
    return {latin.begin(), latin.end()};
}

std::pair<CWordConverter::StoryPlace, int32_t> CWordConverter::LocateCp(int32_t cp) const
{
    int32_t end = 0;
    for (int story = 0; story <= static_cast<int>(WordStory::HeaderTextBoxes); ++story)
    {
        end += std::max(0, m_parser->GetStoryLength(static_cast<WordStory>(story)));
        if (cp < end)
            return {static_cast<StoryPlace>(story), end};
    }
    return {StoryPlace::Beyond, INT32_MAX};
}

bool CWordConverter::ImportText()
{
    m_bookmarkOrder.resize(m_parser->bookmarkStarts.size());
    std::iota(m_bookmarkOrder.begin(), m_bookmarkOrder.end(), size_t{0});
    std::ranges::stable_sort(m_bookmarkOrder, {}, [&](size_t i) { return m_parser->bookmarkStarts[i]; });
    const int pieceCount =
        std::min(static_cast<int>(m_parser->pieceCps.size()) - 1, static_cast<int>(m_parser->pieces.size()));
    for (int piece = 0; piece < pieceCount; ++piece)
    {
        if (!ImportPiece(piece))
            return false;
    }
    FollowTableDepth(0);
    if (m_framed)
        FinishFramedParagraphs();
    CloseBookmarks();
    return true;
}

int CWordConverter::StretchLength(int32_t cp, uint32_t fc, int pieceIndex, int remaining, int bytesPerChar)
{
    const int32_t paragraphEnd = m_parser->FindParagraphRun(static_cast<int32_t>(fc), pieceIndex);
    // Known only where the paragraph ends within this stretch's piece.
    const bool endsHere = paragraphEnd != kNoRun && static_cast<uint32_t>(paragraphEnd) > fc &&
                          static_cast<uint32_t>(paragraphEnd) - fc <= static_cast<uint32_t>(remaining) * bytesPerChar;
    m_paragraphRunEnd =
        endsHere ? cp + static_cast<int32_t>((static_cast<uint32_t>(paragraphEnd) - fc) / bytesPerChar) : -1;
    if (m_paragraphStart)
    {
        {
            // The piece that holds the mark gives its modifier too.
            const CScopedValue piece(m_parser->currentPiece,
                                     m_parser->FindParagraphMark(static_cast<int32_t>(fc), pieceIndex));
            m_parser->ApplyParagraphRun(false);
        }
        m_paraFormat = m_parser->ApplyParagraphRun(true);
        const bool tableText = IsTableParagraph();
        // A table ends the positioned paragraphs before it and is imported on its own: the frame is sized from its
        // lines, which a table would not give, and a table whose rows carry a place floats there by itself.
        if (tableText && m_framed)
            FinishFramedParagraphs();
        FollowTableDepth(tableText ? std::max<int>(m_properties.pap.itap, 1) : 0);
        if (!m_table)
            FollowPositionedParagraphs();
        if (m_properties.pap.fPageBreakBefore)
            BreakPageBeforeParagraph();
    }
    if (paragraphEnd == kNoRun || static_cast<uint32_t>(paragraphEnd) <= fc)
        return remaining;
    const uint32_t length = (static_cast<uint32_t>(paragraphEnd) - fc) / static_cast<uint32_t>(bytesPerChar);
    return static_cast<int>(std::clamp<uint32_t>(length, 1, static_cast<uint32_t>(remaining)));
}

bool CWordConverter::ImportPiece(int pieceIndex)
{
    return ImportPieceRange(pieceIndex, m_parser->pieceCps[pieceIndex], m_parser->pieceCps[pieceIndex + 1], true);
}

bool CWordConverter::ImportPieceRange(int pieceIndex, int32_t from, int32_t to, bool byStory)
{
    const CWordPcd& piece = m_parser->pieces[pieceIndex];
    const int32_t first = m_parser->pieceCps[pieceIndex];
    const int32_t limit = std::min(m_parser->pieceCps[pieceIndex + 1], to);
    const bool unicode = !piece.IsCompressed();
    const int bytesPerChar = unicode ? 2 : 1;
    m_parser->currentPiece = pieceIndex;
    int32_t cp = std::max(from, first);
    while (cp < limit)
    {
        auto [place, storyEnd] = LocateCp(cp);
        if (!byStory)
            storyEnd = limit;
        const int32_t stretchLimit = std::min(limit, storyEnd);
        if (byStory && !EnterStory(place, cp))
        {
            // Read elsewhere, or not at all.
            cp = stretchLimit;
            continue;
        }
        const uint32_t fc = piece.GetTextOffset() + static_cast<uint32_t>(cp - first) * bytesPerChar;
        const int count = StretchLength(cp, fc, pieceIndex, stretchLimit - cp, bytesPerChar);
        const std::vector<wchar_t> codes = ReadChars(fc, count, unicode);
        if (codes.empty())
            return false;
        const bool lastOfStory =
            byStory && cp + 1 == storyEnd && (place == StoryPlace::Footnotes || place == StoryPlace::Endnotes);
        if (!lastOfStory && !ImportRun(cp, fc, unicode, codes))
            return false;
        cp += static_cast<int32_t>(codes.size());
        if (m_paragraphStart)
            AddOverflowPages();
        ReportProgress(cp);
    }
    return true;
}

bool CWordConverter::ImportCpRange(int32_t from, int32_t to)
{
    for (int32_t cp = from; cp < to;)
    {
        const int piece = m_parser->FindPiece(cp);
        if (piece < 0 || piece >= static_cast<int>(m_parser->pieces.size()))
            return false;
        if (!ImportPieceRange(piece, cp, to, false))
            return false;
        cp = std::min(m_parser->pieceCps[piece + 1], to);
    }
    return true;
}

bool CWordConverter::EnterStory(StoryPlace place, int32_t cp)
{
    // Tables and positioned paragraphs end with the story that holds them.
    if (place != m_story)
    {
        FollowTableDepth(0);
        if (m_framed)
            FinishFramedParagraphs();
    }
    switch (place)
    {
    case StoryPlace::Main:
    case StoryPlace::Macros: m_story = place; return true;
    case StoryPlace::Footnotes:
        // Without a note area the notes are left out.
        if (m_story != StoryPlace::Footnotes && !MakeNoteArea())
            return false;
        m_story = place;
        return true;
    case StoryPlace::Endnotes:
        if (m_story != StoryPlace::Endnotes)
            StartEndnotes();
        m_story = place;
        return true;
    default: (void)cp; return false;
    }
}

void CWordConverter::ReportProgress(int32_t cp)
{
    // The bar is repainted only when it visibly moves.
    if (!m_progress || cp / m_progressStep == m_progressShown)
        return;
    m_progressShown = cp / m_progressStep;
    m_progress->SendMessage(PBM_SETPOS, static_cast<WPARAM>(cp), 0);
    m_progress->UpdateWindow();
}

void CWordConverter::BreakPageBeforeParagraph()
{
    if (m_story != StoryPlace::Main || m_table || m_framed || m_pageBodyHeight <= 0)
        return;
    // The paragraph before this one ends its page; this one starts the next.
    CLine* before = CurrentLineList().GetTail();
    if (!before || !before->GetLastCell())
        return;
    SetCellKind(*before->GetLastCell(), CellKind::Character, CellFlag::PageBreak);
    m_usedHeight = m_usedHeight - m_usedHeight % m_pageBodyHeight + m_pageBodyHeight;
    AddOverflowPages();
}

void CWordConverter::AddOverflowPages()
{
    if (m_pageBodyHeight <= 0 || m_usedHeight < m_pageBodyHeight || m_story != StoryPlace::Main || m_table || m_framed)
        return;
    const int pages = (m_usedHeight - m_pageBodyHeight) / m_pageBodyHeight + 1;
    for (int i = 0; i < pages; ++i)
        AddPage(true);
    m_usedHeight %= m_pageBodyHeight;
    m_paragraphFirstLine = 0;
}

bool CWordConverter::ImportRun(int32_t cp, uint32_t fc, bool unicode, std::span<const wchar_t> codes)
{
    const uint32_t bytesPerChar = unicode ? 2 : 1;
    size_t at = 0;
    while (at < codes.size())
    {
        const uint32_t runFc = fc + static_cast<uint32_t>(at) * bytesPerChar;
        const int32_t runEnd = m_parser->FindCharacterRun(static_cast<int32_t>(runFc));
        size_t count = codes.size() - at;
        if (runEnd != kNoRun && static_cast<uint32_t>(runEnd) > runFc)
            count = std::clamp<size_t>((static_cast<uint32_t>(runEnd) - runFc) / bytesPerChar, 1, count);
        m_charFormat = m_parser->ApplyCharacterRun();
        if (m_charFormat < 0 || m_charFormat >= m_body.GetCharFormats().GetCount())
            m_charFormat = 0;
        const CWordChp& chp = m_properties.chp;
        // The editor's character format has no case attribute, and its stored record has no room for one: capitals
        // and small capitals are kept as the capital letters themselves.
        m_upperCase = chp.fCaps || chp.fSmallCaps;
        m_special = chp.fSpec != 0;
        m_deletedRun = chp.fRMarkDel != 0;
        m_symbol = static_cast<wchar_t>(chp.xchSym);
        m_annotationInRun =
            std::ranges::find(codes.subspan(at, count), kAnnotationReference) != codes.subspan(at, count).end();
        for (size_t i = 0; i < count; ++i)
        {
            if (!ImportCharAt(cp + static_cast<int32_t>(at + i), codes[at + i], i == 0))
                return false;
        }
        at += count;
    }
    return true;
}

bool CWordConverter::IsLeftOutDeletion(int32_t cp, wchar_t code) const
{
    if (!m_deletedRun)
        return false;
    switch (code)
    {
    // The marks that shape a table stay: a row deleted as a whole goes when its end mark is met.
    case kCellMark: return false;
    // A paragraph mark goes only with a paragraph that kept nothing, so that no kept text runs into a table or out
    // of its cell.
    case kParagraphMark: return m_paragraphStart && !(m_table && (IsCellEnd(code) || IsRowEnd(code)));
    // A section mark stays: the sections are counted by it.
    case kPageBreak: return std::ranges::find(m_parser->sectionCps, cp + 1) == m_parser->sectionCps.end();
    default: return true;
    }
}

bool CWordConverter::ImportCharAt(int32_t cp, wchar_t code, bool firstOfRun)
{
    if (IsLeftOutDeletion(cp, code))
        return true;
    const int16_t halfPoints = m_properties.chp.hps;
    if (code != kPictureAnchor && code != kDrawnObjectAnchor && code != kLineBreak && code != kSpaceCode &&
        halfPoints > largestSize)
    {
        largestSize = halfPoints;
        paragraphCharFormat = m_body.GetCharFormats().GetAt(m_charFormat);
    }
    if (code > 0xFF && code < kFirstSymbolFontCode)
        latinOnly = false;
    if (code == kFieldBegin)
        m_inField = true;

    if (m_sectionStartPending && m_story == StoryPlace::Main)
    {
        m_sectionFirstPages.push_back(GetCurrentPageNumber());
        m_sectionStartPending = false;
    }
    CLine& line = LineForChar(code);
    PlaceBookmarkEnds(line, cp);
    PlaceBookmarkStarts(line, cp);

    std::optional<CCharCell> cell;
    if (m_inField)
        cell = ImportField(cp, code);
    else
    {
        if (m_upperCase && code >= L'a' && code <= L'z')
            code = static_cast<wchar_t>(code - L'a' + L'A');
        if (m_table && ImportTableMark(code))
            return true;
        if (firstOfRun && m_annotationInRun)
            StartMemo(line);
        cell = ImportChar(cp, code);
    }
    if (!cell)
        return true;
    if (m_latinFont)
    {
        CCharFormat format = m_body.GetCharFormats().GetAt(cell->formatIndex);
        format.wideFont = format.latinFont;
        cell->formatIndex = static_cast<uint16_t>(CharFormatIndex(format));
        m_latinFont = false;
    }
    // The cell may have made a new page; its line is then that of the old one.
    CLine& target = *CurrentLineList().GetTail();
    // A paragraph mark ends the stop state, and stands in the text.
    if (!m_stopState || cell->code == kParagraphEndCode)
        AppendCell(target, *cell);
    if (cell->code != kParagraphEndCode && cell->code != kLineBreakCode && cell->IsText(m_body.GetCharFormats()))
    {
        m_linePosition += CharWidth(cell->code, cell->formatIndex);
        NoteFramedLineWidth();
    }
    // Every paragraph end of the editor's text ends a paragraph here, column breaks included.
    if (cell->code == kParagraphEndCode && cell->GetKind(m_body.GetCharFormats()) == CellKind::Character)
    {
        FinishParagraph(*cell, cp);
        if (m_table && IsCellEnd(code))
            EndTableCell();
    }
    return true;
}

CLine& CWordConverter::LineForChar(wchar_t code)
{
    CLineList& lines = CurrentLineList();
    CLine* last = lines.GetTail();
    const bool full =
        !m_inField && (m_linePosition > m_columnWidth || (last && last->GetCellCount() > kMaxCellsOfImportedLine));
    if (last && !EndsWithParagraph(*last) && !full)
        return *last;
    CLine& line = *lines.AddTail(std::make_unique<CLine>());
    line.SetFlags(LineFlag::NeedsLayout);
    m_linePosition = full ? std::max(0, m_linePosition - m_columnWidth) : 0;
    if (m_paragraphStart)
    {
        if (code != kDrawnObjectAnchor)
            m_paragraphStart = false;
        m_inlineHeight = 0;
        m_linePosition = m_properties.pap.ilfo != 0 ? std::max(0, m_properties.pap.dxaLeft) : 0;
    }
    return line;
}

void CWordConverter::AppendCell(CLine& line, const CCharCell& cell)
{
    line.GetCells().AppendCell(cell);
}

std::optional<CCharCell> CWordConverter::ImportChar(int32_t cp, wchar_t code)
{
    if (code == kNoteReference ||
        (m_parser->footnoteRefStyle >= 0 && m_properties.chp.istd == static_cast<uint16_t>(m_parser->footnoteRefStyle)))
    {
        if (std::optional<CCharCell> marker = ImportNoteReference(cp, code == kNoteReference))
            return marker;
    }
    // In a header the separator mark hides the text up to the continuation mark, which must still be seen.
    if (code == kNoteSeparator || code == kNoteContinuation)
    {
        if (headerTextMode)
            m_suppressState = code == kNoteSeparator;
        return std::nullopt;
    }
    if (m_suppressState)
        return std::nullopt;
    CCharCell cell{static_cast<uint16_t>(m_charFormat), code};
    switch (code)
    {
    case kPictureAnchor:
    case kDrawnObjectAnchor:
        if (!m_special && code == kPictureAnchor)
            return std::nullopt;
        m_anchorCp = cp;
        return ImportObjectAnchor(code);
    case kNoteReference: return std::nullopt;
    case kFieldBegin:
    case kFieldSeparator:
    case kFieldEnd: return std::nullopt;
    case kAnnotationReference: return ImportAnnotationMark();
    case kCellMark:
    case kParagraphMark: cell.code = kParagraphEndCode; break;
    case kTab:
        if (headerTextMode && ++m_tabCount >= 3)
            m_stopState = true;
        break;
    case kPageBreak:
    case kColumnBreak: return ImportBreak(cp, code);
    case kOptionalHyphen: cell.code = kOptionalHyphenCode; break;
    case kNoBreakHyphen: cell.code = kNoBreakHyphenCode; break;
    case kSymbolParenthesis:
        if (m_special && m_symbol)
            cell.code = ImportSymbol(m_symbol);
        break;
    default:
        if (code >= kFirstSymbolFontCode && code <= kLastSymbolFontCode && DrawnInSymbolFace(code))
        {
            // A symbol face installed here that draws the code shows the picture that the file's face shows, a
            // bullet of the text's as well as any other. This is tried before the filler spaces: U+F06C is the black
            // circle of such a face, and read as a space it would be lost.
            cell.code = code & 0xFF;
            m_latinFont = true;
        }
        else if (IsFillerSpace(code))
            cell.code = kSpaceCode;
        else if (code >= kFirstSymbolFontCode && code <= kLastSymbolFontCode)
        {
            // Else the code becomes the character that it shows, which another face may draw.
            const CString face = m_body.GetFonts().GetFaceName(m_body.GetCharFormats().GetAt(m_charFormat).latinFont);
            if (const std::optional<wchar_t> mapped = MapSymbolChar(code, face.View()))
            {
                cell.code = *mapped;
                // A code that only the symbol face draws is drawn in it whichever script it is taken for.
                if (*mapped == (code & 0xFF))
                    m_latinFont = true;
            }
        }
        else if (TakesLatinFont(code))
            m_latinFont = true;
        break;
    }
    if (m_annotationInRun)
        cell.formatIndex = static_cast<uint16_t>(MakeCharCell(m_body.GetCharFormats(), cell.code, cell.formatIndex,
                                                              CellKind::Field, kMarkedTextFlags | CellFlag::MemoLink)
                                                     .formatIndex);
    return cell;
}

bool CWordConverter::DrawnInSymbolFace(wchar_t code) const
{
    const CString face = m_body.GetFonts().GetFaceName(m_body.GetCharFormats().GetAt(m_charFormat).latinFont);
    return SymbolFaceDraws(face.View(), code);
}

wchar_t CWordConverter::ImportSymbol(wchar_t code) const
{
    // The cell keeps the run's font; the symbol's own face only tells what the code shows.
    const LOGFONTW* font = m_parser->GetFontDesc(m_properties.chp.ftcSym);
    if (!font)
        return code;
    const std::wstring_view face(font->lfFaceName, wcsnlen(font->lfFaceName, LF_FACESIZE));
    constexpr wchar_t kPrivateBlock = 0xF000;
    const wchar_t inBlock = code < 0x100 ? static_cast<wchar_t>(code | kPrivateBlock) : code;
    return MapSymbolChar(inBlock, face, false).value_or(code);
}

int CWordConverter::SetCellKind(CCharCell& cell, CellKind kind, CellFlags flags)
{
    CCharFormat format = m_body.GetCharFormats().GetAt(cell.formatIndex);
    const auto newKind = static_cast<CellKind>(static_cast<uint8_t>(format.kind) | static_cast<uint8_t>(kind));
    const CellFlags newFlags = format.flags | flags;
    if (format.kind != newKind || format.flags != newFlags)
    {
        format.kind = newKind;
        format.flags = newFlags;
        cell.formatIndex = static_cast<uint16_t>(CharFormatIndex(format));
    }
    return cell.formatIndex;
}

void CWordConverter::CreateMeasureFont(int formatIndex, bool wide)
{
    const int measured = formatIndex << 1 | (wide ? 1 : 0);
    if (measured == m_measuredFormat)
        return;
    const CCharFormat& format = m_body.GetCharFormats().GetAt(formatIndex);
    LOGFONTW font{};
    // The size in twips is asked for as pixels: widths then come out in twips. Each face is measured at its own
    // size, the wide face at the wide size and the Latin face at the Latin size, as the layout sets them.
    font.lfHeight = -static_cast<int>(wide ? format.wideSize : format.latinSize);
    font.lfWeight = format.Has(CharAttr::Bold) ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = FF_SWISS;
    const CString face = m_body.GetFonts().GetFaceName(wide ? format.wideFont : format.latinFont);
    wcsncpy_s(font.lfFaceName, face.c_str(), _TRUNCATE);
    m_measure->selection.reset();
    m_measure->font = CFont(font);
    m_measure->selection.emplace(m_measure->dc, m_measure->font.GetSafeHandle());
    m_measuredFormat = measured;
}

int CWordConverter::MeasureChar(wchar_t code)
{
    int width = 0;
    if (!GetCharWidthW(m_measure->dc.GetSafeHdc(), code, code, &width) &&
        !GetCharWidth32W(m_measure->dc.GetSafeHdc(), code, code, &width))
        return 0;
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(m_measure->dc.GetSafeHdc(), &metrics))
        width -= metrics.tmOverhang;
    return std::max(width, 0);
}

int CWordConverter::CharWidth(wchar_t code, int formatIndex, bool wide)
{
    if (code == kParagraphEndCode || code == kLineBreakCode)
        return 0;
    const CCharFormat& format = m_body.GetCharFormats().GetAt(formatIndex);
    if (IsWideIdeograph(code))
        return format.wideSize;
    const uint64_t key = uint64_t{wide} << 32 | static_cast<uint32_t>(formatIndex) << 16 | code;
    if (const auto known = m_measure->widths.find(key); known != m_measure->widths.end())
        return known->second;
    CreateMeasureFont(formatIndex, wide);
    const int width = MeasureChar(code);
    m_measure->widths.emplace(key, width);
    return width;
}

int CWordConverter::ParagraphExtent(int paraFormat, int halfPoints) const
{
    const CParaFormat& format = m_body.GetParaFormats().GetAt(paraFormat);
    const int spacing = format.lineSpacingKind == LineSpacingKind::Percent
                            ? MulDiv(halfPoints * 10, format.lineSpacing, 100)
                            : format.lineSpacing;
    return format.spaceBefore + format.spaceAfter + spacing;
}

int CWordConverter::ParagraphGap(int paraFormat, int halfPoints) const
{
    const CParaFormat& format = m_body.GetParaFormats().GetAt(paraFormat);
    return format.lineSpacingKind == LineSpacingKind::Percent ? MulDiv(halfPoints * 10, format.lineSpacing - 100, 100)
                                                              : format.lineSpacing;
}

void CWordConverter::AddUsedHeight(int64_t height)
{
    // A damaged file may run the height up to the end of the numbers; it stays there.
    m_usedHeight = static_cast<int>(std::clamp<int64_t>(int64_t{m_usedHeight} + height, 0, INT_MAX));
}

void CWordConverter::FinishParagraph(const CCharCell& lastCell, int32_t cp)
{
    if (!paragraphCharFormat)
        paragraphCharFormat = m_body.GetCharFormats().GetAt(m_charFormat);
    EndParagraph(lastCell, cp);
    StartParagraph();
    m_paragraphStart = true;
    m_linePosition = 0;
    if (const std::optional<CWordSep> previous = std::exchange(m_pendingBand, std::nullopt))
        AddColumnBand(*previous);
    if (m_pageBreakPending)
    {
        m_pageBreakPending = false;
        AddOverflowPages();
    }
}

void CWordConverter::EndParagraph(const CCharCell& lastCell, int32_t cp)
{
    const int savedFormat = m_paraFormat;
    m_paraFormat = m_parser->ApplyParagraphRun(true);
    CLineList& lines = CurrentLineList();
    const bool pageBreakCell = lastCell.GetKind(m_body.GetCharFormats()) == CellKind::Character &&
                               lastCell.GetFlags(m_body.GetCharFormats()).Has(CellFlag::PageBreak);
    // A break inside a list paragraph leaves the number to the paragraph's end; one that ends the paragraph in the
    // file, as a section mark or a saved item before a new page does, ends a numbered paragraph.
    const bool unbroken = !m_pageBreak && !pageBreakCell;
    if (m_properties.pap.ilfo != 0 && (unbroken || cp + 1 == m_paragraphRunEnd))
        ImportListNumber(lines);
    if (m_pageBreak)
    {
        CParaFormat format = m_body.GetParaFormats().GetAt(m_paraFormat);
        format.spaceBefore = format.spaceAfter = 0;
        format.borderSides = {};
        format.borderStyle = 0;
        format.shadingPattern = kNoShadingPattern;
        format.borderWidth = HundredthsMmToTwips(kNoBorderWidthHundredths);
        format.backColor = format.shadingColor = kNoColor;
        m_paraFormat = ParaFormatIndex(format);
    }
    if (!m_pageBreak)
        AddUsedHeight(-int64_t{JoinSameStyleNeighbours(lines)});
    const int halfPoints = largestSize > 0 ? largestSize : m_properties.chp.hps;
    const int extent = ParagraphExtent(m_paraFormat, halfPoints);
    const int gap = ParagraphGap(m_paraFormat, halfPoints);
    // The space before and after a paragraph is counted once, not on each of its lines.
    const int spaceBefore = m_body.GetParaFormats().GetAt(m_paraFormat).spaceBefore;
    const int spaceAfter = m_body.GetParaFormats().GetAt(m_paraFormat).spaceAfter;
    const int lineExtent = extent - spaceBefore - spaceAfter;
    CLine* line = lines.GetLineByNumber(m_paragraphFirstLine + 1);
    CLine* first = nullptr;
    CLine* last = nullptr;
    while (line)
    {
        CLine* next = line->GetNext();
        if (line->GetCellCount() == 0 && !inTable)
        {
            line->UnlinkAndDelete();
            line = next;
            continue;
        }
        line->SetParaFormatIndex(m_paraFormat);
        line->SetStyleId(m_parser->paragraphStyleFormat);
        line->SetFlag(LineFlag::NeedsLayout);
        if (!m_pageBreak)
            AddUsedHeight(int64_t{lineExtent} + (first ? 0 : spaceBefore));
        line->SetY(static_cast<int>(std::clamp<int64_t>(int64_t{m_usedHeight} - gap, INT_MIN, INT_MAX)));
        line->SetNoteNumber(NoteNumberAt(cp));
        line->SetFlag(LineFlag::HasEndnoteNumbers, m_story == StoryPlace::Endnotes);
        first = first ? first : line;
        last = line;
        line = next;
    }
    if (first)
    {
        first->SetFlag(LineFlag::ParagraphStart);
        last->SetFlag(LineFlag::ParagraphEnd);
        if (!m_pageBreak)
            AddUsedHeight(spaceAfter);
    }
    m_ended = first ? EndedParagraph{&lines, last, lines.GetCount(), m_properties.pap.istd,
                                     m_properties.pap.fContextualSpacing != 0}
                    : EndedParagraph{};
    if (headerTextMode && m_tabCount > 0)
    {
        const CParaFormat& format = m_body.GetParaFormats().GetAt(m_paraFormat);
        if (m_tabCount <= static_cast<int>(format.tabs.size()) && format.tabs[m_tabCount - 1].position >= m_columnWidth)
            m_usedHeight += extent;
    }
    m_tabCount = 0;
    m_stopState = false;
    m_paragraphStart = true;
    m_linePosition = 0;
    m_paragraphFirstLine = lines.GetCount();
    m_paraFormat = savedFormat;
    m_pageBreak = false;
    previousParaFormat = std::make_unique<CParaFormat>(m_body.GetParaFormats().GetAt(m_paraFormat));
}

// Word leaves out the space between two paragraphs of one style where they ask for it, as the items of a list often
// do: each drops its own space on the side of such a neighbour. The editor's paragraphs keep their spaces whatever
// their neighbours, so the spaces that Word leaves out are taken out here, and a saved file keeps the look.
int CWordConverter::JoinSameStyleNeighbours(CLineList& lines)
{
    const CWordPap& pap = m_properties.pap;
    const CLine* current = lines.GetLineByNumber(m_paragraphFirstLine + 1);
    CLine* previous = current ? current->GetPrev() : nullptr;
    const bool neighbours = previous && previous == m_ended.last && m_ended.lines == &lines &&
                            m_ended.lineCount == m_paragraphFirstLine && previous->EndsParagraph();
    if (!neighbours || m_ended.istd != pap.istd)
        return 0;
    if (pap.fContextualSpacing && m_body.GetParaFormats().GetAt(m_paraFormat).spaceBefore != 0)
    {
        CParaFormat format = m_body.GetParaFormats().GetAt(m_paraFormat);
        format.spaceBefore = 0;
        m_paraFormat = ParaFormatIndex(format);
    }
    const int taken = m_body.GetParaFormats().GetAt(previous->GetParaFormatIndex()).spaceAfter;
    if (!m_ended.contextual || taken == 0)
        return 0;
    for (CLine* line = previous; line; line = line->GetPrev())
    {
        CParaFormat format = m_body.GetParaFormats().GetAt(line->GetParaFormatIndex());
        format.spaceAfter = 0;
        line->SetParaFormatIndex(ParaFormatIndex(format));
        if (line->StartsParagraph())
            break;
    }
    return taken;
}

// Bookmarks are found by the file's CPs, not by a count of the cells made, which the list numbers put in would throw
// off. A bookmark's end CP is that of the first character after it, so its end marker goes in before that character,
// a paragraph end included: placed after the character, the bookmark would take in one character more than the
// file gives it.
void CWordConverter::PlaceBookmarkEnds(CLine& line, int32_t cp)
{
    for (auto pending = m_pendingBookmarks.begin(); pending != m_pendingBookmarks.end();)
    {
        if (pending->end > cp)
        {
            ++pending;
            continue;
        }
        AppendCell(line, MakeCharCell(m_body.GetCharFormats(), pending->id, m_charFormat, CellKind::Bookmark,
                                      kMarkerEndFlags));
        line.SetFlag(LineFlag::HasBookmarks);
        pending = m_pendingBookmarks.erase(pending);
    }
}

void CWordConverter::PlaceBookmarkStarts(CLine& line, int32_t cp)
{
    const std::vector<int32_t>& starts = m_parser->bookmarkStarts;
    while (m_nextBookmark < m_bookmarkOrder.size() && starts[m_bookmarkOrder[m_nextBookmark]] <= cp)
    {
        const size_t index = m_bookmarkOrder[m_nextBookmark++];
        const CString name = index < m_parser->bookmarkNames.size() ? m_parser->bookmarkNames[index] : CString();
        const int id = AddWordBookmark(m_body, name.View());
        AppendCell(line,
                   MakeCharCell(m_body.GetCharFormats(), id, m_charFormat, CellKind::Bookmark, kMarkerStartFlags));
        line.SetFlag(LineFlag::HasBookmarks);
        const int32_t end = index < m_parser->bookmarkEnds.size() ? m_parser->bookmarkEnds[index] : cp;
        m_pendingBookmarks.push_back({id, std::max(end, cp)});
        // An empty bookmark ends where it starts.
        PlaceBookmarkEnds(line, cp);
    }
}

int AddWordBookmark(CDocBody& body, std::wstring_view name)
{
    return body.GetBookmarks().Add(name).id;
}

void CWordConverter::CloseBookmarks()
{
    if (m_pendingBookmarks.empty() || !m_currentFrame)
        return;
    CLine* last = CurrentLineList().GetTail();
    if (!last)
        return;
    for (const PendingBookmark& pending : m_pendingBookmarks)
    {
        const CCharCell marker =
            MakeCharCell(m_body.GetCharFormats(), pending.id, 0, CellKind::Bookmark, kMarkerEndFlags);
        // Before the paragraph end of the last line.
        last->GetCells().InsertAt(std::max(0, last->GetCellCount() - (EndsWithParagraph(*last) ? 1 : 0)), marker);
    }
    m_pendingBookmarks.clear();
}
