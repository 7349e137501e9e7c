#include "framework/core/File.h"

namespace
{
// The most that one call moves.
constexpr size_t kLargestTransfer = 1 << 24;

HANDLE OpenHandle(const CString& path, FileMode mode)
{
    const bool reading = mode == FileMode::Read;
    return CreateFileW(path.c_str(), reading ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
                       reading ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ, nullptr,
                       mode == FileMode::Create      ? CREATE_ALWAYS
                       : mode == FileMode::CreateNew ? CREATE_NEW
                                                     : OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

CString CreateSiblingOf(const CString& target)
{
    wchar_t path[MAX_PATH];
    if (!GetTempFileNameW(GetFolderOf(GetFullPath(target)).c_str(), L"~sv", 0, path))
        throw CFileException(GetLastError(), target);
    return path;
}

size_t GetFileNameStart(std::wstring_view path)
{
    return path.find_last_of(L"\\/:") + 1;
}
} // namespace

ByteVector CStream::ReadAtMost(uint64_t count)
{
    constexpr size_t kFirstStep = 1 << 16;
    ByteVector bytes;
    while (bytes.size() < count)
    {
        const size_t have = bytes.size();
        const size_t step = static_cast<size_t>(std::min<uint64_t>(std::max(have, kFirstStep), count - have));
        bytes.resize(have + step);
        bytes.resize(have + Read(bytes.data() + have, step));
        if (bytes.size() < have + step)
            break;
    }
    return bytes;
}

CFile::CFile(const CString& path, FileMode mode) : m_path(path), m_handle(OpenHandle(path, mode))
{
    Check(static_cast<bool>(m_handle));
}

size_t CFile::Read(void* buffer, size_t count)
{
    size_t done = 0;
    for (DWORD step = 1; done < count && step > 0; done += step)
        Check(ReadFile(GetHandle(), static_cast<uint8_t*>(buffer) + done,
                       static_cast<DWORD>(std::min(count - done, kLargestTransfer)), &step, nullptr));
    return done;
}

void CFile::Write(const void* buffer, size_t count)
{
    DWORD step = 0;
    for (size_t done = 0; done < count; done += step)
    {
        Check(WriteFile(GetHandle(), static_cast<const uint8_t*>(buffer) + done,
                        static_cast<DWORD>(std::min(count - done, kLargestTransfer)), &step, nullptr));
        if (step == 0)
            throw CFileException(ERROR_DISK_FULL, m_path);
    }
}

void CFile::Seek(uint64_t position)
{
    Check(SetFilePointerEx(GetHandle(), {.QuadPart = static_cast<LONGLONG>(position)}, nullptr, FILE_BEGIN));
}

uint64_t CFile::GetPosition() const
{
    LARGE_INTEGER position{};
    Check(SetFilePointerEx(GetHandle(), {}, &position, FILE_CURRENT));
    return position.QuadPart;
}

uint64_t CFile::GetLength() const
{
    LARGE_INTEGER length{};
    Check(GetFileSizeEx(GetHandle(), &length));
    return length.QuadPart;
}

void CFile::Check(BOOL succeeded) const
{
    if (succeeded)
        return;
    const DWORD error = GetLastError();
    throw CFileException(error, m_path);
}

ByteVector CMemFile::Detach()
{
    m_position = 0;
    return std::exchange(m_bytes, {});
}

size_t CMemFile::Read(void* buffer, size_t count)
{
    if (m_position >= m_bytes.size())
        return 0;
    count = std::min(count, m_bytes.size() - m_position);
    std::copy_n(m_bytes.data() + m_position, count, static_cast<uint8_t*>(buffer));
    m_position += count;
    return count;
}

void CMemFile::Write(const void* buffer, size_t count)
{
    m_bytes.resize(std::max(m_bytes.size(), m_position + count));
    std::copy_n(static_cast<const uint8_t*>(buffer), count, m_bytes.data() + m_position);
    m_position += count;
}

void CMemFile::Seek(uint64_t position)
{
    if (position > m_bytes.max_size())
        throw CFileException(ERROR_SEEK, {});
    m_position = static_cast<size_t>(position);
}

CReplacementFile::CReplacementFile(const CString& target, Placement placement)
    : CFile(placement == Placement::New ? target : CreateSiblingOf(target),
            placement == Placement::New ? FileMode::CreateNew : FileMode::Create),
      m_target(target)
{
}

CReplacementFile::~CReplacementFile()
{
    Close();
    if (!m_committed)
        DeleteFileW(GetFilePath().c_str());
}

void CReplacementFile::Commit()
{
    Close();
    if (GetFilePath() != m_target &&
        !MoveFileExW(GetFilePath().c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        const DWORD error = GetLastError();
        throw CFileException(error, m_target);
    }
    m_committed = true;
}

bool CFileFind::Next()
{
    while (Advance())
        if (GetFileName() != L"." && GetFileName() != L"..")
            return true;
    return false;
}

bool CFileFind::Advance()
{
    if (m_search)
        return FindNextFileW(m_search.Get(), &m_entry);
    m_search = decltype(m_search)(FindFirstFileW(m_pattern.c_str(), &m_entry));
    return static_cast<bool>(m_search);
}

CString CFileFind::GetFilePath() const
{
    return GetFolderOf(m_pattern) + GetFileName();
}

std::optional<ByteVector> ReadFileBytes(const CString& path)
{
    try
    {
        return CFile(path, FileMode::Read).ReadToEnd();
    }
    catch (const CFileException&)
    {
        return std::nullopt;
    }
}

bool WriteFileBytes(const CString& path, ByteSpan bytes, Placement placement)
{
    try
    {
        CReplacementFile file(path, placement);
        file.WriteBytes(bytes);
        file.Commit();
        return true;
    }
    catch (const CFileException&)
    {
        return false;
    }
}

bool FileExists(const CString& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const CString& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

CString GetFullPath(const CString& path)
{
    const DWORD room = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (room == 0)
        return path;
    CString full;
    full.ReleaseBuffer(GetFullPathNameW(path.c_str(), room, full.GetBuffer(room), nullptr));
    return full;
}

CString GetFileNameOf(std::wstring_view path)
{
    return path.substr(GetFileNameStart(path));
}

CString GetFolderOf(std::wstring_view path)
{
    return path.substr(0, GetFileNameStart(path));
}
