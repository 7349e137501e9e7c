#include "drawing/dialogs/ObjectPosPage.h"

#include "document/TavoWordDoc.h"
#include "drawing/dialogs/MarginPages.h"
#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"
#include "model/frame/FramePlacement.h"
#include "model/frame/PictureFrame.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "resources/ids/DrawingIds.h"

namespace
{
int GetWrapButton(const CFramePlacement& placement)
{
    if (placement.wrapMode == WrapMode::Around)
        return IDC_OBJECT_WRAP_AROUND;
    if (placement.wrapMode == WrapMode::TopAndBottom)
        return IDC_OBJECT_WRAP_TOP_BOTTOM;
    return placement.wrapMode == WrapMode::None && placement.behindText ? IDC_OBJECT_WRAP_BEHIND
                                                                        : IDC_OBJECT_WRAP_IN_FRONT;
}

bool HasDocumentFlag(const CFrame* frame, DocFlag flag)
{
    const CTavoWordDoc* document = frame ? frame->GetDocument() : nullptr;
    return document && document->HasFlag(flag);
}

CPoint MeasureFromParagraph(const CFrame& frame)
{
    const std::optional<CTextPos> anchor = frame.FindAnchorPosition(FramePlacement::Floating);
    const CLine* line = anchor && anchor->line ? anchor->line->GetParagraphStartInList() : nullptr;
    const CFrame* textFrame = line ? line->GetFrame() : nullptr;
    if (!textFrame)
        return {};

    const CRect& rect = frame.GetRect();
    const CRect& area = textFrame->GetRect();
    const int lineTop = line->GetY() - line->GetAscent() - line->GetDescent();
    // In vertical text the two values are along the lines (from the frame's top) and across them (from its right
    // edge), as the frame keeps its offset from a paragraph; the page writes them back the same way.
    if (textFrame->IsVertical())
        return CPoint(rect.top - area.top, area.right - lineTop - rect.right);
    return CPoint(rect.left - area.left, rect.top - area.top - lineTop);
}

// Twips.
CPoint MeasureOffset(const CFrame& frame, PositionBase base)
{
    if (base == PositionBase::Paragraph)
        return MeasureFromParagraph(frame);
    const CPoint corner = frame.GetRect().TopLeft();
    if (base == PositionBase::Margin && frame.GetPage())
        return CPoint(corner - frame.GetPage()->GetBodyRect().TopLeft());
    return corner;
}

void InitEdit(CUnitSpinEdit& edit, CWindow control, int least, int value)
{
    edit.SubclassWindow(control);
    edit.SetRange(least, kMaxPlacementLength);
    edit.SetValue(value);
}
} // namespace

BEGIN_MESSAGE_MAP(CObjectPosPage, CBaseDialog)
    ON_BN_CLICKED(IDC_OBJECT_LOCK_SIZE, OnLockSizeClick)
    ON_BN_CLICKED(IDC_OBJECT_INLINE, OnInlineClick)
    ON_BN_CLICKED(IDC_OBJECT_ORIGINAL_SIZE, OnOriginalSize)
    ON_CBN_SELCHANGE(IDC_OBJECT_RELATIVE_TO, OnRelativeToChange)
END_MESSAGE_MAP()

CObjectPosPage::CObjectPosPage(CFramePlacement& placement) : CBaseDialog(IDD_OBJECT_POS_PAGE), m_placement(placement) {}

bool CObjectPosPage::OnInitDialog()
{
    InitEdit(m_width, GetDlgItem(IDC_OBJECT_WIDTH), 0, m_placement.size.cx);
    InitEdit(m_height, GetDlgItem(IDC_OBJECT_HEIGHT), 0, m_placement.size.cy);
    m_firstSize = GetShownSize();
    CheckDlgButton(IDC_OBJECT_LOCK_SIZE, m_placement.sizeLocked);
    InitWrapping();
    InitPosition();
    OnLockSizeClick();
    OnInlineClick();
    return CBaseDialog::OnInitDialog();
}

void CObjectPosPage::InitWrapping()
{
    CheckDlgButton(IDC_OBJECT_INLINE, m_placement.anchoring == FramePlacement::Inline);
    for (int style = 0; style < CountOf(m_wrapPictures); ++style)
    {
        m_wrapPictures[style].LoadBitmap(IDB_WRAP_AROUND + style);
        GetDlgItem(IDC_OBJECT_WRAP_AROUND + style)
            .SendMessage(BM_SETIMAGE, IMAGE_BITMAP, m_wrapPictures[style].GetSafeHandle());
    }
    CheckRadioButton(IDC_OBJECT_WRAP_AROUND, IDC_OBJECT_WRAP_IN_FRONT, GetWrapButton(m_placement));
}

