#include "filters/word/export/ExportWalk.h"

#include "drawing/figure/DrawLine.h"

#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "filters/word/import/WordConverter.h"
#include "filters/word/writer/EscherWriter.h"
#include "filters/word/writer/WordWriter.h"
#include "framework/core/ScopeGuard.h"
#include "framework/window/CommonControls.h"
#include "imaging/store/PictureStore.h"
#include "layout/notes/NoteMark.h"
#include "layout/notes/Notes.h"
#include "model/field/Field.h"
#include "model/field/FieldList.h"
#include "model/format/CharFormat.h"
#include "model/format/FontTable.h"
#include "model/format/FormatTable.h"
#include "model/format/ParaFormat.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/frame/PictureFrame.h"
#include "model/page/ColumnSet.h"
#include "model/page/NoteSettings.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/page/PageNumbering.h"
#include "model/text/CharCell.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/TableRow.h"

namespace
{
constexpr wchar_t kEnDash = 8211;
constexpr wchar_t kEditorEnDash = 150;
constexpr uint16_t kWordSpace = 32;
constexpr int kMaxTableDepth = 8;
constexpr uint8_t kFieldEndFlags = 0x40; // the result is shown

// The text of a line list, compared as the walk decides whether a header or footer changed: cell by cell, however
// the layout broke it into lines. Each page holds its own copies of the objects anchored there, so anchors are alike
// whatever object they name.
bool SameLines(const CFrame* first, const CFrame* second, const CCharFormatTable& formats)
{
    const CLineList* a = first ? first->GetLines() : nullptr;
    const CLineList* b = second ? second->GetLines() : nullptr;
    if (!a || !b)
        return a == b;
    const auto cells = [](const CLineList& lines) {
        std::vector<const CCharCell*> all;
        for (const CLine& line : lines)
            for (const CCharCell& cell : line.GetCells())
                all.push_back(&cell);
        return all;
    };
    const std::vector<const CCharCell*> x = cells(*a), y = cells(*b);
    return std::ranges::equal(x, y, [&](const CCharCell* p, const CCharCell* q) {
        return p->formatIndex == q->formatIndex && (p->code == q->code || (p->GetKind(formats) == CellKind::Anchor &&
                                                                           q->GetKind(formats) == CellKind::Anchor));
    });
}

} // namespace

void CExportWalk::Add(RunKind kind, uint16_t character, uint16_t format, int level, uint32_t value1, uint32_t value2)
{
    m_writer.chars.AddRun(kind, character, format, static_cast<uint8_t>(level), value1, value2);
    ++m_writer.textCount;
}

uint16_t CExportWalk::LastFormat() const
{
    const int count = m_writer.chars.GetCount();
    return count == 0 ? 0 : m_writer.chars[count - 1].format;
}

uint16_t CExportWalk::LastCharacter() const
{
    return m_writer.chars.GetLastCharacter();
}

void CExportWalk::Run(CProgressCtrl* progress)
{
    m_writer.SetDocument(&m_document);
    if (progress)
    {
        progress->SetRange(0, Pages().GetCount() + 2);
        progress->StepIt();
    }
    m_writer.Reset();
    CollectHeaderObjects();
    CollectUnanchoredObjects();
    WalkMainText();
    const uint16_t lastFormat = LastFormat();
    if (m_footnoteSeen)
        WalkFootnotes();
    WalkHeadersAndFooters();
    if (m_endnoteSeen)
        WalkNotes(m_endnoteLines, m_writer.endnoteRefs.size(), m_writer.endnoteChars, m_writer.endnoteCps);
    WalkTextBoxes();
    if (m_writer.footnoteChars != 0 || m_writer.endnoteChars != 0 || m_writer.headerChars != 0 ||
        m_writer.footerChars != 0 || !m_writer.textBoxes.empty() || !m_writer.headerTextBoxes.empty())
        Add(RunKind::Text, WordChar::kParagraphMark, lastFormat, 0);
    m_writer.BuildParagraphs();
    if (progress)
        progress->StepIt();
}

namespace
{

// A section of Word holds one set of columns: that of the first band of its pages.
bool SameFirstBandColumns(const CColumnSet& one, const CColumnSet& other)
{
    return one.columnCounts[0] == other.columnCounts[0] && one.columnWidths[0] == other.columnWidths[0] &&
           one.columnGaps[0] == other.columnGaps[0];
}

} // namespace

