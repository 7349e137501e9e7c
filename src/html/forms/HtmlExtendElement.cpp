#include "html/forms/HtmlExtendElement.h"

#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/ControlOptions.h"
#include "document/EditorState.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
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
        return CutToInt(-std::round(length.value));
    return CutToInt(std::round(CssUnitToTwips(length.value, length.unit) / double(kTwipsPerHtmlPixel)));
}

int MeasureLabel(CTavoWordDoc& document, std::wstring_view text)
{
    return text.empty() ? 0 : MeasureStringWidth(document, text, FontChoice{.fontId = 0, .size = kControlFontSize});
}

using ControlStyle = CHtmlExtendElement::ControlLook;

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
    std::optional<size_t> nextEquals; // in the source; its size when there is none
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
                    append(pendingName, CString(text.substr(1)).TrimRight(L" \t\r\n"));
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
        // The next "=" is searched again only once the reading has passed it, so that many bare names stay cheap.
        const size_t position = static_cast<size_t>(text.data() - source.data());
        if (!nextEquals || *nextEquals < position)
            nextEquals = std::min(source.find(L'=', position), source.size());
        const size_t equals = *nextEquals == source.size() ? std::wstring_view::npos : *nextEquals - position;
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

namespace
{
// The pixel metrics of the controls that a browser shows, at 100 percent.
constexpr int kCharWidth = 7; // one character of a text box, a file box or a text area
constexpr int kDefaultInputChars = 20;
constexpr int kTextBoxPadding = 11;
constexpr int kTextBoxHeight = 20;
constexpr int kButtonHeight = 22;
constexpr int kEmptyButtonWidth = 14;
constexpr int kNarrowLabel = 16;
constexpr int kNarrowButtonPadding = 7;
constexpr double kButtonLabelScale = 1.5;
constexpr int kCheckBoxSide = 20;
constexpr int kFileBoxHeight = 18;
constexpr int kFileBoxPadding = 11;
constexpr int kListRowHeight = 15;
constexpr int kListPadding = 5;
constexpr int kListArrowWidth = 26;
constexpr int kDefaultAreaColumns = 20;
constexpr int kDefaultAreaRows = 2;
constexpr int kAreaWidthPadding = 20;
constexpr int kAreaHeightPadding = 3;

int ScaledLabel(int labelWidth)
{
    return static_cast<int>(kButtonLabelScale * labelWidth + 0.5);
}

// A size whose side is a percentage (negative) of the target frame's, in pixels.
// A percentage of a wide room may be longer than any length; it stops at the longest.
int ResolvePercentage(int value, int extent)
{
    return value < 0 ? TwipsToPixels(SaturateTo<int>(0.5 + double(extent) * -double(value) / 100)) : value;
}

// The side of a control that holds `count` characters or rows, in pixels; a count that the page makes longer than any
// length stops at the longest.
int ExtentOf(int count, int each, int padding)
{
    return SaturateTo<int>(std::int64_t{count} * each + padding);
}
} // namespace

bool CHtmlExtendElement::IsPlaced(CTavoWordDoc* document, CFrame* target) const
{
    if (!target || !document)
        return false;
    if (g_bPastingHtml && (m_tagName == L"script" || m_tagName == L"form"))
        return false;
    // The script of the hidden areas belongs to the host's page, not to the document.
    if (m_tagName == L"script" && GetAttrValue(FindAttr(L"src")).Contains(kDummyAreaScript))
        return false;
    // Pages rendered for the host run no scripts.
    if (m_tagName == L"script" && document->GetView() && document->GetView()->IsExportRender())
        return false;
    const CCaret& caret = document->GetEngine().GetCaret();
    return caret.IsActive() && caret.GetLine();
}

CHtmlExtendElement::ControlLook CHtmlExtendElement::ReadLook() const
{
    ControlLook look;
    if (const int index = FindAttr(L"style"); index >= 0 && !GetAttrValue(index).IsEmpty())
        look = ReadStyleAttribute(GetAttrValue(index));
    const auto takeClass = [](int& value, int classValue) {
        if (value == kUnset)
            value = classValue;
    };
    takeClass(look.width, classWidth);
    takeClass(look.height, classHeight);
    takeClass(look.textColor, classColor);
    takeClass(look.align, classAlign);
    takeClass(look.borderStyle, classBorderStyle);
    takeClass(look.borderWidth, classBorderWidth);
    takeClass(look.borderColor, classBorderColor);
    if (look.visible == kUnset && hidden)
        look.visible = 0;
    return look;
}

// A count below one, negative as well as zero, takes the fallback: no field is made narrower than nothing.
int CHtmlExtendElement::CountAttr(std::wstring_view name, int fallback) const
{
    const int index = FindAttr(name);
    const int value = index < 0 ? 0 : ParseInt(GetAttrValue(index));
    return value < 1 ? fallback : value;
}

