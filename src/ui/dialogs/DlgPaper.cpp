#include "ui/dialogs/DlgPaper.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "framework/core/Module.h"
#include "framework/gdi/DC.h"
#include "framework/window/DataExchange.h"
#include "resources/ids/DialogIds.h"
#include "resources/ids/ModelIds.h"
#include "resources/ids/PickerIds.h"

namespace
{
constexpr int kLargestPaper = 2000; // millimetres
constexpr int kWidestMargin = 500;
constexpr int kTwipsPerTenthMillimetre = 14400;
constexpr int kTenthsPerInch = 254;
constexpr int kPaperKindCount = static_cast<int>(PaperKind::Custom) + 1;

int ToMillimetres(int twips)
{
    return MulDiv(twips, kTenthsPerInch, kTwipsPerTenthMillimetre);
}

int ToTwips(int millimetres)
{
    return MulDiv(millimetres, kTwipsPerTenthMillimetre, kTenthsPerInch);
}

CSize GetPaperMillimetres(PaperKind kind)
{
    const CSize twips = GetPaperSize(kind);
    return {ToMillimetres(twips.cx), ToMillimetres(twips.cy)};
}

// Landscape puts the longer side across.
CSize Orient(CSize size, PaperOrientation orientation)
{
    const bool swap = orientation == PaperOrientation::Landscape ? size.cx < size.cy : size.cx > size.cy;
    return swap ? CSize(size.cy, size.cx) : size;
}
} // namespace

// ---- What the paper and the column dialogs share

CPageSetupDialog::CPageSetupDialog(UINT templateId, CTavoWordDoc& doc, CWindow parent)
    : CBaseDialog(templateId, parent), m_doc(doc)
{
}

void CPageSetupDialog::LoadInMillimetres(GutterShown gutterShown)
{
    m_values = m_doc.GetEngine().GetPageSetup();
    const int gutter = m_values.setup.gutter;
    if (gutterShown == GutterShown::Apart && gutter != 0)
    {
        if (m_values.numbering.GetBookbinding() == Bookbinding::Top)
            GetSetA().topMargin -= gutter;
        else
            GetSetA().leftMargin -= gutter;
    }
    m_scope = PageSetupScope::AllPages;
    m_values.setup.ToMillimetres();
    GetSetA().ToMillimetres();
    GetSetB().ToMillimetres();
}

void CPageSetupDialog::StoreInTwips()
{
    m_values.setup.ToTwips();
    GetSetA().ToTwips();
    GetSetB().ToTwips();
}

void CPageSetupDialog::DrawPreview(DRAWITEMSTRUCT& item)
{
    CDC dc;
    dc.Attach(item.hDC);
    const CRect box = item.rcItem;
    dc.FillSolidRect(box, ::GetSysColor(COLOR_BTNFACE));
    const int saved = ::SaveDC(dc);
    ::SetViewportOrgEx(dc, box.left, box.top, nullptr);
    DrawPaperPreview(dc, box.Size(), m_values.setup, m_values.numbering.GetBookbinding(), GetSetB(), GetSetA());
    ::RestoreDC(dc, saved);
    dc.Detach();
}

// ---- Paper

BEGIN_MESSAGE_MAP(CDlgPaper, CPageSetupDialog)
    ON_CBN_SELCHANGE(IDC_PAPER_KIND, OnPaperKind)
    ON_BN_CLICKED(IDC_PAPER_PORTRAIT, OnOrientation)
    ON_BN_CLICKED(IDC_PAPER_LANDSCAPE, OnOrientation)
    ON_BN_CLICKED(IDC_PAPER_ONE_PAGE, OnBinding)
    ON_BN_CLICKED(IDC_PAPER_TWO_PAGES, OnBinding)
    ON_BN_CLICKED(IDC_PAPER_UP, OnBinding)
    ON_NOTIFY_RANGE(NM_RETURN, IDC_PAPER_LEFT, IDC_PAPER_HEIGHT, OnValueChanged)
END_MESSAGE_MAP()

CDlgPaper::CDlgPaper(CTavoWordDoc& doc, CWindow parent) : CPageSetupDialog(IDD_PAPER, doc, parent) {}

