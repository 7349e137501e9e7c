#include "layout/edit/HeldPositions.h"

#include "engine/caret/Caret.h"
#include "layout/edit/LineEdit.h"
#include "model/text/Line.h"

void MoveHeldPositions(CCaret* caret, const std::function<CTextPos(CTextPos)>& move)
{
    if (g_DragSourcePos.line)
        g_DragSourcePos = move(g_DragSourcePos);
    if (!caret)
        return;

    // An inactive caret follows too: it is brought back where it was.
    const CTextPos anchor = move(caret->GetAnchor());
    caret->SetAnchorPosition(anchor.line, anchor.offset);

    const CTextPos position = move(caret->GetPosition());
    if (position == caret->GetPosition())
        return;
    caret->SetPosition(position.line, position.offset);
    if (position.line)
        SyncCaretFrame(*caret);
    else
        caret->SetMode(CaretMode::None);
}

void SyncCaretFrame(CCaret& caret)
{
    if (!CLine::IsLive(caret.GetLine()))
        return;
    CFrame* frame = caret.GetLine()->GetFrame();
    if (!frame || frame == caret.GetFrame())
        return;
    caret.SetFrame(frame);
    if (caret.IsActive())
        caret.SyncTableEditor();
}
