#include "document/TavoWordDoc.h"
#include "drawing/DrawItem.h"
#include "drawing/shape/Shape.h"
#include "drawing/style/FillStyle.h"
#include "drawing/style/LineStyle.h"
#include "html/forms/HtmlExtendElement.h"
#include "html/forms/HtmlExtendTag.h"
#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlParagraph.h"
#include "html/reader/HtmlTextRun.h"
#include "html/tables/HtmlTable.h"
#include "html/tables/StackedTable.h"
#include "html/tree/HtmlUnits.h"
#include "html/vml/VmlElement.h"
#include "html/vml/VmlGroup.h"
#include "html/writer/HtmlHyperlink.h"
#include "html/writer/HtmlImage.h"
#include "html/writer/HtmlLayer.h"
#include "model/field/Field.h"
#include "model/field/FieldList.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/frame/PictureFrame.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/TableEditor.h"
#include "tables/TableRow.h"

namespace
{
constexpr int kEdition9TableCode = 9;

bool IsDrawing(const CFrame& frame)
{
    switch (frame.GetType())
    {
    case CFrameType::Line:
    case CFrameType::Ellipse:
    case CFrameType::Polygon:
    case CFrameType::Arc:
    case CFrameType::Pie: return true;
    case CFrameType::RoundRect: return !frame.IsPicture();
    case CFrameType::TextBox: return frame.GetShapeType() > 0;
    default: return false;
    }
}

bool FloatsToASide(const CFrame& frame)
{
    const FloatAlign side = frame.GetFloatAlign();
    return side == FloatAlign::Left || side == FloatAlign::Right;
}

// Appends the element, makes it current while `fill` adds its content, and closes it.
template <class Element>
Element& OpenElement(CHtmlDoc& html, std::unique_ptr<Element> element)
{
    return *static_cast<Element*>(html.Open(std::move(element)));
}

void CloseElement(CTavoWordDoc* document, CHtmlDoc& html, HtmlElementKind kind)
{
    html.CloseKind(document, kind);
}

CString KeptMarkup(const CHtmlExtendTag& tag, const CString& name)
{
    CString text = L"<" + name;
    for (const HtmlTagAttribute& attribute : tag.GetAttributes())
        text += L" " + attribute.name + L"=" + QuoteValue(attribute.value);
    text += L">";
    if (const std::optional<CString>& content = tag.GetContent())
        text += *content + L"</" + name + L">";
    return text;
}

int ToPixels(int twips)
{
    return TwipsToPixels(twips);
}

// The height that a cell was given, over all its pieces when page breaks have cut it; none for one that follows its
// text.
int GivenHeight(const CTableCell& cell)
{
    return cell.GetSetHeight() > 0 ? ToPixels(cell.GetSetHeight()) : kHtmlLengthUnset;
}

// The text of a shape, in a text box element inside the shape's element, which is current. The insets are the
// frame's margins less what the shape's outline already keeps from its text.
void ExportTextBox(CTavoWordDoc* document, CHtmlDoc& html, const CFrame& frame, CLineList& lines,
                   const CRect& shapeInsets)
{
    auto textBox = std::make_unique<CVmlElement>();
    textBox->shapeKind = VmlShapeKind::TextBox;
    const CRect margins = frame.GetInsets();
    CRect insets(std::max(0L, margins.left - shapeInsets.left), std::max(0L, margins.top - shapeInsets.top),
                 std::max(0L, margins.right - shapeInsets.right), std::max(0L, margins.bottom - shapeInsets.bottom));
    // Text placed down the box starts where its first line stands: across the lines, that is from the top, or
    // from the right for vertical text.
    if (frame.GetVerticalAlign() != VerticalAlign::Top)
    {
        const CLine& first = *lines.GetHead();
        const int lineStart = first.GetY() - first.GetAscent() - first.GetDescent();
        if (frame.IsVertical())
            insets.right = std::max(0, lineStart - static_cast<int>(shapeInsets.right));
        else
            insets.top = std::max(0, lineStart - static_cast<int>(shapeInsets.top));
    }
    textBox->inset = insets;
    OpenElement(html, std::move(textBox));
    html.ExportLineList(document, lines.GetHead());
    CloseElement(document, html, HtmlElementKind::VmlShape);
}

// A text box without an outline of its own, as a member of a group: a group holds only VML, so the box is the
// rectangle that it is drawn as, with its text inside. A line or a fill given to the box makes it a shape, so this
// rectangle has neither.
void ExportPlainTextBoxInGroup(CTavoWordDoc* document, CHtmlDoc& html, CFrame& frame, const CPoint& groupOrigin)
{
    auto vml = std::make_unique<CVmlElement>();
    const POINT origin{groupOrigin.x, groupOrigin.y};
    vml->BuildFromFrame(document, &frame, &origin);
    vml->shapeKind = VmlShapeKind::Rect;
    vml->shapeType = -1;
    vml->pathText.Empty();
    vml->strokeColor = CVmlElement::kNoColorValue;
    vml->fillColor = CVmlElement::kNoColorValue;
    OpenElement(html, std::move(vml));
    if (CLineList* lines = frame.GetLines(); lines && lines->GetHead())
        ExportTextBox(document, html, frame, *lines, CRect());
    CloseElement(document, html, HtmlElementKind::VmlShape);
}
} // namespace