bool CDlgPaper::OnInitDialog()
{
    CPageSetupDialog::OnInitDialog();
    CDataExchange exchange(*this, false);
    DDX_Control(exchange, IDC_PAPER_APPLY_TO, m_applyTo);
    DDX_Control(exchange, IDC_PAPER_KIND, m_kind);
    for (const auto& [edit, id] : {std::pair{&m_width, IDC_PAPER_WIDTH},
                                   {&m_height, IDC_PAPER_HEIGHT},
                                   {&m_top, IDC_PAPER_TOP},
                                   {&m_bottom, IDC_PAPER_BOTTOM},
                                   {&m_left, IDC_PAPER_LEFT},
                                   {&m_right, IDC_PAPER_RIGHT},
                                   {&m_gutter, IDC_PAPER_GUTTER}})
    {
        edit->SubclassDlgItem(id, this);
        edit->SetUnit(IDS_UNIT_MM);
    }
    for (int kind = 0; kind < kPaperKindCount; ++kind)
        m_kind.AddString(LoadText(IDS_PAPER_PRINT132 + kind));
    m_applyTo.AddString(LoadText(IDS_APPLY_WHOLE_DOCUMENT));
    m_applyTo.AddString(LoadText(IDS_APPLY_THIS_PAGE_FORWARD));

    // The gutter has its own field; Collect puts it back into the margin that holds it.
    LoadInMillimetres(GutterShown::Apart);
    const CColumnSet& a = GetSetA();
    for (CUnitSpinEdit* margin : {&m_top, &m_bottom, &m_left, &m_right, &m_gutter})
        margin->SetRange(0, kWidestMargin);
    m_top.SetValue(a.topMargin);
    m_bottom.SetValue(a.bottomMargin);
    m_left.SetValue(a.leftMargin);
    m_right.SetValue(a.rightMargin);
    m_gutter.SetValue(m_values.setup.gutter);
    m_width.SetRange(1, kLargestPaper);
    m_height.SetRange(1, kLargestPaper);
    m_width.SetValue(m_values.setup.paperWidth);
    m_height.SetValue(m_values.setup.paperHeight);

    m_kind.SetCurSel(static_cast<int>(m_values.setup.paperKind));
    CheckDlgButton(m_values.setup.orientation == PaperOrientation::Landscape ? IDC_PAPER_LANDSCAPE : IDC_PAPER_PORTRAIT,
                   BST_CHECKED);
    OnPaperKind();
    CheckDlgButton(IDC_PAPER_ONE_PAGE + static_cast<int>(m_values.numbering.GetBookbinding()), BST_CHECKED);
    m_applyTo.SetCurSel(0);
    m_initialized = true;
    return true;
}

void CDlgPaper::RefreshPreview() const
{
    if (m_initialized)
        InvalidatePreviewCtrl(*this);
}

void CDlgPaper::OnPaperKind()
{
    const int selected = m_kind.GetCurSel();
    if (selected < 0)
        return;
    const auto kind = static_cast<PaperKind>(selected);
    CSize size(static_cast<int>(m_width.GetValue()), static_cast<int>(m_height.GetValue()));
    if (kind != PaperKind::Custom)
    {
        size = GetPaperMillimetres(kind);
        if (m_values.setup.orientation == PaperOrientation::Landscape && size.cx < size.cy)
            size = CSize(size.cy, size.cx);
    }
    m_width.SetValue(size.cx);
    m_height.SetValue(size.cy);
    m_values.setup.paperKind = kind;
    m_values.setup.paperWidth = size.cx;
    m_values.setup.paperHeight = size.cy;
    RefreshPreview();
}

void CDlgPaper::OnOrientation()
{
    const bool portrait = IsDlgButtonChecked(IDC_PAPER_PORTRAIT);
    m_values.setup.orientation = portrait ? PaperOrientation::Portrait : PaperOrientation::Landscape;
    const CSize size = Orient({static_cast<int>(m_width.GetValue()), static_cast<int>(m_height.GetValue())},
                              m_values.setup.orientation);
    m_width.SetValue(size.cx);
    m_height.SetValue(size.cy);
    m_values.setup.paperWidth = size.cx;
    m_values.setup.paperHeight = size.cy;
    RefreshPreview();
}

void CDlgPaper::OnBinding()
{
    Bookbinding binding = Bookbinding::OnePage;
    if (IsDlgButtonChecked(IDC_PAPER_TWO_PAGES))
        binding = Bookbinding::FacingPages;
    else if (IsDlgButtonChecked(IDC_PAPER_UP))
        binding = Bookbinding::Top;
    m_values.numbering.SetBookbinding(binding);
    RefreshPreview();
}

