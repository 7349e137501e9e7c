#include "framework/window/CommonDialogs.h"

#include "framework/core/File.h"
#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "framework/window/WinApp.h"

#include <cderr.h>
#include <typeinfo>

namespace
{
constexpr int kPathBufferLength = 32767;
constexpr WORD kLastPage = 0xFFFF;

CGlobalMemory CopyBlock(HGLOBAL block)
{
    const CGlobalLock lock(block);
    return lock ? CopyToGlobalMemory(lock.GetBytes()) : CGlobalMemory();
}

// The system wants the pairs ended by zeros.
CString ToSystemFilter(CString filter)
{
    filter += L"||";
    std::ranges::replace(filter, L'|', L'\0');
    return filter;
}

const wchar_t* NullIfEmpty(const CString& text)
{
    return text.IsEmpty() ? nullptr : text.c_str();
}
} // namespace

CFileDialog::CFileDialog(Mode mode, CString defaultExtension, CString fileName, DWORD flags, CString filter,
                         CWindow parent)
    : CDialog(0, parent), m_mode(mode), m_flags(flags), m_defaultExtension(std::move(defaultExtension)),
      m_filter(std::move(filter)), m_initialName(std::move(fileName))
{
}

int CFileDialog::DoModal()
{
    const CModalScope scope(GetRequestedParent());
    const CString filter = ToSystemFilter(m_filter);
    std::wstring buffer(kPathBufferLength + 1, L'\0');
    m_initialName.View().copy(buffer.data(), kPathBufferLength - 1);

    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = scope.GetOwner();
    request.lpstrFilter = m_filter.IsEmpty() ? nullptr : filter.c_str();
    request.nFilterIndex = m_filterIndex;
    request.lpstrFile = buffer.data();
    request.nMaxFile = kPathBufferLength;
    request.lpstrInitialDir = NullIfEmpty(m_initialFolder);
    request.lpstrTitle = NullIfEmpty(m_title);
    request.lpstrDefExt = NullIfEmpty(m_defaultExtension);
    request.Flags = (m_flags & ~(OFN_ENABLEHOOK | OFN_ENABLETEMPLATE)) | OFN_EXPLORER | OFN_ENABLESIZING;
    AddCustomization(request);

    m_paths.clear();
    if (!Show(request))
        return IDCANCEL;
    m_filterIndex = request.nFilterIndex;
    TakePaths(buffer.c_str());
    return IDOK;
}

// A hook costs the dialog its modern look, so only a template or a derived class gets one.
void CFileDialog::AddCustomization(OPENFILENAMEW& request)
{
    const ByteSpan customTemplate = m_customTemplateId ? LoadResourceBytes(RT_DIALOG, m_customTemplateId) : ByteSpan();
    if (!customTemplate.empty())
    {
        request.Flags |= OFN_ENABLETEMPLATEHANDLE;
        request.hInstance = reinterpret_cast<HINSTANCE>(const_cast<uint8_t*>(customTemplate.data()));
    }
    if (!customTemplate.empty() || typeid(*this) != typeid(CFileDialog))
    {
        request.Flags |= OFN_ENABLEHOOK;
        request.lpfnHook = HookProc;
        request.lCustData = reinterpret_cast<LPARAM>(this);
    }
}

bool CFileDialog::Show(OPENFILENAMEW& request) const
{
    const auto show = m_mode == Mode::Open ? GetOpenFileNameW : GetSaveFileNameW;
    if (show(&request))
        return true;
    // The dialog refuses to open on a proposed name that no file can have.
    if (CommDlgExtendedError() != FNERR_INVALIDFILENAME)
        return false;
    request.lpstrFile[0] = L'\0';
    return show(&request);
}

UINT_PTR CALLBACK CFileDialog::HookProc(HWND window, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    auto& dialog = *reinterpret_cast<CFileDialog*>(reinterpret_cast<const OPENFILENAMEW*>(lParam)->lCustData);
    try
    {
        return dialog.SubclassWindow(window) && dialog.Initialize();
    }
    catch (...)
    {
        ReportCurrentException();
        return FALSE;
    }
}

bool CFileDialog::OnNotify(NMHDR& header, LRESULT& result)
{
    if (header.code > CDN_FIRST || header.code < CDN_LAST)
        return CDialog::OnNotify(header, result);

    const OPENFILENAMEW& request = *reinterpret_cast<const OFNOTIFYW&>(header).lpOFN;
    m_filterIndex = request.nFilterIndex;
    switch (header.code)
    {
    case CDN_INITDONE: OnInitDone(); break;
    case CDN_SELCHANGE: OnFileNameChange(); break;
    case CDN_FOLDERCHANGE: OnFolderChange(); break;
    case CDN_TYPECHANGE: OnTypeChange(); break;
    default: return false;
    }
    return true;
}

void CFileDialog::Dismiss() const
{
    GetParent().PostMessage(WM_COMMAND, IDCANCEL);
}

// Several files come as their folder and then their names.
void CFileDialog::TakePaths(const wchar_t* buffer)
{
    CString first = buffer;
    const wchar_t* name = buffer + first.GetLength() + 1;
    if (!(m_flags & OFN_ALLOWMULTISELECT) || !*name || !FolderExists(first))
    {
        m_paths.push_back(first);
        return;
    }
    if (first.Last() != L'\\')
        first += L'\\';
    for (; *name; name += std::wcslen(name) + 1)
        m_paths.push_back(first + name);
}