void CHtmlParagraph::ExportFrameList(CTavoWordDoc* document, CHtmlDoc* html, CFrameList& frames)
{
    for (CFrame* frame = frames.GetHead(); frame; frame = frame->GetNext())
        ExportFrame(document, html, *frame);
}

void CHtmlParagraph::ExportFrame(CTavoWordDoc* document, CHtmlDoc* html, CFrame& frame)
{
    if (!document || !html)
        return;
    if (frame.IsGroup())
        ExportGroup(document, html, frame);
    else if (IsDrawing(frame))
        ExportShape(document, html, frame, nullptr);
    else if (frame.IsTextBox())
    {
        auto layer = std::make_unique<CHtmlLayer>(true);
        CLineList* lines = layer->FillFromFrame(document, frame, nullptr, false, frame.GetZIndex());
        OpenElement(*html, std::move(layer));
        if (lines && lines->GetHead())
            html->ExportLineList(document, lines->GetHead());
        CloseElement(document, *html, HtmlElementKind::DivLayer);
    }
    else if (frame.IsPicture())
        ExportPicture(document, html, frame);
    else if (frame.IsTable())
        ExportTable(document, html, frame);
    else if (frame.Is(CFrameType::HtmlTag))
        ExportExtendTag(document, html, frame);
}

void CHtmlParagraph::ExportAnchoredFrame(CTavoWordDoc* document, CHtmlDoc* html, CFrame& frame,
                                         const CPoint* groupOrigin)
{
    if (!document || !html)
        return;
    const auto inLayer = [&](bool boxStyle, auto&& content) {
        auto layer = std::make_unique<CHtmlLayer>(true);
        layer->FillFromFrame(document, frame, groupOrigin, !boxStyle, frame.GetZIndex());
        OpenElement(*html, std::move(layer));
        content();
        CloseElement(document, *html, HtmlElementKind::DivLayer);
    };

    if (frame.IsGroup())
        ExportGroup(document, html, frame, groupOrigin);
    else if (IsDrawing(frame))
        ExportShape(document, html, frame, groupOrigin);
    else if (frame.IsTextBox())
    {
        if (groupOrigin)
        {
            ExportPlainTextBoxInGroup(document, *html, frame, *groupOrigin);
            return;
        }
        inLayer(true, [&] {
            if (CLineList* lines = frame.GetLines(); lines && lines->GetHead())
                html->ExportLineList(document, lines->GetHead());
        });
    }
    else if (frame.IsPicture())
    {
        if (!groupOrigin && FloatsToASide(frame))
            ExportPicture(document, html, frame);
        else
            inLayer(true, [&] { ExportPicture(document, html, frame); });
    }
    else if (frame.IsTable())
    {
        if (groupOrigin)
        {
            auto vml = std::make_unique<CVmlElement>();
            const POINT origin{groupOrigin->x, groupOrigin->y};
            vml->BuildFromFrame(document, &frame, &origin);
            OpenElement(*html, std::move(vml));
            ExportTable(document, html, frame);
            CloseElement(document, *html, HtmlElementKind::VmlShape);
        }
        else if (FloatsToASide(frame))
            ExportTable(document, html, frame);
        else
            inLayer(false, [&] { ExportTable(document, html, frame); });
    }
    else if (frame.Is(CFrameType::HtmlTag) && !groupOrigin)
        inLayer(false, [&] { ExportExtendTag(document, html, frame); });
}

void CHtmlParagraph::ExportGroup(CTavoWordDoc* document, CHtmlDoc* html, CFrame& frame, const CPoint* groupOrigin)
{
    auto group = std::make_unique<CVmlGroupElement>();
    const POINT origin = groupOrigin ? POINT{groupOrigin->x, groupOrigin->y} : POINT{};
    group->FromFrame(document, &frame, groupOrigin ? &origin : nullptr);
    OpenElement(*html, std::move(group));
    const CPoint corner = frame.GetRect().TopLeft();
    if (CFrameList* members = frame.GetMembers())
        for (CFrame* member = members->GetHead(); member; member = member->GetNext())
            ExportAnchoredFrame(document, html, *member, &corner);
    CloseElement(document, *html, HtmlElementKind::VmlGroup);
}

