// The text frames that a host finds by id or name, reads and fills.

#include "control/view/TavoView.h"
#include "control/view/ViewState.h"
#include "document/LayoutScopes.h"
#include "document/TavoWordDoc.h"
#include "document/sections/SectionData.h"
#include "editsvc/clipboard/ClipboardData.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/File.h"
#include "framework/core/ScopeGuard.h"
#include "framework/window/WinApp.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "model/field/Bookmark.h"
#include "model/field/FieldList.h"
#include "model/frame/FrameList.h"
#include "model/frame/FramePtrList.h"
#include "model/text/LineList.h"
#include "model/text/TextRange.h"
#include "tables/TableEditor.h"
#include "tables/paging/TableParts.h"

namespace
{
constexpr int kNoFrame = -1;

// Each frame of the list, a table followed by its cells, until one is accepted.
CFrame* FindFrameOrCell(const CFrameList& frames, const std::function<bool(CFrame&)>& accept)
{
    for (CFrame& frame : frames)
    {
        if (accept(frame))
            return &frame;
        if (!frame.GetTable())
            continue;
        for (const CTableCell& cell : frame.GetTable()->Cells())
        {
            if (accept(cell.GetFrame()))
                return &cell.GetFrame();
        }
    }
    return nullptr;
}

bool IsFrameOrCellOf(const CFrameList& frames, const CFrame& frame)
{
    const CFrame* listed = frame.GetTableCell() ? frame.GetTableCell()->GetTableFrame() : &frame;
    return listed && listed->GetList() == &frames;
}

// The pieces of a cell that page breaks have cut count as one section, which its first piece stands for.
CFrame* FindSection(CTavoWordDoc& document, int frameId)
{
    CFrame* frame = document.FindFrameById(frameId);
    if (frame && frame->GetTableCell())
        frame = &GetFirstCellPiece(document, *frame->GetTableCell()).GetFrame();
    return frame && frame->GetFirstLine() ? frame : nullptr;
}

// All text of a section but its closing paragraph end.
CTextRange GetSectionRange(const CFrame& section)
{
    CLine* first = section.GetFirstLine();
    CLine* last = section.IsTableCell() ? first->GetFlowEnd() : section.GetLastLine();
    const bool endsParagraph = last->GetLastCell() && last->GetLastCell()->IsParagraphEnd();
    return {CTextPos(first, 0), CTextPos(last, last->GetCellCount() - (endsParagraph ? 1 : 0))};
}

void PutCaretAtStart(CTavoWordDoc& document, const CFrame& section)
{
    document.GetEngine().ClearSelection();
    document.GetEngine().SetToolMode(ToolMode::Text);
    document.GetCaret().MoveTo(section.GetFirstLine(), 0);
}

// Draws no highlight.
void Select(CCaret& caret, const CTextRange& range)
{
    caret.MoveTo(range.start);
    caret.SetAnchor(range.start.line, range.start.offset);
    caret.MoveTo(range.end, CaretMode::Selection);
}

bool IsEmptyRange(const CTextRange& range)
{
    return range.start == range.end;
}

// Null for an empty section.
std::unique_ptr<CClipboardData> CopySection(CTavoWordDoc& document, const CFrame& section)
{
    const CTextRange range = GetSectionRange(section);
    if (IsEmptyRange(range))
        return nullptr;

    const CWaitCursor waitCursor;
    CCaret& caret = document.GetCaret();
    PutCaretAtStart(document, section);
    const CScopeGuard showCaret([&] { caret.Show(); });
    const CScopedValue suspended(g_bRedrawSuspended, true);
    const CScopeGuard deselect([&] { caret.MoveTo(range.start); });
    Select(caret, range);
    return document.GetEngine().CopySelection();
}

void GatherCellPieces(CTavoWordDoc& document, CTableCell& firstPiece)
{
    for (CTableCell* piece : GetCellPieces(document, firstPiece))
    {
        if (piece != &firstPiece && piece->GetFrame().GetLines())
            firstPiece.GetFrame().EnsureLines().AddTailList(*piece->GetFrame().GetLines());
    }
}

bool StartsKeptField(const CFieldList& fields, const CCharCell& cell)
{
    const CFieldRecord* field = cell.IsFieldStart() ? fields.FindInputField(cell.code) : nullptr;
    return field && !field->IsDeletable();
}

// The stretches between the input fields that are not deletable, in text order.
std::vector<CTextRange> FindDeletableRanges(const CFieldList& fields, const CTextRange& section)
{
    std::vector<CTextRange> ranges;
    CTextPos start = section.start;
    std::optional<wchar_t> keptFieldId;
    const auto closeRangeAt = [&](const CTextPos& end) {
        if (!start.IsSamePlace(end))
            ranges.emplace_back(start, end);
    };

    for (CLine* line = section.start.line; line; line = line->GetNext())
    {
        for (int index = 0; index < line->GetCellCount(); ++index)
        {
            const CCharCell& cell = line->GetCells()[index];
            if (keptFieldId == cell.code && cell.IsFieldEnd())
            {
                keptFieldId.reset();
                start = CTextPos(line, index + 1);
            }
            else if (!keptFieldId && StartsKeptField(fields, cell))
            {
                closeRangeAt(CTextPos(line, index));
                keptFieldId = cell.code;
            }
        }
    }
    if (!keptFieldId)
        closeRangeAt(section.end);
    return ranges;
}

// From the last range to the first, so that the positions of the others hold.
bool DeleteRanges(CCaret& caret, std::vector<CTextRange> ranges)
{
    const CScopedValue suspended(g_bRedrawSuspended, true);
    for (; !ranges.empty(); ranges.pop_back())
    {
        Select(caret, ranges.back());
        if (!caret.DeleteSelection())
        {
            caret.MoveTo(ranges.back().start);
            return false;
        }
    }
    return true;
}

// Fits the row of a cell to its new text.
void RefreshSection(CTavoWordDoc& document, CFrame& section)
{
    if (CTableCell* cell = section.GetTableCell())
    {
        CTableEditor& tables = document.GetTableEditor();
        tables.SyncToCaretCell(section);
        tables.AddChangedCell(*cell);
        tables.UpdateChangedCells();
    }
    else
    {
        RelayoutEditedLines(document, section.GetFirstLine(), section.GetLastLine());
    }
    if (CFrame::IsLive(&section))
        InvalidateFrame(document, section);
}
} // namespace

