#include "imaging/store/PictureStore.h"

#include "document/native/BlockArchive.h"
#include "framework/core/Exception.h"
#include "framework/core/Numeric.h"

namespace
{
constexpr size_t kReadChunkSize = 1 << 20;

// The other formats are compressed already.
bool IsStoredCompressed(PictureType type)
{
    return type >= PictureType::Bmp;
}

bool IsKnownType(PictureType type)
{
    return type >= PictureType::Jpeg && type <= PictureType::Decoded;
}

size_t HashOfContent(HGLOBAL data)
{
    return std::hash<std::string_view>()(AsChars(CGlobalLock(data).GetBytes()));
}

// Memory grows only as the bytes arrive, whatever length the file claims.
ByteVector ReadRawBytes(CRecordArchive& archive, size_t count)
{
    ByteVector bytes;
    while (bytes.size() < count)
    {
        const size_t start = bytes.size();
        const size_t chunk = std::min(count - start, kReadChunkSize);
        bytes.resize(start + chunk);
        if (archive.ReadRaw(bytes.data() + start, chunk) != chunk)
            throw CArchiveException(CArchiveException::Cause::EndOfFile);
    }
    return bytes;
}

// Bytes that claim to be decoded are drawn by their header, and a descriptor's handle would be played and deleted.
bool IsTrustworthy(ByteSpan bytes, PictureType type)
{
    return type != PictureType::Decoded || IsValidPackedDib(bytes);
}
} // namespace

void CPictureEntry::AddUse(PictureUse use)
{
    ++m_useCount;
    if (use == PictureUse::Document)
        ++m_documentCount;
}

bool CPictureEntry::DropUse(PictureUse use)
{
    if (use == PictureUse::Document && m_documentCount > 0)
        --m_documentCount;
    return m_useCount-- == 1;
}

std::unique_ptr<CPictureEntry> CPictureEntry::Clone() const
{
    auto copy = std::make_unique<CPictureEntry>();
    if (m_decoded)
        copy->m_decoded = CopyPicture(m_decoded.Get());
    else if (m_data)
        copy->m_data = CopyToGlobalMemory(CGlobalLock(m_data.Get()).GetBytes());
    copy->m_type = m_type;
    copy->m_id = m_id;
    copy->m_useCount = 1;
    copy->m_documentCount = m_documentCount;
    return copy;
}

std::unique_ptr<CPictureEntry> CPictureEntry::CloneUnused() const
{
    std::unique_ptr<CPictureEntry> copy = Clone();
    copy->m_useCount = 0;
    copy->m_documentCount = 0;
    return copy;
}

bool CPictureEntry::HasDecodedSize(int width, int height) const
{
    if (width == 0 || height == 0)
        return false;
    if (m_type != PictureType::Decoded)
        return true;
    const CGlobalLock picture(GetData());
    if (const auto* size = picture.As<int32_t>(); size && *size == MetafileDescriptor::kSignature)
        return true;
    const auto* header = picture.As<BITMAPINFOHEADER>();
    return header && header->biWidth == width && header->biHeight == height;
}

void CPictureEntry::Serialize(CRecordArchive& archive)
{
    if (archive.IsStoring())
        Store(archive);
    else
        Load(archive);
}

void CPictureEntry::Store(CRecordArchive& archive) const
{
    const CGlobalLock data(IsKnownType(m_type) ? GetData() : nullptr);
    const ByteSpan bytes = data.GetBytes();
    archive.ExchangeValues(static_cast<int16_t>(m_id), SaturateTo<int16_t>(m_documentCount),
                           SaturateTo<int16_t>(m_useCount), PictureType(m_type), static_cast<int32_t>(bytes.size()));
    if (bytes.empty())
        return;

    const bool isCompressed = IsStoredCompressed(m_type);
    archive.ExchangeValues(int32_t{isCompressed});
    if (isCompressed)
        archive.Write(bytes.data(), bytes.size());
    else
        archive.WriteRaw(bytes.data(), bytes.size());
}

void CPictureEntry::Load(CRecordArchive& archive)
{
    int32_t length = 0;
    archive.ExchangeValues(StoredAs<int16_t>(m_id), StoredAs<int16_t>(m_documentCount), StoredAs<int16_t>(m_useCount),
                           m_type, length);
    if (length < 0)
        CRecordArchive::FailLoad();
    if (length == 0)
        return;

    int32_t isCompressed = 0;
    archive.ExchangeValues(isCompressed);
    try
    {
        const ByteVector bytes = isCompressed ? archive.ReadBytes(length) : ReadRawBytes(archive, length);
        if (IsKnownType(m_type) && IsTrustworthy(bytes, m_type))
            m_data = CopyToGlobalMemory(bytes);
    }
    catch (const std::bad_alloc&)
    {
        CRecordArchive::FailLoad();
    }
}

