#include "document/EditorState.h"
#include "document/TavoWordDoc.h"
#include "framework/core/Module.h"
#include "framework/gdi/DC.h"
#include "framework/gdi/GdiObject.h"
#include "html/forms/HtmlExtendTag.h"
#include "imaging/store/PictureStore.h"
#include "imaging/tools/DibDrawing.h"
#include "layout/render/DrawContext.h"
#include "model/Units.h"
#include "resources/ids/FormsIds.h"
#include "resources/ids/ModelIds.h"

namespace
{
constexpr COLORREF kPlainBoxEdge = RGB(192, 192, 192);
constexpr COLORREF kPlainBoxFace = RGB(224, 224, 224);
constexpr COLORREF kLabelColor = RGB(0, 0, 255);
constexpr COLORREF kSunkenShade = RGB(172, 168, 153);
constexpr COLORREF kSunkenLight = RGB(241, 239, 226);
constexpr COLORREF kScrollTrack = RGB(238, 237, 229);
constexpr COLORREF kSelectionColor = RGB(49, 106, 197);
constexpr int kControlFontHeight = 13;
// The scale is 1 at full zoom on a screen of 96 dots per inch.
constexpr int kScaleTwips = 1500;
constexpr int kScaleDivisor = 144000;

int Nearest(double value)
{
    return static_cast<int>(value + 0.5);
}

// Draws the control of one kept tag in device pixels.
class CControlPainter
{
public:
    CControlPainter(CDC& dc, const CRect& device, double scale, const CHtmlExtendTag& tag)
        : m_dc(dc), m_rect(device), m_scale(scale), m_unit(Nearest(scale)), m_tag(tag)
    {
    }

    int Scaled(double pixels) const { return Nearest(pixels * m_scale); }

    void DrawBitmap(UINT id, CPoint at, std::optional<CSize> size = std::nullopt, std::optional<CRect> part = {})
    {
        CBitmap bitmap;
        if (!bitmap.LoadBitmap(id))
            return;
        BITMAP info{};
        GetObjectW(bitmap.GetSafeHandle(), sizeof info, &info);
        const CRect source = part.value_or(CRect(0, 0, info.bmWidth, info.bmHeight));
        const CSize shown = size.value_or(CSize(Scaled(source.Width()), Scaled(source.Height())));
        const CScopedStretchMode mode(m_dc, COLORONCOLOR);
        m_dc.StretchBlt(CRect(at, shown), CBitmapDC(bitmap, m_dc.GetSafeHdc()), source);
    }

    void DrawSunkenFrame()
    {
        const int w = m_rect.Width();
        const int h = m_rect.Height();
        m_dc.FillSolidRect(m_rect.left, m_rect.top, m_unit, h, kSunkenShade);
        m_dc.FillSolidRect(m_rect.left, m_rect.top, w, m_unit, kSunkenShade);
        m_dc.FillSolidRect(m_rect.left, m_rect.bottom - m_unit, w, m_unit, kSunkenLight);
        m_dc.FillSolidRect(m_rect.right - m_unit, m_rect.top, m_unit, h, kSunkenLight);
    }

    void DrawBorder(const CRect& rect)
    {
        if (m_tag.borderWidth <= 0)
            return;
        const int style = m_tag.borderStyle == static_cast<int>(ExtendBorderStyle::Dashed)   ? PS_DASH
                          : m_tag.borderStyle == static_cast<int>(ExtendBorderStyle::Dotted) ? PS_DOT
                                                                                             : PS_SOLID;
        CPen pen(style, Nearest(m_tag.borderWidth * m_scale), m_tag.borderColor);
        const CScopedSelect select(m_dc, pen.GetSafeHandle());
        const CPoint corners[] = {rect.TopLeft(), CPoint(rect.left, rect.bottom), rect.BottomRight(),
                                  CPoint(rect.right, rect.top), rect.TopLeft()};
        m_dc.Polyline(corners);
    }

