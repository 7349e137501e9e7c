#include "framework/gdi/DC.h"
#include "resources/ids/PickerIds.h"
#include "support/HostedEditor.h"
#include "ui/controls/ColorButton.h"
#include "ui/controls/FlatComboBox.h"
#include "ui/controls/FolderTreeCtrl.h"
#include "ui/controls/ItemDataListCtrl.h"
#include "ui/controls/UnitSpinEdit.h"
#include "ui/dialogs/FolderDlg.h"
#include "ui/pickers/ColorPopup.h"

namespace
{

class CReportCounter : public CWnd
{
public:
    int reports = 0;

protected:
    bool OnNotify(NMHDR& header, LRESULT& result) override
    {
        reports += header.code == NM_RETURN;
        return CWnd::OnNotify(header, result);
    }
};

class DialogControlsTest : public CEditorHostTest
{
protected:
    static constexpr CRect kPlace{10, 10, 110, 32};

    DialogControlsTest()
    {
        parent.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr);
        edit.Create(WS_VISIBLE, kPlace + CSize(0, 150), parent, 1);
        edit.SetRange(-5, 100);
    }

    void TypeAndLeave(const CString& text)
    {
        edit.SetFocus();
        edit.SetWindowText(text);
        parent.SetFocus();
    }

    CReportCounter parent;
    CUnitSpinEdit edit;
};

} // namespace

TEST_F(DialogControlsTest, ASpinEditTakesTheNumberWithinItsRange)
{
    for (const auto& [typed, shown] : {std::pair{L"250", L"100 mm"},
                                       {L"12.5", L"12 mm"},
                                       {L"12", L"12 mm"},
                                       {L"-3cm", L"-3 mm"},
                                       {L"99999999999", L"100 mm"},
                                       {L"abc", L"0 mm"}})
    {
        parent.reports = 0;
        TypeAndLeave(typed);
        EXPECT_EQ(edit.GetWindowText(), shown);
        EXPECT_EQ(parent.reports, 1) << ToUtf8(typed);
    }
}

// With one decimal the edit keeps tenths: typed, set by the program and stepped by whole units.
TEST_F(DialogControlsTest, ASpinEditWithOneDecimalKeepsTenths)
{
    edit.ShowOneDecimal();
    edit.SetRange(-5, 100);
    for (const auto& [typed, shown, value] : {std::tuple{L"12.5", L"12.5 mm", 12.5},
                                              {L"25.47", L"25.4 mm", 25.4},
                                              {L".3", L"0.3 mm", 0.3},
                                              {L"-0.5", L"-0.5 mm", -0.5},
                                              {L"-3cm", L"-3.0 mm", -3.0},
                                              {L"250", L"100.0 mm", 100.0},
                                              {L"abc", L"0.0 mm", 0.0}})
    {
        TypeAndLeave(typed);
        EXPECT_EQ(edit.GetWindowText(), shown) << ToUtf8(typed);
        EXPECT_DOUBLE_EQ(edit.GetValue(), value) << ToUtf8(typed);
    }
    edit.SetValue(0.3);
    EXPECT_EQ(edit.GetWindowText(), L"0.3 mm");
    PressKey(edit, VK_UP);
    EXPECT_EQ(edit.GetWindowText(), L"1.3 mm");
}

TEST_F(DialogControlsTest, ASpinEditReportsNothingThatTheUserDidNotChange)
{
    edit.SetValue(7);
    parent.reports = 0;
    TypeAndLeave(L"7 mm");
    TypeAndLeave(L"-");
    edit.ShowEmpty();
    TypeAndLeave(L"");
    EXPECT_EQ(parent.reports, 0);
    EXPECT_EQ(edit.GetWindowText(), L"");
}

TEST_F(DialogControlsTest, TheArrowsStepFromWhatWasTyped)
{
    edit.SetValue(7);
    edit.SetFocus();
    edit.SetWindowText(L"99");
    for (const auto& [key, value] : {std::pair{VK_UP, 100}, {VK_UP, 100}, {VK_DOWN, 99}})
    {
        PressKey(edit, key);
        EXPECT_EQ(edit.GetValue(), value);
    }
}

TEST_F(DialogControlsTest, AColorButtonIsGreyOnlyWhileDisabled)
{
    CColorButton button;
    button.Create({}, WS_VISIBLE | BS_OWNERDRAW, kPlace, parent, 2);
    CColorPopup::PaintColorSample(button.GetImage(), RGB(255, 0, 0));
    button.EnableWithImage(false);
    button.EnableWithImage(false);
    EXPECT_EQ(CScreenshot(button).At({30, 11}), RGB(192, 192, 192));
    button.EnableWithImage(true);
    EXPECT_EQ(CScreenshot(button).At({30, 11}), RGB(255, 0, 0));
}

TEST_F(DialogControlsTest, AListFreesTheObjectsOfItsItems)
{
    struct Holder : CObject
    {
        explicit Holder(std::shared_ptr<int> held) : token(std::move(held)) {}
        std::shared_ptr<int> token;
    };
    const auto token = std::make_shared<int>();
    {
        CItemDataListCtrl list;
        list.Create(LVS_LIST, kPlace, parent, 2);
        for (int item = 0; item < 3; ++item)
            list.SetItemObject(list.InsertItem(item, L"item"), std::make_unique<Holder>(token));
        list.DeleteItem(1);
        EXPECT_EQ(token.use_count(), 3);
    }
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(DialogControlsTest, AFlatComboBoxCompletesWhatIsTyped)
{
    CFlatComboBox combo;
    combo.Create(WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 110, 100), parent, 2);
    combo.AddString(L"Batang");
    combo.AddString(L"Bookman");
    combo.EnableAutoComplete(true);
    combo.SetFocus();
    TypeText(combo.GetEditField(), L"Bo");
    EXPECT_EQ(combo.GetWindowText(), L"Bookman");
    TypeText(combo.GetEditField(), L"x");
    EXPECT_EQ(combo.GetWindowText(), L"Box");
}

