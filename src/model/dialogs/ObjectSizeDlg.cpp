#include "model/dialogs/ObjectSizeDlg.h"

#include "framework/core/Numeric.h"
#include "framework/window/DataExchange.h"
#include "model/Units.h"
#include "resources/ids/ModelIds.h"

#include <numeric>

namespace
{
// The dialog shows tenths of millimetres.
double TwipsToShownMillimetres(int twips)
{
    return MulDiv(twips, kTenthMillimetresPerInch, kTwipsPerInch) / 10.0;
}

int ShownMillimetresToTwips(double millimetres)
{
    constexpr double kNudge = 1e-9; // keeps a tenth such as 0.3 from being dropped to the tenth below
    return MulDiv(SaturateTo<int>(millimetres * 10 + kNudge), kTwipsPerInch * 10, kTenthMillimetresPerInch) / 10;
}
} // namespace

BEGIN_MESSAGE_MAP(CObjectSizeDlg, CBaseDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_SIZE_WIDTH_KEEP, IDC_SIZE_WIDTH_SET, OnWidthMode)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_SIZE_HEIGHT_KEEP, IDC_SIZE_HEIGHT_SET, OnHeightMode)
END_MESSAGE_MAP()

CObjectSizeDlg::CObjectSizeDlg(const CFramePtrList& frames, CSize paper, CWindow parent)
    : CBaseDialog(IDD_OBJECT_SIZE, parent)
{
    m_width.smallest = frames.GetMinWidth();
    m_width.largest = frames.GetMaxWidth();
    m_width.limit = paper.cx;
    m_height.smallest = frames.GetMinHeight();
    m_height.largest = frames.GetMaxHeight();
    m_height.limit = paper.cy;
}

void CObjectSizeDlg::DoDataExchange(CDataExchange& exchange)
{
    DDX_Control(exchange, IDC_SIZE_WIDTH, m_width.edit);
    DDX_Control(exchange, IDC_SIZE_HEIGHT, m_height.edit);
}

bool CObjectSizeDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    CheckDlgButton(IDC_SIZE_WIDTH_KEEP, BST_CHECKED);
    CheckDlgButton(IDC_SIZE_HEIGHT_KEEP, BST_CHECKED);
    m_width.Show();
    m_height.Show();
    return true;
}

void CObjectSizeDlg::OnWidthMode(UINT id)
{
    m_width.Choose(static_cast<SizeMode>(id - IDC_SIZE_WIDTH_KEEP));
}

void CObjectSizeDlg::OnHeightMode(UINT id)
{
    m_height.Choose(static_cast<SizeMode>(id - IDC_SIZE_HEIGHT_KEEP));
}

void CObjectSizeDlg::OnOK()
{
    m_width.TakeTypedLength();
    m_height.TakeTypedLength();
    CBaseDialog::OnOK();
}

void CObjectSizeDlg::Axis::Show()
{
    edit.ShowOneDecimal();
    edit.SetRange(1, TwipsToShownMillimetres(limit));
    edit.SetValue(TwipsToShownMillimetres(std::midpoint(smallest, largest)));
    Choose(SizeMode::Keep);
}

void CObjectSizeDlg::Axis::Choose(SizeMode mode)
{
    request.mode = mode;
    if (mode == SizeMode::Smallest || mode == SizeMode::Largest)
    {
        request.length = mode == SizeMode::Smallest ? smallest : largest;
        edit.SetValue(TwipsToShownMillimetres(request.length));
    }
    edit.EnableWindow(mode == SizeMode::Set);
}

void CObjectSizeDlg::Axis::TakeTypedLength()
{
    if (request.mode != SizeMode::Set)
        return;
    edit.CommitText();
    request.length = ShownMillimetresToTwips(edit.GetValue());
}
