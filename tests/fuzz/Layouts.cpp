#include "Layouts.h"

#include "framework/core/ByteReader.h"
#include "framework/core/ByteWriter.h"
#include "framework/core/ComPtr.h"
#include "framework/core/Handle.h"

#include <zlib.h>

namespace
{
// Parts larger than this are left whole: a mutation inside them costs more than it finds.
constexpr size_t kLargestPart = 16 << 20;
constexpr size_t kLargestNativeBlock = 65535;

// ---- zip

constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr uint32_t kCentralHeaderSignature = 0x02014B50;
constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
constexpr size_t kEndRecordSize = 22;
constexpr uint16_t kZipVersion = 20;
// The fields that the layout skips over, in bytes.
constexpr size_t kEndFieldsBeforeCount = 6;      // the disks and the count on this disk
constexpr size_t kEndFieldsBeforeOffset = 4;     // the directory's size
constexpr size_t kCentralFieldsBeforeMethod = 6; // two versions and the flags
constexpr size_t kCentralFieldsBeforeSizes = 8;  // time, date and check sum
constexpr size_t kCentralFieldsBeforeOffset = 8; // disk, attributes
constexpr size_t kLocalFieldsBeforeNameLength = 22;

struct ZipMember
{
    std::string name;
    uint16_t method = kStored;
};

class CZipLayout : public CSeedLayout
{
public:
    bool Read(ByteSpan file);
    ByteVector Rebuild(size_t index, ByteSpan plain) const override;

private:
    std::vector<ZipMember> m_members;
};

size_t FindEndRecord(ByteSpan file)
{
    if (file.size() < kEndRecordSize)
        return SIZE_MAX;
    for (size_t at = file.size() - kEndRecordSize + 1; at-- > 0;)
    {
        uint32_t signature;
        std::memcpy(&signature, &file[at], sizeof signature);
        if (signature == kEndSignature)
            return at;
    }
    return SIZE_MAX;
}

bool CZipLayout::Read(ByteSpan file)
{
    const size_t end = FindEndRecord(file);
    if (end == SIZE_MAX)
        return false;
    try
    {
        CByteReader record = CByteReader(file).GetSection(end, kEndRecordSize);
        record.Skip(sizeof kEndSignature + kEndFieldsBeforeCount);
        const uint16_t count = record.ReadU16();
        record.Skip(kEndFieldsBeforeOffset);
        CByteReader central(file);
        central.Seek(record.ReadU32());
        for (uint16_t i = 0; i < count; ++i)
        {
            if (central.ReadU32() != kCentralHeaderSignature)
                return false;
            central.Skip(kCentralFieldsBeforeMethod);
            ZipMember member;
            member.method = central.ReadU16();
            central.Skip(kCentralFieldsBeforeSizes);
            const uint32_t compressedSize = central.ReadU32();
            const uint32_t plainSize = central.ReadU32();
            const uint16_t nameLength = central.ReadU16();
            const uint16_t extraLength = central.ReadU16();
            const uint16_t commentLength = central.ReadU16();
            central.Skip(kCentralFieldsBeforeOffset);
            const uint32_t localOffset = central.ReadU32();
            member.name = std::string(AsChars(central.ReadBytes(nameLength)));
            central.Skip(extraLength + commentLength);

            CByteReader local(file);
            local.Seek(localOffset);
            if (local.ReadU32() != kLocalHeaderSignature)
                return false;
            local.Skip(kLocalFieldsBeforeNameLength);
            const uint16_t localName = local.ReadU16();
            const uint16_t localExtra = local.ReadU16();
            local.Skip(localName + localExtra);
            const ByteSpan data = local.ReadBytes(compressedSize);
            std::optional<ByteVector> plain;
            if (member.method == kStored)
                plain = ByteVector(data.begin(), data.end());
            else if (member.method == kDeflated)
                plain = InflateWhole(data, -MAX_WBITS, std::max<size_t>(plainSize, 1));
            if (!plain || plain->size() > kLargestPart)
                return false;
            m_members.push_back(std::move(member));
            m_parts.push_back(std::move(*plain));
        }
    }
    catch (const CArchiveException&)
    {
        return false;
    }
    return !m_parts.empty();
}

ByteVector CZipLayout::Rebuild(size_t index, ByteSpan plain) const
{
    CByteWriter file, central;
    for (size_t i = 0; i < m_members.size(); ++i)
    {
        const ZipMember& member = m_members[i];
        const ByteSpan content = i == index ? plain : ByteSpan(m_parts[i]);
        const ByteVector data =
            member.method == kDeflated ? DeflateWhole(content, -MAX_WBITS) : ByteVector(content.begin(), content.end());
        const uint32_t crc = crc32(0, content.data(), static_cast<uInt>(content.size()));
        const auto offset = static_cast<uint32_t>(file.GetSize());
        const auto writeCommon = [&](CByteWriter& to) {
            to.WriteU16(kZipVersion);
            to.WriteU16(0);
            to.WriteU16(member.method == kDeflated ? kDeflated : kStored);
            to.WriteU32(0);
            to.WriteU32(crc);
            to.WriteU32(static_cast<uint32_t>(data.size()));
            to.WriteU32(static_cast<uint32_t>(content.size()));
            to.WriteU16(static_cast<uint16_t>(member.name.size()));
            to.WriteU16(0);
        };
        file.WriteU32(kLocalHeaderSignature);
        writeCommon(file);
        file.WriteBytes(AsBytes(member.name));
        file.WriteBytes(data);

        central.WriteU32(kCentralHeaderSignature);
        central.WriteU16(kZipVersion);
        writeCommon(central);
        central.WriteU16(0);
        central.WriteU16(0);
        central.WriteU16(0);
        central.WriteU32(0);
        central.WriteU32(offset);
        central.WriteBytes(AsBytes(member.name));
    }
    const auto centralOffset = static_cast<uint32_t>(file.GetSize());
    file.WriteBytes(central.GetBytes());
    file.WriteU32(kEndSignature);
    file.WriteU32(0);
    file.WriteU16(static_cast<uint16_t>(m_members.size()));
    file.WriteU16(static_cast<uint16_t>(m_members.size()));
    file.WriteU32(static_cast<uint32_t>(central.GetSize()));
    file.WriteU32(centralOffset);
    file.WriteU16(0);
    return file.TakeBytes();
}

// ---- compound files

class CCompoundLayout : public CSeedLayout
{
public:
    bool Read(ByteSpan file);
    ByteVector Rebuild(size_t index, ByteSpan plain) const override;

private:
    void ReadStorage(IStorage& storage, const CString& prefix, int depth);

