#include "framework/core/Module.h"
#include "framework/core/ScopeGuard.h"
#include "framework/gdi/DC.h"
#include "model/util/Charset.h"
#include "support/HostedEditor.h"

#include <commctrl.h>

namespace
{

// In pixels: how far a group box's caption stands in from its edges, and the gap between a check mark and its text.
constexpr int kGroupCaptionIndent = 8;
constexpr int kCheckTextGap = 3;

std::vector<UINT> ListDialogIds()
{
    std::vector<UINT> ids;
    EnumResourceNamesW(
        AfxGetInstanceHandle(), RT_DIALOG,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) WINAPI -> BOOL {
            if (IS_INTRESOURCE(name))
                reinterpret_cast<std::vector<UINT>*>(found)->push_back(
                    static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&ids));
    return ids;
}

CString ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return name;
}

CString TextOf(HWND window)
{
    CString text;
    const int length = GetWindowTextLengthW(window);
    std::wstring buffer(length + 1, L'\0');
    GetWindowTextW(window, buffer.data(), length + 1);
    buffer.resize(length);
    return CString(buffer);
}

// What of the control's text does not fit into it, in pixels across and down; nothing for a control without a label.
std::optional<CSize> MeasureOverflow(HWND control)
{
    const CString text = TextOf(control);
    if (text.IsEmpty())
        return std::nullopt;
    const CString kind = ClassOf(control);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    RECT client{};
    GetClientRect(control, &client);
    CSize room(client.right, client.bottom);
    UINT format = DT_CALCRECT;
    if (EqualsNoCase(kind, L"Static"))
    {
        const LONG type = style & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE)
            return std::nullopt;
        if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT)
            format |= DT_WORDBREAK;
        if (style & SS_NOPREFIX)
            format |= DT_NOPREFIX;
    }
    else if (EqualsNoCase(kind, L"Button"))
    {
        const LONG type = style & BS_TYPEMASK;
        // A picture stands in for the text.
        if (type == BS_OWNERDRAW || (style & (BS_BITMAP | BS_ICON)))
            return std::nullopt;
        const bool marked = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                            type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE;
        if (type == BS_GROUPBOX)
            room.cx -= 2 * GetSystemMetrics(SM_CXEDGE) + kGroupCaptionIndent;
        else if (marked)
            room.cx -= GetSystemMetrics(SM_CXMENUCHECK) + kCheckTextGap;
        else
            room.cx -= 2 * GetSystemMetrics(SM_CXEDGE);
        if (style & BS_MULTILINE)
            format |= DT_WORDBREAK;
        else if (type == BS_GROUPBOX || marked)
            room.cy = client.bottom;
    }
    else
    {
        return std::nullopt;
    }

    const HDC dc = GetDC(control);
    const CScopeGuard release([&] { ReleaseDC(control, dc); });
    const HGDIOBJ font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    const CScopeGuard restore([&] { SelectObject(dc, font); });
    RECT needed{0, 0, std::max<LONG>(room.cx, 1), 0};
    DrawTextW(dc, text.c_str(), text.GetLength(), &needed, format);
    return CSize(std::max<LONG>(needed.right - room.cx, 0), std::max<LONG>(needed.bottom - room.cy, 0));
}

LONG WidthOf(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return client.right;
}

LONG HeightOf(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return client.bottom;
}

INT_PTR CALLBACK IdleDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

using DialogLayoutTest = CEditorHostTest;

} // namespace

// Every label of every dialog shows whole, in both languages.
TEST_F(DialogLayoutTest, NoLabelIsCutOff)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_USEREX_CLASSES};
    InitCommonControlsEx(&controls);
    const HWND owner = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    const CScopeGuard destroyOwner([&] { DestroyWindow(owner); });
    const LANGID before = GetResourceLanguage();
    const CScopeGuard restoreLanguage([&] { SetResourceLanguage(before); });
    const std::vector<UINT> ids = ListDialogIds();
    ASSERT_GT(ids.size(), 20u);
    for (const LANGID language : {kLanguageEnglish, kLanguageKorean})
    {
        SetResourceLanguage(language);
        for (const UINT id : ids)
        {
            const ByteSpan bytes = LoadResourceBytes(RT_DIALOG, id);
            ASSERT_FALSE(bytes.empty()) << id;
            const HWND dialog = CreateDialogIndirectParamW(
                AfxGetInstanceHandle(), reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner, IdleDialogProc, 0);
            ASSERT_TRUE(dialog) << id;
            const CScopeGuard destroy([&] { DestroyWindow(dialog); });
            RECT area{};
            GetClientRect(dialog, &area);
            for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT))
            {
                RECT place{};
                GetWindowRect(control, &place);
                MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
                const bool isDropDown = EqualsNoCase(ClassOf(control), L"ComboBox");
                EXPECT_TRUE(place.left >= 0 && place.top >= 0 && place.right <= area.right &&
                            (isDropDown || place.bottom <= area.bottom))
                    << "dialog " << id << ", control " << GetDlgCtrlID(control) << " stands outside the dialog";

                const std::optional<CSize> overflow = MeasureOverflow(control);
                EXPECT_TRUE(!overflow || *overflow == CSize())
                    << "dialog " << id << ", control " << GetDlgCtrlID(control) << ", language " << language << ": "
                    << WideToUtf8(TextOf(control)) << " needs " << (overflow ? overflow->cx : 0) << " x "
                    << (overflow ? overflow->cy : 0) << " more pixels than its " << WidthOf(control) << " x "
                    << HeightOf(control);
            }
        }
    }
}

