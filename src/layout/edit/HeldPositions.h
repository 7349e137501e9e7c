#pragma once

#include "model/text/TextPos.h"

// Gives the caret, its selection anchor and the drop marker the places that `move` computes from their present ones.
// The caret may be null.
void MoveHeldPositions(CCaret* caret, const std::function<CTextPos(CTextPos)>& move);

// Lets the caret learn that its line has moved to another frame.
void SyncCaretFrame(CCaret& caret);
