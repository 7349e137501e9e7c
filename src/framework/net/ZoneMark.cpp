#include "framework/net/ZoneMark.h"

#include "framework/core/ComPtr.h"
#include "framework/core/Handle.h"

#include <shobjidl.h>

namespace
{
// Names this program to the attachment service, which keeps its choices for each client apart.
constexpr GUID kAttachmentClient = {0x5c1e7a42, 0x93d4, 0x4b8e, {0xa1, 0x6f, 0x27, 0x0b, 0xd3, 0x58, 0xc9, 0x14}};
// What the service reads as the Internet zone.
constexpr const wchar_t* kInternetSource = L"about:internet";

CKernelHandle OpenFile(const CString& path, DWORD access, DWORD disposition)
{
    const HANDLE file =
        CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    return CKernelHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

// Asked of the file itself, for a folder may be a mount point of another volume. A system that cannot tell keeps no
// streams: there a stream's name would be read as a name of a file in the current folder.
bool KeepsNamedStreams(const CString& path)
{
    const CKernelHandle file = OpenFile(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING);
    DWORD flags = 0;
    return file && GetVolumeInformationByHandleW(file.Get(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
           (flags & FILE_NAMED_STREAMS);
}

bool WriteZoneStream(const CString& path)
{
    const CKernelHandle stream = OpenFile(path + kZoneStreamName, GENERIC_WRITE, CREATE_ALWAYS);
    DWORD written = 0;
    const auto size = static_cast<DWORD>(kInternetZoneStream.size());
    return stream && WriteFile(stream.Get(), kInternetZoneStream.data(), size, &written, nullptr) && written == size;
}

bool SaveThroughAttachmentService(const CString& path)
{
    const HRESULT initialized = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const bool mustUninitialize = SUCCEEDED(initialized);
    bool saved = false;
    {
        const auto service = CComPtr<IAttachmentExecute>::Create(CLSID_AttachmentServices);
        saved = service && SUCCEEDED(service->SetClientGuid(kAttachmentClient)) &&
                SUCCEEDED(service->SetLocalPath(path.c_str())) && SUCCEEDED(service->SetSource(kInternetSource)) &&
                SUCCEEDED(service->Save());
    }
    if (mustUninitialize)
        CoUninitialize();
    return saved;
}
} // namespace

ZoneMark MarkAsFromInternet(const CString& path)
{
    if (KeepsNamedStreams(path) && WriteZoneStream(path))
        return ZoneMark::Stream;
    if (SaveThroughAttachmentService(path))
        return ZoneMark::AttachmentService;
    return ZoneMark::None;
}
