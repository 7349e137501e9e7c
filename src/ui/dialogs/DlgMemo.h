#pragma once

#include "framework/window/Dialog.h"
#include "ui/dialogs/MemoList.h"

// Adds a note to a memo, or changes the last note when it is the same writer's.
class CDlgMemo : public CDialog
{
public:
    explicit CDlgMemo(CWindow parent);

    // An empty writer is shown as nameless; an empty text starts a new memo.
    void SetWriterAndMemo(const CString& writer, const CString& memoText);
    // After OK.
    CString ToXml() const { return m_memos.ToXml(); }

private:
    CString m_writer;
    bool m_writerNamed = false;
    bool m_editsLast = false;
    CMemoList m_memos;
};
