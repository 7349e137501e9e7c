#include "ui/dialogs/DlgFont.h"

#include "document/TavoWordDoc.h"
#include "framework/core/Module.h"
#include "framework/gdi/DC.h"
#include "framework/window/DataExchange.h"
#include "model/font/SystemFontList.h"
#include "model/format/FontTable.h"
#include "resources/ids/ControlIds.h"
#include "resources/ids/DialogIds.h"
#include "resources/ids/PickerIds.h"
#include "ui/pickers/ColorPopup.h"

namespace
{
constexpr int kSizes[] = {7, 8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72, 127};
constexpr int kWidths[] = {200, 150, 100, 90, 80, 66, 50, 33};
constexpr int kWidestSpacing = 50;
constexpr int kFullWidth = 100;
constexpr COLORREF kShadowColor = RGB(192, 192, 192);

struct EffectBox
{
    int id;
    CharFormatMask bit;
    CharAttr attribute;
};
constexpr EffectBox kEffects[] = {
    {IDC_FONT_BOLD, CharFormatMask::Bold, CharAttr::Bold},
    {IDC_FONT_ITALIC, CharFormatMask::Italic, CharAttr::Italic},
    {IDC_FONT_UNDERLINE, CharFormatMask::Underline, CharAttr::Underline},
    {IDC_FONT_STRIKE, CharFormatMask::StrikeThrough, CharAttr::StrikeThrough},
};

// The bits that no control of the dialog shows; they pass through it unchanged, masks and all. Writing them as cleared
// would strip an outline, shadow or emboss that came with a document from every selection confirmed here, though the
// user saw nothing of it and changed nothing.
constexpr CharAttrs kAttributesWithoutControl = CharAttr::Outline | CharAttr::Reverse | CharAttr::Shadow |
                                                CharAttr::ShadowDistance | CharAttr::DarkShadow | CharAttr::Emboss |
                                                CharAttr::Engrave | CharAttr::NoBreakSpace;

CString DisplayName(const CFontEntry& entry)
{
    if (EqualsNoCase(entry.GetFaceName(), kPlaceholderFaceName))
    {
        const CString text = LoadText(IDS_DEFAULT_FONT);
        return text.IsEmpty() ? CString(L"(Default Font)") : text;
    }
    return CString(entry.GetFaceName());
}

int FindSystemFont(std::wstring_view face)
{
    const CSystemFontList& fonts = GetSystemFontList();
    for (int index = 0; index < fonts.GetCount(); ++index)
    {
        if (EqualsNoCase(fonts.GetAt(index).GetFaceName(), face))
            return index;
    }
    return 0;
}

int GetCheck(CWindow dialog, int id)
{
    return static_cast<int>(dialog.GetDlgItem(id).SendMessage(BM_GETCHECK));
}

void SetCheck(CWindow dialog, int id, int state)
{
    dialog.GetDlgItem(id).SendMessage(BM_SETCHECK, state);
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgFont, CBaseDialog)
    ON_CBN_SELCHANGE(IDC_FONT_FACE, OnFace)
    ON_CBN_SELCHANGE(IDC_FONT_LATIN_FACE, OnLatinFace)
    ON_CBN_SELCHANGE(IDC_FONT_SIZE, OnSizeChosen)
    ON_CBN_EDITCHANGE(IDC_FONT_SIZE, OnSizeEdited)
    ON_CBN_KILLFOCUS(IDC_FONT_SIZE, OnSizeLeft)
    ON_CBN_SELCHANGE(IDC_FONT_EXPAND, OnExpandChosen)
    ON_CBN_EDITCHANGE(IDC_FONT_EXPAND, OnExpandEdited)
    ON_CBN_KILLFOCUS(IDC_FONT_EXPAND, OnExpandLeft)
    ON_NOTIFY(NM_RETURN, IDC_FONT_SPACING, OnSpacingChanged)
    ON_BN_CLICKED(IDC_FONT_COLOR, OnTextColor)
    ON_BN_CLICKED(IDC_FONT_BACK_COLOR, OnBackColor)
END_MESSAGE_MAP()

CDlgFont::CDlgFont(CTavoWordDoc& doc, const CMaskedCharFormat& format, CWindow parent)
    : CBaseDialog(IDD_FONT, parent), m_doc(doc), m_format(format)
{
}

bool CDlgFont::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    CDataExchange exchange(*this, false);
    DDX_Control(exchange, IDC_FONT_FACE, m_face);
    DDX_Control(exchange, IDC_FONT_LATIN_FACE, m_latinFace);
    DDX_Control(exchange, IDC_FONT_SIZE, m_size);
    DDX_Control(exchange, IDC_FONT_EXPAND, m_expand);
    DDX_Control(exchange, IDC_FONT_COLOR, m_textColor);
    DDX_Control(exchange, IDC_FONT_BACK_COLOR, m_backColor);
    m_spacing.SubclassDlgItem(IDC_FONT_SPACING, this);
    CenterWindow();
    FillControls();
    if (m_noSpacing)
    {
        GetDlgItem(IDC_FONT_EXPAND).EnableWindow(false);
        m_spacing.EnableWindow(false);
    }
    m_initialized = true;
    return true;
}

