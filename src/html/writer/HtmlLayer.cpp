#include "html/writer/HtmlLayer.h"

#include "document/TavoWordDoc.h"
#include "drawing/shape/Shape.h"
#include "drawing/style/FillStyle.h"
#include "drawing/style/LineStyle.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/text/LineHelpers.h"
#include "html/css/CssRules.h"
#include "html/css/CssValues.h"
#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlTextRun.h"
#include "html/tree/HtmlExport.h"
#include "html/tree/HtmlMemFile.h"
#include "html/tree/HtmlUnits.h"
#include "layout/flow/Relayout.h"
#include "layout/measure/ContentWidths.h"
#include "model/format/StyleSheet.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameType.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"

namespace
{
constexpr int kUnsetHeight = 100; // twips, for a box whose height is not given
constexpr int kPageBodyReferenceHeight = 8419;

// How the text goes round a floating box. A browser knows no such property and passes over it; the relative position
// that comes with it keeps the box's room in the browser's flow.
constexpr std::wstring_view kWrapSquare = L"square";
constexpr std::wstring_view kWrapTopAndBottom = L"topAndBottom";

CString WrapDeclaration(int wrapMode)
{
    if (wrapMode == static_cast<int>(WrapMode::Around))
        return L"; wrap:" + CString(kWrapSquare);
    if (wrapMode == static_cast<int>(WrapMode::TopAndBottom))
        return L"; wrap:" + CString(kWrapTopAndBottom);
    return CString();
}

CString Padding(int twips)
{
    return DecimalToCss(twips / static_cast<double>(kTwipsPerPoint), CssUnitSuffix::Point);
}

CString BorderKeyword(int style)
{
    switch (style)
    {
    case 0: return L"none ";
    case 2: return L"dashed ";
    case 3: return L"dotted ";
    default: return L"solid ";
    }
}

int ParsePercentOrLength(std::wstring_view value, bool asOffset)
{
    if (value.ends_with(L'%'))
    {
        // The largest percentage whose stored form stays below the unset offset.
        constexpr int kMostPercent = CHtmlLayer::kOffsetUnset - CHtmlLayer::kPercentBase - 1;
        const int percent = std::clamp(ParseInt(value), -kMostPercent, kMostPercent);
        return asOffset ? percent + CHtmlLayer::kPercentBase : -percent;
    }
    // A length beyond any frame stops at the longest, and above the marks of a percentage and of no offset.
    return std::clamp(CssLengthToTwips(value), CHtmlLayer::kOffsetUnset + 1, kLongestFrameSide);
}

int ResolveOffset(int value, int reference)
{
    if (value < CHtmlLayer::kOffsetUnset)
        return MulDiv(reference, value - CHtmlLayer::kPercentBase, 100);
    return value;
}
// The document style of the layer's CSS rule; null when the layer has none.
const CStyle* ClassStyleOf(CTavoWordDoc& document, CHtmlDoc* html, const CHtmlElement& layer)
{
    const int styleId = html && layer.styleEntry >= 0 ? html->GetRuleStyleId(layer.styleEntry) : -1;
    return styleId > 0 ? document.GetStyles().FindById(styleId) : nullptr;
}

// The character attributes of a class style, which cover the layer's own content only: they go into the caret's
// format before the children are converted and come back out afterwards. A DIV is a block and takes the style's
// paragraph attributes as well, for its paragraphs alone.
class CClassStyleScope
{
public:
    CClassStyleScope(CTavoWordDoc& document, const CStyle* style) : m_document(document), m_style(style)
    {
        if (m_style)
            m_kept = document.GetCaret().GetCurrentFormat();
    }
    CClassStyleScope(const CClassStyleScope&) = delete;
    CClassStyleScope& operator=(const CClassStyleScope&) = delete;

    // At the start of the layer's content.
    void Enter(bool asBlock)
    {
        if (!m_style)
            return;
        CCaret& caret = m_document.GetCaret();
        if (asBlock && caret.GetLine())
        {
            m_opened = caret.GetLine()->GetParagraphStart();
            m_keptParagraph = m_opened->GetParaFormatIndex();
            m_keptLineStyle = m_opened->GetStyleId();
            m_document.GetEngine().ApplyParagraphStyle(m_style->id);
            return;
        }
        CCharFormat format = caret.GetCurrentFormat();
        ApplyCharFormatMask(format, m_style->charFormat, m_style->charFormat.mask);
        caret.SetCurrentFormat(format);
    }

