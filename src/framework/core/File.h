#pragma once

#include "framework/core/Bytes.h"
#include "framework/core/Exception.h"
#include "framework/core/Handle.h"

// A sequence of bytes with a position. Failures throw CFileException.
class CStream
{
public:
    virtual ~CStream() = default;

    // Gives the number of bytes read, which is less than `count` only at the end.
    virtual size_t Read(void* buffer, size_t count) = 0;
    virtual void Write(const void* buffer, size_t count) = 0;
    virtual void Seek(uint64_t position) = 0;
    virtual uint64_t GetPosition() const = 0;
    virtual uint64_t GetLength() const = 0;

    void WriteBytes(ByteSpan bytes) { Write(bytes.data(), bytes.size()); }
    void WriteText(std::string_view text) { Write(text.data(), text.size()); }
    // Up to `count` bytes; memory grows only as they arrive.
    ByteVector ReadAtMost(uint64_t count);
    ByteVector ReadToEnd() { return ReadAtMost(UINT64_MAX); }
};

enum class FileMode
{
    Read,      // an existing file, which others may go on using
    Create,    // a new or emptied file, for writing and reading
    CreateNew, // a file that is not there yet, for writing and reading
    Update     // an existing file, for reading and writing
};

// A file on disk.
class CFile : public CStream
{
public:
    CFile(const CString& path, FileMode mode);

    const CString& GetFilePath() const { return m_path; }
    HANDLE GetHandle() const { return m_handle.Get(); }
    void Close() { m_handle.Reset(); }

    size_t Read(void* buffer, size_t count) override;
    void Write(const void* buffer, size_t count) override;
    void Seek(uint64_t position) override;
    uint64_t GetPosition() const override;
    uint64_t GetLength() const override;

private:
    void Check(BOOL succeeded) const;

    CString m_path;
    CKernelHandle m_handle;
};

// A file in memory. Writing beyond the end fills the gap with zeros.
class CMemFile : public CStream
{
public:
    CMemFile() = default;
    explicit CMemFile(ByteVector bytes) : m_bytes(std::move(bytes)) {}
    explicit CMemFile(ByteSpan bytes) : m_bytes(bytes.begin(), bytes.end()) {}

    ByteSpan GetBytes() const { return m_bytes; }
    ByteVector Detach();

    size_t Read(void* buffer, size_t count) override;
    void Write(const void* buffer, size_t count) override;
    void Seek(uint64_t position) override;
    uint64_t GetPosition() const override { return m_position; }
    uint64_t GetLength() const override { return m_bytes.size(); }

private:
    ByteVector m_bytes;
    size_t m_position = 0;
};

// Where a file is written until it is whole.
enum class Placement
{
    Beside, // in a temporary file beside the target, which takes the target's place when whole
    // At the target itself, which must not be there yet: for a folder that only the writer fills, where nothing reads
    // the file before it is whole. It costs no second name to find and no move.
    New
};

// A temporary file beside `target` that takes the target's place on Commit, and is deleted otherwise. Placed New, it
// is the target itself, opened only if nothing is there, and deleted unless committed.
// A writer that needs a path calls Close and opens GetFilePath itself.
class CReplacementFile : public CFile
{
public:
    explicit CReplacementFile(const CString& target, Placement placement = Placement::Beside);
    ~CReplacementFile() override;

    void Commit();

private:
    CString m_target;
    bool m_committed = false;
};

// Walks the entries that match a pattern, without "." and "..": `for (CFileFind find(pattern); find.Next();)`.
class CFileFind
{
public:
    explicit CFileFind(CString pattern) : m_pattern(std::move(pattern)) {}

    bool Next();
    CString GetFileName() const { return m_entry.cFileName; }
    CString GetFilePath() const;
    bool IsDirectory() const { return m_entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY; }
    uint64_t GetLength() const { return uint64_t{m_entry.nFileSizeHigh} << 32 | m_entry.nFileSizeLow; }
    const WIN32_FIND_DATAW& GetEntry() const { return m_entry; }

private:
    bool Advance();

    CString m_pattern;
    CUniqueHandle<HANDLE, HandleCloser::Search> m_search;
    WIN32_FIND_DATAW m_entry{};
};

// Nothing when the file cannot be read.
std::optional<ByteVector> ReadFileBytes(const CString& path);
// Writes through a CReplacementFile; false, with the old file in place, on failure.
bool WriteFileBytes(const CString& path, ByteSpan bytes, Placement placement = Placement::Beside);

// A file, not a folder, and the path as it stands, not a pattern: every caller goes on to open, read, attach or
// write what the path names, which neither a folder nor a wildcard can serve. Callers that want a folder ask
// FolderExists, and those that search use CFileFind.
bool FileExists(const CString& path);
bool FolderExists(const CString& path);
CString GetFullPath(const CString& path);
// What follows the last slash, backslash or colon, and what comes before that (separator included).
CString GetFileNameOf(std::wstring_view path);
CString GetFolderOf(std::wstring_view path);
