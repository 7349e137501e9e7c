#pragma once

#include "framework/core/Bytes.h"
#include "framework/core/ComPtr.h"

// A compound file built in memory, so that it reaches the disk in one write once it is whole. The platform's storage
// lays it out as it would a file; only the medium differs.
class CMemoryStorage
{
public:
    // Throws COleException when the platform cannot create the storage.
    CMemoryStorage();
    ~CMemoryStorage();
    CMemoryStorage(const CMemoryStorage&) = delete;
    CMemoryStorage& operator=(const CMemoryStorage&) = delete;

    IStorage& GetStorage() const { return *m_storage; }
    // Closes the storage and gives the bytes of the file. Throws COleException when the storage cannot be closed.
    ByteVector Close();

private:
    class CLockBytes;
    CComPtr<CLockBytes> m_bytes;
    CComPtr<IStorage> m_storage;
};
