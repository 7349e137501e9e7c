// Turning text into a table, and a table into text.

#include "control/view/TavoView.h"
#include "document/MessageBoxes.h"
#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/TableRecords.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/CodePage.h"
#include "framework/core/Handle.h"
#include "framework/core/Numeric.h"
#include "framework/core/ScopeGuard.h"
#include "framework/window/WinApp.h"
#include "layout/edit/CellEdit.h"
#include "layout/edit/LineEdit.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "layout/frames/Cloning.h"
#include "layout/frames/FrameAnchors.h"
#include "layout/frames/TextBox.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "model/text/TextLocation.h"
#include "resources/ids/TableIds.h"
#include "tables/dialogs/TextToTableDlg.h"
#include "tables/editor/SeparatedText.h"
#include "tables/editor/TableEdit.h"
#include "tables/paging/TableParts.h"

namespace
{
// The paste command converts while it holds the clipboard open; a second open would fail or end its hold.
bool IsClipboardOpenOnThisThread()
{
    const HWND holder = ::GetOpenClipboardWindow();
    return holder && ::GetWindowThreadProcessId(holder, nullptr) == ::GetCurrentThreadId();
}

CString GetClipboardText()
{
    const bool heldByCaller = IsClipboardOpenOnThisThread();
    if (!heldByCaller && !::OpenClipboard(nullptr))
        return {};
    const CScopeGuard close([heldByCaller] {
        if (!heldByCaller)
            ::CloseClipboard();
    });
    if (const CGlobalLock wide(::GetClipboardData(CF_UNICODETEXT)); wide)
        return std::wstring_view(wide.As<wchar_t>(),
                                 ::wcsnlen(wide.As<wchar_t>(), wide.GetBytes().size() / sizeof(wchar_t)));
    const CGlobalLock narrow(::GetClipboardData(CF_TEXT));
    return narrow ? DecodeText({narrow.As<char>(), ::strnlen(narrow.As<char>(), narrow.GetBytes().size())}, CP_ACP)
                  : CString();
}

CCharCellArray CollectCells(const CTextPos& start, const CTextPos& end)
{
    CCharCellArray cells;
    for (const CLine* line = start.line; line; line = line == end.line ? nullptr : line->GetNextInFlow())
        cells.AppendRange(line->GetCells(), line == start.line ? start.offset : 0,
                          line == end.line ? end.offset : line->GetCellCount());
    return cells;
}

void FillTable(CTavoWordDoc& doc, const CTable& table, const SeparatedText& text)
{
    const CTableRow* row = table.GetFirstRow();
    for (const std::vector<CCharCellArray>& texts : text.rows)
    {
        CTableCell* cell = row->GetFirstCell();
        for (CCharCellArray cells : texts)
        {
            const CLine& model = *cell->GetLines().GetHead();
            cells.AppendCell(*model.GetLastCell());
            CLineList lines;
            AppendParagraphs(lines, model, cells);
            SetCellLines(doc, *std::exchange(cell, cell->GetNext()), lines);
        }
        row = row->GetNext();
    }
}

// What is anchored in moved text must look for its anchor anew.
void ForgetAnchors(CTavoWordDoc& doc, const CLineList& lines)
{
    for (const CLine& line : lines)
    {
        for (const CCharCell& cell : line.GetCells())
        {
            if (CFrame* frame = cell.IsAnchor() ? cell.GetObjectFrame(doc) : nullptr)
                frame->SetAnchor(nullptr);
        }
    }
    ResetAnchorCache();
}

// Takes the text from `start` up to the end: behind the table's anchor, which starts its line, and behind the paragraph
// end added after it.
void CutSourceText(CTavoWordDoc& doc, CLine& anchorLine, int start, const CTextPos& end, CLineList& cut)
{
    const bool endedParagraph = end.offset == end.line->GetCellCount();
    CutRangeToLineList(anchorLine, *end.line, start, end.offset, cut);
    if (end.line != &anchorLine || endedParagraph)
        anchorLine.ClearFlag(LineFlag::ParagraphEnd);
    if (end.line->GetCellCount() == 0)
        RemoveEmptyLine(*end.line, &doc.GetCaret(), false);
    if (CLine* next = anchorLine.GetNextInFlow(); next && !anchorLine.EndsParagraph())
        next->ClearFlag(LineFlag::ParagraphStart);
    ForgetAnchors(doc, cut);
}

int CountLeadingListNumbers(const CLine& line)
{
    const CCharCellArray& cells = line.GetCells();
    int count = 0;
    while (count < cells.GetCount() && cells[count].IsListNumber())
        ++count;
    return count;
}

// A line that the joining of cells put inside a paragraph takes that paragraph's properties; a bullet or number of
// its own would stand in the middle of the text.
void ContinueParagraph(CLine& line, const CLine& paragraph)
{
    line.ClearFlag(LineFlag::ParagraphStart);
    line.SetParaFormatIndex(paragraph.GetParaFormatIndex());
    line.SetStyleId(paragraph.GetStyleId());
    line.SetListDefNumber(paragraph.GetListDefNumber());
    line.SetListItemNumber(paragraph.GetListItemNumber());
    line.SetOwnListLevel(paragraph.GetListLevel());
    line.GetCells().RemoveAt(0, CountLeadingListNumbers(line));
}

// Copies of the cell's lines, each with its own paragraph properties and cells, the cell's text closed by the
// separator in place of its last paragraph end unless it ends the row.
void AppendCellText(CLineList& row, const CTableCell& cell, Delimiters delimiters, bool endsRow)
{
    CLineList own;
    for (const CLine& line : cell.GetLines())
        own.AddTail(std::make_unique<CLine>(line));
    if (own.IsEmpty())
        own.AddTail(std::make_unique<CLine>())->SetFlag(LineFlag::ParagraphStart);
    const CCharCell* first = own.GetHead()->GetFirstCell();
    const int format = first ? first->formatIndex : 0;
    const auto separator = [format](wchar_t code) { return MakeCharCell(code, format, CellKind::Character); };

    if (delimiters.opening)
    {
        CLine& head = *own.GetHead();
        head.GetCells().InsertAt(CountLeadingListNumbers(head), separator(delimiters.opening));
    }
    CLine& tail = *own.GetTail();
    CCharCell* end = tail.GetLastCell();
    const bool hasEnd = end && end->IsParagraphEnd();
    if (!endsRow)
    {
        if (hasEnd)
            *end = separator(delimiters.closing);
        else
            tail.GetCells().AppendCell(separator(delimiters.closing));
        tail.ClearFlag(LineFlag::ParagraphEnd);
    }
    else
    {
        if (!hasEnd)
            tail.GetCells().AppendCell(separator(kParagraphEndCode));
        if (delimiters.opening)
            tail.GetCells().InsertAt(tail.GetCellCount() - 1, separator(delimiters.closing));
        tail.SetFlag(LineFlag::ParagraphEnd);
    }
    row.AddTailList(own);
}

// One paragraph for each row, and more where a cell has several; every paragraph keeps its own format, style, list
// and end, and the text that joins a paragraph across cells takes the format of the paragraph it joins.
void BuildText(const CTable& table, TableSeparator separator, CLineList& text)
{
    const Delimiters delimiters = GetDelimiters(separator);
    for (const CTableRow& row : table.Rows())
    {
        CLineList lines;
        for (const CTableCell& cell : row.Cells())
            AppendCellText(lines, cell, delimiters, !cell.GetNext());
        const CLine* paragraph = lines.GetHead();
        for (CLine& line : lines)
        {
            line.MarkForLayout();
            const CLine* prev = line.GetPrev();
            if (!prev)
                line.SetFlag(LineFlag::ParagraphStart);
            else if (prev->EndsParagraph())
                paragraph = &line;
            else
                ContinueParagraph(line, *paragraph);
            if (paragraph == &line)
                line.SetFlag(LineFlag::ParagraphStart);
        }
        text.AddTailList(lines);
    }
}

// Both give the range that the text then has.
std::pair<CTextPos, CTextPos> ReplaceFloatingTable(CTavoWordDoc& doc, CFrame& table, const CTextPos& anchor,
                                                   CLineList& text, CUndoTextTableData& undo)
{
    std::unique_ptr<CFrame> created = CreateTextBoxFrame(doc, *table.GetPage(), table.GetRect());
    CFrame& box = *created;
    box.SetFlag(FrameFlag::AutoHeight | FrameFlag::AutoWidth);
    box.SetOffset(table.GetOffset());
    box.SetPositionBase(table.GetPositionBase());
    box.SetMargins(table.GetMargins());
    box.EnsureLines().RemoveAll();
    box.EnsureLines().AddTailList(text);
    anchor.GetCell()->code = ToAnchorId(box.GetId());
    undo.frames.push_back(ReplaceFrame(table, std::move(created)));
    undo.floating = true;
    undo.start.Set(doc, anchor);
    return {CTextPos(box.GetFirstLine(), 0), CTextPos(box.GetLastLine(), box.GetLastLine()->GetCellCount() - 1)};
}

std::pair<CTextPos, CTextPos> ReplaceInlineTable(CTavoWordDoc& doc, CFrame& table, const CTextPos& anchor,
                                                 CLineList& text, CUndoTextTableData& undo)
{
    CLine& line = *anchor.line;
    const CTextPos start(text.GetHead(), 0);
    const CTextPos end(text.GetTail(), text.GetTail()->GetCellCount());
    start.line->SetFlag(LineFlag::ParagraphStart, anchor.offset == 0 && line.StartsParagraph());
    line.GetCells().RemoveAt(anchor.offset);
    line.MarkForLayout();
    undo.frames.push_back(table.Unlink());
    line.GetList()->SplitLineAndInsert(&line, anchor.offset, text);
    if (line.GetCellCount() == 0)
        RemoveEmptyLine(line, &doc.GetCaret(), false);
    if (CLine* next = end.line->GetNextInFlow())
    {
        next->SetFlag(LineFlag::ParagraphStart);
        next->MarkForLayout();
    }
    return {start, end};
}
} // namespace

