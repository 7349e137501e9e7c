#include "document/DocFileType.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "filters/word/WordFilter.h"
#include "framework/core/File.h"
#include "framework/core/Handle.h"
#include "framework/core/ScopeGuard.h"
#include "html/HtmlDocumentFixture.h"
#include "imaging/store/PictureStore.h"
#include "model/CurrentDocument.h"
#include "model/format/FormatTable.h"
#include "model/format/ParaFormat.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/frame/PictureFrame.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "support/TempFolder.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/TableEditor.h"
#include "tables/TableRow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

// What the editor holds, saved as a Word file and opened again.
namespace
{
class WordRoundTripTest : public testing::Test
{
protected:
    void SaveAndReopen(std::wstring_view name)
    {
        {
            const CScopedValue current(g_pCurrentDoc, &page.document);
            ASSERT_TRUE(CWordFilter::Export(folder.PathOf(name), page.document, nullptr));
        }
        ASSERT_TRUE(reopened.OpenByType(folder.PathOf(name), DocFileType::Word));
    }

    CHtmlTestDocument page;
    CTavoWordDoc reopened;
    CTempFolder folder;
};

std::vector<CTable*> TablesOf(CTavoWordDoc& document)
{
    std::vector<CTable*> tables;
    for (CFrame& frame : document.GetFloatingFrames())
        if (CTable* table = frame.GetTable())
            tables.push_back(table);
    return tables;
}

// Each row's height, and the padding of its first cell on each side.
std::vector<std::pair<int, std::vector<LONG>>> RowsOf(CTavoWordDoc& document)
{
    std::vector<std::pair<int, std::vector<LONG>>> rows;
    for (const CTable* table : TablesOf(document))
        for (int r = 0; r < table->GetRowCount(); ++r)
        {
            const CTableCell& first = *table->GetRowAt(r)->GetCellAt(0);
            const CRect& padding = first.GetFrame().GetInsets();
            rows.emplace_back(first.GetBottom() - first.GetTop(),
                              std::vector<LONG>{padding.left, padding.top, padding.right, padding.bottom});
        }
    return rows;
}

// A table keeps the padding of its cells on every side, as a table inserted in the editor has them, and its rows their
// height: the text of a cell stays where it stood in its row.
TEST_F(WordRoundTripTest, ATablesRowsKeepTheirHeightsAndItsCellsTheirPadding)
{
    // Some pixels of padding on every side, as the editor gives a new table.
    ASSERT_TRUE(
        page.PutHtml(L"<p>Results</p><table border=1 cellpadding=4 width=400><tr><td>Region</td><td>Sales</td></tr>"
                     L"<tr><td>North</td><td>120</td></tr><tr><td>Total</td><td>120</td></tr></table>"
                     L"<p>after</p>"));
    const auto before = RowsOf(page.document);
    ASSERT_EQ(before.size(), 3u);
    ASSERT_GT(before[0].second[1], 0) << "the cells have a padding above their text";
    ASSERT_NO_FATAL_FAILURE(SaveAndReopen(L"rows.doc"));
    const auto after = RowsOf(reopened);
    ASSERT_EQ(after.size(), before.size());
    for (size_t row = 0; row < before.size(); ++row)
    {
        EXPECT_EQ(after[row].second, before[row].second) << "row " << row;
        // Opened, a row is as high as the reader reckons its text to need, which may be a little more than the
        // editor's own layout gives it, but never less than the height that the row had.
        EXPECT_GE(after[row].first, before[row].first) << "row " << row;
    }
}

// A floating picture keeps the room that text leaves around it, none or some, and whether it stands behind the text.
TEST_F(WordRoundTripTest, AFloatingPictureKeepsTheRoomAroundIt)
{
    const std::optional<ByteVector> png = ReadFileBytes(L"tests\\filters\\word\\fixtures\\dot.png");
    ASSERT_TRUE(png);
    CTavoWordDoc& document = page.document;
    CPage& first = *document.GetBodyPages().GetPage(1);
    const CRect kRooms[] = {CRect(), CRect(300, 100, 240, 60)};
    for (int n = 0; n < 2; ++n)
    {
        const int id =
            document.GetPictures().AddPicture(CopyToGlobalMemory(*png), PictureType::Png, PictureUse::Document);
        std::unique_ptr<CPictureFrame> picture = document.NewPictureFrame();
        picture->SetPictureId(id);
        picture->SetRect(CRect(1000 + 3000 * n, 1000, 2500 + 3000 * n, 2500));
        picture->SetMargins(kRooms[n]);
        picture->SetWrapMode(WrapMode::Around);
        picture->SetFlag(FrameFlag::BehindText, n == 1);
        page.engine.PlaceFrame(first, std::move(picture), FramePlacement::Floating, PositionBase::Page);
    }
    ASSERT_NO_FATAL_FAILURE(SaveAndReopen(L"pictures.doc"));
    // Left to right, as they were placed; the one behind the text comes first in drawing order.
    std::vector<std::tuple<LONG, std::vector<LONG>, bool>> found;
    for (const CFrame& frame : reopened.GetFloatingFrames())
        if (frame.IsPicture())
        {
            const CRect& room = frame.GetMargins();
            found.emplace_back(frame.GetRect().left, std::vector<LONG>{room.left, room.top, room.right, room.bottom},
                               frame.HasFlag(FrameFlag::BehindText));
        }
    std::ranges::sort(found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(std::get<1>(found[0]), std::vector<LONG>(4, 0));
    EXPECT_EQ(std::get<1>(found[1]), (std::vector<LONG>{300, 100, 240, 60}));
    EXPECT_FALSE(std::get<2>(found[0]));
    EXPECT_TRUE(std::get<2>(found[1]));
}
} // namespace

namespace
{
// Where the text of a table's first cell stands: the cell's top, its padding, and the top, ascent and height of its
// first line, with the spacing of its paragraph.
struct CellTextLook
{
    int cellTop = 0;
    CRect padding;
    int lineY = 0;
    int ascent = 0;
    int height = 0;
    int spaceBefore = 0;
    int lineSpacing = 0;

