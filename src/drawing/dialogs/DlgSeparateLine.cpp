#include "drawing/dialogs/DlgSeparateLine.h"

#include "framework/gdi/DC.h"
#include "resources/ids/DrawingIds.h"
#include "resources/ids/PickerIds.h"

BEGIN_MESSAGE_MAP(CDlgSeparateLine, CBaseDialog)
    ON_COMMAND_RANGE(IDC_LINE_START_ARROW, IDC_LINE_COLOR, OnPick)
END_MESSAGE_MAP()

CDlgSeparateLine::CDlgSeparateLine(const CDrawLine& line, CWindow parent) : CBaseDialog(IDD_SEPARATE_LINE, parent)
{
    m_line.CopyFrom(line);
}

CDlgSeparateLine::~CDlgSeparateLine() = default;

bool CDlgSeparateLine::OnInitDialog()
{
    const CLineStyle& style = m_line.GetLine();
    m_values.lineColor = style.GetColor();
    m_values.lineType = style.GetLineType();
    m_values.lineWidth = style.GetWidth();
    m_values.startArrow = style.GetStartArrow();
    m_values.endArrow = style.GetEndArrow();
    m_values.arrowSize = style.GetArrowSize();
    m_pickers.Attach(this);
    m_pickers.Show(m_values);
    return CBaseDialog::OnInitDialog();
}

void CDlgSeparateLine::OnPick(UINT id)
{
    m_pickers.Pick(id, m_values);
    CLineStyle& style = m_line.GetLine();
    style.SetColor(m_values.lineColor);
    style.SetRawLineType(m_values.lineType);
    style.SetWidth(m_values.lineWidth);
    style.SetArrowSize(m_values.arrowSize);
    style.SetArrows(m_values.startArrow, m_values.endArrow);
    InvalidatePreviewCtrl(this);
}

void CDlgSeparateLine::OnDrawItem(int id, DRAWITEMSTRUCT& item)
{
    if (id != IDC_PREVIEW)
    {
        CBaseDialog::OnDrawItem(id, item);
        return;
    }
    const CRect area = item.rcItem;
    const int margin = area.Width() / 10;
    const int middle = area.CenterPoint().y;
    CDrawLine preview;
    preview.CopyStyle(m_line);
    preview.SetPoints(CPoint(area.left + margin, middle), CPoint(area.right - margin, middle));
    CMemDC dc(item.hDC, area, kWhite);
    preview.DrawOnDC(dc, nullptr);
}