int GetMaxTableColumns(const CTavoWordDoc& doc, const CLine& line)
{
    const CParaFormat& format = doc.GetParaFormats().GetAt(line.GetParaFormatIndex());
    const int width = line.GetFrame()->GetWidth() - format.leftIndent - format.rightIndent - format.firstIndent;
    return std::max(1, width / kMinColumnWidth);
}

bool CTableEditor::OnTextToTable(AskUser ask)
{
    if (ask == AskUser::No)
        return TextToTable(TableSeparator::Tabs, TableTextSource::Clipboard);
    CTextToTableDlg dialog;
    return dialog.DoModal() == IDOK && TextToTable(dialog.GetSeparator(), dialog.GetSource());
}

bool CTableEditor::TextToTable(TableSeparator separator, TableTextSource source)
{
    bool converted = false;
    {
        const CWaitCursor wait;
        const CUndoGroupScope oneStep(m_doc.GetUndoManager());
        converted =
            (source == TableTextSource::Selection || PasteTextForTable()) && ConvertSelectionToTable(separator, source);
    }
    // The result says whether a table was made: a conversion that failed after the clipboard's text was pasted is a
    // failure too, which the caller must not take for success.
    if (!converted)
        MessageBoxIdIfEnabled(IDS_CANNOT_CONVERT_TO_TABLE);
    return converted;
}

