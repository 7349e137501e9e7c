#pragma once

#include "converter/workbook/BiffRecord.h"
#include "framework/core/ByteWriter.h"
#include "framework/core/String.h"

// Builds the records of a small workbook. Records go to the globals until the first sheet is added.
class CWorkbookBuilder
{
public:
    explicit CWorkbookBuilder(BiffVersion version = BiffVersion::Biff8) : m_version(version) {}

    // An int field is written as 16 bits; other numbers, spans of bytes and narrow texts as they are.
    template <typename Id, typename... Fields>
    CWorkbookBuilder& Record(Id id, const Fields&... fields)
    {
        CByteWriter data;
        (WriteField(data, fields), ...);
        return AddRecord(static_cast<uint16_t>(id), data.GetBytes());
    }

    CWorkbookBuilder& Sheet(std::string name, bool hidden = false);
    // Adds the next XF record.
    CWorkbookBuilder& Xf(int formatIndex);
    CWorkbookBuilder& Text(int row, int column, std::wstring_view text);
    CWorkbookBuilder& Number(int row, int column, double value, int xfIndex = 0);

    ByteVector GetStream() const;
    // A compound file that holds the stream under the version's name, or under the name given.
    ByteVector GetFile(std::wstring_view streamName = {}) const;

private:
    template <typename Field>
    static void WriteField(CByteWriter& data, const Field& field)
    {
        if constexpr (std::is_same_v<Field, int>)
            data.WriteU16(static_cast<uint16_t>(field));
        else if constexpr (StoredValue<Field>)
            data.Write(field);
        else if constexpr (std::is_convertible_v<Field, std::string_view>)
            data.WriteBytes(AsBytes(std::string_view(field)));
        else
            data.WriteBytes(field);
    }
    CWorkbookBuilder& AddRecord(uint16_t id, ByteSpan data);

    struct Substream
    {
        std::string name;
        bool hidden = false;
        CByteWriter records;
    };
    BiffVersion m_version;
    std::vector<Substream> m_substreams{1};
};

// Runs the converter in this process. Nothing when it writes no file.
std::optional<std::string> ConvertWorkbook(ByteSpan file, std::vector<CString> switches = {});
