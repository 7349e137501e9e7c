#include "ui/dialogs/DlgParagraph.h"

#include "document/TavoWordDoc.h"
#include "framework/core/Module.h"
#include "framework/gdi/DC.h"
#include "framework/window/DataExchange.h"
#include "model/CurrentDocument.h"
#include "model/format/FontTable.h"
#include "resources/ids/DialogIds.h"
#include "resources/ids/PickerIds.h"
#include "ui/dialogs/DlgTab.h"

namespace
{
constexpr int kLongest = 500; // points, or percent
constexpr int kWidestWordSpacing = 75;
constexpr int kPercentBase = 100;
constexpr int kDefaultPercent = 150;
constexpr int kDefaultGap = 5;
constexpr int kDefaultExact = 12;
constexpr wchar_t kExactSpacingText[] = L"절대값(pt)"; // the same in both languages

enum class Special
{
    None,
    FirstLine,
    Hanging,
};

// The kind that was shown last, from which a change of kind converts the value.
LineSpacingKind g_previousKind = LineSpacingKind::Percent;

bool IsOfferedKind(LineSpacingKind kind)
{
    return kind == LineSpacingKind::Gap || kind == LineSpacingKind::Percent || kind == LineSpacingKind::Exact;
}

// ---- The preview

constexpr int kPreviewMargin = 20; // pixels
constexpr int kPreviewTop = 10;    // of the paragraph before
constexpr int kPreviewFontPoints = 6;
constexpr int kQuarter = 4; // a point of indent is a quarter pixel
constexpr int kMinimumMargin = 3;
constexpr int kLineStep = 5; // pixels between lines, besides the gap
constexpr COLORREF kOtherParagraphs = RGB(192, 192, 192);
constexpr COLORREF kThisParagraph = RGB(128, 128, 128);
constexpr std::wstring_view kLetters = L"abcdefghijkl";

int GetLineGap(const CParaFormat& format)
{
    switch (format.lineSpacingKind)
    {
    case LineSpacingKind::Percent: return (format.lineSpacing - kPercentBase) / 30;
    case LineSpacingKind::Gap: return format.lineSpacing / 3;
    default: return format.lineSpacing - kDefaultGap;
    }
}

CString MakeWords(int width, int cell)
{
    CString text;
    while ((text.GetLength() + kLetters.size()) * cell < static_cast<size_t>(std::max(width, 0)))
    {
        text += kLetters.substr(0, 1 + std::rand() % 10);
        text += L' ';
    }
    return text;
}

void DrawPreviewLine(CDC& dc, int x, int y, int right, ParaAlign align, bool last, int cell)
{
    const int width = right - x;
    CString text = MakeWords(last ? width / 2 : width, cell);
    const bool spreads = (align == ParaAlign::Justify || align == ParaAlign::Distribute) && !last;
    if (spreads)
        while (text.GetLength() * cell < width)
            text += L'a';
    const int length = std::max(text.GetLength(), 1);
    const int step = spreads ? width / length : cell;
    int start = x;
    if (align == ParaAlign::Right && !spreads)
        start = right - length * cell;
    else if (align == ParaAlign::Center && !spreads)
        start = x + (width - length * cell) / 2;
    for (int index = 0; index < text.GetLength(); ++index)
        ::TextOutW(dc, start + index * step, y, text.c_str() + index, 1);
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgParagraph, CBaseDialog)
    ON_CBN_SELCHANGE(IDC_PARA_ALIGNMENT, OnAlignment)
    ON_CBN_SELCHANGE(IDC_PARA_SPECIAL, OnSpecial)
    ON_CBN_SELCHANGE(IDC_PARA_SPACING_KIND, OnSpacingKind)
    ON_NOTIFY_RANGE(NM_RETURN, IDC_PARA_LEFT, IDC_PARA_WORD_SPACING, OnValueChanged)
    ON_BN_CLICKED(IDC_PARA_KOREAN_WORDS, OnKoreanWords)
    ON_BN_CLICKED(IDC_PARA_ENGLISH_WORDS, OnEnglishWords)
    ON_BN_CLICKED(IDC_PARA_TABS, OnTabs)
END_MESSAGE_MAP()

CDlgParagraph::CDlgParagraph(const CMaskedParaFormat& format, CWindow parent)
    : CBaseDialog(IDD_PARAGRAPH, parent), m_format(format)
{
}

bool CDlgParagraph::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    CDataExchange exchange(*this, false);
    DDX_Control(exchange, IDC_PARA_SPACING_KIND, m_spacingKind);
    DDX_Control(exchange, IDC_PARA_SPECIAL, m_special);
    DDX_Control(exchange, IDC_PARA_ALIGNMENT, m_alignment);
    for (const auto& [edit, id] : {std::pair{&m_first, IDC_PARA_FIRST},
                                   {&m_wordSpacing, IDC_PARA_WORD_SPACING},
                                   {&m_left, IDC_PARA_LEFT},
                                   {&m_right, IDC_PARA_RIGHT},
                                   {&m_before, IDC_PARA_BEFORE},
                                   {&m_after, IDC_PARA_AFTER},
                                   {&m_spacing, IDC_PARA_SPACING}})
        edit->SubclassDlgItem(id, this);
    CenterWindow();
    FillControls();
    m_initialized = true;
    return true;
}

