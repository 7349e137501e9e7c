#include "WindowFixture.h"

#include "framework/gdi/DC.h"
#include "framework/window/PropertySheet.h"

namespace
{
using DialogTest = WindowFixture;

class CForm : public CDialog
{
public:
    explicit CForm(CWindow parent) : CDialog(IDD_TEST_FORM, parent) {}

    CString name = L"Kim";
    int count = 3;
    bool flag = true;
    int size = 0;
    int unit = 1;
    int countEdits = 0;
    CComboBox units;

protected:
    bool OnInitDialog() override
    {
        units.SubclassDlgItem(IDC_TEST_UNIT, this);
        units.AddLines(IDS_TEST_UNITS);
        return CDialog::OnInitDialog();
    }

    void DoDataExchange(CDataExchange& dx) override
    {
        DDX_Text(dx, IDC_TEST_NAME, name);
        DDX_Text(dx, IDC_TEST_COUNT, count);
        DDV_MinMaxInt(dx, count, 1, 10);
        DDX_Check(dx, IDC_TEST_FLAG, flag);
        DDX_Radio(dx, IDC_TEST_SMALL, size);
        DDX_CBIndex(dx, IDC_TEST_UNIT, unit);
    }

    void OnCountChange() { ++countEdits; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CForm, CDialog)
    ON_EN_CHANGE(IDC_TEST_COUNT, OnCountChange)
END_MESSAGE_MAP()

class CCountPage : public CPropertyPage
{
public:
    using CPropertyPage::CPropertyPage;

    int count = 1;
    int accepted = 0;
    int actions = 0;

protected:
    void DoDataExchange(CDataExchange& dx) override { DDX_Text(dx, IDC_TEST_COUNT, count); }
    void OnOK() override { ++accepted; }
    void OnAction() { ++actions; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountPage, CPropertyPage)
    ON_BN_CLICKED(IDC_TEST_ACTION, OnAction)
END_MESSAGE_MAP()

class CTwoPageSheet : public CPropertySheet
{
public:
    static constexpr int kDeleteCode = 1280;

    explicit CTwoPageSheet(CWindow parent) : CPropertySheet(L"Sheet", parent)
    {
        AddPage(first);
        AddPage(second);
        AddButton(kDeleteCode, L"Delete");
    }

