#pragma once

#include "framework/core/Geometry.h"
#include "html/css/CssBox.h"
#include "html/tables/HtmlTableGrid.h"
#include "html/tree/HtmlElement.h"
#include "model/Units.h"

class CFrame;
class CHtmlTableRow;
class CHtmlTableCell;
class CTable;
class CTableCell;
struct CCellProps;

// How deeply tables nest while one is imported; a new table element starts the count again.
int& HtmlTableDepth();
// The width limit of the cell whose content is being converted (kHtmlLengthUnset: none); pictures read it.
int& HtmlCellWidthLimit();

// Where the export puts an editor cell: a cell that page breaks have cut is written once, as tall as all its pieces,
// and its neighbours may stand in other parts of the table.
struct HtmlCellPlacement
{
    CSize size; // twips
    std::vector<const CTableCell*> leftNeighbours;
    std::vector<const CTableCell*> upperNeighbours;
};

// A TABLE element, in both directions. Lengths are pixels, a negative one a percentage; colours kNoColor when absent.
class CHtmlTable : public CHtmlElement
{
public:
    static constexpr int kDefaultCellSpacing = 2;
    static constexpr int kDefaultCellPadding = 3;

    CHtmlTable();
    ~CHtmlTable() override;

    void WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int reserved) override;
    int GetDeclaredWidth() const override { return width; }
    int GetDeclaredHeight() const override { return height; }

    void SetAttributes(const wchar_t* align, const wchar_t* background, const wchar_t* bgcolor,
                       const wchar_t* bordercolor, const wchar_t* bordercolordark, const wchar_t* bordercolorlight,
                       const wchar_t* cellspacing, const wchar_t* cellpadding, const wchar_t* frame,
                       const wchar_t* height, const wchar_t* style, const wchar_t* width, const wchar_t* cols,
                       const wchar_t* border);
    void AddColumnWidth(int value) { columnWidths.push_back(value); }
    void PassRowAttributes();
    void ApplySelectorBoxes(CHtmlDoc* html, const wchar_t* classText, const wchar_t* idText);
    void ApplyClassColor(CTavoWordDoc* document, CHtmlDoc* html);

    // ---- Import

    bool ImportIntoDocument(CTavoWordDoc* document, CFrame* target, CHtmlDoc* html, int zOrder, bool endParagraph);
    CCellProps& BuildBorderProps(COLORREF color, COLORREF dark, COLORREF light, int borderWidth);
    void MergeSpannedCells(CTavoWordDoc& document);
    void ImportCells(CTavoWordDoc* document, CHtmlDoc* html);
    void SetRowHeights(CTavoWordDoc& document, CTable& editorTable);
    void InheritTableBox();
    void ApplyCellBorders(CTavoWordDoc& document);
    void ClearUnownedCellBorders();
    // A hole that a short row leaves shows the table's outer border where it meets the table's edge, and no line
    // inside the table, as a browser draws no cell there.
    void ClearFillerInnerBorders();
    void ApplyTableBorderToCells();
    void SetCellMargins(CTavoWordDoc& document);
    void MeasureCells(CTavoWordDoc* document);
    void LayoutColumns(CTavoWordDoc& document, CTable& editorTable);
    // A table whose width follows the room it has (none or a percentage is given) is laid out again for `room`
    // twips, as a table nested in a cell is once the cell's width is known.
    void FitToRoom(CTavoWordDoc& document, int room);
    // The grid cell that an editor cell of this table was made for; null for cells that belong to none.
    CHtmlGridCell* FindGridCell(const CTableCell* cell) const;

    // ---- Export

    void FindUniformBorder(CTable& table);
    void FindUniformBorder(std::span<const CTableCell* const> cells);
    CString BuildAttributes(CTavoWordDoc* document);

    int columnCount = 0;
    int rowCount = 0;
    int width = kHtmlLengthUnset;
    int height = kHtmlLengthUnset;
    int align = -1;
    COLORREF bgcolor = kNoColor;
    COLORREF bordercolor = kNoColor;
    COLORREF bordercolordark = kNoColor;
    COLORREF bordercolorlight = kNoColor;
    int border = 0;
    int cellspacing = 0;
    int cellpadding = 0;
    bool cellpaddingGiven = false; // by the table's attribute
    CString background;
    COLORREF uniformBorderColor = kNoColor;
    int uniformBorderWidth = -1;
    int uniformBorderType = -1;
    std::unique_ptr<CCellProps> borderProps;
    CTable* editorTable = nullptr;     // made by the import; not owned
    CFrame* backgroundFrame = nullptr; // export: the frame whose picture is the background; not owned
    std::vector<int> columnWidths;     // declared by COL tags; 0 hides a column
    CRect margins;                     // outer, twips
    int minimumWidth = 0;              // twips, the narrowest its columns can be laid; set by LayoutColumns
    CHtmlTableGrid grid;
    CCssBox box;
    CHtmlTableRow* currentRow = nullptr;   // while parsing; not owned
    CHtmlTableCell* currentCell = nullptr; // while parsing; not owned

private:
    // The imported tables that stand directly in the cells of this one.
    std::vector<CHtmlTable*> FindNestedTables() const;
    void FitNestedTables(CTavoWordDoc& document);
    void FitFrameToCells();

    std::unordered_map<const CTableCell*, CHtmlGridCell*> m_gridCellOf;
};

