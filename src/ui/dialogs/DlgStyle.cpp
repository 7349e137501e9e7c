#include "ui/dialogs/DlgStyle.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "framework/core/Module.h"
#include "framework/gdi/DC.h"
#include "framework/gdi/GdiObject.h"
#include "framework/window/WinApp.h"
#include "model/format/FontTable.h"
#include "model/text/TextRange.h"
#include "resources/ids/DialogIds.h"
#include "resources/ids/DocumentDialogIds.h"
#include "resources/ids/PickerIds.h"
#include "ui/dialogs/DlgFont.h"
#include "ui/dialogs/DlgParagraph.h"

namespace
{
constexpr int kTwipsPerTenInches = 14400;
constexpr int kMmPerTenInches = 254;
constexpr int kTenthsPerPoint = 10;
constexpr int kAlignmentTexts = 5;

CString WithUnit(int value, const wchar_t* unit)
{
    return CString::Formatted(L"%d", value) + unit;
}

CString Millimetres(int twips)
{
    return WithUnit(MulDiv(twips, kMmPerTenInches, kTwipsPerTenInches), L" mm");
}

// An exact or at-least spacing is a height in twips: shown with " %" it would read as a proportion it is not, so it is
// given in points.
CString DescribeLineSpacing(const CParaFormat& format)
{
    if (format.lineSpacingKind == LineSpacingKind::Percent)
        return WithUnit(format.lineSpacing, L" %");
    return WithUnit(format.lineSpacing / kTwipsPerPoint, L" pt");
}
} // namespace

// ---- Style

BEGIN_MESSAGE_MAP(CDlgStyle, CDialog)
    ON_LBN_SELCHANGE(IDC_STYLE_LIST, OnSelectionChange)
    ON_BN_CLICKED(IDC_STYLE_NEW, OnNew)
    ON_BN_CLICKED(IDC_STYLE_MODIFY, OnModify)
    ON_BN_CLICKED(IDC_STYLE_DELETE, OnDelete)
    ON_LBN_DBLCLK(IDC_STYLE_LIST, OnModify)
END_MESSAGE_MAP()

CDlgStyle::CDlgStyle(CTavoWordDoc& document, int initialStyleId, CWindow parent)
    : CDialog(IDD_STYLE, parent), m_selectedId(initialStyleId), m_document(document),
      m_sheet(document.GetEngine().GetStyleSheet())
{
}

std::vector<CString> CDlgStyle::Describe(const CTavoWordDoc& document, const CStyle& style)
{
    const CCharFormat& font = style.charFormat;
    const CParaFormat& paragraph = style.paraFormat;
    const int alignment = static_cast<int>(paragraph.alignment);
    return {
        document.GetFonts().GetFaceName(font.wideFont),
        WithUnit(font.wideSize / kTwipsPerPoint, L" pt"),
        WithUnit(font.letterSpacing, L" %"),
        WithUnit(paragraph.wordSpacing, L" %"),
        Millimetres(paragraph.spaceBefore),
        Millimetres(paragraph.leftIndent),
        Millimetres(paragraph.rightIndent),
        DescribeLineSpacing(paragraph),
        alignment < kAlignmentTexts ? LoadText(IDS_ALIGN_LEFT + alignment) : CString(),
        Millimetres(paragraph.spaceAfter),
    };
}

bool CDlgStyle::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_STYLE_LIST, this);
    if (m_selectedId != 0)
    {
        const CStyle* style = m_sheet.FindById(m_selectedId);
        if (!style)
            style = m_sheet.FindById(kNormalStyleId);
        if (style)
        {
            m_working = *style;
            m_selectedId = style->id;
        }
    }
    FillList();
    return true;
}

void CDlgStyle::FillList()
{
    m_list.ResetContent();
    for (const auto& style : m_sheet)
    {
        const int entry = m_list.AddString(style->name);
        m_list.SetItemData(entry, style->id);
    }
    SelectId(m_selectedId);
}

