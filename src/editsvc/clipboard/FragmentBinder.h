#pragma once

#include "editsvc/clipboard/FormatMapper.h"
#include "editsvc/clipboard/FragmentCells.h"
#include "framework/core/String.h"

class CFrameList;
class CPictureFrame;
class CTable;

// Makes the lines and frames of a fragment part of a document: their formats, ids, fields, bookmarks and pictures
// become the document's.
class CFragmentBinder
{
public:
    CFragmentBinder(CTavoWordDoc& doc, CClipboardData& fragment);

    void BindText(CLineList& lines);
    void BindFrames(CFrameList& frames);
    // Takes the frames, fields, bookmarks and picture uses out of the document again, for lines that were only shown
    // to it.
    void Withdraw();

private:
    // From the fragment's ids to the document's.
    using IdMap = std::unordered_map<int, int>;

    // The walk through one list of lines.
    struct TextWalk
    {
        CPage* page = nullptr;
        bool keepsNotes = false;
        IdMap openFields = {};
    };

    void BindLines(CLineList& lines, TextWalk walk);
    bool BindCell(CCharCell& cell, TextWalk& walk);
    void BindAnchor(CCharCell& anchor, CPage* page);
    bool BindBookmarkMarker(CCharCell& marker);
    void BindFieldCell(CCharCell& cell, IdMap& openFields);
    void BindNoteMark(CCharCell& mark, bool keepsNotes) const;
    void BindFrame(CFrame& frame);
    void BindTable(CTable& table);
    void BindPicture(CPictureFrame& frame);
    int ImportPicture(int id);
    int AddField(std::unique_ptr<CField> field);

    CTavoWordDoc& m_doc;
    CClipboardData& m_fragment;
    std::optional<CFormatMapper> m_formats; // only for a fragment of another document
    const FragmentFieldIndex m_fields;
    AnchoredFrameIndex m_unboundFrames;
    std::unordered_map<int, CString> m_bookmarkNames; // of those whose start marker is still to come
    IdMap m_openBookmarks;
    IdMap m_tableIds;
    IdMap m_pieceKeys;
    IdMap m_pictureIds;

    // What the document has received.
    std::vector<CFrame*> m_addedFrames;
    std::vector<int> m_addedFields;
    std::vector<int> m_addedBookmarks;
    std::vector<int> m_usedPictures;
};
