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

// The pixel metrics of the still pictures at full scale.
constexpr int kScrollBarWidth = 17; // the track stands this far in from the right
constexpr int kArrowWidth = 16;     // the scroll arrows stand this far in from the right
constexpr int kArrowInset = 2;      // of the top arrow from the top
constexpr int kSmallArrowHeight = 8;
constexpr int kArrowHeight = 16;
constexpr int kListArrowBottom = 17;  // the lower arrow of a list box, from the bottom
constexpr int kSmallArrowsBelow = 33; // a text area lower than this takes the small arrows
constexpr int kDropDownHeight = 20;   // a list no higher than this is a drop-down list
constexpr int kButtonPartWidth = 7;
constexpr int kButtonFaceHeight = 21;
constexpr int kFileButtonHeight = 18;
constexpr int kCharWidth = 7; // of a file box's text field
constexpr int kFileFieldPadding = 9;
constexpr int kFileButtonGap = 12;
constexpr int kDefaultFileChars = 20;
constexpr int kLabelInset = 2;
constexpr int kAreaTextInset = 3;
constexpr int kAreaTextRight = 18;
constexpr int kListTextLeft = 5;
constexpr int kListTextTop = 3;
constexpr int kListRowHeight = 15;
constexpr int kListRowTop = 2;
constexpr int kListSelectionHeight = 16;
constexpr int kCheckBoxMargin = 7; // the picture is this much smaller than the shorter side
constexpr double kCheckBoxInset = 4;
// An object box narrower than this shows nothing, and the picture needs the second size on both sides.
constexpr int kMinObjectWidth = 10;
constexpr int kMinObjectPictureSide = 15;
// The picture is cut when the box is smaller than its own size plus these margins.
constexpr CSize kObjectPictureRoom{28, 30};
constexpr CSize kObjectPictureCut{34, 36};
constexpr CSize kObjectPicture{26, 28};
constexpr CRect kObjectLabelInsets{10, 23, 10, 10}; // fixed pixels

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
        const int x = m_rect.right - Scaled(kScrollBarWidth);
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
    const int part = painter.Scaled(kButtonPartWidth);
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
    if (w < 2 || h < 2 || w < kMinObjectWidth * f)
        return;
    if (w >= kMinObjectPictureSide * f && h >= kMinObjectPictureSide * f && f > 0)
    {
        const int cutX = w < kObjectPictureRoom.cx * f ? kObjectPictureCut.cx - Nearest(w / f) : 0;
        const int cutY = h < kObjectPictureRoom.cy * f ? kObjectPictureCut.cy - Nearest(h / f) : 0;
        if (cutX < kObjectPicture.cx && cutY < kObjectPicture.cy)
        {
            const CRect part(0, 0, kObjectPicture.cx - std::max(cutX, 0), kObjectPicture.cy - std::max(cutY, 0));
            painter.DrawBitmap(IDB_FORM_OBJECT, rect.TopLeft() + CSize(painter.Unit(), painter.Unit()),
                               CSize(painter.Scaled(part.Width()), painter.Scaled(part.Height())), part);
        }
    }
    painter.DrawSunkenFrame();
    const CString label = tag.GetSrcFileName();
    if (!label.IsEmpty())
        painter.DrawLabel(label,
                          CRect(rect.left + kObjectLabelInsets.left, rect.top + kObjectLabelInsets.top,
                                rect.right - kObjectLabelInsets.right, rect.bottom - kObjectLabelInsets.bottom),
                          DT_WORDBREAK | DT_EDITCONTROL, kLabelColor, kControlFontHeight);
}

void DrawPushButton(CControlPainter& painter, const CHtmlExtendTag& tag)
{
    const CRect& rect = painter.Rect();
    DrawButtonFace(painter, rect.left, painter.Scaled(kButtonFaceHeight));
    CString label;
    if (const std::optional<CString> value = AttributeValue(tag, L"value"))
        label = *value;
    else if (tag.GetKind() == HtmlControlKind::Reset)
        label = LoadText(IDS_FORM_RESET);
    else if (tag.GetKind() == HtmlControlKind::Submit)
        label = LoadText(IDS_FORM_SUBMIT);
    if (label.IsEmpty())
        return;
    painter.DrawLabel(
        label,
        CRect(rect.left + painter.Scaled(kLabelInset), rect.top, rect.right - painter.Scaled(kLabelInset), rect.bottom),
        DT_SINGLELINE | DT_VCENTER | AlignButton(tag), tag.textColor, painter.Scaled(kControlFontHeight));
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
    const int side = std::min(w, h) - painter.Scaled(kCheckBoxMargin);
    const double edge = kCheckBoxInset * painter.Scale();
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
    painter.DrawLabel(
        *value,
        CRect(rect.left + painter.Scaled(kLabelInset), rect.top, rect.right - painter.Scaled(kLabelInset), rect.bottom),
        DT_SINGLELINE | DT_VCENTER | AlignTextOrArea(tag), tag.textColor, painter.Scaled(kControlFontHeight));
}

