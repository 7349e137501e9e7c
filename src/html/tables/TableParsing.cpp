#include "framework/core/Geometry.h"
#include "html/forms/HtmlExtendElement.h"
#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlTextRun.h"
#include "html/tables/HtmlTable.h"

namespace
{
bool IsTableKind(const CHtmlElement* element)
{
    return element->IsKind(HtmlElementKind::Table);
}

// A kept tag that marks where a FORM, TBODY or another tag kept with its end tag starts or ends: it means nothing
// outside the cells of a table.
bool IsFormMark(const CHtmlElement& element)
{
    if (!element.IsKind(HtmlElementKind::ExtendTag))
        return false;
    const auto& kept = static_cast<const CHtmlExtendElement&>(element);
    return GetHtmlContentKind(kept.GetTagId()) == HtmlContentKind::RawTagWithEnd;
}

bool IsBlankTextRun(const CHtmlElement& element)
{
    if (!element.IsKind(HtmlElementKind::TextRun))
        return false;
    const CHtmlTextBuffer& text = static_cast<const CHtmlTextRun&>(element).GetText();
    for (int i = 0; i < text.GetLength(); ++i)
        if (!CHtmlTextRun::IsBlank(text.CharAt(i)))
            return false;
    return true;
}

// Takes out of the container the children that do not belong in it and puts them, in order, before it in its
// parent. Form marks go, and so does blank text: it is the line breaks and indentation that lay out the markup of the
// table, and in a preformatted element it would stand before the table as lines of blanks that no browser shows.
void MoveStrayChildrenBefore(CHtmlElement& container, HtmlElementKind keep)
{
    CHtmlElement* parent = container.parent;
    if (!parent)
        return;
    // Taken from the last to the first, each goes in front of the one moved before it: the order stays.
    const int found = parent->FindChild(&container);
    const int at = found < 0 ? parent->GetChildCount() : found;
    for (int i = container.GetChildCount() - 1; i >= 0; --i)
    {
        if (container.GetChild(i)->IsKind(keep))
            continue;
        std::unique_ptr<CHtmlElement> child = container.RemoveChildAt(i);
        if (IsFormMark(*child) || IsBlankTextRun(*child))
            continue;
        parent->InsertChildAt(at, std::move(child));
    }
}

int LeadingNumber(const wchar_t* text)
{
    if (!text)
        return 0;
    long long value = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text)
        value = std::min<long long>(value * 10 + (*text - L'0'), INT_MAX);
    return static_cast<int>(value);
}

// Closes the open elements from the current one up to the element, which becomes current.
void CloseDownTo(CHtmlDoc& html, CTavoWordDoc* document, CHtmlElement* element)
{
    while (html.GetCurrent() && html.GetCurrent() != element)
    {
        CHtmlElement* closing = html.GetCurrent();
        if (!html.CloseKind(document, closing->GetKind()) || html.GetCurrent() == closing)
            html.SetCurrent(closing->parent);
    }
}

// The same, and the element too.
void CloseThrough(CHtmlDoc& html, CTavoWordDoc* document, CHtmlElement* element)
{
    CloseDownTo(html, document, element);
    if (html.GetCurrent() == element && (!html.CloseKind(document, element->GetKind()) || html.GetCurrent() == element))
        html.SetCurrent(element->parent);
}
} // namespace

