#include "document/sections/SectionData.h"

#include "document/native/MemRecordArchive.h"
#include "editsvc/clipboard/ClipboardData.h"
#include "framework/core/File.h"

namespace
{
constexpr std::string_view kMark = "TVD_SECTION_DATA";
constexpr int kVersionWithoutHeader = 111;
} // namespace

void WriteSectionData(CStream& file, CClipboardData& fragment)
{
    CMemRecordArchive records;
    records.Write(kMark.data(), kMark.size());
    records.ExchangeValues(int32_t{kCurrentFormatVersion});
    fragment.Serialize(records);
    file.Seek(0);
    file.WriteBytes(records.GetBytes());
}

std::unique_ptr<CClipboardData> ReadSectionData(ByteSpan data)
{
    try
    {
        CMemRecordArchive records(data);
        int32_t version = kVersionWithoutHeader;
        if (AsChars(data).starts_with(kMark))
        {
            records.Skip(kMark.size());
            records.ExchangeValues(version);
        }
        // The version governs these records only. A document keeps no version of its own once it is read: a save
        // always writes the current one, so the data's version is not carried beyond this call.
        records.SetVersion(version);

        auto fragment = std::make_unique<CClipboardData>();
        fragment->Serialize(records);
        return fragment->kind == FragmentKind::None ? nullptr : std::move(fragment);
    }
    catch (const CException&)
    {
        return nullptr;
    }
}
