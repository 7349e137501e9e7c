#include "html/forms/HtmlExtendTag.h"
#include "model/dialogs/DlgExtTag.h"
#include "resources/ids/DocumentDialogIds.h"
#include "support/HostedEditor.h"

namespace
{
using ExtTagDialogTest = CEditorHostTest;

CString ItemText(CWindow list, int item, int column)
{
    std::array<wchar_t, 256> text{};
    LVITEMW entry{.iSubItem = column, .pszText = text.data(), .cchTextMax = static_cast<int>(text.size())};
    list.SendMessage(LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&entry));
    return text.data();
}

void SelectRow(CWindow list, int row)
{
    LVITEMW state{.state = LVIS_SELECTED, .stateMask = LVIS_SELECTED};
    list.SendMessage(LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
}

int ItemCount(CWindow list)
{
    return static_cast<int>(list.SendMessage(LVM_GETITEMCOUNT));
}

// Runs a button of the dialog to its end, nested dialogs included.
void Click(CWindow dialog, int id)
{
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(HWND(dialog.GetDlgItem(id))));
}

void AnswerAttribute(CDialogWatcher& dialogs, const wchar_t* name, const wchar_t* value, int button = IDOK)
{
    dialogs.Expect([=](CWindow dialog) {
        dialog.SetDlgItemText(IDC_ATTRIBUTE_NAME, name);
        dialog.SetDlgItemText(IDC_ATTRIBUTE_VALUE, value);
        CDialogWatcher::PressButton(dialog, button);
    });
}

void FillTag(CHtmlExtendTag& tag)
{
    tag.SetTagName(L"input");
    tag.SetAttributes({{L"type", L"text"}, {L"name", L"who"}});
    tag.SetContent(L"inside");
}
} // namespace

TEST_F(ExtTagDialogTest, TheTagDialogEditsNameAttributesAndContent)
{
    CHtmlExtendTag tag;
    FillTag(tag);
    dialogs.Expect([](CWindow dialog) {
        const CWindow list = dialog.GetDlgItem(IDC_EXT_TAG_ATTRIBUTES);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_EXT_TAG_NAME), CString(L"input"));
        EXPECT_EQ(dialog.GetDlgItemText(IDC_EXT_TAG_CONTENT), CString(L"inside"));
        ASSERT_EQ(ItemCount(list), 2);
        EXPECT_EQ(ItemText(list, 1, 1), CString(L"who"));
        // The first row is selected at the start.
        EXPECT_EQ(list.SendMessage(LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 0);

        Click(dialog, IDC_EXT_TAG_ADD);
        Click(dialog, IDC_EXT_TAG_ADD); // a value without a name adds nothing
        EXPECT_EQ(ItemCount(list), 3);
        EXPECT_EQ(ItemText(list, 2, 0), CString(L"size"));

        Click(dialog, IDC_EXT_TAG_DELETE); // the selected first row
        EXPECT_EQ(ItemCount(list), 2);
        SelectRow(list, 0);
        Click(dialog, IDC_EXT_TAG_MODIFY);
        EXPECT_EQ(ItemText(list, 0, 1), CString(L"whom"));

        dialog.SetDlgItemText(IDC_EXT_TAG_NAME, L"");
        dialog.SetDlgItemText(IDC_EXT_TAG_CONTENT, L"");
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    AnswerAttribute(dialogs, L"size", L"20");
    AnswerAttribute(dialogs, L"", L"only a value");
    dialogs.Expect([](CWindow dialog) {
        EXPECT_EQ(dialog.GetDlgItem(IDC_ATTRIBUTE_NAME).GetWindowText(), CString(L"name"));
        EXPECT_EQ(dialog.GetDlgItem(IDC_ATTRIBUTE_VALUE).GetWindowText(), CString(L"who"));
        dialog.SetDlgItemText(IDC_ATTRIBUTE_VALUE, L"whom");
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    EXPECT_EQ(CDlgExtTag(tag, nullptr).DoModal(), IDOK);
    EXPECT_FALSE(tag.GetTagName());
    EXPECT_FALSE(tag.GetContent());
    ASSERT_EQ(tag.GetAttributes().size(), 2U);
    EXPECT_EQ(tag.GetAttributes()[0].name, CString(L"name"));
    EXPECT_EQ(tag.GetAttributes()[0].value, CString(L"whom"));
    EXPECT_EQ(tag.GetAttributes()[1].name, CString(L"size"));
}

TEST_F(ExtTagDialogTest, CancelLeavesTheTagAsItWas)
{
    CHtmlExtendTag tag;
    FillTag(tag);
    dialogs.Expect([](CWindow dialog) {
        const CWindow list = dialog.GetDlgItem(IDC_EXT_TAG_ATTRIBUTES);
        Click(dialog, IDC_EXT_TAG_DELETE);
        Click(dialog, IDC_EXT_TAG_DELETE); // nothing is selected after a deletion
        EXPECT_EQ(ItemCount(list), 1);
        SelectRow(list, 0);
        Click(dialog, IDC_EXT_TAG_DELETE);
        EXPECT_EQ(ItemCount(dialog.GetDlgItem(IDC_EXT_TAG_ATTRIBUTES)), 0);
        Click(dialog, IDC_EXT_TAG_MODIFY); // nothing selected: no dialog
        dialog.SetDlgItemText(IDC_EXT_TAG_NAME, L"select");
        CDialogWatcher::PressButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(CDlgExtTag(tag, nullptr).DoModal(), IDCANCEL);
    EXPECT_EQ(tag.GetTagName(), CString(L"input"));
    EXPECT_EQ(tag.GetAttributes().size(), 2U);

    dialogs.Expect([](CWindow dialog) {
        const CWindow list = dialog.GetDlgItem(IDC_EXT_TAG_ATTRIBUTES);
        for (int row = 1; row >= 0; --row)
        {
            SelectRow(list, row);
            Click(dialog, IDC_EXT_TAG_DELETE);
        }
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    EXPECT_EQ(CDlgExtTag(tag, nullptr).DoModal(), IDOK);
    EXPECT_TRUE(tag.GetAttributes().empty());
}
