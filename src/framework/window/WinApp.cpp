#include "framework/window/WinApp.h"

#include "framework/core/Exception.h"
#include "framework/core/File.h"
#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "framework/core/ScopeGuard.h"
#include "resources/ids/FrameworkIds.h"

namespace
{
constexpr wchar_t kRecentFileSection[] = L"Recent File List";

CWinApp* g_app = nullptr;
thread_local int g_modalDepth = 0;
thread_local bool g_reportingException = false;

CString GetRecentFileEntry(int index)
{
    return CString::Formatted(L"File%d", index + 1);
}

CString GetModuleTitle()
{
    const CString name = GetFileNameOf(GetModulePath());
    return name.Contains(L'.') ? name.Left(name.ReverseFind(L'.')) : name;
}

UINT GetUsualIcon(UINT type)
{
    const UINT buttons = type & MB_TYPEMASK;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? MB_ICONQUESTION : MB_ICONEXCLAMATION;
}
} // namespace

CWinApp::CWinApp(CString name) : m_name(name.IsEmpty() ? GetModuleTitle() : std::move(name))
{
    KeepWindowRegistry();
    g_app = this;
}

CWinApp::~CWinApp()
{
    AfxUnregisterWndClasses();
    if (g_app == this)
        g_app = nullptr;
}

int CWinApp::ExitInstance()
{
    SaveRecentFiles();
    AfxUnregisterWndClasses();
    return 0;
}

CString CWinApp::GetSectionPath(const CString& section) const
{
    return CString::Formatted(L"Software\\%s\\%s\\%s", m_registryKey, m_name, section);
}

