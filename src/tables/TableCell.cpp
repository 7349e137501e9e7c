#include "tables/TableCell.h"

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "drawing/shape/Shape.h"
#include "engine/CmdEngine.h"
#include "layout/frames/FrameAnchors.h"
#include "layout/frames/TextBox.h"
#include "layout/measure/LineGeometry.h"
#include "layout/render/FrameDrawing.h"
#include "model/format/CharFormat.h"
#include "model/format/ParaFormat.h"
#include "model/frame/Frame.h"
#include "model/record/RecordArchive.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/TableEditor.h"

namespace
{
constexpr int kMaxNumberTextLength = 255;
constexpr int kRepaintMarginPixels = 16;

// A line that is not laid out is judged by its font.
int GetTextBottom(const CTavoWordDoc& doc, const CFrame& frame, const CLine& line)
{
    if (line.IsPlaced())
        return GetLineBottom(frame, line);
    const CParaFormat& paragraph = doc.GetParaFormats().GetAt(line.GetParaFormatIndex());
    const CCharCell* first = line.GetFirstCell();
    const CCharFormat& font = doc.GetCharFormats().GetAt(first ? first->formatIndex : -1);
    const int size = std::max(font.wideSize, font.latinSize);
    return frame.GetInsets().top + paragraph.spaceBefore + size + paragraph.GetLineGap(size) + paragraph.spaceAfter;
}

void CopyFirstParagraphFormat(CLineList& target, const CLineList& source)
{
    const CLine* from = source.GetHead();
    CLine* to = target.GetHead();
    if (!from || !to)
        return;
    to->SetParaFormatIndex(from->GetParaFormatIndex());
    to->SetStyleId(from->GetStyleId());
    const CCharCell* model = from->GetFirstTextCell();
    if (CCharCell* end = to->GetLastCell(); end && model && !model->IsFieldCell())
        *end = MakeCharCell(end->code, model->formatIndex, CellKind::Character);
    to->MarkForLayout();
}

void ExchangeDiagonals(CRecordArchive& archive, CCellDiagonals& diagonals)
{
    CCellBorder& up = diagonals.up;
    CCellBorder& down = diagonals.down;
    archive.ExchangeValues(up.color, up.type, up.width, down.color, down.type, down.width, diagonals.shown);
}

void ExchangeFormula(CRecordArchive& archive, CCellFormula& formula)
{
    archive.ExchangeValues(formula.kind, formula.first.row, formula.first.column, formula.last.row,
                           formula.last.column);
}
} // namespace

std::optional<int> GetRoomAtAnchor(CTavoWordDoc& doc, const CTable& table)
{
    const CFrame* holder = table.IsInline() ? FindTableFrameAnchor(doc, table.GetFrame()).GetFrame() : nullptr;
    if (!holder)
        return std::nullopt;
    if (!holder->IsBody())
        return holder->GetHeight();
    CRect area = holder->GetRect();
    ExcludeFloatingFrames(*holder, area);
    const CRect& margins = table.GetFrame().GetMargins();
    return area.Height() - holder->GetInsets().top - holder->GetInsets().bottom - margins.top - margins.bottom;
}

CTableCell::CTableCell() = default;

CTableCell::CTableCell(std::unique_ptr<CFrame> frame)
{
    SetFrame(std::move(frame));
}

CTableCell::~CTableCell()
{
    CTableEditor::ForgetCell(*this);
}

CTable* CTableCell::GetTable() const
{
    return m_row ? m_row->GetTable() : nullptr;
}

CFrame* CTableCell::GetTableFrame() const
{
    const CTable* table = GetTable();
    return table && table->HasFrame() ? &table->GetFrame() : nullptr;
}

CTableCell* CTableCell::GetNextInTable() const
{
    CTableCell* next = m_next;
    for (const CTableRow* row = m_row; !next && row && (row = row->GetNext());)
        next = row->GetFirstCell();
    return next;
}

CTableCell& CTableCell::InsertAfter(std::unique_ptr<CTableCell> cell)
{
    return m_row->InsertCell(std::move(cell), m_next);
}

CTableCell& CTableCell::InsertBefore(std::unique_ptr<CTableCell> cell)
{
    return m_row->InsertCell(std::move(cell), this);
}

CLineList& CTableCell::GetLines() const
{
    return m_frame->EnsureLines();
}

std::unique_ptr<CFrame> CTableCell::SetFrame(std::unique_ptr<CFrame> frame)
{
    if (m_frame)
        m_frame->SetTableCell(nullptr);
    if (frame)
        frame->SetTableCell(this);
    return std::exchange(m_frame, std::move(frame));
}

const CRect& CTableCell::GetRect() const
{
    return m_frame->GetRect();
}

CRect CTableCell::GetRectInTable() const
{
    const CFrame* tableFrame = GetTableFrame();
    return tableFrame ? GetRect() - tableFrame->GetRect().TopLeft() : GetRect();
}

void CTableCell::SetRect(const CRect& rect)
{
    m_frame->SetRect(rect);
}

void CTableCell::SetLeft(int x)
{
    SetRect(CRect(x, GetTop(), GetRight(), GetBottom()));
}

void CTableCell::SetTop(int y)
{
    SetRect(CRect(GetLeft(), y, GetRight(), GetBottom()));
}

void CTableCell::SetRight(int x)
{
    SetRect(CRect(GetLeft(), GetTop(), x, GetBottom()));
}

void CTableCell::SetBottom(int y)
{
    SetRect(CRect(GetLeft(), GetTop(), GetRight(), y));
}

void CTableCell::EndPieces()
{
    m_splitState = IsContinuation() ? SplitState::Last : SplitState::Whole;
}

