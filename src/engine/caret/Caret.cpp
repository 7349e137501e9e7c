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

    // Text typed in front of a paragraph's bullet or number goes behind it, in the format of the text there.
    if (cells[0].IsBookmarkMarker() || cells[0].IsListNumber())
    {
        int first = CountLeadingMarkers(line);
        while (first < cells.GetCount() - 1 && cells[first].IsListNumber())
            ++first;
        return cells[std::min(first, cells.GetCount() - 1)];
    }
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
    // One question tells an empty queue, which is what typing finds almost every time; only a queue that holds
    // input, posted or sent messages is looked through for the kinds that count, as that also delivers what was sent.
    constexpr UINT kQueued = QS_KEY | QS_POSTMESSAGE | QS_SENDMESSAGE;
    if ((HIWORD(::GetQueueStatus(kQueued)) & kQueued) == 0)
        return false;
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
    return pEngine->GetDocument();
}

CFrame* CCaret::GetFrame() const
{
    if (CFrame* current = GetCurrentFrame())
        return current;
    return CFrame::IsLive(pFrame) ? pFrame : nullptr;
}

std::uint16_t CCaret::GetFormatIndex() const
{
    return pEngine->GetCharFormats().FindOrAdd(pFormat);
}

void CCaret::Reset()
{
    nMode = CaretMode::None;
    SetPosition(nullptr, 0);
    SetAnchorPosition(nullptr, 0);
    RecordFrame(nullptr);
    nLineNumber = 0;
    bBlockSelect = bMarginSelect = false;
    nBlockLeft = nBlockRight = 0;
    nActiveFieldId = 0;
    nPendingFootnoteRenumber = nPendingEndnoteRenumber = 0;
    szCaret = {};
    bCaretShown = false;
}

void CCaret::RecordFrame(CFrame* frame)
{
    pFrame = frame;
    nFrameType = frame ? frame->GetType() : CFrameType::None;
    nFrameId = frame ? frame->GetId() : 0;
}

bool CCaret::RecordLineNumber()
{
    if (!CLine::IsLive(pLine) || !pLine->GetList())
        return false;
    RecordFrame(pLine->GetFrame());
    const std::optional<int> number = pLine->GetList()->FindLineNumber(pLine);
    nLineNumber = number.value_or(0);
    return number.has_value();
}

CaretMode CCaret::Deactivate()
{
    if (nMode == CaretMode::Object)
        pEngine->GetSelFrames().RemoveAll();
    else
        HideSelection();
    RecordLineNumber();
    return std::exchange(nMode, CaretMode::None);
}

void CCaret::Reactivate()
{
    const CPage* page = pEngine->GetCurrentPage();
    if (!page || !CLine::IsLive(pLine) || !IsLineInPage(GetDocument(), *page, *pLine))
        return;

    nOffset = std::min(nOffset, GetLastCaretOffset(*pLine));
    RecordLineNumber();
    if (nFrameType == CFrameType::TableCell)
        pEngine->GetTableEditor().SyncToCaretCell(*pFrame);
    nMode = CaretMode::Caret;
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
    nLineNumber = 1;
    nMode = mode.value_or(nMode);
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
    const std::optional<CTextPos> position = frame ? pEngine->PositionFromPoint(*frame, client) : std::nullopt;
    if (!position)
    {
        nMode = CaretMode::None;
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
    nSavedMode = nMode;
    pSavedLine = pLine, nSavedOffset = nOffset;
    pSavedAnchorLine = pAnchorLine, nSavedAnchorOffset = nAnchorOffset;
}

void CCaret::RestorePosition()
{
    HideSelection();
    const CTextPos caret(pSavedLine, nSavedOffset);
    const CTextPos anchor(pSavedAnchorLine, nSavedAnchorOffset);
    const bool intact = caret.IsValid() && (nSavedMode != CaretMode::Selection || anchor.IsValid());
    MoveTo(intact ? caret : CTextPos(), nSavedMode, CaretSync::None);
    SetAnchor(anchor.line, anchor.offset);
    ShowSelection();
}

void CCaret::PickFormatAtCaret()
{
    if (g_bRedrawSuspended || !CLine::IsLive(pLine) || pLine->GetCellCount() == 0)
        return;

    nOffset = std::clamp(nOffset, 0, pLine->GetCellCount());
    pFormat = pEngine->GetCharFormats().GetAt(ChooseFormatCell(*pLine, nOffset).formatIndex);
    pFormat.kind = CellKind::Character;
    pFormat.flags = {};
    pFormat.extraByte = 0;
}

void CCaret::SyncTableEditor()
{
    CFrame* frame = GetCurrentFrame();
    if (frame)
        RecordFrame(frame);
    CTableEditor& editor = pEngine->GetTableEditor();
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

    const CTableEditor& editor = pEngine->GetTableEditor();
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
    return IsActive() && CLine::IsLive(pLine) ? pLine->GetFrame() : nullptr;
}

CPage* CCaret::GetCaretPage() const
{
    const CFrame* frame = GetCurrentFrame();
    return frame ? frame->GetPage() : nullptr;
}

std::optional<LineAndColumn> CCaret::GetLineAndColumn()
{
    if (!IsActive() || !pLine)
        return LineAndColumn{};
    if (!RecordLineNumber())
        return std::nullopt;
    return LineAndColumn{nLineNumber, nOffset + 1};
}

const CParaFormat* CCaret::GetCaretParaFormat() const
{
    const CLine* line = IsInText() ? GetSelectionStart().line : nullptr;
    return line ? &pEngine->GetParaFormats().GetAt(line->GetParaFormatIndex()) : nullptr;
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
    if (!pLine || !pAnchorLine)
        return true;
    return nOffset != 0 || nAnchorOffset != pAnchorLine->GetCellCount() || pAnchorLine->GetNextInFlow() != pLine;
}

bool CCaret::IsAnchorFirst() const
{
    return IsPositionInOrder(pAnchorLine, nAnchorOffset, pLine, nOffset);
}
