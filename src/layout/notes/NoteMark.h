#pragma once

// The marks of notes: the reference in the text and the number in front of the note's own text.

#include "framework/core/String.h"
#include "model/text/CellKind.h"

class CTavoWordDoc;
struct CCharCell;

// Front characters, number and back characters of a mark with the given cell flags; empty for other flags.
CString FormatNoteMark(CTavoWordDoc& doc, int number, CellFlags markFlags);

// References are always raised; the numbers in note texts are when their options say so.
bool IsNoteMarkSuperscript(CTavoWordDoc& doc, const CCharCell& cell);
