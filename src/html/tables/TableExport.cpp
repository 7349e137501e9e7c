#include "document/CustomerCode.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "drawing/shape/Shape.h"
#include "drawing/style/FillType.h"
#include "html/reader/HtmlDoc.h"
#include "html/tables/HtmlTable.h"
#include "html/tree/HtmlExport.h"
#include "html/tree/HtmlMemFile.h"
#include "html/tree/HtmlTextBuffer.h"
#include "html/writer/HtmlPictureFiles.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/TableEditor.h"
#include "tables/paging/TableParts.h"

namespace
{
constexpr int kDefaultExportBorderWidth = 15; // twips, for a border of width 0
constexpr double kPointsPerTwip = 0.05;

bool IsEdition9(const CTavoWordDoc* document)
{
    return document && document->GetCustomerCode() == CustomerCode::Edition9;
}

CString Attribute(HtmlTagId tag, std::wstring_view name, std::wstring_view value)
{
    return AttrName(static_cast<int>(tag), FindHtmlAttribute(tag, name)) + QuoteValue(value);
}

CString NumberAttribute(HtmlTagId tag, std::wstring_view name, int value)
{
    return Attribute(tag, name, CString::FromInt(value));
}

// The cell element's border fields: colours and widths go left, right, bottom, top; types left, right, top, bottom.
struct SideFields
{
    const wchar_t* label;
    int colorIndex;
    int typeIndex;
};
constexpr SideFields kTopSide{L"border-top:", CHtmlTableCell::Top, 2};
constexpr SideFields kLeftSide{L"border-left:", CHtmlTableCell::Left, 0};
constexpr SideFields kBottomSide{L"border-bottom:", CHtmlTableCell::Bottom, 3};
constexpr SideFields kRightSide{L"border-right:", CHtmlTableCell::Right, 1};

CString BorderText(const CHtmlTableCell& cell, const SideFields& side, bool full)
{
    const COLORREF color = cell.borderColors[side.colorIndex];
    if (!full || color == kNoColor)
        return CString(side.label) + L"none;";
    return CString(side.label) + BorderStyleName(cell.borderTypes[side.typeIndex]) + L" " + ColorToHtml(color) + L" " +
           DecimalToCss(cell.borderWidths[side.colorIndex] * kPointsPerTwip, CssUnitSuffix::Point) + L";";
}

CString PaddingValue(int twips)
{
    return twips > 0 ? DecimalToCss(twips * kPointsPerTwip, CssUnitSuffix::Point) : CString(L"0");
}

bool IsTextFrame(const CFrame& frame)
{
    return frame.HasTextLines();
}

std::vector<const CTableCell*> AsConst(const std::vector<CTableCell*>& cells)
{
    return {cells.begin(), cells.end()};
}
} // namespace

// ---- Filling from the editor

