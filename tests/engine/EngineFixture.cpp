#include "EngineFixture.h"

#include "control/view/ViewState.h"
#include "framework/core/ScopeGuard.h"
#include "layout/flow/Relayout.h"
#include "model/page/PageArray.h"

CLoneDocument::CLoneDocument()
{
    CFrame& column = *document.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead();
    column.EnsureLines().RemoveAll();
    CLine* line = column.GetLines()->AddTail(std::make_unique<CLine>());
    line->GetCells().AppendCell({0, kParagraphEndCode});
    line->SetFlag(LineFlag::ParagraphStart | LineFlag::ParagraphEnd);
    document.GetCaret().SetToFrame(&column);
    RelayoutFromLine(document, line);
}

void CEngineTest::Type(std::wstring_view text)
{
    const CScopedValue byKeyboard(g_bInKeyInput, true);
    for (const wchar_t code : text)
        engine.OnChar(code);
}

void CEngineTest::Press(UINT key, Modifiers modifiers)
{
    static const std::map<UINT, void (CCaret::*)()> ctrlMoves = {
        {VK_LEFT, &CCaret::WordLeft},      {VK_RIGHT, &CCaret::WordRight},     {VK_UP, &CCaret::ParagraphUp},
        {VK_DOWN, &CCaret::ParagraphDown}, {VK_HOME, &CCaret::MoveToDocStart}, {VK_END, &CCaret::MoveToDocEnd},
    };

    const CScopedValue byKeyboard(g_bInKeyInput, true);
    if (modifiers.Has(Modifier::Shift))
        caret.ExtendSelection(key, modifiers.Has(Modifier::Ctrl));
    else if (modifiers.Has(Modifier::Ctrl))
        (caret.*ctrlMoves.at(key))();
    else if (key == VK_BACK)
        engine.OnChar(VK_BACK);
    else
        engine.OnKeyDown(key);
}
