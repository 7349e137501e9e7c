#include "drawing/DrawingTesting.h"
#include "drawing/dialogs/DlgFill.h"
#include "drawing/dialogs/DlgModifyFrames.h"
#include "drawing/dialogs/DlgRoundRatio.h"
#include "drawing/dialogs/DlgSeparateLine.h"
#include "drawing/dialogs/GradientCtrl.h"
#include "framework/core/Module.h"
#include "framework/core/ScopeGuard.h"
#include "model/frame/FramePlacement.h"
#include "model/util/Charset.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/DrawingIds.h"
#include "resources/ids/ViewIds.h"
#include "ui/controls/UnitSpinEdit.h"

namespace
{
using DrawingDialogTest = CEditorHostTest;

// A control of the page that is shown.
CWindow OnPage(CWindow sheet, int id)
{
    for (CWindow page = sheet.GetWindow(GW_CHILD); page; page = page.GetWindow(GW_HWNDNEXT))
    {
        if (page.IsWindowVisible() && page.GetDlgItem(id))
            return page.GetDlgItem(id);
    }
    ADD_FAILURE() << "no control " << id;
    return nullptr;
}

void ShowTab(CWindow sheet, int tabsId, int index)
{
    sheet.SendDlgItemMessage(tabsId, TCM_SETCURFOCUS, index);
}

void Press(CWindow button)
{
    button.SendMessage(BM_CLICK);
}

void Enter(CWindow edit, int value)
{
    CWnd::FromHandleAs<CUnitSpinEdit>(edit)->SetValue(value);
}

void PickCell(CDialogWatcher& dialogs, CWindow button, int cell)
{
    dialogs.ExpectMenu([cell](HMENU menu) { return GetMenuItemID(menu, cell); });
    Press(button);
}
} // namespace

TEST_F(DrawingDialogTest, ModifyFramesMarksOnlyWhatWasChanged)
{
    CFramePlacement placement{.wrapMargins = {2, 2, 2, 2}, .size = {30, 600}, .textMargins = {1, 2, 3, 4}};
    CObjectProps props;
    props.lineColor = kBlack;
    props.takesNoArrows = true;
    const auto edit = [&](CWindow sheet) {
        EXPECT_FALSE(OnPage(sheet, IDC_LINE_END_ARROW).IsWindowEnabled());
        PickCell(dialogs, OnPage(sheet, IDC_LINE_WIDTH), 8);
        PickCell(dialogs, OnPage(sheet, IDC_OBJECT_SHADOW_TYPE), 3);
        ShowTab(sheet, IDC_MODIFY_FRAMES_TABS, 0);
        Press(OnPage(sheet, IDC_OBJECT_WRAP_BEHIND));
        Press(OnPage(sheet, IDC_OBJECT_LOCK_SIZE));
        EXPECT_FALSE(OnPage(sheet, IDC_OBJECT_WIDTH).IsWindowEnabled());
        ShowTab(sheet, IDC_MODIFY_FRAMES_TABS, 2);
        Enter(OnPage(sheet, IDC_OBJECT_MARGIN_LEFT), 7);
        ShowTab(sheet, IDC_MODIFY_FRAMES_TABS, 3);
        Enter(OnPage(sheet, IDC_OBJECT_MARGIN_TOP), 9);
    };
    for (const int answer : {IDCANCEL, IDOK})
    {
        EXPECT_TRUE(placement.changes.IsEmpty());
        EXPECT_EQ(props.lineWidth, 0);
        dialogs.Expect([&](CWindow sheet) {
            edit(sheet);
            CDialogWatcher::PressButton(sheet, answer);
        });
        CDlgModifyFrames(placement, {&props, true, false}).DoModal();
    }

    using enum PlacementChange;
    EXPECT_EQ(placement.changes, SizeLock | Wrapping | WrapMargins | TextMargins);
    EXPECT_TRUE(placement.behindText);
    EXPECT_EQ(placement.wrapMargins, CRect(7, 7, 7, 7));
    EXPECT_EQ(placement.textMargins, CRect(1, 9, 3, 4));
    EXPECT_EQ(props.lineWidth, 60);
    EXPECT_EQ(props.shadowDirection, ShadowDirection::UpRight);
}