void CObjectPosPage::InitPosition()
{
    m_relativeTo.SubclassDlgItem(IDC_OBJECT_RELATIVE_TO, this);
    for (const UINT name : {IDS_RELATIVE_TO_PAPER, IDS_RELATIVE_TO_MARGIN, IDS_RELATIVE_TO_PARAGRAPH})
        m_relativeTo.AddString(LoadText(name));
    m_relativeTo.SetCurSel(ToNumber(m_placement.positionBase));
    InitEdit(m_horizontal, GetDlgItem(IDC_OBJECT_HORIZONTAL), -kMaxPlacementLength, m_placement.offset.x);
    InitEdit(m_vertical, GetDlgItem(IDC_OBJECT_VERTICAL), -kMaxPlacementLength, m_placement.offset.y);
    m_firstOffset = GetShownOffset();
}

CSize CObjectPosPage::GetShownSize() const
{
    return {static_cast<int>(m_width.GetValue()), static_cast<int>(m_height.GetValue())};
}

CPoint CObjectPosPage::GetShownOffset() const
{
    return {static_cast<int>(m_horizontal.GetValue()), static_cast<int>(m_vertical.GetValue())};
}

void CObjectPosPage::OnLockSizeClick()
{
    const bool isFree = !IsDlgButtonChecked(IDC_OBJECT_LOCK_SIZE);
    m_width.EnableWindow(isFree);
    m_height.EnableWindow(isFree);
    EnableDlgItem(IDC_OBJECT_ORIGINAL_SIZE, isFree && m_placement.frame && m_placement.frame->IsPicture());
}

void CObjectPosPage::OnInlineClick()
{
    const bool floats = !IsDlgButtonChecked(IDC_OBJECT_INLINE);
    for (int id = IDC_OBJECT_WRAP_AROUND; id <= IDC_OBJECT_WRAP_IN_FRONT; ++id)
        EnableDlgItem(id, floats);
    m_relativeTo.EnableWindow(floats && !HasDocumentFlag(m_placement.frame, DF_WEB_LAYOUT));
    m_horizontal.EnableWindow(floats);
    m_vertical.EnableWindow(floats);
}

void CObjectPosPage::OnRelativeToChange()
{
    if (!m_placement.frame || HasDocumentFlag(m_placement.frame, DF_MASTER_PAGES))
        return;
    const CPoint offset = MeasureOffset(*m_placement.frame, static_cast<PositionBase>(m_relativeTo.GetCurSel()));
    m_horizontal.SetValue(TwipsToMillimetres(offset.x));
    m_vertical.SetValue(TwipsToMillimetres(offset.y));
}

void CObjectPosPage::OnOriginalSize()
{
    const CPictureFrame* picture = m_placement.frame ? m_placement.frame->AsPicture() : nullptr;
    const CTavoWordDoc* document = picture ? picture->GetDocument() : nullptr;
    const HGLOBAL handle = document ? picture->GetPictureHandle(document->GetPictures()) : nullptr;
    if (!handle)
        return;

    const CSize pixels = CPictureFrame::GetPictureSize(handle);
    const CClientDC screen;
    m_width.SetValue(MulDiv(pixels.cx, kTenthMillimetresPerInch, screen.GetDeviceCaps(LOGPIXELSX) * 10));
    m_height.SetValue(MulDiv(pixels.cy, kTenthMillimetresPerInch, screen.GetDeviceCaps(LOGPIXELSY) * 10));
}

void CObjectPosPage::StoreValues()
{
    const auto store = [this]<class Value>(Value& field, Value shown, Value before, PlacementChange change) {
        if (shown == before)
            return;
        field = shown;
        m_placement.changes.Set(change);
    };
    const FramePlacement anchoring =
        IsDlgButtonChecked(IDC_OBJECT_INLINE) ? FramePlacement::Inline : FramePlacement::Floating;
    const auto base = static_cast<PositionBase>(std::max(m_relativeTo.GetCurSel(), 0));

    store(m_placement.size, GetShownSize(), m_firstSize, PlacementChange::Size);
    store(m_placement.sizeLocked, IsDlgButtonChecked(IDC_OBJECT_LOCK_SIZE), m_placement.sizeLocked,
          PlacementChange::SizeLock);
    store(m_placement.anchoring, anchoring, m_placement.anchoring, PlacementChange::Anchoring);
    store(m_placement.positionBase, base, m_placement.positionBase, PlacementChange::PositionBase);
    store(m_placement.offset, GetShownOffset(), m_firstOffset, PlacementChange::Offset);
    StoreWrapping();
}

void CObjectPosPage::StoreWrapping()
{
    const int chosen = GetCheckedRadioButton(IDC_OBJECT_WRAP_AROUND, IDC_OBJECT_WRAP_IN_FRONT);
    if (chosen != GetWrapButton(m_placement))
        m_placement.changes.Set(PlacementChange::Wrapping);
    m_placement.wrapSide = WrapSide::Both;
    m_placement.behindText = chosen == IDC_OBJECT_WRAP_BEHIND;
    m_placement.wrapMode = chosen == IDC_OBJECT_WRAP_AROUND       ? WrapMode::Around
                           : chosen == IDC_OBJECT_WRAP_TOP_BOTTOM ? WrapMode::TopAndBottom
                                                                  : WrapMode::None;
}
