#include "ui/dialogs/DlgHDFTSheet.h"

#include "document/TavoWordDoc.h"
#include "drawing/dialogs/DlgSeparateLine.h"
#include "engine/CmdEngine.h"
#include "framework/core/Module.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/page/PageNumbering.h"
#include "resources/ids/DocumentDialogIds.h"
#include "resources/ids/PickerIds.h"

namespace
{
constexpr int kTwipsPerTenInches = 14400;
constexpr int kMmPerTenInches = 254;
constexpr int kMaxLineDistanceMm = 10;
constexpr int kMaxLengthMm = 500;
constexpr int kMaxBodyDistanceMm = 10;

int TwipsToMm(int twips)
{
    return MulDiv(twips, kMmPerTenInches, kTwipsPerTenInches);
}

int MmToTwips(double mm)
{
    return MulDiv(static_cast<int>(mm), kTwipsPerTenInches, kMmPerTenInches);
}

enum Edit
{
    LineDistance,
    Length,
    EdgeDistance,
    BodyDistance,
};
constexpr std::array kEditIds{IDC_HDFT_LINE_DISTANCE, IDC_HDFT_LENGTH, IDC_HDFT_EDGE_DISTANCE, IDC_HDFT_BODY_DISTANCE};
} // namespace

// ---- Pages

BEGIN_MESSAGE_MAP(CDlgHDFT, CPropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_HDFT_ODD, IDC_HDFT_FOOTER, OnPartClicked)
    ON_CONTROL(BN_CLICKED, IDC_HDFT_EVEN, OnPartClicked)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_HDFT_CURRENT_PAGE, IDC_HDFT_PAGE_RANGE, OnScopeClicked)
END_MESSAGE_MAP()

CDlgHDFT::CDlgHDFT() : CPropertyPage(IDD_HDFT) {}

void CDlgHDFT::DoDataExchange(CDataExchange& dx)
{
    DDX_Check(dx, IDC_HDFT_FOOTER, footer);
    DDX_Check(dx, IDC_HDFT_HEADER, header);
    DDX_Check(dx, IDC_HDFT_EVEN, even);
    DDX_Check(dx, IDC_HDFT_ODD, odd);
    DDX_Radio(dx, IDC_HDFT_CURRENT_PAGE, scope);
    DDX_Text(dx, IDC_HDFT_TO, lastPage);
    DDX_Text(dx, IDC_HDFT_FROM, firstPage);
}

bool CDlgHDFT::OnInitDialog()
{
    header = true;
    footer = false;
    scope = Scope::CurrentPage;
    firstPage = lastPage = currentPage;
    CPropertyPage::OnInitDialog();
    for (const int spin : {IDC_HDFT_FROM_SPIN, IDC_HDFT_TO_SPIN})
        SendDlgItemMessage(spin, UDM_SETRANGE32, 1, std::max(pageCount, 1));
    UpdateParityControls();
    return true;
}

// Of Header and Footer, and of Even and Odd, one stays checked.
void CDlgHDFT::OnPartClicked(UINT id)
{
    const auto partner = [](UINT clicked) {
        switch (clicked)
        {
        case IDC_HDFT_HEADER: return IDC_HDFT_FOOTER;
        case IDC_HDFT_FOOTER: return IDC_HDFT_HEADER;
        case IDC_HDFT_EVEN: return IDC_HDFT_ODD;
        default: return IDC_HDFT_EVEN;
        }
    };
    if (!IsDlgButtonChecked(id) && !IsDlgButtonChecked(partner(id)))
        CheckDlgButton(id, BST_CHECKED);
}

void CDlgHDFT::OnScopeClicked(UINT id)
{
    if (id == IDC_HDFT_CURRENT_PAGE)
    {
        SetDlgItemInt(IDC_HDFT_FROM, currentPage);
        SetDlgItemInt(IDC_HDFT_TO, currentPage);
    }
    else if (id == IDC_HDFT_ALL_PAGES)
    {
        SetDlgItemInt(IDC_HDFT_FROM, 1);
        SetDlgItemInt(IDC_HDFT_TO, pageCount);
    }
    UpdateParityControls();
}