// Pastes the clipboard's text into paragraphs of its own and selects it.
bool CTableEditor::PasteTextForTable()
{
    const CString text = GetClipboardText();
    CCaret& caret = GetCaret();
    if (text.IsEmpty() || !caret.IsActive())
        return false;
    if (caret.IsSelection())
        GetEngine().DeleteForward();
    else if (!caret.IsInsertionPoint())
        PlaceCaret(caret.GetPosition());
    // When the selection could not be deleted nothing is pasted, and the answer is no: a yes would have the caller
    // turn the text that is still selected into a table in place of the clipboard's.
    if (!caret.IsInsertionPoint())
        return false;

    const InsertOptions options{.recordUndo = !g_bProtectUndo};
    CTextLocation start;
    if (caret.GetLine()->GetCellCount() > 1)
    {
        GetEngine().InsertText(L"\n", options);
        start.Set(m_doc, caret.GetPosition());
        GetEngine().InsertText(L"\n", options);
        PlaceCaret(start.Resolve(m_doc).value_or(CTextPos()));
    }
    return InsertTextLines(text);
}

bool CTableEditor::InsertTextLines(const CString& text)
{
    CCaret& caret = GetCaret();
    if (text.IsEmpty() || !caret.IsInsertionPoint())
        return false;
    CTextLocation start;
    start.Set(m_doc, caret.GetPosition());
    GetEngine().InsertText(text, InsertOptions{.recordUndo = !g_bProtectUndo});
    const std::optional<CTextPos> pasted = start.Resolve(m_doc);
    if (pasted)
        caret.SelectRange(*pasted, caret.GetPosition());
    return pasted.has_value();
}