void CDlgFont::FillControls()
{
    const CharMask mask = m_format.mask;
    const CFontTable& fonts = m_doc.GetFonts();
    for (CComboBox* list : {&m_face, &m_latinFace})
    {
        for (const CFontEntry& entry : GetSystemFontList())
            list->AddString(DisplayName(entry));
    }
    if (mask.Has(CharFormatMask::WideFont))
        m_face.SetCurSel(FindSystemFont(fonts.GetFaceName(m_format.wideFont)));
    if (mask.Has(CharFormatMask::LatinFont))
        m_latinFace.SetCurSel(FindSystemFont(fonts.GetFaceName(m_format.latinFont)));

    for (const int size : kSizes)
        m_size.AddString(CString::FromInt(size));
    if (mask.Has(CharFormatMask::WideSize))
    {
        const CString points = CString::FromInt(MulDiv(m_format.wideSize, 1, kTwipsPerPoint));
        const int found = m_size.FindStringExact(-1, points);
        if (found >= 0)
            m_size.SetCurSel(found);
        else
            m_size.SetWindowText(points);
    }
    for (const int width : kWidths)
        m_expand.AddString(CString::FromInt(width));
    if (mask.Has(CharFormatMask::WidthRatio))
    {
        const int width = m_format.widthRatio == 0 ? kFullWidth : m_format.widthRatio;
        m_expand.SetCurSel(m_expand.FindStringExact(-1, CString::FromInt(width)));
    }

    m_spacing.SetUnit(IDS_UNIT_PERCENT);
    m_spacing.SetRange(-kWidestSpacing, kWidestSpacing);
    if (mask.Has(CharFormatMask::LetterSpacing))
        m_spacing.SetValue(m_format.letterSpacing);
    else
        m_spacing.ShowEmpty();

    CColorPopup::PaintColorSample(m_textColor.GetImage(), m_format.textColor);
    CColorPopup::PaintColorSample(m_backColor.GetImage(), m_format.backColor);

    for (const int id : {IDC_FONT_BOLD, IDC_FONT_ITALIC, IDC_FONT_UNDERLINE, IDC_FONT_STRIKE, IDC_FONT_SUPERSCRIPT,
                         IDC_FONT_SUBSCRIPT, IDC_FONT_BACKGROUND})
        GetDlgItem(id).SendMessage(BM_SETSTYLE, BS_AUTO3STATE, TRUE);
    SetCheck(*this, IDC_FONT_BACKGROUND,
             !mask.Has(CharFormatMask::UseBackColor) ? BST_INDETERMINATE
             : m_format.HasBackColor()               ? BST_CHECKED
                                                     : BST_UNCHECKED);
    if (mask.Has(CharFormatMask::Script))
    {
        SetCheck(*this, IDC_FONT_SUPERSCRIPT, m_format.Has(CharAttr::Superscript) ? BST_CHECKED : BST_UNCHECKED);
        SetCheck(*this, IDC_FONT_SUBSCRIPT,
                 !m_format.Has(CharAttr::Superscript) && m_format.Has(CharAttr::Subscript) ? BST_CHECKED
                                                                                           : BST_UNCHECKED);
    }
    else
    {
        SetCheck(*this, IDC_FONT_SUPERSCRIPT, BST_INDETERMINATE);
        SetCheck(*this, IDC_FONT_SUBSCRIPT, BST_INDETERMINATE);
    }
    for (const EffectBox& effect : kEffects)
    {
        const int state = !mask.Has(effect.bit)            ? BST_INDETERMINATE
                          : m_format.Has(effect.attribute) ? BST_CHECKED
                                                           : BST_UNCHECKED;
        SetCheck(*this, effect.id, state);
    }
}

void CDlgFont::RefreshPreview() const
{
    if (m_initialized)
        InvalidatePreviewCtrl(*this);
}

