#include "editsvc/clipboard/FragmentBinder.h"

#include "document/TavoWordDoc.h"
#include "editsvc/TextSplicing.h"
#include "editsvc/clipboard/ClipboardData.h"
#include "imaging/store/PictureStore.h"
#include "model/field/Bookmark.h"
#include "model/field/FieldList.h"
#include "model/frame/FrameList.h"
#include "model/frame/PictureFrame.h"
#include "model/text/LineList.h"
#include "tables/Table.h"
#include "tables/TableEditor.h"

CFragmentBinder::CFragmentBinder(CTavoWordDoc& doc, CClipboardData& fragment)
    : m_doc(doc), m_fragment(fragment), m_fields(fragment), m_unboundFrames(IndexAnchoredFrames(fragment))
{
    if (fragment.HasTables() && fragment.sourceStamp != doc.GetSerialNumber())
        m_formats.emplace(doc, fragment);
    if (fragment.bookmarks)
    {
        for (const std::unique_ptr<CBookmark>& bookmark : *fragment.bookmarks)
            m_bookmarkNames.try_emplace(bookmark->id, bookmark->name);
    }
}

void CFragmentBinder::BindText(CLineList& lines)
{
    const bool isNoteText = &lines == m_fragment.footnotes.get() || &lines == m_fragment.endnotes.get();
    BindLines(lines, {.page = lines.GetFrame() ? lines.GetFrame()->GetPage() : nullptr,
                      .keepsNotes = m_fragment.pasteIntoBody && !isNoteText});
}

void CFragmentBinder::BindFrames(CFrameList& frames)
{
    for (CFrame& frame : frames)
        BindFrame(frame);
}

void CFragmentBinder::Withdraw()
{
    for (CFrame* frame : std::exchange(m_addedFrames, {}))
    {
        if (CFrame::IsLive(frame))
            CFrameList::RemoveAndDelete(*frame);
    }
    for (const int id : std::exchange(m_addedFields, {}))
        m_doc.GetFields().Detach(id);
    for (const int id : std::exchange(m_addedBookmarks, {}))
        m_doc.GetBookmarks().Detach(id);
    for (const int id : std::exchange(m_usedPictures, {}))
        m_doc.GetPictures().Release(id, PictureUse::Document);
}

void CFragmentBinder::BindLines(CLineList& lines, TextWalk walk)
{
    for (CLine *line = lines.GetHead(), *next = nullptr; line; line = next)
    {
        next = line->GetNext();
        if (m_formats)
            m_formats->Map(*line);
        FilterCells(*line, [&](CCharCell& cell) { return BindCell(cell, walk); });
    }
}

// False when the cell is to go.
bool CFragmentBinder::BindCell(CCharCell& cell, TextWalk& walk)
{
    switch (cell.GetKind(m_doc.GetCharFormats()))
    {
    case CellKind::Bookmark: return BindBookmarkMarker(cell);
    case CellKind::Anchor: BindAnchor(cell, walk.page); break;
    case CellKind::Field: BindFieldCell(cell, walk.openFields); break;
    case CellKind::NoteMark: BindNoteMark(cell, walk.keepsNotes); break;
    default: break;
    }
    return true;
}

void CFragmentBinder::BindAnchor(CCharCell& anchor, CPage* page)
{
    const auto claimed = m_unboundFrames.extract(anchor.code);
    if (!claimed)
        return MakeSpace(m_doc, anchor);

    // Under its old id it must not be in the document, where that id may name another frame.
    std::unique_ptr<CFrame> frame = claimed.mapped()->Unlink();
    SetOwnPage(*frame, page);
    BindFrame(*frame);
    anchor.code = ToAnchorId(frame->GetId());
    m_addedFrames.push_back(m_doc.GetActiveFloatingFrames().AddTail(std::move(frame)));
}

bool CFragmentBinder::BindBookmarkMarker(CCharCell& marker)
{
    if (marker.GetFlags(m_doc.GetCharFormats()).Has(CellFlag::BookmarkStart))
    {
        const auto name = m_bookmarkNames.extract(marker.code);
        if (!name || m_doc.GetBookmarks().FindByName(name.mapped()))
            return false;
        const int id = m_doc.GetBookmarks().Add(name.mapped()).id;
        m_addedBookmarks.push_back(id);
        m_openBookmarks[marker.code] = id;
        marker.code = static_cast<wchar_t>(id);
        return true;
    }
    const auto opened = m_openBookmarks.extract(marker.code);
    if (opened)
        marker.code = static_cast<wchar_t>(opened.mapped());
    return !opened.empty();
}

