#include "layout/frames/Cloning.h"

#include "document/FrameWalks.h"
#include "document/TavoWordDoc.h"
#include "drawing/figure/DrawFigure.h"
#include "drawing/shape/Shape.h"
#include "editsvc/clipboard/ClipboardData.h"
#include "html/forms/HtmlExtendTag.h"
#include "imaging/store/PictureStore.h"
#include "model/field/Bookmark.h"
#include "model/field/FieldList.h"
#include "model/frame/FrameList.h"
#include "model/frame/PictureFrame.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "model/text/ListNumberCells.h"
#include "tables/Table.h"
#include "tables/TableEditor.h"
#include "tables/TableFrames.h"

namespace
{
// The shape, and the content that refers to nothing outside the frame.
void CopyDrawing(CFrame& target, const CFrame& source)
{
    if (source.GetShape())
        target.SetShape(source.GetShape()->CloneShape(source.GetRect()));
    if (source.GetFigure())
        target.SetFigure(source.GetFigure()->Clone());
    else if (source.GetHtmlTag())
        target.SetHtmlTag(source.GetHtmlTag()->Clone());
}

bool MayHoldReferences(const CLine& line)
{
    return !line.IsPlaced() ||
           line.HasFlag(LineFlag::NeedsLayout | LineFlag::HasAnchors | LineFlag::HasBookmarks | LineFlag::HasFields);
}

// One cloning of a frame or a text with all that is anchored in it.
class CCloner
{
public:
    CCloner(CTavoWordDoc& doc, CClipboardData* fragment)
        : m_doc(doc), m_fragment(fragment), m_staysInDocument(!fragment || fragment->isMove)
    {
    }

    // Null for a frame that is anchored in itself, or twice.
    std::unique_ptr<CFrame> Clone(const CFrame& frame)
    {
        const CFirstVisit visit(m_visits, frame);
        if (!visit)
            return nullptr;
        std::unique_ptr<CFrame> copy = frame.Clone();
        if (m_staysInDocument)
            RenewIdentity(*copy);
        CopyDrawing(*copy, frame);
        CollectHyperlink(frame, *copy);
        CloneContent(frame, *copy);
        if (CPictureFrame* picture = copy->AsPicture(); picture && !m_staysInDocument)
            CollectPicture(*picture);
        return copy;
    }

    std::unique_ptr<CFrameList> Clone(const CFrameList& frames)
    {
        auto copies = std::make_unique<CFrameList>();
        for (const CFrame& frame : frames)
        {
            if (std::unique_ptr<CFrame> copy = Clone(frame))
                copies->AddTail(std::move(copy));
        }
        return copies;
    }

    std::unique_ptr<CLineList> Clone(const CLineList& lines)
    {
        std::unique_ptr<CLineList> copies = CopyLineList(lines);
        for (CLine& line : *copies)
        {
            const CCharCell* first = line.GetCellAt(CountLeadingMarkers(line));
            if (!m_staysInDocument && first && first->IsListNumber())
                m_fragment->needsListDefs = true;
            if (MayHoldReferences(line))
                RebindCells(line);
        }
        return copies;
    }

private:
    void RenewIdentity(CFrame& copy)
    {
        const int oldId = copy.GetId();
        copy.SetId(m_doc.NewFrameId());
        m_newFrameIds[oldId] = copy.GetId();
        if (const auto firstPiece = m_newFrameIds.find(copy.GetLinkedId());
            copy.IsTableCell() && firstPiece != m_newFrameIds.end())
            copy.SetLinkedId(firstPiece->second);
    }

    void CollectHyperlink(const CFrame& frame, const CFrame& copy) const
    {
        const int fieldId = m_fragment && m_fragment->fields ? frame.GetHyperlinkId() : 0;
        const CFieldHyper* link = fieldId != 0 ? m_doc.GetFields().FindHyperlink(fieldId) : nullptr;
        if (!link || m_fragment->fields->FindById(fieldId))
            return;
        auto linkCopy = std::make_unique<CFieldHyper>(*link);
        linkCopy->SetFrameId(copy.GetId());
        m_fragment->fields->AddKeepingId(std::move(linkCopy));
    }

    void CloneContent(const CFrame& frame, CFrame& copy)
    {
        if (frame.GetMembers())
        {
            copy.SetMembers(Clone(*frame.GetMembers()));
        }
        else if (frame.GetLines())
        {
            copy.SetLines(Clone(*frame.GetLines()));
            if (m_staysInDocument)
                StripBookmarkMarkers(copy);
        }
        else if (const CTable* table = frame.GetTable())
        {
            copy.SetTable(CloneTable(*table, GetTableId(*table), [this](const CFrame& cell) { return Clone(cell); }));
        }
    }

    // A second table in the document needs an id of its own, which its parts share.
    int GetTableId(const CTable& table)
    {
        if (m_fragment)
            return table.GetId();
        const auto [entry, isNew] = m_newTableIds.try_emplace(table.GetId());
        if (isNew)
            entry->second = m_doc.GetTableEditor().NewTableId();
        return entry->second;
    }

    void CollectPicture(CPictureFrame& copy) const
    {
        copy.SetCachedPictureId(0);
        const CPictureEntry* entry = m_doc.GetPictures().FindById(copy.GetPictureId());
        if (entry && m_fragment->pictures)
            copy.SetPictureId(m_fragment->pictures->AddEntry(entry->Clone()));
    }

