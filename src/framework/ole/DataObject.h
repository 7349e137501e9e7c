#pragma once

#include "framework/core/ComPtr.h"

// Tells which formats a data object offers.
class COleDataObject
{
public:
    explicit COleDataObject(IDataObject* data) : m_data(data) {}
    // Offers nothing when the clipboard cannot be had.
    static COleDataObject FromClipboard();

    IDataObject* Get() const { return m_data.Get(); }
    // Whether an embedded object or a picture of one could be made from the data.
    bool CanCreateObject() const;

private:
    CComPtr<IDataObject> m_data;
};

// The media in which a clipboard format travels.
DWORD GetMediaOfFormat(UINT format);
