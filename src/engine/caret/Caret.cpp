// Where the caret is, and what may be asked of it.

#include "engine/caret/Caret.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/text/LineHelpers.h"
#include "framework/window/Wnd.h"
#include "layout/LayoutState.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Redraw.h"
#include "layout/frames/Containment.h"
#include "model/field/FieldList.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "model/text/ListNumberCells.h"
#include "tables/TableEditor.h"

#include <imm.h>

namespace
{

// Posted by some input methods while they compose.
constexpr UINT kImeReportMessage = 0x10C;

bool IsBlank(const CCharCell& cell)
{
    return cell.IsWordBreak(WordBreaks::BlanksOnly);
}

// The cell whose format a character typed at the offset continues.
const CCharCell& ChooseFormatCell(const CLine& line, int offset)
{
    const CCharCellArray& cells = line.GetCells();
    if (offset > 0)
    {
        const CCharCell& before = cells[offset - 1];
        const CCharCell* after = line.GetCellAt(offset);
        const bool startsText =
            after && (before.IsListNumber() || before.IsBookmarkMarker() || (IsBlank(before) && !IsBlank(*after)));
        return startsText ? *after : before;
    }

    if (cells[0].IsBookmarkMarker())
        return cells[std::min(CountLeadingMarkers(line), cells.GetCount() - 1)];
    const CLine* previous = line.GetPrev();
    const bool continues = previous && previous->GetCellCount() > 0 && !previous->EndsParagraph();
    return continues && IsBlank(cells[0]) ? *previous->GetLastCell() : cells[0];
}

CTextPos OffLineEnd(const CTextPos& position, CLine& line)
{
    if (position != CTextPos(&line, line.GetCellCount()))
        return position;
    CLine* next = line.GetNextInFlow();
    return next ? CTextPos(next, 0) : BeforeLastCell(line);
}

} // namespace

bool HasPendingKeyInput()
{
    MSG message;
    for (const UINT kind : {UINT{WM_KEYDOWN}, UINT{WM_CHAR}, kImeReportMessage})
    {
        if (PeekMessageW(&message, nullptr, kind, kind, PM_NOREMOVE | PM_NOYIELD))
            return true;
    }
    return false;
}

CTavoWordDoc& CCaret::GetDocument() const
{
    return m_engine->GetDocument();
}

CFrame* CCaret::GetFrame() const
{
    if (CFrame* current = GetCurrentFrame())
        return current;
    return CFrame::IsLive(m_frame) ? m_frame : nullptr;
}

std::uint16_t CCaret::GetFormatIndex() const
{
    return m_engine->GetCharFormats().FindOrAdd(m_format);
}

void CCaret::Reset()
{
    m_mode = CaretMode::None;
    SetPosition(nullptr, 0);
    SetAnchorPosition(nullptr, 0);
    RecordFrame(nullptr);
    m_lineNumber = 0;
    m_blockSelect = m_marginSelect = false;
    m_blockLeft = m_blockRight = 0;
    m_activeFieldId = 0;
    m_pendingFootnoteRenumber = m_pendingEndnoteRenumber = 0;
    m_caretSize = {};
    m_shown = false;
}

void CCaret::RecordFrame(CFrame* frame)
{
    m_frame = frame;
    m_frameType = frame ? frame->GetType() : CFrameType::None;
    m_frameId = frame ? frame->GetId() : 0;
}

bool CCaret::RecordLineNumber()
{
    if (!CLine::IsLive(m_line) || !m_line->GetList())
        return false;
    RecordFrame(m_line->GetFrame());
    const std::optional<int> number = m_line->GetList()->FindLineNumber(m_line);
    m_lineNumber = number.value_or(0);
    return number.has_value();
}

CaretMode CCaret::Deactivate()
{
    if (m_mode == CaretMode::Object)
        m_engine->GetSelFrames().RemoveAll();
    else
        HideSelection();
    RecordLineNumber();
    return std::exchange(m_mode, CaretMode::None);
}

