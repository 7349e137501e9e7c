// The look and the placement of the selected frames.

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "drawing/figure/DrawPoly.h"
#include "drawing/figure/DrawRoundRect.h"
#include "drawing/shape/Shape.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/ObjectRecords.h"
#include "engine/CmdEngine.h"
#include "framework/core/ScopeGuard.h"
#include "layout/LayoutState.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "layout/frames/FrameAnchors.h"
#include "layout/frames/FrameMoves.h"
#include "model/frame/FrameList.h"
#include "model/frame/FramePlacement.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "tables/TableEditor.h"

namespace
{
constexpr int kStartArrowBit = 0x1;
constexpr int kEndArrowBit = 0x2;
// CFramePlacement counts the shape types above this one as one less.
constexpr int kLastUnshiftedShapeType = 5;

bool ArrangeCells(CTableEditor& editor, ArrangeKind kind, int value)
{
    switch (kind)
    {
    case ArrangeKind::FillColor: return editor.SetFillColor(value);
    case ArrangeKind::LineType: return editor.SetBorderType(static_cast<LineType>(value));
    case ArrangeKind::LineWidth: return editor.SetBorderWidth(value);
    case ArrangeKind::LineColor: return editor.SetBorderColor(value);
    default: return false;
    }
}

// Members stand in for their groups.
void CollectLeaves(const std::vector<CFrame*>& frames, std::vector<CFrame*>& leaves)
{
    for (CFrame* frame : frames)
    {
        if (frame->IsGroup())
            CollectLeaves(frame->GetInnerFrames(Propagate::GroupMembers), leaves);
        else
            leaves.push_back(frame);
    }
}

// `change` gives, for a frame that it has changed, the entry that takes the change back.
template <class Entry, class Change>
bool ChangeEach(CTavoWordDoc& document, const CFramePtrList& selection, UndoAction action, Change change)
{
    std::vector<CFrame*> leaves;
    CollectLeaves(selection.GetFrames(), leaves);
    auto undo = std::make_unique<CUndoEntries<Entry>>();
    for (CFrame* frame : leaves)
    {
        if (std::optional<Entry> entry = change(*frame))
            undo->entries.push_back(std::move(*entry));
    }
    if (undo->entries.empty())
        return false;
    if (!g_bProtectUndo)
        document.GetUndoManager().AddUndo(action, std::move(undo));
    return true;
}

std::optional<CUndoFlip> Flip(CFrame& frame, bool vertical)
{
    if (frame.HasFlag(FrameFlag::Fixed) || !(vertical ? frame.FlipVertical() : frame.FlipHorizontal()))
        return std::nullopt;
    return CUndoFlip{frame.GetId(), vertical};
}

std::optional<CUndoCurveFlag> ToggleCurve(CFrame& frame)
{
    auto* polygon = dynamic_cast<CDrawPoly*>(frame.GetFigure());
    if (!polygon)
        return std::nullopt;
    const CUndoCurveFlag before{frame.GetId(), polygon->IsSmoothed()};
    polygon->SetSmoothed(!before.curve);
    return before;
}

std::optional<CUndoRoundRatio> SetRoundRatio(CFrame& frame, int ratio)
{
    auto* rectangle = dynamic_cast<CDrawRoundRect*>(frame.GetFigure());
    if (!rectangle)
        return std::nullopt;
    const CUndoRoundRatio before{frame.GetId(), rectangle->GetRoundRatio()};
    rectangle->SetRoundRatio(ratio);
    return before;
}

// A text frame without an outline gets a rectangle that does not show yet.
CShape* EnsureOutlineShape(CFrame& frame)
{
    if (frame.GetShapeType() == kNoShapeType)
    {
        frame.SetShape(CreateShape(ShapeType::Rectangle, frame.GetRect()));
        frame.GetShape()->GetLine().SetColor(kNoColor);
    }
    return frame.GetShape();
}

// What carries the frame's line and fill; null when the frame has nothing that the command could change.
CDrawItem* FindStyledItem(CFrame& frame, ArrangeKind kind)
{
    if (kind == ArrangeKind::Arrows)
    {
        if (frame.Is(CFrameType::Line) || frame.Is(CFrameType::Polygon) || frame.Is(CFrameType::Arc))
            return frame.GetFigure();
        return frame.GetShape() && frame.GetShape()->HasOpenPath() ? frame.GetShape() : nullptr;
    }
    if (frame.HasTextLines())
        return EnsureOutlineShape(frame);
    return kind == ArrangeKind::FillColor && frame.Is(CFrameType::Line) ? nullptr : frame.GetFigure();
}

// An outline made for the command, which does not show yet, shows once it has a line type; a width makes any line show
// that has no type or no colour yet.
void ChangeLine(CDrawItem& item, ArrangeKind kind, int value, bool newOutline)
{
    CLineStyle& line = item.GetLine();
    const auto arrowIf = [value](int bit) { return value & bit ? ArrowType::Triangle : ArrowType::None; };
    switch (kind)
    {
    case ArrangeKind::Arrows: line.SetArrows(arrowIf(kStartArrowBit), arrowIf(kEndArrowBit)); break;
    case ArrangeKind::LineType:
        if (newOutline)
            item.SetLineAttributes(kBlack, static_cast<LineType>(value), CDrawItem::kKeepLineWidth);
        else
            line.SetLineType(static_cast<LineType>(value));
        break;
    case ArrangeKind::LineWidth:
        if (value <= 0 && line.GetLineType() != LineType::None && line.GetColor() != kNoColor)
            line.SetWidth(value);
        else
            item.SetLineAttributes(kBlack, LineType::None, value);
        break;
    default: line.SetColor(value);
    }
}

std::optional<CUndoDrawStyle> ChangeStyle(CFrame& frame, ArrangeKind kind, int value)
{
    const bool hadOutline = frame.GetShapeType() != kNoShapeType;
    CDrawItem* item = FindStyledItem(frame, kind);
    if (!item)
        return std::nullopt;
    CUndoDrawStyle before(frame);
    if (kind != ArrangeKind::FillColor)
        ChangeLine(*item, kind, value, frame.HasTextLines() && !hadOutline);
    else
        item->SetFillColor(value);
    // The solid is built again and projected, since its faces take the fill or, without one, the line's colour: a model
    // left as it was would show the old colours, and one without its projection has no faces to draw.
    if (frame.GetShape() && frame.GetShape()->Is3D())
        frame.GetShape()->Resize3D(frame.GetRect());
    return before;
}

bool ChangeFrames(CTavoWordDoc& document, const CFramePtrList& frames, ArrangeKind kind, int value)
{
    switch (kind)
    {
    case ArrangeKind::Flip:
    case ArrangeKind::Mirror:
        return ChangeEach<CUndoFlip>(document, frames, UndoAction::Flip,
                                     [=](CFrame& frame) { return Flip(frame, kind == ArrangeKind::Flip); });
    case ArrangeKind::ToggleCurve:
        return ChangeEach<CUndoCurveFlag>(document, frames, UndoAction::ChangeToCurve, ToggleCurve);
    case ArrangeKind::RoundRatio:
        return ChangeEach<CUndoRoundRatio>(document, frames, UndoAction::RoundRatio,
                                           [=](CFrame& frame) { return SetRoundRatio(frame, value); });
    default:
        return ChangeEach<CUndoDrawStyle>(document, frames, UndoAction::DrawStyle,
                                          [=](CFrame& frame) { return ChangeStyle(frame, kind, value); });
    }
}

void InvalidateView(const CTavoWordDoc& document)
{
    if (CTavoView* view = document.GetView())
        view->InvalidateDocRect();
}

// An object in the text of a table cell cannot be larger than the cell.
CSize LimitToCell(CTavoWordDoc& document, const CFrame& frame, CSize size)
{
    const CFrame* holder = frame.IsInline() ? GetAnchorTextFrame(document, frame) : nullptr;
    if (!holder || !holder->IsTableCell())
        return size;
    CRect room = holder->GetRect();
    room.DeflateRect(holder->GetInsets());
    room.DeflateRect(frame.GetMargins());
    return {std::min<int>(size.cx, std::max(room.Width(), 1)), std::min<int>(size.cy, std::max(room.Height(), 1))};
}

void ApplyWrapping(CFrame& frame, const CFramePlacement& placement)
{
    if (placement.changes.Has(PlacementChange::Wrapping))
    {
        frame.SetWrapMode(placement.wrapMode);
        frame.SetWrapSide(placement.wrapSide);
        frame.SetFlag(FrameFlag::BehindText, placement.behindText);
    }
    if (placement.changes.Has(PlacementChange::WrapMargins))
        frame.SetMargins(placement.wrapMargins);
}

void ApplyGeometry(CTavoWordDoc& document, CFrame& frame, const CFramePlacement& placement)
{
    const Flags<PlacementChange> changes = placement.changes;
    if (changes.Has(PlacementChange::Size) && frame.GetPage())
        SetFrameRect(document, *frame.GetPage(), frame,
                     CRect(frame.GetRect().TopLeft(), LimitToCell(document, frame, placement.size)));
    if (changes.Has(PlacementChange::SizeLock))
    {
        frame.SetFlag(FrameFlag::SizeLocked, placement.sizeLocked);
        frame.SetFlag(FrameFlag::AutoHeight, !placement.sizeLocked);
    }
    if (changes.Has(PlacementChange::PositionBase))
        frame.SetPositionBase(placement.positionBase);
    if (changes.Has(PlacementChange::Offset))
        frame.SetOffset(placement.offset);
    if (changes.HasAny(PlacementChange::PositionBase | PlacementChange::Offset))
        frame.RepositionFromOffset();
}

void ApplyTextSettings(CTavoWordDoc& document, CFrame& frame, const CFramePlacement& placement)
{
    if (placement.changes.Has(PlacementChange::TextMargins))
        frame.SetInsets(placement.textMargins);
    if (placement.changes.Has(PlacementChange::VerticalAlign))
        frame.SetVerticalAlign(placement.verticalAlign);
    if (placement.changes.Has(PlacementChange::Shape))
        frame.SetShapeType(placement.shapeType + (placement.shapeType > kLastUnshiftedShapeType));
    const CScopedValue running(g_bRelayoutRunning, true);
    RelayoutRange(document, frame.GetFirstLine());
}

void ApplyToDefaults(CTavoWordDoc& document, const CFramePlacement& placement)
{
    if (placement.changes.Has(PlacementChange::Wrapping))
    {
        document.GetFlags().SetField(DF_OBJECT_WRAP, ToNumber(placement.wrapMode));
        document.GetFlags().SetField(DF_OBJECT_ATTR, ToNumber(placement.wrapSide));
    }
    if (placement.changes.Has(PlacementChange::WrapMargins))
        document.SetTextBoxMargins(placement.wrapMargins);
}

void RelayoutPageOf(CTavoWordDoc& document, const CFrame& frame)
{
    if (CPage* page = frame.GetPage())
    {
        RebuildPageWrapList(*page);
        RelayoutPage(document, *page);
    }
}
} // namespace