void CDlgHDFT::UpdateParityControls()
{
    const bool choosable = oddAndEvenPages && !IsDlgButtonChecked(IDC_HDFT_CURRENT_PAGE);
    for (const int id : {IDC_HDFT_EVEN, IDC_HDFT_ODD})
    {
        if (choosable)
            CheckDlgButton(id, BST_CHECKED);
        EnableDlgItem(id, choosable);
    }
}

// The sheet may end by its Delete button, which no page hears of. Nothing here can refuse the values.
void CDlgHDFT::OnDestroy()
{
    header = IsDlgButtonChecked(IDC_HDFT_HEADER);
    footer = IsDlgButtonChecked(IDC_HDFT_FOOTER);
    even = IsDlgButtonChecked(IDC_HDFT_EVEN) && GetDlgItem(IDC_HDFT_EVEN).IsWindowEnabled();
    odd = IsDlgButtonChecked(IDC_HDFT_ODD) && GetDlgItem(IDC_HDFT_ODD).IsWindowEnabled();
    const int checked = GetCheckedRadioButton(IDC_HDFT_CURRENT_PAGE, IDC_HDFT_PAGE_RANGE);
    scope = checked ? static_cast<Scope>(checked - IDC_HDFT_CURRENT_PAGE) : Scope::None;
    // Kept as typed: a range that starts past the last page, or ends before it starts, must change nothing, and the
    // command limits it to the document only when it applies it.
    firstPage = GetDlgItemInt(IDC_HDFT_FROM);
    lastPage = GetDlgItemInt(IDC_HDFT_TO);
    CPropertyPage::OnDestroy();
}

BEGIN_MESSAGE_MAP(CDlgHDFTOpt, CPropertyPage)
    ON_BN_CLICKED(IDC_HDFT_SHOW_HEADER, OnKindClicked)
    ON_BN_CLICKED(IDC_HDFT_SHOW_FOOTER, OnKindClicked)
    ON_BN_CLICKED(IDC_HDFT_USE_LINE, UpdateLineControls)
    ON_BN_CLICKED(IDC_HDFT_FOLLOW_COLUMN, UpdateLineControls)
    ON_BN_CLICKED(IDC_HDFT_LINE_ATTRIBUTE, OnLineAttribute)
END_MESSAGE_MAP()

CDlgHDFTOpt::CDlgHDFTOpt() : CPropertyPage(IDD_HDFT_OPTIONS) {}

bool CDlgHDFTOpt::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    for (std::size_t index = 0; index < m_edits.size(); ++index)
    {
        m_edits[index].SubclassDlgItem(kEditIds[index], this);
        m_edits[index].SetUnit(IDS_UNIT_MM);
    }
    m_edits[LineDistance].SetRange(0, kMaxLineDistanceMm);
    m_edits[Length].SetRange(0, kMaxLengthMm);
    m_edits[BodyDistance].SetRange(0, kMaxBodyDistanceMm);
    CheckRadioButton(IDC_HDFT_SHOW_FOOTER, IDC_HDFT_SHOW_HEADER, IDC_HDFT_SHOW_HEADER);
    ShowKind(Kind::Header);
    return true;
}

void CDlgHDFTOpt::StoreShownKind()
{
    if (m_shown == Kind::None)
        return;
    for (CUnitSpinEdit& edit : m_edits)
        edit.CommitText();
    CHDFTOptions& record = GetRecord(m_shown);
    record.lineDistance = MmToTwips(m_edits[LineDistance].GetValue());
    record.separatorLength = MmToTwips(m_edits[Length].GetValue());
    record.edgeDistance = MmToTwips(m_edits[EdgeDistance].GetValue());
    record.bodyDistance = MmToTwips(m_edits[BodyDistance].GetValue());
    record.useSeparator = IsDlgButtonChecked(IDC_HDFT_USE_LINE);
    record.followColumnWidth = IsDlgButtonChecked(IDC_HDFT_FOLLOW_COLUMN);
}

