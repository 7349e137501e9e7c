#include "editsvc/lists/DlgBullet.h"

#include "document/EditorOptions.h"
#include "editsvc/lists/ListDefArray.h"
#include "framework/gdi/DC.h"
#include "model/util/DrawUtilities.h"
#include "resources/ids/EditServicesIds.h"
#include "ui/dialogs/DlgSymbol.h"

namespace
{

constexpr int kFocusInset = 4;   // pixels
constexpr int kGlyphHeight = 20; // pixels

std::optional<int> GetBulletOfButton(int id)
{
    return id >= IDC_BULLET_FIRST && id <= IDC_BULLET_LAST ? std::optional(id - IDC_BULLET_FIRST) : std::nullopt;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgBullet, CDialog)
    ON_BN_CLICKED(IDC_BULLET_CHANGE, OnChangeBullet)
    ON_BN_CLICKED(IDC_BULLET_RESET, OnReset)
END_MESSAGE_MAP()

CDlgBullet::CDlgBullet(CTavoWordDoc& doc, CWindow parent)
    : CDialog(IDD_BULLET, parent), m_doc(doc), m_bullets(GetEditorOptions().GetDefaultListDefs()),
      m_selected(m_bullets.GetLastUserBullet())
{
}

void CDlgBullet::Preselect(const CListDef& current)
{
    for (int index = 0; index < CListDefArray::kUserBulletCount && current.IsBulletList(); ++index)
    {
        if (const CListDef* bullet = m_bullets.GetDef(index); bullet && *bullet == current)
        {
            m_selected = index;
            return;
        }
    }
}

const CListDef* CDlgBullet::GetSelectedDef() const
{
    return m_bullets.GetDef(m_selected);
}

bool CDlgBullet::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow();
    // The focus starts on the bullet in use, not on the first one, so that the focus rectangle and the pushed button
    // show the same choice.
    GotoDlgCtrl(GetDlgItem(IDC_BULLET_FIRST + m_selected));
    return false;
}

void CDlgBullet::OnOK()
{
    m_bullets.SetLastUserBullet(m_selected);
    m_bullets.SaveUserBullets();
    CDialog::OnOK();
}

void CDlgBullet::OnCancel()
{
    m_bullets.SaveUserBullets();
    CDialog::OnCancel();
}

bool CDlgBullet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const std::optional<int> bullet = GetBulletOfButton(LOWORD(wParam));
    if (!bullet)
        return CDialog::OnCommand(wParam, lParam);
    m_selected = *bullet;
    InvalidateBullets();
    if (HIWORD(wParam) == BN_DOUBLECLICKED)
        OnChangeBullet();
    return true;
}

void CDlgBullet::OnDrawItem(int id, DRAWITEMSTRUCT& item)
{
    CDC dc(item.hDC);
    CRect rect = item.rcItem;
    const std::optional<int> index = GetBulletOfButton(id);
    const bool pushed = index == m_selected || (item.itemState & ODS_SELECTED);
    dc.DrawFrameControl(rect, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    if (item.itemState & ODS_FOCUS)
        dc.DrawFocusRect(rect.Inflated(-kFocusInset, -kFocusInset));

    if (const CListDef* bullet = index ? m_bullets.GetDef(*index) : nullptr)
    {
        DrawFormattedText(dc, rect, CString(bullet->GetBulletGlyph()),
                          DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                          {.faceName = bullet->GetBulletFaceName(),
                           .height = kGlyphHeight,
                           .color = bullet->GetCharFormat().textColor});
    }
}

void CDlgBullet::OnChangeBullet()
{
    CListDef* bullet = m_bullets.GetDef(m_selected);
    CListLevel* level = bullet ? bullet->GetLevel(0) : nullptr;
    CDlgSymbol symbols(m_doc, this, CDlgSymbol::Mode::Pick);
    if (!level || symbols.DoModal() != IDOK)
        return;
    level->bulletChar = symbols.GetPickedCode();
    InvalidateBullets();
}

void CDlgBullet::OnReset()
{
    for (int index = 0; index < CListDefArray::kUserBulletCount; ++index)
    {
        if (CListDef* bullet = m_bullets.GetDef(index))
            bullet->LoadTemplate(CListDef::kFirstBulletTemplate + index);
    }
    InvalidateBullets();
}

void CDlgBullet::InvalidateBullets()
{
    for (int id = IDC_BULLET_FIRST; id <= IDC_BULLET_LAST; ++id)
        GetDlgItem(id).Invalidate();
}