void DrawFileBox(CControlPainter& painter, const CHtmlExtendTag& tag)
{
    const CRect& rect = painter.Rect();
    int size = ParseInt(AttributeValue(tag, L"size").value_or(CString()));
    // A negative size takes the usual width too, or the field would be drawn with a negative width.
    if (size <= 0)
        size = kDefaultFileChars;
    painter.DrawBorder(CRect(rect.left, rect.top,
                             rect.left + painter.Scaled(double(kCharWidth) * size + kFileFieldPadding), rect.bottom));
    const int x0 = rect.left + painter.Scaled(double(kCharWidth) * size + kFileButtonGap);
    DrawButtonFace(painter, x0, painter.Scaled(kFileButtonHeight));
    painter.DrawLabel(
        LoadText(IDS_FORM_BROWSE),
        CRect(x0 + painter.Scaled(kLabelInset), rect.top, rect.right - painter.Scaled(kLabelInset), rect.bottom),
        DT_SINGLELINE | DT_VCENTER | DT_CENTER, kBlack, painter.Scaled(kControlFontHeight));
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
    // Both pictures take the placeholder's size, inside the sunken frame of an image input's own 28 by 30 pixels;
    // the broken picture, shared with picture frames, is drawn larger there.
    const CPoint corner = rect.TopLeft() + CSize(painter.Unit(), painter.Unit());
    painter.DrawBitmap(hasSource ? IDB_BROKEN_PICTURE : IDB_FORM_OBJECT, corner,
                       CSize(painter.Scaled(kObjectPicture.cx), painter.Scaled(kObjectPicture.cy)));
    painter.DrawSunkenFrame();
}

void DrawTextArea(CControlPainter& painter, const CHtmlExtendTag& tag)
{
    const CRect& rect = painter.Rect();
    painter.DrawBorder(rect);
    painter.DrawScrollTrack();
    const int arrowX = rect.right - painter.Scaled(kArrowWidth);
    if (kSmallArrowsBelow * painter.Scale() > rect.Height())
    {
        painter.DrawBitmap(IDB_FORM_SMALL_ARROW_UP, CPoint(arrowX, rect.top + painter.Scaled(kArrowInset)));
        painter.DrawBitmap(IDB_FORM_SMALL_ARROW_DOWN, CPoint(arrowX, rect.bottom - painter.Scaled(kSmallArrowHeight)));
    }
    else
    {
        painter.DrawBitmap(IDB_FORM_ARROW_UP, CPoint(arrowX, rect.top + painter.Scaled(kArrowInset)));
        painter.DrawBitmap(IDB_FORM_ARROW_DOWN, CPoint(arrowX, rect.bottom - painter.Scaled(kArrowHeight)));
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
                      CRect(rect.left + painter.Scaled(kAreaTextInset), rect.top + painter.Scaled(kAreaTextInset),
                            rect.right - painter.Scaled(kAreaTextRight), rect.bottom),
                      DT_WORDBREAK | DT_EDITCONTROL | AlignTextOrArea(tag), tag.textColor,
                      painter.Scaled(kControlFontHeight));
}

void DrawSelectList(CControlPainter& painter, const CHtmlExtendTag& tag)
{
    const CRect& rect = painter.Rect();
    const double f = painter.Scale();
    painter.DrawBorder(rect);
    painter.DrawScrollTrack();
    const int arrowX = rect.right - painter.Scaled(kArrowWidth);
    if (rect.Height() <= kDropDownHeight * f)
        painter.DrawBitmap(IDB_FORM_ARROW_DOWN, CPoint(arrowX, rect.top + painter.Scaled(kArrowInset)));
    else
    {
        painter.DrawBitmap(IDB_FORM_ARROW_UP, CPoint(arrowX, rect.top + painter.Scaled(kArrowInset)));
        painter.DrawBitmap(IDB_FORM_ARROW_DOWN, CPoint(arrowX, rect.bottom - painter.Scaled(kListArrowBottom)));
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
    CFont font(CControlPainter::ControlFont(painter.Scaled(kControlFontHeight)));
    const CScopedSelect selectFont(dc, font.GetSafeHandle());
    const CScopedBkMode mode(dc, TRANSPARENT);
    const int textX = rect.left + painter.Scaled(kListTextLeft);
    if (rows == 1)
    {
        const CScopedTextColor color(dc, tag.textColor);
        dc.TextOut(textX, rect.top + painter.Scaled(kListTextTop), texts[first]);
        return;
    }
    for (int row = 0; row < rows && first + row < count; ++row)
    {
        const int option = first + row;
        const int rowTop = rect.top + painter.Scaled(kListRowTop + double(kListRowHeight) * row);
        if (selected[option])
        {
            CPen pen(PS_SOLID, painter.Unit(), kSelectionColor);
            CBrush brush(kSelectionColor);
            const CScopedSelect selectPen(dc, pen.GetSafeHandle());
            const CScopedSelect selectBrush(dc, brush.GetSafeHandle());
            dc.Rectangle(rect.left + painter.Scaled(kListRowTop), rowTop, rect.right - painter.Scaled(kScrollBarWidth),
                         rowTop + painter.Scaled(kListSelectionHeight));
        }
        const CScopedTextColor color(dc, selected[option] ? kWhite : tag.textColor);
        dc.TextOut(textX, rect.top + painter.Scaled(kListTextTop + double(kListRowHeight) * row), texts[option]);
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
