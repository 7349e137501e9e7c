// The system caret and the marks of a selection on the screen.

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/geometry/ScopedViewDC.h"
#include "engine/text/LineHelpers.h"
#include "layout/LayoutState.h"
#include "layout/measure/LineGeometry.h"
#include "model/frame/Frame.h"

namespace
{

constexpr int kCaretThickness = 2; // pixels
constexpr int kCaretOverhang = 1;  // pixels beyond the characters, at both ends

CTavoView* GetCaretView(const CCmdEngine* engine)
{
    CTavoView* view = engine ? engine->GetView() : nullptr;
    return view && !view->IsPrinting() ? view : nullptr;
}

} // namespace

void CCaret::ComputeCaretRect()
{
    m_caretPoint = {};
    m_caretSize = {};
    if (!m_line || !m_line->IsPlaced() || !m_line->GetFrame())
        return;

    CTavoWordDoc& doc = GetDocument();
    // This may reflow the line, and so move the caret: it comes first.
    GetCharXInLine(doc, *m_line, m_offset);
    const int along = GetCharXInLine(doc, *m_line, m_offset);
    const CFrame& frame = *m_line->GetFrame();
    const int size = std::min<int>(m_format.wideSize, m_line->GetAscent());
    const int foot = GetMarkerFoot(doc, *m_line);

    if (frame.IsVertical())
    {
        const int x = frame.GetWidth() - foot + (m_line->GetAscent() - size) / 2;
        m_caretPoint = m_engine->FrameToClientPoint(frame, {x, along}) - CSize(kCaretOverhang, 0);
        m_caretSize = CSize(m_engine->TwipsToPixelsX(size) + 2 * kCaretOverhang, kCaretThickness);
        return;
    }

    m_caretPoint = m_engine->FrameToClientPoint(frame, {along, foot - size}) - CSize(0, kCaretOverhang);
    m_caretSize = CSize(kCaretThickness, m_engine->TwipsToPixelsY(size) + 2 * kCaretOverhang);
    if (m_imeComposing && m_offset > 0 && !doc.IsEditLocked())
        CoverComposedCharacter(frame);
}

void CCaret::CoverComposedCharacter(const CFrame& frame)
{
    const int width = m_engine->TwipsToPixelsX(GetCellAdvance(GetDocument(), *m_line, m_offset - 1));
    if (width <= kCaretThickness)
        return;
    m_caretPoint.x = m_engine->FrameToClientX(frame, GetCharXInLine(GetDocument(), *m_line, m_offset - 1));
    m_caretSize.cx = width + kCaretOverhang;
}

void CCaret::Show()
{
    CTavoView* view = GetCaretView(m_engine);
    if (!view)
        return;
    Hide();
    if (!IsInsertionPoint() || !GetCurrentFrame())
        return;

    if (CTextPos position = GetPosition(); SnapToTableEnd(position))
        MoveTo(position);
    if ((view->IsPreview() && view->IsMagnifier()) || GetDocument().IsEditLocked() || g_bRedrawSuspended)
        return;

    ComputeCaretRect();
    if (m_caretSize.cx == 0 || m_caretSize.cy == 0)
        return;
    const CPoint device = view->DocToDevicePoint(m_caretPoint);
    CreateCaret(*view, nullptr, m_caretSize.cx, m_caretSize.cy);
    SetCaretPos(device.x, device.y);
    ShowCaret(*view);
    view->PlaceImeWindows();
    m_shown = true;
}

void CCaret::Hide()
{
    const CTavoView* view = GetCaretView(m_engine);
    if (view && std::exchange(m_shown, false))
        HideCaret(*view);
}

void CCaret::ShowSelection()
{
    if (IsInsertionPoint())
        Show();
    else
        InvertMarks(AnchorMarkers::Draw);
}

void CCaret::HideSelection()
{
    if (IsInsertionPoint())
        Hide();
    else
        InvertMarks(AnchorMarkers::Erase);
}

void CCaret::InvertMarks(AnchorMarkers markers)
{
    if (m_mode != CaretMode::Object)
        InvertSelection();
    else if (const CScopedViewDC dc{*m_engine})
        m_engine->DrawObjectTracker(*dc, m_engine->GetSelFrames(), markers);
}

void CCaret::InvertSelection()
{
    if (!IsSelection() || g_bRedrawSuspended)
        return;
    if (const CScopedViewDC dc{*m_engine})
        m_engine->InvertTextRange(*dc, GetAnchor(), GetPosition());
}

void CCaret::SetImeComposing(bool composing)
{
    if (std::exchange(m_imeComposing, composing) != composing && IsInsertionPoint())
        Show();
}
