#include "framework/core/Exception.h"

CFileException::CFileException(DWORD systemError, CString path)
    : CException(GetSystemErrorText(systemError)), m_systemError(systemError), m_path(std::move(path))
{
}

COleException::COleException(HRESULT result) : CException(GetSystemErrorText(result)), m_result(result) {}

void ThrowIfFailed(HRESULT result)
{
    if (FAILED(result))
        throw COleException(result);
}

CString GetSystemErrorText(DWORD error, HMODULE module)
{
    constexpr int kLongestText = 1024;
    const DWORD flags =
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | (module ? FORMAT_MESSAGE_FROM_HMODULE : 0);
    CString text;
    text.ReleaseBuffer(FormatMessageW(flags, module, error, 0, text.GetBuffer(kLongestText), kLongestText, nullptr));
    return text.Trim();
}
