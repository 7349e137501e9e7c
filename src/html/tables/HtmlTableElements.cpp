#include "html/tables/HtmlTable.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "html/css/CssRules.h"
#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlTextRun.h"
#include "model/format/StyleSheet.h"
#include "model/text/Line.h"
#include "tables/CellProps.h"

int& HtmlTableDepth()
{
    static int depth = 0;
    return depth;
}

int& HtmlCellWidthLimit()
{
    static int limit = kHtmlLengthUnset;
    return limit;
}

namespace
{
COLORREF ColorOf(const wchar_t* text)
{
    return ParseHtmlColor(text);
}

// Completes the target from the boxes stored for the element's selectors. What the target has (its style attribute)
// wins, then the id's boxes, the class's and the tag's.
void MergeSelectorBoxes(CHtmlDoc* html, CCssBox& target, const wchar_t* tag, const wchar_t* classText,
                        const wchar_t* idText)
{
    if (!html || !html->FindCssBoxes())
        return;
    const CCssBoxArray& boxes = html->GetCssBoxes();
    std::vector<CString> names;
    if (idText)
    {
        names.push_back(CString(tag) + L"#" + idText);
        names.push_back(CString(L"#") + idText);
    }
    if (classText)
    {
        names.push_back(CString(tag) + L"." + classText);
        names.push_back(CString(L".") + classText);
    }
    names.push_back(tag);
    for (const CString& name : names)
        if (const CCssBox* box = boxes.GetAt(boxes.Find(name)))
            target.Merge(*box, false);
}

// The background colour of the element's CSS style, when the style gives one.
std::optional<COLORREF> ClassBackground(CTavoWordDoc* document, CHtmlDoc* html, const CHtmlElement& element)
{
    if (!document || !html || element.styleEntry < 0 || !html->FindCssRules())
        return std::nullopt;
    const CCssRule* rule = html->GetCssRules().GetAt(element.styleEntry);
    const CStyle* style = rule ? document->GetStyles().FindById(rule->styleId) : nullptr;
    if (!style || !style->charFormat.mask.Has(CharFormatMask::UseBackColor))
        return std::nullopt;
    return style->charFormat.backColor;
}
} // namespace

// ---- Table

CHtmlTable::CHtmlTable() : CHtmlElement(HtmlElementKind::Table)
{
    HtmlTableDepth() = 0;
    grid.table = this;
}

CHtmlTable::~CHtmlTable() = default;

void CHtmlTable::SetAttributes(const wchar_t* alignText, const wchar_t* backgroundText, const wchar_t* bgcolorText,
                               const wchar_t* bordercolorText, const wchar_t* darkText, const wchar_t* lightText,
                               const wchar_t* cellspacingText, const wchar_t* cellpaddingText, const wchar_t*,
                               const wchar_t* heightText, const wchar_t*, const wchar_t* widthText, const wchar_t*,
                               const wchar_t* borderText)
{
    if (alignText)
        align = ParseAlign(alignText, -1);
    if (backgroundText)
        background = backgroundText;
    bgcolor = ColorOf(bgcolorText);
    bordercolor = ColorOf(bordercolorText);
    bordercolordark = ColorOf(darkText);
    bordercolorlight = ColorOf(lightText);
    cellspacing = ParseHtmlLength(cellspacingText, kDefaultCellSpacing);
    cellpadding = ParseHtmlLength(cellpaddingText, kDefaultCellPadding);
    cellpaddingGiven = cellpaddingText != nullptr;
    height = ParseHtmlLength(heightText, kHtmlLengthUnset);
    width = ParseHtmlLength(widthText, kHtmlLengthUnset);
    border = ParseHtmlLength(borderText, 0);
    if (border > 0 && bordercolor == kNoColor && bordercolordark == kNoColor && bordercolorlight == kNoColor)
        bordercolor = kBlack;
}

void CHtmlTable::PassRowAttributes()
{
    for (int i = 0; i < GetChildCount(); ++i)
        if (GetChild(i)->IsKind(HtmlElementKind::TableRow))
            static_cast<CHtmlTableRow*>(GetChild(i))->PassAttributesToCells();
}

void CHtmlTable::ApplySelectorBoxes(CHtmlDoc* html, const wchar_t* classText, const wchar_t* idText)
{
    MergeSelectorBoxes(html, box, L"table", classText, idText);
}

void CHtmlTable::ApplyClassColor(CTavoWordDoc* document, CHtmlDoc* html)
{
    if (const std::optional<COLORREF> color = ClassBackground(document, html, *this); color && bordercolor == kNoColor)
        bgcolor = *color;
}

CHtmlGridCell* CHtmlTable::FindGridCell(const CTableCell* cell) const
{
    const auto found = m_gridCellOf.find(cell);
    return found == m_gridCellOf.end() ? nullptr : found->second;
}

// ---- Row

bool CHtmlTableRow::AddChild(std::unique_ptr<CHtmlElement>& child)
{
    if (!child || child->IsKind(HtmlElementKind::TableRow) || child->IsKind(HtmlElementKind::Document) ||
        child->IsKind(HtmlElementKind::Table))
        return false;
    if (!child->IsKind(HtmlElementKind::TableCell) && droppingContent)
        return false;
    return CHtmlElement::AddChild(child);
}

