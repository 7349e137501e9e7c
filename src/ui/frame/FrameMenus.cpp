// The main menu with its Quick Menu, the recent files, and the menus that toolbar buttons drop.
#include "ui/frame/MainFrame.h"

#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "editsvc/lists/ListDefArray.h"
#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "framework/window/WinApp.h"
#include "net/Urls.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/EditServicesIds.h"
#include "resources/ids/FrameIds.h"
#include "ui/bars/MenuBar.h"
#include "ui/pickers/BitmapMenu.h"

namespace
{

constexpr const wchar_t* kRecentSection = L"Recent Open";
constexpr int kRecentFileCount = ID_FILE_RECENT_LAST - ID_FILE_RECENT_FIRST + 1;

constexpr const wchar_t* kQuickMenuSection = L"Quick Menu";
constexpr const wchar_t* kQuickMenuCountEntry = L"Item Count";
constexpr int kMaxQuickMenuItems = 15;

CString GetRecentEntryName(int index)
{
    return CString::Formatted(L"Opened%i", index);
}

CString GetQuickMenuEntryName(int index)
{
    return CString::Formatted(L"MenuItem%i", index);
}

} // namespace

// The main menu

CMenu& CMainFrame::GetMainMenu()
{
    if (!m_mainMenu)
        LoadMainMenu();
    return *m_mainMenu;
}

void CMainFrame::LoadMainMenu()
{
    m_mainMenu = std::make_unique<CMenu>();
    CMenu quickMenu;
    if (!m_mainMenu->LoadMenu(m_viewerMode ? IDR_VIEWER_MENU : IDR_MAIN_MENU) || !quickMenu.CreatePopupMenu())
        return;

    const CWinApp& app = AfxGetApp();
    const int count = std::min(app.GetProfileInt(kQuickMenuSection, kQuickMenuCountEntry, 0), kMaxQuickMenuItems);
    for (int index = 0; index < count; ++index)
    {
        const UINT id = app.GetProfileInt(kQuickMenuSection, GetQuickMenuEntryName(index), 0);
        quickMenu.AppendMenu(MF_STRING, id, m_mainMenu->GetMenuString(id));
    }
    m_mainMenu->GetSubMenu(0).ModifyMenu(0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(quickMenu.Detach()),
                                         LoadText(IDS_QUICK_MENU));
}

void CMainFrame::AddToQuickMenu(UINT commandId)
{
    const CMenuHandle quickMenu = GetMainMenu().GetSubMenu(0).GetSubMenu(0);
    const CString text = GetMainMenu().GetMenuString(commandId);
    quickMenu.DeleteMenu(commandId);
    quickMenu.InsertMenu(0, MF_BYPOSITION | MF_STRING, commandId, text);
    quickMenu.DeleteMenu(kMaxQuickMenuItems, MF_BYPOSITION);

    CWinApp& app = AfxGetApp();
    app.WriteProfileInt(kQuickMenuSection, kQuickMenuCountEntry, quickMenu.GetMenuItemCount());
    for (int index = 0; index < quickMenu.GetMenuItemCount(); ++index)
        app.WriteProfileInt(kQuickMenuSection, GetQuickMenuEntryName(index), quickMenu.GetMenuItemID(index));
}

void CMainFrame::OnDropMenu(UINT commandId)
{
    m_menuBar->DropMenu(commandId);
}

// Recent files

void CMainFrame::ReadRecentFiles()
{
    for (int index = 0; index < kRecentFileCount; ++index)
    {
        if (CString path = AfxGetApp().GetProfileString(kRecentSection, GetRecentEntryName(index)); !path.IsEmpty())
            m_recentFiles.push_back(std::move(path));
    }
}

void CMainFrame::WriteRecentFiles() const
{
    for (int index = 0; index < CountOf(m_recentFiles); ++index)
        AfxGetApp().WriteProfileString(kRecentSection, GetRecentEntryName(index), m_recentFiles[index]);
}