int CTableCell::GetPieceKey() const
{
    return IsSplit() && m_frame->GetLinkedId() != 0 ? m_frame->GetLinkedId() : m_frame->GetId();
}

bool CTableCell::AppendPiece(CTableCell& next)
{
    if (!IsSplit() || !next.IsSplit())
        return false;
    if (!next.IsContinued())
        EndPieces();
    for (CLine& line : next.GetLines())
        line.MarkForLayout();
    GetLines().AddTailList(next.GetLines());
    SetBottom(GetBottom() + next.GetHeight());
    for (CFrame* anchored : m_frame->GetInnerFrames())
        anchored->SetOwner(m_frame->GetPage());
    return true;
}

void CTableCell::CreateCellFrame(CTavoWordDoc& doc, CPage* page, const CRect& rect, const CFrame* model)
{
    SetFrame(::CreateCellFrame(doc, page, rect));
    if (!model)
        return;
    m_frame->SetDirection(model->GetDirection());
    m_frame->SetVerticalAlign(model->GetVerticalAlign());
    m_frame->SetWrapMode(model->GetWrapMode());
    m_frame->SetInsets(model->GetInsets());
}

void CTableCell::CopyAttributes(const CTableCell& source)
{
    m_setHeight = source.m_setHeight;
    m_flags = source.m_flags;
    m_borders = source.m_borders;
    m_diagonals = source.m_diagonals;
}

void CTableCell::CopyFrameSettings(const CTableCell& source, Flags<CellFrameItem> items)
{
    const CFrame& from = source.GetFrame();
    m_frame->SetDirection(from.GetDirection());
    m_frame->SetVerticalAlign(from.GetVerticalAlign());
    if (items.Has(CellFrameItem::Placement))
    {
        m_frame->SetOwner(from.GetPage());
        m_frame->SetRect(from.GetRect());
        m_frame->SetInsets(from.GetInsets());
    }
    if (items.Has(CellFrameItem::Shape))
        m_frame->SetShape(from.GetShape() ? from.GetShape()->CloneShape(GetRect()) : nullptr);
    if (items.Has(CellFrameItem::Paragraph))
        CopyFirstParagraphFormat(GetLines(), source.GetLines());
}

void CTableCell::CopyFrom(CTavoWordDoc& doc, const CTableCell& source)
{
    CopyAttributes(source);
    m_splitState = SplitState::Whole;
    m_formula.reset();
    CreateCellFrame(doc, source.GetFrame().GetPage(), source.GetRect());
    CopyFrameSettings(source, kAllCellFrameItems);
}

bool CTableCell::IsEmpty() const
{
    const CLineList& lines = GetLines();
    return lines.IsEmpty() || (lines.GetCount() == 1 && lines.GetHead()->GetCellCount() <= 1);
}

std::optional<CString> CTableCell::GetNumberText() const
{
    const CLineList& lines = GetLines();
    if (lines.IsEmpty())
        return std::nullopt;
    CString text;
    bool paragraphEnded = false;
    for (const CLine& line : lines)
    {
        for (const CCharCell& cell : line.GetCells())
        {
            if (paragraphEnded || cell.GetKind() != CellKind::Character)
                return std::nullopt;
            paragraphEnded = cell.IsParagraphEnd();
            text += cell.code;
        }
        if (text.GetLength() > kMaxNumberTextLength)
            return std::nullopt;
    }
    return text;
}

int CTableCell::GetMinHeight(CTavoWordDoc& doc, MinHeightOf text) const
{
    const CLine* line = text == MinHeightOf::FirstLine ? GetLines().GetHead() : GetLines().GetTail();
    if (!line)
        return 0;
    int setHeight = m_setHeight;
    if (const CTable* table = GetTable(); table && setHeight > 0)
        setHeight = std::min(setHeight, GetRoomAtAnchor(doc, *table).value_or(setHeight));
    return std::max<int>(setHeight, GetTextBottom(doc, *m_frame, *line) + m_frame->GetInsets().bottom);
}

void CTableCell::Invalidate(CTavoWordDoc& doc) const
{
    const CPage* page = m_frame->GetPage();
    if (!page || !doc.GetView())
        return;
    const CRect area = doc.GetEngine().PageToClientRect(*page, GetRect());
    doc.GetView()->InvalidateDocRect(area.Inflated(kRepaintMarginPixels, kRepaintMarginPixels));
}

void CTableCell::Serialize(CRecordArchive& archive)
{
    bool hasDiagonals = m_diagonals && !m_diagonals->shown.IsEmpty();
    bool hasFormula = m_formula && m_formula->kind != FormulaKind::None;
    Flags<TableCellFlag> storedFlags = m_flags & TableCellFlag::FixedHeight;
    auto& [left, top, right, bottom] = m_borders;
    if (!archive.ExchangeRecord(RecordTag::TableCell, m_setHeight, m_splitState, left.color, left.type, left.width,
                                top.color, top.type, top.width, right.color, right.type, right.width, bottom.color,
                                bottom.type, bottom.width, hasDiagonals, hasFormula, storedFlags))
    {
        CRecordArchive::FailLoad();
    }
    if (hasDiagonals)
        ExchangeDiagonals(archive, m_diagonals ? *m_diagonals : m_diagonals.emplace());
    if (hasFormula)
        ExchangeFormula(archive, m_formula ? *m_formula : m_formula.emplace());
    if (archive.IsStoring())
        return m_frame->SerializeRecord(archive);

    m_flags = storedFlags & TableCellFlag::FixedHeight;
    if (m_splitState < SplitState::Whole || m_splitState > SplitState::Last)
        m_splitState = SplitState::Whole;
    SetFrame(CFrame::ReadFrame(archive));
    if (!m_frame || !m_frame->IsTableCell())
        CRecordArchive::FailLoad();
}
