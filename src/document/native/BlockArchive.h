#pragma once

#include "framework/core/Bytes.h"
#include "model/record/RecordArchive.h"

class CArchive;

// The record stream of a native file: a row of blocks, each a 16-bit length and a zlib stream, with raw bytes between
// them where the records ask for that. A writer calls FlushBlock after its last record.
class CBlockArchive : public CRecordArchive
{
public:
    explicit CBlockArchive(CArchive& archive, CTavoWordDoc* document = nullptr);

    bool IsStoring() const override;
    void Write(const void* bytes, size_t count) override;
    // Throws CArchiveException unless all the bytes arrive.
    size_t Read(void* bytes, size_t count) override;
    void WriteRaw(const void* bytes, size_t count) override;
    size_t ReadRaw(void* bytes, size_t count) override;

    // Compresses and writes the pending bytes, if there are any.
    void FlushBlock();

private:
    void ReadBlock();

    CArchive& m_archive;
    ByteVector m_plain;
    ByteVector m_compressed;
    size_t m_position = 0;  // in m_plain: the end of the pending bytes, or the next byte to read
    size_t m_available = 0; // reading: the plain size of the current block
};