    // After the content, with the caret where the text goes on; in the flow, the paragraph that follows a block gets
    // back the format that the block's paragraph had.
    void Leave(bool inFlow)
    {
        if (!m_style)
            return;
        CCaret& caret = m_document.GetCaret();
        CCharFormat format = caret.GetCurrentFormat();
        ApplyCharFormatMask(format, m_kept, m_style->charFormat.mask);
        caret.SetCurrentFormat(format);
        CLine* line = caret.GetLine();
        CLine* start = line ? line->GetParagraphStart() : nullptr;
        if (!inFlow || !m_opened || !start || caret.GetOffset() != 0)
            return;
        ForEachLine(start, start->GetParagraphEnd(), [&](CLine& each) {
            each.SetParaFormatIndex(m_keptParagraph);
            each.SetStyleId(m_keptLineStyle);
            each.MarkForLayout();
        });
    }

private:
    CTavoWordDoc& m_document;
    const CStyle* m_style;
    CCharFormat m_kept;
    CLine* m_opened = nullptr;
    int m_keptParagraph = 0;
    int m_keptLineStyle = 0;
};

// A box without a width of its own is as wide as its content, and never more than twice the page is wide.
void FitBoxToContent(CTavoWordDoc& document, CFrame& box, const CFrame& receiving, bool unsized)
{
    if (!box.IsTextBox())
        return;
    CRect rect = box.GetRect();
    if (unsized)
    {
        const ContentWidths widths = MeasureContentWidths(document, box);
        rect.right = rect.left + widths.maximum + widths.insets;
    }
    const CPage* page = receiving.GetPage();
    const int pageWidth = page ? page->GetPaperWidth() : 0;
    if (pageWidth > 0 && rect.Width() > 2 * pageWidth)
        rect.right = rect.left + pageWidth;
    if (rect == box.GetRect())
        return;
    box.SetRect(rect);
    RelayoutFrame(document, box);
}

// Whether an object that floats to a side of a box fills the box across, so that it stands where the box does.
bool FillsBoxAcross(const CFrame& object, const CFrame& box)
{
    if (object.GetFloatAlign() == FloatAlign::ByOffset)
        return false;
    const CRect insets = box.GetInsets();
    return object.GetRect().Width() >= box.GetRect().Width() - insets.left - insets.right;
}

// A box that holds nothing but one object gives way to the object, which takes the box's place and placement: an
// object in its line, or one aligned to a side of the box that fills it across, as a picture of a floating box's size
// that a page aligns inside it.
void DissolveBoxAroundObject(CTavoWordDoc& document, CFrame& box)
{
    CLineList* lines = box.GetLines();
    CLine* only = lines && lines->GetCount() == 1 ? lines->GetHead() : nullptr;
    if (!only || only->GetCellCount() != 2 || !only->GetCellAt(0)->IsAnchor() || !only->GetCellAt(1)->IsParagraphEnd())
        return;
    CFrame* inner = only->GetCellAt(0)->GetObjectFrame(document);
    CLine* anchorLine = box.GetAnchorLine();
    CCharCell* anchor = anchorLine ? anchorLine->GetCellAt(box.GetAnchorIndex()) : nullptr;
    if (!inner || !(inner->IsInline() || FillsBoxAcross(*inner, box)) || !anchor ||
        anchor->code != ToAnchorId(box.GetId()))
        return;

    only->GetCells().RemoveAt(0);
    inner->SetWrapMode(box.GetWrapMode());
    inner->SetPlacement(box.GetPlacement());
    inner->SetFloatAlign(box.GetFloatAlign());
    inner->SetPositionBase(box.GetPositionBase());
    inner->SetOffset(box.GetOffset());
    CRect rect = inner->GetRect();
    rect.MoveToXY(box.GetRect().left, box.GetRect().top);
    inner->SetRect(rect);
    inner->SetAnchor(anchorLine, box.GetAnchorIndex());
    anchor->code = ToAnchorId(inner->GetId());
    box.Unlink();
}
} // namespace

CHtmlLayer::CHtmlLayer(bool div)
    : CHtmlElement(div ? HtmlElementKind::DivLayer : HtmlElementKind::SpanLayer), isDiv(div)
{
}

int& CHtmlLayer::NextLayerNumber()
{
    static int number = 0;
    return number;
}

// ---- Export

