#include "html/vml/VmlGroup.h"

#include "html/reader/HtmlDoc.h"
#include "html/tree/HtmlExport.h"
#include "html/tree/HtmlMemFile.h"
#include "html/tree/HtmlUnits.h"
#include "model/frame/Frame.h"

namespace
{
// The t:ra words, by wrap mode.
constexpr std::wstring_view kWrapWords[] = {L"no", L"part", L"full"};
} // namespace

CVmlGroupScope::CVmlGroupScope(CVmlGroupElement& group) : m_previous(g_vmlGroupTop)
{
    group.next = g_vmlGroupTop;
    g_vmlGroupTop = &group;
}

CVmlGroupScope::~CVmlGroupScope()
{
    g_vmlGroupTop = m_previous;
}

CssCoordSpace CVmlGroupElement::GetCoordSpace() const
{
    return {.originX = coordOrigin.x,
            .originY = coordOrigin.y,
            .coordWidth = coordSize.cx,
            .coordHeight = coordSize.cy,
            .left = rect.left == -1 ? 0 : static_cast<int>(rect.left),
            .top = rect.top == -1 ? 0 : static_cast<int>(rect.top),
            .width = width,
            .height = height};
}

void CVmlGroupElement::SetAttributes(const wchar_t* /*id*/, const wchar_t* coordOriginText,
                                     const wchar_t* coordSizeText, const wchar_t* style, const wchar_t* anchor,
                                     const wchar_t* ra)
{
    if (anchor)
        isInline = std::wstring_view(anchor) == L"on";
    if (ra)
    {
        for (size_t mode = 0; mode < std::size(kWrapWords); ++mode)
        {
            if (std::wstring_view(ra) == kWrapWords[mode])
                wrapMode = static_cast<uint8_t>(mode);
        }
    }
    if (!style)
        return;

    rect = CRect(-1, -1, -1, -1);
    // The group that encloses this one; this one is pushed after its attributes are read.
    const CssCoordSpace outerSpace = g_vmlGroupTop ? g_vmlGroupTop->GetCoordSpace() : CssCoordSpace();
    const CssCoordSpace* outer = g_vmlGroupTop ? &outerSpace : nullptr;
    for (const CString& declaration : Split(style, L';'))
    {
        const int colon = declaration.Find(L':');
        if (colon < 0)
            continue;
        const CString name(Trimmed(declaration.Left(colon)));
        const CString value(Trimmed(declaration.Mid(colon + 1)));
        switch (const CssPropertyId property = FindCssProperty(name))
        {
        case CssPropertyId::Float:
            floatSide = EqualsNoCase(value, L"left") ? 1 : EqualsNoCase(value, L"right") ? 2 : 0;
            break;
        case CssPropertyId::Height: height = CssCoordToTwips(value, property, outer); break;
        case CssPropertyId::Left: rect.left = CssCoordToTwips(value, property, outer); break;
        case CssPropertyId::MarginLeft: marginLeft = CssCoordToTwips(value, property, outer); break;
        case CssPropertyId::MarginTop: marginTop = CssCoordToTwips(value, property, outer); break;
        case CssPropertyId::Position: position = ParseVmlPosition(value); break;
        case CssPropertyId::Top: rect.top = CssCoordToTwips(value, property, outer); break;
        case CssPropertyId::Underbasic: behindText = true; break;
        case CssPropertyId::VerticalAlign: verticalAlign = ParseHtmlLength(value.c_str(), 0); break;
        case CssPropertyId::Width: width = CssCoordToTwips(value, property, outer); break;
        case CssPropertyId::ZIndex: zIndex = ParseHtmlLength(value.c_str(), 0); break;
        default: break;
        }
    }

    const auto readPair = [](const wchar_t* text, int& first, int& second) {
        const std::vector<CString> items = Split(text, L',');
        first = items.size() > 0 ? ParseHtmlLength(items[0].c_str(), 0) : 0;
        second = items.size() > 1 ? ParseHtmlLength(items[1].c_str(), 0) : 0;
    };
    int originX = 0;
    int originY = 0;
    if (coordOriginText)
        readPair(coordOriginText, originX, originY);
    coordOrigin = CPoint(originX, originY);
    coordSize = CSize(1000, 1000);
    if (coordSizeText)
    {
        int coordWidth = 0;
        int coordHeight = 0;
        readPair(coordSizeText, coordWidth, coordHeight);
        coordSize = CSize(coordWidth, coordHeight);
    }
}

void CVmlGroupElement::FromFrame(CTavoWordDoc* /*document*/, CFrame* groupFrame, const POINT* origin)
{
    behindText = groupFrame->IsBehindText();
    verticalAlign = static_cast<int>(groupFrame->GetVerticalAlign());
    wrapMode = static_cast<uint8_t>(groupFrame->GetWrapMode());
    isInline = groupFrame->IsInline();
    zIndex = groupFrame->GetZIndex();
    frameId = groupFrame->GetId();
    if (origin)
    {
        nested = true;
        rect.left = groupFrame->GetRect().left - origin->x;
        rect.top = groupFrame->GetRect().top - origin->y;
    }
    else
    {
        rect.left = groupFrame->GetOffset().x;
        rect.top = groupFrame->GetOffset().y;
    }
    rect.right = rect.left + groupFrame->GetWidth();
    rect.bottom = rect.top + groupFrame->GetHeight();
    coordOrigin = CPoint();
    coordSize = rect.Size();
}

CString CVmlGroupElement::StyleText() const
{
    CString text;
    const int width = rect.Width();
    const int height = rect.Height();
    // A group that floats in any other way than without wrap is written at its place, as the plain form reads back;
    // its t:ra keeps the way of the flow. The relative form would be read back as line feeds in the text.
    if (!nested)
    {
        text = L"style=\"";
        if (isInline)
            text += L"position:static";
        else
            text.AppendFormat(L"position:absolute;margin-left:%d; margin-top:%d", rect.left / kTwipsPerHtmlPixel,
                              rect.top / kTwipsPerHtmlPixel);
        text.AppendFormat(L"; width:%d; height:%d", width / kTwipsPerHtmlPixel, height / kTwipsPerHtmlPixel);
    }
    else
        text.AppendFormat(L"style=\"position:absolute;left:%d;top:%d;width:%d;height:%d", rect.left, rect.top, width,
                          height);
    text.AppendFormat(L"; z-index:%d", zIndex);
    if (behindText)
        text += L"; underbasic:on";
    text += L"\"";
    text.AppendFormat(L" coordsize=\"%d,%d\"", coordSize.cx, coordSize.cy);
    const std::wstring_view wrap = wrapMode == 1 ? kWrapWords[1] : wrapMode == 2 ? kWrapWords[2] : kWrapWords[0];
    text += L" t:ra=";
    text += wrap;
    return text;
}

void CVmlGroupElement::WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int /*reserved*/)
{
    out.WriteString(L"\r\n\t");
    if (!nested)
        out.WriteString(L"<!--[if gte vml 1]>");
    WriteStartTag(out, HtmlTagId::VGroup, StyleText());
    for (int index = 0; index < GetChildCount(); ++index)
        GetChild(index)->WriteHtml(out, document, html, 0);
    WriteEndTag(out, HtmlTagId::VGroup);
    if (!nested)
        out.WriteString(L"<![endif]-->");
}
