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

// Whether the thread's caret already belongs to the view and has the size. Making it anew costs far more than asking,
// and moving it shows it with its blinking started afresh all the same.
bool HasCaretOfSize(HWND view, CSize size)
{
    GUITHREADINFO info{.cbSize = sizeof(GUITHREADINFO)};
    return ::GetGUIThreadInfo(GetCurrentThreadId(), &info) && info.hwndCaret == view &&
           CRect(info.rcCaret).Size() == size;
}

} // namespace

void CCaret::ComputeCaretRect()
{
    ptCaret = {};
    szCaret = {};
    if (!pLine || !pLine->IsPlaced() || !pLine->GetFrame())
        return;

    CTavoWordDoc& doc = GetDocument();
    // This may reflow the line, and so move the caret: it comes first.
    GetCharXInLine(doc, *pLine, nOffset);
    const int along = GetCharXInLine(doc, *pLine, nOffset);
    const CFrame& frame = *pLine->GetFrame();
    // The caret stands on the marker's foot, below the base line: bounded by the ascent rather than the whole line
    // height it never reaches above the line's top into the line before, even for a typing format larger than the
    // line's text. The vertical caret is centred on the same length.
    const int size = std::min<int>(pFormat.wideSize, pLine->GetAscent());
    const int foot = GetMarkerFoot(doc, *pLine);

    if (frame.IsVertical())
    {
        const int x = frame.GetWidth() - foot + (pLine->GetAscent() - size) / 2;
        ptCaret = pEngine->FrameToClientPoint(frame, {x, along}) - CSize(kCaretOverhang, 0);
        szCaret = CSize(pEngine->TwipsToPixelsX(size) + 2 * kCaretOverhang, kCaretThickness);
        return;
    }

    ptCaret = pEngine->FrameToClientPoint(frame, {along, foot - size}) - CSize(0, kCaretOverhang);
    szCaret = CSize(kCaretThickness, pEngine->TwipsToPixelsY(size) + 2 * kCaretOverhang);
    if (bImeComposing && nOffset > 0 && !doc.IsEditLocked())
        CoverComposedCharacter(frame);
}

void CCaret::CoverComposedCharacter(const CFrame& frame)
{
    const int width = pEngine->TwipsToPixelsX(GetCellAdvance(GetDocument(), *pLine, nOffset - 1));
    if (width <= kCaretThickness)
        return;
    ptCaret.x = pEngine->FrameToClientX(frame, GetCharXInLine(GetDocument(), *pLine, nOffset - 1));
    szCaret.cx = width + kCaretOverhang;
}

void CCaret::Show()
{
    CTavoView* view = GetCaretView(pEngine);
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
    if (szCaret.cx == 0 || szCaret.cy == 0)
        return;
    const CPoint device = view->DocToDevicePoint(ptCaret);
    if (!HasCaretOfSize(*view, szCaret))
        CreateCaret(*view, nullptr, szCaret.cx, szCaret.cy);
    SetCaretPos(device.x, device.y);
    ShowCaret(*view);
    view->PlaceImeWindows();
    bCaretShown = true;
}

void CCaret::Hide()
{
    const CTavoView* view = GetCaretView(pEngine);
    if (view && std::exchange(bCaretShown, false))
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
    if (nMode != CaretMode::Object)
        InvertSelection();
    else if (const CScopedViewDC dc{*pEngine})
        pEngine->DrawObjectTracker(*dc, pEngine->GetSelFrames(), markers);
}

void CCaret::InvertSelection()
{
    if (!IsSelection() || g_bRedrawSuspended)
        return;
    if (const CScopedViewDC dc{*pEngine})
        pEngine->InvertTextRange(*dc, GetAnchor(), GetPosition());
}

void CCaret::SetImeComposing(bool composing)
{
    if (std::exchange(bImeComposing, composing) != composing && IsInsertionPoint())
        Show();
}
