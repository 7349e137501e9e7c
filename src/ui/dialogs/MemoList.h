#pragma once

#include "framework/core/String.h"

// One note of a memo. Its texts are held as they are shown, without escapes.
struct MemoNote
{
    CString writer;
    CString time;
    CString content;
};

// The notes attached to one place of a document. A memo field stores them as XML; an older plain-text form is read too.
class CMemoList
{
public:
    // Reads either form.
    static CMemoList ParseMemos(std::wstring_view text);
    // The plain-text form of a stored memo.
    static CString XmlToText(std::wstring_view text) { return ParseMemos(text).ToText(); }

    CString ToXml() const;
    CString ToText() const;

    const std::vector<MemoNote>& GetNotes() const { return m_notes; }
    std::vector<MemoNote>& GetNotes() { return m_notes; }

private:
    std::vector<MemoNote> m_notes;
};
