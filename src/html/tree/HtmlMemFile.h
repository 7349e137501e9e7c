#pragma once

#include "framework/core/String.h"

// The text that the HTML writer produces.
class CHtmlMemFile
{
public:
    void WriteString(std::wstring_view text) { m_text += text; }
    const CString& GetText() const { return m_text; }

private:
    CString m_text;
};