void CDlgFont::OnFace()
{
    if (const int index = m_face.GetCurSel(); index >= 0 && index < GetSystemFontList().GetCount())
    {
        m_format.wideFont = m_doc.GetFonts().FindOrAdd(GetSystemFontList().GetAt(index));
        m_format.mask |= CharFormatMask::WideFont;
    }
    RefreshPreview();
}

void CDlgFont::OnLatinFace()
{
    if (const int index = m_latinFace.GetCurSel(); index >= 0 && index < GetSystemFontList().GetCount())
    {
        m_format.latinFont = m_doc.GetFonts().FindOrAdd(GetSystemFontList().GetAt(index));
        m_format.mask |= CharFormatMask::LatinFont;
    }
    RefreshPreview();
}

void CDlgFont::SetSize(int points)
{
    points = std::clamp(points, 1, kLargestSize);
    m_format.SetSize(points * kTwipsPerPoint);
    m_format.mask |= CharFormatMask::WideSize;
    RefreshPreview();
}

void CDlgFont::SetWidth(int percent)
{
    m_format.widthRatio = m_format.secondWidthRatio = static_cast<std::uint16_t>(std::clamp(percent, 1, 0xFFFF));
    m_format.mask |= CharFormatMask::WidthRatio;
    RefreshPreview();
}

void CDlgFont::OnSizeChosen()
{
    if (const int index = m_size.GetCurSel(); index >= 0)
        SetSize(CUnitSpinEdit::ParseText(m_size.GetLBText(index)));
    m_sizeEdited = false;
}

void CDlgFont::OnSizeEdited()
{
    m_sizeEdited = true;
}

void CDlgFont::OnSizeLeft()
{
    if (std::exchange(m_sizeEdited, false) && !m_size.GetWindowText().IsEmpty())
        SetSize(CUnitSpinEdit::ParseText(m_size.GetWindowText()));
}

void CDlgFont::OnExpandChosen()
{
    if (const int index = m_expand.GetCurSel(); index >= 0)
        SetWidth(CUnitSpinEdit::ParseText(m_expand.GetLBText(index)));
    m_expandEdited = false;
}

void CDlgFont::OnExpandEdited()
{
    m_expandEdited = true;
}

void CDlgFont::OnExpandLeft()
{
    if (std::exchange(m_expandEdited, false) && !m_expand.GetWindowText().IsEmpty())
        SetWidth(CUnitSpinEdit::ParseText(m_expand.GetWindowText()));
}

void CDlgFont::OnSpacingChanged(NMHDR&)
{
    if (!m_initialized)
        return;
    m_format.letterSpacing = static_cast<std::int16_t>(m_spacing.GetValue());
    m_format.mask |= CharFormatMask::LetterSpacing;
    RefreshPreview();
}

void CDlgFont::OnTextColor()
{
    CColorPopup popup(CColorPopup::NoColor::Refused);
    if (const std::optional<COLORREF> color = popup.TrackPopup(*this, m_textColor.GetPopupPoint()))
    {
        m_format.textColor = *color;
        m_format.mask |= CharFormatMask::TextColor;
        CColorPopup::PaintColorSample(m_textColor.GetImage(), *color);
        m_textColor.Invalidate();
    }
    RefreshPreview();
}

void CDlgFont::OnBackColor()
{
    CColorPopup popup(CColorPopup::NoColor::Refused);
    if (const std::optional<COLORREF> color = popup.TrackPopup(*this, m_backColor.GetPopupPoint()))
    {
        m_format.backColor = *color;
        m_format.mask |= CharFormatMask::BackColor;
        CColorPopup::PaintColorSample(m_backColor.GetImage(), *color);
        m_backColor.Invalidate();
    }
    RefreshPreview();
}

bool CDlgFont::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const bool handled = CBaseDialog::OnCommand(wParam, lParam);
    if (HIWORD(wParam) == BN_CLICKED)
        OnCheckBox(LOWORD(wParam));
    return handled;
}

void CDlgFont::OnCheckBox(int id)
{
    const bool isEffect = std::ranges::any_of(kEffects, [id](const EffectBox& effect) { return effect.id == id; });
    const bool isScript = id == IDC_FONT_SUPERSCRIPT || id == IDC_FONT_SUBSCRIPT;
    if (!isEffect && !isScript && id != IDC_FONT_BACKGROUND)
        return;
    if (GetCheck(*this, id) == BST_INDETERMINATE)
        SetCheck(*this, id, BST_UNCHECKED);
    if (isScript && GetCheck(*this, id) == BST_CHECKED)
        SetCheck(*this, id == IDC_FONT_SUPERSCRIPT ? IDC_FONT_SUBSCRIPT : IDC_FONT_SUPERSCRIPT, BST_UNCHECKED);
    RefreshPreview();
}