CLineList* CHtmlLayer::FillFromFrame(CTavoWordDoc*, CFrame& frame, const CPoint* groupOrigin, bool noBoxStyle,
                                     int zOrder)
{
    layerNumber = NextLayerNumber()++;
    zIndex = zOrder;
    underBasic = frame.IsBehindText();
    wrapMode = static_cast<int>(frame.GetWrapMode());
    placement = frame.IsInline() ? Placement::InFlow : Placement::LeftOnly;
    // A box floated to a side keeps that side: opened again, the page makes the same floated box.
    if (!frame.IsInline() && !groupOrigin)
        floatSide = frame.GetFloatAlign() == FloatAlign::Left ? 1 : frame.GetFloatAlign() == FloatAlign::Right ? 2 : 0;

    const CRect& rect = frame.GetRect();
    if (groupOrigin)
    {
        left = rect.left - groupOrigin->x;
        top = rect.top - groupOrigin->y;
        width = rect.Width();
        height = rect.Height();
        grouped = true;
    }
    else
    {
        marginLeft = TwipsToPixels(frame.GetOffset().x);
        marginTop = TwipsToPixels(frame.GetOffset().y);
        width = TwipsToPixels(rect.Width());
        height = TwipsToPixels(rect.Height());
    }

    const CShape* shape = frame.GetShape();
    hasBoxStyle = shape && frame.GetShapeType() != -1 && !noBoxStyle;
    if (hasBoxStyle)
    {
        borderStyle = static_cast<int>(shape->GetLine().GetLineType());
        borderWidth = TwipsToPixels(shape->GetLine().GetWidth());
        backgroundColor = shape->GetFill().GetColor();
        borderColor = shape->GetLine().GetColor();
    }

    CLineList* lines = frame.HasTextLines() ? frame.GetLines() : nullptr;
    if (lines)
    {
        const CLine* first = lines->GetHead();
        if (first && (frame.GetVerticalAlign() != VerticalAlign{} || frame.GetInsets().top > 0))
            paddingTop = first->GetY() - first->GetAscent() - first->GetDescent();
        if (frame.GetInsets().left > 0)
            paddingLeft = frame.GetInsets().left;
    }
    return lines;
}

void CHtmlLayer::WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int reserved)
{
    const HtmlTagId tag = placement == Placement::InFlow ? HtmlTagId::Span : HtmlTagId::Div;
    WriteStartTag(out, tag, BuildAttributes());
    for (int index = 0; index < GetChildCount(); ++index)
        GetChild(index)->WriteHtml(out, document, html, reserved);
    WriteEndTag(out, tag);
}

CString CHtmlLayer::BuildAttributes() const
{
    CString text = L"id=\"Layer" + CString::FromInt(layerNumber);
    const auto number = [](int value) { return CString::FromInt(value); };
    if (grouped)
        text += L"\" style=\"position:absolute;left:" + number(left) + L"; top:" + number(top) + L"; width:" +
                number(width) + L"; height:" + number(height);
    else if (placement == Placement::InFlow)
        text += L"\" style=\"position:static; width:" + number(width) + L"px; height:" + number(height) +
                L"px; z-index:" + number(zIndex);
    else
        text += CString(wrapMode == 1 || wrapMode == 2 ? L"\" style=\"position:relative;margin-left:"
                                                       : L"\" style=\"position:absolute;margin-left:") +
                number(marginLeft) + L"px; margin-top:" + number(marginTop) + L"px; width:" + number(width) +
                L"px; height:" + number(height) + L"px; z-index:" + number(zIndex) + WrapDeclaration(wrapMode);
    if (floatSide == 1 || floatSide == 2)
        text += floatSide == 1 ? L"; float:left" : L"; float:right";
    if (underBasic)
        text += L"; underbasic:on";
    if (paddingTop > 0)
        text += L"; padding-top:" + Padding(paddingTop);
    if (paddingLeft > 0)
        text += L"; padding-left:" + Padding(paddingLeft);
    if (hasBoxStyle)
        text += L"; background-color: " + ColorToHtml(backgroundColor) + L"; layer-background-color: " +
                ColorToHtml(backgroundColor) + L"; border: " + number(borderWidth) + L"px " +
                BorderKeyword(borderStyle) + ColorToHtml(borderColor);
    return text + L"\"";
}

// ---- Import

