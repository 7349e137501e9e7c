#pragma once

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/docview/View.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Relayout.h"
#include "model/format/ParaFormat.h"
#include "model/page/PageArray.h"
#include "model/text/LineList.h"
#include "support/HostedEditor.h"

// In the text of a test, these stand for paragraph ends that break the page or the column.
constexpr wchar_t kPageBreakSign = L'\x1C';
constexpr wchar_t kColumnBreakSign = L'\x1D';

// The text area of a new document, and the lines that its page holds.
constexpr int kBodyLeft = 1701;
constexpr int kBodyTop = 1134;
constexpr int kBodyWidth = 8504;
constexpr int kLinesPerPage = 49;

// Syllables are 200 twips wide whatever the font; 42 fill a line.
std::wstring Syllables(int count);
std::wstring Repeat(std::wstring_view text, int count);

// Keeps what the document tells its views.
class CHintRecorder : public CView
{
public:
    void OnDraw(CDC&) override {}
    void OnUpdate(CView* sender, const CUpdateHint& hint) override;

    // Whether one of the rectangles sent for a page covers the point.
    bool Repaints(int pageNumber, CPoint point) const;

    int pageCountChanges = 0;
    std::vector<std::pair<int, CRect>> areas;
};

// A document without a control around it, and short ways to fill it and to read its layout.
class CLayoutDoc : public CTavoWordDoc
{
public:
    CCharCellArray MakeCells(std::wstring_view text);
    CCharCell MakeCell(int code, CellKind kind, CellFlags flags = {});

    // Replaces the body text by paragraphs that are not laid out; the last paragraph end is added.
    void SetText(std::wstring_view text, const CParaFormat& format = {});
    void SetText(CFrame& frame, std::wstring_view text, const CParaFormat& format = {});
    void LayOut() { RelayoutRange(*this, GetFirstLine()); }
    void LayOutText(std::wstring_view text, const CParaFormat& format = {});
    void SetColumns(int count);
    void SetFormat(CLine& line, const CParaFormat& format);

    // A frame on page 1, anchored before a cell of the text.
    CFrame& AddObject(CFrameType type, const CRect& rect, CTextPos anchor);
    CFrame& AddInlineObject(CSize size, CTextPos anchor);

    int GetPageCount() const { return GetActivePages().GetCount(); }
    CPage& Page(int number) const { return *GetActivePages().GetPage(number); }
    std::vector<CLine*> GetLines() const;
    CLine& Line(int index) const { return *GetLines().at(index); }
    std::vector<int> GetCellCounts() const;
    std::wstring GetBodyText() const;
    // The position of a cell, counted through the whole body text.
    CTextPos PositionOf(int cell) const;
    // One string for each line: page, column, y, cells and their positions.
    std::vector<std::string> DescribeLayout() const;
};

class CLayoutTest : public CEditorHostTest
{
protected:
    CLayoutTest() { doc.AddView(hints); }
    ~CLayoutTest() override { doc.RemoveView(hints); }

    CLayoutDoc doc;
    CHintRecorder hints;
};