CFrame* CTavoWordDoc::FindFrameById(int id) const
{
    // An entry of the index is only a guess, since edits do not report to it.
    const auto lookUp = [&]() -> CFrame* {
        const auto found = m_framesById.find(id);
        CFrame* frame = found == m_framesById.end() ? nullptr : found->second;
        const bool isRight =
            CFrame::IsLive(frame) && frame->GetId() == id && IsFrameOrCellOf(*m_floatingFrames, *frame);
        return isRight ? frame : nullptr;
    };
    if (CFrame* frame = lookUp())
        return frame;

    m_framesById.clear();
    FindFrameOrCell(*m_floatingFrames, [this](CFrame& frame) {
        m_framesById.try_emplace(frame.GetId(), &frame);
        return false;
    });
    return lookUp();
}

CFrame* CTavoWordDoc::FindFrameByName(std::wstring_view name) const
{
    return FindFrameOrCell(*m_floatingFrames, [name](const CFrame& frame) { return frame.GetName() == name; });
}

CString CTavoWordDoc::GetFrameNameList() const
{
    std::vector<CString> names;
    FindFrameOrCell(*m_floatingFrames, [&](const CFrame& frame) {
        if (!frame.GetName().IsEmpty())
            names.push_back(frame.GetName());
        return false;
    });
    return Join(names, kNameSeparator);
}

CFrame* CTavoWordDoc::GetSelectedFrame()
{
    if (m_tableEditor->IsCellSelectionMode())
    {
        const std::vector<CTableCell*> cells = m_tableEditor->GetSelectedCells();
        return cells.size() == 1 ? &cells.front()->GetFrame() : nullptr;
    }
    if (m_caret->IsInsertionPoint())
        return m_caret->GetCurrentFrame();
    if (m_caret->GetMode() == CaretMode::Object)
    {
        const CCharCell* cell = m_caret->GetPosition().GetCell();
        return cell && cell->IsAnchor() ? cell->GetObjectFrame(*this) : nullptr;
    }
    return !m_caret->IsActive() && m_selectedFrames->GetCount() == 1 ? m_selectedFrames->GetHeadFrame() : nullptr;
}

int CTavoWordDoc::GetSelectedFrameId()
{
    const CFrame* frame = GetSelectedFrame();
    return frame && !frame->IsBody() ? frame->GetId() : kNoFrame;
}

