#include "framework/core/Module.h"

#include "framework/core/ByteReader.h"
#include "framework/core/Handle.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace
{
constexpr UINT kStringsPerBlock = 16;

LANGID g_resourceLanguage = kLanguageEnglish;

ByteSpan FindResourceBytes(const wchar_t* type, UINT id, LANGID language)
{
    const HINSTANCE module = AfxGetInstanceHandle();
    HRSRC resource = FindResourceExW(module, type, MAKEINTRESOURCEW(id), language);
    if (!resource)
        resource = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (!resource)
        return {};
    return {static_cast<const uint8_t*>(LockResource(LoadResource(module, resource))),
            SizeofResource(module, resource)};
}

void ReleaseActivationContext(HANDLE context)
{
    ReleaseActCtx(context);
}

HANDLE CreateActivationContext()
{
    const CString path = GetModulePath();
    ACTCTXW source{.cbSize = sizeof source,
                   .dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID,
                   .lpSource = path.c_str(),
                   .lpResourceName = ISOLATIONAWARE_MANIFEST_RESOURCE_ID,
                   .hModule = AfxGetInstanceHandle()};
    return CreateActCtxW(&source);
}
} // namespace

HINSTANCE AfxGetInstanceHandle()
{
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

CString GetModulePath()
{
    constexpr int kLongestPath = 32767;
    CString path;
    path.ReleaseBuffer(GetModuleFileNameW(AfxGetInstanceHandle(), path.GetBuffer(kLongestPath), kLongestPath));
    return path;
}

LANGID GetResourceLanguage()
{
    return g_resourceLanguage;
}

void SetResourceLanguage(LANGID language)
{
    g_resourceLanguage = language;
}

ByteSpan LoadResourceBytes(const wchar_t* type, UINT id)
{
    return FindResourceBytes(type, id, g_resourceLanguage);
}

CString LoadText(UINT id)
{
    return LoadText(id, g_resourceLanguage);
}

CString LoadText(UINT id, LANGID language)
{
    CByteReader block(FindResourceBytes(RT_STRING, id / kStringsPerBlock + 1, language));
    if (block.IsAtEnd())
        return {};
    for (UINT before = id % kStringsPerBlock; before > 0; --before)
        block.Skip(block.ReadU16() * sizeof(wchar_t));
    return block.ReadUtf16(block.ReadU16());
}

CManifestScope::CManifestScope()
{
    static const CUniqueHandle<HANDLE, ReleaseActivationContext> context(CreateActivationContext());
    if (ULONG_PTR cookie = 0; context && ActivateActCtx(context.Get(), &cookie))
        m_cookie = cookie;
}

CManifestScope::~CManifestScope()
{
    if (m_cookie)
        DeactivateActCtx(0, *m_cookie);
}
