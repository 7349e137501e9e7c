#include "ViewFixture.h"
#include "control/TavoXCtrl.h"
#include "document/ControlOptions.h"
#include "drawing/DrawDefaults.h"
#include "drawing/ObjectProps.h"
#include "drawing/figure/DrawRoundRect.h"
#include "drawing/shape/Shape.h"
#include "drawing/style/LineStyle.h"
#include "framework/window/Menu.h"
#include "model/field/Field.h"
#include "model/field/FieldList.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/frame/FramePtrList.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/DrawingIds.h"
#include "resources/ids/ModelIds.h"
#include "ui/controls/UnitSpinEdit.h"
#include "ui/frame/MainFrame.h"
#include "ui/pickers/PopupPicker.h"

namespace
{
class DrawingCommandsTest : public CViewTest
{
protected:
    // Draws a figure with the tool and leaves it selected.
    CFrame& DrawFigure(ToolMode tool, std::optional<int> shape = std::nullopt)
    {
        view.SelectDrawTool(tool, shape);
        Drag(view, {200, 100}, {300, 200});
        EXPECT_EQ(doc.GetSelectedFrames().GetCount(), 1);
        return *doc.GetSelectedFrames().GetHeadFrame();
    }

    int GetRoundRatio(const CFrame& frame) const
    {
        return dynamic_cast<const CDrawRoundRect&>(*frame.GetFigure()).GetRoundRatio();
    }
};

// Works the next pop-up window from inside its message loop.
void WhenPopupShows(std::function<void(CWindow popup)> action)
{
    static std::function<void(CWindow popup)> pending;
    pending = std::move(action);
    SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR timer, DWORD) WINAPI {
        if (const CWindow popup = CWnd::FromHandleAs<CPopupWindow>(GetFocus()))
        {
            KillTimer(nullptr, timer);
            pending(popup);
        }
    });
}

TEST_F(DrawingCommandsTest, SelectObjectsLatchesAndAPressAgainReturnsToTheText)
{
    editor.Command(ID_DRAW_SELECT_OBJECTS);
    EXPECT_TRUE(engine.IsObjectMode());
    EXPECT_TRUE(editor.IsCommandChecked(ID_DRAW_SELECT_OBJECTS));
    editor.Command(ID_DRAW_SELECT_OBJECTS);
    EXPECT_TRUE(engine.IsTextMode());
    EXPECT_TRUE(caret.IsActive());

    view.SelectDrawTool(ToolMode::Ellipse);
    editor.Command(ID_DRAW_SELECT_OBJECTS);
    EXPECT_TRUE(engine.IsObjectMode());
    editor.Command(ID_DRAW_MODE);
    EXPECT_EQ(engine.GetToolMode(), ToolMode::Ellipse);
    EXPECT_TRUE(editor.IsCommandChecked(ID_DRAW_MODE));
}

TEST_F(DrawingCommandsTest, AnAnchoredShapeKeepsTheTextAtADistance)
{
    CFrame& frame = DrawFigure(ToolMode::Rectangle);
    ASSERT_EQ(frame.GetMargins(), CRect());
    EXPECT_TRUE(editor.IsCommandEnabled(ID_OBJECT_ANCHOR));
    editor.Command(ID_OBJECT_ANCHOR);
    EXPECT_TRUE(frame.IsInline());
    EXPECT_EQ(frame.GetMargins(), CRect(57, 57, 57, 57));
}

TEST_F(DrawingCommandsTest, TheObjectCommandsFollowTheSelection)
{
    const UINT objectCommands[] = {ID_OBJECT_MIRROR,    ID_OBJECT_FLIP,        ID_OBJECT_SIZE,
                                   ID_OBJECT_RESHAPE,   ID_OBJECT_ROUND_RATIO, ID_OBJECT_CHANGE_TO_CURVE,
                                   ID_DRAW_CHANGE_SHAPE};
    for (const UINT command : objectCommands)
        EXPECT_FALSE(editor.IsCommandEnabled(command)) << command;

    CFrame& frame = DrawFigure(ToolMode::RoundRect);
    for (const UINT command : {ID_OBJECT_MIRROR, ID_OBJECT_FLIP, ID_OBJECT_SIZE, ID_OBJECT_ROUND_RATIO})
        EXPECT_TRUE(editor.IsCommandEnabled(command)) << command;
    for (const UINT command : {ID_OBJECT_ALIGN, ID_OBJECT_RESHAPE, ID_OBJECT_CHANGE_TO_CURVE, ID_DRAW_CHANGE_SHAPE})
        EXPECT_FALSE(editor.IsCommandEnabled(command)) << command;

    editor.Command(ID_LINE_WIDTH_LAST);
    EXPECT_EQ(doc.GetSelectedFrames().GetProperties().lineWidth, 120);
    editor.Command(ID_LINE_WIDTH_FIRST);
    EXPECT_EQ(doc.GetSelectedFrames().GetProperties().lineWidth, 0);
    editor.Command(ID_LINE_STYLE_FIRST + 1);
    EXPECT_EQ(doc.GetSelectedFrames().GetProperties().lineType, LineType::Dash);
    EXPECT_EQ(doc.GetDrawDefaults().GetLine().GetLineType(), LineType::Solid);

    doc.SetFlag(DF_EDIT_LOCKED);
    for (const UINT command : {ID_OBJECT_MIRROR, ID_OBJECT_FLIP, ID_OBJECT_SIZE})
        EXPECT_FALSE(editor.IsCommandEnabled(command)) << command;
    EXPECT_TRUE(editor.IsCommandEnabled(ID_OBJECT_ROUND_RATIO));
    EXPECT_EQ(frame.GetType(), CFrameType::RoundRect);
}