    void DrawScrollTrack()
    {
        CPen pen(PS_SOLID, m_unit, kScrollTrack);
        const CScopedSelect select(m_dc, pen.GetSafeHandle());
        const int x = m_rect.right - Scaled(17);
        m_dc.MoveTo(x, m_rect.top + m_unit);
        m_dc.LineTo(x, m_rect.bottom - m_unit);
        m_dc.MoveTo(m_rect.right - m_unit, m_rect.bottom - m_unit);
        m_dc.LineTo(m_rect.right - m_unit, m_rect.top + m_unit);
    }

    void DrawLabel(std::wstring_view text, CRect rect, UINT format, COLORREF color, int height)
    {
        CFont font(ControlFont(height));
        const CScopedSelect select(m_dc, font.GetSafeHandle());
        const CScopedTextColor textColor(m_dc, color);
        const CScopedBkMode mode(m_dc, TRANSPARENT);
        m_dc.DrawText(text, rect, format);
    }

    static LOGFONTW ControlFont(int height)
    {
        LOGFONTW font{};
        font.lfHeight = height;
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = ANSI_CHARSET;
        font.lfPitchAndFamily = FF_SWISS;
        SetFaceName(font, GetEditorState().defaultFontFace);
        return font;
    }

    const CRect& Rect() const { return m_rect; }
    double Scale() const { return m_scale; }
    int Unit() const { return m_unit; }
    CDC& DC() { return m_dc; }

private:
    CDC& m_dc;
    CRect m_rect;
    double m_scale;
    int m_unit;
    const CHtmlExtendTag& m_tag;
};

// Text boxes and text areas: the object's alignment, else the "align" attribute.
UINT AlignTextOrArea(const CHtmlExtendTag& tag)
{
    if (tag.textAlign != CHtmlExtendTag::kAlignUnset)
        return tag.textAlign == 2 ? DT_CENTER : tag.textAlign == 1 ? DT_RIGHT : DT_LEFT;
    const int align = tag.FindAttr(L"align");
    if (align < 0)
        return DT_LEFT;
    const CString& value = tag.GetAttributes()[align].value;
    return EqualsNoCase(value, L"right") ? DT_RIGHT : EqualsNoCase(value, L"center") ? DT_CENTER : DT_LEFT;
}

// Push buttons: centred unless said otherwise.
UINT AlignButton(const CHtmlExtendTag& tag)
{
    if (tag.textAlign != CHtmlExtendTag::kAlignUnset)
        return tag.textAlign == 1 ? DT_RIGHT : tag.textAlign == 2 ? DT_CENTER : DT_LEFT;
    const int align = tag.FindAttr(L"align");
    if (align < 0)
        return DT_CENTER;
    const CString& value = tag.GetAttributes()[align].value;
    return EqualsNoCase(value, L"right") ? DT_RIGHT : EqualsNoCase(value, L"left") ? DT_LEFT : DT_CENTER;
}

std::optional<CString> AttributeValue(const CHtmlExtendTag& tag, std::wstring_view name)
{
    const int index = tag.FindAttr(name);
    return index < 0 ? std::nullopt : std::optional<CString>(tag.GetAttributes()[index].value);
}

void DrawButtonFace(CControlPainter& painter, int x0, int height)
{
    const CRect& rect = painter.Rect();
    const int part = painter.Scaled(7);
    if (part <= 0)
        return;
    painter.DrawBitmap(IDB_FORM_BUTTON_LEFT, CPoint(x0, rect.top), CSize(part, height));
    for (int x = x0 + part; x + part < rect.right; x += part)
        painter.DrawBitmap(IDB_FORM_BUTTON_MIDDLE, CPoint(x, rect.top), CSize(part, height));
    painter.DrawBitmap(IDB_FORM_BUTTON_RIGHT, CPoint(rect.right - part, rect.top), CSize(part, height));
}

void DrawPlainBox(CControlPainter& painter, const CHtmlExtendTag& tag)
{
    const CRect& rect = painter.Rect();
    if (rect.Width() < 2 || rect.Height() < 2)
        return;
    {
        CPen pen(PS_SOLID, 1, kPlainBoxEdge);
        CBrush brush(kPlainBoxFace);
        const CScopedSelect selectPen(painter.DC(), pen.GetSafeHandle());
        const CScopedSelect selectBrush(painter.DC(), brush.GetSafeHandle());
        painter.DC().Rectangle(rect);
    }
    if (!tag.GetTagName() || tag.GetTagName()->IsEmpty())
        return;
    const CString label = (tag.IsEndTag() ? CString(L"/") : CString()) + *tag.GetTagName();
    painter.DrawLabel(label, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, kLabelColor,
                      kControlFontHeight);
}

void DrawObjectBox(CControlPainter& painter, const CHtmlExtendTag& tag)
{
    const CRect& rect = painter.Rect();
    const double f = painter.Scale();
    const int w = rect.Width();
    const int h = rect.Height();
    if (w < 2 || h < 2 || w < 10 * f)
        return;
    if (w >= 15 * f && h >= 15 * f && f > 0)
    {
        const int cutX = w < 28 * f ? 34 - Nearest(w / f) : 0;
        const int cutY = h < 30 * f ? 36 - Nearest(h / f) : 0;
        constexpr CSize kPicture(26, 28);
        if (cutX < kPicture.cx && cutY < kPicture.cy)
        {
            const CRect part(0, 0, kPicture.cx - std::max(cutX, 0), kPicture.cy - std::max(cutY, 0));
            painter.DrawBitmap(IDB_FORM_OBJECT, rect.TopLeft() + CSize(painter.Unit(), painter.Unit()),
                               CSize(painter.Scaled(part.Width()), painter.Scaled(part.Height())), part);
        }
    }
    painter.DrawSunkenFrame();
    const CString label = tag.GetSrcFileName();
    if (!label.IsEmpty())
        painter.DrawLabel(label, CRect(rect.left + 10, rect.top + 23, rect.right - 10, rect.bottom - 10),
                          DT_WORDBREAK | DT_EDITCONTROL, kLabelColor, kControlFontHeight);
}

void DrawPushButton(CControlPainter& painter, const CHtmlExtendTag& tag)
{
    const CRect& rect = painter.Rect();
    DrawButtonFace(painter, rect.left, painter.Scaled(21));
    CString label;
    if (const std::optional<CString> value = AttributeValue(tag, L"value"))
        label = *value;
    else if (tag.GetKind() == HtmlControlKind::Reset)
        label = LoadText(IDS_FORM_RESET);
    else if (tag.GetKind() == HtmlControlKind::Submit)
        label = LoadText(IDS_FORM_SUBMIT);
    if (label.IsEmpty())
        return;
    painter.DrawLabel(label,
                      CRect(rect.left + painter.Scaled(2), rect.top, rect.right - painter.Scaled(2), rect.bottom),
                      DT_SINGLELINE | DT_VCENTER | AlignButton(tag), tag.textColor, painter.Scaled(13));
}

void DrawCheckOrRadio(CControlPainter& painter, const CHtmlExtendTag& tag)
{
    const CRect& rect = painter.Rect();
    const bool marked = tag.FindAttr(L"checked") >= 0;
    const bool isCheckBox = tag.GetKind() == HtmlControlKind::CheckBox;
    const UINT bitmap =
        isCheckBox ? (marked ? IDB_FORM_CHECK_ON : IDB_FORM_CHECK) : (marked ? IDB_FORM_RADIO_ON : IDB_FORM_RADIO);
    const int w = rect.Width();
    const int h = rect.Height();
    const int side = std::min(w, h) - painter.Scaled(7);
    const double edge = 4 * painter.Scale();
    CPoint at;
    if (w < h)
        at = CPoint(rect.left + Nearest(edge), rect.top + static_cast<int>(edge + (h - w + 1) * 0.5));
    else
        at = CPoint(rect.left + static_cast<int>(edge + (w - h + 1) * 0.5), rect.top + Nearest(edge));
    if (side > 0)
        painter.DrawBitmap(bitmap, at, CSize(side, side));
}

void DrawTextBox(CControlPainter& painter, const CHtmlExtendTag& tag)
{
    const CRect& rect = painter.Rect();
    painter.DrawBorder(rect);
    std::optional<CString> value = AttributeValue(tag, L"value");
    if (!value)
        return;
    if (tag.GetKind() == HtmlControlKind::Password)
        *value = CString(L'*', value->GetLength());
    painter.DrawLabel(*value,
                      CRect(rect.left + painter.Scaled(2), rect.top, rect.right - painter.Scaled(2), rect.bottom),
                      DT_SINGLELINE | DT_VCENTER | AlignTextOrArea(tag), tag.textColor, painter.Scaled(13));
}

void DrawFileBox(CControlPainter& painter, const CHtmlExtendTag& tag)
{
    const CRect& rect = painter.Rect();
    int size = ParseInt(AttributeValue(tag, L"size").value_or(CString()));
    if (size <= 0)
        size = 20;
    painter.DrawBorder(CRect(rect.left, rect.top, rect.left + painter.Scaled(7.0 * size + 9), rect.bottom));
    const int x0 = rect.left + painter.Scaled(7.0 * size + 12);
    DrawButtonFace(painter, x0, painter.Scaled(18));
    painter.DrawLabel(LoadText(IDS_FORM_BROWSE),
                      CRect(x0 + painter.Scaled(2), rect.top, rect.right - painter.Scaled(2), rect.bottom),
                      DT_SINGLELINE | DT_VCENTER | DT_CENTER, kBlack, painter.Scaled(13));
}

void DrawImageButton(CControlPainter& painter, const CHtmlExtendTag& tag, const CDrawContext& context)
{
    const CRect& rect = painter.Rect();
    const bool hasSource = tag.FindAttr(L"src") >= 0;
    if (hasSource && tag.GetPictureId() > 0 && context.document)
    {
        const CPictureEntry* entry = context.document->GetPictures().FindById(tag.GetPictureId());
        if (entry && entry->GetData() && entry->GetType() == PictureType::Decoded)
        {
            DrawPicture(painter.DC(), entry->GetData(), rect);
            return;
        }
    }
    const CPoint corner = rect.TopLeft() + CSize(painter.Unit(), painter.Unit());
    painter.DrawBitmap(hasSource ? IDB_BROKEN_PICTURE : IDB_FORM_OBJECT, corner);
    painter.DrawSunkenFrame();
}

void DrawTextArea(CControlPainter& painter, const CHtmlExtendTag& tag)
{
    const CRect& rect = painter.Rect();
    painter.DrawBorder(rect);
    painter.DrawScrollTrack();
    const int arrowX = rect.right - painter.Scaled(16);
    if (33 * painter.Scale() > rect.Height())
    {
        painter.DrawBitmap(IDB_FORM_SMALL_ARROW_UP, CPoint(arrowX, rect.top + painter.Scaled(2)));
        painter.DrawBitmap(IDB_FORM_SMALL_ARROW_DOWN, CPoint(arrowX, rect.bottom - painter.Scaled(8)));
    }
    else
    {
        painter.DrawBitmap(IDB_FORM_ARROW_UP, CPoint(arrowX, rect.top + painter.Scaled(2)));
        painter.DrawBitmap(IDB_FORM_ARROW_DOWN, CPoint(arrowX, rect.bottom - painter.Scaled(16)));
    }
    if (!tag.GetContent())
        return;
    CString text = *tag.GetContent();
    for (const bool atStart : {true, false})
    {
        for (const std::wstring_view lineBreak : {std::wstring_view(L"\r\n"), std::wstring_view(L"\n")})
        {
            if (atStart ? text.StartsWith(lineBreak) : text.EndsWith(lineBreak))
            {
                const int length = static_cast<int>(lineBreak.size());
                text = atStart ? text.Mid(length) : text.Left(text.GetLength() - length);
                break;
            }
        }
    }
    painter.DrawLabel(text,
                      CRect(rect.left + painter.Scaled(3), rect.top + painter.Scaled(3),
                            rect.right - painter.Scaled(18), rect.bottom),
                      DT_WORDBREAK | DT_EDITCONTROL | AlignTextOrArea(tag), tag.textColor, painter.Scaled(13));
}

void DrawSelectList(CControlPainter& painter, const CHtmlExtendTag& tag)
{
    const CRect& rect = painter.Rect();
    const double f = painter.Scale();
    painter.DrawBorder(rect);
    painter.DrawScrollTrack();
    const int arrowX = rect.right - painter.Scaled(16);
    if (rect.Height() <= 20 * f)
        painter.DrawBitmap(IDB_FORM_ARROW_DOWN, CPoint(arrowX, rect.top + painter.Scaled(2)));
    else
    {
        painter.DrawBitmap(IDB_FORM_ARROW_UP, CPoint(arrowX, rect.top + painter.Scaled(2)));
        painter.DrawBitmap(IDB_FORM_ARROW_DOWN, CPoint(arrowX, rect.bottom - painter.Scaled(17)));
    }

    const std::vector<CString>& texts = tag.GetOptionTexts();
    if (texts.empty())
        return;
    const int count = static_cast<int>(texts.size());
    const int rows = std::max(ParseInt(AttributeValue(tag, L"size").value_or(L"1")), 1);
    const std::vector<bool>& selected = tag.GetOptionSelected();
    const auto firstSelected = std::find(selected.begin(), selected.end(), true);
    const int chosen = firstSelected == selected.end() ? 0 : static_cast<int>(firstSelected - selected.begin());
    const int first = rows == 1 ? chosen : rows >= count ? 0 : std::min(chosen, count - rows);

    CDC& dc = painter.DC();
    CFont font(CControlPainter::ControlFont(painter.Scaled(13)));
    const CScopedSelect selectFont(dc, font.GetSafeHandle());
    const CScopedBkMode mode(dc, TRANSPARENT);
    const int textX = rect.left + painter.Scaled(5);
    if (rows == 1)
    {
        const CScopedTextColor color(dc, tag.textColor);
        dc.TextOut(textX, rect.top + painter.Scaled(3), texts[first]);
        return;
    }
    for (int row = 0; row < rows && first + row < count; ++row)
    {
        const int option = first + row;
        const int rowTop = rect.top + painter.Scaled(2.0 + 15 * row);
        if (selected[option])
        {
            CPen pen(PS_SOLID, painter.Unit(), kSelectionColor);
            CBrush brush(kSelectionColor);
            const CScopedSelect selectPen(dc, pen.GetSafeHandle());
            const CScopedSelect selectBrush(dc, brush.GetSafeHandle());
            dc.Rectangle(rect.left + painter.Scaled(2), rowTop, rect.right - painter.Scaled(17),
                         rowTop + painter.Scaled(16));
        }
        const CScopedTextColor color(dc, selected[option] ? kWhite : tag.textColor);
        dc.TextOut(textX, rect.top + painter.Scaled(3.0 + 15 * row), texts[option]);
    }
}
} // namespace

