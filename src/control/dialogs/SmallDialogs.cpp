// The About box, the Hanja list, the Grid dialog and the Record Field Options.

#include "control/dialogs/AboutDlg.h"
#include "control/dialogs/DlgGrid.h"
#include "control/dialogs/DlgHanjaList.h"
#include "control/dialogs/DlgRecordField.h"
#include "control/dialogs/RecordFieldNames.h"

#include "framework/core/Module.h"
#include "framework/window/DataExchange.h"
#include "model/util/CharCodes.h"
#include "net/Paths.h"
#include "resources/ids/PickerIds.h"
#include "resources/ids/SmallDialogIds.h"

namespace
{
constexpr std::wstring_view kVersionPrefix = L"Unicode  ";
constexpr int kHanjaFontTenths = 240;
constexpr std::wstring_view kHanjaFontFace = L"굴림";
constexpr double kMaxGridSpacing = 15.0;
// Trail bytes of code page 949 run from 0xA1 to 0xFE; stepping past the last moves to the next lead byte.
constexpr int kLastTrailStep = 127;
constexpr int kNextLeadStep = 290;
} // namespace

// ---- About

CAboutDlg::CAboutDlg(CWindow parent) : CDialog(IDD_ABOUT, parent) {}

bool CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_ABOUT_VERSION, CString(kVersionPrefix) + GetFileVersionString());
    return true;
}

// ---- Hanja

CDlgHanjaList::CDlgHanjaList(std::uint16_t firstCode, int count, CWindow parent)
    : CDialog(IDD_HANJA_LIST, parent), m_first(firstCode), m_count(std::max(count, 0))
{
}

std::uint16_t CDlgHanjaList::AddCp949Offset(std::uint16_t code, int n)
{
    if ((code & 0x7F) + n < kLastTrailStep)
        return static_cast<std::uint16_t>(code + n);
    return static_cast<std::uint16_t>((code & 0xFF7F) + n + kNextLeadStep);
}

void CDlgHanjaList::DoDataExchange(CDataExchange& exchange)
{
    DDX_Control(exchange, IDC_SMALL_LIST, m_list);
}

bool CDlgHanjaList::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int index = 0; index < m_count; ++index)
    {
        const std::uint16_t code = AddCp949Offset(m_first, index);
        const wchar_t character = code < 0xFF ? static_cast<wchar_t>(code) : Cp949CodeToUnicode(code);
        m_list.AddString(CString(character));
    }
    if (m_font.CreatePointFont(kHanjaFontTenths, kHanjaFontFace))
        m_list.SetFont(m_font);
    m_list.SetCurSel(0);
    return true;
}

void CDlgHanjaList::OnOK()
{
    const int index = m_list.GetCurSel();
    if (index >= 0 && index < m_count)
        m_chosen = AddCp949Offset(m_first, index);
    CDialog::OnOK();
}

// ---- Grid

CDlgGrid::CDlgGrid(const GridSettings& settings, CWindow parent) : CBaseDialog(IDD_GRID, parent), m_settings(settings)
{
}

void CDlgGrid::DoDataExchange(CDataExchange& exchange)
{
    DDX_Control(exchange, IDC_GRID_SPACING, m_spacing);
    DDX_Check(exchange, IDC_GRID_SNAP, m_settings.snap);
    DDX_Check(exchange, IDC_GRID_DISPLAY, m_settings.display);
}

bool CDlgGrid::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    CenterWindow();
    m_spacing.SetUnit(IDS_UNIT_MM);
    m_spacing.SetRange(0, kMaxGridSpacing);
    m_spacing.SetValue(m_settings.spacing);
    return true;
}

void CDlgGrid::OnOK()
{
    ReleaseFocus();
    m_spacing.CommitText();
    m_settings.spacing = static_cast<int>(m_spacing.GetValue());
    CBaseDialog::OnOK();
}

// ---- Record field options

CDlgRecordField::CDlgRecordField(CTavoWordDoc& doc, RecordFieldValues values, CWindow parent)
    : CDialog(IDD_RECORD_FIELD, parent), m_doc(doc), m_values(std::move(values))
{
}

void CDlgRecordField::DoDataExchange(CDataExchange& exchange)
{
    DDX_CBString(exchange, IDC_RECORD_NAME, m_values.name);
    DDX_CBString(exchange, IDC_SMALL_COMBO, m_values.initialText);
    DDX_Check(exchange, IDC_RECORD_PROTECT, m_values.protect);
    DDX_Check(exchange, IDC_RECORD_SHADE, m_values.showBackground);
}

bool CDlgRecordField::OnInitDialog()
{
    const CWindow names = GetDlgItem(IDC_RECORD_NAME);
    for (const CString& name : ReadRecordFieldNames(m_doc))
        names.SendMessage(CB_ADDSTRING, 0, name.c_str());
    return CDialog::OnInitDialog();
}