void CHtmlParagraph::ExportShape(CTavoWordDoc* document, CHtmlDoc* html, CFrame& frame, const CPoint* groupOrigin)
{
    auto vml = std::make_unique<CVmlElement>();
    const POINT origin = groupOrigin ? POINT{groupOrigin->x, groupOrigin->y} : POINT{};
    vml->BuildFromFrame(document, &frame, groupOrigin ? &origin : nullptr);
    OpenElement(*html, std::move(vml));

    CLineList* lines = frame.HasTextLines() ? frame.GetLines() : nullptr;
    if (frame.GetShapeType() > 0 && lines && lines->GetHead())
        ExportTextBox(document, *html, frame, *lines, GetShapeTextInsets(frame));
    CloseElement(document, *html, HtmlElementKind::VmlShape);
}

void CHtmlParagraph::ExportExtendTag(CTavoWordDoc* document, CHtmlDoc* html, CFrame& frame)
{
    const CHtmlExtendTag* tag = frame.GetHtmlTag();
    if (!tag || !document)
        return;
    const CString name = tag->GetTagName().value_or(CString());
    const HtmlTagId id = FindHtmlTag(ToLower(name));
    if (id == HtmlTagId::None)
    {
        // A name that the tag table does not know is written as it was kept.
        if (!name.IsEmpty())
            html->Append(std::make_unique<CHtmlTextRun>(std::wstring_view(KeptMarkup(*tag, name))));
        return;
    }
    auto element = std::make_unique<CHtmlExtendElement>(id);
    const CRect outer = frame.GetMarginRect();
    element->FillFromTag(*tag, CSize(ToPixels(outer.Width()), ToPixels(outer.Height())));
    html->Append(std::move(element));
}

void CHtmlParagraph::ExportPicture(CTavoWordDoc* document, CHtmlDoc* html, CFrame& frame)
{
    const CFieldHyper* link =
        frame.HasFlag(FrameFlag::Hyperlink) ? document->GetFields().FindHyperlink(frame.GetHyperlinkId()) : nullptr;
    if (link)
    {
        auto record = std::make_unique<CHtmlHyperlink>();
        const CString& text = link->GetLink();
        switch (link->GetLinkKind())
        {
        case LinkKind::TopOfDocument: record->address = L"#_top"; break;
        case LinkKind::Bookmark: record->address = L"#" + text; break;
        case LinkKind::WebAddress: record->address = StartsWithNoCase(text, L"www.") ? L"http://" + text : text; break;
        case LinkKind::MailAddress:
            record->address = StartsWithNoCase(text, kMailScheme) ? text : CString(kMailScheme) + text;
            break;
        default: record->address = text; break;
        }
        record->target = link->GetTarget();
        const int index = html->AddHyperlink(std::move(record));
        html->Append(std::make_unique<CHtmlHyperlinkMarker>(true, index));
    }

    auto image = std::make_unique<CHtmlImage>();
    image->inlineMode = frame.GetFlags().GetField(FrameFlag::PlacementBits);
    image->wrapMode = static_cast<int>(frame.GetWrapMode());
    if (image->inlineMode == 0 && image->wrapMode == 1)
    {
        const FloatAlign side = frame.GetFloatAlign();
        const CPage* page = frame.GetPage();
        const int paperWidth = page ? page->GetPaperWidth() : frame.GetRect().right;
        if (side == FloatAlign::Left)
            image->alignment = 0;
        else if (side == FloatAlign::Right)
            image->alignment = 1;
        else
            image->alignment = paperWidth - frame.GetRect().right < frame.GetRect().left ? 1 : 0;
    }
    image->width = ToPixels(frame.GetWidth());
    image->height = ToPixels(frame.GetHeight());
    const CRect& margins = frame.GetMargins();
    image->hspace = ToPixels(margins.left + margins.right) / 2;
    image->vspace = ToPixels(margins.top + margins.bottom) / 2;
    image->frame = &frame;
    image->positionBase = static_cast<int>(frame.GetPositionBase());
    if (const CShape* shape = frame.GetShape())
    {
        image->shapeType = frame.GetShapeType();
        image->shapeFillColor = shape->GetFill().GetColor();
    }
    if (const CDrawItem* outline = frame.GetFigure(); outline && outline->GetLine().GetColor() != kNoColor)
    {
        image->border = ToPixels(outline->GetLine().GetWidth());
        image->borderStyle = static_cast<std::uint8_t>(outline->GetLine().GetLineType());
        image->borderColor = outline->GetLine().GetColor();
    }
    html->Open(std::move(image));
    html->CloseKind(document, HtmlElementKind::Image);

    if (link)
        html->Append(std::make_unique<CHtmlHyperlinkMarker>(false, html->GetLastHyperlinkIndex()));
}