void CCaret::Reactivate()
{
    const CPage* page = m_engine->GetCurrentPage();
    if (!page || !CLine::IsLive(m_line) || !IsLineInPage(GetDocument(), *page, *m_line))
        return;

    m_offset = std::min(m_offset, GetLastCaretOffset(*m_line));
    RecordLineNumber();
    if (m_frameType == CFrameType::TableCell)
        m_engine->GetTableEditor().SyncToCaretCell(*m_frame);
    m_mode = CaretMode::Caret;
    Show();
}

void CCaret::MoveTo(CLine* line, int offset, std::optional<CaretMode> mode, CaretSync sync)
{
    if (!line || !line->GetFrame())
    {
        Reset();
        return;
    }

    SetPosition(line, offset);
    RecordFrame(line->GetFrame());
    m_lineNumber = 1;
    m_mode = mode.value_or(m_mode);
    if (sync == CaretSync::Format || sync == CaretSync::All)
        PickFormatAtCaret();
    if (sync == CaretSync::Table || sync == CaretSync::All)
        SyncTableEditor();
}

void CCaret::MoveTo(const CTextPos& position, std::optional<CaretMode> mode, CaretSync sync)
{
    MoveTo(position.line, position.offset, mode, sync);
}

void CCaret::SetToFrame(CFrame* frame, bool syncTable)
{
    MoveTo(frame ? frame->GetFirstLine() : nullptr, 0, CaretMode::Caret,
           syncTable ? CaretSync::All : CaretSync::Format);
}

void CCaret::SetFrame(CFrame* frame)
{
    if (const CFrame* old = GetFrame(); frame != old)
    {
        if (frame)
            InvalidateFrame(GetDocument(), *frame);
        if (old && IsActive())
            InvalidateFrame(GetDocument(), *old);
    }
    RecordFrame(frame);
}

bool CCaret::SetAnchor(CLine* line, int offset)
{
    const bool valid = CTextPos(line, offset).IsValid();
    SetAnchorPosition(valid ? line : nullptr, valid ? offset : 0);
    return valid;
}

bool CCaret::MoveToPoint(CFrame* frame, CPoint client, bool show)
{
    const std::optional<CTextPos> position = frame ? m_engine->PositionFromPoint(*frame, client) : std::nullopt;
    if (!position)
    {
        m_mode = CaretMode::None;
        return false;
    }

    if (show)
    {
        MoveTo(*position);
        Show();
    }
    else
    {
        RecordFrame(frame);
        SetPosition(*position);
    }
    return true;
}

void CCaret::SavePosition()
{
    m_saved = {m_mode, GetPosition(), GetAnchor()};
}

void CCaret::RestorePosition()
{
    HideSelection();
    const bool intact = m_saved.caret.IsValid() && (m_saved.mode != CaretMode::Selection || m_saved.anchor.IsValid());
    MoveTo(intact ? m_saved.caret : CTextPos(), m_saved.mode, CaretSync::None);
    SetAnchor(m_saved.anchor.line, m_saved.anchor.offset);
    ShowSelection();
}

void CCaret::PickFormatAtCaret()
{
    if (g_bRedrawSuspended || !CLine::IsLive(m_line) || m_line->GetCellCount() == 0)
        return;

    m_offset = std::clamp(m_offset, 0, m_line->GetCellCount());
    m_format = m_engine->GetCharFormats().GetAt(ChooseFormatCell(*m_line, m_offset).formatIndex);
    m_format.kind = CellKind::Character;
    m_format.flags = {};
    m_format.extraByte = 0;
}

void CCaret::SyncTableEditor()
{
    CFrame* frame = GetCurrentFrame();
    if (frame)
        RecordFrame(frame);
    CTableEditor& editor = m_engine->GetTableEditor();
    if (!frame || !frame->IsTableCell() || !editor.SyncToCaretCell(*frame))
        editor.LeaveTable();
}

