// Headers and footers of Word sections, as header and footer frames of the pages.

#include "filters/word/import/WordConverter.h"

#include "filters/word/import/WordPageFields.h"
#include "framework/core/ByteReader.h"
#include "framework/core/ScopeGuard.h"
#include "model/DocBody.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"

namespace
{
constexpr int kStoriesPerSection = 6;
constexpr int32_t kEmptyStoryLength = 2; // a story of no more than its closing marks holds nothing
// The least height of a header or footer frame: one line of the default size, so that an empty story still leaves
// a frame that can be clicked into and typed in.
constexpr int kMinFooterHeight = 240;

std::vector<int32_t> ReadCps(ByteSpan table)
{
    std::vector<int32_t> cps;
    CByteReader reader(table);
    while (reader.CanRead(sizeof(int32_t)))
        cps.push_back(reader.ReadI32());
    return cps;
}

bool IsHeaderKind(unsigned kinds)
{
    return (kinds & 0x13) != 0;
}

// Page indexes count from 0: even indexes are odd page numbers.
bool ServesPage(unsigned kinds, int index, int firstPage)
{
    if (kinds & 0x30)
        return index == firstPage;
    return index % 2 == 0 ? (kinds & 0xA) != 0 : (kinds & 0x5) != 0;
}
// A positioned paragraph of a header stands beside the paragraph after it: its frame is anchored at that paragraph's
// start, not on a line of its own that would push the header's text down.
void MoveFrameAnchorsToNextParagraph(const CCharFormatTable& formats, CLineList& lines)
{
    for (CLine* line = lines.GetHead(); line;)
    {
        CLine* next = line->GetNext();
        const CCharCellArray& cells = line->GetCells();
        const bool onlyAnchor = cells.GetCount() == 2 && cells[0].GetKind(formats) == CellKind::Anchor &&
                                cells[1].code == kParagraphEndCode;
        if (onlyAnchor && next && next->HasFlag(LineFlag::ParagraphStart))
        {
            next->GetCells().InsertAt(0, cells[0]);
            next->SetFlag(LineFlag::HasAnchors);
            line->UnlinkAndDelete();
            next = next->GetNext();
        }
        line = next;
    }
}
} // namespace

void CWordConverter::ImportHeadersAndFooters()
{
    if (!m_parser || m_parser->sections.empty())
        return;
    std::vector<int32_t> cps;
    try
    {
        cps = ReadCps(m_parser->GetTable(FibTable::PlcfHdd));
    }
    catch (const CArchiveException&)
    {
        return;
    }
    if (cps.size() < kStoriesPerSection + 1 || !std::ranges::is_sorted(cps))
        return;
    const int32_t storiesStart = StoryStart(WordStory::Headers);
    const int32_t storiesEnd = storiesStart + m_parser->GetStoryLength(WordStory::Headers);
    const bool facing = m_dop && m_dop->FacingPages();
    const int pageCount = m_body.GetBodyPages().GetCount();
    std::array<HeaderStory, kStoriesPerSection> met{};

    const CWordSep savedSep = m_properties.sep;
    const CScopeGuard restore([&] { m_properties.sep = savedSep; });
    const size_t sectionCount = m_parser->sections.size();
    for (size_t section = 0; section < sectionCount; ++section)
    {
        const size_t at = kStoriesPerSection + section * kStoriesPerSection;
        if (at + kStoriesPerSection >= cps.size())
            break;
        if (m_parser->sections[section])
            m_properties.sep = *m_parser->sections[section];
        const int first = section < m_sectionFirstPages.size() ? m_sectionFirstPages[section] - 1 : pageCount;
        const int end = section + 1 < m_sectionFirstPages.size() ? m_sectionFirstPages[section + 1] - 1 : pageCount;
        // A section that starts no page of its own (a continuous break) serves none, but later sections repeat its
        // stories.
        const int start = m_properties.sep.fTitlePage ? std::min(first + 1, end) : first;

        std::array<HeaderStory, kStoriesPerSection> stories{};
        for (int k = 0; k < kStoriesPerSection; ++k)
            stories[k] = SetupStory(storiesStart + cps[at + k], cps[at + k + 1] - cps[at + k], storiesEnd);
        // A story that a section leaves empty repeats the one met before.
        const auto chosen = [&](int k) -> const HeaderStory* {
            if (stories[k].length > kEmptyStoryLength)
                return &(met[k] = stories[k]);
            return stories[k].length == 0 && met[k].met ? &met[k] : nullptr;
        };
        for (const int even : {0, 2})
        {
            const unsigned evenKind = even == 0 ? kEvenHeader : kEvenFooter;
            const unsigned oddKind = even == 0 ? kOddHeader : kOddFooter;
            const HeaderStory* evenStory = chosen(even);
            const HeaderStory* oddStory = chosen(even + 1);
            // Without facing pages the odd story serves every page; with them each serves its own, and an even page
            // without an even story has none.
            if (facing && evenStory)
                ImportHeaderStory(evenKind, *evenStory, start, end);
            if (oddStory)
                ImportHeaderStory(facing ? oddKind : evenKind | oddKind, *oddStory, start, end);
        }
        if (m_properties.sep.fTitlePage)
        {
            const HeaderStory* header = chosen(4);
            const HeaderStory* footer = chosen(5);
            if (header && first < end)
                ImportHeaderStory(kFirstHeader, *header, first, first + 1);
            if (footer && first < end)
                ImportHeaderStory(kFirstFooter, *footer, first, first + 1);
        }
    }
}

