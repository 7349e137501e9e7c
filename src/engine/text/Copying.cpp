#include "document/TavoWordDoc.h"
#include "editsvc/clipboard/ClipboardData.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "layout/frames/Cloning.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/frame/FramePtrList.h"
#include "model/text/LineList.h"
#include "tables/TableEditor.h"

namespace
{
// A paragraph end at the end of the endnotes must not break the page where the fragment is pasted.
void ClearTrailingPageBreak(CClipboardData& fragment)
{
    CLine* last = fragment.endnotes ? fragment.endnotes->GetTail() : nullptr;
    CCharCell* cell = last ? last->GetLastCell() : nullptr;
    if (cell && cell->IsParagraphEnd() && cell->GetFlags().Has(CellFlag::PageBreak))
        cell->SetFlags(cell->GetFlags().Without(CellFlag::PageBreak));
}

// The selected text with what it refers to; false when nothing was selected.
bool CollectSelectedText(CTavoWordDoc& doc, const CCaret& caret, CClipboardData& fragment, bool clearNoteNumbers)
{
    fragment.lines = std::make_unique<CLineList>();
    caret.CopySelectedLines(*fragment.lines);
    if (fragment.lines->IsEmpty())
        return false;
    if (clearNoteNumbers)
    {
        for (CLine* line = fragment.lines->GetHead(); line; line = line->GetNext())
            line->SetNoteNumber(0);
    }
    fragment.footnotes = std::make_unique<CLineList>();
    fragment.endnotes = std::make_unique<CLineList>();
    fragment.AdoptCopiedLines(doc, *fragment.lines);
    fragment.DropEmptyParts();
    ClearTrailingPageBreak(fragment);
    return true;
}

void CollectSelectedFrames(CCmdEngine& engine, CClipboardData& fragment)
{
    CTavoWordDoc& doc = engine.GetDocument();
    fragment.selectedFrames = std::make_unique<CFrameList>();
    CTableEditor& editor = engine.GetTableEditor();
    if (editor.IsCellSelectionMode())
    {
        fragment.kind = FragmentKind::Table;
        editor.CopySelectionAsTable(*fragment.selectedFrames, fragment);
    }
    else
    {
        fragment.kind = FragmentKind::Frames;
        engine.GetSelFrames().CopyFramesTo(doc, *fragment.selectedFrames, fragment);
        // A single object that stands in the text as a character is copied as a floating one.
        if (fragment.selectedFrames->GetCount() == 1 && fragment.selectedFrames->GetHead()->IsInline())
            fragment.selectedFrames->GetHead()->SetPlacement(FramePlacement::Floating);
    }
    fragment.selectedFrames->SetOwner(nullptr);
}
} // namespace

std::unique_ptr<CClipboardData> CCmdEngine::CopySelection()
{
    CCaret& caret = GetCaret();
    CTavoWordDoc& doc = GetDocument();
    auto fragment = std::make_unique<CClipboardData>();
    fragment->CreateReferenceParts();
    fragment->sourceStamp = doc.GetSerialNumber();
    // The page the selection lies on is not kept: a paste places the fragment at the caret or on the page in view,
    // and the stored data has no place for it.

    if (!GetSelFrames().IsEmpty() || GetTableEditor().IsCellSelectionMode())
    {
        CollectSelectedFrames(*this, *fragment);
        fragment->DropEmptyParts();
    }
    else if (caret.IsSelection())
    {
        fragment->kind = caret.IsBlockSelect() ? FragmentKind::ColumnText : FragmentKind::Text;
        if (!CollectSelectedText(doc, caret, *fragment, true))
            return nullptr;
    }
    else
    {
        return nullptr;
    }

    if (fragment->anchoredFrames)
        fragment->anchoredFrames->SetOwner(nullptr);
    // Copied frames take the tables too, whether or not they hold text: a text box's, a shape's or a cell's text is
    // read through them, and telling that none of the copied frames holds any would mean walking every frame they
    // own. A fragment of a picture alone carries them unused.
    fragment->CopyDocumentTables(doc);
    return fragment;
}

std::unique_ptr<CClipboardData> CCmdEngine::BuildDragFragment()
{
    CCaret& caret = GetCaret();
    CTavoWordDoc& doc = GetDocument();
    if (caret.GetMode() != CaretMode::Selection && caret.GetMode() != CaretMode::Object)
        return nullptr;
    auto fragment = std::make_unique<CClipboardData>();
    fragment->CreateReferenceParts();
    fragment->sourceStamp = doc.GetSerialNumber();
    fragment->isMove = true;

    if (caret.IsSelection())
    {
        fragment->kind = FragmentKind::Text;
        if (!CollectSelectedText(doc, caret, *fragment, false))
            return nullptr;
        return fragment;
    }
    CFrame* frame = GetSelFrames().GetHeadFrame();
    if (!frame)
        return nullptr;
    fragment->kind = FragmentKind::Object;
    fragment->anchoredFrames->AddTail(CloneFrame(doc, *frame));
    fragment->DropEmptyParts();
    return fragment;
}