int CCaret::MoveOffLineEnd(CLine& line)
{
    if (const CTextPos moved = OffLineEnd(GetPosition(), line); IsActive() && moved != GetPosition())
        MoveTo(moved, kKeepCaretMode, CaretSync::None);
    if (const CTextPos moved = OffLineEnd(GetAnchor(), line); IsSelection())
        SetAnchorPosition(moved.line, moved.offset);
    g_DragSourcePos = OffLineEnd(g_DragSourcePos, line);
    return line.GetCellCount();
}

bool CCaret::SnapToTableEnd(CTextPos& position) const
{
    const CCharCell* cell = position.line ? position.line->GetCellAt(std::max(position.offset - 1, 0)) : nullptr;
    const CFrame* frame = GetAnchoredFrame(GetDocument(), cell);
    if (!frame || !frame->GetTable())
        return false;

    const CTableEditor& editor = m_engine->GetTableEditor();
    CTable& table = position.offset > 0 ? editor.GetFirstPart(*frame->GetTable()) : *frame->GetTable();
    if (!table.GetFlags().Has(TableFlag::Continued))
        return false;

    const CTableCell* lastCell = editor.GetLastPart(table).GetLastCell();
    CLine* lastLine = lastCell ? lastCell->GetFrame().GetLastLine() : nullptr;
    if (lastLine)
        position = BeforeLastCell(*lastLine);
    return lastLine != nullptr;
}

CFrame* CCaret::GetCurrentFrame() const
{
    return IsActive() && CLine::IsLive(m_line) ? m_line->GetFrame() : nullptr;
}

CPage* CCaret::GetCaretPage() const
{
    const CFrame* frame = GetCurrentFrame();
    return frame ? frame->GetPage() : nullptr;
}

std::optional<LineAndColumn> CCaret::GetLineAndColumn()
{
    if (!IsActive() || !m_line)
        return LineAndColumn{};
    if (!RecordLineNumber())
        return std::nullopt;
    return LineAndColumn{m_lineNumber, m_offset + 1};
}

const CParaFormat* CCaret::GetCaretParaFormat() const
{
    const CLine* line = IsInText() ? GetSelectionStart().line : nullptr;
    return line ? &m_engine->GetParaFormats().GetAt(line->GetParaFormatIndex()) : nullptr;
}

int CCaret::GetFieldIdAtCaret() const
{
    return IsActive() ? GetFieldIdAt(GetPosition()) : 0;
}

bool CCaret::IsReadOnlyAtCaret() const
{
    const CFrame* frame = GetCurrentFrame();
    if (!frame)
        return false;
    if (frame->IsProtected())
        return true;
    if (GetDocument().IsInApiCall())
        return false;
    const CFieldRecord* field = GetDocument().GetFields().FindInputField(GetFieldIdAtCaret());
    return field && field->IsProtected();
}

bool CCaret::HasNonEmptySelection() const
{
    if (!IsSelection() || GetAnchor() == GetPosition())
        return false;
    if (!m_line || !m_anchorLine)
        return true;
    return m_offset != 0 || m_anchorOffset != m_anchorLine->GetCellCount() || m_anchorLine->GetNextInFlow() != m_line;
}

bool CCaret::IsAnchorFirst() const
{
    return IsPositionInOrder(m_anchorLine, m_anchorOffset, m_line, m_offset);
}

bool CCaret::IsHangulInputMode(const CWnd* window)
{
    const HIMC context = window ? ImmGetContext(*window) : nullptr;
    if (!context)
        return false;

    DWORD conversion = 0;
    DWORD sentence = 0;
    ImmGetConversionStatus(context, &conversion, &sentence);
    ImmReleaseContext(*window, context);
    return (conversion & IME_CMODE_NATIVE) != 0;
}
