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
    const CMemoList& GetMemos() const { return m_memos; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CString m_writer;
    bool m_writerNamed = false;
    bool m_editsLast = false;
    bool m_hasMemoText = false;
    CMemoList m_memos;
};

// The local time as memos record it: "2026-12-28  09:05:00".
CString FormatMemoTime(const SYSTEMTIME& time);