bool CExportWalk::StartsSection(const CPage& page, const CPage& previous) const
{
    return !(page.GetSetup() == previous.GetSetup()) ||
           page.GetColumns().GetMargins() != previous.GetColumns().GetMargins() ||
           !SameFirstBandColumns(page.GetColumns(), previous.GetColumns()) ||
           !SameLines(page.GetHeaderFrame(), previous.GetHeaderFrame(), m_document.GetCharFormats()) ||
           !SameLines(page.GetFooterFrame(), previous.GetFooterFrame(), m_document.GetCharFormats()) ||
           GetShownPageNumber(page) != GetShownPageNumber(previous);
}

// A section break ends a paragraph as a paragraph mark does. So the mark of a paragraph of the text that ends the
// section becomes the break: a break after it would be read as an empty paragraph of its own, one more at each save.
void CExportWalk::AddSectionBreak()
{
    const ChpxRun* last = m_writer.chars.GetLast();
    const uint16_t character = LastCharacter();
    if (last && character == WordChar::kPageBreak)
        return;
    if (last && last->kind == RunKind::Paragraph && character == WordChar::kParagraphMark && last->key == 0)
    {
        m_writer.chars.SetLastCharacter(WordChar::kPageBreak);
        return;
    }
    Add(RunKind::Special, WordChar::kPageBreak, LastFormat(), 0);
}

void CExportWalk::WalkMainText()
{
    const CScopedValue inMain(m_inMainText, true);
    const CPage* previous = nullptr;
    for (const auto& page : Pages())
    {
        m_pageLeft = page->GetColumns().leftMargin;
        if (!previous)
            m_writer.sections->AddSection(*page, 0, GetFirstPageNumber(*page));
        else if (StartsSection(*page, *previous))
        {
            AddSectionBreak();
            m_writer.sections->SetLastSectionEnd(static_cast<uint32_t>(m_writer.textCount));
            m_writer.sections->AddSection(*page, static_cast<uint32_t>(m_writer.textCount), GetFirstPageNumber(*page));
        }
        EmitUnanchoredObjects(*page);
        // A page that holds little more than a group with a table gets neither a mark after the break before it nor
        // a space before its line: the break ends its paragraph and the table begins one of its own, and either
        // addition would be read back as text that the document never had.
        for (CFrame& frame : page->GetBodyFrames())
            WalkFrame(frame, 0);
        m_writer.sections->SetLastSectionEnd(static_cast<uint32_t>(m_writer.textCount));
        previous = page.get();
    }
    if (!previous)
    {
        CPage blank;
        m_writer.sections->AddSection(blank, 0);
    }
    // Every document ends with a paragraph.
    if (m_writer.chars.GetCount() == 0 || LastCharacter() != WordChar::kParagraphMark)
        Add(RunKind::Paragraph, WordChar::kParagraphMark, m_writer.chars.GetCount() ? LastFormat() : 0, 0);
    m_writer.sections->SetLastSectionEnd(static_cast<uint32_t>(m_writer.textCount));
}

CCharFormatTable& CExportWalk::Formats()
{
    return m_document.GetCharFormats();
}

CPageArray& CExportWalk::Pages()
{
    return m_document.GetActivePages();
}

void CExportWalk::WalkFrame(const CFrame& frame, int level, const CFrame* outerCell)
{
    if (!frame.HasContent())
        return;
    if (frame.HasTextLines())
    {
        if (const CLineList* lines = frame.GetLines())
            WalkLines(*lines, level);
        return;
    }
    if (frame.GetType() == CFrameType::Table && level < kMaxTableDepth)
        ExportTable(frame, level + 1, outerCell);
}

void CExportWalk::WalkLines(const CLineList& lines, int level)
{
    const int count = lines.GetCount();
    int index = 0;
    for (const CLine& line : lines)
    {
        ++index;
        // Endnote texts stand at the end of the main text; they go out in a story of their own.
        if (level == 0 && line.GetFlags().HasAny(LineFlag::HasEndnoteNumbers))
        {
            m_endnoteLines.push_back(&line);
            continue;
        }
        EmitLine(line, level, level > 0 && index == count);
    }
}

// The cells go out in the line's own order, and the line stays as it is: a table after floating anchors begins a
// paragraph of its own, which keeps those anchors in the paragraph before it.
void CExportWalk::EmitLine(const CLine& line, int level, bool lastInCell)
{
    if (line.StartsParagraph())
        m_listParaFormat.reset();
    m_writer.chars.paraFormat = m_listParaFormat.value_or(static_cast<uint16_t>(line.GetParaFormatIndex()));
    m_currentLine = &line;
    const CCharCellArray& cells = line.GetCells();
    const int count = cells.GetCount();
    for (int i = 0; i < count; ++i)
    {
        const CCharCell& cell = cells[i];
        // The cell mark ends a cell's last paragraph. A list paragraph with no text still takes its number before
        // that mark, so that the number is neither lost nor carried into the next cell.
        if (lastInCell && i == count - 1 && cell.IsParagraphEnd())
        {
            if (!m_pending.codes.empty())
                MakeListFromNumbering(line);
            continue;
        }
        // The row mark ends a table; the paragraph end of its anchor's line would add an empty paragraph after it.
        if (i > 0 && cell.IsParagraphEnd() && WritesTable(cells[i - 1], level) &&
            !cell.GetFlags(Formats()).HasAny(CellFlag::PageBreak | CellFlag::ColumnBreak))
            continue;
        EmitCell(cell, level, i + 1 < count ? &cells[i + 1] : nullptr);
    }
}

