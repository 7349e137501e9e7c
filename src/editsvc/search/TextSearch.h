#pragma once

#include "framework/core/String.h"
#include "model/text/TextRange.h"

class CCaret;
class CDlgFindReplace;
class CLine;
class CTavoWordDoc;
class CWindow;

enum class FindDirection
{
    Up,
    Down,
    All, // down; the dialog then starts once more at the top
};

struct SearchOptions
{
    bool wholeWord = false;
    bool matchCase = false;
    FindDirection direction = FindDirection::Down;
};

enum class FindMode
{
    Find,
    Replace,
};

// Find and replace in one document. The texts and options stay between uses.
class CTextSearch
{
public:
    static constexpr int kMaxTextLength = 259;

    explicit CTextSearch(CTavoWordDoc& doc);
    ~CTextSearch();

    // A longer text is cut to kMaxTextLength.
    void SetFindText(std::wstring_view text);
    void SetReplaceText(std::wstring_view text);
    const CString& GetFindText() const { return m_findText; }
    const CString& GetReplaceText() const { return m_replaceText; }
    bool HasFindText() const { return !m_findText.IsEmpty(); }
    const SearchOptions& GetOptions() const { return m_options; }
    void SetOptions(const SearchOptions& options) { m_options = options; }

    // The search goes on from the caret. A selection becomes the find text when there is none yet, and it is the
    // pending match when it reads as the find text.
    void InitRange(const CCaret& caret);
    // Makes the next match in the search direction the pending one.
    bool FindNext();
    // Replaces the pending match; false without one.
    bool ReplaceCurrent();
    // Replaces every match of the document and gives their number.
    int ReplaceAll();
    // Selects the pending match and scrolls to it.
    void ShowMatch();
    // The Find Next command: selects the next match after the caret, or says that there is none.
    void FindNextAtCaret(CCaret& caret);
    // The same for the sheet, where FindDirection::All goes on once at the top.
    bool SelectNextMatch();
    // Opens the modeless Find/Replace sheet, or brings it to the front.
    void ShowDialog(CWindow parent, FindMode mode);

    CTavoWordDoc& GetDocument() const { return m_doc; }

private:
    bool MatchCell(const CCharCell& cell, int index) const;
    // The first offset from `offset` on, within the line, where a forward match may begin.
    int SkipCellsThatStartNoMatch(const CLine& line, int offset) const;
    // The match that begins at `anchor`, or with `forward` off ends there.
    std::optional<CTextRange> MatchAt(const CTextPos& anchor, bool forward) const;
    bool Scan(CTextPos from, bool forward);
    // For a valid pending match.
    bool CanReplaceMatch() const;

    CTavoWordDoc& m_doc;
    CString m_findText;
    CString m_replaceText;
    SearchOptions m_options;
    CTextRange m_range; // the pending match, or where the next search starts
    bool m_matchPending = false;
    std::unique_ptr<CDlgFindReplace> m_sheet;
    // No flag stops a search half way: it runs on the thread that would have to set one, and nothing does, so every
    // search and Replace All runs to its end.
};
