#include "converter/WorkbookBuilder.h"

#include "converter/app/ConverterApp.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "framework/core/Numeric.h"
#include "support/TempFolder.h"

namespace
{
constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kLinksPerSector = kSectorSize / sizeof(uint32_t);
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kNone = 0xFFFFFFFF;

void WriteRecord(CByteWriter& out, uint16_t id, ByteSpan data)
{
    out.WriteU16(id);
    out.WriteU16(static_cast<uint16_t>(data.size()));
    out.WriteBytes(data);
}

void WriteEntry(CByteWriter& out, std::wstring_view name, uint32_t child, uint32_t start, size_t size)
{
    out.WriteUtf16(name);
    out.AlignTo(64);
    for (const uint32_t value : {0u, kNone, kNone, child})
        out.WriteU32(value);
    out.WriteZeros(36);
    out.WriteU32(start);
    out.Write<uint64_t>(size);
}
} // namespace

CWorkbookBuilder& CWorkbookBuilder::AddRecord(uint16_t id, ByteSpan data)
{
    WriteRecord(m_substreams.back().records, id, data);
    return *this;
}

CWorkbookBuilder& CWorkbookBuilder::Sheet(std::string name, bool hidden)
{
    m_substreams.push_back({std::move(name), hidden});
    return *this;
}

CWorkbookBuilder& CWorkbookBuilder::Xf(int formatIndex)
{
    return Record(BiffRecord::Xf, 0, formatIndex, 0, 0x20, ByteVector(12));
}

CWorkbookBuilder& CWorkbookBuilder::Text(int row, int column, std::wstring_view text)
{
    if (m_version == BiffVersion::Biff8)
        return Record(BiffRecord::Label, row, column, 0, CountOf(text), "\1", AsBytes(text));
    const std::string bytes = EncodeText(text, kCodePageKorean);
    return Record(BiffRecord::Label, row, column, 0, CountOf(bytes), bytes);
}

CWorkbookBuilder& CWorkbookBuilder::Number(int row, int column, double value, int xfIndex)
{
    return Record(BiffRecord::Number, row, column, xfIndex, value);
}

// The sheets have no positions, and so are read one after the other.
ByteVector CWorkbookBuilder::GetStream() const
{
    CByteWriter out;
    for (const Substream& substream : m_substreams)
    {
        const bool isGlobals = &substream == m_substreams.data();
        CWorkbookBuilder framed;
        framed.Record(BiffRecord::Bof, m_version, isGlobals ? BiffSubstream::Globals : BiffSubstream::Worksheet, 0, 0);
        framed.m_substreams[0].records.WriteBytes(substream.records.GetBytes());
        for (const Substream& sheet : std::span(m_substreams).subspan(1, isGlobals ? std::dynamic_extent : 0))
            framed.Record(BiffRecord::BoundSheet, 0u, int{sheet.hidden}, static_cast<uint8_t>(sheet.name.size()),
                          ByteVector(m_version == BiffVersion::Biff8), sheet.name);
        out.WriteBytes(framed.Record(BiffRecord::Eof).m_substreams[0].records.GetBytes());
    }
    return out.TakeBytes();
}

// The sectors are the stream's, then the directory's, then the table's. There is no mini stream.
ByteVector CWorkbookBuilder::GetFile(std::wstring_view streamName) const
{
    const ByteVector stream = GetStream();
    const uint32_t directory = static_cast<uint32_t>((stream.size() + kSectorSize - 1) / kSectorSize);
    const uint32_t tableSectors = directory / kLinksPerSector + 1;
    CByteWriter out;
    out.WriteBytes(AsBytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
    out.WriteZeros(16);
    for (const uint16_t value : {0x3E, 3, 0xFFFE, 9, 6, 0, 0, 0, 0, 0})
        out.WriteU16(value);
    for (const uint32_t value : {tableSectors, directory, 0u, 0u, kEndOfChain, 0u, kEndOfChain, 0u})
        out.WriteU32(value);
    for (uint32_t i = 0; out.GetSize() < kSectorSize; ++i)
        out.WriteU32(i < tableSectors ? directory + 1 + i : kNone);

    out.WriteBytes(stream);
    out.AlignTo(kSectorSize);
    WriteEntry(out, L"Root Entry", 1, kEndOfChain, 0);
    if (streamName.empty())
        streamName = m_version == BiffVersion::Biff8 ? L"Workbook" : L"Book";
    WriteEntry(out, streamName, kNone, 0, stream.size());
    out.AlignTo(kSectorSize);
    for (uint32_t next = 1; next <= tableSectors * kLinksPerSector; ++next)
        out.WriteU32(next < directory ? next : kEndOfChain);
    return out.TakeBytes();
}

std::optional<std::string> ConvertWorkbook(ByteSpan file, std::vector<CString> switches)
{
    const CTempFolder folder;
    switches.insert(switches.end(), {folder.Write(L"in.xls", file), folder.PathOf(L"out.htm")});
    CConverterApp(switches).InitInstance();
    return folder.List().size() > 1 ? std::optional(folder.Read(L"out.htm")) : std::nullopt;
}