    CCountPage first{IDD_TEST_FIRST_PAGE};
    CCountPage second{IDD_TEST_SECOND_PAGE};

protected:
    void OnDelete() { EndDialog(kDeleteCode); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTwoPageSheet, CPropertySheet)
    ON_BN_CLICKED(kDeleteCode, OnDelete)
END_MESSAGE_MAP()

std::vector<COLORREF> ReadPixels(CWindow window, const CRect& area)
{
    const CClientDC dc(window);
    std::vector<COLORREF> pixels;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            pixels.push_back(dc.GetPixel(x, y));
    return pixels;
}
} // namespace

TEST_F(DialogTest, AModalDialogExchangesItsData)
{
    CScripted<CForm> form(host);
    const int result = form.Run([&] {
        EXPECT_FALSE(host.IsWindowEnabled());
        EXPECT_NEAR(form.GetWindowRect().CenterPoint().x, host.GetWindowRect().CenterPoint().x, 1);
        EXPECT_EQ(form.GetDlgItemText(IDC_TEST_COUNT), L"3");
        EXPECT_EQ(form.units.GetWindowText(), L"pt");
        EXPECT_EQ(form.countEdits, 0);

        form.SetDlgItemText(IDC_TEST_NAME, L"이름");
        form.SetDlgItemText(IDC_TEST_COUNT, L" 10 ");
        form.CheckDlgButton(IDC_TEST_FLAG, false);
        form.CheckRadioButton(IDC_TEST_SMALL, IDC_TEST_LARGE, IDC_TEST_LARGE);
        form.units.SetCurSel(0);
        form.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(std::tie(form.name, form.count, form.flag, form.size, form.unit),
              std::make_tuple(CString(L"이름"), 10, false, 1, 0));
    EXPECT_EQ(form.countEdits, 1);
    EXPECT_TRUE(host.IsWindowEnabled());
    EXPECT_EQ(app.modelessChanges, (std::vector{false, true}));
    EXPECT_EQ(form.Run([&] { EXPECT_EQ(form.units.GetWindowText(), L"mm"); }), IDCANCEL);
}

TEST_F(DialogTest, InvalidInputIsRefusedInTheResourceLanguage)
{
    const struct
    {
        LANGID language;
        const wchar_t* input;
        const wchar_t* complaint;
    } cases[] = {
        {kLanguageEnglish, L"", L"Enter a whole number."},
        {kLanguageEnglish, L"5x", L"Enter a whole number."},
        {kLanguageEnglish, L"4294967301", L"Enter a whole number."},
        {kLanguageEnglish, L"11", L"Enter a whole number from 1 to 10."},
        {kLanguageKorean, L"0", L"1에서 10 사이의 정수를 입력하십시오."},
    };
    for (const auto& [language, input, complaint] : cases)
    {
        SetResourceLanguage(language);
        app.messages.clear();
        CScripted<CForm> form(host);
        const int result = form.Run([&, input = input] {
            form.SetDlgItemText(IDC_TEST_COUNT, input);
            form.SendMessage(WM_COMMAND, IDOK);
            EXPECT_TRUE(form.GetDlgItem(IDC_TEST_COUNT).HasFocus());
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(app.messages, std::vector<CString>{complaint});
    }
}

TEST_F(DialogTest, AKoreanDialogShowsHangulGlyphs)
{
    SetResourceLanguage(kLanguageKorean);
    CScripted<CForm> form(host);
    form.Run([&] {
        EXPECT_EQ(form.GetWindowText(), L"양식");
        EXPECT_EQ(form.units.GetWindowText(), L"포인트");

        // Boxes in the place of missing glyphs would look the same for any two syllables.
        const CWindow label = form.GetDlgItem(IDC_TEST_LABEL);
        const std::vector<COLORREF> shown = ReadPixels(label, label.GetClientRect());
        label.SetWindowText(L"한글");
        label.RedrawWindow();
        EXPECT_NE(ReadPixels(label, label.GetClientRect()), shown);
    });
}

TEST_F(DialogTest, ADialogThatCannotBeMadeFails)
{
    EXPECT_EQ(CDialog(1, host).DoModal(), -1);
    EXPECT_TRUE(app.messages.empty());

    CForm mismatched(host);
    EXPECT_FALSE(mismatched.Create(IDD_TEST_FIRST_PAGE));
    EXPECT_EQ(app.messages, std::vector<CString>{L"The dialog has no control 200."});
}

TEST_F(DialogTest, TabAndEscapeWorkInAModelessDialogInsideAForeignLoop)
{
    CForm form(host);
    ASSERT_TRUE(form.Create(IDD_TEST_FORM));
    form.ShowWindow(SW_SHOW);
    form.GotoDlgCtrl(form.GetDlgItem(IDC_TEST_NAME));
    PressKey(VK_TAB);
    EXPECT_TRUE(form.GetDlgItem(IDC_TEST_COUNT).HasFocus());
    PressKey('7');
    EXPECT_EQ(form.GetDlgItemText(IDC_TEST_COUNT), L"7");
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(form.IsWindow());
    EXPECT_FALSE(form.IsWindowVisible());
    EXPECT_EQ(form.count, 3);
}

TEST_F(DialogTest, ASheetValidatesThePageThatIsLeftAndAcceptsAllThatWereShown)
{
    CScripted<CTwoPageSheet> sheet(host);
    const int result = sheet.Run([&] {
        EXPECT_FALSE(sheet.second.IsWindow());
        EXPECT_TRUE(sheet.first.GetDlgItem(IDC_TEST_COUNT).HasFocus());
        EXPECT_EQ(sheet.first.GetClientRect(), sheet.MapDialogRect(CRect(0, 0, 200, 90)));

        sheet.first.SetDlgItemText(IDC_TEST_COUNT, L"many");
        const CWindow tabs(FindWindowExW(sheet, nullptr, WC_TABCONTROLW, nullptr));
        tabs.SendMessage(TCM_SETCURFOCUS, 1);
        EXPECT_EQ(tabs.SendMessage(TCM_GETCURSEL), 0);

        sheet.first.SetDlgItemText(IDC_TEST_COUNT, L"5");
        EXPECT_TRUE(sheet.SetActivePage(sheet.second));
        EXPECT_FALSE(sheet.first.IsWindowVisible());
        EXPECT_TRUE(sheet.second.GetDlgItem(IDC_TEST_COUNT).HasFocus());
        sheet.second.SetDlgItemText(IDC_TEST_COUNT, L"6");
        sheet.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(std::tie(sheet.first.count, sheet.second.count), std::make_tuple(5, 6));
    EXPECT_EQ(std::tie(sheet.first.accepted, sheet.second.accepted), std::make_tuple(1, 1));
}

TEST_F(DialogTest, ASheetEndsWithTheCodeOfItsOwnButton)
{
    CScripted<CTwoPageSheet> sheet(host);
    const int result = sheet.Run([&] {
        const CWindow button = sheet.GetDlgItem(CTwoPageSheet::kDeleteCode);
        // The mirror image of Cancel.
        const CRect cancel = sheet.GetDlgItem(IDCANCEL).GetRectInParent();
        const CRect own = button.GetRectInParent();
        EXPECT_EQ(own, CRect(CPoint(sheet.GetClientRect().right - cancel.right, cancel.top), cancel.Size()));
        EXPECT_LT(own.right, sheet.GetDlgItem(IDOK).GetRectInParent().left);
        button.SendMessage(BM_CLICK);
    });
    EXPECT_EQ(result, CTwoPageSheet::kDeleteCode);
    EXPECT_EQ(sheet.first.accepted, 0);
}

TEST_F(DialogTest, TheKeysOfAModelessSheetReachItsPage)
{
    CTwoPageSheet sheet(host);
    ASSERT_TRUE(sheet.Create());
    sheet.ShowWindow(SW_SHOW);
    PressKey(VK_RETURN);
    PressKey(VK_TAB);
    EXPECT_TRUE(sheet.first.GetDlgItem(IDC_TEST_ACTION).HasFocus());
    PressKey(VK_RETURN);
    EXPECT_EQ(sheet.first.actions, 2);
    PressKey(VK_TAB);
    EXPECT_TRUE(CWindow(FindWindowExW(sheet, nullptr, WC_TABCONTROLW, nullptr)).HasFocus());
    PressKey(VK_ESCAPE);
    EXPECT_FALSE(sheet.IsWindow());
}

TEST_F(DialogTest, AFileDialogCarriesACustomTemplate)
{
    struct CChoosingDialog : CFileDialog
    {
        using CFileDialog::CFileDialog;

        void DoDataExchange(CDataExchange& dx) override { DDX_Text(dx, IDC_TEST_NAME, note); }
        void OnInitDone() override
        {
            shownNote = GetDlgItemText(IDC_TEST_NAME);
            GetParent().PostMessage(WM_COMMAND, IDOK);
        }

        CString note = L"note";
        CString shownNote;
    } dialog(CFileDialog::Mode::Save, L"txt", L"letter", OFN_NOCHANGEDIR, L"Pages|*.htm|Text|*.txt||", host);
    dialog.SetTemplate(IDD_TEST_FILE_EXTRA);
    dialog.SetInitialDir(L"C:\\");
    dialog.SetFilterIndex(2);

    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.shownNote, L"note");
    EXPECT_EQ(dialog.GetPathName(), L"C:\\letter.txt");
    EXPECT_EQ(dialog.GetFilterIndex(), 2);
}
