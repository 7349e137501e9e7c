// Building, copying and storing a fragment.

#include "editsvc/clipboard/ClipboardData.h"

#include "document/TavoWordDoc.h"
#include "drawing/shape/Shape.h"
#include "editsvc/clipboard/FragmentBinder.h"
#include "editsvc/clipboard/FragmentCells.h"
#include "editsvc/clipboard/FragmentCheck.h"
#include "editsvc/lists/ListDefArray.h"
#include "framework/core/ScopeGuard.h"
#include "imaging/store/PictureStore.h"
#include "layout/frames/Cloning.h"
#include "layout/notes/Notes.h"
#include "model/field/Bookmark.h"
#include "model/field/FieldList.h"
#include "model/format/FontTable.h"
#include "model/format/ParaFormat.h"
#include "model/format/StyleSheet.h"
#include "model/frame/FrameList.h"
#include "model/page/PageArray.h"
#include "model/record/RecordArchive.h"
#include "model/text/LineList.h"
#include "model/text/ListNumberCells.h"

namespace
{

// Calls `visit` with each part and its bit of the presence mask, in the order of their records.
template <class Visit>
void ForEachPart(CClipboardData& data, Visit visit)
{
    const auto visitAll = [&](auto&... parts) {
        std::uint32_t bit = 1;
        ((visit(parts, bit), bit <<= 1), ...);
    };
    visitAll(data.paraFormats, data.charFormats, data.styles, data.fonts, data.lines, data.footnotes, data.endnotes,
             data.fields, data.bookmarks, data.anchoredFrames, data.selectedFrames, data.pages, data.listDefs,
             data.pictures);
}

template <class Pointer>
void CreatePart(Pointer& part)
{
    part = std::make_unique<typename Pointer::element_type>();
}

template <class Part>
void SerializePart(Part& part, CRecordArchive& archive)
{
    part.Serialize(archive);
}

void SerializePart(CListDefArray& part, CRecordArchive& archive)
{
    part.SerializeRecord(archive);
}

template <class Pointer>
void DropIfEmpty(Pointer& part)
{
    if (part && part->IsEmpty())
        part.reset();
}

void RefreshShapesOf(const CFrameList* frames)
{
    if (!frames)
        return;
    for (CFrame& frame : *frames)
    {
        if (CShape* shape = frame.GetShape(); shape && frame.GetShapeType() > 0 && shape->Is3D())
            shape->Update3D(frame.GetRect());
        RefreshShapesOf(frame.GetMembers());
    }
}

// Brings into a fragment what one list of its lines refers to.
class CLineAdopter
{
public:
    CLineAdopter(CTavoWordDoc& doc, CClipboardData& fragment) : m_doc(doc), m_fragment(fragment) {}

    void Adopt(CLineList& lines)
    {
        m_isNoteText = &lines == m_fragment.footnotes.get() || &lines == m_fragment.endnotes.get();
        for (CLine *line = lines.GetHead(), *next = nullptr; line; line = next)
        {
            next = line->GetNext();
            NoteListNumber(*line);
            FilterCells(*line, [&](CCharCell& cell) { return AdoptCell(*line, cell); });
        }
    }

private:
    void NoteListNumber(const CLine& line)
    {
        const CCharCell* first = line.GetCellAt(CountLeadingMarkers(line));
        if (!m_fragment.isMove && first && first->IsListNumber())
            m_fragment.needsListDefs = true;
    }

    // False when the cell is to go.
    bool AdoptCell(const CLine& line, CCharCell& cell)
    {
        switch (cell.GetKind())
        {
        case CellKind::Bookmark: return AdoptBookmark(cell);
        case CellKind::Anchor: AdoptFrame(cell); break;
        case CellKind::NoteMark: AdoptNote(line, cell); break;
        case CellKind::Field: AdoptField(cell); break;
        default: break;
        }
        return true;
    }