void CDlgFont::Collect()
{
    CharMask& mask = m_format.mask;
    mask = mask.Without(CharFormatMask::Plain);
    CharAttrs attributes = m_format.attributes & kAttributesWithoutControl;
    for (const EffectBox& effect : kEffects)
    {
        const int state = GetCheck(*this, effect.id);
        mask.Set(effect.bit, state != BST_INDETERMINATE);
        if (state == BST_CHECKED)
            attributes |= effect.attribute;
        else if (state == BST_INDETERMINATE)
            attributes |= m_format.attributes & effect.attribute;
    }
    const int superscript = GetCheck(*this, IDC_FONT_SUPERSCRIPT);
    const int subscript = GetCheck(*this, IDC_FONT_SUBSCRIPT);
    // The two boxes share one mask bit, and Subscript, read last, decides it: with Subscript mixed the selection keeps
    // its own scripts; otherwise the boxes say which one, if any, it takes.
    if (superscript == BST_CHECKED)
        attributes |= CharAttr::Superscript;
    else if (subscript == BST_CHECKED)
        attributes |= CharAttr::Subscript;
    if (subscript == BST_INDETERMINATE)
    {
        mask = mask.Without(CharFormatMask::Script);
        attributes = attributes.Without(CharAttr::Script) | (m_format.attributes & CharAttr::Script);
    }
    else
    {
        mask |= CharFormatMask::Script;
    }
    m_format.attributes = attributes;

    switch (GetCheck(*this, IDC_FONT_BACKGROUND))
    {
    case BST_UNCHECKED:
        mask |= CharFormatMask::UseBackColor;
        m_format.UseBackColor(false);
        break;
    case BST_CHECKED:
        mask |= CharFormatMask::UseBackColor | CharFormatMask::BackColor;
        m_format.UseBackColor(true);
        break;
    default: mask = mask.Without(CharFormatMask::UseBackColor); break;
    }
}

void CDlgFont::OnOK()
{
    ReleaseFocus();
    m_spacing.CommitText();
    OnSizeLeft();
    OnExpandLeft();
    Collect();
    CBaseDialog::OnOK();
}

void CDlgFont::OnDrawItem(int id, DRAWITEMSTRUCT& item)
{
    if (id != IDC_FONT_PREVIEW || !(item.itemAction & ODA_DRAWENTIRE))
    {
        CBaseDialog::OnDrawItem(id, item);
        return;
    }
    Collect();
    PaintPreview(item);
}

void CDlgFont::DrawPreview(CTavoWordDoc& doc, const CCharFormat& format, const DRAWITEMSTRUCT& item)
{
    CMaskedCharFormat shown;
    static_cast<CCharFormat&>(shown) = format;
    CDlgFont(doc, shown, nullptr).PaintPreview(item);
}

// Drawn off the screen first, so that the sample does not flicker as the choices change.
void CDlgFont::PaintPreview(const DRAWITEMSTRUCT& item)
{
    const CRect box = item.rcItem;
    CDC target;
    target.Attach(item.hDC);
    CDC dc;
    CBitmap bitmap;
    if (dc.CreateCompatibleDC(target) && bitmap.CreateCompatibleBitmap(target, box.Width(), box.Height()))
    {
        const CScopedSelect selected(dc, bitmap);
        DrawSample(dc, CRect(0, 0, box.Width(), box.Height()));
        ::BitBlt(target, box.left, box.top, box.Width(), box.Height(), dc, 0, 0, SRCCOPY);
    }
    target.Detach();
}

