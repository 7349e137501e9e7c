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
    m_minimum = SaturateTo<int>(minimum * m_scale);
    m_maximum = std::max(SaturateTo<int>(maximum * m_scale), m_minimum);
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
    // A tenth such as 0.3 is not exact in binary; the nudge keeps it from being dropped to the tenth below.
    constexpr double kNudge = 1e-9;
    const double scaled = value * m_scale;
    SetScaledValue(SaturateTo<int>(m_scale == 1 ? scaled : scaled + (scaled < 0 ? -kNudge : kNudge)));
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
    SetScaledValue((m_shownEmpty ? 0 : m_value) + delta * m_scale);
}

void CUnitSpinEdit::CommitText()
{
    const CString text = GetWindowText();
    const bool unchanged = m_shownEmpty ? text.IsEmpty() : EqualsNoCase(text, FormatValue(m_value));
    const bool isLoneSign = text[0] == L'-' && !IsAsciiDigit(text[1]) && text[1] != L'.';
    if (!unchanged && !isLoneSign)
        SetScaledValue(ParseTyped(text));
}

CString CUnitSpinEdit::FormatValue(int value) const
{
    if (m_scale == 1)
        return CString::Formatted(L"%i %s", value, LoadText(m_unitId));
    const int whole = std::abs(value / m_scale);
    return CString::Formatted(L"%s%i.%i %s", value < 0 ? L"-" : L"", whole, std::abs(value % m_scale),
                              LoadText(m_unitId));
}

int CUnitSpinEdit::ParseText(std::wstring_view text)
{
    return ParseInt(text);
}

int CUnitSpinEdit::ParseTyped(std::wstring_view text) const
{
    const int whole = ParseInt(text);
    if (m_scale == 1)
        return whole;
    text.remove_prefix(std::min(text.find_first_not_of(L" \t"), text.size()));
    const bool negative = text.starts_with(L'-');
    const size_t point = text.find_first_not_of(L"+-0123456789");
    const wchar_t tenth =
        point != std::wstring_view::npos && point + 1 < text.size() && text[point] == L'.' ? text[point + 1] : L'0';
    const int64_t tenths = IsAsciiDigit(tenth) ? tenth - L'0' : 0;
    const int64_t value = int64_t{whole} * m_scale + (negative ? -tenths : tenths);
    return SaturateTo<int>(value);
}