void CFragmentBinder::BindFieldCell(CCharCell& cell, IdMap& openFields)
{
    const CellFlags flags = cell.GetFlags(m_doc.GetCharFormats());
    if (flags.Has(CellFlag::FieldStart))
    {
        const auto field = m_fields.inText.find(cell.code);
        if (field == m_fields.inText.end())
            return MakeSpace(m_doc, cell);
        const int id = AddField(field->second->Clone());
        openFields[cell.code] = id;
        cell.code = static_cast<wchar_t>(id);
    }
    else if (flags.Has(CellFlag::FieldEnd))
    {
        const auto opened = openFields.extract(cell.code);
        if (!opened)
            return MakeSpace(m_doc, cell);
        cell.code = static_cast<wchar_t>(opened.mapped());
    }
    else if (openFields.empty())
    {
        cell.SetKindAndFlags(m_doc.GetCharFormats(), CellKind::Character, {});
    }
}

// A reference whose text does not come along is left as a mere number.
void CFragmentBinder::BindNoteMark(CCharCell& mark, bool keepsNotes) const
{
    CCharFormatTable& formats = m_doc.GetCharFormats();
    const CellFlags flags = mark.GetFlags(formats);
    if (flags.Has(CellFlag::FootnoteRef) && !(keepsNotes && m_fragment.footnotes))
        mark.SetKindAndFlags(formats, CellKind::NoteMark, CellFlag::FootnoteNumber);
    else if (flags.Has(CellFlag::EndnoteRef) && !(keepsNotes && m_fragment.endnotes))
        mark.SetKindAndFlags(formats, CellKind::NoteMark, CellFlag::EndnoteNumber);
}

void CFragmentBinder::BindFrame(CFrame& frame)
{
    const auto link = m_fields.onFrames.find(frame.GetId());
    if (!m_fragment.isMove)
        frame.SetId(m_doc.NewFrameId());
    if (frame.HasFlag(FrameFlag::Hyperlink) && link != m_fields.onFrames.end())
    {
        auto copy = std::make_unique<CFieldHyper>(*link->second);
        copy->SetFrameId(frame.GetId());
        AddField(std::move(copy));
    }
    else
    {
        frame.ClearFlag(FrameFlag::Hyperlink);
    }

    if (CPictureFrame* picture = frame.AsPicture())
        BindPicture(*picture);
    if (CFrameList* members = frame.GetMembers())
        BindFrames(*members);
    else if (CLineList* lines = frame.GetLines())
        BindLines(*lines, {.page = frame.GetPage()});
    else if (CTable* table = frame.GetTable())
        BindTable(*table);
}

// The parts of one table share their new id, and the pieces of one cell their new key.
void CFragmentBinder::BindTable(CTable& table)
{
    const auto [id, isNew] = m_tableIds.try_emplace(table.GetId());
    if (isNew)
        id->second = m_doc.GetTableEditor().NewTableId();
    table.SetId(id->second);

    for (CTableCell& cell : table.Cells())
    {
        CFrame& frame = cell.GetFrame();
        const int oldKey = cell.GetPieceKey();
        frame.SetId(m_doc.NewFrameId());
        if (cell.IsSplit())
        {
            const auto [key, isFirstPiece] = m_pieceKeys.try_emplace(oldKey, frame.GetId());
            frame.SetLinkedId(key->second);
            if (isFirstPiece)
                cell.SetSplitState(cell.IsContinued() ? SplitState::First : SplitState::Whole);
        }
        if (CPictureFrame* picture = frame.AsPicture())
            BindPicture(*picture);
        if (CLineList* lines = frame.GetLines())
            BindLines(*lines, {.page = frame.GetPage()});
    }
}

void CFragmentBinder::BindPicture(CPictureFrame& frame)
{
    frame.SetCachedPictureId(0);
    if (!m_fragment.isMove)
        frame.SetPictureId(ImportPicture(frame.GetPictureId()));
    if (CPictureEntry* entry = m_doc.GetPictures().FindById(frame.GetPictureId()))
    {
        entry->AddUse(PictureUse::Document);
        m_usedPictures.push_back(entry->GetId());
    }
}

// The id in the document's store, where a new entry starts without uses; 0 for a picture that the fragment lacks.
int CFragmentBinder::ImportPicture(int id)
{
    const CPictureEntry* entry = m_fragment.pictures ? m_fragment.pictures->FindById(id) : nullptr;
    if (!entry)
        return 0;
    int& imported = m_pictureIds[id];
    if (imported == 0)
        imported = m_doc.GetPictures().FindSameAs(*entry);
    if (imported == 0)
        imported = m_doc.GetPictures().AddEntry(entry->CloneUnused());
    return imported;
}

int CFragmentBinder::AddField(std::unique_ptr<CField> field)
{
    CFieldList& fields = m_doc.GetFields();
    fields.MakeNameUnique(*field);
    return m_addedFields.emplace_back(fields.Add(std::move(field)));
}
