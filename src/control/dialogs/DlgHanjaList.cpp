#include "control/dialogs/DlgHanjaList.h"

#include "model/util/CharCodes.h"
#include "resources/ids/ControlIds.h"

namespace
{
constexpr int kListFontTenths = 240;
constexpr wchar_t kListFace[] = L"굴림";
constexpr int kTrailMask = 0x7F;
constexpr int kLastTrail = 127;    // 0xFF less the lead bit
constexpr int kNextLeadStep = 290; // from past 0xFE to 0xA1 of the next lead byte
} // namespace

CDlgHanjaList::CDlgHanjaList(std::uint16_t first, int count, CWindow parent)
    : CDialog(IDD_HANJA_LIST, parent), m_first(first), m_count(count)
{
}

std::uint16_t CDlgHanjaList::AddCp949Offset(std::uint16_t code, int offset)
{
    if ((code & kTrailMask) + offset < kLastTrail)
        return static_cast<std::uint16_t>(code + offset);
    return static_cast<std::uint16_t>((code & 0xFF7F) + offset + kNextLeadStep);
}

bool CDlgHanjaList::OnInitDialog()
{
    CDialog::OnInitDialog();
    const CWindow list = GetDlgItem(IDC_HANJA_LIST);
    for (int index = 0; index < m_count; ++index)
    {
        const wchar_t character[] = {Cp949CodeToUnicode(AddCp949Offset(m_first, index)), 0};
        list.SendMessage(LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(character));
    }
    if (m_font.CreatePointFont(kListFontTenths, kListFace))
        list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), TRUE);
    list.SendMessage(LB_SETCURSEL, 0);
    list.SetFocus();
    return false;
}

void CDlgHanjaList::OnOK()
{
    const int selected = static_cast<int>(GetDlgItem(IDC_HANJA_LIST).SendMessage(LB_GETCURSEL));
    if (selected >= 0 && selected < m_count)
        m_chosen = AddCp949Offset(m_first, selected);
    CDialog::OnOK();
}