void CDlgPaper::OnValueChanged(NMHDR& notification)
{
    if (!m_initialized)
        return;
    if (notification.idFrom == IDC_PAPER_WIDTH || notification.idFrom == IDC_PAPER_HEIGHT)
    {
        const CSize size(static_cast<int>(m_width.GetValue()), static_cast<int>(m_height.GetValue()));
        m_values.setup.paperWidth = size.cx;
        m_values.setup.paperHeight = size.cy;
        int match = static_cast<int>(PaperKind::Custom);
        for (int kind = 0; kind < static_cast<int>(PaperKind::Custom); ++kind)
        {
            const CSize table = GetPaperSize(static_cast<PaperKind>(kind));
            const CSize typed(ToTwips(size.cx), ToTwips(size.cy));
            const bool landscape = m_values.setup.orientation == PaperOrientation::Landscape;
            if (typed == table || (landscape && typed == CSize(table.cy, table.cx)))
            {
                match = kind;
                break;
            }
        }
        m_kind.SetCurSel(match);
        m_values.setup.paperKind = static_cast<PaperKind>(match);
    }
    RefreshPreview();
}

void CDlgPaper::Collect()
{
    const int top = static_cast<int>(m_top.GetValue());
    const int bottom = static_cast<int>(m_bottom.GetValue());
    const int left = static_cast<int>(m_left.GetValue());
    const int right = static_cast<int>(m_right.GetValue());
    const int gutter = static_cast<int>(m_gutter.GetValue());
    CColumnSet& a = GetSetA();
    CColumnSet& b = GetSetB();
    const Bookbinding binding = m_values.numbering.GetBookbinding();
    const auto setMargins = [](CColumnSet& set, int t, int bm, int l, int r) {
        set.topMargin = t, set.bottomMargin = bm, set.leftMargin = l, set.rightMargin = r;
    };
    switch (binding)
    {
    case Bookbinding::OnePage: setMargins(a, top, bottom, left + gutter, right); break;
    case Bookbinding::FacingPages:
        setMargins(b, top, bottom, left, right + gutter);
        setMargins(a, top, bottom, left + gutter, right);
        break;
    case Bookbinding::Top:
        setMargins(b, top, bottom + gutter, left, right);
        setMargins(a, top + gutter, bottom, left, right);
        break;
    }
    m_values.setup.gutter = gutter;
    // "This page forward" changes the caret's page and every page after it.
    m_scope = m_applyTo.GetCurSel() == 0 ? PageSetupScope::AllPages : PageSetupScope::FromCurrentPage;
    const CSize paper(m_values.setup.paperWidth, m_values.setup.paperHeight);
    a.Distribute(paper, -1, -1);
    if (binding != Bookbinding::OnePage)
        b.Distribute(paper, -1, -1);
    else
        b = a;
}

int CDlgPaper::FindOverflowingMargin() const
{
    const int width = static_cast<int>(m_width.GetValue());
    const int height = static_cast<int>(m_height.GetValue());
    const int gutter = static_cast<int>(m_gutter.GetValue());
    const bool top = m_values.numbering.GetBookbinding() == Bookbinding::Top;
    const int across = static_cast<int>(m_left.GetValue() + m_right.GetValue()) + (top ? 0 : gutter);
    const int down = static_cast<int>(m_top.GetValue() + m_bottom.GetValue()) + (top ? gutter : 0);
    if (across >= width)
        return top ? IDC_PAPER_RIGHT : IDC_PAPER_GUTTER;
    if (down >= height)
        return IDC_PAPER_BOTTOM;
    return 0;
}

void CDlgPaper::OnOK()
{
    ReleaseFocus();
    for (CUnitSpinEdit* edit : {&m_width, &m_height, &m_top, &m_bottom, &m_left, &m_right, &m_gutter})
        edit->CommitText();
    // Margins wider than the paper would leave the text a negative area.
    if (const int offending = FindOverflowingMargin())
    {
        MessageBoxW(LoadText(IDS_PAPER_TOO_SMALL), nullptr, MB_ICONWARNING);
        GotoDlgCtrl(GetDlgItem(offending));
        return;
    }
    Collect();
    StoreInTwips();
    CPageSetupDialog::OnOK();
}

void CDlgPaper::OnDrawItem(int id, DRAWITEMSTRUCT& item)
{
    if (id != IDC_PAPER_PREVIEW || !(item.itemAction & ODA_DRAWENTIRE))
    {
        CPageSetupDialog::OnDrawItem(id, item);
        return;
    }
    Collect();
    DrawPreview(item);
}
