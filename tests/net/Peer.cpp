#include "net/Peer.h"

#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "framework/core/ScopeGuard.h"
#include "net/mime/Base64.h"

#include <wincrypt.h>

namespace
{
// The folder of the scripts, as the Python of the host system sees it: in the project folder that holds the
// test program, found once, since what a test opens may change the current folder.
std::string GetScriptFolder()
{
    static const std::string folder = [] {
        wchar_t module[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, module, MAX_PATH);
        CString parent(module);
        for (int end = parent.ReverseFind(L'\\'); end > 0; end = parent.ReverseFind(L'\\'))
        {
            parent = parent.Left(end);
            if (FileExists(parent + L"\\tests\\net\\peers\\peer.py"))
                return CPeer::GetHostPath(parent) + "/tests/net/peers/";
        }
        wchar_t current[MAX_PATH] = {};
        GetCurrentDirectoryW(MAX_PATH, current);
        return CPeer::GetHostPath(current) + "/tests/net/peers/";
    }();
    return folder;
}

// Opens the current user's root store in the registry; the store writes its changes there when it closes.
template <typename Action>
bool ChangeUserRoots(Action action)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\SystemCertificates\\Root", 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const CScopeGuard closeKey([key] { RegCloseKey(key); });
    const HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_REG, 0, 0, 0, key);
    if (!store)
        return false;
    const bool done = action(store);
    return CertCloseStore(store, 0) && done;
}

std::string Quoted(const std::string& argument)
{
    return '"' + argument + '"';
}
} // namespace

// A program of the host system sees files by their host names.
std::string CPeer::GetHostPath(const CString& path)
{
    using ToHostName = char*(CDECL*)(const wchar_t*);
    const auto convert = reinterpret_cast<ToHostName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* name = convert ? convert(path.c_str()) : nullptr;
    const std::string hostPath = name ? name : "";
    if (name)
        HeapFree(GetProcessHeap(), 0, name);
    return hostPath;
}

CPeer::CPeer(std::string_view script, std::vector<std::string> arguments)
{
    wchar_t folder[MAX_PATH] = {};
    wchar_t report[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    if (!GetTempFileNameW(folder, L"per", 0, report))
        return;
    m_reportPath = report;

    std::string command = "/usr/bin/python3 -u " + Quoted(GetScriptFolder() + std::string(script)) + ' ' +
                          Quoted(GetHostPath(m_reportPath));
    for (const std::string& argument : arguments)
        command += ' ' + Quoted(argument);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    CString wide = FromUtf8(command);
    if (!CreateProcessW(nullptr, wide.GetBuffer(wide.GetLength()), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                        nullptr, &startup, &process))
        return;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    const std::vector<std::string> first = ReadLines(1, 15000);
    if (!first.empty())
        m_port = static_cast<uint16_t>(std::stoi(first[0]));
}

// The server ends when its report file has gone.
CPeer::~CPeer()
{
    DeleteFileW(m_reportPath.c_str());
}

std::vector<std::string> CPeer::ReadLines(size_t count, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;)
    {
        std::vector<std::string> lines;
        const std::optional<ByteVector> bytes = ReadFileBytes(m_reportPath);
        std::string_view text = bytes ? AsChars(*bytes) : std::string_view();
        for (size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1))
            lines.emplace_back(text.substr(0, end));
        // The port does not count.
        if (m_port != 0 && !lines.empty())
            lines.erase(lines.begin());
        if (lines.size() >= count || GetTickCount() - start >= timeoutMs)
            return lines;
        Sleep(20);
    }
}

std::vector<std::string> CPeer::ReadUntil(std::string_view last, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (size_t count = 1;; ++count)
    {
        std::vector<std::string> lines = ReadLines(count, timeoutMs - std::min(timeoutMs, GetTickCount() - start));
        if (const auto found = std::ranges::find(lines, last); found != lines.end())
        {
            lines.erase(found, lines.end());
            return lines;
        }
        if (lines.size() < count)
            return lines;
    }
}

namespace
{
// The program's certificate as a root, until the program ends.
class CTrustedRoot
{
public:
    explicit CTrustedRoot(ByteVector certificate) : m_certificate(std::move(certificate))
    {
        m_trusted = !m_certificate.empty() && ChangeUserRoots([&](HCERTSTORE store) {
            return CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, m_certificate.data(),
                                                    static_cast<DWORD>(m_certificate.size()),
                                                    CERT_STORE_ADD_REPLACE_EXISTING, nullptr) != FALSE;
        });
    }
    CTrustedRoot(const CTrustedRoot&) = delete;
    CTrustedRoot& operator=(const CTrustedRoot&) = delete;
    ~CTrustedRoot()
    {
        ChangeUserRoots([&](HCERTSTORE store) {
            const PCCERT_CONTEXT wanted = CertCreateCertificateContext(X509_ASN_ENCODING, m_certificate.data(),
                                                                       static_cast<DWORD>(m_certificate.size()));
            const PCCERT_CONTEXT found =
                wanted ? CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, wanted, nullptr)
                       : nullptr;
            if (wanted)
                CertFreeCertificateContext(wanted);
            return found && CertDeleteCertificateFromStore(found);
        });
    }

    bool Holds(const ByteVector& certificate) const { return m_trusted && certificate == m_certificate; }

private:
    ByteVector m_certificate;
    bool m_trusted = false;
};

// The folder of the program's certificate and key, removed with them when the program ends.
class CCertificateFolder
{
public:
    CCertificateFolder()
    {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        m_path = CString(temp) + CString::Formatted(L"skrivo-certificate-%lu", GetCurrentProcessId());
        CreateDirectoryW(m_path.c_str(), nullptr);
    }
    CCertificateFolder(const CCertificateFolder&) = delete;
    CCertificateFolder& operator=(const CCertificateFolder&) = delete;
    ~CCertificateFolder()
    {
        for (const wchar_t* name : {L"\\key.pem", L"\\certificate.pem"})
            DeleteFileW((m_path + name).c_str());
        RemoveDirectoryW(m_path.c_str());
    }

    const CString& GetPath() const { return m_path; }

private:
    CString m_path;
};
} // namespace

std::string GetTrustedCertificateFolder()
{
    static const CCertificateFolder folder;
    return CPeer::GetHostPath(folder.GetPath());
}

bool TrustCertificateOf(CPeer& server)
{
    const std::vector<std::string> lines = server.ReadLines(1);
    if (lines.empty() || !lines[0].starts_with("CERT "))
        return false;
    const ByteVector certificate = Base64Decode(FromUtf8(std::string_view(lines[0]).substr(5)));
    static const CTrustedRoot root(certificate);
    return root.Holds(certificate);
}
