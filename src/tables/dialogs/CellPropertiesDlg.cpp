#include "tables/dialogs/CellPropertiesDlg.h"

#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"
#include "resources/ids/PickerIds.h"
#include "resources/ids/TableIds.h"
#include "tables/dialogs/CellMarginsDlg.h"
#include "tables/dialogs/CellPreview.h"
#include "ui/pickers/BitmapMenu.h"
#include "ui/pickers/ColorPopup.h"
#include "ui/pickers/FillPopup.h"

namespace
{

constexpr std::pair<int, CellEdge> kBorderToggles[] = {
    {IDC_CELL_BORDER_LEFT, CellEdge::Left},
    {IDC_CELL_BORDER_TOP, CellEdge::Top},
    {IDC_CELL_BORDER_RIGHT, CellEdge::Right},
    {IDC_CELL_BORDER_BOTTOM, CellEdge::Bottom},
    {IDC_CELL_BORDER_INSIDE_VERTICAL, CellEdge::InsideVertical},
    {IDC_CELL_BORDER_INSIDE_HORIZONTAL, CellEdge::InsideHorizontal},
};
constexpr std::pair<int, Diagonal> kDiagonalToggles[] = {
    {IDC_CELL_DIAGONAL_UP, Diagonal::Up},
    {IDC_CELL_DIAGONAL_DOWN, Diagonal::Down},
};

std::optional<COLORREF> PickColor(const CColorButton& button, CWindow owner)
{
    return CColorPopup(CColorPopup::NoColor::Offered).TrackPopup(owner, button.GetPopupPoint());
}
} // namespace

BEGIN_MESSAGE_MAP(CCellPropertiesDlg, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_CELL_PRESET_NONE, IDC_CELL_PRESET_INSIDE, OnPreset)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_CELL_BORDER_TOP, IDC_CELL_DIAGONAL_DOWN, OnToggle)
    ON_BN_CLICKED(IDC_CELL_LINE_TYPE, OnLineType)
    ON_BN_CLICKED(IDC_CELL_LINE_COLOR, OnLineColor)
    ON_BN_CLICKED(IDC_CELL_LINE_WIDTH, OnLineWidth)
    ON_BN_CLICKED(IDC_CELL_FILL_COLOR, OnFillColor)
    ON_BN_CLICKED(IDC_CELL_FILL_PATTERN, OnFillPattern)
    ON_BN_CLICKED(IDC_CELL_MARGINS, OnMargins)
END_MESSAGE_MAP()

CCellPropertiesDlg::CCellPropertiesDlg(CCellProps& props, CWindow parent)
    : CDialog(IDD_CELL_PROPERTIES, parent), m_edit(props)
{
}

void CCellPropertiesDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Control(dx, IDC_CELL_LINE_TYPE, m_lineType);
    DDX_Control(dx, IDC_CELL_LINE_COLOR, m_lineColor);
    DDX_Control(dx, IDC_CELL_LINE_WIDTH, m_lineWidth);
    DDX_Control(dx, IDC_CELL_FILL_COLOR, m_fillColor);
    DDX_Control(dx, IDC_CELL_FILL_PATTERN, m_fillPattern);
}

bool CCellPropertiesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int id = IDC_CELL_PRESET_NONE; id <= IDC_CELL_PRESET_INSIDE; ++id)
        SetButtonPicture(id, IDB_BORDER_PRESET_NONE + id - IDC_CELL_PRESET_NONE);
    for (int id = IDC_CELL_BORDER_TOP; id <= IDC_CELL_DIAGONAL_DOWN; ++id)
        SetButtonPicture(id, IDB_BORDER_TOP + id - IDC_CELL_BORDER_TOP);
    ShowDlgItem(IDC_CELL_BORDER_INSIDE_HORIZONTAL, m_edit.GetProps().severalRows);
    ShowDlgItem(IDC_CELL_BORDER_INSIDE_VERTICAL, m_edit.GetProps().severalColumns);
    ShowChoices();
    return true;
}

void CCellPropertiesDlg::SetButtonPicture(int id, UINT bitmapId)
{
    CBitmap& picture = m_pictures.emplace_back();
    picture.LoadBitmap(bitmapId);
    SendDlgItemMessage(id, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture.GetSafeHandle()));
}

