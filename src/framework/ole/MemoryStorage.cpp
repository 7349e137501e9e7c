#include "framework/ole/MemoryStorage.h"

#include "framework/core/Exception.h"
#include "framework/ole/ComObject.h"

namespace
{
// A compound file of sectors of 512 bytes reaches at most this size.
constexpr uint64_t kMaxBytes = 0x7FFFFFFF;
} // namespace

// The bytes under the storage. The buffer grows geometrically, as the storage adds a sector at a time.
class CMemoryStorage::CLockBytes final : public CComObject<ILockBytes>
{
public:
    STDMETHODIMP ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) override
    {
        return ComCall([&] {
            const uint64_t size = m_bytes.size();
            const uint64_t from = std::min<uint64_t>(offset.QuadPart, size);
            const ULONG available = static_cast<ULONG>(std::min<uint64_t>(count, size - from));
            if (available > 0)
            {
                if (!buffer)
                    return STG_E_INVALIDPOINTER;
                std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(from), available,
                            static_cast<uint8_t*>(buffer));
            }
            if (read)
                *read = available;
            return S_OK;
        });
    }

    STDMETHODIMP WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written) override
    {
        return ComCall([&] {
            if (written)
                *written = 0;
            if (count == 0)
                return S_OK;
            if (!buffer)
                return STG_E_INVALIDPOINTER;
            if (offset.QuadPart > kMaxBytes || count > kMaxBytes - offset.QuadPart)
                return STG_E_MEDIUMFULL;
            const size_t at = static_cast<size_t>(offset.QuadPart);
            if (at + count > m_bytes.size())
                m_bytes.resize(at + count);
            std::copy_n(static_cast<const uint8_t*>(buffer), count, m_bytes.begin() + static_cast<std::ptrdiff_t>(at));
            if (written)
                *written = count;
            return S_OK;
        });
    }

    STDMETHODIMP Flush() override { return S_OK; }

    STDMETHODIMP SetSize(ULARGE_INTEGER size) override
    {
        return ComCall([&] {
            if (size.QuadPart > kMaxBytes)
                return STG_E_MEDIUMFULL;
            m_bytes.resize(static_cast<size_t>(size.QuadPart));
            return S_OK;
        });
    }

    // No other process sees these bytes, so there is nothing to lock.
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }

    STDMETHODIMP Stat(STATSTG* status, DWORD flags) override
    {
        if (!status)
            return STG_E_INVALIDPOINTER;
        *status = STATSTG{};
        status->type = STGTY_LOCKBYTES;
        status->cbSize.QuadPart = m_bytes.size();
        status->grfLocksSupported = 0;
        if (!(flags & STATFLAG_NONAME))
        {
            status->pwcsName = static_cast<wchar_t*>(::CoTaskMemAlloc(sizeof(wchar_t)));
            if (!status->pwcsName)
                return E_OUTOFMEMORY;
            status->pwcsName[0] = L'\0';
        }
        return S_OK;
    }

    ByteVector Take() { return std::move(m_bytes); }

private:
    ByteVector m_bytes;
};

CMemoryStorage::CMemoryStorage() : m_bytes(MakeComObject<CLockBytes>())
{
    // Direct: the bytes are not the file, so a half-built storage is simply never written out.
    ThrowIfFailed(::StgCreateDocfileOnILockBytes(m_bytes.Get(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0,
                                                 m_storage.Receive()));
}

CMemoryStorage::~CMemoryStorage() = default;

ByteVector CMemoryStorage::Close()
{
    ThrowIfFailed(m_storage->Commit(STGC_DEFAULT));
    m_storage.Reset();
    return m_bytes->Take();
}