void CDlgHDFTOpt::ShowKind(Kind kind)
{
    StoreShownKind();
    m_shown = kind;
    const CHDFTOptions& record = GetRecord(kind);
    m_edits[EdgeDistance].SetRange(0, kind == Kind::Footer ? footerZoneMm : headerZoneMm);
    m_edits[EdgeDistance].SetValue(TwipsToMm(record.edgeDistance));
    m_edits[Length].SetValue(TwipsToMm(record.separatorLength));
    m_edits[BodyDistance].SetValue(TwipsToMm(record.bodyDistance));
    m_edits[LineDistance].SetValue(TwipsToMm(record.lineDistance));
    CheckDlgButton(IDC_HDFT_USE_LINE, record.useSeparator ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_HDFT_FOLLOW_COLUMN, record.followColumnWidth ? BST_CHECKED : BST_UNCHECKED);
    UpdateLineControls();
}

void CDlgHDFTOpt::OnKindClicked()
{
    const Kind kind = IsDlgButtonChecked(IDC_HDFT_SHOW_FOOTER) ? Kind::Footer : Kind::Header;
    if (kind != m_shown)
        ShowKind(kind);
}

void CDlgHDFTOpt::UpdateLineControls()
{
    const bool line = IsDlgButtonChecked(IDC_HDFT_USE_LINE);
    EnableDlgItem(IDC_HDFT_FOLLOW_COLUMN, line);
    EnableDlgItem(IDC_HDFT_LINE_ATTRIBUTE, line);
    m_edits[Length].EnableWindow(line && !IsDlgButtonChecked(IDC_HDFT_FOLLOW_COLUMN));
}

void CDlgHDFTOpt::OnLineAttribute()
{
    if (m_shown == Kind::None)
        return;
    CSeparatorLine& line = GetRecord(m_shown).separator;
    CDlgSeparateLine dialog(line, *this);
    if (dialog.DoModal() == IDOK)
        line.CopyFrom(dialog.GetLine());
}

bool CDlgHDFTOpt::OnKillActive()
{
    StoreShownKind();
    return CPropertyPage::OnKillActive();
}

void CDlgHDFTOpt::OnDestroy()
{
    StoreShownKind();
    m_shown = Kind::None;
    CPropertyPage::OnDestroy();
}

// ---- Sheet

BEGIN_MESSAGE_MAP(CDlgHDFTSheet, CPropertySheet)
    ON_BN_CLICKED(IDC_HDFT_DELETE, OnDelete)
END_MESSAGE_MAP()

CDlgHDFTSheet::CDlgHDFTSheet(CTavoWordDoc& doc, CWindow parent) : CPropertySheet(IDS_HDFT_TITLE, parent), m_doc(doc)
{
    AddPage(m_pages);
    AddPage(m_options);
    AddButton(IDC_HDFT_DELETE, LoadText(IDS_HDFT_DELETE));

    const CPageArray& pages = doc.GetActivePages();
    const CPage* page = doc.GetEngine().GetCurrentPage();
    m_pages.pageCount = std::max(pages.GetCount(), 1);
    m_pages.currentPage = page ? std::clamp(page->GetNumber(), 1, m_pages.pageCount) : 1;
    m_pages.firstPage = m_pages.lastPage = m_pages.currentPage;
    m_pages.oddAndEvenPages = doc.GetPageNumbering().HasOddAndEvenPages();
    if (!page)
        return;
    const CColumnSet& columns = page->GetColumns();
    m_options.headerZoneMm = TwipsToMm(columns.IsVertical() ? columns.rightMargin : columns.topMargin);
    m_options.footerZoneMm = TwipsToMm(columns.IsVertical() ? columns.leftMargin : columns.bottomMargin);
    m_options.header = page->GetHeaderOptions();
    m_options.footer = page->GetFooterOptions();
}

CDlgHDFTSheet::~CDlgHDFTSheet() = default;

void CDlgHDFTSheet::OnDelete()
{
    EndDialog(kResultDelete);
}

HeaderFooterChoice CDlgHDFTSheet::GetChoice() const
{
    HeaderFooterChoice choice;
    choice.parts = {m_pages.header, m_pages.footer};
    choice.firstPage = m_pages.firstPage;
    choice.lastPage = m_pages.lastPage;
    // Both, or neither on pages that are all alike, mean every page.
    if (m_pages.even != m_pages.odd)
        choice.parity = m_pages.even ? ParityFilter::Even : ParityFilter::Odd;
    choice.header = m_options.header;
    choice.footer = m_options.footer;
    return choice;
}
