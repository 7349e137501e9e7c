#pragma once

#include "framework/core/Geometry.h"
#include "framework/core/String.h"

// A copy of a dialog template, plain or extended, in the module's resource language.
class CDialogTemplate
{
public:
    explicit CDialogTemplate(UINT id);

    // The other functions need a valid template.
    bool IsValid() const { return !m_words.empty(); }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

    DWORD GetStyle() const;
    void ModifyStyle(DWORD remove, DWORD add);
    void ModifyStyleEx(DWORD remove, DWORD add);
    // In dialog units.
    CRect GetRect() const;
    CString GetCaption() const;

private:
    struct Layout;

    const Layout& GetLayout() const;
    void ModifyField(size_t offset, DWORD remove, DWORD add);

    std::vector<WORD> m_words;
};
