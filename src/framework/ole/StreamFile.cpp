#include "framework/ole/StreamFile.h"

#include "framework/core/Numeric.h"

std::optional<COleStreamFile> COleStreamFile::OpenStream(IStorage& storage, const CString& name)
{
    CComPtr<IStream> stream;
    if (FAILED(storage.OpenStream(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Receive())))
        return std::nullopt;
    return COleStreamFile(*stream);
}

COleStreamFile COleStreamFile::CreateStream(IStorage& storage, const CString& name)
{
    CComPtr<IStream> stream;
    ThrowIfFailed(storage.CreateStream(name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                       stream.Receive()));
    return COleStreamFile(*stream);
}

size_t COleStreamFile::Read(void* buffer, size_t count)
{
    size_t total = 0;
    while (total < count)
    {
        ULONG arrived = 0;
        ThrowIfFailed(m_stream->Read(static_cast<char*>(buffer) + total, SaturateTo<ULONG>(count - total), &arrived));
        if (arrived == 0)
            break;
        total += arrived;
    }
    return total;
}

void COleStreamFile::Write(const void* buffer, size_t count)
{
    if (count == 0)
        return;
    ULONG written = 0;
    ThrowIfFailed(m_stream->Write(buffer, SaturateTo<ULONG>(count), &written));
    if (written != count)
        throw COleException(STG_E_MEDIUMFULL);
}

uint64_t COleStreamFile::GetLength() const
{
    STATSTG status{};
    ThrowIfFailed(m_stream->Stat(&status, STATFLAG_NONAME));
    return status.cbSize.QuadPart;
}

uint64_t COleStreamFile::Move(int64_t distance, STREAM_SEEK origin) const
{
    ULARGE_INTEGER position{};
    ThrowIfFailed(m_stream->Seek({.QuadPart = distance}, origin, &position));
    return position.QuadPart;
}