bool CHtmlTableCell::FillFromCell(CTavoWordDoc* document, CHtmlDoc* html, CTableCell* cell, int index, int row,
                                  bool isSpacer, bool isHeightSpacer, int spacerWidth, int spacerHeight,
                                  const HtmlCellPlacement* placement)
{
    indexInRow = index;
    rowIndex = row;
    if (isSpacer)
    {
        width = spacerWidth;
        height = 0;
        spacer = true;
        return true;
    }
    if (isHeightSpacer)
    {
        width = 0;
        height = spacerHeight;
        heightSpacer = true;
        return true;
    }
    if (!cell || !cell->HasFrame())
        return false;
    CFrame& frame = cell->GetFrame();
    const CSize size = placement ? placement->size : CSize(frame.GetWidth(), frame.GetHeight());
    width = TwipsToPixels(size.cx);
    height = TwipsToPixels(size.cy);
    valign = static_cast<int>(frame.GetVerticalAlign());
    // The text of a cut cell runs on through its pieces; the first of them may hold none of it.
    const bool cut = document && cell->IsContinued();
    CLine* first = cut ? GetCellFirstLine(*document, *cell) : frame.GetFirstLine();
    if (!IsTextFrame(frame) || !first)
        return false;
    if (frame.IsPicture())
        backgroundFrame = &frame;
    // A fill that is not a plain colour has no HTML form.
    if (const CShape* shape = frame.GetShape(); shape && !shape->IsPlaceholder())
        bgcolor =
            frame.IsPicture() || shape->GetFill().GetType() != FillType::Solid ? kNoColor : shape->GetFill().GetColor();

    const int minimum = GetEditorOptions().table.minimumCellLineWidth;
    const CCellBorders& borders = cell->GetBorders();
    const CCellBorder& bottom = cut ? GetLastCellPiece(*document, *cell).GetBorders().bottom : borders.bottom;
    const std::pair<const CCellBorder*, int> sides[] = {
        {&borders.left, Left}, {&borders.right, Right}, {&bottom, Bottom}, {&borders.top, Top}};
    for (const auto& [border, at] : sides)
    {
        borderColors[at] = border->color;
        int twips = border->width == 0 ? kDefaultExportBorderWidth : border->width;
        if (minimum > 0 && twips > 0 && twips < minimum)
            twips = minimum;
        borderWidths[at] = twips;
    }
    borderTypes = {static_cast<int>(borders.left.type), static_cast<int>(borders.right.type),
                   static_cast<int>(borders.top.type), static_cast<int>(bottom.type)};

    // A border that two cells share is written by the cell that sees the neighbours' side without a line.
    const std::vector<const CTableCell*> left =
        placement ? placement->leftNeighbours : AsConst(CTableEditor::CollectLeftNeighbours(*cell));
    writeLeftBorder = left.size() >= 2 || (left.size() == 1 && left.front()->GetBorders().right.color == kNoColor &&
                                           borderColors[Left] != kNoColor);
    const std::vector<const CTableCell*> above =
        placement ? placement->upperNeighbours : AsConst(CTableEditor::CollectUpperNeighbours(*cell));
    writeTopBorder = above.size() >= 2 || (above.size() == 1 && above.front()->GetBorders().bottom.color == kNoColor &&
                                           borderColors[Top] != kNoColor);

    const CRect& insets = frame.GetInsets();
    paddings = {insets.left - borderWidths[Left] / 2, insets.right - borderWidths[Right] / 2,
                insets.top - borderWidths[Top] / 2, insets.bottom - borderWidths[Bottom] / 2};

    if (first->GetCellCount() > 1 || (cut ? CLineList::GetNextLine(first) != nullptr : first->GetNext() != nullptr))
    {
        if (html)
            html->ExportLineList(document, first);
    }
    else if (width > 0 && html)
    {
        CHtmlTextBuffer space;
        space.AppendString(L"&nbsp;");
        html->AddTextElement(document, space);
    }
    return true;
}

void CHtmlTable::FindUniformBorder(CTable& table)
{
    std::vector<const CTableCell*> cells;
    for (const CTableCell& cell : table.Cells())
        cells.push_back(&cell);
    FindUniformBorder(cells);
}

void CHtmlTable::FindUniformBorder(std::span<const CTableCell* const> cells)
{
    if (cells.empty())
        return;
    const CCellBorder reference = cells.front()->GetBorders().left;
    if (reference.color == kNoColor || reference.width == -1)
        return;
    for (const CTableCell* cell : cells)
    {
        const CCellBorders& borders = cell->GetBorders();
        for (const CCellBorder* side : {&borders.left, &borders.top, &borders.right, &borders.bottom})
            if (!(*side == reference))
                return;
    }
    uniformBorderColor = reference.color;
    uniformBorderWidth = reference.width;
    uniformBorderType = static_cast<int>(reference.type);
}

// ---- Writing

CString CHtmlTable::BuildAttributes(CTavoWordDoc* document)
{
    constexpr HtmlTagId kTag = HtmlTagId::Table;
    CString text;
    if (align != -1)
        text += Attribute(kTag, L"align", AlignName(align));
    if (backgroundFrame && document)
        text += Attribute(kTag, L"background", MakePictureReference(*document, GetExportBaseName(), backgroundFrame));
    if (bgcolor != kNoColor)
        text += Attribute(kTag, L"bgcolor", ColorToHtml(bgcolor));
    text += NumberAttribute(kTag, L"cellpadding", 0);
    if (cellspacing != kDefaultCellSpacing)
        text += NumberAttribute(kTag, L"cellspacing", cellspacing);
    if (height != 0 && height != kHtmlLengthUnset)
        text += Attribute(kTag, L"height", height < 0 ? CString::FromInt(-height) + L"%" : CString::FromInt(height));
    if (width != kHtmlLengthUnset)
        text += NumberAttribute(kTag, L"width", width);
    const bool uniform = IsEdition9(document) && uniformBorderWidth != 0 && uniformBorderType != 0;
    text += NumberAttribute(kTag, L"border", uniform ? 1 : 0);

    CString style = L"border-collapse:collapse;border:none";
    if (margins.left != 0 || margins.top != 0 || margins.right != 0 || margins.bottom != 0)
    {
        auto pixels = [](LONG twips) { return CString::FromInt(twips / kTwipsPerHtmlPixel) + L"px"; };
        style += L";margin:";
        if (margins.left == margins.top && margins.top == margins.right && margins.right == margins.bottom)
            style += pixels(margins.top);
        else
            style += pixels(margins.top) + L" " + pixels(margins.right) + L" " + pixels(margins.bottom) + L" " +
                     pixels(margins.left);
    }
    text += Attribute(kTag, L"style", style);
    return text;
}