CString CFileDialog::QueryText(UINT message) const
{
    CString text;
    const LRESULT length = GetParent().SendMessage(message, kPathBufferLength, text.GetBuffer(kPathBufferLength));
    text.ReleaseBuffer(length > 0 ? -1 : 0);
    return text;
}

CString CFileDialog::GetPathName() const
{
    if (m_hWnd)
        return QueryText(CDM_GETFILEPATH);
    return m_paths.empty() ? CString() : m_paths.front();
}

CString CFileDialog::GetFileName() const
{
    return GetFileNameOf(GetPathName());
}

CString CFileDialog::GetFolderPath() const
{
    return QueryText(CDM_GETFOLDERPATH);
}

CPrinterSettings::CPrinterSettings(CGlobalMemory devNames, CGlobalMemory devMode)
    : m_devNames(std::move(devNames)), m_devMode(std::move(devMode))
{
}

CPrinterSettings CPrinterSettings::FromDefaultPrinter()
{
    PRINTDLGW request{};
    request.lStructSize = sizeof request;
    request.Flags = PD_RETURNDEFAULT | PD_NOWARNING;
    const bool found = PrintDlgW(&request);
    CPrinterSettings settings{CGlobalMemory(request.hDevNames), CGlobalMemory(request.hDevMode)};
    return found ? std::move(settings) : CPrinterSettings();
}

CPrinterSettings CPrinterSettings::FromDevice(const CString& device, const CString& port, const DEVMODEW& mode)
{
    std::wstring block(sizeof(DEVNAMES) / sizeof(wchar_t), L'\0');
    const auto append = [&block](std::wstring_view name) {
        const WORD offset = SaturateTo<WORD>(block.size());
        (block += name) += L'\0';
        return offset;
    };
    const DEVNAMES names{append(L"WINSPOOL"), append(device), append(port), 0};
    std::memcpy(block.data(), &names, sizeof names);

    const ByteSpan modeBytes(reinterpret_cast<const uint8_t*>(&mode), mode.dmSize + mode.dmDriverExtra);
    const size_t padding = sizeof mode - std::min(sizeof mode, modeBytes.size());
    return {CopyToGlobalMemory(AsBytes(block)), CopyToGlobalMemory(modeBytes, padding)};
}

CPrinterSettings CPrinterSettings::Clone() const
{
    return {CopyBlock(GetDevNames()), CopyBlock(GetDevMode())};
}

bool CPrinterSettings::IsDefaultPrinter() const
{
    const CGlobalLock lock(GetDevNames());
    const DEVNAMES* names = lock.As<DEVNAMES>();
    return names && (names->wDefault & DN_DEFAULTPRN);
}

CString CPrinterSettings::GetName(WORD DEVNAMES::*offset) const
{
    const CGlobalLock lock(GetDevNames());
    const DEVNAMES* names = lock.As<DEVNAMES>();
    if (!names)
        return {};
    std::wstring_view text(lock.As<wchar_t>(), lock.GetBytes().size() / sizeof(wchar_t));
    text.remove_prefix(std::min<size_t>(names->*offset, text.size()));
    return text.substr(0, text.find(L'\0'));
}

CString CPrinterSettings::GetDeviceName() const
{
    return GetName(&DEVNAMES::wDeviceOffset);
}

HDC CPrinterSettings::CreatePrinterDC() const
{
    if (IsEmpty())
        return nullptr;
    const CGlobalLock mode(GetDevMode());
    return CreateDCW(nullptr, GetDeviceName().c_str(), nullptr,
                     mode ? reinterpret_cast<const DEVMODEW*>(mode.GetBytes().data()) : nullptr);
}

CPrintDialog::CPrintDialog(DWORD flags, CWindow parent)
{
    m_options.lStructSize = sizeof m_options;
    m_options.hwndOwner = parent;
    m_options.Flags = flags;
    m_options.nFromPage = 1;
    m_options.nToPage = kLastPage;
    m_options.nMinPage = 1;
    m_options.nMaxPage = kLastPage;
    m_options.nCopies = 1;
}

bool CPrintDialog::GetDefaults()
{
    m_printer = AfxGetApp().GetPrinterDeviceDefaults().Clone();
    return !m_printer.IsEmpty();
}

int CPrintDialog::DoModal()
{
    if (m_printer.IsEmpty())
        GetDefaults();
    const CModalScope scope(m_options.hwndOwner);
    PRINTDLGW request = m_options;
    request.hwndOwner = scope.GetOwner();
    request.Flags &= ~(PD_RETURNDC | PD_RETURNIC);
    request.hDevNames = m_printer.m_devNames.Detach();
    request.hDevMode = m_printer.m_devMode.Detach();
    const bool accepted = PrintDlgW(&request);
    m_printer = CPrinterSettings(CGlobalMemory(std::exchange(request.hDevNames, nullptr)),
                                 CGlobalMemory(std::exchange(request.hDevMode, nullptr)));
    if (!accepted)
        return IDCANCEL;
    request.hwndOwner = m_options.hwndOwner;
    m_options = request;
    AfxGetApp().SelectPrinter(m_printer.Clone());
    return IDOK;
}
