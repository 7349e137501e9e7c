#include "ui/dialogs/DlgMemo.h"

#include "framework/core/Module.h"
#include "resources/ids/DialogIds.h"

namespace
{
constexpr int kCaretAtEnd = 1000; // the caret goes here, which is the end of shorter texts
} // namespace

CString FormatMemoTime(const SYSTEMTIME& time)
{
    return CString::Formatted(L"%4d-%02d-%02d  %02d:%02d:%02d", int(time.wYear), int(time.wMonth), int(time.wDay),
                              int(time.wHour), int(time.wMinute), int(time.wSecond));
}

CDlgMemo::CDlgMemo(CWindow parent) : CDialog(IDD_MEMO, parent) {}

void CDlgMemo::SetWriterAndMemo(const CString& writer, const CString& memoText)
{
    m_writerNamed = !writer.IsEmpty();
    m_writer = m_writerNamed ? writer : LoadText(IDS_MEMO_NAMELESS);
    m_hasMemoText = !memoText.IsEmpty();
    m_memos = CMemoList::ParseMemos(memoText);
}

bool CDlgMemo::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(LoadText(m_hasMemoText ? IDS_MEMO_EDIT_TITLE : IDS_MEMO_INSERT_TITLE));
    SetDlgItemText(IDC_MEMO_WRITER, m_writer);

    const std::vector<MemoNote>& notes = m_memos.GetNotes();
    m_editsLast = !notes.empty() && m_writerNamed && notes.back().writer == m_writer;
    if (m_editsLast)
        SetDlgItemText(IDC_MEMO_TEXT, notes.back().content);

    CenterWindow();
    const CWindow edit = GetDlgItem(IDC_MEMO_TEXT);
    edit.SetFocus();
    edit.SendMessage(EM_SETSEL, kCaretAtEnd, kCaretAtEnd);
    return false;
}

void CDlgMemo::OnOK()
{
    const CString text = GetDlgItemText(IDC_MEMO_TEXT);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    std::vector<MemoNote>& notes = m_memos.GetNotes();
    if (m_editsLast && !notes.empty())
    {
        if (text.IsEmpty())
            notes.pop_back();
        else
            notes.back().content = text;
    }
    else if (!text.IsEmpty())
    {
        notes.push_back({m_writer, FormatMemoTime(now), text});
    }
    EndDialog(IDOK);
}