// A story that runs past the end of the header text holds nothing.
CWordConverter::HeaderStory CWordConverter::SetupStory(int32_t cp, int32_t length, int32_t storiesEnd)
{
    return {cp, cp + length > storiesEnd ? 0 : length, true};
}

void CWordConverter::ImportHeaderStory(unsigned kinds, const HeaderStory& story, int firstPage, int endPage)
{
    for (int index = std::max(firstPage, 0); index < endPage; ++index)
    {
        if (!ServesPage(kinds, index, firstPage))
            continue;
        if (CPage* page = m_body.GetBodyPages().GetPage(index + 1))
            ImportHeaderStoryOnPage(kinds, story, *page);
    }
}

CFrame& CWordConverter::AddHeaderFooterFrame(CPage& page, bool header, const CWordSep& sep, CRect& rect)
{
    // A page that has one of the kind keeps it: first-page stories come last.
    if (CFrame* old = header ? page.GetHeaderFrame() : page.GetFooterFrame())
        CFrameList::RemoveAndDelete(*old);
    const int paperWidth = page.GetPaperWidth();
    const int paperHeight = page.GetPaperHeight();
    const int left = std::clamp<int>(sep.dxaLeft, 0, paperWidth / 2);
    const int right = std::clamp<int>(paperWidth - sep.dxaRight, left + 1, paperWidth);
    rect = header ? CRect(left, std::clamp<int>(sep.dyaHdrTop, 0, paperHeight / 2), right,
                          std::clamp<int>(std::abs(sep.dyaTop), 0, paperHeight / 2))
                  : CRect(left, paperHeight - std::clamp<int>(sep.dyaHdrBottom, 0, paperHeight / 2), right,
                          paperHeight - std::clamp<int>(sep.dyaHdrBottom, 0, paperHeight / 2));
    auto frame = std::make_unique<CFrame>(header ? CFrameType::Header : CFrameType::Footer, m_body.NewFrameId());
    frame->SetFlag(FrameFlag::Fixed);
    frame->SetWrapMode(WrapMode::TopAndBottom);
    frame->SetOwner(&page, Propagate::None);
    frame->SetRect(rect);
    frame->EnsureLines();
    return *page.GetPageFrames().AddTail(std::move(frame));
}

void CWordConverter::FitHeaderFooterFrame(CPage& page, CFrame& frame, CRect rect, bool header, int textDepth)
{
    const int paperHeight = page.GetPaperHeight();
    // No taller than the paper, whatever height a damaged file runs up.
    const int height = std::clamp(textDepth, kMinFooterHeight, std::max(paperHeight, kMinFooterHeight));
    if (header)
    {
        if (rect.Height() < height)
            rect.bottom = rect.top + height;
        page.GetHeaderOptions().edgeDistance = rect.top;
    }
    else
    {
        rect.top = rect.bottom - height;
        page.GetFooterOptions().edgeDistance = paperHeight - rect.bottom;
    }
    frame.SetRect(rect);
}