// The drop-down part's edge reaches over the inner ring, one pixel above and below the button.
TEST_F(DialogControlsTest, AFlatComboBoxsButtonEdgeReachesOverTheInnerRing)
{
    SetCursorPos(600, 600);
    CFlatComboBox combo;
    combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 110, 100), parent, 2);
    combo.RedrawWindow();
    const CRect client = combo.GetClientRect();
    const CClientDC dc(combo);
    const int x = client.right - 4;
    EXPECT_EQ(dc.GetPixel(x, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(dc.GetPixel(x, client.bottom - 2), GetSysColor(COLOR_BTNHIGHLIGHT));
    // The rest of the inner ring keeps the face colour.
    EXPECT_EQ(dc.GetPixel(client.left + 4, 1), GetSysColor(COLOR_BTNFACE));
}

TEST_F(DialogControlsTest, TheFolderDialogStartsAtAFolderAndAcceptsAnother)
{
    const CString first = folder.PathOf(L"first");
    const CString second = folder.PathOf(L"Second");
    CreateDirectoryW(second.c_str(), nullptr);
    CreateDirectoryW(first.c_str(), nullptr);
    dialogs.Expect([&](CWindow dialog) {
        const auto& tree = *CWnd::FromHandleAs<CFolderTreeCtrl>(dialog.GetDlgItem(IDC_FOLDER_TREE));
        EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), L"first");
        EXPECT_FALSE(dialog.GetDlgItem(IDOK).IsWindowEnabled());
        tree.SelectItem(tree.GetNextSiblingItem(tree.GetSelectedItem()));
        EXPECT_TRUE(dialog.GetDlgItem(IDOK).IsWindowEnabled());
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    CFolderDlg dialog(first, parent);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetFolder(), second);
}

TEST(ShellItemsTest, JoinedListsKeepEveryItemAndOneTerminator)
{
    // Two lists of one item each: the length word, the item's bytes, and the terminating zero word.
    const BYTE first[] = {5, 0, 'a', 'b', 'c', 0, 0};
    const BYTE second[] = {4, 0, 'x', 'y', 0, 0};
    const auto list = [](const BYTE* bytes) { return reinterpret_cast<LPCITEMIDLIST>(bytes); };
    EXPECT_EQ(PidlGetSize(list(first)), sizeof first);
    EXPECT_EQ(PidlGetSize(nullptr), 0u);
    EXPECT_EQ(PidlNext(list(first)), list(first + 5));
    EXPECT_EQ(PidlNext(nullptr), nullptr);

    const CPidl joined = PidlConcat(list(first), list(second));
    const BYTE expected[] = {5, 0, 'a', 'b', 'c', 4, 0, 'x', 'y', 0, 0};
    ASSERT_EQ(PidlGetSize(joined.Get()), sizeof expected);
    EXPECT_TRUE(std::ranges::equal(std::span(reinterpret_cast<const BYTE*>(joined.Get()), sizeof expected), expected));

    const CPidl alone = PidlConcat(nullptr, list(second));
    ASSERT_EQ(PidlGetSize(alone.Get()), sizeof second);
    EXPECT_EQ(std::memcmp(alone.Get(), second, sizeof second), 0);

    // The first item of the joined list stands alone again, ended by its own terminator.
    CComPtr<IMalloc> allocator;
    ASSERT_TRUE(SUCCEEDED(SHGetMalloc(allocator.Receive())));
    const CPidl head = PidlCopyFirstItem(*allocator, joined.Get());
    ASSERT_EQ(PidlGetSize(head.Get()), sizeof first);
    EXPECT_EQ(std::memcmp(head.Get(), first, sizeof first), 0);
    const BYTE empty[] = {0, 0};
    EXPECT_FALSE(PidlCopyFirstItem(*allocator, list(empty)));
    EXPECT_FALSE(PidlCopyFirstItem(*allocator, nullptr));
}

// With the highlight switch, hovering is the subclass's to show and the focused picture is framed in the highlight-text
// colour; without it the button repaints itself and frames in the text colour.
TEST_F(DialogControlsTest, TheHighlightSwitchDecidesTheHoverAndTheFocusFrame)
{
    class CCountingButton : public CColorButton
    {
    public:
        explicit CCountingButton(bool highlight) { SetHighlight(highlight); }
        int hoverChanges = 0;

    protected:
        void OnHoverChanged(bool) override { ++hoverChanges; }
    };
    for (const bool highlight : {true, false})
    {
        SCOPED_TRACE(highlight);
        CCountingButton button(highlight);
        button.Create({}, WS_VISIBLE | BS_OWNERDRAW, kPlace, parent, 2);
        CColorPopup::PaintColorSample(button.GetImage(), RGB(255, 0, 0));
        parent.SetActiveWindow();
        button.SetFocus();
        ASSERT_EQ(GetFocus(), HWND(button));
        const CPoint frame(4, kPlace.Height() / 2);
        EXPECT_EQ(CScreenshot(button).At(frame), GetSysColor(highlight ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        CMouseScript(button).MoveTo({30, 10}).MoveTo({35, 10}).Run();
        EXPECT_EQ(button.hoverChanges, highlight ? 1 : 0);
        parent.SetFocus();
    }
}