    void AdoptFrame(CCharCell& anchor)
    {
        const CFrame* frame = anchor.GetObjectFrame(m_doc);
        CFrameList& frames = *m_fragment.anchoredFrames;
        CFrame* const before = frames.GetTail();
        std::unique_ptr<CFrame> copy = frame ? CloneFrame(m_doc, *frame, &m_fragment) : nullptr;
        if (!copy)
            return MakeSpace(m_doc, anchor);

        // In front of the frames that its own text has brought along.
        anchor.code = ToAnchorId(copy->GetId());
        if (before)
            frames.InsertAfter(before, std::move(copy));
        else
            frames.AddHead(std::move(copy));
    }

    void AdoptNote(const CLine& line, CCharCell& mark)
    {
        if (!m_fragment.footnotes && !m_fragment.endnotes)
            return;
        const CellFlags flags = mark.GetFlags();
        int number = 0;
        if (flags.Has(CellFlag::FootnoteRef))
            CopyNoteText(NoteKind::Footnote, mark.code, number = ++m_footnoteRefs, m_fragment.footnotes.get());
        else if (flags.Has(CellFlag::EndnoteRef))
            CopyNoteText(NoteKind::Endnote, mark.code, number = ++m_endnoteRefs, m_fragment.endnotes.get());
        else if (m_isNoteText)
            number = line.GetNoteNumber();
        else
            number = flags.Has(CellFlag::FootnoteNumber) ? ++m_footnoteNumbers : ++m_endnoteNumbers;
        mark.code = static_cast<wchar_t>(number);
    }

    void CopyNoteText(NoteKind kind, int oldNumber, int newNumber, CLineList* texts) const
    {
        if (!texts || m_isNoteText)
            return;
        for (const CLine* line = FindNoteLine(m_doc, kind, oldNumber); line && line->GetNoteNumber() == oldNumber;
             line = line->GetNextInFlow())
            texts->AddTail(std::make_unique<CLine>(*line))->SetNoteNumber(newNumber);
    }

    bool AdoptBookmark(const CCharCell& marker)
    {
        if (m_fragment.isMove)
            return false;
        if (marker.GetFlags().Has(CellFlag::BookmarkStart))
        {
            m_openBookmarks.insert(marker.code);
        }
        else if (marker.GetFlags().Has(CellFlag::BookmarkEnd))
        {
            const CBookmark* bookmark = m_doc.GetBookmarks().FindById(marker.code);
            if (m_openBookmarks.erase(marker.code) == 0 || !bookmark)
                return false;
            m_fragment.bookmarks->Append(std::make_unique<CBookmark>(CBookmark{bookmark->id, bookmark->name, {}, {}}));
        }
        return true;
    }

    void AdoptField(CCharCell& cell) const
    {
        if (!cell.IsFieldStart() || m_fragment.fields->FindById(cell.code))
            return;
        if (const CField* field = m_doc.GetFields().FindById(cell.code))
            m_fragment.fields->AddKeepingId(field->Clone());
        else
            MakeSpace(m_doc, cell);
    }

    CTavoWordDoc& m_doc;
    CClipboardData& m_fragment;
    bool m_isNoteText = false;
    int m_footnoteRefs = 0;
    int m_endnoteRefs = 0;
    int m_footnoteNumbers = 0;
    int m_endnoteNumbers = 0;
    std::set<int> m_openBookmarks;
};

} // namespace

CClipboardData::CClipboardData() = default;

CClipboardData::~CClipboardData() = default;

void CClipboardData::CreateReferenceParts()
{
    const auto ensure = [](auto&... parts) { ((parts ? void() : CreatePart(parts)), ...); };
    ensure(anchoredFrames, fields, bookmarks, pictures);
}

void CClipboardData::AdoptCopiedLines(CTavoWordDoc& doc, CLineList& copiedLines)
{
    CreateReferenceParts();
    CLineAdopter(doc, *this).Adopt(copiedLines);
}

void CClipboardData::DropEmptyParts()
{
    DropIfEmpty(footnotes);
    DropIfEmpty(endnotes);
    DropIfEmpty(anchoredFrames);
    DropIfEmpty(bookmarks);
    DropIfEmpty(pictures);
    if (fields && fields->GetMaxId() == 0)
        fields.reset();
}

