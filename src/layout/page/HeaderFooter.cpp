#include "layout/page/HeaderFooter.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "layout/edit/CellEdit.h"
#include "layout/edit/SpecialCells.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "layout/frames/Cloning.h"
#include "layout/frames/Containment.h"
#include "layout/frames/FrameMoves.h"
#include "layout/frames/TextBox.h"
#include "layout/measure/Coordinates.h"
#include "layout/measure/FlowAxes.h"
#include "layout/measure/LineGeometry.h"
#include "layout/notes/NoteAreas.h"
#include "model/field/Bookmark.h"
#include "model/format/StyleSheet.h"
#include "model/frame/FrameUtilities.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/page/PageNumbering.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "resources/ids/ModelIds.h"

namespace
{
using enum HeaderFooterKind;

bool Includes(HeaderFooterKind which, HeaderFooterKind kind)
{
    return which == kind || which == Both;
}

HeaderFooterKind GetKind(const CFrame& frame)
{
    return frame.Is(CFrameType::Header) ? Header : Footer;
}

const CHDFTOptions& GetOptions(const CPage& page, HeaderFooterKind kind)
{
    return kind == Header ? page.GetHeaderOptions() : page.GetFooterOptions();
}

CRect GetMarginArea(const CPage& page)
{
    CRect area(CPoint(), page.GetPaperSize());
    area.DeflateRect(page.GetColumns().GetMargins());
    return area;
}

// A band as long as `span`, at its distance from the edge of the paper.
CRect PlaceAtEdge(const CPage& page, HeaderFooterKind kind, const CRect& span, int depth)
{
    const int edge = GetOptions(page, kind).edgeDistance;
    if (page.GetColumns().IsVertical())
    {
        const int left = kind == Header ? page.GetPaperWidth() - edge - depth : edge;
        return CRect(left, span.top, left + depth, span.bottom);
    }
    const int top = kind == Header ? edge : page.GetPaperHeight() - edge - depth;
    return CRect(span.left, top, span.right, top + depth);
}

CRect GetOuterMargins(const CPage& page, HeaderFooterKind kind)
{
    const CHDFTOptions& options = GetOptions(page, kind);
    const int gap = options.bodyDistance +
                    (options.useSeparator ? options.separator.GetLine().GetWidth() + options.lineDistance : 0);
    const int before = kind == Header ? options.edgeDistance : gap;
    const int after = kind == Header ? gap : options.edgeDistance;
    return page.GetColumns().IsVertical() ? CRect(after, 0, before, 0) : CRect(0, before, 0, after);
}

int GetFirstLineDepth(const CCharFormat& charFormat, const CParaFormat& paraFormat)
{
    const int size = charFormat.GetLargerSize();
    return paraFormat.lineSpacingKind == LineSpacingKind::Percent ? RoundToInt(size * 0.01 * paraFormat.lineSpacing)
                                                                  : size + paraFormat.lineSpacing;
}

// Gives the frame its page's direction; its outer margins turn with it.
void TurnToPage(CFrame& frame, const CPage& page)
{
    const CRect old = frame.GetMargins();
    frame.SetDirection(page.GetColumns().direction);
    frame.SetMargins(frame.IsVertical() ? CRect(old.bottom, 0, old.top, 0) : CRect(0, old.right, 0, old.left));
}

void PlaceNotesAbove(CPage& page, const CRect& footerRect, const CRect& margins)
{
    LayoutNoteFrames(page,
                     page.GetColumns().IsVertical() ? footerRect.right + margins.right : footerRect.top - margins.top);
}

void MarkAllLines(const CFrame& frame)
{
    for (CLine* line = frame.GetFirstLine(); line; line = line->GetNext())
        line->MarkForLayout();
}

void Reflow(CTavoWordDoc& doc, const CFrame& frame)
{
    MarkAllLines(frame);
    RelayoutRange(doc, frame.GetFirstLine());
}

// The objects and bookmarks of its text go with it.
void DeleteFrame(CTavoWordDoc& doc, CFrame& frame)
{
    if (CCaret& caret = doc.GetCaret();
        caret.IsInText() && caret.GetLine() && IsLineInFrame(doc, frame, *caret.GetLine()))
        caret.Deactivate();
    SpecialCells special;
    CFrameList objects;
    if (CollectSpecialCellsInFrame(doc, frame, special))
    {
        DetachAnchoredFrames(doc, special.anchors, objects);
        DetachBookmarksInCells(doc, special.bookmarks);
    }
    CFrameList::RemoveAndDelete(frame);
}

void CopyToPage(CTavoWordDoc& doc, const CFrame& source, CPage& page)
{
    const HeaderFooterKind kind = GetKind(source);
    if (CFrame* old = GetHeaderOrFooterFrame(page, kind))
        DeleteFrame(doc, *old);
    CFrame& copy = *page.GetPageFrames().AddTail(CloneFrame(doc, source));
    MarkAllLines(copy);
    copy.SetOwner(&page);

    CRect finalRect = copy.GetRect();
    // A turned copy takes its place at once: the notes above a footer are placed from that rectangle, and the frame
    // then already stands where they were measured from.
    if (copy.GetDirection() != page.GetColumns().direction)
    {
        finalRect = PlaceAtEdge(page, kind, GetMarginArea(page), GetFlowHeight(copy));
        TurnToPage(copy, page);
        copy.SetRect(finalRect);
    }
    if (kind == Footer)
        PlaceNotesAbove(page, finalRect, copy.GetMargins());
}

// A header keeps the edge at which its text starts, a footer the other one.
void SetDepth(CTavoWordDoc& doc, CFrame& frame, int depth)
{
    CPage* page = frame.GetPage();
    const int shift = GetKind(frame) == Footer ? GetFlowHeight(frame) - depth : 0;
    const CRect oldRect = frame.GetRect();
    const CRect rect = GetFlowBand(frame, shift, shift + depth);
    if (!page || rect == oldRect)
        return;

    CCaret& caret = doc.GetCaret();
    const bool caretShown = caret.IsShown();
    caret.Hide();
    frame.SetRect(rect);
    if (GetKind(frame) == Footer)
    {
        const CSize offset = FlowOffsetToPage(frame, shift);
        OffsetFrameContent(doc, frame, offset.cx, offset.cy);
        PlaceNotesAbove(*page, rect, frame.GetMargins());
    }
    RebuildPageWrapList(*page);
    RelayoutPage(doc, *page);
    if (caretShown && caret.IsActive())
    {
        doc.GetEngine().ScrollToCaret();
        caret.Show();
    }
    InvalidatePageRect(doc, *page, UnionAndInflateRect(rect, oldRect, frame.GetMargins()));
}

void FitToTextArea(CTavoWordDoc& doc, CPage& page, CFrame& frame)
{
    const int oldLength = GetFlowWidth(frame);
    const CRect area = GetMarginArea(page);
    CRect rect = PlaceAtEdge(page, GetKind(frame), area, GetFlowHeight(frame));
    // Only a horizontal header keeps its depth: its top is measured from an edge that stays put, while a vertical
    // header stands at the right edge, which moves with the paper width and would leave it mid-page.
    if (frame.GetDirection() != page.GetColumns().direction)
        TurnToPage(frame, page);
    else if (GetKind(frame) == Header && !frame.IsVertical())
        rect.MoveToXY(rect.left, frame.GetRect().top);
    frame.SetRect(rect);

    Reflow(doc, frame);
    if (GetFlowWidth(frame) > oldLength)
        ShrinkHeaderFooterToText(doc, frame);
    else if (GetFlowWidth(frame) < oldLength)
        GrowHeaderFooterToText(doc, frame);
}
} // namespace