    bool operator==(const CellTextLook&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CellTextLook& look)
{
    return out << "cell top " << look.cellTop << ", padding " << look.padding.left << " " << look.padding.top << " "
               << look.padding.right << " " << look.padding.bottom << ", line at " << look.lineY << " ascent "
               << look.ascent << " height " << look.height << ", space before " << look.spaceBefore << ", spacing "
               << look.lineSpacing;
}

CellTextLook FirstCellText(const CTavoWordDoc& document)
{
    for (const CFrame& frame : document.GetFloatingFrames())
    {
        const CTable* table = frame.GetTable();
        if (!table || table->GetRowCount() == 0)
            continue;
        const CTableCell& cell = *table->GetRowAt(0)->GetCellAt(0);
        const CLine* line = cell.GetLines().GetHead();
        if (!line)
            return {};
        const CParaFormat& format = document.GetParaFormats().GetAt(line->GetParaFormatIndex());
        return {cell.GetTop(),     cell.GetFrame().GetInsets(), line->GetY(),      line->GetAscent(),
                line->GetHeight(), format.spaceBefore,          format.lineSpacing};
    }
    return {};
}
} // namespace

// The text of a table made here stands where it stood once the table is saved as a Word file and opened again.
TEST(WordTableRoundTripTest, TheTextOfATablesCellsStaysWhereItStood)
{
    CTempFolder folder;
    CTavoWordDoc made;
    CTableEditor& tables = made.GetTableEditor();
    NewTableSettings& settings = tables.GetNewTableSettings();
    settings.size = {2, 2};
    settings.widthMode = TableWidthMode::Paragraph;
    settings.tableId = tables.NewTableId();
    tables.OnInsertTable();
    made.GetEngine().InsertText(L"Name");
    const CellTextLook before = FirstCellText(made);
    ASSERT_NE(before.height, 0);
    {
        const CScopedValue current(g_pCurrentDoc, &made);
        ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"table.doc"), made, nullptr));
    }
    CTavoWordDoc reopened;
    ASSERT_TRUE(reopened.OpenByType(folder.PathOf(L"table.doc"), DocFileType::Word));
    EXPECT_EQ(FirstCellText(reopened), before);
}
