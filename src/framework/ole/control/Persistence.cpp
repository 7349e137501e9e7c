#include "framework/ole/PropExchange.h"
#include "framework/ole/StreamFile.h"
#include "framework/ole/control/ControlParts.h"

namespace
{
constexpr const wchar_t* kContentsStream = L"Contents";
} // namespace

void COleControl::CPersistencePart::Exchange(CPropExchange&& exchange, bool clearDirty)
{
    m_control.DoPropExchange(exchange);
    if (clearDirty)
        m_control.SetModifiedFlag(false);
}

STDMETHODIMP COleControl::CPersistencePart::InitNew()
{
    return ComCall([&] { Exchange(CResetPropExchange(), true); });
}

STDMETHODIMP COleControl::CPersistencePart::Load(IStream* stream)
{
    if (!stream)
        return E_POINTER;
    return ComCall([&] {
        COleStreamFile file(*stream);
        CArchive archive(file, CArchive::Mode::Load);
        Exchange(CArchivePropExchange(archive), true);
    });
}

STDMETHODIMP COleControl::CPersistencePart::Save(IStream* stream, BOOL clearDirty)
{
    if (!stream)
        return E_POINTER;
    return ComCall([&] {
        COleStreamFile file(*stream);
        CArchive archive(file, CArchive::Mode::Store);
        Exchange(CArchivePropExchange(archive), clearDirty);
    });
}

STDMETHODIMP COleControl::CPersistencePart::GetSizeMax(ULARGE_INTEGER* size)
{
    return ComCall([&] {
        CMemFile file;
        CArchive archive(file, CArchive::Mode::Store);
        Exchange(CArchivePropExchange(archive), false);
        return GiveValue(size, {.QuadPart = file.GetLength()});
    });
}

STDMETHODIMP COleControl::CPersistencePart::Load(IPropertyBag* bag, IErrorLog* errorLog)
{
    if (!bag)
        return E_POINTER;
    return ComCall([&] { Exchange(CBagPropExchange(*bag, CArchive::Mode::Load, errorLog), true); });
}

STDMETHODIMP COleControl::CPersistencePart::Save(IPropertyBag* bag, BOOL clearDirty, BOOL)
{
    if (!bag)
        return E_POINTER;
    return ComCall([&] { Exchange(CBagPropExchange(*bag, CArchive::Mode::Store), clearDirty); });
}

STDMETHODIMP COleControl::CPersistencePart::Load(IStorage* storage)
{
    if (!storage)
        return E_POINTER;
    return ComCall([&] {
        std::optional<COleStreamFile> file = COleStreamFile::OpenStream(*storage, kContentsStream);
        if (!file)
            return STG_E_FILENOTFOUND;
        CArchive archive(*file, CArchive::Mode::Load);
        Exchange(CArchivePropExchange(archive), true);
        return S_OK;
    });
}

STDMETHODIMP COleControl::CPersistencePart::Save(IStorage* storage, BOOL sameAsLoad)
{
    if (!storage)
        return E_POINTER;
    return ComCall([&] {
        COleStreamFile file = COleStreamFile::CreateStream(*storage, kContentsStream);
        CArchive archive(file, CArchive::Mode::Store);
        Exchange(CArchivePropExchange(archive), sameAsLoad);
    });
}