void CWordConverter::ImportHeaderStoryOnPage(unsigned kinds, const HeaderStory& story, CPage& page)
{
    const bool header = IsHeaderKind(kinds);
    // A story that repeats an earlier section's stands within the margins of the section whose pages it serves.
    const CWordSep& sep = m_properties.sep;
    CRect rect;
    CFrame& added = AddHeaderFooterFrame(page, header, sep, rect);

    // The walk's state is that of the body again afterwards.
    const CScopedValue frameScope(m_currentFrame, &added);
    const CScopedValue pageScope(m_currentPage, &page);
    const CScopedValue used(m_usedHeight, 0);
    const CScopedValue firstLine(m_paragraphFirstLine, 0);
    const CScopedValue width(m_columnWidth, rect.Width());
    const CScopedValue bodyHeight(m_pageBodyHeight, INT_MAX);
    const CScopedValue place(m_story, StoryPlace::Headers);
    const CScopedValue mode(headerTextMode, true);
    const CScopedValue piece(m_parser->currentPiece, m_parser->currentPiece);
    const CScopedValue numberApplied(m_storyPageNumberApplied, false);
    m_paragraphStart = true;
    m_linePosition = 0;
    m_tabCount = 0;
    m_stopState = m_suppressState = m_pageNumberState = false;
    ImportCpRange(story.cp, story.cp + story.length - 1);
    if (m_framed)
        FinishFramedParagraphs();
    m_fieldStack.clear();
    m_inField = false;
    m_paragraphStart = true;
    m_linePosition = 0;
    StartParagraph();

    KeepOnePageNumberCell(*added.GetLines());
    MoveFrameAnchorsToNextParagraph(m_body.GetCharFormats(), *added.GetLines());
    FitHeaderFooterFrame(page, added, rect, header, m_usedHeight);
    if (!header && m_storyPageNumberApplied)
        MovePageNumberToFooter(page, added);
    PlaceStoryFramedParagraphs(added);
}

void CWordConverter::KeepOnePageNumberCell(CLineList& lines)
{
    KeepOneWordPageNumberCell(m_body.GetCharFormats(), lines);
}

void KeepOneWordPageNumberCell(const CCharFormatTable& formats, CLineList& lines)
{
    bool seen = false;
    for (CLine& line : lines)
    {
        CCharCellArray& cells = line.GetCells();
        for (int index = 0; index < cells.GetCount();)
        {
            const bool pageNumber = cells[index].GetKind(formats) == CellKind::Character &&
                                    cells[index].GetFlags(formats).Has(CellFlag::PageNumber) &&
                                    cells[index].code == kArabicPageCode;
            if (pageNumber && std::exchange(seen, true))
                cells.RemoveAt(index);
            else
                ++index;
        }
    }
}

void CWordConverter::MovePageNumberToFooter(const CPage& page, const CFrame& footer)
{
    CPageNumberEntry* entry = m_body.GetPageNumbering().FindEntryForPage(m_body.GetBodyPages().GetCount());
    if (!entry)
        return;
    // The number stands below the text by its distance: it is put at the footer's text, where the file shows it,
    // rather than at the usual distance.
    const CFrameList& frames = page.GetBodyFrames();
    const long bodyBottom = frames.IsEmpty() ? page.GetPaperHeight() - page.GetColumns().GetMargins().bottom
                                             : frames.GetHead()->GetRect().bottom;
    entry->bodyDistance = static_cast<int>(std::max(0L, footer.GetRect().top - bodyBottom));
}

CPageNumberEntry* CWordConverter::ApplyPageNumberField(int charFormat)
{
    constexpr int kNumberDistance = 600;
    CPageNumberEntry* entry = m_body.GetPageNumbering().FindEntryForPage(m_body.GetBodyPages().GetCount());
    if (!entry)
        return nullptr;
    entry->SetShown(true);
    const CCharFormatTable& formats = m_body.GetCharFormats();
    if (charFormat >= 0 && charFormat < formats.GetCount())
    {
        const CCharFormat& format = formats.GetAt(static_cast<uint16_t>(charFormat));
        if (format.latinFont < m_body.GetFonts().GetCount())
            entry->fontFace = CString(m_body.GetFonts().GetAt(format.latinFont).GetFaceName());
        entry->fontSize = format.latinSize;
        entry->textColor = format.textColor;
        entry->backColor = format.HasBackColor() ? format.backColor : kWhite;
    }
    if (m_firstPageNumberField)
    {
        m_firstPageNumberField = false;
        const CWordSep& sep = m_properties.sep;
        entry->firstPage = m_currentPage ? std::max(1, m_currentPage->GetNumber()) : 1;
        entry->pageCount = 1;
        entry->startNumber = sep.pgnStart;
        entry->numberFormat = NfcToNumberStyle(sep.nfcPgn);
    }
    entry->bodyDistance = kNumberDistance;
    const CWordPap& pap = m_properties.pap;
    if (pap.pcHorz == 1 || pap.pcHorz == 2)
        entry->horizontal = PageNumberHorizontal::Center;
    else if (pap.pcHorz == 3)
        entry->horizontal = PageNumberHorizontal::Right;
    if (pap.pcVert == 1)
        entry->vertical = PageNumberVertical::Top;
    else if (pap.pcVert == 2 || pap.pcVert == 3)
        entry->vertical = PageNumberVertical::Bottom;
    // Whether the file gave a page number is kept by the entry's show flag, which the document saves; the story's
    // own flag serves the footer's placing above. The import keeps no other record of it, as nothing asks later.
    m_storyPageNumberApplied = true;
    return entry;
}
