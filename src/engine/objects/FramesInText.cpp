// Object frames in the text flow: where a new or existing frame floats or stands, and the anchor cell that ties it
// to its line.

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "html/forms/HtmlExtendTag.h"
#include "html/tree/HtmlUnits.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "layout/frames/TextBox.h"
#include "model/field/FieldList.h"
#include "model/frame/FrameList.h"
#include "model/frame/FramePtrList.h"
#include "model/frame/FrameType.h"
#include "model/page/Page.h"
#include "model/text/Line.h"

namespace
{
// The inner distances of a text box drawn with the tool.
constexpr CRect kDrawnTextBoxInsets(144, 72, 144, 72);
// A text box that a reader makes without a width is never wider than this.
constexpr int kMaxReaderTextBoxWidth = 23812;
constexpr int kReaderTextBoxHeight = 100;

void SetPlacementAndBase(CFrame& frame, FramePlacement placement, PositionBase base)
{
    frame.SetPositionBase(base);
    frame.SetPlacement(placement);
}

int FormatIndexAt(const CLine& line, int index)
{
    const CCharCell* cell = line.GetCellAt(index);
    return cell ? cell->formatIndex : 0;
}

// Puts the frame's anchor cell into the line at `index`. The frames anchored after it learn their new indexes.
void InsertAnchorCellAt(CTavoWordDoc& doc, CLine& line, int index, CFrame& frame, int formatIndex)
{
    index = std::clamp(index, 0, line.GetCellCount());
    line.InsertZeroWidthCell(
        index, MakeCharCell(doc.GetCharFormats(), ToAnchorId(frame.GetId()), formatIndex, CellKind::Anchor));
    line.SetFlag(LineFlag::HasAnchors);
    line.MarkForLayout();
    frame.SetAnchor(&line, index);
    for (int later = index + 1; later < line.GetCellCount(); ++later)
    {
        const CCharCell& cell = line.GetCells()[later];
        if (cell.GetKind(doc.GetCharFormats()) != CellKind::Anchor)
            continue;
        if (CFrame* anchored = cell.GetObjectFrame(doc))
            anchored->SetAnchor(&line, later);
    }
}

// Before the paragraph-end cell, which every line that ends a paragraph keeps last.
int IndexBeforeLastCell(const CLine& line)
{
    return std::max(line.GetCellCount() - 1, 0);
}

void RelayoutAnchorLine(CTavoWordDoc& doc, CFrame& frame, RedrawFlags redraw = {})
{
    if (CLine* line = frame.GetAnchorLine())
        RelayoutEditedLines(doc, line, line, RowFit::Grow, redraw);
}
} // namespace

CFrame* CCmdEngine::CreateTextBox(CPage& page, const CRect& rect, TextBoxSizing sizing, int zOrder)
{
    std::unique_ptr<CFrame> created = CreateTextBoxFrame(*pDoc, page, rect);
    if (!created)
        return nullptr;
    created->SetInsets(kDrawnTextBoxInsets);
    created->SetFlag(FrameFlag::AutoHeight, sizing.fitHeight);
    created->SetFlag(FrameFlag::AutoWidth, sizing.fitWidth);

    CFrame& frame = PlaceFrame(page, std::move(created), FramePlacement::Floating, PositionBase::Paragraph, zOrder);
    if (!frame.HasTextLines() || !frame.GetFirstLine())
        return &frame;

    RelayoutFromLine(*pDoc, frame.GetFirstLine());
    if (frame.GetWrapMode() != WrapMode::None)
    {
        RebuildPageWrapList(page);
        RelayoutPage(*pDoc, page);
    }
    InvalidateFrame(*pDoc, frame);
    if (pView)
    {
        pView->SetStickyMode(false);
        pView->EnterTextMode(ShowCaretMode::No);
    }
    pCaret->SetToFrame(&frame);
    pCaret->Show();
    pDoc->MarkModified();
    return &frame;
}

CFrame& CCmdEngine::PlaceFrame(CPage& page, std::unique_ptr<CFrame> created, FramePlacement placement,
                               PositionBase base, int zOrder)
{
    if (created->GetPage() != &page)
        created->SetOwner(&page);
    SetPlacementAndBase(*created, placement, base);
    CFrame& frame = *pDoc->GetActiveFloatingFrames().AddByZOrder(std::move(created), zOrder);
    frame.AttachAnchor();
    frame.UpdateAnchorOffset();
    RelayoutAnchorLine(*pDoc, frame);
    return frame;
}

// Gives no result: both commands that call it only act, and the frame's new state is read from the frame itself.
void CCmdEngine::ToggleAnchor()
{
    CFrame* frame = pSelFrames->GetHeadFrame();
    if (!frame || pSelFrames->GetCount() > 1 || frame->IsTableCell())
        return;

    InvalidateFrame(*pDoc, *frame);
    frame->DetachAnchor();
    frame->SetPlacement(frame->IsFloating() ? FramePlacement::Inline : FramePlacement::Floating);
    frame->AttachAnchor();
    if (frame->IsFloating() && pDoc->IsWebLayout())
        frame->SetPositionBase(PositionBase::Paragraph);
    frame->UpdateAnchorOffset();

    RelayoutAnchorLine(*pDoc, *frame, RedrawFlag::Full);
    InvalidateFrame(*pDoc, *frame);
    pDoc->MarkModified();
    if (frame->IsInline() && frame->GetAnchorLine())
        pCaret->MoveTo(frame->GetAnchorLine(), frame->GetAnchorIndex(), CaretMode::Object, CaretSync::All);
}

