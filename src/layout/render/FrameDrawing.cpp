#include "layout/render/FrameDrawing.h"

#include "document/TavoWordDoc.h"
#include "framework/core/ScopeGuard.h"
#include "framework/gdi/DC.h"
#include "layout/LayoutState.h"
#include "layout/flow/LineTraits.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Redraw.h"
#include "layout/measure/FlowAxes.h"
#include "layout/measure/LineGeometry.h"
#include "layout/measure/TextMeasure.h"
#include "layout/render/DrawContext.h"
#include "layout/render/LinePainter.h"
#include "layout/render/ParagraphPainting.h"
#include "layout/render/RunAttributes.h"
#include "model/format/ParaFormat.h"
#include "model/page/NoteSettings.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"

namespace
{
// Twips by which raised glyphs, borders and the shadows of objects may reach out of their line.
constexpr int kInkOverhang = 1440;
// Pixels that the effects of a glyph (outline, relief) and the least glyph height may add to the reach of text.
constexpr int kGlyphEffectPixels = 4;

// The lines from `first` up to `end`, and the clip box in flow twips when there is one.
struct LineRange
{
    CLine* first = nullptr;
    CLine* end = nullptr;
    std::optional<CRect> sight;
};

// The lines that may leave ink inside the context's clip box. A metafile has none and takes them all.
LineRange FindLinesInSight(CDC& dc, const CDrawContext& context, const CFrame& frame)
{
    LineRange range{frame.GetFirstLine(), nullptr};
    if (const DWORD type = ::GetObjectType(dc); type != OBJ_DC && type != OBJ_MEMDC)
        return range;
    const CRect clip = dc.GetClipBox() - CSize(context.originX, context.originY);
    const auto toTwips = [&](CPoint point) {
        return DeviceToTwips(point, context.dpiX, context.dpiY, context.zoomPercent);
    };
    range.sight = PageToFlow(frame, CRect(toTwips(clip.TopLeft()), toTwips(clip.BottomRight())));
    const CRect sight = range.sight->Inflated(0, kInkOverhang);

    const auto isAbove = [&](const CLine* line) { return line && line->GetY() - line->GetAscent() < sight.top; };
    while (range.first->GetNext() && range.first->GetNext()->IsPlaced() && isAbove(range.first->GetNext()))
        range.first = range.first->GetNext();
    range.end = range.first;
    while (range.end && range.end->GetY() - range.end->GetAscent() < sight.bottom)
        range.end = range.end->GetNext();
    return range;
}

// Twips beyond its baseline to either side within which all that a line of plain characters draws stays: a glyph
// stands above the baseline by about its size and reaches below it by less, whatever the line's spacing; its
// shadow by a part of its size. Twice the largest size, with any raise, bounds them. Empty for a line that holds
// anything else (an object, a field, a note mark, a page number, a rule), whose ink is not bounded by its text.
std::optional<int> GetPlainTextReach(const CTavoWordDoc& doc, const CLine& line)
{
    int reach = 0;
    for (const CCharCell& cell : line.GetCells())
    {
        const CCharFormat& format = doc.GetCharFormats().GetAt(cell.formatIndex);
        if (format.kind != CellKind::Character || IsSpecialChar(format) || cell.code == kHorizontalRuleCode)
            return std::nullopt;
        reach = std::max(reach, 2 * format.GetLargerSize() + std::abs(int{format.raise}));
    }
    return reach;
}

// Whether a line may leave ink in the clip box. Each line near the box is asked, so that a keystroke draws the few
// lines around the one it changed rather than all within the overhang that any line might have.
bool MayInkInSight(const CDrawContext& context, const CFrame& frame, const CLine& line, const CRect& sight)
{
    if (frame.IsVertical() || line.GetNoteNumber() != 0)
        return true;
    const std::optional<int> reach = GetPlainTextReach(*context.document, line);
    if (!reach)
        return true;
    const int effects = DeviceToTwips(CPoint(0, kGlyphEffectPixels), context.dpiX, context.dpiY, context.zoomPercent).y;
    // The text stands in the middle of the line's pitch, by at most half its gap from the line's own baseline.
    const int gap = std::abs(GetLineSpacingBelow(*context.document, line, SpaceAfter::Omit));
    const int above = std::max(line.GetAscent(), *reach) + gap + effects;
    const int below = std::max(line.GetDescent(), *reach) + gap + effects;
    return line.GetY() - above < sight.bottom && line.GetY() + below > sight.top;
}

void DrawEndnoteSeparator(CDC& dc, const CDrawContext& context, const CFrame& frame, const CLine& line)
{
    const CLine* previous = line.GetNoteNumber() == 1 ? line.GetPrevInFlow() : nullptr;
    if (!previous || previous->GetNoteNumber() != 0)
        return;
    const bool startsAlignedBlock = !line.GetPrev() && frame.GetVerticalAlign() != VerticalAlign::Top;
    const int spaceBefore =
        startsAlignedBlock || frame.IsVertical() ? 0 : GetParaFormat(*context.document, line).spaceBefore;
    const int top = line.GetY() - line.GetAscent() - spaceBefore;
    DrawNoteSeparator(dc, context, frame, GetFlowBand(frame, top, top).TopLeft());
}

void DrawLaidLines(CDC& dc, const CDrawContext& context, const CFrame& frame)
{
    const bool onScreen = IsOnScreen(*context.document);
    showParagraphMarks = onScreen && context.GetOption(ViewOption::ParagraphMarks) != 0;
    showSpaces = onScreen && context.GetOption(ViewOption::Spaces) != 0;

    const auto [first, end, sight] = FindLinesInSight(dc, context, frame);
    DrawParagraphShading(dc, context, frame, *first, end);
    for (CLine* line = first; line != end && !(frame.IsVertical() && line->GetY() <= 0); line = line->GetNext())
    {
        if (!line->IsPlaced() || !line->HasValidPositions())
            continue;
        if (!sight || MayInkInSight(context, frame, *line, *sight))
        {
            CLinePainter(dc, context, frame, *line).Draw();
            DrawEndnoteSeparator(dc, context, frame, *line);
        }
        line->ClearFlag(LineFlag::Touched);
    }
    // Borders are looked for on every drawing: a frame keeps no mark of its own saying that shading was drawn.
    DrawParagraphBorders(dc, context, frame, *first, end);
}

// The page that is being drawn keeps its number, whichever pages the layout reaches.
bool CompleteLayout(CTavoWordDoc& doc, CFrame& frame)
{
    const CScopedValue pageNumber(g_nLayoutPageNumber, g_nLayoutPageNumber);
    if (!EnsureFrameLaidOut(doc, frame) || !CFrame::IsLive(&frame))
        return false;
    const CLine* first = frame.GetFirstLine();
    return first && first->IsPlaced() && first->HasValidPositions();
}

// CNoteOptions and CHDFTOptions describe their separators alike.
template <class Options>
void DrawSeparator(CDC& dc, const CDrawContext& context, const CFrame& frame, const Options& options, int columnLength,
                   int coordinate)
{
    if (!options.useSeparator)
        return;
    const int distance = options.lineDistance + options.separator.GetLine().GetWidth() / 2;
    const int y = frame.Is(CFrameType::Header) ? GetFlowHeight(frame) + distance : -distance;
    CRect span = FlowToPage(frame, CRect(0, y, options.followColumnWidth ? columnLength : options.separatorLength, y));
    if (coordinate != 0)
        span.MoveToXY(frame.IsVertical() ? coordinate : span.left, frame.IsVertical() ? span.top : coordinate);

    CSeparatorLine line = options.separator;
    line.SetPoints(span.TopLeft(), span.BottomRight());
    line.DrawOnDC(dc, &context);
}

int GetTextLength(const CPage& page)
{
    const CColumnSet& columns = page.GetColumns();
    return columns.IsVertical() ? page.GetPaperHeight() - columns.topMargin - columns.bottomMargin
                                : page.GetPaperWidth() - columns.leftMargin - columns.rightMargin;
}
} // namespace

