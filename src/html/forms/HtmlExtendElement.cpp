#include "html/forms/HtmlExtendElement.h"

#include "control/TavoXCtrl.h"
#include "document/ControlOptions.h"
#include "document/EditorState.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/Module.h"
#include "html/css/CssRules.h"
#include "html/css/CssValues.h"
#include "html/forms/HtmlExtendTag.h"
#include "html/reader/HtmlDoc.h"
#include "html/tree/HtmlExport.h"
#include "html/tree/HtmlMemFile.h"
#include "html/tree/HtmlUnits.h"
#include "imaging/codecs/Picture.h"
#include "imaging/store/PictureLoading.h"
#include "imaging/store/PictureStore.h"
#include "imaging/tools/DibDrawing.h"
#include "layout/flow/Relayout.h"
#include "layout/measure/TextMeasure.h"
#include "model/format/StyleSheet.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "net/Urls.h"
#include "resources/ids/FormsIds.h"

namespace
{
constexpr int kUnset = CHtmlExtendElement::kUnset;
constexpr int kControlFontSize = 13;
constexpr CSize kMissingPicture{28, 30};

bool IsEmbeddedObject(std::wstring_view name)
{
    return name == L"applet" || name == L"embed" || name == L"iframe" || name == L"object";
}

// A length of a style or a class: minus a rounded percentage, or whole pixels.
std::optional<int> ReadCssSize(std::wstring_view text)
{
    const CssLength length = ParseCssLengthUnit(text);
    if (!length.hasNumber)
        return std::nullopt;
    if (length.unit == CssLengthUnit::Percent)
        return -static_cast<int>(std::lround(length.value));
    return static_cast<int>(std::lround(CssUnitToTwips(length.value, length.unit) / double(kTwipsPerHtmlPixel)));
}

int MeasureLabel(CTavoWordDoc& document, std::wstring_view text)
{
    return text.empty() ? 0 : MeasureStringWidth(document, text, FontChoice{.fontId = 0, .size = kControlFontSize});
}

// The visible part of a control's style.
struct ControlStyle
{
    int width = kUnset;
    int height = kUnset;
    int visible = kUnset;
    int textColor = kUnset;
    int borderStyle = kUnset;
    int borderWidth = kUnset;
    int borderColor = kUnset;
    int align = kUnset;
};

void ReadBorder(const CString& value, ControlStyle& style)
{
    const BorderWords border = ReadBorderWords(value);
    if (border.none)
    {
        style.borderStyle = 0;
        style.borderWidth = 0;
        style.borderColor = kUnset;
        return;
    }
    style.borderStyle = border.style.value_or(style.borderStyle);
    style.borderWidth = border.width.value_or(style.borderWidth);
    if (border.color)
        style.borderColor = *border.color == kNoColor ? kUnset : static_cast<int>(*border.color);
}

ControlStyle ReadStyleAttribute(const CString& text)
{
    ControlStyle style;
    for (const CString& declaration : Split(text, L';'))
    {
        const int colon = declaration.Find(L':');
        if (colon < 0)
            continue;
        const CString property(Trimmed(declaration.Left(colon)));
        const CString value(Trimmed(declaration.Mid(colon + 1)));
        if (EqualsNoCase(property, L"width"))
            style.width = ReadCssSize(value).value_or(style.width);
        else if (EqualsNoCase(property, L"height"))
            style.height = ReadCssSize(value).value_or(style.height);
        else if (EqualsNoCase(property, L"display"))
            style.visible = EqualsNoCase(value, L"none") ? 0 : 1;
        else if (EqualsNoCase(property, L"color"))
        {
            const COLORREF color = ParseHtmlColor(value.c_str());
            style.textColor = color == kNoColor ? kUnset : static_cast<int>(color);
        }
        else if (EqualsNoCase(property, L"border"))
            ReadBorder(value, style);
        else if (EqualsNoCase(property, L"text-align"))
            style.align = ParseAlign(value.c_str(), 0);
    }
    return style;
}

// The picture of an image input, put in the document's store; 0 when it cannot be loaded.
int LoadInputPicture(CTavoWordDoc& document, const CString& source, CSize& size)
{
    CPictureRequest request;
    request.path = ComposeUrl(document.GetBaseUrl(), source);
    request.sourceKind =
        StartsWithNoCase(request.path, L"http://") ? PictureSourceKind::Http : PictureSourceKind::LocalFile;
    CDecodedPicture picture = LoadPicture(request);
    if (!picture)
        return 0;
    CSize loaded = GetDecodedPictureSize(picture.Get());
    // A metafile holds a handle, which no file can keep: the store takes its bitmap.
    if (GetMetafileDescriptor(picture.Get()))
    {
        CDecodedPicture bitmap = RenderPictureToDib(picture.Get(), loaded, 24);
        if (!bitmap)
            return 0;
        picture = std::move(bitmap);
    }
    const int id = document.GetPictures().AddPicture(std::move(picture));
    if (CPictureEntry* entry = id > 0 ? document.GetPictures().FindById(id) : nullptr)
    {
        entry->AddUse(PictureUse::Cache);
        entry->AddUse(PictureUse::Document);
        size = loaded;
    }
    return id;
}
} // namespace

