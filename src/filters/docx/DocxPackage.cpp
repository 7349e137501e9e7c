#include "filters/docx/DocxPackage.h"

#include "filters/docx/DocxXml.h"
#include "framework/core/CodePage.h"
#include "model/InputBudget.h"

#include <minizip/unzip.h>

namespace
{
constexpr int kReadChunk = 1 << 16;

} // namespace

void CDocxPackage::ZipCloser::operator()(void* zip) const
{
    unzClose(zip);
}

CDocxPackage::CDocxPackage() = default;
CDocxPackage::~CDocxPackage() = default;

bool CDocxPackage::Open(ByteSpan bytes)
{
    m_entries.clear();
    m_zip.reset();
    m_cursor = std::make_unique<Cursor>(Cursor{bytes, 0});
    m_zip.reset(OpenArchive(*m_cursor));
    if (!m_zip)
        return false;
    AddEntries();
    return !m_entries.empty();
}

void* CDocxPackage::OpenArchive(Cursor& cursor)
{
    zlib_filefunc64_def functions{};
    functions.zopen64_file = [](voidpf opaque, const void*, int) -> voidpf { return opaque; };
    functions.zread_file = [](voidpf, voidpf stream, void* buffer, uLong size) -> uLong {
        Cursor& cursor = *static_cast<Cursor*>(stream);
        const uint64_t left = cursor.bytes.size() - std::min<uint64_t>(cursor.position, cursor.bytes.size());
        const uLong count = static_cast<uLong>(std::min<uint64_t>(size, left));
        if (count)
            std::memcpy(buffer, cursor.bytes.data() + cursor.position, count);
        cursor.position += count;
        return count;
    };
    functions.zwrite_file = [](voidpf, voidpf, const void*, uLong) -> uLong { return 0; };
    functions.ztell64_file = [](voidpf, voidpf stream) -> ZPOS64_T { return static_cast<Cursor*>(stream)->position; };
    functions.zseek64_file = [](voidpf, voidpf stream, ZPOS64_T offset, int origin) -> long {
        Cursor& cursor = *static_cast<Cursor*>(stream);
        uint64_t base = 0;
        if (origin == ZLIB_FILEFUNC_SEEK_CUR)
            base = cursor.position;
        else if (origin == ZLIB_FILEFUNC_SEEK_END)
            base = cursor.bytes.size();
        if (offset > cursor.bytes.size() - std::min<uint64_t>(base, cursor.bytes.size()) &&
            origin != ZLIB_FILEFUNC_SEEK_SET)
            return -1;
        const uint64_t target = origin == ZLIB_FILEFUNC_SEEK_SET ? offset : base + offset;
        if (target > cursor.bytes.size())
            return -1;
        cursor.position = target;
        return 0;
    };
    functions.zclose_file = [](voidpf, voidpf) -> int { return 0; };
    functions.zerror_file = [](voidpf, voidpf) -> int { return 0; };
    functions.opaque = &cursor;
    return unzOpen2_64("", &functions);
}