void DrawFrameLines(CDC& dc, const CDrawContext& context, CFrame& frame)
{
    if (!context.document || frame.GetRect().IsRectEmpty())
        return;
    CTavoWordDoc& doc = *context.document;
    const int pageCount = doc.GetActivePages().GetCount();
    if (CompleteLayout(doc, frame))
        DrawLaidLines(dc, context, frame);
    NotifyIfPageCountChanged(doc, pageCount);
}

void DrawNoteSeparator(CDC& dc, const CDrawContext& context, const CFrame& frame, CPoint position)
{
    const CPage* page = frame.GetPage();
    if (!context.document || !page)
        return;
    const CNoteSettings& notes = context.document->GetNoteSettings();
    const int coordinate = frame.IsVertical() ? position.x : position.y;
    if (frame.IsBody())
        DrawSeparator(dc, context, frame, notes.GetEndnotes(), GetFlowWidth(frame), coordinate);
    else if (frame.IsNoteArea())
        DrawSeparator(dc, context, frame, notes.GetFootnotes(), GetFlowWidth(frame), coordinate);
    else if (&frame == page->GetHeaderFrame())
        DrawSeparator(dc, context, frame, page->GetHeaderOptions(), GetTextLength(*page), 0);
    else if (&frame == page->GetFooterFrame())
        DrawSeparator(dc, context, frame, page->GetFooterOptions(), GetTextLength(*page), 0);
}

void ExcludeFloatingFrames(const CFrame& frame, CRect& rect)
{
    if (!frame.GetPage())
        return;
    for (const CFrame& other : frame.GetPage()->GetPageFrames())
    {
        const CRect taken = other.GetMarginRect();
        if (!(other.IsNoteArea() || other.IsHeaderOrFooter()) || !taken.Intersects(rect))
            continue;
        if (other.Is(CFrameType::Header) && other.IsVertical())
            rect.right = taken.left - 1;
        else if (other.Is(CFrameType::Header))
            rect.top = taken.bottom + 1;
        else if (other.IsVertical())
            rect.left = taken.right + 1;
        else
            rect.bottom = taken.top - 1;
    }
}
