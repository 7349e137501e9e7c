#include "ui/dialogs/DlgPageNumber.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "framework/core/Module.h"
#include "framework/gdi/DC.h"
#include "framework/gdi/GdiObject.h"
#include "model/format/FontTable.h"
#include "model/page/Page.h"
#include "resources/ids/DocumentDialogIds.h"
#include "ui/dialogs/DlgFont.h"

namespace
{
constexpr int kPositionsPerRow = 3;
constexpr int kSampleInset = 5;
constexpr int kSampleMargin = 10;
constexpr int kSampleLineHeight = 17;
constexpr int kSeparatorShift = 10;
constexpr int kSpinMaximum = 10000;
constexpr wchar_t kDash = L'-';

constexpr std::array<const wchar_t*, CDlgPageNumber::kLastFormat + 1> kSampleNumbers{L"2", L"II", L"ii"};
} // namespace

PageNumberHorizontal PageNumberPosition::GetHorizontal(int code)
{
    return code <= kLastOnAllPages ? static_cast<PageNumberHorizontal>((code - 1) % kPositionsPerRow)
                                   : PageNumberHorizontal::Outside;
}

PageNumberVertical PageNumberPosition::GetVertical(int code)
{
    const bool bottom = code <= kLastOnAllPages ? code > kPositionsPerRow : code == kLast;
    return bottom ? PageNumberVertical::Bottom : PageNumberVertical::Top;
}

int PageNumberPosition::GetCode(PageNumberHorizontal horizontal, PageNumberVertical vertical)
{
    for (int code = kFirst; code <= kLast; ++code)
    {
        if (GetHorizontal(code) == horizontal && GetVertical(code) == vertical)
            return code;
    }
    return 0;
}

BEGIN_MESSAGE_MAP(CDlgPageNumber, CBaseDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_PAGE_NUMBER_FIRST_POSITION, IDC_PAGE_NUMBER_LAST_POSITION, OnPosition)
    ON_CBN_SELCHANGE(IDC_PAGE_NUMBER_FORMAT, OnOptionChanged)
    ON_BN_CLICKED(IDC_PAGE_NUMBER_NONE, OnOptionChanged)
    ON_BN_CLICKED(IDC_PAGE_NUMBER_SEPARATOR, OnOptionChanged)
    ON_BN_CLICKED(IDC_PAGE_NUMBER_FONT, OnFont)
    ON_NOTIFY(UDN_DELTAPOS, IDC_PAGE_NUMBER_SPIN, OnSpin)
END_MESSAGE_MAP()

CDlgPageNumber::CDlgPageNumber(CTavoWordDoc& document, CWindow parent)
    : CBaseDialog(IDD_PAGE_NUMBER, parent), m_document(document)
{
    if (const CPageNumberEntry* entry = FindEntry())
        m_entry = *entry;
    LoadFormatFromEntry();
}

CPageNumberEntry* CDlgPageNumber::FindEntry() const
{
    const CPage* page = m_document.GetEngine().GetCurrentPage();
    return m_document.GetPageNumbering().FindEntryForPage(page ? page->GetNumber() : 1);
}

// The number's font is edited as a character format of the document.
void CDlgPageNumber::LoadFormatFromEntry()
{
    m_format = m_document.GetCharFormats().GetDefault();
    m_format.textColor = m_entry.textColor;
    if (m_entry.backColor != kWhite)
    {
        m_format.backColor = m_entry.backColor;
        m_format.UseBackColor(true);
    }
    CFontTable& fonts = m_document.GetFonts();
    const CString face = m_entry.fontFace.IsEmpty() ? fonts.GetFaceName(m_format.wideFont) : m_entry.fontFace;
    m_format.SetFont(fonts.AddFont(face));
    m_format.SetSize(m_entry.fontSize);
    m_format.attributes = m_entry.fontStyle;

    m_startNumber = m_entry.startNumber;
    m_numberFormat = std::clamp(static_cast<int>(m_entry.numberFormat), 0, kLastFormat);
    m_positionCode = PageNumberPosition::GetCode(m_entry.horizontal, m_entry.vertical);
    m_separator = !m_entry.separator.IsEmpty() && m_entry.separator[0] == kDash;
}