void CDocxPackage::AddEntries()
{
    int count = 0;
    for (int result = unzGoToFirstFile(m_zip.get()); result == UNZ_OK && count < kMaxDocxParts;
         result = unzGoToNextFile(m_zip.get()), ++count)
    {
        unz_file_info64 info{};
        char name[1024];
        if (unzGetCurrentFileInfo64(m_zip.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        unz64_file_pos position{};
        if (unzGetFilePos64(m_zip.get(), &position) != UNZ_OK)
            break;
        const size_t length = std::min<size_t>(info.size_filename, sizeof name - 1);
        CString wide = FromUtf8(std::string_view(name, length));
        wide.Replace(L'\\', L'/');
        wide.MakeLower();
        m_entries.try_emplace(std::wstring(wide.View()),
                              Entry{position.num_of_file, position.pos_in_zip_directory, info.uncompressed_size});
    }
}

bool CDocxPackage::HasPart(std::wstring_view name) const
{
    CString key(name);
    return m_entries.contains(std::wstring(key.MakeLower().View()));
}

const CDocxPackage::Entry* CDocxPackage::FindEntry(std::wstring_view name) const
{
    CString key(name);
    const auto found = m_entries.find(std::wstring(key.MakeLower().View()));
    return found == m_entries.end() ? nullptr : &found->second;
}

void CDocxPackage::CountInflated(const Entry& entry, uint64_t total) const
{
    CheckInputBound(total, InputBudget::kMaxPartBytes, InputBound::PartBytes);
    if (total <= entry.inflated)
        return;
    m_inflated += total - entry.inflated;
    entry.inflated = total;
    CheckInputBound(m_inflated, InputBudget::kMaxPackageBytes, InputBound::PackageBytes);
}

std::optional<ByteVector> CDocxPackage::ReadPart(std::wstring_view name) const
{
    const Entry* found = FindEntry(name);
    if (!found)
        return std::nullopt;
    CheckInputBound(found->size, InputBudget::kMaxPartBytes, InputBound::PartBytes);
    unz64_file_pos position{found->streamPosition, found->directoryPosition};
    if (unzGoToFilePos64(m_zip.get(), &position) != UNZ_OK || unzOpenCurrentFile(m_zip.get()) != UNZ_OK)
        return std::nullopt;
    // Grows with what really inflates, never beyond the cap, whatever the directory claims.
    ByteVector bytes;
    std::vector<uint8_t> chunk(kReadChunk);
    int read = 0;
    while ((read = unzReadCurrentFile(m_zip.get(), chunk.data(), kReadChunk)) > 0)
    {
        try
        {
            CountInflated(*found, bytes.size() + static_cast<size_t>(read));
        }
        catch (const CInputTooLarge&)
        {
            unzCloseCurrentFile(m_zip.get());
            throw;
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + read);
    }
    const int closed = unzCloseCurrentFile(m_zip.get());
    if (read < 0 || closed != UNZ_OK)
        return std::nullopt;
    return bytes;
}

class CDocxPackage::CPartStream : public CXmlByteSource
{
public:
    CPartStream(const CDocxPackage& package, const Entry& entry)
        : m_package(package), m_entry(entry), m_cursor{package.m_cursor->bytes, 0}, m_zip(OpenArchive(m_cursor))
    {
        unz64_file_pos position{entry.streamPosition, entry.directoryPosition};
        if (!m_zip || unzGoToFilePos64(m_zip.get(), &position) != UNZ_OK || unzOpenCurrentFile(m_zip.get()) != UNZ_OK)
            throw CDocxXmlError(E_FAIL);
        m_open = true;
    }
    ~CPartStream() override
    {
        if (m_open)
            unzCloseCurrentFile(m_zip.get());
    }
    CPartStream(const CPartStream&) = delete;
    CPartStream& operator=(const CPartStream&) = delete;

    size_t Read(std::span<uint8_t> into) override
    {
        if (!m_open)
            return 0;
        const unsigned asked = static_cast<unsigned>(std::min<size_t>(into.size(), kReadChunk));
        const int read = unzReadCurrentFile(m_zip.get(), into.data(), asked);
        if (read < 0)
            throw CDocxXmlError(E_FAIL);
        // Never beyond the caps, whatever the directory claims.
        m_total += static_cast<size_t>(read);
        m_package.CountInflated(m_entry, m_total);
        if (read == 0)
        {
            m_open = false;
            if (unzCloseCurrentFile(m_zip.get()) != UNZ_OK)
                throw CDocxXmlError(E_FAIL);
        }
        return static_cast<size_t>(read);
    }

private:
    const CDocxPackage& m_package;
    const Entry& m_entry;
    Cursor m_cursor;
    std::unique_ptr<void, ZipCloser> m_zip;
    bool m_open = false;
    size_t m_total = 0;
};

std::unique_ptr<CXmlByteSource> CDocxPackage::OpenPartStream(std::wstring_view name) const
{
    const Entry* found = FindEntry(name);
    if (!found || !m_cursor)
        return nullptr;
    CheckInputBound(found->size, InputBudget::kMaxPartBytes, InputBound::PartBytes);
    return std::make_unique<CPartStream>(*this, *found);
}

CString CDocxPackage::FolderOf(std::wstring_view part)
{
    const size_t slash = part.rfind(L'/');
    return slash == std::wstring_view::npos ? CString() : CString(part.substr(0, slash + 1));
}

CString CDocxPackage::RelationshipsOf(std::wstring_view part)
{
    const size_t slash = part.rfind(L'/');
    const std::wstring_view folder = slash == std::wstring_view::npos ? std::wstring_view() : part.substr(0, slash + 1);
    const std::wstring_view file = slash == std::wstring_view::npos ? part : part.substr(slash + 1);
    CString result(folder);
    result += L"_rels/";
    result += file;
    result += L".rels";
    return result;
}

CString CDocxPackage::Resolve(std::wstring_view sourcePart, std::wstring_view target)
{
    std::wstring_view rest = target;
    std::vector<std::wstring> segments;
    if (rest.starts_with(L'/'))
        rest.remove_prefix(1);
    else
    {
        const CString folder = FolderOf(sourcePart);
        std::wstring_view walk = folder.View();
        while (!walk.empty())
        {
            const size_t slash = walk.find(L'/');
            if (slash > 0)
                segments.emplace_back(walk.substr(0, slash));
            walk.remove_prefix(slash == std::wstring_view::npos ? walk.size() : slash + 1);
        }
    }
    while (!rest.empty())
    {
        const size_t slash = rest.find(L'/');
        const std::wstring_view segment = rest.substr(0, slash);
        rest.remove_prefix(slash == std::wstring_view::npos ? rest.size() : slash + 1);
        if (segment == L"..")
        {
            if (segments.empty())
                return {};
            segments.pop_back();
        }
        else if (!segment.empty() && segment != L".")
            segments.emplace_back(segment);
    }
    CString result;
    for (const std::wstring& segment : segments)
    {
        if (!result.IsEmpty())
            result += L'/';
        result += segment;
    }
    return result;
}
