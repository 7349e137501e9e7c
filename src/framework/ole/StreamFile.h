#pragma once

#include "framework/core/ComPtr.h"
#include "framework/core/File.h"

// A COM stream as one of ours. Failures throw COleException.
class COleStreamFile : public CStream
{
public:
    explicit COleStreamFile(IStream& stream) : m_stream(&stream) {}

    // An existing stream of a storage, for reading; nothing when there is none.
    static std::optional<COleStreamFile> OpenStream(IStorage& storage, const CString& name);
    // A new or emptied stream of a storage, for writing and reading.
    static COleStreamFile CreateStream(IStorage& storage, const CString& name);

    size_t Read(void* buffer, size_t count) override;
    void Write(const void* buffer, size_t count) override;
    void Seek(uint64_t position) override { Move(static_cast<int64_t>(position), STREAM_SEEK_SET); }
    uint64_t GetPosition() const override { return Move(0, STREAM_SEEK_CUR); }
    uint64_t GetLength() const override;

private:
    uint64_t Move(int64_t distance, STREAM_SEEK origin) const;

    CComPtr<IStream> m_stream;
};