std::optional<SeparatedText> CTableEditor::MeasureTextForTable(TableSeparator separator, TableTextSource source,
                                                               const CCharCellArray& cells,
                                                               const CLine& firstLine) const
{
    std::optional<SeparatedText> text = SeparateText(cells, separator, source, GetMaxTableColumns(m_doc, firstLine));
    if (!text || int64_t{text->columns} * CountOf(text->rows) > kMaxTableCells)
        return std::nullopt;
    return text;
}

bool CTableEditor::ConvertSelectionToTable(TableSeparator separator, TableTextSource source)
{
    CCaret& caret = GetCaret();
    if (!caret.IsSelection() || !caret.GetAnchor().IsValid() || !caret.GetPosition().IsValid())
        return false;
    const CTextPos start = caret.GetAnchor();
    const CCharCellArray cells = CollectCells(start, caret.GetPosition());
    const std::optional<SeparatedText> text = MeasureTextForTable(separator, source, cells, *start.line);
    if (!text)
        return false;

    PutCaretAway();
    caret.MoveTo(start);
    bool addedParagraphEnd = false;
    CFrame* frame = nullptr;
    {
        // The conversion is recorded as one step of its own.
        const CScopedValue noUndo(g_bProtectUndo, true);
        frame = InsertTableAtCaret({CountOf(text->rows), text->columns}, AtCaretFlag::NoRelayout, &addedParagraphEnd);
    }
    if (!frame)
        return false;
    caret.Reset();

    // The source text follows the anchor, and the paragraph end added behind it.
    CLine& anchorLine = *frame->GetAnchorLine();
    const int textStart = addedParagraphEnd ? 2 : 1;
    CTextPos end(&anchorLine, textStart + cells.GetCount());
    while (end.offset > end.line->GetCellCount())
        end = CTextPos(end.line->GetNextInFlow(), end.offset - end.line->GetCellCount());
    auto undo = std::make_unique<CUndoTextTableData>();
    undo->addedParagraphEnd = addedParagraphEnd;
    CutSourceText(m_doc, anchorLine, textStart, end, undo->text);
    undo->markers = text->outerMarkers;
    anchorLine.GetCells().InsertAt(0, text->outerMarkers);
    undo->start.Set(m_doc, CTextPos(&anchorLine, text->outerMarkers.GetCount()));

    CTableCell& firstCell = *frame->GetTable()->GetFirstCell();
    FillTable(m_doc, *frame->GetTable(), *text);
    SetCurrentTable(*frame);
    RelayoutCurrentTable();
    MoveCaretIntoCell(firstCell);
    if (!g_bProtectUndo)
        m_doc.GetUndoManager().AddUndo(UndoAction::TextToTable, std::move(undo));
    m_doc.MarkModified();
    return true;
}

bool CTableEditor::TableToText(TableSeparator separator)
{
    if (!m_table || !GetFirstPart(*m_table).GetFirstCell() || !m_table->GetPage() ||
        !FindTableFrameAnchor(m_doc, GetFirstPart(*m_table).GetFrame()).IsValid())
    {
        return false;
    }
    PutCaretAway();
    CTable& table = *JoinCurrentTable();
    LeaveTable();
    GetCaret().Reset();

    CLineList text;
    BuildText(table, separator, text);
    ForgetAnchors(m_doc, text);
    CFrame& frame = table.GetFrame();
    const CTextPos anchor = FindTableFrameAnchor(m_doc, frame);
    auto undo = std::make_unique<CUndoTextTableData>();
    const auto [first, last] =
        (frame.IsInline() ? ReplaceInlineTable : ReplaceFloatingTable)(m_doc, frame, anchor, text, *undo);
    frame.SetOwner(nullptr, Propagate::TableCells);

    CTextLocation start;
    CTextLocation end;
    start.Set(m_doc, first);
    end.Set(m_doc, last);
    CLine* before = first.line->GetPrevInFlow();
    RelayoutEditedLines(m_doc, before ? before : first.line, last.line, RowFit::Auto, RedrawFlag::Full);
    const std::optional<CTextPos> from = start.Resolve(m_doc);
    const std::optional<CTextPos> to = end.Resolve(m_doc, PastEnd::Clamp);
    if (from && to)
    {
        GetCaret().SelectRange(*from, *to);
        if (!undo->floating)
        {
            undo->start.Set(m_doc, *from);
            undo->end.Set(m_doc, *to);
        }
    }
    if (!g_bProtectUndo)
        m_doc.GetUndoManager().AddUndo(UndoAction::TableToText, std::move(undo));
    m_doc.UpdateAllViews(nullptr);
    m_doc.MarkModified();
    return true;
}
