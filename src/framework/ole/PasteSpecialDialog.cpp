#include "framework/ole/PasteSpecialDialog.h"

#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "framework/ole/DataObject.h"
#include "framework/window/WinApp.h"

#include <oledlg.h>

void COlePasteSpecialDialog::AddFormat(UINT format, UINT stringId)
{
    std::vector<CString> lines = Split(LoadText(stringId), L'\n');
    lines.resize(2);
    m_entries.push_back({format, lines.front(), lines.back()});
}

std::optional<UINT> COlePasteSpecialDialog::DoModal()
{
    const COleDataObject clipboard = COleDataObject::FromClipboard();
    if (!clipboard.Get())
        return std::nullopt;
    std::vector<OLEUIPASTEENTRYW> entries;
    for (const Entry& entry : m_entries)
    {
        const FORMATETC format{static_cast<CLIPFORMAT>(entry.format), nullptr, DVASPECT_CONTENT, -1,
                               GetMediaOfFormat(entry.format)};
        entries.push_back({format, entry.name.c_str(), entry.result.c_str(), OLEUIPASTE_PASTEONLY});
    }

    const CModalScope modal(m_parent);
    OLEUIPASTESPECIALW dialog{.cbStruct = sizeof dialog, .dwFlags = PSF_SELECTPASTE, .hWndOwner = modal.GetOwner()};
    dialog.lpSrcDataObj = clipboard.Get();
    dialog.arrPasteEntries = entries.data();
    dialog.cPasteEntries = CountOf(entries);
    if (OleUIPasteSpecialW(&dialog) != OLEUI_OK || !IsValidIndex(m_entries, dialog.nSelectedIndex))
        return std::nullopt;
    return m_entries[dialog.nSelectedIndex].format;
}