CFrame& CCmdEngine::AnchorFrameAtLineEnd(CLine& line, std::unique_ptr<CFrame> created, FramePlacement placement,
                                         PositionBase base, int zOrder)
{
    if (CPage* page = line.GetPage(); page && created->GetPage() != page)
        created->SetOwner(page);
    SetPlacementAndBase(*created, placement, base);
    CFrame& frame = *pDoc->GetActiveFloatingFrames().AddByZOrder(std::move(created), zOrder);

    const int index = IndexBeforeLastCell(line);
    const int formatIndex = FormatIndexAt(line, placement != FramePlacement::Floating ? line.GetCellCount() - 1 : 0);
    InsertAnchorCellAt(*pDoc, line, index, frame, formatIndex);
    if (pCaret->IsInsertionPoint() && pCaret->GetLine() == &line && pCaret->GetOffset() == index)
        pCaret->SetOffset(index + 1);

    frame.UpdateAnchorOffset();
    RelayoutAnchorLine(*pDoc, frame);
    return frame;
}

void CCmdEngine::ReanchorFrame(CLine& line, CFrame& frame, FramePlacement placement, PositionBase base)
{
    frame.DetachAnchor();
    SetPlacementAndBase(frame, placement, base);

    CLine* anchorLine = &line;
    int index = 0;
    if (placement != FramePlacement::Floating)
        index = IndexBeforeLastCell(line);
    else if (CLine* start = line.GetParagraphStartInList())
        anchorLine = start;
    const int formatIndex =
        FormatIndexAt(*anchorLine, placement != FramePlacement::Floating ? anchorLine->GetCellCount() - 1 : 0);
    InsertAnchorCellAt(*pDoc, *anchorLine, index, frame, formatIndex);

    frame.UpdateAnchorOffset();
    RelayoutAnchorLine(*pDoc, frame);
}

CFrame* CCmdEngine::InsertTextBoxAt(CLine& line, int index, std::optional<int> width, std::optional<int> height,
                                    FramePlacement placement, CPoint offset, int zOrder)
{
    CPage* page = line.GetPage();
    if (!page)
        return nullptr;
    index = std::clamp(index, 0, line.GetCellCount());
    // A new box goes after the anchors of the frames that float at this place.
    for (const CCharCell* cell = line.GetCellAt(index); cell && cell->GetKind(*pCharFormats) == CellKind::Anchor;
         cell = line.GetCellAt(index))
    {
        const CFrame* anchored = cell->GetObjectFrame(*pDoc);
        if (!anchored || !anchored->IsFloating())
            break;
        ++index;
    }

    const CFrame* lineFrame = line.GetFrame();
    const int boxWidth = width.value_or(std::min(lineFrame ? lineFrame->GetWidth() : 0, kMaxReaderTextBoxWidth));
    const int boxHeight = height.value_or(kReaderTextBoxHeight);
    std::unique_ptr<CFrame> created = CreateTextBoxFrame(*pDoc, *page, CRect(0, 0, boxWidth, boxHeight));
    if (!created)
        return nullptr;

    SetPlacementAndBase(*created, placement, PositionBase::Paragraph);
    created->SetFlag(FrameFlag::AutoWidth);
    created->SetFlag(FrameFlag::AutoHeight, !height.has_value());
    CFrame& frame = *pDoc->GetActiveFloatingFrames().AddByZOrder(std::move(created), zOrder);

    const int formatIndex =
        placement != FramePlacement::Floating ? FormatIndexAt(line, std::max(index - 1, 0)) : FormatIndexAt(line, 0);
    InsertAnchorCellAt(*pDoc, line, index, frame, formatIndex);
    if (pCaret->IsInsertionPoint() && pCaret->GetLine() == &line)
        pCaret->SetOffset(IndexBeforeLastCell(line));

    frame.SetOffset(offset);
    RelayoutAnchorLine(*pDoc, frame);
    return &frame;
}

CFrame& CCmdEngine::InsertAnchoredFrame(CLine& line, int offset, std::unique_ptr<CFrame> created)
{
    CFrame& frame = *pDoc->GetActiveFloatingFrames().AddByZOrder(std::move(created), kNoZOrder);
    frame.SetPlacement(FramePlacement::Inline);
    // Never behind the paragraph end, where no position may stand.
    int index = std::clamp(offset, 0, line.GetCellCount());
    if (index == line.GetCellCount() && line.EndsParagraph())
        index = IndexBeforeLastCell(line);
    InsertAnchorCellAt(*pDoc, line, index, frame, 0);
    return frame;
}

std::unique_ptr<CFrame> CCmdEngine::CreateHtmlTagFrame(CPage& page, CSize pixels, std::unique_ptr<CHtmlExtendTag> tag)
{
    auto frame = std::make_unique<CFrame>(CFrameType::HtmlTag, pDoc->NewFrameId());
    frame->SetOwner(&page, Propagate::None);
    // Each side by its length alone.
    const auto side = [](int pixels) {
        return static_cast<int>(std::min<int64_t>(std::abs(int64_t{PixelsToTwips(pixels)}), kLongestFrameSide));
    };
    frame->SetRect(CRect(0, 0, side(pixels.cx), side(pixels.cy)));
    if (tag)
        frame->SetHtmlTag(std::move(tag));
    pDoc->MarkModified();
    return frame;
}

bool CCmdEngine::FollowFrameLink(CFrame& frame)
{
    const int linkId = frame.GetHyperlinkId();
    const CField* field = linkId != 0 ? pDoc->GetFields().FindById(linkId) : nullptr;
    if (!field)
        return false;
    if (pView)
        pView->EnterTextMode(ShowCaretMode::Yes);
    pDoc->GetFields().OpenFieldTarget(*pDoc, *field);
    return true;
}