void CHtmlLayer::ReadStyle(CTavoWordDoc* document, CHtmlDoc*, const wchar_t* alignText, const wchar_t* nameText,
                           const wchar_t* styleText)
{
    name = nameText ? nameText : L"";
    if (alignText)
        alignment = ParseAlign(alignText, 0);
    if (!styleText)
        return;
    ApplyStyleAttribute(document, styleText);

    for (const std::wstring_view part : SplitCssList(styleText, L';'))
    {
        CString property;
        CString value;
        if (!SplitCssDeclaration(part, property, value))
            continue;
        property.MakeLower();
        const std::wstring_view v = value;
        if (property == L"margin-left")
            marginLeft = CssLengthToTwips(v);
        else if (property == L"margin-top")
            marginTop = CssLengthToTwips(v);
        else if (property == L"left")
            cssLeft = ParsePercentOrLength(v, true);
        else if (property == L"top")
            cssTop = ParsePercentOrLength(v, true);
        else if (property == L"right")
            cssRight = ParsePercentOrLength(v, true);
        else if (property == L"bottom")
            cssBottom = ParsePercentOrLength(v, true);
        else if (property == L"width")
            width = ParsePercentOrLength(v, false);
        else if (property == L"height")
            height = CssLengthToTwips(v);
        else if (property == L"z-index")
            zIndex = static_cast<int>(wcstol(value.c_str(), nullptr, 10));
        else if ((property == L"display" && EqualsNoCase(v, L"none")) ||
                 (property == L"visibility" && EqualsNoCase(v, L"hidden")))
            hidden = 1;
        else if (property == L"underbasic")
            underBasic = true;
        else if (property == L"wrap")
            wrapMode = EqualsNoCase(v, kWrapSquare)         ? static_cast<int>(WrapMode::Around)
                       : EqualsNoCase(v, kWrapTopAndBottom) ? static_cast<int>(WrapMode::TopAndBottom)
                                                            : wrapMode;
        else if (property == L"padding-left")
            paddingLeft = CssLengthToTwips(v);
        else if (property == L"padding-right")
            paddingRight = CssLengthToTwips(v);
        else if (property == L"padding-top")
            paddingTop = CssLengthToTwips(v);
        else if (property == L"padding-bottom")
            paddingBottom = CssLengthToTwips(v);
        else if (property == L"position")
            position = EqualsNoCase(v, L"absolute")   ? 2
                       : EqualsNoCase(v, L"static")   ? 1
                       : EqualsNoCase(v, L"relative") ? 3
                       : EqualsNoCase(v, L"fixed")    ? 4
                                                      : 0;
        else if (property == L"background-color" || property == L"layer-background-color")
            backgroundColor = ParseHtmlColor(value.c_str());
        else if (property == L"border" || property == L"border-left")
            for (const std::wstring_view token : SplitCssList(v, L' '))
            {
                COLORREF color = kNoColor;
                if (token.empty())
                    continue;
                if (IsAsciiDigit(token.front()))
                    borderWidth = CssLengthToTwips(token);
                else if (EqualsNoCase(token, L"none") || EqualsNoCase(token, L"solid") ||
                         EqualsNoCase(token, L"dashed") || EqualsNoCase(token, L"dotted"))
                    borderStyle = ParseBorderStyle(CString(token).c_str());
                else if (ParseCssColor(token, color))
                    borderColor = color;
            }
        else if (property == L"float")
            floatSide = EqualsNoCase(v, L"left") ? 1 : EqualsNoCase(v, L"right") ? 2 : 0;
    }
}

void CHtmlLayer::ApplyClassRule(CTavoWordDoc*, CHtmlDoc* html)
{
    const CCssRuleArray* rules = html ? html->FindCssRules() : nullptr;
    const CCssRule* rule = rules ? rules->GetAt(styleEntry) : nullptr;
    if (!rule)
        return;
    if (rule->position != CssPosition::None)
        position = static_cast<int>(rule->position);
    if (rule->floating != CssFloat::None)
        floatSide = static_cast<int>(rule->floating);
    const auto take = [&](CssLayoutText which, int& value, bool asOffset) {
        const CString& text = rule->GetText(which);
        if (!text.IsEmpty() && (IsAsciiDigit(text[0]) || text[0] == L'-' || text[0] == L'.'))
            value = ParsePercentOrLength(text, asOffset);
    };
    take(CssLayoutText::Width, width, false);
    take(CssLayoutText::Height, height, false);
    take(CssLayoutText::Left, cssLeft, true);
    take(CssLayoutText::Top, cssTop, true);
    take(CssLayoutText::Right, cssRight, true);
    take(CssLayoutText::Bottom, cssBottom, true);
    if (EqualsNoCase(rule->GetText(CssLayoutText::Display), L"none"))
        hidden = 1;
}