CSize CHtmlExtendElement::MeasureInput(CTavoWordDoc& document, const CString& type, InputPicture& picture) const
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
        const int labelWidth = MeasureLabel(document, label);
        const int buttonWidth = labelWidth == 0             ? kEmptyButtonWidth
                                : labelWidth < kNarrowLabel ? labelWidth + kNarrowButtonPadding
                                                            : ScaledLabel(labelWidth) - 1;
        return {buttonWidth, kButtonHeight};
    }
    if (type == L"checkbox" || type == L"radio")
        return {kCheckBoxSide, kCheckBoxSide};
    if (type == L"file")
    {
        const int labelWidth = MeasureLabel(document, LoadText(IDS_FORM_BROWSE));
        return {ExtentOf(CountAttr(L"size", kDefaultInputChars), kCharWidth, ScaledLabel(labelWidth) + kFileBoxPadding),
                kFileBoxHeight};
    }
    if (type == L"hidden")
        return {};
    if (type == L"image")
    {
        if (const int source = FindAttr(L"src"); source >= 0)
            picture.id = LoadInputPicture(document, GetAttrValue(source), picture.size);
        return picture.id > 0 ? picture.size : kMissingPictureSize;
    }
    return {ExtentOf(CountAttr(L"size", kDefaultInputChars), kCharWidth, kTextBoxPadding), kTextBoxHeight};
}

CSize CHtmlExtendElement::MeasureControl(CTavoWordDoc& document, InputPicture& picture) const
{
    if (m_tagName == L"input")
        return MeasureInput(document, ToLower(GetAttrValue(FindAttr(L"type"))), picture);
    if (m_tagName == L"select")
    {
        const int rows = CountAttr(L"size", 1);
        int widest = 0;
        for (const SelectOption& option : ReadSelectOptions(content))
            widest = std::max(widest, MeasureLabel(document, option.text));
        return {kListArrowWidth + widest, ExtentOf(rows, kListRowHeight, kListPadding)};
    }
    if (m_tagName == L"textarea")
    {
        return {ExtentOf(CountAttr(L"cols", kDefaultAreaColumns), kCharWidth, kAreaWidthPadding),
                ExtentOf(CountAttr(L"rows", kDefaultAreaRows), kListRowHeight, kAreaHeightPadding)};
    }
    return {width, height};
}

std::unique_ptr<CHtmlExtendTag> CHtmlExtendElement::MakeTag(CTavoWordDoc* document, const ControlLook& look,
                                                            int pictureId) const
{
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
    if (look.textColor != kUnset)
        tag->textColor = static_cast<COLORREF>(look.textColor);
    if (look.borderColor != kUnset)
        tag->borderColor = static_cast<COLORREF>(look.borderColor);
    if (look.borderStyle != kUnset)
        tag->borderStyle = look.borderStyle;
    if (look.borderWidth != kUnset)
        tag->borderWidth = look.borderWidth;
    if (look.align != kUnset)
        tag->textAlign = look.align;
    return tag;
}

bool CHtmlExtendElement::ImportIntoDocument(CTavoWordDoc* document, CFrame* target)
{
    if (!IsPlaced(document, target))
        return false;
    const ControlLook look = ReadLook();
    InputPicture picture;
    // A hidden control takes no room, whatever size its style gives, or it would push the text aside where a browser
    // shows nothing; the frame keeps the asked size for the page that is written back.
    CSize size = look.visible == 0 ? CSize() : MeasureControl(*document, picture);
    // The frame keeps the sizes that the page asked for, percentages included.
    const CSize specified(look.width != kUnset ? look.width : size.cx, look.height != kUnset ? look.height : size.cy);
    if (look.visible != 0)
    {
        if (look.width != kUnset)
            size.cx = look.width;
        if (look.height != kUnset)
            size.cy = look.height;
        // The picture's proportions decide the side that the style leaves out.
        const bool isImageInput = m_tagName == L"input" && EqualsNoCase(GetAttrValue(FindAttr(L"type")), L"image");
        if (isImageInput && (look.width != kUnset) != (look.height != kUnset))
        {
            if (look.width != kUnset && picture.size.cx > 0)
                size.cy = CutToInt(std::int64_t{look.width} * picture.size.cy / picture.size.cx);
            else if (look.height != kUnset && picture.size.cy > 0)
                size.cx = CutToInt(std::int64_t{look.height} * picture.size.cx / picture.size.cy);
        }
        // Percentages are of the room inside the frame's margins.
        const CRect& insets = target->GetInsets();
        size = CSize(ResolvePercentage(size.cx, target->GetWidth() - insets.left - insets.right),
                     ResolvePercentage(size.cy, target->GetHeight() - insets.top - insets.bottom));
    }

    CCmdEngine& engine = document->GetEngine();
    CLine& caretLine = *engine.GetCaret().GetLine();
    CPage* page = caretLine.GetPage();
    if (!page)
        return false;
    std::unique_ptr<CFrame> frame = engine.CreateHtmlTagFrame(*page, size, MakeTag(document, look, picture.id));
    if (!frame)
        return false;
    frame->SetHtmlSize(specified);
    engine.InsertAnchoredFrame(caretLine, engine.GetCaret().GetOffset(), std::move(frame));
    RelayoutFromLine(*document, &caretLine);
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