TEST_F(DrawingCommandsTest, WithoutASelectionTheLineCommandsSetTheDefaults)
{
    CLineStyle& line = doc.GetDrawDefaults().GetLine();
    editor.Command(ID_LINE_WIDTH_LAST);
    EXPECT_EQ(line.GetWidth(), 120);
    editor.Command(ID_LINE_WIDTH_FIRST);
    EXPECT_EQ(line.GetWidth(), 0);
    editor.Command(ID_LINE_STYLE_LAST);
    EXPECT_EQ(line.GetLineType(), LineType::Triple);

    doc.SetModifiedFlag(false);
    editor.Command(ID_ARROW_STYLE_LAST);
    EXPECT_EQ(line.GetStartArrow(), ArrowType::Triangle);
    EXPECT_EQ(line.GetEndArrow(), ArrowType::Triangle);
    EXPECT_TRUE(doc.IsModified());
    editor.Command(ID_ARROW_STYLE_FIRST + 2);
    EXPECT_EQ(line.GetStartArrow(), ArrowType::None);
    EXPECT_EQ(line.GetEndArrow(), ArrowType::Triangle);
}

TEST_F(DrawingCommandsTest, TheRoundRatioChangesOnlyOnOK)
{
    CFrame& frame = DrawFigure(ToolMode::RoundRect);
    const int ratio = GetRoundRatio(frame);
    dialogs.Answer(IDCANCEL);
    editor.Command(ID_OBJECT_ROUND_RATIO);
    EXPECT_EQ(GetRoundRatio(frame), ratio);

    dialogs.Expect([&](CWindow dialog) {
        EXPECT_EQ(dialog.GetDlgItemInt(IDC_ROUND_RATIO), ratio);
        dialog.SetDlgItemInt(IDC_ROUND_RATIO, 12);
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    editor.Command(ID_OBJECT_ROUND_RATIO);
    EXPECT_EQ(GetRoundRatio(*doc.GetSelectedFrames().GetHeadFrame()), 12);
}

TEST_F(DrawingCommandsTest, AColourPopupClosedWithoutAChoiceChangesNothing)
{
    DrawFigure(ToolMode::Rectangle);
    CMainFrame& frame = editor.GetFrame();
    const COLORREF before = frame.GetBarColor(ID_LINE_COLOR);
    const int lineColor = static_cast<int>(doc.GetSelectedFrames().GetProperties().lineColor);
    WhenPopupShows([](CWindow popup) { popup.PostMessage(WM_KEYDOWN, VK_ESCAPE); });
    editor.Command(ID_LINE_COLOR_DROP_DOWN);
    EXPECT_EQ(frame.GetBarColor(ID_LINE_COLOR), before);
    EXPECT_EQ(static_cast<int>(doc.GetSelectedFrames().GetProperties().lineColor), lineColor);

    // The red cell of the palette.
    WhenPopupShows([](CWindow popup) { Click(popup, {115, 35}); });
    editor.Command(ID_FILL_COLOR_DROP_DOWN);
    const COLORREF chosen = frame.GetBarColor(ID_FILL_COLOR);
    EXPECT_NE(chosen, before);
    EXPECT_EQ(doc.GetSelectedFrames().GetProperties().fillColor, chosen);
}

TEST_F(DrawingCommandsTest, ProtectionNeedsTheLockSettingAndServesInputFields)
{
    ASSERT_TRUE(doc.CreateField(L"name", L"Kim", {}));
    ASSERT_TRUE(editor.Call<bool>(L"MoveToField", CString(L"name"), true, false));
    CFieldRecord* field = doc.GetFields().FindInputField(caret.GetFieldIdAtCaret());
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(editor.IsCommandEnabled(ID_OBJECT_PROTECT));
    editor.Command(ID_OBJECT_PROTECT);
    EXPECT_TRUE(field->IsProtected());
    EXPECT_TRUE(editor.IsCommandChecked(ID_OBJECT_PROTECT));
    editor.Command(ID_OBJECT_PROTECT);
    EXPECT_FALSE(field->IsProtected());

    editor.GetControl().GetOptions().IsLockSet = false;
    EXPECT_FALSE(editor.IsCommandEnabled(ID_OBJECT_PROTECT));
    editor.Command(ID_OBJECT_PROTECT);
    EXPECT_FALSE(field->IsProtected());
}

TEST_F(DrawingCommandsTest, TheGalleriesDrawAutoshapesAndChangeTheirShape)
{
    dialogs.ExpectMenu([](CMenuHandle categories) {
        EXPECT_EQ(categories.GetMenuItemCount(), 6);
        EXPECT_EQ(categories.GetSubMenu(0).GetMenuItemCount(), 10);
        EXPECT_EQ(categories.GetSubMenu(1).GetMenuItemCount(), 32);
        EXPECT_EQ(categories.GetSubMenu(5).GetMenuItemID(19), UINT{ID_AUTOSHAPE_LAST});
        return UINT{ID_AUTOSHAPE_ARROWS_FIRST};
    });
    editor.Command(ID_DRAW_AUTOSHAPES_MENU);
    EXPECT_EQ(engine.GetToolMode(), ToolMode::Autoshape);
    EXPECT_EQ(engine.GetToolShape(), ID_AUTOSHAPE_ARROWS_FIRST);

    CFrame& frame = DrawFigure(ToolMode::Autoshape);
    ASSERT_TRUE(frame.IsTextBox());
    const int arrowShape = frame.GetShapeType();
    EXPECT_TRUE(editor.IsCommandEnabled(ID_DRAW_CHANGE_SHAPE));
    dialogs.ExpectMenu([](CMenuHandle draw) {
        EXPECT_FALSE(draw.HasItem(ID_DRAW_TOOL_FIRST));
        EXPECT_TRUE(draw.HasItem(ID_CHANGE_SHAPE_LAST));
        EXPECT_TRUE(draw.HasItem(ID_OBJECT_MODIFY));
        return UINT{ID_CHANGE_SHAPE_FIRST};
    });
    doc.SetModifiedFlag(false);
    editor.Command(ID_DRAW_MENU);
    EXPECT_NE(doc.GetSelectedFrames().GetHeadFrame()->GetShapeType(), arrowShape);
    EXPECT_TRUE(doc.IsModified());
}
} // namespace

namespace
{
TEST_F(DrawingCommandsTest, ModifyWithoutASelectionEditsTheFieldAtTheCaretUnlessTheDocumentIsLocked)
{
    EXPECT_FALSE(editor.IsCommandEnabled(ID_OBJECT_MODIFY));
    ASSERT_TRUE(doc.CreateField(L"name", L"Kim", {}));
    ASSERT_TRUE(editor.Call<bool>(L"MoveToField", CString(L"name"), true, false));
    EXPECT_TRUE(editor.IsCommandEnabled(ID_OBJECT_MODIFY));
    dialogs.Answer(IDCANCEL);
    editor.Command(ID_OBJECT_MODIFY);
    EXPECT_EQ(dialogs.GetSeen().size(), 1u);

    // A locked document keeps its fields: no dialog opens to change one.
    doc.SetFlag(DF_EDIT_LOCKED);
    EXPECT_FALSE(editor.IsCommandEnabled(ID_OBJECT_MODIFY));
    editor.Command(ID_OBJECT_MODIFY);
    EXPECT_EQ(dialogs.GetSeen().size(), 1u);
}
} // namespace

namespace
{
// A control of the sheet's page that is shown.
CWindow OnShownPage(CWindow sheet, int id)
{
    for (CWindow page = sheet.GetWindow(GW_CHILD); page; page = page.GetWindow(GW_HWNDNEXT))
    {
        if (page.IsWindowVisible() && page.GetDlgItem(id))
            return page.GetDlgItem(id);
    }
    ADD_FAILURE() << "no control " << id;
    return nullptr;
}

TEST_F(DrawingCommandsTest, ModifyShowsMillimetresAndAppliesWhatWasChanged)
{
    CFrame& frame = DrawFigure(ToolMode::TextBox);
    const int id = frame.GetId();
    const CRect before = frame.GetRect();
    ASSERT_GT(before.Width(), 500);
    for (const int answer : {IDCANCEL, IDOK})
    {
        dialogs.Expect([&](CWindow sheet) {
            // A drawn object opens on its Line/Fill page.
            EXPECT_EQ(sheet.SendDlgItemMessage(IDC_MODIFY_FRAMES_TABS, TCM_GETCURSEL), 1);
            dialogs.ExpectMenu([](HMENU menu) { return GetMenuItemID(menu, 8); });
            OnShownPage(sheet, IDC_LINE_WIDTH).SendMessage(BM_CLICK);
            sheet.SendDlgItemMessage(IDC_MODIFY_FRAMES_TABS, TCM_SETCURFOCUS, 0);
            auto& width = *CWnd::FromHandleAs<CUnitSpinEdit>(OnShownPage(sheet, IDC_OBJECT_WIDTH));
            EXPECT_EQ(width.GetValue(), TwipsToMillimetres(before.Width()));
            width.SetValue(50);
            CDialogWatcher::PressButton(sheet, answer);
        });
        editor.Command(ID_OBJECT_MODIFY);
        if (answer == IDCANCEL)
        {
            EXPECT_EQ(frame.GetRect(), before);
        }
    }
    CFrame& modified = *doc.GetSelectedFrames().GetHeadFrame();
    EXPECT_EQ(modified.GetRect().Width(), 2835);
    // The sheet sets both sides, each in whole millimetres.
    EXPECT_EQ(modified.GetRect().Height(), MillimetresToTwips(TwipsToMillimetres(before.Height())));
    ASSERT_TRUE(modified.GetShape());
    EXPECT_EQ(modified.GetShape()->GetLine().GetWidth(), 60);

    editor.Command(ID_EDIT_UNDO);
    const CFrame* restored = doc.FindFrameById(id);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->GetRect(), before);
    EXPECT_TRUE(!restored->GetShape() || restored->GetShape()->GetLine().GetWidth() != 60);
}
} // namespace