void CCellPropertiesDlg::ShowChoices()
{
    const CCellProps& props = m_edit.GetProps();
    for (const auto& [id, edge] : kBorderToggles)
        CheckDlgButton(id, props.states[edge] != BorderState::Off);
    for (const auto& [id, which] : kDiagonalToggles)
        CheckDlgButton(id, m_edit.GetDiagonals().shown.Has(which));

    const CCellBorder& line = m_edit.GetLine();
    const int typeCell = std::clamp(ToNumber(line.type) - 1, 0, kOfferedLineTypeCount - 1);
    PaintBitmapCell(m_lineType.GetImage(), typeCell, kLineTypeGrid);
    PaintBitmapCell(m_lineWidth.GetImage(), GetLineWidthIndex(std::min(line.width, kLineWidths.back())),
                    kLineWidthGrid);
    CColorPopup::PaintColorSample(m_lineColor.GetImage(), line.color);
    CColorPopup::PaintColorSample(m_fillColor.GetImage(), props.fill.fillColor);
    CFillPopup::PaintSample(m_fillPattern.GetImage(), props.fill.pattern, props.fill.fillColor);
    m_lineType.EnableWithImage(line.color != kNoColor);
    m_lineWidth.EnableWithImage(line.color != kNoColor);
    for (const CColorButton* button : {&m_lineType, &m_lineColor, &m_lineWidth, &m_fillColor, &m_fillPattern})
        button->Invalidate();
    InvalidatePreviewCtrl(*this);
}

void CCellPropertiesDlg::OnPreset(UINT id)
{
    m_edit.ChoosePreset(static_cast<BorderPreset>(id - IDC_CELL_PRESET_NONE));
    ShowChoices();
}

void CCellPropertiesDlg::OnToggle(UINT id)
{
    for (const auto& [toggle, edge] : kBorderToggles)
    {
        if (std::cmp_equal(toggle, id))
            m_edit.SetBorder(edge, IsDlgButtonChecked(toggle));
    }
    for (const auto& [toggle, which] : kDiagonalToggles)
    {
        if (std::cmp_equal(toggle, id))
            m_edit.SetDiagonal(which, IsDlgButtonChecked(toggle));
    }
    InvalidatePreviewCtrl(*this);
}

void CCellPropertiesDlg::OnLineType()
{
    if (const std::optional<int> index = m_lineType.PickFromGrid(kLineTypeGrid))
        m_edit.SetLineType(static_cast<LineType>(ToNumber(LineType::Solid) + *index));
    ShowChoices();
}

void CCellPropertiesDlg::OnLineColor()
{
    if (const std::optional<COLORREF> color = PickColor(m_lineColor, *this))
        m_edit.SetLineColor(*color);
    ShowChoices();
}

void CCellPropertiesDlg::OnLineWidth()
{
    if (const std::optional<int> index = m_lineWidth.PickFromGrid(kLineWidthGrid))
        m_edit.SetLineWidth(kLineWidths[*index]);
    ShowChoices();
}

void CCellPropertiesDlg::OnFillColor()
{
    if (const std::optional<COLORREF> color = PickColor(m_fillColor, *this))
        m_edit.SetFillColor(*color);
    ShowChoices();
}

void CCellPropertiesDlg::OnFillPattern()
{
    if (const std::optional<int> pattern = CFillPopup().TrackPopup(*this, m_fillPattern.GetPopupPoint()))
        m_edit.SetFillPattern(*pattern);
    ShowChoices();
}

void CCellPropertiesDlg::OnMargins()
{
    CCellMarginsDlg dialog(m_edit.GetMargins(), *this);
    if (dialog.DoModal() == IDOK)
        m_edit.SetMargins(dialog.GetMargins());
    ShowChoices();
}

void CCellPropertiesDlg::OnOK()
{
    m_edit.Commit();
    CDialog::OnOK();
}

void CCellPropertiesDlg::OnDrawItem(int id, DRAWITEMSTRUCT& item)
{
    if (id != IDC_PREVIEW)
        return CDialog::OnDrawItem(id, item);
    CDC dc(item.hDC);
    DrawCellPreview(dc, item.rcItem, m_edit);
}