void CDlgParagraph::FillControls()
{
    const ParaMask mask = m_format.mask;
    const auto showIf = [&](CUnitSpinEdit& edit, ParaFormatMask bit, int minimum, UINT unit, int value) {
        edit.SetUnit(unit);
        edit.SetRange(minimum, kLongest);
        if (mask.Has(bit))
            edit.SetValue(value);
        else
            edit.ShowEmpty();
    };

    for (UINT id = IDS_ALIGN_LEFT; id <= IDS_ALIGN_DISTRIBUTE; ++id)
        m_alignment.AddString(LoadText(id));
    if (mask.Has(ParaFormatMask::Alignment))
        m_alignment.SetCurSel(static_cast<int>(m_format.alignment) & 0xF);

    showIf(m_left, ParaFormatMask::LeftIndent, -kLongest, IDS_UNIT_POINT, m_format.leftIndent);
    showIf(m_right, ParaFormatMask::RightIndent, -kLongest, IDS_UNIT_POINT, m_format.rightIndent);

    for (UINT id = IDS_SPECIAL_NONE; id <= IDS_SPECIAL_HANGING; ++id)
        m_special.AddString(LoadText(id));
    showIf(m_first, ParaFormatMask::FirstIndent, 0, IDS_UNIT_POINT, std::abs(m_format.firstIndent));
    if (mask.Has(ParaFormatMask::FirstIndent))
    {
        const Special special = m_format.firstIndent == 0  ? Special::None
                                : m_format.firstIndent > 0 ? Special::FirstLine
                                                           : Special::Hanging;
        m_special.SetCurSel(static_cast<int>(special));
        m_first.EnableWindow(special != Special::None);
    }

    const auto setCheck = [&](int id, ParaFormatMask bit, ParaFlag flag) {
        if (mask.Has(bit))
        {
            CheckDlgButton(id, m_format.flags.Has(flag) ? BST_CHECKED : BST_UNCHECKED);
            return;
        }
        GetDlgItem(id).SendMessage(BM_SETSTYLE, BS_AUTO3STATE, TRUE);
        CheckDlgButton(id, BST_INDETERMINATE);
    };
    setCheck(IDC_PARA_KOREAN_WORDS, ParaFormatMask::KeepKoreanWords, ParaFlag::KeepKoreanWords);
    setCheck(IDC_PARA_ENGLISH_WORDS, ParaFormatMask::KeepEnglishWords, ParaFlag::KeepEnglishWords);

    m_wordSpacing.SetUnit(IDS_UNIT_PERCENT);
    m_wordSpacing.SetRange(-kWidestWordSpacing, kWidestWordSpacing);
    if (mask.Has(ParaFormatMask::WordSpacing))
        m_wordSpacing.SetValue(m_format.wordSpacing);
    else
        m_wordSpacing.ShowEmpty();

    m_spacingKind.AddString(LoadText(IDS_SPACING_EXACTLY));
    m_spacingKind.AddString(LoadText(IDS_SPACING_PERCENT));
    m_spacingKind.AddString(kExactSpacingText);
    SetSpacingField(m_format.lineSpacingKind);
    if (mask.Has(ParaFormatMask::LineSpacingKind))
    {
        if (IsOfferedKind(m_format.lineSpacingKind))
            m_spacingKind.SetCurSel(static_cast<int>(m_format.lineSpacingKind));
        g_previousKind = m_format.lineSpacingKind;
    }
    if (mask.Has(ParaFormatMask::LineSpacing))
        m_spacing.SetValue(m_format.lineSpacing);
    else
        m_spacing.ShowEmpty();

    showIf(m_before, ParaFormatMask::SpaceBefore, 0, IDS_UNIT_POINT, m_format.spaceBefore);
    showIf(m_after, ParaFormatMask::SpaceAfter, 0, IDS_UNIT_POINT, m_format.spaceAfter);
}