void CDlgPageNumber::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, IDC_PAGE_NUMBER_START, m_startNumber);
    DDV_MinMaxInt(dx, m_startNumber, 1, kMaxStartNumber);
    DDX_CBIndex(dx, IDC_PAGE_NUMBER_FORMAT, m_numberFormat);
    DDX_Check(dx, IDC_PAGE_NUMBER_NONE, m_noNumber);
    DDX_Check(dx, IDC_PAGE_NUMBER_SEPARATOR, m_separator);
}

bool CDlgPageNumber::OnInitDialog()
{
    for (UINT text = IDS_NUMBER_FORMAT_ARABIC; text <= IDS_NUMBER_FORMAT_LOWER_ROMAN; ++text)
        SendDlgItemMessage(IDC_PAGE_NUMBER_FORMAT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadText(text).c_str()));
    CBaseDialog::OnInitDialog();
    if (m_positionCode != 0)
        CheckDlgButton(IDC_PAGE_NUMBER_FIRST_POSITION + m_positionCode - 1, BST_CHECKED);
    SendDlgItemMessage(IDC_PAGE_NUMBER_SPIN, UDM_SETRANGE32, 1, kSpinMaximum);
    SendDlgItemMessage(IDC_PAGE_NUMBER_SPIN, UDM_SETPOS32, 0, std::clamp(m_startNumber, 1, kSpinMaximum));
    return true;
}

// The arrows step from the number that is shown, whatever was typed last.
LRESULT CDlgPageNumber::OnSpin(NMUPDOWN& change)
{
    BOOL read = FALSE;
    const int shown = static_cast<int>(::GetDlgItemInt(m_hWnd, IDC_PAGE_NUMBER_START, &read, TRUE));
    const int stepped = std::clamp((read ? shown : m_startNumber) + change.iDelta, 1, kSpinMaximum);
    SetDlgItemInt(IDC_PAGE_NUMBER_START, stepped);
    SendDlgItemMessage(IDC_PAGE_NUMBER_SPIN, UDM_SETPOS32, 0, stepped);
    return TRUE;
}

void CDlgPageNumber::OnPosition(UINT id)
{
    m_positionCode = static_cast<int>(id) - IDC_PAGE_NUMBER_FIRST_POSITION + 1;
    RepaintSamples();
}

void CDlgPageNumber::OnOptionChanged()
{
    m_numberFormat = static_cast<int>(SendDlgItemMessage(IDC_PAGE_NUMBER_FORMAT, CB_GETCURSEL));
    m_noNumber = IsDlgButtonChecked(IDC_PAGE_NUMBER_NONE);
    m_separator = IsDlgButtonChecked(IDC_PAGE_NUMBER_SEPARATOR);
    RepaintSamples();
}

void CDlgPageNumber::OnFont()
{
    CMaskedCharFormat format{m_format, CharFormatMask::All};
    CDlgFont dialog(m_document, format, *this);
    // A page number has no spacing of its own to store.
    dialog.DisableSpacing();
    if (dialog.DoModal() == IDOK)
        m_format = dialog.GetFormat();
}

void CDlgPageNumber::RepaintSamples() const
{
    GetDlgItem(IDC_PAGE_NUMBER_SAMPLE_ALL).Invalidate();
    GetDlgItem(IDC_PAGE_NUMBER_SAMPLE_EVEN_ODD).Invalidate();
}

CString CDlgPageNumber::GetSampleText() const
{
    if (m_numberFormat < 0 || m_numberFormat > kLastFormat)
        return {};
    const CString number = kSampleNumbers[m_numberFormat];
    return m_separator ? L"- " + number + L" -" : number;
}

void CDlgPageNumber::OnDrawItem(int id, DRAWITEMSTRUCT& item)
{
    const bool allPages = id == IDC_PAGE_NUMBER_SAMPLE_ALL;
    if ((!allPages && id != IDC_PAGE_NUMBER_SAMPLE_EVEN_ODD) || item.itemAction != ODA_DRAWENTIRE)
        return CBaseDialog::OnDrawItem(id, item);
    CDC(item.hDC).FillSolidRect(item.rcItem, ::GetSysColor(COLOR_BTNFACE));
    if (m_positionCode != 0 && allPages == IsAllPagesMode())
        DrawSample(item.hDC, item.rcItem, !allPages);
}