// Going to the bookmark brings it into view; the caret then goes back to where it was.
int CTavoWordDoc::GetFrameIdOfBookmark(const CString& bookmarkName)
{
    if (GetBookmarks().IsEmpty())
        return kNoFrame;
    m_caret->SavePosition();
    const CScopeGuard restore([this] { m_caret->RestorePosition(); });
    // A name that is not found leaves the caret where it was, and that frame does not hold the bookmark.
    if (!GetBookmarks().GoTo(*m_engine, bookmarkName))
        return kNoFrame;
    const CFrame* frame = m_caret->GetFrame();
    return frame ? frame->GetId() : kNoFrame;
}

// An empty section, and one whose text copies to nothing, give the data of an empty text, which empties the section
// that it is written back into: a host that copies a template's frames copies the empty ones too.
bool CTavoWordDoc::GetSectionData(int frameId, CStream& file)
{
    const CFrame* section = FindSection(*this, frameId);
    std::unique_ptr<CClipboardData> fragment =
        section && !IsEmptyRange(GetSectionRange(*section)) ? CopySection(*this, *section) : nullptr;
    FocusView();
    if (!section)
        return false;
    if (!fragment)
    {
        fragment = std::make_unique<CClipboardData>();
        fragment->kind = FragmentKind::Text;
        fragment->lines = std::make_unique<CLineList>();
        fragment->CopyDocumentTables(*this);
    }
    WriteSectionData(file, *fragment);
    return true;
}

CString CTavoWordDoc::GetSectionText(int frameId)
{
    const CFrame* section = FindSection(*this, frameId);
    const std::unique_ptr<CClipboardData> fragment = section ? CopySection(*this, *section) : nullptr;
    FocusView();
    return fragment ? fragment->GetPlainText() : CString();
}

bool CTavoWordDoc::DeleteFrameData(int frameId)
{
    CFrame* section = FindSection(*this, frameId);
    if (!section)
        return false;
    if (CTableCell* cell = section->GetTableCell(); cell && cell->IsSplit())
        GatherCellPieces(*this, *cell);

    PutCaretAtStart(*this, *section);
    const bool isDeleted = DeleteRanges(*m_caret, FindDeletableRanges(*m_fields, GetSectionRange(*section)));
    const int sectionId = section->GetId();
    RefreshSection(*this, *section);
    if (const CFrame* emptied = FindSection(*this, sectionId))
    {
        m_caret->MoveTo(emptied->GetFirstLine(), 0);
        m_engine->ScrollToPosition(emptied->GetFirstLine(), 0, ScrollPlacement::Default, SettleCaret::No);
    }
    FocusView();
    return isDeleted;
}

// Empties the section, and has `fill` insert at the caret.
bool CTavoWordDoc::ReplaceSection(int frameId, const std::function<void()>& fill, SectionRedraw redraw)
{
    {
        // A large section is then drawn once it is whole, not line by line as it fills.
        const CScopedValue suspended(g_bRedrawSuspended, g_bRedrawSuspended || redraw == SectionRedraw::WhenWhole);
        if (!DeleteFrameData(frameId))
            return false;
        fill();
    }
    if (CFrame* section = FindSection(*this, frameId))
        RefreshSection(*this, *section);
    if (redraw == SectionRedraw::WhenWhole && m_view)
    {
        m_engine->UpdateScrollExtent();
        m_view->UpdateScrollBars();
        m_view->Invalidate();
    }
    m_caret->Show();
    FocusView();
    return true;
}

bool CTavoWordDoc::SetSectionData(int frameId, CStream& file)
{
    const CFrame* section = FindSection(*this, frameId);
    if (!section)
        return false;
    // The data is read and checked before the section is emptied: damaged data is refused with FALSE and leaves the
    // section's text as it was, where emptying first would lose it.
    file.Seek(0);
    const std::unique_ptr<CClipboardData> fragment = ReadSectionData(file.ReadToEnd());
    if (!fragment)
        return false;

    // In web layout a cut cell is whole, under the id of its first piece.
    const int sectionId = section->GetId();
    std::optional<CWebLayoutScope> webLayout;
    if (section->GetTableCell() && section->GetTableCell()->IsSplit())
        webLayout.emplace(*this);
    return ReplaceSection(
        sectionId, [&] { PasteFragment(*fragment); }, SectionRedraw::WhenWhole);
}

bool CTavoWordDoc::SetSectionText(int frameId, const CString& text)
{
    const CFrame* section = FindSection(*this, frameId);
    return section && ReplaceSection(section->GetId(), [&] {
               if (!text.IsEmpty())
                   m_engine->InsertText(text);
           });
}