// A TR element.
class CHtmlTableRow : public CHtmlElement
{
public:
    CHtmlTableRow() : CHtmlElement(HtmlElementKind::TableRow) {}

    // Takes cells, and what stands between them unless it follows a dropped cell: the end of the row moves that
    // before the table.
    bool AddChild(std::unique_ptr<CHtmlElement>& child) override;
    void WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int reserved) override;

    void SetAttributes(const wchar_t* align, const wchar_t* bgcolor, const wchar_t* bordercolor, const wchar_t* valign,
                       const wchar_t* height);
    void PassAttributesToCells();
    CString BuildAttributes() const;

    CString alignText;
    CString valignText;
    CString bgcolorText;
    CString bordercolorText;
    int height = kHtmlLengthUnset;
    // A cell of a hidden column was dropped: what follows it until the next cell goes with it.
    bool droppingContent = false;
};

// A TD or TH element.
class CHtmlTableCell : public CHtmlElement
{
public:
    // For the reader: the spans as the page gives them, and the page's default cell borders.
    CHtmlTableCell(int colspan, int rowspan, CHtmlDoc* html);
    // For the export.
    explicit CHtmlTableCell(CHtmlDoc* html) : CHtmlTableCell(1, 1, html) {}

    // Takes anything but cells, rows and documents.
    bool AddChild(std::unique_ptr<CHtmlElement>& child) override;
    void WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int reserved) override;
    int GetDeclaredWidth() const override { return width; }
    int GetDeclaredHeight() const override { return height; }

    void SetAttributes(const wchar_t* align, const wchar_t* background, const wchar_t* bgcolor,
                       const wchar_t* bordercolor, const wchar_t* colspan, const wchar_t* rowspan,
                       const wchar_t* valign, const wchar_t* width, const wchar_t* height, bool nowrap);
    void InheritFromRow(const CString& align, const CString& valign, const CString& bgcolor,
                        const CString& bordercolor);
    void ApplySelectorBoxes(CHtmlDoc* html, const wchar_t* classText, const wchar_t* idText);
    void ApplyClassColor(CTavoWordDoc* document, CHtmlDoc* html);

    void ImportContent(CTavoWordDoc* document, CHtmlTable& table, CHtmlDoc* html);
    void ApplyBorders(CTavoWordDoc& document, CHtmlTable& table);

    // Without a placement the cell stands as its frame does, among the cells of its own part.
    bool FillFromCell(CTavoWordDoc* document, CHtmlDoc* html, CTableCell* cell, int indexInRow, int rowIndex,
                      bool spacer, bool heightSpacer, int spacerWidth, int spacerHeight,
                      const HtmlCellPlacement* placement = nullptr);
    CString BuildAttributes(CTavoWordDoc* document);

    // Sides in the order of the fields below.
    enum Side
    {
        Left = 0,
        Right = 1,
        Bottom = 2,
        Top = 3,
    };

    int indexInRow = 0;
    int rowIndex = 0;
    int gridColumn = 0;
    int gridRow = 0;
    CHtmlGridCell* gridCell = nullptr; // not owned
    CCssBox box;
    CFrame* backgroundFrame = nullptr; // export; not owned
    int colspan = 1;
    int rowspan = 1;
    int width = kHtmlLengthUnset;
    int widthLimit = kHtmlLengthUnset;
    int height = kHtmlLengthUnset;
    int align = -1;
    int valign = static_cast<int>(HtmlVAlign::Middle);
    CString background;
    COLORREF bordercolor = kNoColor;
    std::array<COLORREF, 4> borderColors{}; // left, right, bottom, top
    std::array<int, 4> borderWidths{};      // twips
    std::array<int, 4> borderTypes{};       // left, right, top, bottom, as the editor's line types
    std::array<int, 4> paddings{};          // left, right, top, bottom, twips
    bool paddingGiven = false;
    COLORREF bgcolor = kNoColor;
    bool nowrap = false;
    bool spacer = false;
    bool heightSpacer = false;
    bool writeTopBorder = false;
    bool writeLeftBorder = false;
    // Export: twips by which the tables inside the cell are written taller than they stand.
    int nestedGrowth = 0;
};

// An HR element. Its attributes are kept but change nothing: it is always the editor's plain horizontal line.
class CHtmlHorzRule : public CHtmlElement
{
public:
    CHtmlHorzRule() : CHtmlElement(HtmlElementKind::HorzRule) {}

    void SetAttributes(const wchar_t* align, const wchar_t* color, bool noshade, const wchar_t* size,
                       const wchar_t* width);
    void ImportIntoDocument(CTavoWordDoc* document);
    void WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int reserved) override;

    int align = 0;
    int width = 0;
    int mode = 0;
    int size = 0;
    COLORREF color = kNoColor;
    bool noshade = false;
};

// A LINK element of the page head; it converts into nothing and writes nothing.
class CHtmlLinkElement : public CHtmlElement
{
public:
    CHtmlLinkElement() : CHtmlElement(HtmlElementKind::Link) {}

    void SetValues(const wchar_t* href, const wchar_t* rel);

    CString relation;
    CString address;
};
