#include "document/TavoWordDoc.h"
#include "drawing/ObjectProps.h"
#include "drawing/style/Palette.h"
#include "engine/caret/Caret.h"
#include "framework/gdi/DC.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "resources/ids/CommandIds.h"
#include "support/HostedEditor.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "ui/frame/MainFrame.h"
#include "ui/pickers/BitmapMenu.h"
#include "ui/pickers/ColorPopup.h"
#include "ui/pickers/FillPopup.h"
#include "ui/pickers/ShapeGallery.h"
#include "ui/pickers/TableCtrl.h"

#include <colordlg.h>

namespace
{

using PopupAction = std::function<void(CWindow popup)>;

// Works the next pop-up from inside its message loop.
void WhenPopupShows(PopupAction action)
{
    static PopupAction pending;
    pending = std::move(action);
    SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR timer, DWORD) WINAPI {
        if (const CWindow popup = CWnd::FromHandleAs<CPopupWindow>(GetFocus()))
        {
            KillTimer(nullptr, timer);
            pending(popup);
        }
    });
}

PopupAction Clicking(CPoint point)
{
    return [=](CWindow popup) { Click(popup, point); };
}

class PickersTest : public CEditorHostTest
{
protected:
    PickersTest()
    {
        owner.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(0, 0, 80, 80), nullptr);
        owner.SetFocus();
    }

    std::optional<COLORREF> PickColor(PopupAction action, CColorPopup::NoColor noColor = CColorPopup::NoColor::Offered)
    {
        WhenPopupShows(std::move(action));
        return CColorPopup(noColor).TrackPopup(owner, {100, 100});
    }

    CWnd owner;
};

using ToolBarPickersTest = CEditorTest;

} // namespace

TEST_F(PickersTest, AClickChoosesAColor)
{
    EXPECT_EQ(PickColor(Clicking({115, 35})), 0x0000FFu);
    EXPECT_EQ(PickColor(Clicking({40, 115})), CLR_NONE);
    EXPECT_TRUE(owner.HasFocus());

    const PopupAction clickTwice = [](CWindow popup) {
        Click(popup, {40, 115});
        Click(popup, {164, 104});
    };
    EXPECT_EQ(PickColor(clickTwice, CColorPopup::NoColor::Refused), 0xFFFFFFu);
}

TEST_F(PickersTest, APopupCanEndWithoutAChoice)
{
    EXPECT_EQ(PickColor([&](CWindow) { owner.SetFocus(); }), std::nullopt);
    EXPECT_EQ(PickColor([](CWindow popup) { popup.PostMessage(WM_KEYDOWN, VK_ESCAPE); }), std::nullopt);

    EXPECT_EQ(PickColor([](CWindow) { PostQuitMessage(3); }), std::nullopt);
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) && message.message != WM_QUIT)
        continue;
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
}