CFrame* GetHeaderOrFooterFrame(const CPage& page, HeaderFooterKind kind)
{
    return kind == Header ? page.GetHeaderFrame() : kind == Footer ? page.GetFooterFrame() : nullptr;
}

// Only the rectangle is wanted: no caller asks whether it came from the columns or from the margins.
CRect GetBodyExtent(const CPage& page)
{
    const CFrameList& columns = page.GetBodyFrames();
    CRect extent = columns.IsEmpty() ? GetMarginArea(page) : columns.GetHead()->GetRect();
    for (const CFrame& column : columns)
        extent = UnionRectValues(extent, column.GetRect());
    return extent;
}

CFrame* AddHeaderFooterFrame(CPage& page, HeaderFooterKind kind)
{
    CTavoWordDoc* doc = page.GetDocument();
    if (!doc || (kind != Header && kind != Footer))
        return nullptr;
    const StyleIndexes style = EnsureStyleByName(*doc, LoadText(kind == Header ? IDS_STYLE_HEADER : IDS_STYLE_FOOTER));
    CParaFormat paraFormat = doc->GetParaFormats().GetAt(style.paraFormatIndex);
    const int depth = GetFirstLineDepth(doc->GetCharFormats().GetAt(style.charFormatIndex), paraFormat);
    const CRect rect = PlaceAtEdge(page, kind, GetBodyExtent(page), depth);

    const int length = page.GetColumns().IsVertical() ? rect.Height() : rect.Width();
    // The tabs go into a format of the frame's own: the style's format is shared by every paragraph of that
    // style, which would all take tabs measured for this page.
    paraFormat.tabs[0] = {.position = length / 2, .kind = TabKind::Center};
    paraFormat.tabs[1] = {.position = length, .kind = TabKind::Right};
    return CreateHeaderFooterFrame(page, rect, kind == Header ? CFrameType::Header : CFrameType::Footer, style.styleId,
                                   doc->GetParaFormats().FindOrAdd(paraFormat), style.charFormatIndex);
}