namespace
{
constexpr char kGifBytes[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00\x01"
                             "\x00\x01\x00\x00\x02\x02\x44\x01\x00;";

TEST_F(DrawingCommandsTest, APictureIsNeitherMirroredNorGivenDistancesFromTheText)
{
    view.InsertPictureFile(folder.Write(L"p.gif", std::string_view(kGifBytes, sizeof kGifBytes - 1)));
    CFrame* picture = nullptr;
    for (CFrame& frame : doc.GetActiveFloatingFrames())
        picture = frame.IsPicture() ? &frame : picture;
    ASSERT_NE(picture, nullptr);
    editor.Command(ID_DRAW_SELECT_OBJECTS);
    doc.GetSelectedFrames().AddTail(picture);

    EXPECT_FALSE(editor.IsCommandEnabled(ID_OBJECT_MIRROR));
    EXPECT_FALSE(editor.IsCommandEnabled(ID_OBJECT_FLIP));
    // Its sheet opens on the position page, though it has a Line/Fill page.
    dialogs.Expect([](CWindow sheet) {
        EXPECT_EQ(sheet.SendDlgItemMessage(IDC_MODIFY_FRAMES_TABS, TCM_GETITEMCOUNT), 3);
        EXPECT_EQ(sheet.SendDlgItemMessage(IDC_MODIFY_FRAMES_TABS, TCM_GETCURSEL), 0);
        CDialogWatcher::PressButton(sheet, IDCANCEL);
    });
    editor.Command(ID_OBJECT_MODIFY);
    EXPECT_EQ(dialogs.GetSeen().size(), 1u);

    const bool wasInline = picture->IsInline();
    editor.Command(ID_OBJECT_ANCHOR);
    EXPECT_NE(picture->IsInline(), wasInline);
    EXPECT_EQ(picture->GetMargins(), CRect());
}
} // namespace

namespace
{
// Checks one radio button of a group and tells the dialog, as a click does.
void ChooseRadio(CWindow dialog, int first, int last, int chosen)
{
    for (int id = first; id <= last; ++id)
        dialog.GetDlgItem(id).SendMessage(BM_SETCHECK, id == chosen ? BST_CHECKED : BST_UNCHECKED);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(chosen, BN_CLICKED),
                       reinterpret_cast<LPARAM>(dialog.GetDlgItem(chosen).GetSafeHwnd()));
}

TEST_F(DrawingCommandsTest, AligningAndSizingWorkOnAllSelectedShapes)
{
    CFrame& wide = DrawFigure(ToolMode::Rectangle);
    view.SelectDrawTool(ToolMode::Rectangle);
    Drag(view, {400, 250}, {440, 300});
    ASSERT_EQ(doc.GetSelectedFrames().GetCount(), 1);
    CFrame& narrow = *doc.GetSelectedFrames().GetHeadFrame();
    ASSERT_NE(&narrow, &wide);
    doc.GetSelectedFrames().AddTail(&wide);
    ASSERT_TRUE(editor.IsCommandEnabled(ID_OBJECT_ALIGN));

    dialogs.Expect([](CWindow dialog) {
        ChooseRadio(dialog, IDC_ALIGN_ACROSS_NONE, IDC_ALIGN_ACROSS_EQUAL, IDC_ALIGN_ACROSS_LEFT);
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    editor.Command(ID_OBJECT_ALIGN);
    EXPECT_EQ(narrow.GetRect().left, wide.GetRect().left);
    EXPECT_NE(narrow.GetRect().top, wide.GetRect().top);

    dialogs.Expect([](CWindow dialog) {
        ChooseRadio(dialog, IDC_SIZE_WIDTH_KEEP, IDC_SIZE_WIDTH_SET, IDC_SIZE_WIDTH_LARGEST);
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    editor.Command(ID_OBJECT_SIZE);
    EXPECT_EQ(narrow.GetRect().Width(), wide.GetRect().Width());
    EXPECT_NE(narrow.GetRect().Height(), wide.GetRect().Height());

    // A typed width keeps its tenth of a millimetre: 25.4 mm is one inch.
    dialogs.Expect([](CWindow dialog) {
        ChooseRadio(dialog, IDC_SIZE_WIDTH_KEEP, IDC_SIZE_WIDTH_SET, IDC_SIZE_WIDTH_SET);
        CWindow(::GetDlgItem(dialog, IDC_SIZE_WIDTH)).SetWindowText(L"25.4");
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    editor.Command(ID_OBJECT_SIZE);
    EXPECT_EQ(narrow.GetRect().Width(), 1440);
    EXPECT_EQ(wide.GetRect().Width(), 1440);
}
} // namespace

// An open stroke is a line only: what lies inside its bend stays visible, as it does under a freehand stroke. A closed
// polygon keeps the fill of the defaults.
TEST_F(DrawingCommandsTest, AnOpenStrokeLeavesTheTextInsideItsBendVisible)
{
    for (int line = 0; line < 12; ++line)
        editor.Type(L"한글한글한글한글한글한글한글한글한글한글한글한글\n");
    // A V whose bend holds text; the chord from its last point back to its first would close the fill.
    const CPoint left(200, 60), bottom(260, 220), right(320, 60);
    const CRect bend(240, 70, 280, 140);
    const int inkBefore = editor.CaptureView().CountDark(bend);
    ASSERT_GT(inkBefore, 20);

    const auto clickThrough = [&](ToolMode tool) {
        view.SelectDrawTool(tool);
        CMouseScript script(view);
        for (const CPoint point : {left, bottom, right, right})
            script.Press(point).Release();
        script.Run();
    };
    const auto drawFreehand = [&](ToolMode tool) {
        view.SelectDrawTool(tool);
        CMouseScript script(view);
        script.Press(left);
        for (int step = 1; step <= 8; ++step)
            script.MoveTo(left + CSize((bottom.x - left.x) * step / 8, (bottom.y - left.y) * step / 8));
        for (int step = 1; step <= 8; ++step)
            script.MoveTo(bottom + CSize((right.x - bottom.x) * step / 8, (right.y - bottom.y) * step / 8));
        script.Release().Run();
    };
    const struct
    {
        ToolMode tool;
        std::function<void(ToolMode)> draw;
        bool filled;
    } cases[] = {
        {ToolMode::Polyline, clickThrough, false},
        {ToolMode::Curve, clickThrough, false},
        {ToolMode::Freehand, drawFreehand, false},
        {ToolMode::Polygon, clickThrough, true},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(static_cast<int>(test.tool));
        test.draw(test.tool);
        ASSERT_EQ(doc.GetSelectedFrames().GetCount(), 1);
        CFrame& frame = *doc.GetSelectedFrames().GetHeadFrame();
        const COLORREF fill = frame.GetFigure()->GetFill().GetColor();
        EXPECT_EQ(fill != kNoColor, test.filled);
        const int inkAfter = editor.CaptureView().CountDark(bend);
        if (test.filled)
            EXPECT_LT(inkAfter, inkBefore / 4);
        else
            EXPECT_GE(inkAfter, inkBefore);
        editor.Command(ID_EDIT_UNDO);
        ASSERT_EQ(editor.CaptureView().CountDark(bend), inkBefore);
    }
}