void CDlgStyle::SelectId(int id)
{
    int entry = -1;
    for (int index = 0; index < m_list.GetCount(); ++index)
    {
        if (id != 0 && m_list.GetItemData(index) == id)
            entry = index;
    }
    m_list.SetCurSel(entry);
    const CStyle* style = entry >= 0 ? m_sheet.FindById(id) : nullptr;
    m_selectedId = style ? id : 0;
    if (style)
        m_working = *style;
    ShowSelected();
}

void CDlgStyle::ShowSelected()
{
    const bool selected = m_selectedId > 0;
    for (const int id : {IDC_STYLE_DELETE, IDC_STYLE_MODIFY, IDOK})
        EnableDlgItem(id, selected);
    const std::vector<CString> texts = selected ? Describe(m_document, m_working) : std::vector<CString>();
    for (int label = IDC_STYLE_FONT; label <= IDC_STYLE_AFTER; ++label)
    {
        const std::size_t index = label - IDC_STYLE_FONT;
        SetDlgItemText(label, index < texts.size() ? texts[index] : CString());
    }
    InvalidatePreviewCtrl(*this);
}

void CDlgStyle::OnSelectionChange()
{
    const int entry = m_list.GetCurSel();
    SelectId(entry < 0 ? 0 : static_cast<int>(m_list.GetItemData(entry)));
}

void CDlgStyle::OnNew()
{
    CStyle added;
    added.name = m_sheet.MakeUniqueName();
    const int id = m_sheet.Add(added);
    CStyle* style = m_sheet.FindById(id);
    if (!style)
        return;
    CStyle edited = *style;
    if (CDlgModifyStyle(m_document, edited, CDlgModifyStyle::Mode::New, *this).DoModal() != IDOK)
    {
        m_sheet.RemoveById(id);
        return;
    }
    edited.id = id;
    *style = edited;
    m_selectedId = id;
    m_changed = true;
    FillList();
}

void CDlgStyle::OnModify()
{
    CStyle* style = m_selectedId > 0 ? m_sheet.FindById(m_selectedId) : nullptr;
    if (!style)
        return;
    CStyle edited = *style;
    if (CDlgModifyStyle(m_document, edited, CDlgModifyStyle::Mode::Modify, *this).DoModal() != IDOK)
        return;
    *style = edited;
    m_changed = true;
    FillList();
}