int CPictureStore::AddPicture(CGlobalMemory data, PictureType type, PictureUse use)
{
    if (!data || type == PictureType::Unknown || !IsTrustworthy(CGlobalLock(data.Get()).GetBytes(), type))
        return 0;
    return Share(std::make_unique<CPictureEntry>(std::move(data), type), use);
}

int CPictureStore::AddPicture(CDecodedPicture picture)
{
    return picture ? Share(std::make_unique<CPictureEntry>(std::move(picture)), PictureUse::Cache) : 0;
}

int CPictureStore::Share(std::unique_ptr<CPictureEntry> entry, PictureUse use)
{
    int id = FindSameAs(*entry);
    if (id == 0)
        id = AddEntry(std::move(entry));
    FindById(id)->AddUse(use);
    return id;
}

int CPictureStore::AddEntry(std::unique_ptr<CPictureEntry> entry)
{
    if (!entry)
        return 0;
    const int id = entry->m_id = NextFreeId();
    Append(std::move(entry));
    return id;
}

// A damaged file may repeat an id; the first entry keeps it.
void CPictureStore::Append(std::unique_ptr<CPictureEntry> entry)
{
    const CPictureEntry& added = *entry;
    const auto position = m_entries.insert(m_entries.end(), std::move(entry));
    const size_t hash = HashOfContent(added.GetData());
    if (m_byId.try_emplace(added.m_id, Place{position, hash}).second)
        m_byContent.emplace(hash, &added);
}

void CPictureStore::Release(int id, PictureUse use)
{
    const auto found = m_byId.find(id);
    if (found == m_byId.end())
        return;
    const auto [position, hash] = found->second;
    if (!(*position)->DropUse(use))
        return;

    const auto [first, last] = m_byContent.equal_range(hash);
    m_byContent.erase(std::find_if(first, last, [id](const auto& indexed) { return indexed.second->m_id == id; }));
    m_byId.erase(found);
    m_entries.erase(position);
    m_denseThrough = std::clamp(id - 1, 0, m_denseThrough);
}

CPictureEntry* CPictureStore::FindById(int id) const
{
    const auto found = m_byId.find(id);
    return found == m_byId.end() ? nullptr : found->second.position->get();
}

int CPictureStore::FindDuplicate(HGLOBAL data, PictureType type) const
{
    for (auto [next, last] = m_byContent.equal_range(HashOfContent(data)); next != last; ++next)
    {
        const CPictureEntry& entry = *next->second;
        if (entry.m_type == type && IsSameData(entry.GetData(), data, type))
            return entry.m_id;
    }
    return 0;
}

bool CPictureStore::IsSameData(HGLOBAL a, HGLOBAL b, PictureType type)
{
    return a && b && !IsMetafileType(type) && std::ranges::equal(CGlobalLock(a).GetBytes(), CGlobalLock(b).GetBytes());
}

int CPictureStore::NextFreeId() const
{
    if (!m_byId.empty() && m_byId.begin()->first > 1)
        return m_byId.begin()->first - 1;
    while (m_byId.contains(m_denseThrough + 1))
        ++m_denseThrough;
    return m_denseThrough + 1;
}

int CPictureStore::CountSavedEntries() const
{
    return static_cast<int>(
        std::ranges::count_if(m_entries, [](const auto& entry) { return entry->m_documentCount != 0; }));
}

void CPictureStore::RemoveUnused(const UseCounts& uses)
{
    for (const auto& entry : m_entries)
    {
        const auto found = uses.find(entry->m_id);
        entry->m_documentCount = found == uses.end() ? 0 : found->second;
    }
}

void CPictureStore::TakeAll(CPictureStore& other)
{
    *this = std::move(other);
    other.RemoveAll();
}

void CPictureStore::RemoveAll()
{
    m_byContent.clear();
    m_byId.clear();
    m_entries.clear();
    m_denseThrough = 0;
}

void CPictureStore::Serialize(CRecordArchive& archive)
{
    if (archive.IsStoring())
        Store(archive);
    else
        Load(archive);
}

void CPictureStore::Store(CRecordArchive& archive) const
{
    if (auto* blocks = dynamic_cast<CBlockArchive*>(&archive))
        blocks->FlushBlock();
    const int count = CountSavedEntries();
    if (!std::in_range<int16_t>(count))
        throw CArchiveException();
    archive.ExchangeValues(static_cast<int16_t>(count));
    for (const auto& entry : m_entries)
    {
        if (entry->m_documentCount != 0)
            entry->Serialize(archive);
    }
}

void CPictureStore::Load(CRecordArchive& archive)
{
    int16_t count = 0;
    archive.ExchangeValues(count);
    for (int index = 0; index < count; ++index)
    {
        auto entry = std::make_unique<CPictureEntry>();
        entry->Serialize(archive);
        Append(std::move(entry));
        archive.NotifyPageDone();
    }
}