CFrame* CreateHeaderFooterFrame(CPage& page, const CRect& rect, CFrameType type, int styleId, int paraFormat,
                                int charFormat)
{
    CTavoWordDoc* doc = page.GetDocument();
    if (!doc)
        return nullptr;
    auto frame = std::make_unique<CFrame>(type, doc->NewFrameId());
    frame->SetDirection(page.GetColumns().direction);
    frame->SetFlag(FrameFlag::Fixed);
    frame->SetWrapMode(WrapMode::TopAndBottom);
    frame->SetMargins(GetOuterMargins(page, GetKind(*frame)));
    frame->SetRect(rect);
    frame->SetOwner(&page);

    EnsureFrameText(*doc, *frame);
    CLine& line = *frame->GetFirstLine();
    line.SetStyleId(styleId);
    line.SetParaFormatIndex(paraFormat);
    line.GetCells()[0].formatIndex = static_cast<uint16_t>(charFormat);
    return page.GetPageFrames().AddTail(std::move(frame));
}

void DeleteHeaderFooterFrames(CTavoWordDoc& doc, int firstPage, int lastPage, HeaderFooterKind which, bool parity)
{
    CPageArray& pages = doc.GetActivePages();
    if (firstPage < 1 || lastPage > pages.GetCount())
        return;
    const CPageNumbering& numbering = doc.GetPageNumbering();
    for (int number = firstPage; number <= lastPage; ++number)
    {
        if (numbering.HasOddAndEvenPages() && numbering.MatchesParity(number) != parity)
            continue;
        CPage& page = *pages.GetPage(number);
        if (CFrame* header = page.GetHeaderFrame(); header && Includes(which, Header))
            DeleteFrame(doc, *header);
        if (CFrame* footer = page.GetFooterFrame(); footer && Includes(which, Footer))
        {
            DeleteFrame(doc, *footer);
            LayoutNoteFrames(page, page.GetColumns().IsVertical() ? 0 : page.GetPaperHeight());
        }
        RebuildPageWrapList(page);
    }
}

void CopyHeaderFooter(CTavoWordDoc& doc, const CPage& source, CPage& target, HeaderFooterKind which)
{
    if (&source == &target)
        return;
    if (const CFrame* header = source.GetHeaderFrame(); header && Includes(which, Header))
    {
        target.GetHeaderOptions() = source.GetHeaderOptions();
        CopyToPage(doc, *header, target);
    }
    if (const CFrame* footer = source.GetFooterFrame(); footer && Includes(which, Footer))
    {
        target.GetFooterOptions() = source.GetFooterOptions();
        CopyToPage(doc, *footer, target);
    }
    RefreshPageWrapList(target);
}

bool CopyHeaderFooterToPage(CTavoWordDoc& doc, int pageNumber, CPage& source, HeaderFooterKind which)
{
    CPage* target = source.GetOwner() ? source.GetOwner()->GetPage(pageNumber) : nullptr;
    if (target)
        CopyHeaderFooter(doc, source, *target, which);
    return target != nullptr;
}

std::optional<int> MeasureHeaderFooterText(CTavoWordDoc& doc, CFrame& frame)
{
    const CRect rect = frame.GetRect();
    frame.SetRect(GetFlowBand(frame, 0, kMaxHeaderFooterDepth));
    Reflow(doc, frame);
    frame.SetRect(rect);

    const CLine* last = frame.GetLastLine();
    while (last && !last->IsPlaced())
        last = last->GetPrev();
    if (!last)
        return std::nullopt;
    return GetLineBottom(frame, *last) + GetFlowInsets(frame).bottom;
}

void GrowHeaderFooterToText(CTavoWordDoc& doc, CFrame& frame)
{
    if (!frame.GetLastLine() || frame.GetLastLine()->IsPlaced())
        return;
    const std::optional<int> depth = MeasureHeaderFooterText(doc, frame);
    if (depth && *depth < kMaxHeaderFooterDepth && frame.GetLastLine()->IsPlaced())
        SetDepth(doc, frame, *depth);
    else
        Reflow(doc, frame);
}

void ShrinkHeaderFooterToText(CTavoWordDoc& doc, CFrame& frame)
{
    if (!frame.GetLastLine() || !frame.GetLastLine()->IsPlaced())
        return;
    const std::optional<int> depth = MeasureHeaderFooterText(doc, frame);
    if (!frame.GetLastLine()->IsPlaced())
        Reflow(doc, frame);
    else if (depth && *depth < GetFlowHeight(frame))
        SetDepth(doc, frame, *depth);
}

void FitHeaderFooterToTextArea(CTavoWordDoc& doc, CPage& page, HeaderFooterKind which)
{
    for (const HeaderFooterKind kind : {Header, Footer})
    {
        if (CFrame* frame = GetHeaderOrFooterFrame(page, kind); frame && Includes(which, kind))
        {
            FitToTextArea(doc, page, *frame);
            RebuildPageWrapList(page);
        }
    }
}