void CMainFrame::AddRecentFile(const CString& path)
{
    const std::optional<UrlParts> address = ParseUrl(path);
    if (!address || address->service != UrlService::File)
        return;
    std::erase_if(m_recentFiles, [&](const CString& known) { return EqualsNoCase(known, path); });
    m_recentFiles.insert(m_recentFiles.begin(), path);
    m_recentFiles.resize(std::min(CountOf(m_recentFiles), kRecentFileCount));
}

void CMainFrame::OnRecentFile(UINT commandId)
{
    const int index = commandId - ID_FILE_RECENT_FIRST;
    if (!m_doc || !IsValidIndex(m_recentFiles, index))
        return;
    // Saving and opening both change the list.
    const CString path = m_recentFiles[index];
    if (m_doc->SaveModified())
    {
        m_doc->ApplyForcedWebLayout(m_doc->OpenFile(path));
    }
    else if (m_view)
    {
        m_view->SetFocus();
    }
}

// The arrows of the toolbars

LRESULT CMainFrame::OnToolbarDropDown(NMTOOLBARW& dropDown)
{
    const COleControl::CCallScope call(*m_control);
    switch (dropDown.iItem)
    {
    case ID_FILE_OPEN: DropRecentFiles(); break;
    case ID_INSERT_PICTURE_FILE: DropPictureSources(); break;
    case ID_BULLET_TOGGLE: DropBullets(); break;
    case ID_NUMBERING_TOGGLE: DropNumberingLists(); break;
    case ID_TABLE_INSERT: SendMessage(WM_COMMAND, ID_TABLE_INSERT_DROP_DOWN); break;
    case ID_LINE_COLOR: SendMessage(WM_COMMAND, ID_LINE_COLOR_DROP_DOWN); break;
    case ID_FILL_COLOR: SendMessage(WM_COMMAND, ID_FILL_COLOR_DROP_DOWN); break;
    case ID_FONT_COLOR: SendMessage(WM_COMMAND, ID_FONT_COLOR_DROP_DOWN); break;
    default:
        SetFocus();
        m_menuBar->DropMenu(dropDown.iItem);
        break;
    }
    if (IsWindow())
        SetFocus();
    return TBDDRET_DEFAULT;
}

void CMainFrame::TrackUnderButton(HMENU menu, UINT commandId)
{
    const CRect button = GetCommandButtonRect(commandId);
    SetCursor(LoadStandardCursor(IDC_ARROW));
    CMenuHandle(menu).TrackPopupMenu(TPM_RIGHTBUTTON, CPoint(button.left, button.bottom), *this);
}

void CMainFrame::DropRecentFiles()
{
    if (m_recentFiles.empty())
    {
        SendMessage(WM_COMMAND, ID_FILE_OPEN);
        return;
    }
    CMenu menu;
    menu.CreatePopupMenu();
    for (UINT id = ID_FILE_RECENT_FIRST; CString path : m_recentFiles)
    {
        path.Replace(L"&", L"&&");
        menu.AppendMenu(MF_STRING, id++, path);
    }
    TrackUnderButton(menu, ID_FILE_OPEN);
}

void CMainFrame::DropPictureSources()
{
    CMenu menu;
    menu.LoadMenu(IDR_PICTURE_MENU);
    // The host may have taken these out of the main menu.
    for (const UINT id : {ID_INSERT_PICTURE_HTTP, ID_INSERT_PICTURE_FTP})
    {
        if (!GetMainMenu().HasItem(id))
            menu.DeleteMenu(id);
    }
    TrackUnderButton(menu.GetSubMenu(0), ID_INSERT_PICTURE_FILE);
}

void CMainFrame::DropBullets()
{
    CBitmapMenu menu;
    menu.AddGridItems(CBitmap(CreateBulletDropDownBitmap()), 1, CListDefArray::kUserBulletCount, ID_USER_BULLET_FIRST);
    TrackUnderButton(menu, ID_BULLET_TOGGLE);
}

void CMainFrame::DropNumberingLists()
{
    CMenu menu;
    menu.LoadMenu(IDR_NUMBERING_MENU);
    TrackUnderButton(menu.GetSubMenu(0), ID_NUMBERING_TOGGLE);
}