void CDlgFont::DrawSample(CDC& dc, const CRect& box)
{
    const CFontTable& fonts = m_doc.GetFonts();
    const int size = std::max(m_format.wideSize / kTwipsPerPoint, 1);
    const bool scripted = m_format.Has(CharAttr::Superscript) || m_format.Has(CharAttr::Subscript);
    const auto makeFont = [&](int fontId) {
        LOGFONTW logFont = GetSystemFontList().GetAt(FindSystemFont(fonts.GetFaceName(fontId))).logFont;
        logFont.lfHeight = -std::max(scripted ? size / 2 : size, 1);
        logFont.lfWeight = m_format.Has(CharAttr::Bold) ? FW_BOLD : FW_NORMAL;
        logFont.lfItalic = m_format.Has(CharAttr::Italic);
        logFont.lfUnderline = logFont.lfStrikeOut = FALSE;
        const int ratio = m_format.widthRatio;
        logFont.lfWidth = ratio != 0 && ratio != kFullWidth ? ratio * (size / 2) / kFullWidth : 0;
        return ::CreateFontIndirectW(&logFont);
    };
    const bool reverse = m_format.Has(CharAttr::Reverse);
    // Reversed text stands on a background of its own text colour, whether or not the background is set.
    const bool backgroundOn = m_format.HasBackColor() || reverse;
    COLORREF text = m_format.textColor;
    COLORREF back = backgroundOn ? m_format.backColor : ::GetSysColor(COLOR_WINDOW);
    if (reverse)
        std::swap(text, back);
    CRect fill = box;
    fill.InflateRect(1, 1);
    dc.FillSolidRect(fill, back);
    ::SetBkMode(dc, TRANSPARENT);

    const HFONT wide = makeFont(m_format.wideFont);
    const HFONT latin = m_format.latinFont != m_format.wideFont ? makeFont(m_format.latinFont) : nullptr;
    const CString samples[] = {LoadText(IDS_FONT_SAMPLE), LoadText(IDS_FONT_LATIN_SAMPLE)};
    const HFONT sampleFonts[] = {wide, latin ? latin : wide};
    const HGDIOBJ oldFont = ::SelectObject(dc, wide);
    int widths[2] = {};
    int total = 0;
    for (int index = 0; index < 2; ++index)
    {
        ::SelectObject(dc, sampleFonts[index]);
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, samples[index].c_str(), samples[index].GetLength(), &extent);
        widths[index] = extent.cx + extent.cx * m_format.letterSpacing / kFullWidth;
        total += widths[index];
    }
    int x = (box.Width() - total) / 2;
    const int top = box.Height() / 2 - size / 2 - (m_format.Has(CharAttr::Superscript) ? size : 0);
    const int shadowStep = size * (6 + 6 * m_format.GetShadowDistance()) / kFullWidth;
    const auto drawRun = [&](const CString& sample, int left, int y, COLORREF color) {
        ::SetTextColor(dc, color);
        if (m_format.letterSpacing == 0)
        {
            ::TextOutW(dc, left, y, sample.c_str(), sample.GetLength());
            return;
        }
        for (int index = 0; index < sample.GetLength(); ++index)
        {
            SIZE extent{};
            ::GetTextExtentPoint32W(dc, sample.c_str() + index, 1, &extent);
            ::TextOutW(dc, left, y, sample.c_str() + index, 1);
            left += extent.cx + extent.cx * m_format.letterSpacing / kFullWidth;
        }
    };
    const COLORREF hollow = backgroundOn ? back : RGB(255, 255, 255);
    for (int index = 0; index < 2; ++index)
    {
        ::SelectObject(dc, sampleFonts[index]);
        if (m_format.Has(CharAttr::Shadow))
            drawRun(samples[index], x + shadowStep, top + shadowStep, kShadowColor);
        // Each hollow effect draws its copies in the text colour and the sample over them in the background's; they
        // add up when several are set.
        const auto hollowEffect = [&](std::initializer_list<CPoint> offsets) {
            for (const CPoint offset : offsets)
                drawRun(samples[index], x + offset.x, top + offset.y, text);
            drawRun(samples[index], x, top, hollow);
        };
        if (m_format.Has(CharAttr::Outline))
            hollowEffect({CPoint(-1, -1), CPoint(-1, 1), CPoint(1, -1), CPoint(1, 1)});
        if (m_format.Has(CharAttr::Emboss))
            hollowEffect({CPoint(1, 1)});
        if (m_format.Has(CharAttr::Engrave))
            hollowEffect({CPoint(-1, -1)});
        if (!m_format.Has(CharAttr::Outline) && !m_format.Has(CharAttr::Emboss) && !m_format.Has(CharAttr::Engrave))
            drawRun(samples[index], x, top, text);
        x += widths[index];
    }
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    const int left = (box.Width() - total) / 2;
    const auto drawLine = [&](int y) { dc.FillSolidRect(CRect(left, y, left + total, y + 1), text); };
    if (m_format.Has(CharAttr::StrikeThrough))
        drawLine(top + metrics.tmHeight / 2);
    if (m_format.Has(CharAttr::Underline))
        drawLine(top + metrics.tmHeight - 1);

    ::SelectObject(dc, oldFont);
    ::DeleteObject(wide);
    if (latin)
        ::DeleteObject(latin);
}
