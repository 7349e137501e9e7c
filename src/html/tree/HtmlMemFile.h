#pragma once

#include "framework/core/String.h"

// The text that the HTML writer produces.
class CHtmlMemFile
{
public:
    void WriteString(std::wstring_view text) { m_text += text; }
    // Text in the system's ANSI code page.
    void WriteAnsi(std::string_view text);
    const CString& GetText() const { return m_text; }

private:
    CString m_text;
};

// The writer's tags. Before a tag outside a paragraph a line break is written; a P start or end tag changes the depth
// of paragraphs that decides it.
CString StartTagText(int tag, const wchar_t* attributes, bool closing);
CString EndTagText(int tag);
void WriteStartTag(CHtmlMemFile& out, int tag, const wchar_t* attributes);
// "</" with the attributes, for the end tags of kept form tags.
void WriteClosingStartTag(CHtmlMemFile& out, int tag, const wchar_t* attributes);
void WriteEndTag(CHtmlMemFile& out, int tag);
