#include "layout/dialogs/DlgPrintEx.h"

#include "framework/core/Numeric.h"
#include "framework/window/DataExchange.h"
#include "resources/ids/PickerIds.h"
#include "resources/ids/PrintIds.h"

namespace
{
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 200;

// In the order of the lists.
constexpr int kScaleZooms[] = {100, 141, 141, 86, 86, 81, 70, 70};
constexpr int kHandoutCounts[] = {2, 3, 6};
constexpr UINT kLocations[] = {DT_TOP | DT_LEFT,    DT_TOP | DT_CENTER,    DT_TOP | DT_RIGHT,
                               DT_BOTTOM | DT_LEFT, DT_BOTTOM | DT_CENTER, DT_BOTTOM | DT_RIGHT};
} // namespace

BEGIN_MESSAGE_MAP(CDlgPrintEx, CPropertyPage)
    ON_BN_CLICKED(IDC_PRINT_FILE_NAME, EnableDependentControls)
    ON_BN_CLICKED(IDC_PRINT_USE_START, EnableDependentControls)
    ON_BN_CLICKED(IDC_PRINT_PRESENTATION, EnableDependentControls)
    ON_CBN_SELCHANGE(IDC_PRINT_SCALE, OnScaleChange)
END_MESSAGE_MAP()

CDlgPrintEx::CDlgPrintEx() : CPropertyPage(IDD_PRINT_EX) {}

void CDlgPrintEx::FillSettings(CPrintSettings& settings) const
{
    settings.zoom = m_nZoom;
    settings.reverse = m_bReverse;
    settings.printImage = m_bPrintImage;
    settings.presentation = m_bPresentation;
    if (m_bPresentation)
        settings.perSheet = kHandoutCounts[std::max(m_nHandouts, 0)];
    settings.startNumber = m_bStartNumber;
    settings.startValue = SaturateTo<short>(m_nStartNumber);
    settings.include.Set(PrintInclude::FileName, m_bFileName);
    settings.include.Set(PrintInclude::FilePath, m_bFilePath);
    settings.include.Set(PrintInclude::PageNumber, m_bPageNumber);
    settings.location = DT_SINGLELINE | kLocations[std::max(m_nLocation, 0)];
}

void CDlgPrintEx::DoDataExchange(CDataExchange& exchange)
{
    DDX_Control(exchange, IDC_PRINT_ZOOM, m_zoomEdit);
    DDX_Control(exchange, IDC_PRINT_SCALE, m_scaleList);
    DDX_Control(exchange, IDC_PRINT_HANDOUTS, m_handoutList);
    DDX_Control(exchange, IDC_PRINT_LOCATION, m_locationList);
    DDX_CBIndex(exchange, IDC_PRINT_SCALE, m_nScale);
    DDX_Check(exchange, IDC_PRINT_REVERSE, m_bReverse);
    DDX_Check(exchange, IDC_PRINT_IMAGE, m_bPrintImage);
    DDX_Check(exchange, IDC_PRINT_PRESENTATION, m_bPresentation);
    DDX_CBIndex(exchange, IDC_PRINT_HANDOUTS, m_nHandouts);
    DDX_Check(exchange, IDC_PRINT_USE_START, m_bStartNumber);
    DDX_Text(exchange, IDC_PRINT_START, m_nStartNumber);
    DDX_Check(exchange, IDC_PRINT_FILE_NAME, m_bFileName);
    DDX_Check(exchange, IDC_PRINT_FILE_PATH, m_bFilePath);
    DDX_Check(exchange, IDC_PRINT_PAGE_NUMBER, m_bPageNumber);
    DDX_CBIndex(exchange, IDC_PRINT_LOCATION, m_nLocation);
    if (exchange.IsSaving())
    {
        m_zoomEdit.CommitText();
        m_nZoom = static_cast<int>(m_zoomEdit.GetValue());
    }
}

bool CDlgPrintEx::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_zoomEdit.SetUnit(IDS_UNIT_PERCENT);
    m_zoomEdit.SetRange(kMinZoom, kMaxZoom);
    m_zoomEdit.SetValue(m_nZoom);
    m_scaleList.AddLines(IDS_PRINT_SCALE_LIST);
    m_locationList.AddLines(IDS_PRINT_LOCATION_LIST);
    for (const int count : kHandoutCounts)
        m_handoutList.AddString(CString::FromInt(count));
    SendDlgItemMessage(IDC_PRINT_START_SPIN, UDM_SETRANGE32, static_cast<WPARAM>(std::numeric_limits<short>::min()),
                       std::numeric_limits<short>::max());
    UpdateData(false);
    EnableDependentControls();
    return true;
}

void CDlgPrintEx::EnableDependentControls()
{
    EnableDlgItem(IDC_PRINT_FILE_PATH, IsDlgButtonChecked(IDC_PRINT_FILE_NAME));
    EnableDlgItem(IDC_PRINT_HANDOUTS, IsDlgButtonChecked(IDC_PRINT_PRESENTATION));
    for (const int id : {IDC_PRINT_START, IDC_PRINT_START_SPIN})
        EnableDlgItem(id, IsDlgButtonChecked(IDC_PRINT_USE_START));
}

void CDlgPrintEx::OnScaleChange()
{
    if (const int index = m_scaleList.GetCurSel(); IsValidIndex(kScaleZooms, index))
        m_zoomEdit.SetValue(kScaleZooms[index]);
}
