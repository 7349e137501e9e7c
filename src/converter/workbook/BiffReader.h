#pragma once

#include "converter/workbook/BiffRecord.h"
#include "converter/workbook/FormulaReferences.h"
#include "framework/core/ByteReader.h"

// Prints the converter's one diagnostic. Reading goes on.
void ReportCorruptFile();

// Steps through the records of a workbook stream. A read runs on into the CONTINUE records that follow; beyond them it
// gives zeros, so a short record never swallows the next one.
class CBiffReader
{
public:
    // The bytes must outlive the reader.
    CBiffReader(ByteSpan stream, BiffVersion version)
        : m_stream(stream), m_version(version), m_formulas(m_references->CreateDecoder(version))
    {
    }

    bool IsBiff8() const { return m_version == BiffVersion::Biff8; }
    // Of the texts of BIFF5; one that the system lacks is ignored.
    void SetCodePage(UINT codePage);

    // Throws CArchiveException when the stream ends or the record is too long.
    BiffRecord ReadRecord();
    // The id of the record that ReadRecord would read.
    std::optional<BiffRecord> PeekRecord() const;
    void Seek(uint32_t streamPosition) { m_stream.Seek(streamPosition); }
    // Reads records up to and including the EOF of the substream whose BOF was just read.
    void SkipSubstream();

    size_t GetRecordLength() const { return m_record.GetSize(); }
    // What is left of the current record.
    ByteSpan PeekRest() const { return m_record.PeekRest(); }
    // Whether the record, or a CONTINUE record after it, has more.
    bool HasMore();

    // Appends the rest of the record and its CONTINUE records.
    void ReadRest(ByteVector& bytes);
    void ReadBytes(std::span<uint8_t> bytes);
    void Skip(uint64_t count);
    uint8_t ReadUInt8() { return Read<uint8_t>(); }
    uint16_t ReadUInt16() { return Read<uint16_t>(); }
    uint32_t ReadUInt32() { return Read<uint32_t>(); }
    double ReadDouble() { return Read<double>(); }
    double ReadRk();
    int ReadXfIndex();

    // So many characters, in BIFF8 after their option byte.
    CString ReadString(int length);
    // With its length: 16 bits in BIFF8, 8 in BIFF5.
    CString ReadShortString() { return ReadString(IsBiff8() ? ReadUInt16() : ReadUInt8()); }

    CFormulaDecoder& GetFormulaDecoder() { return *m_formulas; }
    // The reference that the next so many bytes, a formula, start with. The bytes are not consumed.
    std::optional<CArea3DToken> DecodeReference(size_t length);

    template <StoredValue T>
    T Read()
    {
        if (m_record.CanRead(sizeof(T)))
            return m_record.Read<T>();
        std::array<uint8_t, sizeof(T)> bytes{};
        ReadBytes(bytes);
        return CByteReader(bytes).Read<T>();
    }

private:
    CString ReadUnicodeString(int length);

    CByteReader m_stream;
    CByteReader m_record;
    BiffVersion m_version;
    UINT m_codePage = CP_ACP;
    std::unique_ptr<CReferenceTable> m_references = std::make_unique<CReferenceTable>();
    std::unique_ptr<CFormulaDecoder> m_formulas;
};