CHtmlExtendElement::CHtmlExtendElement(HtmlTagId tag)
    : CHtmlElement(HtmlElementKind::ExtendTag), m_tagId(tag), m_tagName(GetHtmlTagName(tag))
{
    formTag = GetHtmlContentKind(tag) == HtmlContentKind::RawTagWithEnd;
    const CSize initial = InitialSize();
    width = initial.cx;
    height = initial.cy;
}

CSize CHtmlExtendElement::InitialSize() const
{
    if (m_tagName == L"applet" || m_tagName == L"object")
        return {100, 50};
    if (m_tagName == L"embed")
        return {16, 16};
    if (m_tagName == L"iframe")
        return {300, 150};
    return {1, 1};
}

void CHtmlExtendElement::SetRawAttributes(std::wstring_view source)
{
    enum class State
    {
        Name,
        AfterName,
        Value,
    };
    constexpr std::wstring_view kWhiteSpace = L"\r\n\t ";
    std::wstring_view text = source;
    const auto trimLeft = [&] {
        const size_t start = text.find_first_not_of(kWhiteSpace);
        text = start == std::wstring_view::npos ? std::wstring_view() : text.substr(start);
    };
    State state = State::Name;
    CString pendingName;
    const auto append = [this](const CString& name, const CString& value) {
        attributeNames.push_back(name);
        attributeValues.push_back(value);
    };

    trimLeft();
    while (!text.empty())
    {
        if (state == State::AfterName && text.front() == L'=')
        {
            text.remove_prefix(1);
            state = State::Value;
            trimLeft();
            continue;
        }
        if (state == State::Value)
        {
            const wchar_t quote = text.front();
            if (quote == L'"' || quote == L'\'')
            {
                const size_t close = text.find(quote, 1);
                if (close == std::wstring_view::npos)
                {
                    append(pendingName, CString(Trimmed(text.substr(1), L" \t\r\n")));
                    text = {};
                }
                else
                {
                    append(pendingName, CString(text.substr(1, close - 1)));
                    // Whatever sticks to the closing quote is dropped.
                    const size_t next = text.find_first_of(kWhiteSpace, close + 1);
                    text = next == std::wstring_view::npos ? std::wstring_view() : text.substr(next);
                }
            }
            else
            {
                const size_t end = std::min(text.find_first_of(kWhiteSpace), text.size());
                append(pendingName, CString(text.substr(0, end)));
                text.remove_prefix(end);
            }
            state = State::Name;
            trimLeft();
            continue;
        }
        if (state == State::AfterName)
            append(pendingName, CString());
        const size_t blank = text.find_first_of(kWhiteSpace);
        const size_t equals = text.find(L'=');
        if (blank != std::wstring_view::npos && (equals == std::wstring_view::npos || blank < equals))
        {
            pendingName = CString(text.substr(0, blank));
            text.remove_prefix(blank);
            state = State::AfterName;
        }
        else if (equals != std::wstring_view::npos)
        {
            pendingName = CString(text.substr(0, equals));
            text.remove_prefix(equals + 1);
            state = State::Value;
        }
        else
        {
            append(CString(text), CString());
            text = {};
            state = State::Name;
        }
        trimLeft();
    }
    if (state != State::Name)
        append(pendingName, CString());

    if (!IsEmbeddedObject(m_tagName))
        return;
    for (size_t index = 0; index < attributeNames.size(); ++index)
    {
        const CString& name = attributeNames[index];
        const CString& value = attributeValues[index];
        if (name.IsEmpty() || value.IsEmpty())
            continue;
        if (EqualsNoCase(name, L"width"))
            width = ParseHtmlLength(value.c_str(), width);
        else if (EqualsNoCase(name, L"height"))
            height = ParseHtmlLength(value.c_str(), height);
    }
}