void CHtmlExtendTag::Draw(CDC& dc, const CRect& rect, const CDrawContext& context)
{
    if (dc.IsPrinting())
        return;
    const CRect device = context.TwipsToDevice(rect);
    const double scale = MulDiv(kScaleTwips, context.zoomPercent * context.dpiX, kScaleDivisor) * 0.01;
    if (m_kind == HtmlControlKind::Unknown)
        DetermineKind();
    if (m_kind == HtmlControlKind::Select && !m_optionsParsed)
        ParseSelectOptions();

    CControlPainter painter(dc, device, scale, *this);
    switch (m_kind)
    {
    case HtmlControlKind::Applet:
    case HtmlControlKind::Embed:
    case HtmlControlKind::Object: DrawObjectBox(painter, *this); break;
    case HtmlControlKind::Button:
    case HtmlControlKind::Reset:
    case HtmlControlKind::Submit: DrawPushButton(painter, *this); break;
    case HtmlControlKind::CheckBox:
    case HtmlControlKind::Radio: DrawCheckOrRadio(painter, *this); break;
    case HtmlControlKind::File: DrawFileBox(painter, *this); break;
    case HtmlControlKind::Hidden: break;
    case HtmlControlKind::ImageButton: DrawImageButton(painter, *this, context); break;
    case HtmlControlKind::Password:
    case HtmlControlKind::Text: DrawTextBox(painter, *this); break;
    case HtmlControlKind::Select: DrawSelectList(painter, *this); break;
    case HtmlControlKind::TextArea: DrawTextArea(painter, *this); break;
    default: DrawPlainBox(painter, *this); break;
    }
}