    std::vector<CString> m_paths;
    // Streams that are one raw deflate stream (as a compressed HWP body is) are mutated inflated.
    std::vector<bool> m_deflated;
};

constexpr int kDeepestStorage = 8;

CComPtr<ILockBytes> MakeLockBytes(ByteSpan bytes)
{
    CComPtr<ILockBytes> lockBytes;
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, lockBytes.Receive())))
        return {};
    ULARGE_INTEGER size{};
    size.QuadPart = bytes.size();
    ULONG written = 0;
    ULARGE_INTEGER start{};
    if (FAILED(lockBytes->SetSize(size)) ||
        FAILED(lockBytes->WriteAt(start, bytes.data(), static_cast<ULONG>(bytes.size()), &written)))
        return {};
    return lockBytes;
}

void CCompoundLayout::ReadStorage(IStorage& storage, const CString& prefix, int depth)
{
    CComPtr<IEnumSTATSTG> elements;
    if (depth > kDeepestStorage || FAILED(storage.EnumElements(0, nullptr, 0, elements.Receive())))
        return;
    STATSTG stat;
    while (elements->Next(1, &stat, nullptr) == S_OK)
    {
        const CString name(stat.pwcsName);
        CoTaskMemFree(stat.pwcsName);
        if (stat.type == STGTY_STORAGE)
        {
            CComPtr<IStorage> child;
            if (SUCCEEDED(storage.OpenStorage(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                              child.Receive())))
                ReadStorage(*child, prefix + name + L"/", depth + 1);
            continue;
        }
        CComPtr<IStream> stream;
        if (stat.type != STGTY_STREAM || stat.cbSize.QuadPart > kLargestPart ||
            FAILED(storage.OpenStream(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Receive())))
            continue;
        ByteVector bytes(static_cast<size_t>(stat.cbSize.QuadPart));
        ULONG read = 0;
        if (!bytes.empty() && FAILED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)))
            continue;
        bytes.resize(read);
        size_t consumed = 0;
        std::optional<ByteVector> inflated = InflateWhole(bytes, -MAX_WBITS, kLargestPart, &consumed);
        const bool isDeflated = inflated && consumed + 8 >= bytes.size() && !inflated->empty();
        m_paths.push_back(prefix + name);
        m_deflated.push_back(isDeflated);
        m_parts.push_back(isDeflated ? std::move(*inflated) : std::move(bytes));
    }
}