bool CExportWalk::WritesTable(const CCharCell& cell, int level) const
{
    if (level >= kMaxTableDepth || cell.GetKind(m_document.GetCharFormats()) != CellKind::Anchor)
        return false;
    const CFrame* frame = cell.GetObjectFrame(m_document);
    return frame && frame->IsTable() && frame->GetTable() && frame->GetTable()->GetRowCount() > 0;
}

// A page number or count is a field whose result the reader updates.
void CExportWalk::EmitPageField(wchar_t code, uint16_t format, int level)
{
    switch (code)
    {
    case kLowerRomanPageCode: return EmitField(WordFieldType::Page, L" PAGE \\* roman ", format, level);
    case kUpperRomanPageCode: return EmitField(WordFieldType::Page, L" PAGE \\* ROMAN ", format, level);
    case kPageCountCode: return EmitField(WordFieldType::PageCount, L" NUMPAGES ", format, level);
    default: return EmitField(WordFieldType::Page, L" PAGE ", format, level);
    }
}

void CExportWalk::EmitField(WordFieldType type, std::wstring_view instruction, uint16_t format, int level)
{
    m_writer.AddField(static_cast<uint32_t>(m_writer.textCount), WordChar::kFieldBegin, static_cast<uint8_t>(type));
    Add(RunKind::Special, WordChar::kFieldBegin, SpecialFormat::kFieldMark, level, format);
    for (const wchar_t c : instruction)
        Add(RunKind::Text, c, format, level);
    m_writer.AddField(static_cast<uint32_t>(m_writer.textCount), WordChar::kFieldSeparator, 0);
    Add(RunKind::Special, WordChar::kFieldSeparator, SpecialFormat::kFieldMark, level, format);
    Add(RunKind::Text, L'1', format, level);
    m_writer.AddField(static_cast<uint32_t>(m_writer.textCount), WordChar::kFieldEnd, kFieldEndFlags);
    Add(RunKind::Special, WordChar::kFieldEnd, SpecialFormat::kFieldMark, level, format);
}

namespace
{

// The instruction of the field that stands for the link; empty for a link that Word has no field for.
std::wstring LinkInstruction(const CFieldHyper& link)
{
    constexpr std::wstring_view kWebAddressStart = L"www.";
    constexpr std::wstring_view kWebScheme = L"http://";
    constexpr std::wstring_view kTopBookmark = L"_top";
    std::wstring address(link.GetLink().c_str());
    // A quote would end the address early; Word's addresses escape it.
    std::erase(address, L'"');
    switch (link.GetLinkKind())
    {
    case LinkKind::TopOfDocument: return L" HYPERLINK \\l \"" + std::wstring(kTopBookmark) + L"\" ";
    case LinkKind::Bookmark: return address.empty() ? std::wstring() : L" HYPERLINK \\l \"" + address + L"\" ";
    case LinkKind::WebAddress:
        if (StartsWithNoCase(address, kWebAddressStart))
            address.insert(0, kWebScheme);
        break;
    case LinkKind::MailAddress:
        if (!StartsWithNoCase(address, kMailScheme))
            address.insert(0, kMailScheme);
        break;
    case LinkKind::Memo: return {};
    }
    return address.empty() ? std::wstring() : L" HYPERLINK \"" + address + L"\" ";
}

// Whether the field that starts at the line ends further on in the text, so that its field can be closed.
bool EndsInFlow(const CTavoWordDoc& document, const CLine& line, int code)
{
    for (const CLine* next = &line; next; next = next->GetNextInFlow())
    {
        for (const CCharCell& cell : next->GetCells())
        {
            if (cell.GetKind(document.GetCharFormats()) == CellKind::Field && cell.code == code &&
                cell.GetFlags(document.GetCharFormats()).HasAny(CellFlag::FieldEnd))
                return true;
        }
    }
    return false;
}

} // namespace