void CClipboardData::CopyDocumentTables(const CTavoWordDoc& doc)
{
    paraFormats = std::make_shared<CParaFormatTable>(doc.GetParaFormats());
    charFormats = std::make_shared<CCharFormatTable>(doc.GetCharFormats());
    fonts = std::make_shared<CFontTable>(doc.GetFonts());
    CreatePart(styles);
    styles->CopyFrom(doc.GetStyles());
    if (needsListDefs)
        listDefs = std::make_shared<CListDefArray>(doc.GetListDefs());
}

void CClipboardData::Serialize(CRecordArchive& archive)
{
    if (archive.IsStoring())
        Store(archive);
    else
        Load(archive);
}

void CClipboardData::Store(CRecordArchive& archive)
{
    ForEachPart(*this, [&](const auto& part, std::uint32_t bit) {
        m_presenceMask = part ? m_presenceMask | bit : m_presenceMask & ~bit;
    });
    archive.ExchangeRecord(RecordTag::ClipboardData, kind, m_presenceMask);
    ForEachPart(*this, [&](const auto& part, std::uint32_t) {
        if (part)
            SerializePart(*part, archive);
    });
}

void CClipboardData::Load(CRecordArchive& archive)
{
    CScopeGuard emptyOnFailure([this] { Clear(); });
    if (archive.ExchangeRecord(RecordTag::ClipboardData, kind, m_presenceMask))
    {
        ForEachPart(*this, [&](auto& part, std::uint32_t bit) {
            part.reset();
            if ((m_presenceMask & bit) == 0)
                return;
            CreatePart(part);
            SerializePart(*part, archive);
        });
        sourceStamp = kForeignStamp;
        if (!IsSoundFragment(*this))
            CRecordArchive::FailLoad();
    }
    emptyOnFailure.Dismiss();
}

void CClipboardData::Clear()
{
    m_binder.reset();
    ForEachPart(*this, [](auto& part, std::uint32_t) { part.reset(); });
    kind = FragmentKind::None;
    m_presenceMask = 0;
}

void CClipboardData::CopyFrom(const CClipboardData& source)
{
    m_binder.reset();
    kind = source.kind;
    sourceStamp = source.sourceStamp;

    paraFormats = source.paraFormats;
    charFormats = source.charFormats;
    styles = source.styles;
    fonts = source.fonts;
    fields = source.fields;
    bookmarks = source.bookmarks;
    listDefs = source.listDefs;
    pictures = source.pictures;

    lines = source.lines ? CopyLineList(*source.lines) : nullptr;
    footnotes = source.footnotes ? CopyLineList(*source.footnotes) : nullptr;
    endnotes = source.endnotes ? CopyLineList(*source.endnotes) : nullptr;
    anchoredFrames = source.anchoredFrames ? CopyFrameList(*source.anchoredFrames) : nullptr;
    selectedFrames = source.selectedFrames ? CopyFrameList(*source.selectedFrames) : nullptr;
    pages = source.pages ? ClonePageArray(*source.pages) : nullptr;
}

void CClipboardData::RefreshShapes()
{
    RefreshShapesOf(anchoredFrames.get());
    RefreshShapesOf(selectedFrames.get());
}

bool CClipboardData::RemapToDocument(CTavoWordDoc& doc, CLineList& fragmentLines)
{
    if (!isMove && !HasTables())
        return false;
    GetBinder(doc).BindText(fragmentLines);
    return true;
}

bool CClipboardData::RemapFrames(CTavoWordDoc& doc, CFrameList& fragmentFrames)
{
    if (!isMove && !HasTables() && fragmentFrames.HasFrameOfClass(FrameClass::TextOrTable))
        return false;
    GetBinder(doc).BindFrames(fragmentFrames);
    return true;
}

CFragmentBinder& CClipboardData::GetBinder(CTavoWordDoc& doc)
{
    if (!m_binder)
        m_binder = std::make_unique<CFragmentBinder>(doc, *this);
    return *m_binder;
}

bool CClipboardData::IsTextCell(const CCharCell& cell) const
{
    return charFormats ? cell.IsText(*charFormats) : cell.IsText();
}