void CDlgParagraph::SetSpacingField(LineSpacingKind kind)
{
    m_spacing.SetUnit(kind == LineSpacingKind::Percent ? IDS_UNIT_PERCENT : IDS_UNIT_POINT);
    m_spacing.SetRange(kind == LineSpacingKind::Exact ? 1 : 0, kLongest);
}

void CDlgParagraph::RefreshPreview() const
{
    if (m_initialized)
        InvalidatePreviewCtrl(*this);
}

void CDlgParagraph::OnAlignment()
{
    m_format.mask |= ParaFormatMask::Alignment;
    RefreshPreview();
}

void CDlgParagraph::OnSpecial()
{
    m_format.mask |= ParaFormatMask::FirstIndent;
    const bool none = m_special.GetCurSel() == static_cast<int>(Special::None);
    if (none)
        m_first.SetValue(0);
    m_first.EnableWindow(!none);
    RefreshPreview();
}

void CDlgParagraph::OnSpacingKind()
{
    const int selected = m_spacingKind.GetCurSel();
    if (selected < 0)
        return;
    m_format.mask |= ParaFormatMask::LineSpacingKind | ParaFormatMask::LineSpacing;
    const auto kind = static_cast<LineSpacingKind>(selected);
    const int value = static_cast<int>(m_spacing.GetValue());
    int converted = value;
    switch (kind)
    {
    case LineSpacingKind::Gap:
        converted = g_previousKind == LineSpacingKind::Percent ? static_cast<int>((value - kPercentBase) * 0.1 + 0.5)
                                                               : kDefaultGap;
        break;
    case LineSpacingKind::Percent:
        converted = g_previousKind == LineSpacingKind::Gap ? 10 * value + kPercentBase : kDefaultPercent;
        break;
    case LineSpacingKind::Exact: converted = g_previousKind == LineSpacingKind::Percent ? kDefaultExact : value; break;
    case LineSpacingKind::AtLeast: break;
    }
    SetSpacingField(kind);
    g_previousKind = kind;
    m_spacing.SetValue(converted);
    RefreshPreview();
}

void CDlgParagraph::OnValueChanged(NMHDR& notification)
{
    if (!m_initialized)
        return;
    switch (notification.idFrom)
    {
    case IDC_PARA_FIRST: m_format.mask |= ParaFormatMask::FirstIndent; break;
    case IDC_PARA_LEFT: m_format.mask |= ParaFormatMask::LeftIndent; break;
    case IDC_PARA_RIGHT: m_format.mask |= ParaFormatMask::RightIndent; break;
    case IDC_PARA_SPACING: m_format.mask |= ParaFormatMask::LineSpacing; break;
    case IDC_PARA_BEFORE: m_format.mask |= ParaFormatMask::SpaceBefore; break;
    case IDC_PARA_AFTER: m_format.mask |= ParaFormatMask::SpaceAfter; break;
    case IDC_PARA_WORD_SPACING: m_format.mask |= ParaFormatMask::WordSpacing; return;
    default: return;
    }
    RefreshPreview();
}

void CDlgParagraph::OnKoreanWords()
{
    m_format.mask |= ParaFormatMask::KeepKoreanWords;
    RefreshPreview();
}

void CDlgParagraph::OnEnglishWords()
{
    m_format.mask |= ParaFormatMask::KeepEnglishWords;
    RefreshPreview();
}

// The stops are edited on a copy, which replaces the format only when the Tab dialog is closed with OK.
void CDlgParagraph::OnTabs()
{
    CDlgTab dialog(m_format, *this);
    if (dialog.DoModal() != IDOK)
        return;
    static_cast<CParaFormat&>(m_format) = dialog.GetFormat();
    m_format.mask |= dialog.GetChangeMask();
}