bool CCompoundLayout::Read(ByteSpan file)
{
    const CComPtr<ILockBytes> lockBytes = MakeLockBytes(file);
    CComPtr<IStorage> root;
    if (!lockBytes || StgIsStorageILockBytes(lockBytes.Get()) != S_OK ||
        FAILED(StgOpenStorageOnILockBytes(lockBytes.Get(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                                          root.Receive())))
        return false;
    ReadStorage(*root, {}, 0);
    return !m_parts.empty();
}

ByteVector CCompoundLayout::Rebuild(size_t index, ByteSpan plain) const
{
    std::vector<std::pair<CString, ByteVector>> streams;
    for (size_t i = 0; i < m_parts.size(); ++i)
    {
        const ByteSpan content = i == index ? plain : ByteSpan(m_parts[i]);
        streams.emplace_back(m_paths[i], m_deflated[i] ? DeflateWhole(content, -MAX_WBITS)
                                                       : ByteVector(content.begin(), content.end()));
    }
    return WriteCompoundFile(streams);
}

// ---- native documents: each block is a 16-bit length and a zlib stream

class CNativeBlockLayout : public CSeedLayout
{
public:
    bool Read(ByteSpan file);
    ByteVector Rebuild(size_t index, ByteSpan plain) const override;
};

bool CNativeBlockLayout::Read(ByteSpan file)
{
    try
    {
        CByteReader blocks(file);
        while (!blocks.IsAtEnd())
        {
            std::optional<ByteVector> plain = InflateWhole(blocks.ReadBytes(blocks.ReadU16()), MAX_WBITS, 65536);
            if (!plain)
                return false;
            m_parts.push_back(std::move(*plain));
        }
    }
    catch (const CArchiveException&)
    {
        return false;
    }
    return !m_parts.empty();
}

ByteVector CNativeBlockLayout::Rebuild(size_t index, ByteSpan plain) const
{
    CByteWriter file;
    for (size_t i = 0; i < m_parts.size(); ++i)
    {
        const ByteSpan content = i == index ? plain : ByteSpan(m_parts[i]);
        ByteVector block = DeflateWhole(content, MAX_WBITS);
        block.resize(std::min(block.size(), kLargestNativeBlock));
        file.WriteU16(static_cast<uint16_t>(block.size()));
        file.WriteBytes(block);
    }
    return file.TakeBytes();
}

// ---- PNG: each chunk's data, with its check sum made good again; the last part is the picture data, inflated

constexpr size_t kPngSignatureSize = 8;
constexpr size_t kPngCheckSumSize = 4;
constexpr uint32_t kImageDataChunk = 0x54414449; // "IDAT" read little-endian

struct PngChunk
{
    uint32_t type = 0;
    ByteVector data;
};

class CPngLayout : public CSeedLayout
{
public:
    bool Read(ByteSpan file);
    ByteVector Rebuild(size_t index, ByteSpan plain) const override;

private:
    std::vector<PngChunk> m_chunks;
};

bool CPngLayout::Read(ByteSpan file)
{
    try
    {
        CByteReader reader(file);
        reader.Skip(kPngSignatureSize);
        ByteVector imageData;
        while (!reader.IsAtEnd())
        {
            const uint32_t length = reader.ReadBigEndian<uint32_t>();
            PngChunk chunk;
            chunk.type = reader.Read<uint32_t>();
            const ByteSpan data = reader.ReadBytes(length);
            chunk.data.assign(data.begin(), data.end());
            reader.Skip(kPngCheckSumSize);
            if (chunk.type == kImageDataChunk)
                imageData.insert(imageData.end(), data.begin(), data.end());
            m_parts.push_back(chunk.data);
            m_chunks.push_back(std::move(chunk));
        }
        std::optional<ByteVector> pixels = InflateWhole(imageData, MAX_WBITS, kLargestPart);
        if (!pixels)
            return false;
        m_parts.push_back(std::move(*pixels));
    }
    catch (const CArchiveException&)
    {
        return false;
    }
    return !m_chunks.empty();
}

ByteVector CPngLayout::Rebuild(size_t index, ByteSpan plain) const
{
    CByteWriter file;
    file.WriteBytes(AsBytes(std::string_view("\x89PNG\r\n\x1A\n", kPngSignatureSize)));
    const bool isPixels = index == m_chunks.size();
    bool pixelsWritten = false;
    const auto writeChunk = [&](uint32_t type, ByteSpan data) {
        uint8_t length[4];
        const auto size = static_cast<uint32_t>(data.size());
        for (int i = 0; i < 4; ++i)
            length[i] = static_cast<uint8_t>(size >> (24 - 8 * i));
        file.WriteBytes(length);
        const size_t typeAt = file.GetSize();
        file.Write(type);
        file.WriteBytes(data);
        const uint32_t crc = crc32(0, file.GetBytes().data() + typeAt, static_cast<uInt>(4 + data.size()));
        for (int i = 0; i < 4; ++i)
            file.WriteU8(static_cast<uint8_t>(crc >> (24 - 8 * i)));
    };
    for (size_t i = 0; i < m_chunks.size(); ++i)
    {
        const PngChunk& chunk = m_chunks[i];
        if (isPixels && chunk.type == kImageDataChunk)
        {
            if (!std::exchange(pixelsWritten, true))
                writeChunk(kImageDataChunk, DeflateWhole(plain, MAX_WBITS));
            continue;
        }
        writeChunk(chunk.type, i == index ? plain : ByteSpan(chunk.data));
    }
    return file.TakeBytes();
}

// ---- a header and one raw deflate stream to the end of the file

constexpr size_t kFarthestBodyStart = 8192;
constexpr size_t kShortestBody = 64;

class CDeflatedBodyLayout : public CSeedLayout
{
public:
    bool Read(ByteSpan file);
    ByteVector Rebuild(size_t index, ByteSpan plain) const override;

private:
    ByteVector m_header;
};

bool CDeflatedBodyLayout::Read(ByteSpan file)
{
    for (size_t start = 0; start < std::min(file.size(), kFarthestBodyStart); ++start)
    {
        size_t consumed = 0;
        std::optional<ByteVector> body = InflateWhole(file.subspan(start), -MAX_WBITS, kLargestPart, &consumed);
        if (body && body->size() >= kShortestBody && start + consumed + 8 >= file.size())
        {
            m_header.assign(file.begin(), file.begin() + static_cast<ptrdiff_t>(start));
            m_parts.push_back(std::move(*body));
            return true;
        }
    }
    return false;
}

ByteVector CDeflatedBodyLayout::Rebuild(size_t, ByteSpan plain) const
{
    ByteVector file = m_header;
    const ByteVector body = DeflateWhole(plain, -MAX_WBITS);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

template <class Layout>
std::unique_ptr<CSeedLayout> ReadLayout(ByteSpan seed)
{
    auto layout = std::make_unique<Layout>();
    return layout->Read(seed) ? std::move(layout) : nullptr;
}
} // namespace

std::unique_ptr<CSeedLayout> MakeSeedLayout(SeedContainer container, ByteSpan seed)
{
    switch (container)
    {
    case SeedContainer::Zip: return ReadLayout<CZipLayout>(seed);
    case SeedContainer::Compound: return ReadLayout<CCompoundLayout>(seed);
    case SeedContainer::NativeBlocks: return ReadLayout<CNativeBlockLayout>(seed);
    case SeedContainer::Png: return ReadLayout<CPngLayout>(seed);
    case SeedContainer::DeflatedBody: return ReadLayout<CDeflatedBodyLayout>(seed);
    case SeedContainer::None: break;
    }
    return nullptr;
}

std::optional<ByteVector> InflateWhole(ByteSpan bytes, int windowBits, size_t limit, size_t* consumed)
{
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        return std::nullopt;
    ByteVector plain;
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    int status = Z_OK;
    while (status == Z_OK && plain.size() <= limit)
    {
        const size_t before = plain.size();
        plain.resize(before + std::max<size_t>(4096, before));
        stream.next_out = plain.data() + before;
        stream.avail_out = static_cast<uInt>(plain.size() - before);
        status = inflate(&stream, Z_NO_FLUSH);
        plain.resize(plain.size() - stream.avail_out);
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    if (consumed)
        *consumed = stream.total_in;
    inflateEnd(&stream);
    if (status != Z_STREAM_END || plain.size() > limit)
        return std::nullopt;
    return plain;
}

ByteVector DeflateWhole(ByteSpan plain, int windowBits)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    ByteVector compressed(deflateBound(&stream, static_cast<uLong>(plain.size())));
    stream.next_in = const_cast<Bytef*>(plain.data());
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = compressed.data();
    stream.avail_out = static_cast<uInt>(compressed.size());
    deflate(&stream, Z_FINISH);
    compressed.resize(stream.total_out);
    deflateEnd(&stream);
    return compressed;
}

ByteVector WriteCompoundFile(const std::vector<std::pair<CString, ByteVector>>& streams)
{
    CComPtr<ILockBytes> lockBytes;
    CComPtr<IStorage> root;
    constexpr DWORD kMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, lockBytes.Receive())) ||
        FAILED(StgCreateDocfileOnILockBytes(lockBytes.Get(), STGM_CREATE | kMode, 0, root.Receive())))
        return {};
    for (const auto& [path, bytes] : streams)
    {
        CComPtr<IStorage> storage = root;
        std::wstring_view rest = path;
        for (size_t slash; (slash = rest.find(L'/')) != std::wstring_view::npos; rest.remove_prefix(slash + 1))
        {
            const CString name(rest.substr(0, slash));
            CComPtr<IStorage> child;
            if (FAILED(storage->OpenStorage(name.c_str(), nullptr, kMode, nullptr, 0, child.Receive())) &&
                FAILED(storage->CreateStorage(name.c_str(), kMode | STGM_CREATE, 0, 0, child.Receive())))
                return {};
            storage = child;
        }
        CComPtr<IStream> stream;
        ULONG written = 0;
        if (FAILED(storage->CreateStream(CString(rest).c_str(), kMode | STGM_CREATE, 0, 0, stream.Receive())) ||
            (!bytes.empty() && FAILED(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written))))
            return {};
    }
    if (FAILED(root->Commit(STGC_DEFAULT)))
        return {};
    root.Reset();
    STATSTG stat{};
    HGLOBAL memory = nullptr;
    if (FAILED(lockBytes->Stat(&stat, STATFLAG_NONAME)) || FAILED(GetHGlobalFromILockBytes(lockBytes.Get(), &memory)))
        return {};
    const CGlobalLock block(memory);
    const ByteSpan whole = block.GetBytes();
    return ByteVector(whole.begin(),
                      whole.begin() + static_cast<ptrdiff_t>(std::min<size_t>(whole.size(), stat.cbSize.QuadPart)));
}
