#include "ui/controls/UnitSpinEdit.h"

#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "framework/window/CommonControls.h"
#include "resources/ids/PickerIds.h"

namespace
{

constexpr int kSpinIdOffset = 1000;

} // namespace

// The arrows beside the edit. The edit keeps the value, so their own position only follows it.
class CUnitSpinEdit::CSpin : public CSpinButtonCtrl
{
public:
    explicit CSpin(CUnitSpinEdit& edit) : m_edit(edit) {}

private:
    LRESULT OnDeltaPos(NMUPDOWN& change)
    {
        m_edit.Step(change.iDelta);
        return TRUE;
    }

    CUnitSpinEdit& m_edit;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUnitSpinEdit::CSpin, CSpinButtonCtrl)
    ON_NOTIFY_REFLECT(UDN_DELTAPOS, OnDeltaPos)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CUnitSpinEdit, CEdit)
    ON_CONTROL_REFLECT(EN_KILLFOCUS, CommitText)
END_MESSAGE_MAP()

CUnitSpinEdit::CUnitSpinEdit() : m_unitId(IDS_UNIT_MM) {}

CUnitSpinEdit::~CUnitSpinEdit() = default;

void CUnitSpinEdit::SetRange(double minimum, double maximum)
{
    if (!m_spin || !m_spin->IsWindow())
    {
        m_spin = std::make_unique<CSpin>(*this);
        m_spin->Create((GetStyle() & (WS_VISIBLE | WS_DISABLED)) | UDS_ARROWKEYS | UDS_ALIGNRIGHT, GetClientRect(),
                       GetParent(), GetDlgCtrlID() + kSpinIdOffset);
        m_spin->SetBuddy(*this);
    }
    m_minimum = SaturateTo<int>(minimum);
    m_maximum = std::max(SaturateTo<int>(maximum), m_minimum);
    m_spin->SetRange(m_minimum, m_maximum);
}

void CUnitSpinEdit::OnEnable(bool enabled)
{
    CEdit::OnEnable(enabled);
    if (m_spin)
        m_spin->EnableWindow(enabled);
}

void CUnitSpinEdit::OnShowWindow(bool show, UINT status)
{
    CEdit::OnShowWindow(show, status);
    if (m_spin)
        m_spin->SetVisible(show);
}

void CUnitSpinEdit::SetValue(double value)
{
    SetScaledValue(SaturateTo<int>(value));
}

void CUnitSpinEdit::SetScaledValue(int value)
{
    m_value = std::clamp(value, m_minimum, m_maximum);
    m_shownEmpty = false;
    if (m_spin)
        m_spin->SetPos(m_value);
    SetWindowText(FormatValue(m_value));
    if (const CWindow parent = GetParent())
        SendNotification(parent, NM_RETURN);
}

void CUnitSpinEdit::ShowEmpty()
{
    m_shownEmpty = true;
    SetWindowText({});
}

void CUnitSpinEdit::Step(int delta)
{
    CommitText();
    SetValue((m_shownEmpty ? 0 : GetValue()) + delta);
}

void CUnitSpinEdit::CommitText()
{
    const CString text = GetWindowText();
    const bool unchanged = m_shownEmpty ? text.IsEmpty() : EqualsNoCase(text, FormatValue(m_value));
    const bool isLoneSign = text[0] == L'-' && !IsAsciiDigit(text[1]) && text[1] != L'.';
    if (!unchanged && !isLoneSign)
        SetScaledValue(ParseText(text));
}

CString CUnitSpinEdit::FormatValue(int value) const
{
    return CString::Formatted(L"%i %s", value, LoadText(m_unitId));
}

int CUnitSpinEdit::ParseText(std::wstring_view text)
{
    return ParseInt(text);
}