CString CHtmlExtendElement::GetAttrValue(int index) const
{
    if (index < 0 || index >= static_cast<int>(attributeValues.size()))
        return {};
    CString value = attributeValues[index];
    return value.Trim(L"\"");
}

int CHtmlExtendElement::FindAttr(std::wstring_view name) const
{
    for (size_t index = 0; index < attributeNames.size(); ++index)
    {
        if (EqualsNoCase(attributeNames[index], name))
            return static_cast<int>(index);
    }
    return -1;
}

void CHtmlExtendElement::ApplyClassStyle(CTavoWordDoc* document, CHtmlDoc* html)
{
    const CCssRule* rule = html && html->FindCssRules() ? html->FindCssRules()->GetAt(styleEntry) : nullptr;
    if (!rule || !document)
        return;
    if (const CStyle* style = document->GetStyles().FindById(rule->styleId))
    {
        const CMaskedCharFormat& chars = style->charFormat;
        const CMaskedParaFormat& paragraph = style->paraFormat;
        if (chars.mask.HasAny(CharFormatMask::TextColor) && classColor == kUnset)
            classColor = static_cast<int>(chars.textColor);
        if (paragraph.mask.HasAny(ParaFormatMask::Alignment) && classAlign == kUnset)
            classAlign = static_cast<int>(paragraph.alignment) & 0xF;
        if (paragraph.mask.HasAny(ParaFormatMask::BorderStyle))
            classBorderStyle = paragraph.borderStyle;
        if (paragraph.mask.HasAny(ParaFormatMask::BorderWidth))
            classBorderWidth = paragraph.borderWidth;
        if (paragraph.mask.HasAny(ParaFormatMask::BorderColor))
            classBorderColor = static_cast<int>(paragraph.borderColor);
    }
    if (const CString& text = rule->GetText(CssLayoutText::Width); !text.IsEmpty())
        classWidth = ReadCssSize(text).value_or(classWidth);
    if (const CString& text = rule->GetText(CssLayoutText::Height); !text.IsEmpty())
        classHeight = ReadCssSize(text).value_or(classHeight);
    if (EqualsNoCase(rule->GetText(CssLayoutText::Display), L"none"))
        hidden = 1;
}