void CHtmlDoc::StartTable(CTavoWordDoc* document, HtmlTagId tag, const wchar_t* align, const wchar_t* background,
                          const wchar_t* bgcolor, const wchar_t* bordercolor, const wchar_t* bordercolordark,
                          const wchar_t* bordercolorlight, const wchar_t* cellspacing, const wchar_t* cellpadding,
                          const wchar_t* frame, const wchar_t* height, const wchar_t* style, const wchar_t* width,
                          const wchar_t* cols, const wchar_t* border, const wchar_t* classText, const wchar_t* idText)
{
    if (m_current && m_current->IsKind(HtmlElementKind::TableRow))
        EndRow(document);
    if (m_current && m_current->IsKind(HtmlElementKind::Table))
        EndTable(document);
    auto table = std::make_unique<CHtmlTable>();
    table->handlerValue = static_cast<int>(tag);
    table->SetAttributes(align, background, bgcolor, bordercolor, bordercolordark, bordercolorlight, cellspacing,
                         cellpadding, frame, height, style, width, cols, border);
    ApplyClassStyles(document, table.get(), classText, idText, L"TABLE");
    if (table->styleEntry >= 0)
        table->ApplyClassColor(document, this);
    table->ApplyStyleAttribute(document, style);
    table->ApplySelectorBoxes(this, classText, idText);
    CHtmlTable* opened = table.get();
    Open(std::move(table));
    PushTable(opened);
}

void CHtmlDoc::EndTable(CTavoWordDoc* document)
{
    CHtmlElement* table = m_current;
    if (!table)
        return;
    if (!IsTableKind(table))
    {
        while (table && !IsTableKind(table))
            table = table->parent;
        if (!table || table != TopTable())
            return;
        CloseDownTo(*this, document, table);
    }
    // Rows that closed without their end tag still hold what stood between their cells.
    for (int i = table->GetChildCount() - 1; i >= 0; --i)
        if (CHtmlElement* row = table->GetChild(i); row->IsKind(HtmlElementKind::TableRow))
            MoveStrayChildrenBefore(*row, HtmlElementKind::TableCell);
    MoveStrayChildrenBefore(*table, HtmlElementKind::TableRow);
    CloseKind(document, HtmlElementKind::Table);
    PopTable();
}

