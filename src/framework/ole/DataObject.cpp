#include "framework/ole/DataObject.h"

COleDataObject COleDataObject::FromClipboard()
{
    CComPtr<IDataObject> data;
    OleGetClipboard(data.Receive());
    return COleDataObject(data.Get());
}

bool COleDataObject::CanCreateObject() const
{
    if (!m_data)
        return false;
    const HRESULT answer = OleQueryCreateFromData(m_data.Get());
    return SUCCEEDED(answer) && answer != S_FALSE;
}

DWORD GetMediaOfFormat(UINT format)
{
    switch (format)
    {
    case CF_BITMAP:
    case CF_PALETTE: return TYMED_GDI;
    case CF_METAFILEPICT: return TYMED_MFPICT;
    case CF_ENHMETAFILE: return TYMED_ENHMF;
    default: return TYMED_HGLOBAL | TYMED_ISTREAM;
    }
}