void CHtmlParagraph::ExportTable(CTavoWordDoc* document, CHtmlDoc* html, CFrame& frame)
{
    CTable* table = frame.GetTable();
    if (!table || !document)
        return;
    // A table that page breaks have cut is written once, whole, where its first part stands.
    if (GetPrevTablePart(*document, *table))
        return;
    CTableEditor& editor = document->GetTableEditor();
    editor.SetCurrentTable(frame);

    auto element = std::make_unique<CHtmlTable>();
    element->margins = frame.GetMargins();
    element->margins.left += textIndent * kTwipsPerPoint;
    CHtmlTable& tableElement = OpenElement(*html, std::move(element));
    html->PushTable(&tableElement);
    const auto closeTable = [&] {
        html->PopTable();
        html->CloseKind(document, HtmlElementKind::Table);
    };

    if (frame.IsFloating() && frame.GetWrapMode() == WrapMode::Around)
    {
        if (frame.GetFloatAlign() == FloatAlign::Left)
            tableElement.align = 0;
        else if (frame.GetFloatAlign() == FloatAlign::Right)
            tableElement.align = 1;
    }
    CTableCell* firstCell = editor.GetCell({0, 0});
    if (!firstCell || !firstCell->HasFrame())
    {
        closeTable();
        return;
    }

    const bool cut = GetNextTablePart(*document, *table) != nullptr;
    const CStackedTable stacked(*document, *table);
    const std::vector<const CTableCell*> allCells = stacked.Cells();
    const std::vector<CStackedTable::Row> rows = stacked.Rows();
    if (rows.empty())
    {
        closeTable();
        return;
    }

    if (const CShape* shape = frame.GetShape())
        tableElement.bgcolor = shape->GetFill().GetColor();
    const CRect& firstInsets = firstCell->GetFrame().GetInsets();
    tableElement.cellpadding = ToPixels(firstInsets.left + firstInsets.right) / 2;
    tableElement.FindUniformBorder(allCells);

    const std::set<int> columnEdges = stacked.ColumnEdges();
    const std::set<int> rowEdges = stacked.RowEdges();
    size_t columns = 0;
    for (const CStackedTable::Row& row : rows)
        columns = std::max(columns, row.cells.size());
    tableElement.columnCount = static_cast<int>(columns);
    tableElement.rowCount = static_cast<int>(rows.size());
    // The parts of a cut table are as tall as the pages let them be: like its cut rows, it keeps only a height that
    // it was given.
    const CSize declared = frame.GetHtmlSize();
    if (declared.cy < 0 && declared.cy >= -100)
        tableElement.height = declared.cy;
    else
        tableElement.height = cut ? kHtmlLengthUnset : ToPixels(frame.GetHeight());
    // A line thinner than a third of a pixel still counts as a border of one pixel.
    const int borderTwips =
        firstCell->GetFrame().GetShape() ? firstCell->GetFrame().GetShape()->GetLine().GetWidth() : 0;
    tableElement.border = borderTwips != 0 ? std::max(1, ToPixels(borderTwips)) : 0;
    tableElement.width = ToPixels(frame.GetWidth());
    if (frame.HasFlag(FrameFlag::Picture))
    {
        tableElement.backgroundFrame = &frame;
        tableElement.bgcolor = kNoColor;
    }
    const bool irregular =
        document->GetCustomerCode() != static_cast<CustomerCode>(kEdition9TableCode) && columns < columnEdges.size();
    if (irregular)
        tableElement.cellpadding = 0;

    const auto spanOf = [](const std::set<int>& edges, int from, int to) {
        return to > from ? static_cast<int>(std::distance(edges.upper_bound(from), edges.upper_bound(to))) : 0;
    };
    int rowIndex = 0;
    int writtenRowHeights = 0;
    int writtenRowWidth = 0;
    for (size_t at = 0; at < rows.size(); ++at, ++rowIndex)
    {
        const CStackedTable::Row& row = rows[at];
        auto rowElement = std::make_unique<CHtmlTableRow>();
        const CRect& rowFirst = row.cells.front()->rect;
        const int rowHeight =
            ToPixels(at + 1 < rows.size() ? rows[at + 1].cells.front()->rect.top - rowFirst.top : rowFirst.Height());
        // The height of a row that a page break cuts is what its pieces took on those pages, and a reader would
        // hold the row to it; only a height that the row was given goes out.
        const auto cutCell = std::ranges::find_if(row.cells, [&](const StackedCell* placed) {
            return placed->cell->IsContinued() && spanOf(rowEdges, placed->rect.top, placed->rect.bottom) <= 1;
        });
        rowElement->height = cutCell == row.cells.end() ? rowHeight : GivenHeight(*(*cutCell)->cell);
        CHtmlTableRow& rowAdded = OpenElement(*html, std::move(rowElement));
        int rowWidth = 0;
        int cellsHeight = 0; // the tallest cell of this row alone, as written
        int indexInRow = 0;
        for (const StackedCell* placed : row.cells)
        {
            const CRect& rect = placed->rect;
            CTableCell* cell = placed->cell;
            auto cellElement =
                std::make_unique<CHtmlTableCell>(std::max(1, spanOf(columnEdges, rect.left, rect.right)),
                                                 std::max(1, spanOf(rowEdges, rect.top, rect.bottom)), html);
            CHtmlTableCell& added = OpenElement(*html, std::move(cellElement));
            tableElement.currentCell = &added;
            const HtmlCellPlacement placement = stacked.Place(*placed);
            if (!added.FillFromCell(document, html, cell, indexInRow, rowIndex, false, false, 0, 0, &placement))
                html->Append(std::make_unique<CHtmlTextRun>(std::wstring_view(L"&nbsp;")));
            if (cell->IsContinued())
                added.height = GivenHeight(*cell);
            // Read back, the tables inside stand as tall as they were written, and the cell makes room for them.
            if (added.nestedGrowth > 0 && added.height != kHtmlLengthUnset)
                added.height = std::max(added.height, ToPixels(placement.size.cy + added.nestedGrowth));
            if (added.rowspan == 1 && added.height != kHtmlLengthUnset)
                cellsHeight = std::max(cellsHeight, added.height);
            if (added.width > 0)
                rowWidth += added.width;
            editor.SetCurrentTable(frame);
            html->CloseKind(document, HtmlElementKind::TableCell);
            ++indexInRow;
        }
        // The cells of a row stand as tall as its tallest one.
        for (int i = 0; i < rowAdded.GetChildCount(); ++i)
            if (rowAdded.GetChild(i)->IsKind(HtmlElementKind::TableCell))
                if (auto& written = static_cast<CHtmlTableCell&>(*rowAdded.GetChild(i));
                    written.rowspan == 1 && written.height != kHtmlLengthUnset)
                    written.height = std::max(written.height, cellsHeight);
        if (rowAdded.height != kHtmlLengthUnset)
            rowAdded.height = std::max(rowAdded.height, cellsHeight);
        writtenRowHeights += std::max(rowHeight, cellsHeight);
        html->CloseKind(document, HtmlElementKind::TableRow);
        writtenRowWidth = std::max(writtenRowWidth, rowWidth);
    }

    // Each row's height and each cell's width is rounded up to whole pixels; a table less tall than its rows would
    // grow when read back, and one narrower than its cells would squeeze its last column.
    if (tableElement.height >= 0)
        tableElement.height = std::max(tableElement.height, writtenRowHeights);
    tableElement.width = std::max(tableElement.width, writtenRowWidth);
    // The cell that holds this table must stand as tall as the table will when it is read back.
    const int growth = tableElement.height >= 0 ? tableElement.height * kTwipsPerHtmlPixel - frame.GetHeight() : 0;

    if (irregular)
    {
        auto spacerRow = std::make_unique<CHtmlTableRow>();
        spacerRow->height = 0;
        OpenElement(*html, std::move(spacerRow));
        int previous = rows.front().cells.front()->rect.left;
        int index = 0;
        for (const int edge : columnEdges)
        {
            auto spacer = std::make_unique<CHtmlTableCell>(1, 1, html);
            CHtmlTableCell& added = OpenElement(*html, std::move(spacer));
            added.FillFromCell(document, html, nullptr, index++, rowIndex, true, false, ToPixels(edge - previous), 0);
            html->CloseKind(document, HtmlElementKind::TableCell);
            previous = edge;
        }
        html->CloseKind(document, HtmlElementKind::TableRow);
    }
    closeTable();
    if (CHtmlTable* outer = html->TopTable(); outer && outer->currentCell && growth > 0)
        outer->currentCell->nestedGrowth += growth;
}