void CHtmlLayer::InsertIntoDocument(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html)
{
    if (!document || !frame)
        return;
    CCaret& caret = document->GetCaret();
    CCmdEngine& engine = document->GetEngine();
    const bool absolute = position == 2 || position == 4;
    const bool pageBody = frame->IsBody();
    // A page's text width, not its body frame's, which is far wider while the page is converted.
    const CPage* page = pageBody ? frame->GetPage() : nullptr;
    const int pageTextWidth =
        page ? page->GetPaperWidth() - page->GetColumns().leftMargin - page->GetColumns().rightMargin : 0;
    const int referenceWidth = pageTextWidth > 0 ? pageTextWidth : frame->GetRect().Width();
    const int referenceHeight = pageBody ? kPageBodyReferenceHeight : frame->GetRect().Height();

    CClassStyleScope classStyle(*document, ClassStyleOf(*document, html, *this));
    const bool sized = width != kSizeUnset;
    // A relative layer stands in the flow, as a browser lays it, unless it names how the text goes round it: that is
    // this editor's floating box, which text runs beside or above and below.
    const bool floatingBox = position == 3 && wrapMode != 0;
    if (!absolute && !floatingBox)
        placement = Placement::InFlow;
    else if (cssLeft == kOffsetUnset && cssTop == kOffsetUnset)
        placement = Placement::PositionedOnly;
    else if (cssLeft == kOffsetUnset)
        placement = Placement::TopOnly;
    else if (cssTop == kOffsetUnset)
        placement = Placement::LeftOnly;
    else
        placement = Placement::LeftAndTop;

    if (FlowsIntoTextAround())
    {
        // A layer in the flow: its children go into the text around it.
        if (isDiv && !IsCaretAtVisibleLineStart(*document))
            engine.InsertTextA(absolute ? " " : "\n");
        classStyle.Enter(isDiv);
        if (alignment != kUnset)
            engine.SetCaretParagraphAlign(static_cast<ParaAlign>(alignment));
        ConvertChildren(document, frame, html);
        if (isDiv && !absolute && !IsCaretAtVisibleLineStart(*document))
            engine.InsertTextA("\n");
        if (alignment != kUnset)
            engine.SetCaretParagraphAlign(ParaAlign::Left);
        classStyle.Leave(true);
        return;
    }

    int boxWidth = width == kSizeUnset ? std::min(availableWidth > 0 ? availableWidth : referenceWidth, referenceWidth)
                   : width < 0         ? std::min(MulDiv(referenceWidth, -width, 100),
                                          availableWidth > 0 ? availableWidth : referenceWidth)
                                       : std::min(width, kLongestFrameSide);
    // A box in the flow that is wider than the text it stands in keeps to that text, as a positioned one need not:
    // laid as it is, it would run past the paper, and in web layout widen every line of the page past the window.
    if (placement == Placement::InFlow)
        boxWidth = std::min(boxWidth, referenceWidth);
    const int boxHeight = height > 0 ? std::min(height, kLongestFrameSide) : kUnsetHeight;
    // The offset is summed wide and placed no farther than the longest frame reaches.
    std::int64_t x = cssLeft == kOffsetUnset ? 0 : ResolveOffset(cssLeft, referenceWidth);
    std::int64_t y = cssTop == kOffsetUnset ? 0 : ResolveOffset(cssTop, referenceHeight);
    if (marginLeft != kUnset)
        x += marginLeft;
    if (marginTop != kUnset)
        y += marginTop;

    // The text before the box was put in without layout; the caret's cell must have its place before the box is
    // measured from it.
    if (caret.GetLine() && !caret.GetLine()->HasValidPositions())
        RelayoutFromLine(*document, caret.GetLine());
    CLine* line = caret.GetLine();
    if (!line)
        return;
    // Where the box is anchored, and its offset from there.
    constexpr int kBodyEdge = 113;
    CLine* anchor = line;
    int index = caret.GetOffset();
    const int edge = pageBody ? kBodyEdge : frame->GetInsets().left;
    switch (placement)
    {
    case Placement::PositionedOnly:
        if (floatingBox)
        {
            // Its margins are its offsets from the paragraph that it stands in, whose text follows it.
            anchor = line->GetParagraphStart() ? line->GetParagraphStart() : line;
            index = 0;
            break;
        }
        x += line->GetCellPosition(index);
        if (CLine* start = line->GetParagraphStart(); start && start != line)
            y += line->GetY() - start->GetY();
        break;
    case Placement::TopOnly:
        // Across from where the text stands, and down from the top of the receiving frame, as a top and a left are.
        x += line->GetCellPosition(index);
        anchor = frame->GetFirstLine() ? frame->GetFirstLine() : line;
        index = 0;
        y = pageBody ? y - kBodyEdge : y + anchor->GetY() - anchor->GetAscent();
        break;
    case Placement::LeftOnly:
        anchor = line->GetParagraphStart() ? line->GetParagraphStart() : line;
        index = 0;
        x -= edge;
        break;
    case Placement::LeftAndTop:
        anchor = frame->GetFirstLine() ? frame->GetFirstLine() : line;
        index = 0;
        x -= edge;
        y = pageBody ? y - kBodyEdge : y + anchor->GetY() - anchor->GetAscent();
        break;
    default: break;
    }
    // A floated box leaves the line, whatever its position, so that the text runs beside it.
    const bool floats = floatSide == 1 || floatSide == 2;
    const FramePlacement where =
        placement == Placement::InFlow && !floats ? FramePlacement::Inline : FramePlacement::Floating;
    const auto within = [](std::int64_t offset) {
        return static_cast<int>(std::clamp<std::int64_t>(offset, -kLongestFrameSide, kLongestFrameSide));
    };
    CFrame* box = engine.InsertTextBoxAt(*anchor, index, boxWidth, boxHeight, where, CPoint(within(x), within(y)),
                                         zIndex == kUnset ? kNoZOrder : zIndex);
    if (!box)
        return;
    // A box whose height is not given is as tall as its text, as a browser makes it: held at a fixed small height it
    // would cut off all but its first line.
    box->SetFlag(FrameFlag::AutoHeight, height <= 0);
    box->SetWrapMode(static_cast<WrapMode>(wrapMode));
    box->SetFlag(FrameFlag::BehindText, underBasic);
    if (floats)
    {
        box->SetFloatAlign(floatSide == 1 ? FloatAlign::Left : FloatAlign::Right);
        box->SetWrapMode(WrapMode::Around);
    }
    if (paddingTop > 0 || paddingLeft > 0)
    {
        CRect insets = box->GetInsets();
        insets.top = paddingTop > 0 ? std::min(paddingTop, kLongestFrameSide) : insets.top;
        insets.left = paddingLeft > 0 ? std::min(paddingLeft, kLongestFrameSide) : insets.left;
        box->SetInsets(insets);
    }

    caret.SetToFrame(box);
    classStyle.Enter(true);
    ConvertChildren(document, box, html);
    if (!box->IsBody())
        RemoveTrailingEmptyParagraph(*document, *box);
    if (CLine* first = box->GetFirstLine())
        RelayoutRange(*document, first);
    MoveCaretToFrameEnd(document, frame);
    classStyle.Leave(false);
    FitBoxToContent(*document, *box, *frame, !sized);
    DissolveBoxAroundObject(*document, *box);
    // Only a block ends its line: a sized SPAN stands in the text as a browser shows it, and breaking the line after
    // it would move the words that follow onto a line of their own.
    if (placement == Placement::InFlow && isDiv && caret.GetOffset() > 0)
        engine.InsertTextA("\n");
}