// A margin wider than an edit holds is kept unless its own edit is changed; margins that differ open with Equal clear.
TEST_F(DrawingDialogTest, AMarginPageStoresOnlyTheSidesThatWereChanged)
{
    CFramePlacement placement{.wrapMargins = {2, 600, 2, 2}, .size = {30, 60}, .textMargins = {2, 2, 2, 3}};
    CObjectProps props;
    props.lineColor = kBlack;
    dialogs.Expect([&](CWindow sheet) {
        ShowTab(sheet, IDC_MODIFY_FRAMES_TABS, 3);
        EXPECT_FALSE(
            CWindow(::GetParent(OnPage(sheet, IDC_OBJECT_MARGIN_TOP))).IsDlgButtonChecked(IDC_OBJECT_MARGINS_EQUAL));
        ShowTab(sheet, IDC_MODIFY_FRAMES_TABS, 2);
        Enter(OnPage(sheet, IDC_OBJECT_MARGIN_LEFT), 7);
        CDialogWatcher::PressButton(sheet, IDOK);
    });
    CDlgModifyFrames(placement, {&props, true, false}).DoModal();
    EXPECT_EQ(placement.wrapMargins, CRect(7, 600, 2, 2));
    EXPECT_EQ(placement.textMargins, CRect(2, 2, 2, 3));
    EXPECT_EQ(placement.changes, PlacementChange::WrapMargins);
}

TEST_F(DrawingDialogTest, TheGradientPageStoresTheChosenVariant)
{
    CObjectProps props;
    dialogs.Expect([&](CWindow sheet) {
        EXPECT_EQ(sheet.SendDlgItemMessage(IDC_FILL_TABS, TCM_GETITEMCOUNT), 3);
        ShowTab(sheet, IDC_FILL_TABS, 1);
        for (const auto& [id, cell] : {std::pair(IDC_GRADIENT_TYPES, 4), {IDC_GRADIENT_VARIANTS, 2}})
        {
            const auto& picker = *CWnd::FromHandleAs<CGradientCtrl>(OnPage(sheet, id));
            const CPoint point = picker.GetCellRect(cell).CenterPoint();
            picker.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(point.x, point.y));
        }
        OnPage(sheet, IDC_GRADIENT_SHADE).GetParent().SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 300));
        CDialogWatcher::PressButton(sheet, IDOK);
    });
    CDlgFill(props, FillChoices::All).DoModal();
    EXPECT_EQ(props.fillType, FillType::Gradient);
    EXPECT_EQ(props.gradient.angle, 135);
    EXPECT_EQ(props.gradient.shade, MAKEWORD(kShadeLighten, 211));
    EXPECT_EQ(props.gradientId, 11);

    // It opens on that page now, and the page shown last decides.
    dialogs.Expect([&](CWindow sheet) {
        EXPECT_EQ(CWnd::FromHandleAs<CGradientCtrl>(OnPage(sheet, IDC_GRADIENT_TYPES))->GetSelection(), 4);
        ShowTab(sheet, IDC_FILL_TABS, 0);
        Press(OnPage(sheet, IDC_FILL_SOLID));
        CDialogWatcher::PressButton(sheet, IDOK);
    });
    CDlgFill(props, FillChoices::All).DoModal();
    EXPECT_EQ(props.fillType, FillType::Solid);
}