void CHtmlTableRow::SetAttributes(const wchar_t* align, const wchar_t* bgcolor, const wchar_t* bordercolor,
                                  const wchar_t* valign, const wchar_t* heightText)
{
    alignText = align ? align : L"";
    bgcolorText = bgcolor ? bgcolor : L"";
    bordercolorText = bordercolor ? bordercolor : L"";
    valignText = valign ? valign : L"";
    height = ParseHtmlLength(heightText, kHtmlLengthUnset);
}

void CHtmlTableRow::PassAttributesToCells()
{
    for (int i = 0; i < GetChildCount(); ++i)
        if (GetChild(i)->IsKind(HtmlElementKind::TableCell))
            static_cast<CHtmlTableCell*>(GetChild(i))
                ->InheritFromRow(alignText, valignText, bgcolorText, bordercolorText);
}

// ---- Cell

CHtmlTableCell::CHtmlTableCell(int colspanValue, int rowspanValue, CHtmlDoc* html)
    : CHtmlElement(HtmlElementKind::TableCell), colspan(std::clamp(colspanValue, 1, CHtmlTableGrid::kMaxColumnSpan)),
      rowspan(std::max(rowspanValue, 1))
{
    borderColors.fill(kNoColor);
    borderWidths.fill(-1);
    if (html)
        for (int side = 0; side < 4; ++side)
        {
            borderColors[side] = static_cast<COLORREF>(html->defaultCellBorders[side]);
            borderWidths[side] = html->defaultCellBorders[side + 4];
        }
}

bool CHtmlTableCell::AddChild(std::unique_ptr<CHtmlElement>& child)
{
    if (!child || child->IsKind(HtmlElementKind::TableCell) || child->IsKind(HtmlElementKind::TableRow) ||
        child->IsKind(HtmlElementKind::Document))
        return false;
    return CHtmlElement::AddChild(child);
}

void CHtmlTableCell::SetAttributes(const wchar_t* alignText, const wchar_t* backgroundText, const wchar_t* bgcolorText,
                                   const wchar_t* bordercolorText, const wchar_t*, const wchar_t*,
                                   const wchar_t* valignText, const wchar_t* widthText, const wchar_t* heightText,
                                   bool nowrapPresent)
{
    if (alignText)
        align = ParseAlign(alignText, -1);
    if (valignText)
        valign = ParseVAlign(valignText);
    if (backgroundText)
        background = backgroundText;
    bgcolor = ColorOf(bgcolorText);
    bordercolor = ColorOf(bordercolorText);
    width = ParseHtmlLength(widthText, kHtmlLengthUnset);
    height = ParseHtmlLength(heightText, kHtmlLengthUnset);
    nowrap = nowrapPresent;
}

void CHtmlTableCell::InheritFromRow(const CString& alignText, const CString& valignText, const CString& bgcolorText,
                                    const CString& bordercolorText)
{
    if (!alignText.IsEmpty() && align == -1)
        align = ParseAlign(alignText.c_str(), -1);
    if (!valignText.IsEmpty())
        valign = ParseVAlign(valignText);
    if (!bgcolorText.IsEmpty() && bgcolor == kNoColor)
        bgcolor = ColorOf(bgcolorText.c_str());
    if (!bordercolorText.IsEmpty() && bordercolor == kNoColor)
        bordercolor = ColorOf(bordercolorText.c_str());
}

void CHtmlTableCell::ApplySelectorBoxes(CHtmlDoc* html, const wchar_t* classText, const wchar_t* idText)
{
    MergeSelectorBoxes(html, box, L"td", classText, idText);
}

void CHtmlTableCell::ApplyClassColor(CTavoWordDoc* document, CHtmlDoc* html)
{
    if (const std::optional<COLORREF> color = ClassBackground(document, html, *this))
        bgcolor = *color;
}

// ---- Horizontal rule and link

void CHtmlHorzRule::SetAttributes(const wchar_t* alignText, const wchar_t* colorText, bool noshadePresent,
                                  const wchar_t* sizeText, const wchar_t* widthText)
{
    constexpr int kDefaultSize = 2;
    constexpr int kFullWidth = -100;
    mode = 0;
    align = ParseAlign(alignText, 0);
    color = ColorOf(colorText);
    noshade = noshadePresent;
    size = ParseHtmlLength(sizeText, kDefaultSize);
    width = ParseHtmlLength(widthText, kFullWidth);
}

namespace
{
// Whether nothing that shows stands between the caret and the start of its line, or a line break ends the line before.
bool IsCaretAtLineStart(const CTavoWordDoc& document)
{
    const CCaret& caret = document.GetCaret();
    const CLine* line = caret.GetLine();
    const int offset = caret.GetOffset();
    return IsCaretAtVisibleLineStart(document) ||
           (line && offset > 0 && offset <= line->GetCellCount() && line->GetCells()[offset - 1].IsLineBreak());
}
} // namespace

// A rule is drawn on a line of its own. Text before it on its line ends there, as a browser ends it: left to wrap, that
// line would be spread across the page in a justified paragraph.
void CHtmlHorzRule::ImportIntoDocument(CTavoWordDoc* document)
{
    if (mode != 0 || !document)
        return;
    if (!IsCaretAtLineStart(*document))
        document->GetEngine().InsertText(std::wstring_view(&CHtmlTextRun::kLineBreak, 1));
    document->GetCaret().InsertHorizontalLine();
}

void CHtmlLinkElement::SetValues(const wchar_t* href, const wchar_t* rel)
{
    address = href ? href : L"";
    relation = rel ? rel : L"";
}