void CExportWalk::EmitLinkStart(const CCharCell& cell, int level)
{
    const CFieldHyper* link = m_document.GetFields().FindHyperlink(cell.code);
    if (!link || link->GetFrameId() != 0 || !m_currentLine || !EndsInFlow(m_document, *m_currentLine, cell.code))
        return;
    const std::wstring instruction = LinkInstruction(*link);
    if (instruction.empty())
        return;
    m_writer.AddField(static_cast<uint32_t>(m_writer.textCount), WordChar::kFieldBegin,
                      static_cast<uint8_t>(WordFieldType::Hyperlink));
    Add(RunKind::Special, WordChar::kFieldBegin, SpecialFormat::kFieldMark, level, cell.formatIndex);
    for (const wchar_t c : instruction)
        Add(RunKind::Text, c, cell.formatIndex, level);
    m_writer.AddField(static_cast<uint32_t>(m_writer.textCount), WordChar::kFieldSeparator, 0);
    Add(RunKind::Special, WordChar::kFieldSeparator, SpecialFormat::kFieldMark, level, cell.formatIndex);
    m_openLinks.push_back(cell.code);
}

void CExportWalk::EmitLinkEnd(const CCharCell& cell, int level)
{
    const auto open = std::ranges::find(m_openLinks, static_cast<int>(cell.code));
    if (open == m_openLinks.end())
        return;
    m_openLinks.erase(open);
    m_writer.AddField(static_cast<uint32_t>(m_writer.textCount), WordChar::kFieldEnd, kFieldEndFlags);
    Add(RunKind::Special, WordChar::kFieldEnd, SpecialFormat::kFieldMark, level, cell.formatIndex);
}

// The number that the page numbering draws beside the text of a page is no text of the document; a reader sees it
// only as a paragraph of the header or footer, which the section's own numbering fills in.
const CPageNumberEntry* CExportWalk::GetShownPageNumber(const CPage& page) const
{
    if (m_document.IsWebLayout() || &m_document.GetActivePages() != &m_document.GetBodyPages())
        return nullptr;
    const CPageNumberEntry* entry = m_document.GetPageNumbering().FindEntryForPage(page.GetNumber());
    return entry && entry->IsShown() && m_document.GetDisplayPageNumber(page.GetNumber()) > 0 ? entry : nullptr;
}

std::optional<int> CExportWalk::GetFirstPageNumber(const CPage& page) const
{
    if (!GetShownPageNumber(page))
        return std::nullopt;
    return m_document.GetDisplayPageNumber(page.GetNumber());
}

void CExportWalk::EmitPageNumber(const CPageNumberEntry& entry)
{
    // One header and one footer serve the odd and the even pages: the outside of a right-hand page is its right.
    CParaFormat paragraph;
    switch (entry.horizontal)
    {
    case PageNumberHorizontal::Left:
    case PageNumberHorizontal::Inside: paragraph.alignment = ParaAlign::Left; break;
    case PageNumberHorizontal::Right:
    case PageNumberHorizontal::Outside: paragraph.alignment = ParaAlign::Right; break;
    default: paragraph.alignment = ParaAlign::Center; break;
    }
    m_writer.chars.paraFormat = m_document.GetParaFormats().FindOrAdd(paragraph);

    CCharFormat number;
    number.SetFont(m_document.GetFonts().AddFont(entry.fontFace.IsEmpty() ? GetEditorOptions().GetDefaultFaceName()
                                                                          : entry.fontFace));
    number.SetSize(std::clamp(entry.fontSize > 0 ? entry.fontSize : kDefaultFontSize, 1, int{UINT16_MAX}));
    number.attributes = entry.fontStyle;
    number.textColor = entry.textColor;
    if (entry.backColor != kWhite)
    {
        number.backColor = entry.backColor;
        number.UseBackColor(true);
    }
    const uint16_t format = Formats().FindOrAdd(number);

    const std::wstring_view style = entry.numberFormat == NumberingStyle::UpperRoman   ? L"\\* ROMAN "
                                    : entry.numberFormat == NumberingStyle::LowerRoman ? L"\\* roman "
                                                                                       : L"";
    const auto text = [&](std::wstring_view characters) {
        for (const wchar_t c : characters)
            Add(RunKind::Text, c, format, 0);
    };
    const bool dashes = entry.separator == L"-";
    if (dashes)
        text(L"- ");
    EmitField(WordFieldType::Page, std::wstring(L" PAGE ") + std::wstring(style), format, 0);
    if (g_bShowTotalPages)
    {
        text(L" / ");
        EmitField(WordFieldType::PageCount, std::wstring(L" NUMPAGES ") + std::wstring(style), format, 0);
    }
    if (dashes)
        text(L" -");
    Add(RunKind::Paragraph, WordChar::kParagraphMark, format, 0);
}