// Opening the page and pressing OK leaves a gradient that no variant draws as it was.
TEST_F(DrawingDialogTest, TheGradientPageKeepsAGradientThatNoVariantDraws)
{
    CObjectProps props;
    props.fillType = FillType::Gradient;
    props.fillColor = RGB(255, 0, 0);
    props.fillBackColor = RGB(0, 0, 255);
    props.gradient.gradientType = GradientType::Linear;
    props.gradient.gradientOptions &= ~kGradientOneColor;
    props.gradient.angle = 30;
    props.gradient.focusX = 20;
    props.gradient.shade = MAKEWORD(kShadeDarken, 100);
    ASSERT_FALSE(CGradientVariantCtrl::FindVariant(props.gradient).has_value());
    const GradientParams loaded = props.gradient;
    dialogs.Expect([&](CWindow sheet) {
        EXPECT_EQ(CWnd::FromHandleAs<CGradientCtrl>(OnPage(sheet, IDC_GRADIENT_TYPES))->GetSelection(),
                  CGradientCtrl::kNoCell);
        EXPECT_EQ(CWnd::FromHandleAs<CGradientCtrl>(OnPage(sheet, IDC_GRADIENT_VARIANTS))->GetSelection(),
                  CGradientCtrl::kNoCell);
        CDialogWatcher::PressButton(sheet, IDOK);
    });
    CDlgFill(props, FillChoices::All).DoModal();
    EXPECT_EQ(props.fillType, FillType::Gradient);
    EXPECT_EQ(props.gradient, loaded);

    // A variant picked then is taken over whole.
    dialogs.Expect([&](CWindow sheet) {
        const auto& picker = *CWnd::FromHandleAs<CGradientCtrl>(OnPage(sheet, IDC_GRADIENT_VARIANTS));
        const CPoint point = picker.GetCellRect(1).CenterPoint();
        picker.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(point.x, point.y));
        CDialogWatcher::PressButton(sheet, IDOK);
    });
    CDlgFill(props, FillChoices::All).DoModal();
    const std::optional<GradientChoice> chosen = CGradientVariantCtrl::FindVariant(props.gradient);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->list, 0);
    EXPECT_EQ(chosen->variant, 1);
}

TEST_F(DrawingDialogTest, CellsAreOfferedNeitherPatternsNorGradients)
{
    CObjectProps props;
    dialogs.Expect([&](CWindow sheet) {
        EXPECT_EQ(sheet.SendDlgItemMessage(IDC_FILL_TABS, TCM_GETITEMCOUNT), 2);
        EXPECT_FALSE(OnPage(sheet, IDC_FILL_PATTERN).IsWindowVisible());
        Press(OnPage(sheet, IDC_FILL_SOLID));
        ShowTab(sheet, IDC_FILL_TABS, 1);
        EXPECT_FALSE(OnPage(sheet, IDC_FILL_PICTURE_TILE).IsWindowEnabled());
        CDialogWatcher::PressButton(sheet, IDCANCEL);
    });
    CDlgFill(props, FillChoices::SolidAndPicture).DoModal();
    EXPECT_EQ(props.fillType, FillType::None);
}

