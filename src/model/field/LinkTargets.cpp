// Following a hyperlink: within the document, into a browser, or into the mail program.

#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/EditorOptions.h"
#include "document/MessageBoxes.h"
#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "framework/core/CodePage.h"
#include "framework/core/Handle.h"
#include "framework/core/Module.h"
#include "framework/core/NamedPaths.h"
#include "framework/ole/Variant.h"
#include "framework/window/WinApp.h"
#include "model/CurrentDocument.h"
#include "model/field/Bookmark.h"
#include "model/field/FieldList.h"
#include "net/Paths.h"
#include "resources/ids/FrameworkIds.h"
#include "resources/ids/ModelIds.h"

#include <exdisp.h>
#include <mapi.h>

namespace
{
constexpr std::wstring_view kSchemesFollowedAtOnce[] = {L"http", L"https", L"ftp", L"mailto", L"news"};

// Empty when the key has none.
CString ReadDefaultValue(HKEY root, const CString& key)
{
    constexpr int kCapacity = 4096;
    wchar_t value[kCapacity];
    DWORD size = sizeof value;
    return RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) == ERROR_SUCCESS ? value
                                                                                                           : L"";
}

// How a click may follow a link.
enum class LinkReach
{
    Follow, // within the document, to the web, to mail or news
    Ask,    // anything else that a link may name: a program, a local file, script, another protocol's handler
    Never,  // a file share or a device: opening it connects to that machine with the user's credentials
};

// A locked document is a stranger's to show, so a click in it may lead only to the web, to mail and news, or within
// the document itself; an open one asks first for any other target. Address readers drop tabs and line ends and
// blanks at the ends, and so does this.
LinkReach GetLinkReach(LinkKind kind, std::wstring_view link)
{
    if (kind != LinkKind::WebAddress)
        return LinkReach::Follow;
    if (GetPathReach(link) != PathReach::Local)
        return LinkReach::Never;
    CString address;
    for (const wchar_t unit : Trimmed(link, L" \t\r\n\f\v"))
    {
        if (unit != L'\t' && unit != L'\r' && unit != L'\n')
            address += unit;
    }
    const int colon = address.Find(L':');
    if (colon <= 0)
        return LinkReach::Ask;
    const CString scheme = ToLower(address.View().substr(0, static_cast<size_t>(colon)));
    const bool isWebMailOrNews =
        std::ranges::find(kSchemesFollowedAtOnce, scheme.View()) != std::end(kSchemesFollowedAtOnce);
    return isWebMailOrNews ? LinkReach::Follow : LinkReach::Ask;
}

// The link's text may read as any address: the question shows the target itself, in the order of its characters.
// With message boxes off the question counts as answered No.
bool UserConfirmsLink(std::wstring_view link)
{
    const CString target = WithoutDirectionMarks(link);
    return MessageBoxIfEnabled(CString::Formatted(LoadText(IDS_ASK_FOLLOW_LINK), target),
                               MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

bool HostAllows(CTavoWordDoc& document, const CString& link)
{
    if (!document.GetControl() || !GetEditorOptions().event.hyperlink)
        return true;
    document.GetControl()->FireHyperLinkSelect(link);
    return !document.TakeCancelRequest();
}

bool OpenInHostBrowser(std::wstring_view url)
{
    const CTavoXCtrl* control = g_pCurrentDoc ? g_pCurrentDoc->GetControl() : nullptr;
    IWebBrowser2* browser = control ? control->GetWebBrowser() : nullptr;
    if (!browser)
        return false;
    CVariant address{CString(url)};
    CVariant flags;
    flags.vt = VT_INT;
    flags.intVal = navOpenInNewWindow;
    CVariant target{CString(L"_blank")};
    CVariant nothing;
    return SUCCEEDED(browser->Navigate2(&address, &flags, &target, &nothing, &nothing));
}

// The program that opens web pages, with its quotes if it has any; empty when there is none.
CString FindBrowserProgram()
{
    const CString fileClass = ReadDefaultValue(HKEY_CLASSES_ROOT, L".htm");
    if (fileClass.IsEmpty())
        return {};
    const CString command = ReadDefaultValue(HKEY_CLASSES_ROOT, fileClass + L"\\shell\\open\\command");
    if (command.StartsWith(L"\""))
        return command.Left(command.Find(L'"', 1) + 1);
    return command.Contains(L' ') ? command.Left(command.Find(L' ')) : command;
}

// Nothing in the result can end the argument.
CString QuoteAddress(std::wstring_view url)
{
    CString argument = L"\"";
    for (const wchar_t& code : url)
    {
        const bool wouldEscapeQuote = code == L'\\' && &code == &url.back();
        if (code <= L' ' || code == L'"' || wouldEscapeQuote)
            argument.AppendFormat(L"%%%02X", static_cast<int>(code));
        else
            argument += code;
    }
    return argument + L'"';
}

void StartProgram(CString commandLine)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, commandLine.GetBuffer(commandLine.GetLength()), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &started))
        return;
    const CKernelHandle process(started.hProcess);
    const CKernelHandle thread(started.hThread);
}