bool CFramePtrList::HasWrappingFrame() const
{
    return std::ranges::any_of(m_frames, [](const CFrame* frame) { return frame->GetWrapMode() != WrapMode::None; });
}

bool CFramePtrList::HasProtectedFrame() const
{
    return std::ranges::any_of(m_frames, &CFrame::IsProtected);
}

void CFramePtrList::RelayoutWrappedText(CTavoWordDoc& document) const
{
    if (std::ranges::any_of(m_frames, [](const CFrame* frame) { return HasWrapMode(*frame); }))
        RelayoutPageOf(document, *GetHeadFrame());
}

bool CFramePtrList::ArrangeFrames(CTavoWordDoc& document, ArrangeKind kind, int value)
{
    if (document.GetTableEditor().IsCellSelectionMode())
        return ArrangeCells(document.GetTableEditor(), kind, value);

    // A line may become thinner, or lose its arrowheads.
    InvalidateFrames(document, *this);
    if (!ChangeFrames(document, *this, kind, value))
        return false;
    if (kind == ArrangeKind::LineWidth && GetHeadFrame()->IsFloating())
        RelayoutWrappedText(document);
    InvalidateFrames(document, *this);
    document.MarkModified();
    return true;
}

bool CFramePtrList::SetTextBoxShape(CCmdEngine& engine, UINT commandId)
{
    if (!HasTextBox())
        return false;
    CTavoWordDoc& document = engine.GetDocument();
    if (!g_bProtectUndo)
        engine.GetUndoManager().RecordObjectProperties(document, *this);

    const CScopedValue unrecorded(g_bProtectUndo, true);
    for (CFrame* frame : m_frames)
    {
        if (frame->IsTextBox())
            frame->SetShapeType(static_cast<int>(commandId));
    }
    InvalidateView(document);
    document.MarkModified();
    return true;
}