void CDlgStyle::OnDelete()
{
    const int entry = m_list.GetCurSel();
    if (entry < 0 || m_selectedId <= 0)
        return;
    const CString question = m_list.GetText(entry) + LoadText(IDS_ASK_DELETE_STYLE);
    if (AfxMessageBox(question, MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    CTextRange().RemoveStyle(m_document.GetEngine(), m_selectedId);
    m_sheet.RemoveById(m_selectedId);
    m_changed = true;
    const int kept = std::min(entry, m_sheet.GetCount() - 1);
    const CStyle* next = m_sheet.GetAt(kept);
    m_selectedId = next ? next->id : 0;
    FillList();
}

void CDlgStyle::OnDrawItem(int id, DRAWITEMSTRUCT& item)
{
    if (id != IDC_PREVIEW || item.itemAction != ODA_DRAWENTIRE)
        return CDialog::OnDrawItem(id, item);
    if (m_selectedId <= 0)
    {
        CDC dc(item.hDC);
        dc.FillSolidRect(item.rcItem, ::GetSysColor(COLOR_WINDOW));
        return;
    }
    CDlgFont::DrawPreview(m_document, m_working.charFormat, item);
}

// ---- Modify Style

BEGIN_MESSAGE_MAP(CDlgModifyStyle, CDialog)
    ON_CBN_SELCHANGE(IDC_STYLE_TYPE, OnTypeChange)
    ON_BN_CLICKED(IDC_STYLE_PARAGRAPH, OnParagraph)
    ON_BN_CLICKED(IDC_STYLE_CHAR_FONT, OnFont)
END_MESSAGE_MAP()

CDlgModifyStyle::CDlgModifyStyle(CTavoWordDoc& document, CStyle& style, Mode mode, CWindow parent)
    : CDialog(IDD_MODIFY_STYLE, parent), m_mode(mode), m_style(style), m_sheet(document.GetEngine().GetStyleSheet()),
      m_document(document)
{
}

// A style is never based on itself.
void CDlgModifyStyle::FillStyleCombo(CComboBox& combo, int selectedId, bool withOwnStyle) const
{
    combo.SetItemData(combo.AddString(LoadText(IDS_NO_STYLE)), 0);
    combo.SetCurSel(0);
    for (const auto& style : m_sheet)
    {
        if (style->id == m_style.id && !withOwnStyle)
            continue;
        const int entry = combo.AddString(style->name);
        combo.SetItemData(entry, style->id);
        if (style->id == selectedId)
            combo.SetCurSel(entry);
    }
}

int CDlgModifyStyle::GetSelectedId(const CComboBox& combo)
{
    const int entry = combo.GetCurSel();
    return entry < 0 ? 0 : static_cast<int>(combo.GetItemData(entry));
}

bool CDlgModifyStyle::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_type.SubclassDlgItem(IDC_STYLE_TYPE, this);
    m_basedOn.SubclassDlgItem(IDC_STYLE_BASED_ON, this);
    m_next.SubclassDlgItem(IDC_STYLE_NEXT, this);
    if (m_mode == Mode::New)
        SetWindowText(LoadText(IDS_NEW_STYLE));
    m_type.AddString(LoadText(IDS_STYLE_PARAGRAPH));
    m_type.AddString(LoadText(IDS_STYLE_CHARACTER));
    FillStyleCombo(m_basedOn, m_style.basedOnId, false);
    FillStyleCombo(m_next, m_style.nextId, true);
    SetDlgItemText(IDC_STYLE_NAME, m_style.name);
    const bool character = m_style.IsCharacterStyle();
    m_type.SetCurSel(character ? 1 : 0);
    EnableDlgItem(IDC_STYLE_PARAGRAPH, !character);
    m_next.EnableWindow(!character);
    m_type.EnableWindow(m_mode == Mode::New);
    return true;
}

void CDlgModifyStyle::OnTypeChange()
{
    const bool paragraph = m_type.GetCurSel() == 0;
    EnableDlgItem(IDC_STYLE_PARAGRAPH, paragraph);
    m_next.EnableWindow(paragraph);
}

void CDlgModifyStyle::OnParagraph()
{
    CMaskedParaFormat format{m_style.paraFormat, ParaFormatMask::All};
    format.FromTwips();
    CDlgParagraph dialog(format, *this);
    if (dialog.DoModal() != IDOK)
        return;
    CMaskedParaFormat edited = dialog.GetFormat();
    edited.ToTwips();
    m_style.paraFormat = edited;
}

void CDlgModifyStyle::OnFont()
{
    const CMaskedCharFormat format{m_style.charFormat, CharFormatMask::All};
    CDlgFont dialog(m_document, format, *this);
    if (dialog.DoModal() == IDOK)
        m_style.charFormat = dialog.GetFormat();
}

void CDlgModifyStyle::OnOK()
{
    m_style.name = GetDlgItemText(IDC_STYLE_NAME);
    const bool character = m_type.GetCurSel() == 1;
    m_style.type = character ? StyleType::Character : StyleType::Paragraph;
    const int basedOn = GetSelectedId(m_basedOn);
    m_style.basedOnId = basedOn != m_style.id && m_sheet.FindById(basedOn) ? basedOn : 0;
    m_style.nextId = character ? 0 : GetSelectedId(m_next);
    CDialog::OnOK();
}