bool CHtmlExtendElement::ImportIntoDocument(CTavoWordDoc* document, CFrame* target)
{
    if (!target || !document)
        return false;
    if (g_bPastingHtml && (m_tagName == L"script" || m_tagName == L"form"))
        return false;
    if (m_tagName == L"script" && GetAttrValue(FindAttr(L"src")).Contains(kDummyAreaScript))
        return false;
    CCmdEngine& engine = document->GetEngine();
    CCaret& caret = engine.GetCaret();
    CLine* caretLine = caret.GetLine();
    if (!caret.IsActive() || !caretLine)
        return false;

    // The style attribute, then the class.
    ControlStyle style;
    if (const int index = FindAttr(L"style"); index >= 0 && !GetAttrValue(index).IsEmpty())
        style = ReadStyleAttribute(GetAttrValue(index));
    const auto takeClass = [](int& value, int classValue) {
        if (value == kUnset)
            value = classValue;
    };
    takeClass(style.width, classWidth);
    takeClass(style.height, classHeight);
    takeClass(style.textColor, classColor);
    takeClass(style.align, classAlign);
    takeClass(style.borderStyle, classBorderStyle);
    takeClass(style.borderWidth, classBorderWidth);
    takeClass(style.borderColor, classBorderColor);
    if (style.visible == kUnset && hidden)
        style.visible = 0;

    CSize size(width, height);
    CSize pictureSize = kMissingPicture;
    int pictureId = 0;
    const CString type = ToLower(GetAttrValue(FindAttr(L"type")));
    const bool isImageInput = m_tagName == L"input" && type == L"image";
    const auto number = [this](std::wstring_view name, int fallback) {
        const int index = FindAttr(name);
        const int value = index < 0 ? 0 : ParseInt(GetAttrValue(index));
        return value == 0 ? fallback : value;
    };
    if (style.visible == 0)
        size = CSize();
    else if (m_tagName == L"input")
    {
        if (type == L"button" || type == L"reset" || type == L"submit")
        {
            CString label;
            if (const int value = FindAttr(L"value"); value >= 0)
                label = GetAttrValue(value);
            else if (type == L"reset")
                label = LoadText(IDS_FORM_RESET);
            else if (type == L"submit")
                label = LoadText(IDS_FORM_SUBMIT);
            const int labelWidth = MeasureLabel(*document, label);
            const int buttonWidth = labelWidth == 0   ? 14
                                    : labelWidth < 16 ? labelWidth + 7
                                                      : static_cast<int>(1.5 * labelWidth + 0.5) - 1;
            size = CSize(buttonWidth, 22);
        }
        else if (type == L"checkbox" || type == L"radio")
            size = CSize(20, 20);
        else if (type == L"file")
        {
            const int labelWidth = MeasureLabel(*document, LoadText(IDS_FORM_BROWSE));
            size = CSize(7 * number(L"size", 20) + static_cast<int>(1.5 * labelWidth + 0.5) + 11, 18);
        }
        else if (type == L"hidden")
            size = CSize();
        else if (isImageInput)
        {
            if (const int source = FindAttr(L"src"); source >= 0)
                pictureId = LoadInputPicture(*document, GetAttrValue(source), pictureSize);
            size = pictureId > 0 ? pictureSize : kMissingPicture;
        }
        else
            size = CSize(7 * number(L"size", 20) + 11, 20);
    }
    else if (m_tagName == L"select")
    {
        const int rows = std::max(number(L"size", 1), 1);
        int widest = 0;
        for (const SelectOption& option : ReadSelectOptions(content))
            widest = std::max(widest, MeasureLabel(*document, option.text));
        size = CSize(26 + widest, 15 * rows + 5);
    }
    else if (m_tagName == L"textarea")
    {
        const int cols = FindAttr(L"cols") < 0 || number(L"cols", 0) < 1 ? 20 : number(L"cols", 20);
        const int rows = FindAttr(L"rows") < 0 || number(L"rows", 0) < 1 ? 2 : number(L"rows", 2);
        size = CSize(7 * cols + 20, 15 * rows + 3);
    }

    const CSize specified(style.width != kUnset ? style.width : size.cx,
                          style.height != kUnset ? style.height : size.cy);
    if (style.visible != 0)
    {
        if (style.width != kUnset)
            size.cx = style.width;
        if (style.height != kUnset)
            size.cy = style.height;
        // The proportions of the picture decide the side that the style leaves out.
        if (isImageInput && (style.width != kUnset) != (style.height != kUnset))
        {
            if (style.width != kUnset && pictureSize.cx > 0)
                size.cy = MulDiv(style.width, pictureSize.cy, pictureSize.cx);
            else if (style.height != kUnset && pictureSize.cy > 0)
                size.cx = MulDiv(style.height, pictureSize.cx, pictureSize.cy);
        }
        const auto resolve = [](int value, int extent) {
            return value < 0 ? TwipsToPixels(static_cast<int>(0.5 + double(extent) * -value / 100)) : value;
        };
        size = CSize(resolve(size.cx, target->GetWidth()), resolve(size.cy, target->GetHeight()));
    }

    auto tag = std::make_unique<CHtmlExtendTag>();
    tag->SetTagName(m_tagName.c_str());
    std::vector<HtmlTagAttribute> attributes;
    for (size_t index = 0; index < attributeNames.size(); ++index)
        attributes.push_back({attributeNames[index], attributeValues[index]});
    tag->SetAttributes(std::move(attributes));
    tag->SetContent(content.c_str());
    tag->SetFlags(formTag ? (endTag ? kExtendTagForm | kExtendTagEnd : kExtendTagForm) : 0);
    tag->SetDocument(document);
    tag->SetPictureId(pictureId);
    if (style.textColor != kUnset)
        tag->textColor = static_cast<COLORREF>(style.textColor);
    if (style.borderColor != kUnset)
        tag->borderColor = static_cast<COLORREF>(style.borderColor);
    if (style.borderStyle != kUnset)
        tag->borderStyle = style.borderStyle;
    if (style.borderWidth != kUnset)
        tag->borderWidth = style.borderWidth;
    if (style.align != kUnset)
        tag->textAlign = style.align;

    CPage* page = caretLine->GetPage();
    if (!page)
        return false;
    std::unique_ptr<CFrame> frame = engine.CreateHtmlTagFrame(*page, size, std::move(tag));
    if (!frame)
        return false;
    frame->SetHtmlSize(specified);
    engine.InsertAnchoredFrame(*caretLine, caret.GetOffset(), std::move(frame));
    RelayoutFromLine(*document, caretLine);
    return true;
}