CFramePlacement CFramePtrList::GetObjectProperties(CTavoWordDoc& document) const
{
    CFramePlacement placement;
    CFrame* frame = placement.frame = GetHeadFrame();
    if (!frame)
    {
        placement.wrapMode = static_cast<WrapMode>(document.GetFlags().GetField(DF_OBJECT_WRAP));
        placement.wrapSide = static_cast<WrapSide>(document.GetFlags().GetField(DF_OBJECT_ATTR));
        placement.wrapMargins = document.GetTextBoxMargins();
        return placement;
    }

    placement.wrapMode = frame->GetWrapMode();
    placement.wrapSide = frame->GetWrapSide();
    placement.wrapMargins = frame->GetMargins();
    placement.behindText = frame->IsBehindText();
    placement.size = frame->GetRect().Size();
    placement.paperSize = frame->GetPage() ? frame->GetPage()->GetPaperSize() : CSize();
    placement.sizeLocked = frame->HasFlag(FrameFlag::SizeLocked);
    placement.positionBase = frame->GetPositionBase();
    placement.offset = frame->GetOffset();
    placement.isSingleFrame = GetCount() == 1;
    if (placement.isSingleFrame)
        placement.anchoring = frame->GetPlacement();
    placement.isTextFrame = frame->HasTextLines();
    if (placement.isTextFrame)
    {
        placement.textMargins = frame->GetInsets();
        placement.verticalAlign = frame->GetVerticalAlign();
        placement.shapeType = frame->GetShapeType() - (frame->GetShapeType() > kLastUnshiftedShapeType);
    }
    return placement;
}

void CFramePtrList::ApplyObjectProperties(CTavoWordDoc& document, const CFramePlacement& placement)
{
    document.MarkModified();
    if (IsEmpty())
        return ApplyToDefaults(document, placement);

    for (CFrame* frame : m_frames)
    {
        ApplyWrapping(*frame, placement);
        ApplyGeometry(document, *frame, placement);
        if (frame->HasTextLines())
            ApplyTextSettings(document, *frame, placement);
    }
    if (!document.IsMasterPageView())
    {
        CFrame& last = *GetTailFrame();
        if (last.IsFloating())
            RelayoutPageOf(document, last);
        else if (!placement.changes.Has(PlacementChange::Anchoring))
            RelayoutAnchorOfFrame(document, last);
    }
    InvalidateView(document);
}