TEST_F(PickersTest, MoreColorsOpensTheColorDialog)
{
    dialogs.Expect([](CWindow dialog) {
        EXPECT_EQ(dialog.GetWindowText(), L"글자 색");
        dialog.SetDlgItemInt(COLOR_GREEN, 200);
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    EXPECT_EQ(PickColor(Clicking({120, 115})), RGB(0, 200, 0));
    dialogs.Answer(IDCANCEL);
    EXPECT_EQ(PickColor(Clicking({120, 115})), std::nullopt);
}

TEST_F(PickersTest, TheFillPopupGivesAPatternOrNone)
{
    WhenPopupShows(Clicking({35, 115}));
    EXPECT_EQ(CFillPopup().TrackPopup(owner, {100, 100}), 41);
    WhenPopupShows(Clicking({150, 135}));
    EXPECT_EQ(CFillPopup().TrackPopup(owner, {100, 100}), CFillPopup::kNoPattern);

    // "More Colors..." opens the Fill dialog; its Cancel chooses nothing and leaves the fill alone.
    CObjectProps props;
    props.pattern = 7;
    dialogs.Answer(IDCANCEL);
    WhenPopupShows(Clicking({120, 135}));
    CFillPopup withDialog(&props);
    EXPECT_EQ(withDialog.TrackPopup(owner, {100, 100}), std::nullopt);
    EXPECT_FALSE(withDialog.UsedFillDialog());
    EXPECT_EQ(props.pattern, 7);
}

TEST_F(PickersTest, TheTableGridGrowsWithTheDrag)
{
    WhenPopupShows([](CWindow grid) {
        CMouseScript(grid)
            .Press({10, 10})
            .MoveTo({130, 50})
            .Then([=] { EXPECT_EQ(grid.GetClientRect().Size(), CSize(7 * 20 + 8, 3 * 20 + 32)); })
            .Release()
            .Run();
    });
    EXPECT_EQ(CTableCtrl().TrackPopup(owner, {100, 100}, {5, 4}), (GridSize{.columns = 7, .rows = 3}));

    WhenPopupShows([](CWindow grid) { Drag(grid, {30, 30}, {30, -5}); });
    EXPECT_EQ(CTableCtrl().TrackPopup(owner, {100, 100}, {5, 4}), std::nullopt);
}

TEST_F(PickersTest, SamplesShowPaletteReferencesAndGridCells)
{
    CBitmap sample;
    sample.CreateDIBSection(60, 16);
    for (const auto& [entry, color] : {std::pair<int, COLORREF>{5, 0x000080}, {50, 0}})
    {
        CColorPopup::PaintColorSample(sample, kPaletteReference | entry);
        EXPECT_EQ(CBitmapDC(sample).GetPixel(30, 8), color);
    }
    PaintBitmapCell(sample, 0, kLineTypeGrid);
    EXPECT_EQ(CBitmapDC(sample).GetPixel(30, 8), RGB(0, 0, 0));
    EXPECT_EQ(CBitmapDC(sample).GetPixel(30, 2), GetSysColor(COLOR_MENU));
}

TEST_F(PickersTest, EveryAutoshapeHasAPicture)
{
    UINT command = ID_AUTOSHAPE_FIRST;
    while (command <= ID_AUTOSHAPE_LAST)
    {
        const ShapeGallery gallery = DrawShapeGallery(command, RGB(255, 0, 255));
        ASSERT_GT(gallery.columns, 0) << command;
        const int side = gallery.bitmap.GetSize().cy / gallery.rows;
        const CBitmapDC dc(gallery.bitmap);
        for (int cell = 0; cell < gallery.columns * gallery.rows; ++cell, ++command)
        {
            int ink = 0;
            for (int pixel = 0; pixel < side * side; ++pixel)
                ink += GetRValue(dc.GetPixel(cell % gallery.columns * side + pixel % side,
                                             cell / gallery.columns * side + pixel / side)) < 160;
            EXPECT_GT(ink, 5) << command;
        }
    }
}

TEST_F(ToolBarPickersTest, TheFontColorPickerColorsTheSelection)
{
    editor.Type(L"abc");
    editor.Command(ID_EDIT_SELECT_ALL);
    WhenPopupShows(Clicking({15, 55}));
    editor.Command(ID_FONT_COLOR_DROP_DOWN);
    EXPECT_EQ(editor.GetFrame().GetBarColor(ID_FONT_COLOR), 0xFF0000u);

    WhenPopupShows(Clicking({115, 35}));
    editor.Command(ID_FONT_COLOR_DROP_DOWN);
    WhenPopupShows([&](CWindow) { editor.GetViewWindow().SetFocus(); });
    editor.Command(ID_FONT_COLOR_DROP_DOWN);
    editor.Press(VK_END);
    EXPECT_EQ(editor.GetDocument().GetCaret().GetCurrentFormat().textColor, 0x0000FFu);
}

TEST_F(ToolBarPickersTest, TheTableGridInsertsATableOfTheDraggedSize)
{
    WhenPopupShows([](CWindow grid) { Drag(grid, {10, 10}, {130, 50}); });
    editor.Command(ID_TABLE_INSERT_DROP_DOWN);
    const CFrame* frame = editor.GetDocument().GetFloatingFrames().GetHead();
    ASSERT_TRUE(frame && frame->GetTable());
    const CTable& table = *frame->GetTable();
    EXPECT_EQ(table.GetRowCount(), 3);
    int cells = 0;
    for ([[maybe_unused]] const CTableCell& cell : table.Cells())
        ++cells;
    EXPECT_EQ(cells, 3 * 7);
}