// Pictures in line with the text go to the Data stream.
void CExportWalk::EmitPicture(const CFrame& frame, int level)
{
    if (!m_exported.insert(&frame).second)
        return;
    const auto& picture = static_cast<const CPictureFrame&>(frame);
    const CPictureEntry* entry = m_document.GetPictures().FindById(picture.GetPictureId());
    if (!entry)
        return;
    // A floating picture of the main text or a header is placed by the drawing; elsewhere it stands in line.
    const std::optional<CWordWriter::DrawingStory> story = DrawingHere(level);
    if (story && !frame.IsInline() && m_writer.AddFloatingPicture(frame, *entry, StoryCp() + 1, *story, m_onPage))
    {
        Add(RunKind::Special, WordChar::kAnchor, SpecialFormat::kAnchor, level);
        return;
    }
    if (const std::optional<uint32_t> offset = m_writer.AddInlinePicture(frame, *entry))
        Add(RunKind::Special, WordChar::kPicture, SpecialFormat::kInlinePicture, level, *offset);
}

// Figures, autoshapes, text boxes and groups that float in the main text or in a header or footer are shapes of its
// drawing. Notes and text boxes have no drawing: there a text box's text goes out where its anchor stands.
void CExportWalk::EmitDrawingObject(const CFrame& frame, int level)
{
    if (!m_exported.insert(&frame).second)
        return;
    // The tables of a group go out as tables of the text; the group keeps their places.
    if (frame.IsGroup() && frame.GetMembers())
    {
        for (const CFrame& member : *frame.GetMembers())
        {
            if (member.IsTable())
            {
                if (LastCharacter() == WordChar::kAnchor)
                    Add(RunKind::Text, kWordSpace, SpecialFormat::kSpaceBeforeTable, level);
                WalkFrame(member, level);
            }
        }
    }
    if (const std::optional<CWordWriter::DrawingStory> story = DrawingHere(level))
    {
        Add(RunKind::Special, WordChar::kAnchor, SpecialFormat::kAnchor, level);
        m_writer.AddFloatingObject(frame, StoryCp(), *story, m_onPage);
        EmitObjectsInBoxes(frame, level);
        return;
    }
    if (m_inTextBox || level >= kMaxTableDepth || !HasTextBoxStory(frame))
        return;
    const CScopedValue inBox(m_inTextBox, true);
    for (const CLine& line : *frame.GetLines())
        EmitLine(line, level, false);
}

// The file has no drawing in the text of a text box. An object that floats there, such as one drawn over the box, is
// anchored where the box is and placed at its place on the page; the box's text then leaves it out.
void CExportWalk::EmitObjectsInBoxes(const CFrame& frame, int level)
{
    constexpr int kMaxBoxDepth = 8;
    if (m_boxDepth >= kMaxBoxDepth)
        return;
    const CScopedValue depth(m_boxDepth, m_boxDepth + 1);
    if (frame.IsGroup() && frame.GetMembers())
    {
        for (const CFrame& member : *frame.GetMembers())
            EmitObjectsInBoxes(member, level);
        return;
    }
    if (!HasTextBoxStory(frame))
        return;
    const CScopedValue onPage(m_onPage, true);
    for (const CLine& line : *frame.GetLines())
        for (const CCharCell& cell : line.GetCells())
        {
            if (cell.GetKind(Formats()) != CellKind::Anchor)
                continue;
            const CFrame* object = cell.GetObjectFrame(m_document);
            if (!object || object->IsInline())
                continue;
            if (object->IsPicture())
                EmitPicture(*object, level);
            else if (IsDrawingObject(*object))
                EmitDrawingObject(*object, level);
        }
}

// The layout tells the objects of the body where their anchors stand; those of headers and footers are found by
// their anchor cells.
void CExportWalk::CollectHeaderObjects()
{
    m_headerObjects.clear();
    for (const auto& page : Pages())
    {
        for (const CFrame* story : {page->GetHeaderFrame(), page->GetFooterFrame()})
        {
            if (!story || !story->GetLines())
                continue;
            for (const CLine& line : *story->GetLines())
                for (const CCharCell& cell : line.GetCells())
                    if (cell.GetKind(Formats()) == CellKind::Anchor)
                        if (const CFrame* frame = cell.GetObjectFrame(m_document))
                            m_headerObjects.insert(frame);
        }
    }
}

void CExportWalk::CollectUnanchoredObjects()
{
    m_unanchored.clear();
    for (const CFrame& frame : m_document.GetFloatingFrames())
    {
        if (frame.GetPage() && !frame.GetAnchorLine() && !m_headerObjects.contains(&frame))
            m_unanchored[frame.GetPage()].push_back(&frame);
    }
}