void CHtmlDoc::StartRow(CTavoWordDoc* document, HtmlTagId tag, const wchar_t* align, const wchar_t* bgcolor,
                        const wchar_t* bordercolor, const wchar_t* valign, const wchar_t* height, const wchar_t* style,
                        bool hideZeroHeight)
{
    for (CHtmlElement* element = m_current; element && !IsTableKind(element); element = element->parent)
        if (element->IsKind(HtmlElementKind::TableRow))
        {
            CloseThrough(*this, document, element);
            break;
        }
    if (!TopTable())
        StartTable(document, HtmlTagId::Table, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    auto row = std::make_unique<CHtmlTableRow>();
    row->handlerValue = static_cast<int>(tag);
    if (hideZeroHeight && height && std::wstring_view(height) == L"0")
        row->hidden = 1;
    row->SetAttributes(align, bgcolor, bordercolor, valign, height);
    if (style)
        row->ApplyStyleAttribute(document, style);
    CHtmlTableRow* opened = row.get();
    Open(std::move(row));
    if (CHtmlTable* table = TopTable())
        table->currentRow = opened;
    columnCounter = 0;
}

void CHtmlDoc::EndRow(CTavoWordDoc* document)
{
    CHtmlElement* row = m_current;
    if (!row)
        return;
    if (!row->IsKind(HtmlElementKind::TableRow))
    {
        while (row && !row->IsKind(HtmlElementKind::TableRow) && !IsTableKind(row))
            row = row->parent;
        if (!row || !row->IsKind(HtmlElementKind::TableRow) || !TopTable() || TopTable()->currentRow != row)
            return;
        CloseDownTo(*this, document, row);
    }
    // What stood in the row outside its cells goes before the table.
    MoveStrayChildrenBefore(*row, HtmlElementKind::TableCell);
    if (CHtmlElement* table = row->parent; table && IsTableKind(table))
        MoveStrayChildrenBefore(*table, HtmlElementKind::TableRow);
    CloseKind(document, HtmlElementKind::TableRow);
    if (CHtmlTable* top = TopTable())
        top->currentRow = nullptr;
}

void CHtmlDoc::StartCell(CTavoWordDoc* document, HtmlTagId tag, const wchar_t* align, const wchar_t* background,
                         const wchar_t* bgcolor, const wchar_t* bordercolor, const wchar_t* colspan,
                         const wchar_t* rowspan, const wchar_t* valign, const wchar_t* width, const wchar_t* height,
                         const wchar_t* classText, const wchar_t* idText, const wchar_t* style, bool nowrap)
{
    // An open cell of the current row ends; the search stops at a row, and at a table, so that a cell inside a
    // nested table does not close the outer cell.
    for (CHtmlElement* element = m_current; element; element = element->parent)
    {
        if (element->IsKind(HtmlElementKind::TableRow) || IsTableKind(element))
            break;
        if (element->IsKind(HtmlElementKind::TableCell))
        {
            CloseThrough(*this, document, element);
            break;
        }
    }
    if (!TopTable())
        StartTable(document, HtmlTagId::Table, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    CHtmlTable* table = TopTable();
    if (!table->currentRow)
    {
        StartRow(document, HtmlTagId::Tr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false);
        table = TopTable();
    }
    CHtmlTableRow* row = table->currentRow;

    // Cells of hidden columns are dropped, and so is what follows them until the next cell.
    bool dropped = false;
    const int column = columnCounter;
    if (static_cast<int>(table->columnWidths.size()) > column)
    {
        const int span = colspan ? std::clamp(LeadingNumber(colspan), 0, CHtmlTableGrid::kMaxColumnSpan) : 1;
        columnCounter = column + span;
        dropped = !width && table->columnWidths[column] == 0;
    }
    if (width && std::wstring_view(width) == L"0")
        dropped = true;
    if (row)
        row->droppingContent = dropped;
    if (dropped)
        return;

    auto cell = std::make_unique<CHtmlTableCell>(ParseHtmlLength(colspan, 1), ParseHtmlLength(rowspan, 1), this);
    cell->handlerValue = static_cast<int>(tag);
    cell->SetAttributes(align, background, bgcolor, bordercolor, colspan, rowspan, valign, width, height, nowrap);
    // A header cell's text is bold, as a browser sets it, unless the cell's own style says otherwise.
    if (tag == HtmlTagId::Th)
        cell->ApplyStyleAttribute(document, L"font-weight:bold");
    if (style)
        cell->ApplyStyleAttribute(document, style);
    ApplyClassStyles(document, cell.get(), classText, idText, L"TD");
    if (cell->styleEntry >= 0)
        cell->ApplyClassColor(document, this);
    cell->ApplySelectorBoxes(this, classText, idText);
    CHtmlTableCell* opened = cell.get();
    Open(std::move(cell));
    table->currentCell = opened;
}

void CHtmlDoc::EndCell(CTavoWordDoc* document)
{
    CHtmlTable* table = TopTable();
    if (!m_current)
        return;
    if (!m_current->IsKind(HtmlElementKind::TableCell))
    {
        CHtmlElement* cell = m_current;
        while (cell && !cell->IsKind(HtmlElementKind::TableCell) && !cell->IsKind(HtmlElementKind::TableRow) &&
               !IsTableKind(cell))
            cell = cell->parent;
        if (!cell || !cell->IsKind(HtmlElementKind::TableCell) || !table || table->currentCell != cell)
            return;
        for (CHtmlElement* element = m_current; element != cell; element = element->parent)
            element->closed = true;
        m_current = cell;
    }
    CloseKind(document, HtmlElementKind::TableCell);
    if (table)
        table->currentCell = nullptr;
}

void CHtmlDoc::AddColumn(CTavoWordDoc*, HtmlTagId, const wchar_t*, const wchar_t* span, const wchar_t*,
                         const wchar_t* width)
{
    if (!width || !m_current || !IsTableKind(m_current))
        return;
    constexpr int kMaxDeclaredColumns = 4096;
    auto& table = static_cast<CHtmlTable&>(*m_current);
    const int value = LeadingNumber(width);
    const int count = span ? LeadingNumber(span) : 1;
    for (int i = 0; i < count && static_cast<int>(table.columnWidths.size()) < kMaxDeclaredColumns; ++i)
        table.AddColumnWidth(value);
}