namespace
{

// Whether the label's access key is its last letter. The system draws that mark past the letter, where it reads as a
// stray underscore. "Cu&t" keeps the mark of every Edit menu: its other letters are the keys of Copy and Undo.
bool MarksLastLetter(std::wstring_view label)
{
    label = label.substr(0, label.find(L'\t'));
    for (size_t index = 0; index + 1 < label.size(); ++index)
    {
        if (label[index] != L'&')
            continue;
        if (label[index + 1] == L'&')
        {
            ++index;
            continue;
        }
        return index + 2 == label.size() && label != L"Cu&t";
    }
    return false;
}

void CollectMenuLabels(HMENU menu, std::vector<CString>& labels)
{
    for (int index = 0; index < GetMenuItemCount(menu); ++index)
    {
        wchar_t text[256] = {};
        MENUITEMINFOW item{sizeof item, MIIM_STRING | MIIM_SUBMENU};
        item.dwTypeData = text;
        item.cch = static_cast<UINT>(std::size(text));
        if (!GetMenuItemInfoW(menu, index, TRUE, &item))
            continue;
        labels.emplace_back(text);
        if (item.hSubMenu)
            CollectMenuLabels(item.hSubMenu, labels);
    }
}

std::vector<UINT> ListMenuIds()
{
    std::vector<UINT> ids;
    EnumResourceNamesW(
        AfxGetInstanceHandle(), RT_MENU,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) WINAPI -> BOOL {
            if (IS_INTRESOURCE(name))
                reinterpret_cast<std::vector<UINT>*>(found)->push_back(
                    static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&ids));
    return ids;
}

} // namespace

// No menu item and no dialog control shows a stray mark, in either language: an access key on its last letter, or a
// colon twice.
TEST_F(DialogLayoutTest, NoLabelShowsAStrayMark)
{
    const HWND owner = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    const CScopeGuard destroyOwner([&] { DestroyWindow(owner); });
    const LANGID before = GetResourceLanguage();
    const CScopeGuard restoreLanguage([&] { SetResourceLanguage(before); });
    const std::vector<UINT> menuIds = ListMenuIds();
    ASSERT_GT(menuIds.size(), 2u);
    for (const LANGID language : {kLanguageEnglish, kLanguageKorean})
    {
        SetResourceLanguage(language);
        std::vector<CString> labels;
        for (const UINT id : menuIds)
        {
            const ByteSpan bytes = LoadResourceBytes(RT_MENU, id);
            ASSERT_FALSE(bytes.empty()) << id;
            const HMENU menu = LoadMenuIndirectW(bytes.data());
            ASSERT_TRUE(menu) << id;
            const CScopeGuard destroy([&] { DestroyMenu(menu); });
            CollectMenuLabels(menu, labels);
        }
        for (const UINT id : ListDialogIds())
        {
            const ByteSpan bytes = LoadResourceBytes(RT_DIALOG, id);
            const HWND dialog = CreateDialogIndirectParamW(
                AfxGetInstanceHandle(), reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner, IdleDialogProc, 0);
            ASSERT_TRUE(dialog) << id;
            const CScopeGuard destroy([&] { DestroyWindow(dialog); });
            for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT))
                labels.push_back(TextOf(control));
        }
        for (const CString& label : labels)
        {
            EXPECT_FALSE(MarksLastLetter(label.c_str())) << WideToUtf8(label) << ", language " << language;
            EXPECT_EQ(label.Find(L"::"), -1) << WideToUtf8(label) << ", language " << language;
        }
    }
}