// A floating object that has no anchor in the text is anchored at the start of its page's text.
void CExportWalk::EmitUnanchoredObjects(const CPage& page)
{
    const auto found = m_unanchored.find(&page);
    if (found == m_unanchored.end())
        return;
    for (const CFrame* frame : found->second)
    {
        if (frame->IsPicture() && frame->IsFloating())
            EmitPicture(*frame, 0);
        else if (IsDrawingObject(*frame))
            EmitDrawingObject(*frame, 0);
    }
}

// A horizontal rule of the main text or of a header or footer becomes a grey line across its text frame, at its
// paragraph. The line belongs to the writer: the document stays as it was.
void CExportWalk::EmitRule(int level)
{
    constexpr int kRuleShortening = 200;
    constexpr int kRuleHeight = 10;
    constexpr COLORREF kRuleColor = RGB(128, 128, 128);
    const CFrame* text = m_currentLine ? m_currentLine->GetFrame() : nullptr;
    const std::optional<CWordWriter::DrawingStory> story = DrawingHere(level);
    if (!text || !story || level != 0)
        return;
    auto rule = std::make_unique<CFrame>(CFrameType::Line, 0);
    rule->CreateContent();
    auto* line = dynamic_cast<CDrawLine*>(rule->GetFigure());
    if (!line)
        return;
    const CRect& bounds = text->GetRect();
    const int width = std::max(0, bounds.Width() - kRuleShortening);
    rule->SetRect(CRect(bounds.left, 0, bounds.left + width, kRuleHeight));
    rule->SetPositionBase(PositionBase::Paragraph);
    rule->SetOffset(CPoint(0, 0));
    rule->SetMargins(CRect(0, 0, 0, 0));
    line->GetLine().SetColor(kRuleColor);
    line->SetPoints(CPoint(0, 0), CPoint(width, kRuleHeight));
    Add(RunKind::Special, WordChar::kAnchor, SpecialFormat::kAnchor, 0);
    m_writer.AddFloatingObject(*rule, StoryCp(), *story);
    m_writer.ownedFrames.push_back(std::move(rule));
}

std::optional<CWordWriter::DrawingStory> CExportWalk::DrawingHere(int level) const
{
    if (m_inTextBox || level >= kMaxTableDepth)
        return std::nullopt;
    if (m_inMainText)
        return CWordWriter::DrawingStory::Main;
    if (m_inHeaders)
        return CWordWriter::DrawingStory::Headers;
    return std::nullopt;
}

uint32_t CExportWalk::StoryCp() const
{
    return static_cast<uint32_t>(m_writer.textCount - (m_inHeaders ? m_headerStoryStart : 0));
}

bool CExportWalk::IsDrawingObject(const CFrame& frame)
{
    if (frame.Is(CFrameType::HtmlTag) || frame.IsTable())
        return false;
    return frame.IsFigure() || frame.IsGroup() || frame.IsTextBox() || frame.GetShape() != nullptr;
}

void CExportWalk::WalkTextBoxes()
{
    m_writer.textBoxes.clear();
    m_writer.headerTextBoxes.clear();
    WalkTextBoxStories(CWordWriter::DrawingStory::Main, m_writer.textBoxes, m_writer.textBoxChars);
    WalkTextBoxStories(CWordWriter::DrawingStory::Headers, m_writer.headerTextBoxes, m_writer.headerTextBoxChars);
}

// One story for each text box of the drawing, in the drawing's order, and a closing mark after the last.
void CExportWalk::WalkTextBoxStories(CWordWriter::DrawingStory drawing, std::vector<CWordWriter::TextBox>& boxes,
                                     int& count)
{
    const CScopedValue inBox(m_inTextBox, true);
    const uint8_t story = m_writer.chars.story;
    m_writer.ForEachDrawingShape(
        [&](const CFrame& frame, uint32_t spid) {
            if (!HasTextBoxStory(frame))
                return;
            const int before = m_writer.textCount;
            m_writer.chars.story = kStoryTextBox;
            for (const CLine& line : *frame.GetLines())
                EmitLine(line, 0, false);
            if (!m_pending.codes.empty())
                m_pending.codes.clear();
            // Each story ends with its own paragraph mark.
            Add(RunKind::Paragraph, WordChar::kParagraphMark, SpecialFormat::kPrevious, 0);
            m_writer.chars.story = story;
            const int length = m_writer.textCount - before;
            count += length;
            boxes.push_back({length, spid});
        },
        drawing);
    if (!boxes.empty())
        Add(RunKind::Paragraph, WordChar::kParagraphMark, SpecialFormat::kPrevious, 0);
}

