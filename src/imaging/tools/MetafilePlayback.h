#pragma once

#include "framework/core/Geometry.h"
#include "framework/core/String.h"

class CDC;

// The face that shows a character in place of a font: the font's own face when it has the character, else that of a
// face that has it; empty when none is known.
using CharFaceFinder = CString (*)(const LOGFONTW& font, wchar_t code);

// From then on, the text of a metafile takes each character that its font lacks from the face that the finder names;
// without a finder those characters are left to the metafile's own fonts.
void SetMetafileFaceFinder(CharFaceFinder finder);

// Plays a metafile of either kind into the target rectangle.
void PlayMetafileInto(CDC& dc, HANDLE metafile, const CRect& target);