TEST_F(DrawingDialogTest, SeparateLineEditsItsCopy)
{
    CDrawLine line;
    line.GetLine().SetStartArrow(ArrowType::Oval);
    dialogs.Expect([&](CWindow dialog) {
        PickCell(dialogs, dialog.GetDlgItem(IDC_LINE_TYPE), 8);
        PickCell(dialogs, dialog.GetDlgItem(IDC_LINE_START_ARROW), 0);
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    CDlgSeparateLine dialog(line);
    dialog.DoModal();
    line.CopyFrom(dialog.GetLine());
    EXPECT_EQ(line.GetLine().GetLineType(), LineType::Triple);
    EXPECT_FALSE(line.GetLine().HasArrows());
}

TEST_F(DrawingDialogTest, TheRoundRatioIsAPercentage)
{
    dialogs.Expect([](CWindow dialog) {
        dialog.SetDlgItemText(IDC_ROUND_RATIO, L"250");
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    CDlgRoundRatio dialog(30);
    dialog.DoModal();
    EXPECT_EQ(dialog.GetRatio(), 100);
}

TEST(GradientPickerTest, TheVariantPickerKeepsItsCellWhereTheNewListHasOne)
{
    const CObjectProps values;
    CGradientVariantCtrl variants(values);
    EXPECT_EQ(variants.GetSelection(), 0);
    variants.SetSelection(3);
    variants.SetList(3); // of two variants
    EXPECT_EQ(variants.GetSelection(), 0);
    variants.SetSelection(1);
    variants.SetList(4);
    EXPECT_EQ(variants.GetSelection(), 1);
    EXPECT_EQ(variants.GetSelectedVariant().angle, 135);
    for (const int unknown : {-1, kGradientListCount})
    {
        variants.SetList(unknown);
        EXPECT_EQ(variants.GetList(), 4);
    }

    GradientParams gradient;
    GetGradientVariants(0)[2].ApplyTo(gradient);
    const std::optional<GradientChoice> found = CGradientVariantCtrl::FindVariant(gradient);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->list, 0);
    EXPECT_EQ(found->variant, 2);
    gradient.angle = 1;
    EXPECT_FALSE(CGradientVariantCtrl::FindVariant(gradient).has_value());
}

// Each wrapping button is named as the menu command that gives the same wrapping, and gives that wrapping: the one
// that lets text flow beside the object is not called "In line with text", which is the check box above them.
TEST_F(DrawingDialogTest, EachWrappingButtonIsNamedForWhatItDoes)
{
    const ByteSpan menuBytes = LoadResourceBytes(RT_MENU, IDR_DRAW_OBJECT_MENU);
    const HMENU menu = LoadMenuIndirectW(menuBytes.data());
    ASSERT_TRUE(menu);
    const CScopeGuard destroy([&] { DestroyMenu(menu); });
    const auto commandName = [&](UINT command) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, command, text, static_cast<int>(std::size(text)), MF_BYCOMMAND);
        CString name(text);
        name.Remove(L'&');
        return name;
    };
    const struct
    {
        int button;
        UINT command;
        WrapMode mode;
        bool behind;
    } buttons[] = {
        {IDC_OBJECT_WRAP_AROUND, ID_WRAP_SQUARE, WrapMode::Around, false},
        {IDC_OBJECT_WRAP_TOP_BOTTOM, ID_WRAP_TOP_AND_BOTTOM, WrapMode::TopAndBottom, false},
        {IDC_OBJECT_WRAP_BEHIND, ID_WRAP_BEHIND_TEXT, WrapMode::None, true},
        {IDC_OBJECT_WRAP_IN_FRONT, ID_WRAP_IN_FRONT_OF_TEXT, WrapMode::None, false},
    };
    for (size_t index = 0; index < std::size(buttons); ++index)
    {
        const auto& button = buttons[index];
        CFramePlacement placement{.size = {600, 600}};
        CObjectProps props;
        dialogs.Expect([&](CWindow sheet) {
            ShowTab(sheet, IDC_MODIFY_FRAMES_TABS, 0);
            const CWindow radio = OnPage(sheet, button.button);
            EXPECT_TRUE(EqualsNoCase(radio.GetWindowText(), commandName(button.command)))
                << WideToUtf8(radio.GetWindowText()) << " / " << WideToUtf8(commandName(button.command));
            // The captions under the buttons follow them in the same order.
            std::vector<CString> captions;
            for (CWindow child = radio.GetParent().GetWindow(GW_CHILD); child; child = child.GetWindow(GW_HWNDNEXT))
            {
                if ((child.GetStyle() & SS_TYPEMASK) == SS_CENTER && child.GetDlgCtrlID() == -1)
                    captions.push_back(child.GetWindowText());
            }
            ASSERT_EQ(captions.size(), std::size(buttons));
            EXPECT_TRUE(EqualsNoCase(captions[index], commandName(button.command))) << WideToUtf8(captions[index]);
            Press(radio);
            CDialogWatcher::PressButton(sheet, IDOK);
        });
        CDlgModifyFrames(placement, {&props, true, false}).DoModal();
        EXPECT_EQ(placement.wrapMode, button.mode) << index;
        EXPECT_EQ(placement.behindText, button.behind) << index;
    }
}