void CExportWalk::EmitNoteMark(const CCharCell& cell, int level, const CCharCell* next)
{
    const CellFlags flags = cell.GetFlags(Formats());
    const uint16_t format = cell.formatIndex;
    // Word numbers its notes itself and shows the number alone; the texts that the editor puts around it go out as
    // text beside the mark, raised as the mark is, so that the mark reads the same in Word and when read back.
    const bool footnote = flags.HasAny(CellFlag::FootnoteRef | CellFlag::FootnoteNumber);
    const CNoteOptions& options = footnote ? GetFootnoteList(m_document) : GetEndnoteList(m_document);
    const bool raised = IsNoteMarkSuperscript(m_document, cell);
    const auto emitAffix = [&](const CString& text) {
        for (const wchar_t unit : text.View())
            Add(RunKind::Text, unit, raised ? SpecialFormat::kRaisedText : format, level, format);
    };
    emitAffix(options.frontCharacter);
    if (flags.HasAny(CellFlag::FootnoteRef | CellFlag::EndnoteRef))
    {
        // The reference is raised by its own block; the document's formats stay as they are.
        const uint16_t referenceFormat = format;
        (footnote ? m_writer.footnoteRefs : m_writer.endnoteRefs).push_back(static_cast<uint32_t>(m_writer.textCount));
        Add(RunKind::Special, WordChar::kNoteReference, SpecialFormat::kNoteReference, level, referenceFormat);
        (footnote ? m_footnoteSeen : m_endnoteSeen) = true;
        emitAffix(options.backCharacter);
        return;
    }
    Add(RunKind::Special, WordChar::kNoteReference, SpecialFormat::kNoteReference, level, format);
    emitAffix(options.backCharacter);
    // The number stands apart from the note's text. A text that already begins with a space or tab keeps its own:
    // one more would be read back as text, and every save would add another.
    const bool separated = next && next->IsText(Formats()) && (next->code == kWordSpace || next->code == kTabCode);
    if (!separated)
        Add(RunKind::Text, kWordSpace, format, level);
}

void CExportWalk::EmitCell(const CCharCell& cell, int level, const CCharCell* next)
{
    const CellKind kind = cell.GetKind(Formats());
    const CellFlags flags = cell.GetFlags(Formats());
    switch (kind)
    {
    case CellKind::Bookmark:
        if (flags.HasAny(CellFlag::BookmarkStart))
        {
            m_writer.bookmarkIds.push_back(cell.code);
            m_writer.bookmarkStarts.push_back(static_cast<uint32_t>(m_writer.textCount));
        }
        else if (flags.HasAny(CellFlag::BookmarkEnd))
        {
            m_writer.bookmarkEndIds.push_back(cell.code);
            m_writer.bookmarkEnds.push_back(static_cast<uint32_t>(m_writer.textCount));
        }
        return;
    case CellKind::NoteMark: EmitNoteMark(cell, level, next); return;
    case CellKind::Anchor:
    {
        const CFrame* frame = cell.GetObjectFrame(m_document);
        if (!frame)
            return;
        if (frame->GetType() == CFrameType::Table)
            WalkFrame(*frame, level, level > 0 && m_currentLine ? m_currentLine->GetFrame() : nullptr);
        else if (frame->IsPicture())
            EmitPicture(*frame, level);
        else if (IsDrawingObject(*frame))
            EmitDrawingObject(*frame, level);
        return;
    }
    case CellKind::Field:
        if (flags.HasAny(CellFlag::FieldStart))
            return EmitLinkStart(cell, level);
        if (flags.HasAny(CellFlag::FieldEnd))
            return EmitLinkEnd(cell, level);
        break;
    default: break;
    }
    // The number of a listed paragraph becomes its list's level text.
    if (kind == CellKind::Character && flags.HasAny(CellFlag::ListNumber))
    {
        if (m_pending.codes.empty())
            m_pending.format = cell.formatIndex;
        m_pending.codes.push_back(cell.code);
        return;
    }
    if (!m_pending.codes.empty() && m_currentLine)
        MakeListFromNumbering(*m_currentLine);
    uint16_t code = cell.code;
    RunKind runKind = RunKind::Text;
    switch (code)
    {
    case kHorizontalRuleCode: EmitRule(level); return;
    case kParagraphEndCode:
        runKind = RunKind::Paragraph;
        code = flags.HasAny(CellFlag::PageBreak)     ? WordChar::kPageBreak
               : flags.HasAny(CellFlag::ColumnBreak) ? WordChar::kColumnBreak
                                                     : WordChar::kParagraphMark;
        break;
    case kEditorEnDash: code = kEnDash; break;
    case kOptionalHyphenCode: code = WordChar::kOptionalHyphen; break;
    case kNoBreakHyphenCode: code = WordChar::kNoBreakHyphen; break;
    case kArabicPageCode:
    case kLowerRomanPageCode:
    case kUpperRomanPageCode:
    case kPageCountCode: EmitPageField(code, cell.formatIndex, level); return;
    default: break;
    }
    Add(runKind, code, cell.formatIndex, level);
    // The list number holds for one paragraph.
    if (runKind == RunKind::Paragraph)
    {
        m_writer.chars.list = 0;
        m_writer.chars.listLevel = 0;
    }
}