    void RebindCells(CLine& line)
    {
        for (int index = 0; index < line.GetCellCount(); ++index)
        {
            CCharCell& cell = line.GetCells()[index];
            if (cell.IsAnchor())
                CloneAnchoredFrame(line, index);
            else if (cell.IsFieldStart() || cell.IsFieldEnd())
                RebindFieldMarker(cell);
            else if (cell.IsBookmarkMarker() && !CollectBookmark(cell))
                line.RemoveZeroWidthCell(index--);
        }
    }

    void CloneAnchoredFrame(CLine& line, int index)
    {
        CCharCell& anchor = line.GetCells()[index];
        CFrameList* collected = m_fragment ? m_fragment->anchoredFrames.get() : nullptr;
        CFrameList& frames = collected ? *collected : m_doc.GetActiveFloatingFrames();
        CFrame* const before = frames.GetTail();
        const CFrame* frame = anchor.GetObjectFrame(m_doc);
        std::unique_ptr<CFrame> copy = frame ? Clone(*frame) : nullptr;
        if (!copy)
        {
            anchor = MakeCharCell(kSpaceCode, anchor.formatIndex, CellKind::Character);
            return line.MarkForLayout();
        }
        anchor.code = ToAnchorId(copy->GetId());
        copy->SetAnchor(&line, index);
        // In front of the frames that its own text has brought along.
        if (before)
            frames.InsertAfter(before, std::move(copy));
        else
            frames.AddHead(std::move(copy));
    }

    void RebindFieldMarker(CCharCell& marker)
    {
        CFieldList& fields = m_doc.GetFields();
        const CField* field = marker.IsFieldStart() ? fields.FindById(marker.code) : nullptr;
        if (m_fragment && m_fragment->fields)
        {
            if (field && !m_fragment->fields->FindById(marker.code))
                m_fragment->fields->AddKeepingId(field->Clone());
            return;
        }
        if (field)
        {
            std::unique_ptr<CField> copy = field->Clone();
            copy->SetId(fields.GetMaxId() + 1);
            fields.MakeNameUnique(*copy);
            m_newFieldIds[marker.code] = fields.Add(std::move(copy));
        }
        // Any marker of a renewed field follows it, whatever other flags it carries: an end marker also has bits for
        // its kind and state, and one matched on its end bit alone would be left pointing at the old field.
        if (const auto renewed = m_newFieldIds.find(marker.code); renewed != m_newFieldIds.end())
            marker.code = static_cast<wchar_t>(renewed->second);
    }

    // False for an end marker whose start was not copied.
    bool CollectBookmark(const CCharCell& marker)
    {
        if (m_staysInDocument || !m_fragment->bookmarks)
            return true;
        if (marker.GetFlags().Has(CellFlag::BookmarkStart))
        {
            m_openBookmarks.insert(marker.code);
            return true;
        }
        const CBookmark* bookmark = m_doc.GetBookmarks().FindById(marker.code);
        if (m_openBookmarks.erase(marker.code) == 0 || !bookmark)
            return false;
        m_fragment->bookmarks->Append(std::make_unique<CBookmark>(CBookmark{bookmark->id, bookmark->name, {}, {}}));
        return true;
    }

    CTavoWordDoc& m_doc;
    CClipboardData* m_fragment;
    bool m_staysInDocument;
    FrameVisits m_visits;
    std::set<int> m_openBookmarks;
    // By the ids of the sources.
    std::unordered_map<int, int> m_newFrameIds;
    std::unordered_map<int, int> m_newTableIds;
    std::unordered_map<int, int> m_newFieldIds;
};
} // namespace

std::unique_ptr<CFrame> CloneFrame(CTavoWordDoc& doc, const CFrame& frame, CClipboardData* fragment)
{
    return CCloner(doc, fragment).Clone(frame);
}

std::unique_ptr<CFrameList> CloneFrameList(CTavoWordDoc& doc, const CFrameList& frames, CClipboardData* fragment)
{
    return CCloner(doc, fragment).Clone(frames);
}

std::unique_ptr<CLineList> CloneLineList(CTavoWordDoc& doc, const CLineList& lines, CClipboardData* fragment)
{
    return CCloner(doc, fragment).Clone(lines);
}

std::unique_ptr<CFrame> CloneObjectCopy(const CFrame& frame)
{
    std::unique_ptr<CFrame> copy = frame.Clone();
    CopyFrameInto(*copy, frame);
    return copy;
}

void CopyFrameInto(CFrame& target, const CFrame& source)
{
    target.SetName(source.GetName());
    CopyDrawing(target, source);
    if (source.GetMembers())
        target.SetMembers(CopyFrameList(*source.GetMembers()));
    else if (source.HasTextLines())
        target.SetLines(source.GetLines() ? CopyLineList(*source.GetLines()) : nullptr);
    else if (source.GetTable())
        CopyTableContent(target, source);
}

std::unique_ptr<CFrameList> CopyFrameList(const CFrameList& frames)
{
    auto copies = std::make_unique<CFrameList>();
    for (const CFrame& frame : frames)
        copies->AddTail(CloneObjectCopy(frame));
    return copies;
}

std::unique_ptr<CLineList> CopyLineList(const CLineList& lines)
{
    auto copies = std::make_unique<CLineList>();
    for (const CLine& line : lines)
        copies->AddTail(std::make_unique<CLine>(line));
    return copies;
}
