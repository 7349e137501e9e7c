// The number above or below the text of a page. Lengths are device units.

#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"
#include "layout/measure/TextMeasure.h"
#include "layout/render/DrawContext.h"
#include "model/font/SystemFontList.h"
#include "model/page/Page.h"
#include "model/page/PageNumbering.h"
#include "model/util/DrawUtilities.h"

namespace
{
constexpr int kBoxLeading = 40; // twips
constexpr int kMinHeight = 4;
constexpr int kShadowStepPercent = 6;

int GetFontSize(const CPageNumberEntry& entry)
{
    return entry.fontSize > 0 ? std::min(entry.fontSize, UINT16_MAX) : kDefaultFontSize;
}

FontChoice GetFontOf(const CCharFormat& format)
{
    return {format.wideFont, format.wideSize / kTwipsPerPoint, format.attributes};
}

// Its size is the height on the device, counted as points.
CCharFormat MakeNumberFormat(CTavoWordDoc& document, const CPageNumberEntry& entry, const CDrawContext& context)
{
    const int height = std::max(context.LengthToDeviceY(GetFontSize(entry)), kMinHeight);
    CCharFormat format;
    format.SetFont(document.GetFonts().AddFont(entry.fontFace.IsEmpty() ? GetEditorOptions().GetDefaultFaceName()
                                                                        : entry.fontFace));
    format.SetSize(std::min(height, UINT16_MAX / kTwipsPerPoint) * kTwipsPerPoint);
    format.attributes = entry.fontStyle;
    format.textColor = entry.textColor;
    format.backColor = entry.backColor;
    format.UseBackColor(entry.backColor != kWhite);
    if (format.Has(CharAttr::Reverse))
        format.ReverseColours();
    if (!format.HasBackColor())
        format.backColor = document.GetBackgroundColor() != kNoColor ? document.GetBackgroundColor() : kWhite;
    return format;
}

// Underline and strike-through are drawn as lines of their own.
LOGFONTW MakeLogFont(const CTavoWordDoc& document, const FontChoice& font)
{
    const CSystemFontList& installed = GetSystemFontList();
    // By the face that shows the document's face: a page number in a face missing here is drawn in a face of its
    // kind, as the text around it is, and not in the list's first face.
    LOGFONTW logFont = installed.GetAt(installed.IndexOfName(document.GetFonts().GetShownFace(font.fontId))).logFont;
    FillLogFont(logFont, {font.size, font.attributes.Without(CharAttr::Underline | CharAttr::StrikeThrough)});
    return logFont;
}

// Left, Center or Right.
PageNumberHorizontal ResolveSide(PageNumberHorizontal side, const CPageNumbering& numbering, int pageNumber)
{
    using enum PageNumberHorizontal;
    if (side != Outside && side != Inside)
        return side;
    const bool isLeftHand = numbering.HasOddAndEvenPages() ? !numbering.MatchesParity(pageNumber) : pageNumber % 2 == 0;
    return isLeftHand == (side == Outside) ? Left : Right;
}

CRect GetNumberBox(const CPage& page, const CPageNumbering& numbering, const CDrawContext& context, CRect area,
                   int width)
{
    const CPageNumberEntry& entry = *numbering.FindEntryForPage(page.GetNumber());
    const CRect margins = page.GetColumns().GetMargins();
    area.DeflateRect(context.LengthToDeviceX(margins.left), context.LengthToDeviceY(margins.top),
                     context.LengthToDeviceX(margins.right), context.LengthToDeviceY(margins.bottom));

    const int height = std::max(context.LengthToDeviceY(GetFontSize(entry) + kBoxLeading), kMinHeight);
    const int distance = context.LengthToDeviceY(entry.bodyDistance);
    const int top =
        entry.vertical == PageNumberVertical::Bottom ? area.bottom + distance : area.top - distance - height;

    const PageNumberHorizontal side = ResolveSide(entry.horizontal, numbering, page.GetNumber());
    const int left = side == PageNumberHorizontal::Left    ? area.left
                     : side == PageNumberHorizontal::Right ? area.right - width
                                                           : area.left + area.Width() / 2 - width / 2;
    return {CPoint(left, top), CSize(width, height)};
}

// Where copies in the text colour stand behind a text that is drawn in the background colour.
std::vector<CSize> GetReliefOffsets(const CCharFormat& format)
{
    if (format.Has(CharAttr::Outline))
        return {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    // Emboss and engrave may be set together: then both copies stand behind the text.
    std::vector<CSize> offsets;
    if (format.Has(CharAttr::Emboss))
        offsets.emplace_back(1, 0);
    if (format.Has(CharAttr::Engrave))
        offsets.emplace_back(-1, 0);
    return offsets;
}

void DrawDecoratedText(CDC& dc, CTavoWordDoc& document, const CCharFormat& format, std::wstring_view text,
                       CPoint origin, int width)
{
    const int height = GetFontOf(format).size / (format.attributes.HasAny(CharAttr::Script) ? 2 : 1);
    const auto drawRule = [&](int y) {
        DrawPenLine(dc, origin + CSize(0, y), origin + CSize(width, y), 1, format.textColor);
    };
    const auto drawText = [&](CSize offset, COLORREF color) {
        dc.SetTextColor(color);
        TextOutSpaced(dc, document, format, text, origin + offset);
    };

    if (format.Has(CharAttr::StrikeThrough))
        drawRule(height / 2);
    if (format.Has(CharAttr::Underline))
        DrawUnderline(dc, origin + CSize(0, height), width, false, format.underlineShape, height, format.textColor);
    if (format.Has(CharAttr::Shadow))
    {
        const int distance = MulDiv(height, kShadowStepPercent * (format.GetShadowDistance() + 1), 100);
        drawText({distance, distance}, kLightGray);
    }
    const std::vector<CSize> relief = GetReliefOffsets(format);
    for (const CSize offset : relief)
        drawText(offset, format.textColor);
    drawText({}, relief.empty() ? format.textColor : format.backColor);
}
} // namespace

void CPage::DrawPageNumber(CDC& dc, CTavoWordDoc& document, const CDrawContext& context, const CRect& paperRect) const
{
    const CPageNumbering& numbering = document.GetPageNumbering();
    const CPageNumberEntry* entry = numbering.FindEntryForPage(m_number);
    if (document.IsWebLayout() || !entry || !entry->IsShown())
        return;
    const CString text = entry->FormatText(document, document.GetDisplayPageNumber(m_number), entry->separator == L"-");
    if (text.IsEmpty())
        return;

    const CCharFormat format = MakeNumberFormat(document, *entry, context);
    const int width = std::max(MeasureStringWidth(document, text, GetFontOf(format)), 0);
    const CRect box = GetNumberBox(*this, numbering, context, paperRect, width).Inflated(1, 1);
    const CFont font(MakeLogFont(document, GetFontOf(format)));
    CBitmapDC buffer(dc.GetAttribDC(), box.Size());
    if (!font || !buffer.IsValid())
        return;

    const CScopedSelect selected(buffer, font);
    buffer.SetBkMode(TRANSPARENT);
    buffer.FillSolidRect(CRect(CPoint(), box.Size()), format.backColor);
    // A superscript number stands at the top of its box too: raised by its height it would lie above the box's
    // bitmap and not show at all.
    DrawDecoratedText(buffer, document, format, text, {1, 1}, width);
    dc.BitBlt(CRect(box.TopLeft(), box.Size() - CSize(1, 1)), buffer, {});
}

void TextOutSpaced(CDC& dc, CTavoWordDoc& document, const CCharFormat& format, std::wstring_view text, CPoint origin)
{
    if (format.letterSpacing == 0)
    {
        dc.TextOut(origin.x, origin.y, text);
        return;
    }
    for (const wchar_t& code : text)
    {
        const std::wstring_view character(&code, 1);
        dc.TextOut(origin.x, origin.y, character);
        const int width = MeasureStringWidth(document, character, GetFontOf(format));
        origin.x += width + format.letterSpacing * width / 100;
    }
}