// It stays loaded. The current folder, which may be that of a stranger's document, is not searched.
HMODULE GetMailLibrary()
{
    static HMODULE library = nullptr;
    if (library)
        return library;
    if (ReadDefaultValue(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Clients\\Mail") == L"Outlook Express")
        library = LoadLibraryExW(L"MSOEMAPI.DLL", nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    else if (GetProfileIntW(L"MAIL", L"MAPI", 0) != 0)
        library = LoadLibraryExW(L"MAPI32.DLL", nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    return library;
}

// True also when the user gave up.
bool ComposeMail(LPMAPISENDMAIL sendMail, std::wstring_view address)
{
    std::string name = EncodeText(address, CP_ACP);
    MapiRecipDesc recipient{};
    recipient.ulRecipClass = MAPI_TO;
    recipient.lpszName = name.data();
    MapiMessage message{};
    message.nRecipCount = 1;
    message.lpRecips = &recipient;

    const CModalScope modal;
    const HWND owner = modal.GetOwner();
    SetCapture(owner);
    SetFocus(nullptr);
    const ULONG result = sendMail(0, reinterpret_cast<ULONG_PTR>(owner), &message, MAPI_LOGON_UI | MAPI_DIALOG, 0);
    ReleaseCapture();
    return result == SUCCESS_SUCCESS || result == MAPI_USER_ABORT || result == MAPI_E_LOGIN_FAILURE;
}
} // namespace

void CFieldList::OpenFieldTarget(CTavoWordDoc& document, const CField& field)
{
    const auto* hyperlink = dynamic_cast<const CFieldHyper*>(&field);
    if (!hyperlink)
        return;
    // The host's handler may delete the field.
    const LinkKind kind = hyperlink->GetLinkKind();
    const CString link = hyperlink->GetLink();
    if (!HostAllows(document, link))
        return;
    switch (GetLinkReach(kind, link.View()))
    {
    case LinkReach::Follow: break;
    case LinkReach::Ask:
        if (document.IsEditLocked() || !UserConfirmsLink(link.View()))
            return;
        break;
    case LinkReach::Never: return;
    }

    switch (kind)
    {
    case LinkKind::TopOfDocument: document.GetCaret().MoveToDocStart(); break;
    case LinkKind::Bookmark: document.GetBookmarks().GoTo(document.GetEngine(), link); break;
    case LinkKind::WebAddress: OpenUrlInBrowser(link); break;
    case LinkKind::MailAddress: OpenMailLink(document, link); break;
    case LinkKind::Memo: break;
    }
}

void CFieldList::OpenMailLink(CTavoWordDoc& document, std::wstring_view address)
{
    if (StartsWithNoCase(address, kMailScheme))
        address.remove_prefix(kMailScheme.size());

    const HMODULE library = GetMailLibrary();
    void* const sendMail = library ? reinterpret_cast<void*>(GetProcAddress(library, "MAPISendMail")) : nullptr;
    if (!sendMail)
    {
        MessageBoxIdIfEnabled(library ? AFX_IDP_INVALID_MAPI_DLL : AFX_IDP_FAILED_MAPI_LOAD);
        return;
    }
    if (!ComposeMail(reinterpret_cast<LPMAPISENDMAIL>(sendMail), address))
        MessageBoxIdIfEnabled(AFX_IDP_FAILED_MAPI_SEND);
    if (document.GetView())
        document.GetView()->SetFocus();
}

void OpenUrlInBrowser(std::wstring_view url)
{
    const bool looksLikeSwitch = url.starts_with(L'-') || url.starts_with(L'/');
    if (OpenInHostBrowser(url) || url.empty() || looksLikeSwitch)
        return;
    if (const CString program = FindBrowserProgram(); !program.IsEmpty())
        StartProgram(program + L' ' + QuoteAddress(url));
}
