#include "engine/format/FormatTargets.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "layout/LayoutState.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "tables/TableEditor.h"

bool HasSelectedFramesOrCells(const CCmdEngine& engine)
{
    return engine.GetTableEditor().IsCellSelectionMode() || !engine.GetSelFrames().IsEmpty();
}

std::vector<CFrame*> GetSelectedTextFrames(const CCmdEngine& engine)
{
    std::vector<CFrame*> frames;
    if (const CTableEditor& editor = engine.GetTableEditor(); editor.IsCellSelectionMode())
    {
        for (const CTableCell* cell : editor.GetSelectedCells())
            frames.push_back(&cell->GetFrame());
    }
    else
    {
        frames = engine.GetSelFrames().GetFrames();
    }
    std::erase_if(frames, [](const CFrame* frame) { return !frame->HasTextLines(); });
    return frames;
}

void InvalidateSelectedFramesOrCells(const CCmdEngine& engine)
{
    if (const CTableEditor& editor = engine.GetTableEditor(); editor.IsCellSelectionMode())
        editor.InvalidateSelection();
    else
        InvalidateFrames(engine.GetDocument(), engine.GetSelFrames());
}

void RelayoutWholeFrame(const CCmdEngine& engine, CFrame& frame)
{
    const CScopedValue running(g_bRelayoutRunning, true);
    RelayoutFrame(engine.GetDocument(), frame);
}

void RelayoutSelectedFramesOrCells(const CCmdEngine& engine)
{
    if (CTableEditor& editor = engine.GetTableEditor(); editor.IsCellSelectionMode())
    {
        for (CTableCell* cell : editor.GetSelectedCells())
            editor.AddChangedCell(*cell);
        editor.UpdateChangedCells();
        return;
    }

    CTavoWordDoc& doc = engine.GetDocument();
    const std::vector<CFrame*> frames = GetSelectedTextFrames(engine);
    for (CFrame* frame : frames)
        RelayoutWholeFrame(engine, *frame);
    InvalidateFrames(doc, engine.GetSelFrames());
    if (frames.empty())
        return;

    CFrame& last = *frames.back();
    if (last.IsInline())
    {
        RelayoutAnchorOfFrame(doc, last);
    }
    else if (last.GetPage() && engine.GetSelFrames().HasWrappingFrame())
    {
        RebuildPageWrapList(*last.GetPage());
        RelayoutPage(doc, *last.GetPage());
    }
}

void EndBlockSelection(const CCmdEngine& engine)
{
    CCaret& caret = engine.GetCaret();
    if (!caret.IsSelection() || !caret.IsBlockSelect())
        return;
    caret.SetBlockSelect(false);
    caret.MoveTo(caret.GetAnchor());
    caret.Show();
}