void CExportWalk::WalkFootnotes()
{
    std::vector<const CLine*> lines;
    for (const auto& page : m_document.GetBodyPages())
    {
        for (const CFrame& frame : page->GetPageFrames())
        {
            if (frame.GetType() != CFrameType::NoteArea || !frame.GetLines())
                continue;
            for (const CLine& line : *frame.GetLines())
                lines.push_back(&line);
        }
    }
    WalkNotes(lines, m_writer.footnoteRefs.size(), m_writer.footnoteChars, m_writer.footnoteCps);
}

// One text per reference: each note's text runs from its number to its last paragraph, which ends in a mark.
void CExportWalk::WalkNotes(const std::vector<const CLine*>& lines, size_t references, int& count,
                            std::vector<uint32_t>& cps)
{
    cps.push_back(0);
    const int start = m_writer.textCount;
    bool open = false;
    const auto close = [&] {
        if (LastCharacter() != WordChar::kParagraphMark)
            Add(RunKind::Paragraph, WordChar::kParagraphMark, LastFormat(), 0);
        cps.push_back(static_cast<uint32_t>(m_writer.textCount - start));
    };
    for (const CLine* line : lines)
    {
        const CCharCell* first = line->GetFirstCell();
        const bool startsNote = first && first->GetKind(Formats()) == CellKind::NoteMark;
        if (startsNote && open)
            close();
        open = open || startsNote;
        EmitLine(*line, 0, false);
    }
    if (open)
        close();
    count = m_writer.textCount - start;
    // Exactly one text per reference, and the closing mark of the story.
    cps.resize(references + 1, static_cast<uint32_t>(count));
    Add(RunKind::Text, WordChar::kParagraphMark, SpecialFormat::kPrevious, 0);
    cps.push_back(static_cast<uint32_t>(count + 1));
}

void CExportWalk::WalkHeadersAndFooters()
{
    // One header and one footer text per section: the walk of the main text started a section wherever they
    // changed.
    const CPage* previous = nullptr;
    const CScopedValue inHeaders(m_inHeaders, true);
    const CScopedValue storyStart(m_headerStoryStart, m_writer.textCount);
    // The page number stands between the text of the page and its header or footer.
    const auto emit = [&](const CFrame* frame, uint8_t story, const CPageNumberEntry* number, bool numberFirst) {
        const int before = m_writer.textCount;
        m_writer.chars.story = story;
        if (number && numberFirst)
            EmitPageNumber(*number);
        if (frame && frame->GetLines())
        {
            const int linesStart = m_writer.textCount;
            for (const CLine& line : *frame->GetLines())
                EmitLine(line, 0, false);
            if (m_writer.textCount > linesStart && LastCharacter() != WordChar::kParagraphMark)
                Add(RunKind::Paragraph, WordChar::kParagraphMark, LastFormat(), 0);
        }
        if (number && !numberFirst)
            EmitPageNumber(*number);
        // A story that has text ends with a mark of its own behind its last paragraph's, which readers drop.
        if (m_writer.textCount > before)
            Add(RunKind::Paragraph, WordChar::kParagraphMark, SpecialFormat::kPrevious, 0);
        m_writer.chars.story = 0;
        return m_writer.textCount - before;
    };
    for (const auto& page : Pages())
    {
        if (previous && !StartsSection(*page, *previous))
            continue;
        const CPageNumberEntry* number = GetShownPageNumber(*page);
        const bool atTop = number && number->vertical != PageNumberVertical::Bottom;
        const int header = emit(page->GetHeaderFrame(), kStoryHeader, atTop ? number : nullptr, false);
        const int footer = emit(page->GetFooterFrame(), kStoryFooter, atTop ? nullptr : number, true);
        m_writer.headerChars += header;
        m_writer.footerChars += footer;
        m_writer.headerCps.push_back(static_cast<uint32_t>(header));
        m_writer.footerCps.push_back(static_cast<uint32_t>(footer));
        previous = page.get();
    }
    if (m_writer.headerChars == 0 && m_writer.footerChars == 0)
    {
        m_writer.headerCps.clear();
        m_writer.footerCps.clear();
        return;
    }
    // The stories end with a mark of their own.
    Add(RunKind::Paragraph, WordChar::kParagraphMark, SpecialFormat::kPrevious, 0);
}
bool CWordConverter::ExportDocument()
{
    if (!m_document || !m_writer)
        return false;
    CExportWalk(*m_document, *m_writer).Run(m_progress);
    return true;
}