void CDlgPageNumber::DrawSample(HDC handle, const CRect& item, bool evenAndOdd) const
{
    CDC dc(handle);
    const CRect page(item.left + kSampleInset, item.top + kSampleInset, item.right - kSampleInset,
                     item.bottom - kSampleInset);
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    const CScopedSelect pen(dc, black);
    const CScopedSelect white(dc, ::GetStockObject(WHITE_BRUSH));
    dc.Rectangle(page);
    if (evenAndOdd)
    {
        const int middle = page.left + page.Width() / 2;
        dc.MoveTo(middle, page.top);
        dc.LineTo(middle, page.bottom);
    }
    if (m_noNumber)
        return;
    const CString text = GetSampleText();
    const int shift = m_separator ? kSeparatorShift : 0;
    // Positions are measured from the button's corner, with the sample page's width and right and bottom edges.
    const int left = item.left + kSampleMargin;
    const int center = item.left + page.Width() / 2 - shift;
    const int right = page.right - 2 * shift - kSampleMargin;
    const int top = item.top + kSampleMargin;
    const int bottom = page.bottom - kSampleLineHeight;
    const int y = PageNumberPosition::GetVertical(m_positionCode) == PageNumberVertical::Bottom ? bottom : top;
    std::vector<int> xs;
    if (evenAndOdd)
        xs = {left, right};
    else
        xs = {std::array{left, center, right}[(m_positionCode - 1) % kPositionsPerRow]};
    ::SetTextColor(handle, RGB(0, 0, 0));
    ::SetBkColor(handle, RGB(255, 255, 255));
    const CScopedSelect font(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    for (const int x : xs)
        ::TextOutW(handle, x, y, text.c_str(), text.GetLength());
}

void CDlgPageNumber::StoreFont(CPageNumberEntry& entry) const
{
    entry.fontFace = m_document.GetFonts().GetFaceName(m_format.wideFont);
    entry.textColor = m_format.textColor;
    entry.fontSize = m_format.GetLargerSize();
    entry.fontStyle = m_format.attributes;
}

// The start number is validated before anything is stored, so that a refused value leaves the entry as it was.
void CDlgPageNumber::OnOK()
{
    ReleaseFocus();
    if (!UpdateData(true))
        return;
    m_entry.startNumber = m_startNumber;
    if (m_positionCode != 0)
    {
        m_entry.horizontal = PageNumberPosition::GetHorizontal(m_positionCode);
        m_entry.vertical = PageNumberPosition::GetVertical(m_positionCode);
    }
    if (m_numberFormat >= 0)
        m_entry.numberFormat = static_cast<NumberingStyle>(m_numberFormat);
    m_entry.separator = m_separator ? CString(kDash) : CString();
    m_entry.SetShown(!m_noNumber);
    StoreFont(m_entry);
    m_entry.backColor = m_format.HasBackColor() ? m_format.backColor : kWhite;

    if (CPageNumberEntry* entry = FindEntry())
        *entry = m_entry;
    else
        m_document.GetPageNumbering().GetEntries().push_back(m_entry);
    g_bShowTotalPages = true;
    m_document.UpdateAllViews(nullptr);
    CDialog::OnOK();
}

void CDlgPageNumber::ApplyPageNumber(int positionCode, int numberFormat, bool showTotal, int startNumber,
                                     bool separator, bool shown)
{
    const bool valid = startNumber >= 1 && startNumber <= kMaxStartNumber &&
                       positionCode >= PageNumberPosition::kFirst && positionCode <= PageNumberPosition::kLast &&
                       numberFormat >= 0 && numberFormat <= kLastFormat;
    CPageNumberEntry* entry = valid ? FindEntry() : nullptr;
    if (!entry)
        return;
    entry->startNumber = startNumber;
    entry->horizontal = PageNumberPosition::GetHorizontal(positionCode);
    entry->vertical = PageNumberPosition::GetVertical(positionCode);
    entry->numberFormat = static_cast<NumberingStyle>(numberFormat);
    g_bShowTotalPages = showTotal;
    entry->separator = separator ? CString(kDash) : CString();
    entry->SetShown(shown);
    StoreFont(*entry);
    if (m_format.HasBackColor())
        entry->backColor = m_format.backColor;
    m_document.UpdateAllViews(nullptr);
}
