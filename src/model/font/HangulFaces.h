#pragma once

#include "framework/core/String.h"
#include "model/font/FaceKind.h"

// A face that shows Hangul in place of a missing face, or of a Latin face that has none, is of the kind that goes
// with it: a gothic face (strokes of even width) for a sans serif, a myeongjo face (strokes that thin and end in
// serifs) for a serif, and a fixed-pitch face made for code for a fixed pitch.

// The kind of a Latin font by the family and pitch that its metrics give; none for a font of another family.
std::optional<FaceKind> KindOfFontMetrics(const TEXTMETRICW& metrics);
// An installed face for Hangul of the kind, of regular weight where one is installed; none when none of the faces
// tried is.
std::optional<CString> InstalledHangulFace(FaceKind kind);
