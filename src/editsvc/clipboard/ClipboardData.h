#pragma once

#include "framework/core/Handle.h"
#include "framework/core/String.h"

class CBookmarkList;
class CCharFormatTable;
class CFieldList;
class CFontTable;
class CFragmentBinder;
class CFrame;
class CFrameList;
class CLine;
class CLineList;
class CListDefArray;
class CPageArray;
class CParaFormatTable;
class CPictureStore;
class CRecordArchive;
class CStyleSheet;
class CTavoWordDoc;
struct CCharCell;

enum class FragmentKind
{
    None = 0,
    Frames = 1, // selected objects
    Text = 2,
    ColumnText = 3, // a rectangular block of text
    Object = 4,     // one inline object that is being dragged
    Table = 5,      // selected cells, as a table of their own
};

enum class TextEncoding
{
    Ansi,
    Unicode,
};

// A detached piece of a document: what Copy puts on the clipboard, a drag carries and a section is exported as.
//
// A builder sets the kind and the source stamp, fills the parts, runs AdoptCopiedLines on each list of lines, then
// DropEmptyParts, and (unless it is a move fragment) CopyDocumentTables. A paste works on a fragment of its own, read
// with Serialize or made with CopyFrom, because RemapToDocument and RemapFrames change it.
class CClipboardData
{
public:
    static constexpr int kForeignStamp = -1;

    CClipboardData();
    CClipboardData(const CClipboardData&) = delete;
    CClipboardData& operator=(const CClipboardData&) = delete;
    ~CClipboardData();

    bool IsText() const { return kind == FragmentKind::Text || kind == FragmentKind::ColumnText; }
    bool HasTables() const { return paraFormats && charFormats && styles && fonts; }

    // ---- Building

    // Creates the parts that copied text and frames refer to: anchored frames, fields, bookmarks and pictures.
    void CreateReferenceParts();
    // Copies into the fragment what freshly copied lines refer to. With `footnotes` or `endnotes` present, the texts of
    // the referenced notes are copied there and the notes are numbered from 1.
    void AdoptCopiedLines(CTavoWordDoc& doc, CLineList& copiedLines);
    // Deletes the note lists, anchored frames, fields, bookmarks and pictures when they received nothing.
    void DropEmptyParts();
    void CopyDocumentTables(const CTavoWordDoc& doc);

    // ---- Carrying

    // Reading gives a foreign fragment in which every index and anchor is known to be sound. Damaged data throws
    // CArchiveException and leaves the fragment empty.
    void Serialize(CRecordArchive& archive);
    // Makes this a working copy of `source`. The parts that a paste only reads are shared.
    void CopyFrom(const CClipboardData& source);
    // Rebuilds the 3-D models of the autoshapes, which are not copied.
    void RefreshShapes();

    // ---- Pasting

    // Binds one of the fragment's line lists, and the frames anchored in it, to `doc`: formats, styles, lists, fields,
    // bookmarks, pictures and ids become the document's. Anchored frames move into the document's frame list as their
    // anchors are met; those that no anchor names stay behind and die with the fragment. The list must already have its
    // target frame as owner. False, with nothing done, when the fragment lacks its tables.
    bool RemapToDocument(CTavoWordDoc& doc, CLineList& fragmentLines);
    // The same for a list of frames, which stay in that list. They must already be on their page.
    bool RemapFrames(CTavoWordDoc& doc, CFrameList& fragmentFrames);

    // ---- Rendering for other programs. Each gives a movable global block, or an empty handle.

    // "HTML Format"; `doc` is the document that the fragment was copied from.
    CGlobalMemory RenderHtml(CTavoWordDoc& doc) const;
    CGlobalMemory RenderText(TextEncoding encoding) const;
    CGlobalMemory RenderTableText(TextEncoding encoding) const;
    // The text of a text or table fragment, with CR LF line ends.
    CString GetPlainText() const;
    // A character, or text inside a field, by the fragment's own formats.
    bool IsTextCell(const CCharCell& cell) const;

    FragmentKind kind = FragmentKind::None;
    int sourceStamp = 0;        // of the document that it was copied from; indexes are rebound for any other
    bool isMove = false;        // dragged inside one document: it has no tables, and its frames have their new ids
    bool pasteIntoBody = false; // set before remapping; elsewhere note references become plain numbers
    bool needsListDefs = false; // a copied line begins with a bullet or number

    // The parts; each is null when absent.
    std::shared_ptr<CParaFormatTable> paraFormats;
    std::shared_ptr<CCharFormatTable> charFormats;
    std::shared_ptr<CStyleSheet> styles;
    std::shared_ptr<CFontTable> fonts;
    std::unique_ptr<CLineList> lines;
    std::unique_ptr<CLineList> footnotes;
    std::unique_ptr<CLineList> endnotes;
    std::shared_ptr<CFieldList> fields;
    std::shared_ptr<CBookmarkList> bookmarks;
    std::unique_ptr<CFrameList> anchoredFrames; // of the anchor cells in the lines and in other frames
    std::unique_ptr<CFrameList> selectedFrames; // kinds Frames and Table
    std::unique_ptr<CPageArray> pages;
    std::shared_ptr<CListDefArray> listDefs;
    std::shared_ptr<CPictureStore> pictures;

private:
    void Store(CRecordArchive& archive);
    void Load(CRecordArchive& archive);
    void Clear();
    CFragmentBinder& GetBinder(CTavoWordDoc& doc);

    std::uint32_t m_presenceMask = 0;          // as last read or written; its unknown bits are carried along
    std::unique_ptr<CFragmentBinder> m_binder; // what the remapping has learnt so far
};

// The "HTML Format" text for a page that was exported to `path`; empty when the page has no body.
std::string WrapClipboardHtml(std::wstring_view page, const CString& path);

// Whether the cell, read by the formats of `doc`, ends a paragraph.
bool IsParagraphEndCell(const CTavoWordDoc& doc, const CCharCell& cell);

// After the lines `first` to `last` were inserted into the text: makes the lines of the two paragraphs at the seams
// share one paragraph format and style.
void SpreadParagraphFormat(CLine& first, CLine& last);