void CDlgParagraph::Collect()
{
    const ParaMask mask = m_format.mask;
    if (mask.Has(ParaFormatMask::Alignment) && m_alignment.GetCurSel() >= 0)
        m_format.alignment = static_cast<ParaAlign>(m_alignment.GetCurSel() & 0xF);
    const auto readCheck = [&](int id, ParaFormatMask bit, ParaFlag flag) {
        if (mask.Has(bit))
            m_format.flags.Set(flag, GetDlgItem(id).SendMessage(BM_GETCHECK) != BST_UNCHECKED);
    };
    readCheck(IDC_PARA_KOREAN_WORDS, ParaFormatMask::KeepKoreanWords, ParaFlag::KeepKoreanWords);
    readCheck(IDC_PARA_ENGLISH_WORDS, ParaFormatMask::KeepEnglishWords, ParaFlag::KeepEnglishWords);
    const auto read = [&](ParaFormatMask bit, const CUnitSpinEdit& edit, auto& target) {
        if (mask.Has(bit))
            target = static_cast<std::remove_reference_t<decltype(target)>>(edit.GetValue());
    };
    read(ParaFormatMask::LeftIndent, m_left, m_format.leftIndent);
    read(ParaFormatMask::RightIndent, m_right, m_format.rightIndent);
    read(ParaFormatMask::SpaceBefore, m_before, m_format.spaceBefore);
    read(ParaFormatMask::SpaceAfter, m_after, m_format.spaceAfter);
    read(ParaFormatMask::WordSpacing, m_wordSpacing, m_format.wordSpacing);
    read(ParaFormatMask::LineSpacing, m_spacing, m_format.lineSpacing);
    if (mask.Has(ParaFormatMask::FirstIndent) && m_special.GetCurSel() >= 0)
    {
        const int amount = static_cast<int>(m_first.GetValue());
        const auto special = static_cast<Special>(m_special.GetCurSel());
        m_format.firstIndent = special == Special::None ? 0 : special == Special::FirstLine ? amount : -amount;
    }
    // A kind that the list does not offer stays as it was while nothing is chosen.
    if (mask.Has(ParaFormatMask::LineSpacingKind) && m_spacingKind.GetCurSel() >= 0)
        m_format.lineSpacingKind = static_cast<LineSpacingKind>(m_spacingKind.GetCurSel());
}

void CDlgParagraph::OnOK()
{
    ReleaseFocus();
    for (CUnitSpinEdit* edit : {&m_first, &m_wordSpacing, &m_left, &m_right, &m_before, &m_after, &m_spacing})
        edit->CommitText();
    Collect();
    CBaseDialog::OnOK();
}

void CDlgParagraph::OnDrawItem(int id, DRAWITEMSTRUCT& item)
{
    if (id != IDC_PARA_PREVIEW || !(item.itemAction & ODA_DRAWENTIRE))
    {
        CBaseDialog::OnDrawItem(id, item);
        return;
    }
    Collect();
    CDC dc;
    dc.Attach(item.hDC);
    CRect box = item.rcItem;
    CRect background = box;
    background.InflateRect(1, 1);
    ::FillRect(dc, &background, ::GetSysColorBrush(COLOR_WINDOW));

    CString face = L"Arial";
    if (const CTavoWordDoc* doc = g_pCurrentDoc; doc && doc->GetFonts().GetCount() > 0)
        face = doc->GetFonts().GetFaceName(0);
    const int height = -MulDiv(kPreviewFontPoints, ::GetDeviceCaps(dc, LOGPIXELSY), 72);
    const HFONT font = ::CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face.c_str());
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    const int cell = std::max<int>(metrics.tmAveCharWidth, 1);

    const int gap = GetLineGap(m_format);
    const int gapBefore = gap + (m_format.spaceBefore / kQuarter >= 1 ? m_format.spaceBefore / kQuarter : 0);
    const int gapAfter = gap + (m_format.spaceAfter / kQuarter >= 1 ? m_format.spaceAfter / kQuarter : 0);
    const int firstX = std::max(kPreviewMargin + m_format.firstIndent / kQuarter, kMinimumMargin);
    const int leftX = std::max(kPreviewMargin + m_format.leftIndent / kQuarter, kMinimumMargin);
    const int rightX = box.Width() - std::max(kPreviewMargin + m_format.rightIndent / kQuarter, kMinimumMargin);
    const int lastY = box.Height() - kMinimumMargin;
    const int pitch = std::max(gap + kLineStep, 1);

    ::SetTextColor(dc, kOtherParagraphs);
    DrawPreviewLine(dc, kPreviewMargin, kPreviewTop, box.Width() - kPreviewMargin, ParaAlign::Left, false, cell);
    ::SetTextColor(dc, kThisParagraph);
    const int lines = std::max<int>((gap + box.bottom - gapAfter - gapBefore - box.top - kPreviewMargin) / pitch, 1);
    int y = gapBefore + 15;
    for (int line = 0; line < lines; ++line, y += pitch)
    {
        if (y > lastY)
            break;
        DrawPreviewLine(dc, line == 0 ? firstX : leftX, y, rightX, m_format.alignment, line == lines - 1, cell);
    }
    ::SetTextColor(dc, kOtherParagraphs);
    const int followingY = y - pitch + kLineStep + gapAfter;
    if (followingY <= lastY)
        DrawPreviewLine(dc, kPreviewMargin, followingY, box.Width() - kPreviewMargin, ParaAlign::Left, false, cell);

    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
    dc.Detach();
}
