#pragma once

#include "layout/notes/NoteKind.h"
#include "model/field/Bookmark.h"
#include "model/page/SeparatorLine.h"
#include "model/util/NumberText.h"

enum class NotePosition : std::uint8_t
{
    Continuous = 0, // footnotes
    RestartEachPage = 1,
    EndOfDocument = 0, // endnotes
    NewPage = 1,
};

// How the footnotes, or the endnotes, are numbered and set off from the text. Lengths are twips.
struct CNoteOptions
{
    NumberingStyle numberFormat = NumberingStyle::Decimal;
    bool superscript = false;
    int startNumber = 1;
    int noteCount = 0; // kept by the renumbering
    NotePosition position = NotePosition::Continuous;
    int bodyDistance = 0; // between the text and the separator
    bool useSeparator = true;
    bool followColumnWidth = false; // the separator spans the column instead of its length
    int separatorLength = kDefaultSeparatorLength;
    int lineDistance = 0; // between the separator and the notes
    CString frontCharacter;
    CString backCharacter = L")";
    CSeparatorLine separator;

    void Reset() { *this = {}; }
    void SerializeRecord(CRecordArchive& archive);
};

// The note options of a document, and its bookmarks.
class CNoteSettings
{
public:
    CNoteSettings() { Reset(); }

    CNoteOptions& GetFootnotes() { return m_footnotes; }
    const CNoteOptions& GetFootnotes() const { return m_footnotes; }
    CNoteOptions& GetEndnotes() { return m_endnotes; }
    const CNoteOptions& GetEndnotes() const { return m_endnotes; }
    CNoteOptions& GetOptions(NoteKind kind) { return kind == NoteKind::Footnote ? m_footnotes : m_endnotes; }
    CBookmarkList& GetBookmarks() { return m_bookmarks; }
    const CBookmarkList& GetBookmarks() const { return m_bookmarks; }
    // The highest note that pagination lets follow its reference onto a page just now.
    int GetPlacedNoteLimit() const { return m_placedNoteLimit; }
    void SetPlacedNoteLimit(int number) { m_placedNoteLimit = number; }

    void Reset();
    // Copies the options and takes the bookmarks away from the other.
    void CopyFrom(CNoteSettings& other);
    void Serialize(CRecordArchive& archive);

private:
    CNoteOptions m_footnotes;
    CNoteOptions m_endnotes;
    CBookmarkList m_bookmarks;
    int m_placedNoteLimit = 0;
};

// What the Go To dialog looks for. The values are the cell flags of the marks.
enum class NoteTarget
{
    FootnoteRef = 1,
    FootnoteText = 2,
    EndnoteRef = 4,
    EndnoteText = 8,
};

// From the caret, or from the current page when there is none.
std::optional<CTextPos> FindPreviousNoteTarget(CCmdEngine& engine, NoteTarget target);
std::optional<CTextPos> FindNextNoteTarget(CCmdEngine& engine, NoteTarget target);
