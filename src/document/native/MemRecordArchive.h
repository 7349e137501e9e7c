#pragma once

#include "framework/core/ByteReader.h"
#include "framework/core/ByteWriter.h"
#include "model/record/RecordArchive.h"

// The record stream in memory, without blocks or compression: the form of clipboard fragments and section data.
class CMemRecordArchive : public CRecordArchive
{
public:
    // For storing.
    explicit CMemRecordArchive(CTavoWordDoc* document = nullptr) : CRecordArchive(document), m_isStoring(true) {}
    // For loading. The bytes stay the caller's.
    explicit CMemRecordArchive(ByteSpan bytes, CTavoWordDoc* document = nullptr)
        : CRecordArchive(document), m_isStoring(false), m_reader(bytes)
    {
    }

    // What has been stored.
    ByteSpan GetBytes() const { return m_writer.GetBytes(); }

    bool IsStoring() const override { return m_isStoring; }
    void Write(const void* bytes, size_t count) override;
    // Throws CArchiveException unless all the bytes are there: a short record would otherwise be decoded against
    // whatever the staging bytes held before, so cut data is refused rather than read as something else.
    size_t Read(void* bytes, size_t count) override;
    void WriteRaw(const void* bytes, size_t count) override { Write(bytes, count); }
    size_t ReadRaw(void* bytes, size_t count) override { return Read(bytes, count); }

private:
    bool m_isStoring;
    CByteReader m_reader;
    CByteWriter m_writer;
};