void CHtmlExtendElement::FillFromTag(const CHtmlExtendTag& tag, CSize pixels)
{
    attributeNames.clear();
    attributeValues.clear();
    for (const HtmlTagAttribute& attribute : tag.GetAttributes())
    {
        attributeNames.push_back(attribute.name);
        attributeValues.push_back(attribute.value);
    }
    content = tag.GetContent().value_or(CString());
    endTag = tag.IsEndTag();
    // A name that the user gave and the tag table lacks is written as it was kept.
    if (!IsKnownHtmlTag(m_tagId))
        m_tagName = tag.GetTagName().value_or(CString());
    width = pixels.cx;
    height = pixels.cy;
}

CString CHtmlExtendElement::BuildAttributeText(CTavoWordDoc* /*document*/) const
{
    CString text;
    bool widthWritten = false;
    bool heightWritten = false;
    for (size_t index = 0; index < attributeNames.size(); ++index)
    {
        const CString& name = attributeNames[index];
        const CString value = GetAttrValue(static_cast<int>(index));
        text += L" " + name;
        if (!value.IsEmpty())
            text += L"=" + (value.Contains(L'"') ? QuoteValueSingle(value) : QuoteValue(value));
        widthWritten = widthWritten || EqualsNoCase(name, L"width");
        heightWritten = heightWritten || EqualsNoCase(name, L"height");
    }
    if (formTag || !IsEmbeddedObject(m_tagName))
        return text;
    const CSize initial = InitialSize();
    if (!widthWritten && width != initial.cx)
        text.AppendFormat(L" width=%d", width);
    if (!heightWritten && height != initial.cy)
        text.AppendFormat(L" height=%d", height);
    return text;
}

void CHtmlExtendElement::WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* /*html*/, int /*reserved*/)
{
    const CString attributes = BuildAttributeText(document);
    if (!IsKnownHtmlTag(m_tagId))
    {
        if (!m_tagName.IsEmpty())
            out.WriteString(L"\r\n<" + m_tagName + attributes + L">" + content + L"</" + m_tagName + L">");
        return;
    }
    if (formTag)
    {
        if (endTag)
            WriteClosingStartTag(out, m_tagId, attributes);
        else
            WriteStartTag(out, m_tagId, attributes);
        return;
    }
    const CString name = CString::Formatted(L"skriv_dummy_area_%03d", g_dummyAreaCounter);
    const CTavoXCtrl* control = document ? document->GetControl() : nullptr;
    const bool wrapped = control && document->GetCustomerCode() == CustomerCode::Edition11 &&
                         !control->GetOptions().externalScriptAddress.IsEmpty() &&
                         (m_tagName == L"applet" || m_tagName == L"embed" || m_tagName == L"object");
    if (wrapped)
        out.WriteString(L"\r\n<textarea id=" + name + L" style=\"display:none\">\r\n");
    WriteStartTag(out, m_tagId, attributes);
    if (!content.IsEmpty())
        out.WriteString(content);
    WriteEndTag(out, m_tagId);
    if (wrapped)
    {
        out.WriteString(L"\r\n</textarea>\r\n<script language=\"javascript\" type=\"text/javascript\">"
                        L"write_skriv_dummy_area(\"" +
                        name + L"\");</script>\r\n");
        ++g_dummyAreaCounter;
    }
}

bool COptionElement::AddChild(std::unique_ptr<CHtmlElement>& child)
{
    if (!child || !child->IsKind(HtmlElementKind::TextRun))
        return false;
    return CHtmlElement::AddChild(child);
}