std::optional<ByteVector> CWinApp::ReadValue(const CString& section, const CString& entry, DWORD types) const
{
    const CString path = GetSectionPath(section);
    DWORD size = 0;
    if (m_registryKey.IsEmpty() ||
        RegGetValueW(HKEY_CURRENT_USER, path.c_str(), entry.c_str(), types, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    ByteVector value(size);
    if (size > 0 && RegGetValueW(HKEY_CURRENT_USER, path.c_str(), entry.c_str(), types, nullptr, value.data(), &size) !=
                        ERROR_SUCCESS)
        return std::nullopt;
    value.resize(size);
    return value;
}

bool CWinApp::WriteValue(const CString& section, const CString& entry, DWORD type, const void* data, size_t size)
{
    return !m_registryKey.IsEmpty() && RegSetKeyValueW(HKEY_CURRENT_USER, GetSectionPath(section).c_str(),
                                                       entry.c_str(), type, data, size) == ERROR_SUCCESS;
}

int CWinApp::GetProfileInt(const CString& section, const CString& entry, int fallback) const
{
    int number = fallback;
    if (const auto value = ReadValue(section, entry, RRF_RT_REG_DWORD); value && value->size() == sizeof number)
        std::memcpy(&number, value->data(), sizeof number);
    return number;
}

CString CWinApp::GetProfileString(const CString& section, const CString& entry, const CString& fallback) const
{
    const auto value = ReadValue(section, entry, RRF_RT_REG_SZ);
    if (!value)
        return fallback;
    const std::wstring_view text(reinterpret_cast<const wchar_t*>(value->data()), value->size() / sizeof(wchar_t));
    return text.substr(0, text.find(L'\0'));
}

bool CWinApp::WriteProfileInt(const CString& section, const CString& entry, int value)
{
    return WriteValue(section, entry, REG_DWORD, &value, sizeof value);
}

bool CWinApp::WriteProfileString(const CString& section, const CString& entry, const CString& value)
{
    return WriteValue(section, entry, REG_SZ, value.c_str(), (value.GetLength() + 1) * sizeof(wchar_t));
}

bool CWinApp::WriteProfileBinary(const CString& section, const CString& entry, ByteSpan value)
{
    return WriteValue(section, entry, REG_BINARY, value.data(), value.size());
}

void CWinApp::DeleteProfileSection(const CString& section)
{
    if (!m_registryKey.IsEmpty() && !section.IsEmpty())
        RegDeleteTreeW(HKEY_CURRENT_USER, GetSectionPath(section).c_str());
}

void CWinApp::LoadStdProfileSettings(int recentFileCount)
{
    m_recentFileLimit = recentFileCount;
    m_recentFiles.clear();
    for (int index = 0; index < recentFileCount; ++index)
    {
        if (CString path = GetProfileString(kRecentFileSection, GetRecentFileEntry(index)); !path.IsEmpty())
            m_recentFiles.push_back(std::move(path));
    }
}

void CWinApp::AddToRecentFileList(const CString& path)
{
    // The path may be an element of the list.
    CString newest = path;
    std::erase_if(m_recentFiles, [&newest](const CString& other) { return EqualsNoCase(other, newest); });
    m_recentFiles.insert(m_recentFiles.begin(), std::move(newest));
    m_recentFiles.resize(std::min(CountOf(m_recentFiles), m_recentFileLimit));
}

void CWinApp::DiscardRecentFileList()
{
    m_recentFileLimit = 0;
    m_recentFiles.clear();
}

void CWinApp::SaveRecentFiles()
{
    for (int index = 0; index < CountOf(m_recentFiles); ++index)
        WriteProfileString(kRecentFileSection, GetRecentFileEntry(index), m_recentFiles[index]);
}

const CPrinterSettings& CWinApp::GetPrinterDeviceDefaults()
{
    if (m_printer.IsEmpty() || m_printer.IsDefaultPrinter())
    {
        // The settings made for the default printer last as long as it is the default one.
        CPrinterSettings current = CPrinterSettings::FromDefaultPrinter();
        if (current.GetDeviceName() != m_printer.GetDeviceName())
            m_printer = std::move(current);
    }
    return m_printer;
}

int CWinApp::DoMessageBox(const CString& text, UINT type)
{
    if (!AreMessageBoxesEnabled())
        return static_cast<int>(type);
    if (!(type & MB_ICONMASK))
        type |= GetUsualIcon(type);
    const CModalScope scope;
    return MessageBoxExW(scope.GetOwner(), text.c_str(), m_name.c_str(), type, GetResourceLanguage());
}

void CWinApp::ReportException(const std::exception& exception)
{
    if (dynamic_cast<const CUserException*>(&exception))
        return;
    const auto* const own = dynamic_cast<const CException*>(&exception);
    if (own && !own->GetErrorMessage().IsEmpty())
        DoMessageBox(own->GetErrorMessage(), MB_ICONSTOP);
    else if (dynamic_cast<const std::bad_alloc*>(&exception))
        DoMessageBox(LoadText(AFX_IDS_MEMORY_EXCEPTION), MB_ICONSTOP);
    else
        DoMessageBox(LoadText(AFX_IDP_INTERNAL_FAILURE), MB_ICONSTOP);
}

CWinApp& AfxGetApp()
{
    if (g_app)
        return *g_app;
    static CWinApp plain;
    return plain;
}

void ReportCurrentException() noexcept
{
    // A handler that fails again behind the message box must not pile up further boxes.
    if (g_reportingException)
        return;
    const CScopedValue reporting(g_reportingException, true);
    try
    {
        try
        {
            throw;
        }
        catch (const std::exception& exception)
        {
            AfxGetApp().ReportException(exception);
        }
    }
    catch (...)
    {
        MessageBeep(MB_ICONSTOP);
    }
}

int AfxMessageBox(const CString& text, UINT type)
{
    return AfxGetApp().DoMessageBox(text, type);
}

int AfxMessageBox(UINT stringId, UINT type)
{
    return AfxMessageBox(LoadText(stringId), type);
}

int ShowMessageBox(CWindow owner, const CString& text, const wchar_t* caption, UINT type)
{
    if (!AfxGetApp().AreMessageBoxesEnabled())
        return static_cast<int>(type);
    const CModalScope modal(owner);
    return ::MessageBoxW(modal.GetOwner(), text.c_str(), caption ? caption : AfxGetApp().GetAppName().c_str(), type);
}

CWindow GetSafeOwner(CWindow parent)
{
    const CWindow owner = GetAncestor(parent ? parent : CWindow(GetActiveWindow()), GA_ROOT);
    // A disabled window is waiting for a dialog of its own.
    return owner && !owner.IsWindowEnabled() ? CWindow(GetLastActivePopup(owner)) : owner;
}

CModalScope::CModalScope(CWindow parent) : m_owner(GetSafeOwner(parent)), m_focus(GetFocus())
{
    if (++g_modalDepth == 1)
        AfxGetApp().EnableModeless(false);
    if (const CWindow top = m_owner.GetTopLevelParent(); top != m_owner && top.IsWindowEnabled())
    {
        m_disabled = top;
        top.EnableWindow(false);
    }
}

CModalScope::~CModalScope()
{
    if (m_disabled)
        m_disabled.EnableWindow(true);
    if (--g_modalDepth == 0)
        AfxGetApp().EnableModeless(true);
    if (m_focus.IsWindowVisible() && m_focus.IsWindowEnabled() && !m_focus.HasFocus())
        m_focus.SetFocus();
}

HCURSOR LoadStandardCursor(const wchar_t* name)
{
    return LoadCursorW(nullptr, name);
}

HCURSOR LoadModuleCursor(UINT id)
{
    return LoadCursorW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(id));
}