// ---- The reader's handler of DIV and SPAN

void CHtmlDoc::OnLayerStart(CTavoWordDoc* document, HtmlTagId tag, const wchar_t* align, const wchar_t* classText,
                            const wchar_t* idText, const wchar_t* style)
{
    auto layer = std::make_unique<CHtmlLayer>(tag == HtmlTagId::Div);
    layer->handlerValue = static_cast<int>(tag);
    layer->ReadStyle(document, this, align, idText, style);
    ApplyClassStyles(document, layer.get(), classText, idText, tag == HtmlTagId::Div ? L"DIV" : L"SPAN");
    layer->ApplyClassRule(document, this);
    Open(std::move(layer));
}

// A DIV that neither floats nor gives a height is a block of the flow, as a browser lays it: its text goes on in the
// text around it and on to the next page. Only its width would set it apart, and a box of that width would have to end
// within one page and hide whatever does not fit there.
bool CHtmlLayer::FlowsIntoTextAround() const
{
    if (placement != Placement::InFlow)
        return false;
    return width == kSizeUnset || (isDiv && height <= 0 && floatSide == 0);
}

int CHtmlLayer::GetDeclaredWidth() const
{
    return width == kSizeUnset ? kHtmlLengthUnset : width;
}

int CHtmlLayer::GetDeclaredHeight() const
{
    return height == kSizeUnset ? kHtmlLengthUnset : height;
}