void CHtmlTable::WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int)
{
    WriteStartTag(out, HtmlTagId::Table, BuildAttributes(document));
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->WriteHtml(out, document, html, 0);
    WriteEndTag(out, HtmlTagId::Table);
}

CString CHtmlTableRow::BuildAttributes() const
{
    return height != kHtmlLengthUnset ? NumberAttribute(HtmlTagId::Tr, L"height", height) : CString();
}

void CHtmlTableRow::WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int)
{
    out.WriteString(L"\r\n");
    WriteStartTag(out, HtmlTagId::Tr, BuildAttributes());
    bool spanned = false;
    bool heightWritten = false;
    for (int i = 0; i < GetChildCount(); ++i)
    {
        if (!GetChild(i)->IsKind(HtmlElementKind::TableCell))
            continue;
        auto& cell = static_cast<CHtmlTableCell&>(*GetChild(i));
        if (cell.rowspan != 1)
        {
            cell.height = kHtmlLengthUnset;
            spanned = true;
        }
        else if (heightWritten)
            cell.height = kHtmlLengthUnset;
        else
            heightWritten = true;
        if (cell.width != 0)
            cell.WriteHtml(out, document, html, 0);
    }
    if (spanned && !IsEdition9(document))
    {
        out.WriteString(L"\r\n<![if !supportMisalignedRows]><td width=\"0\" height=\"");
        // The mark of an unset height would go into the page as a height of -999999 pixels; 0 asks for none.
        out.WriteString(CString::FromInt(height == kHtmlLengthUnset ? 0 : height));
        out.WriteString(L"\" style=\"border:none\"></td><![endif]>\r\n");
    }
    WriteEndTag(out, HtmlTagId::Tr);
}

CString CHtmlTableCell::BuildAttributes(CTavoWordDoc* document)
{
    constexpr HtmlTagId kTag = HtmlTagId::Td;
    CString text;
    if (colspan != 1)
        text += NumberAttribute(kTag, L"colspan", colspan);
    if (rowspan != 1)
        text += NumberAttribute(kTag, L"rowspan", rowspan);
    if (valign != static_cast<int>(HtmlVAlign::Middle))
        text += Attribute(kTag, L"valign", VAlignName(valign));
    if (bgcolor != kNoColor)
        text += Attribute(kTag, L"bgcolor", ColorToHtml(bgcolor));
    if (width != kHtmlLengthUnset)
        text += NumberAttribute(kTag, L"width", width);
    if (spacer)
        return text + L" style=\"border:none\"";
    if (height != kHtmlLengthUnset)
        text += NumberAttribute(kTag, L"height", height);
    if (backgroundFrame && document)
        text += Attribute(kTag, L"background", MakePictureReference(*document, GetExportBaseName(), backgroundFrame));

    const bool firstInRow = indexInRow == 0;
    const bool firstRow = rowIndex == 0;
    CString style = BorderText(*this, kTopSide, firstRow || writeTopBorder);
    style += BorderText(*this, kLeftSide, firstInRow || writeLeftBorder);
    style += BorderText(*this, kBottomSide, true);
    style += BorderText(*this, kRightSide, true);
    // Paddings go left, right, top, bottom in the fields.
    const int top = paddings[2];
    const int right = paddings[1];
    const int bottom = paddings[3];
    const int left = paddings[0];
    if (top != 0 || right != 0 || bottom != 0 || left != 0)
    {
        style += L"padding:";
        if (top > 0 && top == right && right == bottom && bottom == left)
            style += PaddingValue(top);
        else
            style += PaddingValue(top) + L" " + PaddingValue(right) + L" " + PaddingValue(bottom) + L" " +
                     PaddingValue(left);
    }
    if (!style.IsEmpty())
        text += Attribute(kTag, L"style", style);
    return text;
}

void CHtmlTableCell::WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int)
{
    out.WriteString(L"\r\n");
    WriteStartTag(out, HtmlTagId::Td, BuildAttributes(document));
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->WriteHtml(out, document, html, 0);
    WriteEndTag(out, HtmlTagId::Td);
}

void CHtmlHorzRule::WriteHtml(CHtmlMemFile& out, CTavoWordDoc*, CHtmlDoc*, int)
{
    if (mode == 0)
        WriteStartTag(out, HtmlTagId::Hr);
}
