#include "editsvc/undo/Workers.h"

#include "editsvc/undo/records/FormatRecords.h"
#include "editsvc/undo/records/MarkRecords.h"
#include "editsvc/undo/records/TableRecords.h"

namespace
{

template <class Data>
bool CallWith(bool (*worker)(CCmdEngine&, Data&), CCmdEngine& engine, CUndoData& data)
{
    auto* payload = dynamic_cast<Data*>(&data);
    return payload && worker(engine, *payload);
}

// Hands a worker its payload as the class that it takes.
template <auto worker>
bool Call(CCmdEngine& engine, CUndoData& data)
{
    return CallWith(worker, engine, data);
}

template <auto undo, auto redo = undo>
constexpr UndoWorkers Row(UndoAction action)
{
    return {action, &Call<undo>, &Call<redo>};
}

constexpr UndoWorkers kWorkers[] = {
    Row<RemoveRun, PutRunBack>(UndoAction::Typing),
    Row<RemoveRun, PutRunBack>(UndoAction::InsertText),
    Row<PutRunBack, RemoveRun>(UndoAction::DeleteChars),
    Row<PutRangeBack, CutRange>(UndoAction::DeleteSelection),
    Row<CutRange, PutRangeBack>(UndoAction::Paste),
    Row<SwapDragPlaces>(UndoAction::DragMove),
    Row<SwapReplacedText>(UndoAction::ReplaceRange),
    Row<SwapReplacedText>(UndoAction::ReplaceText),

    Row<SwapCharFormats>(UndoAction::CharFormat),
    Row<SwapParaFormats>(UndoAction::ParaFormat),
    Row<SwapListState>(UndoAction::ListState),
    Row<SwapStyleChange>(UndoAction::ApplyStyle),
    Row<SwapTextDirection>(UndoAction::TextDirection),

    Row<PutObjectsBack, TakeObjectsOut>(UndoAction::DeleteObjects),
    Row<PutObjectsBack, TakeObjectsOut>(UndoAction::DeleteInlineObject),
    Row<TakeObjectsOut, PutObjectsBack>(UndoAction::PasteObjects),
    Row<TakeObjectsOut, PutObjectsBack>(UndoAction::PlaceObjects),
    Row<SwapObjectPlaces>(UndoAction::MoveObjects),
    Row<SwapFrameCopies>(UndoAction::ResizeObjects),
    Row<SwapFrameCopies>(UndoAction::ObjectProperties),
    Row<DissolveGroups, RebuildGroups>(UndoAction::Group),
    Row<RebuildGroups, DissolveGroups>(UndoAction::Ungroup),
    Row<SwapZOrder>(UndoAction::BringToFront),
    Row<SwapZOrder>(UndoAction::SendToBack),
    Row<SwapZOrder>(UndoAction::BringForward),
    Row<SwapZOrder>(UndoAction::SendBackward),
    Row<SwapDrawStyles>(UndoAction::DrawStyle),
    Row<SwapRoundRatios>(UndoAction::RoundRatio),
    Row<SwapCurveFlags>(UndoAction::ChangeToCurve),
    Row<SwapFlips>(UndoAction::Flip),

    Row<CutRange, PutNoteBack>(UndoAction::InsertNote),
    Row<SwapNoteKind>(UndoAction::ConvertNotes),
    Row<TakeBookmarkOut, PutBookmarkBack>(UndoAction::InsertBookmark),
    Row<PutBookmarkBack, TakeBookmarkOut>(UndoAction::RemoveBookmark),
    Row<SwapHeadersAndFooters>(UndoAction::HeaderFooter),

    Row<SwapCellContents>(UndoAction::CellContents),
    Row<SwapDiagonals>(UndoAction::CellDiagonals),
    Row<SwapCellAttributes>(UndoAction::CellAttributes),
    Row<SwapTableStructure>(UndoAction::DeleteCells),
    Row<SwapTableStructure>(UndoAction::InsertCells),
    Row<SwapTableStructure>(UndoAction::MergeCells),
    Row<SwapTableStructure>(UndoAction::SplitCells),
    Row<SwapTableStructure>(UndoAction::TableGeometry),
    Row<SwapTableStructure>(UndoAction::AppendRow),
    Row<SwapTableStructure>(UndoAction::TableDraw),
    Row<SwapTableStructure>(UndoAction::TableErase),
    Row<SwapTableStructure>(UndoAction::TableFormula),
    Row<UndoSplitTable, RedoSplitTable>(UndoAction::SplitTable),
    Row<UndoMergeTable, RedoMergeTable>(UndoAction::MergeTable),
    Row<TakeTableOut, PutTableBack>(UndoAction::InsertTable),
    Row<ConvertTableToText, ConvertTextToTable>(UndoAction::TextToTable),
    Row<ConvertTextToTable, ConvertTableToText>(UndoAction::TableToText),
};

} // namespace

const UndoWorkers* FindUndoWorkers(UndoAction action)
{
    const auto* found = std::ranges::find(kWorkers, action, &UndoWorkers::action);
    return found != std::end(kWorkers) ? found : nullptr;
}
