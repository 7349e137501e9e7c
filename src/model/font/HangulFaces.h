#pragma once

#include "framework/core/String.h"

// The two styles of Hangul type, and the fixed-pitch faces made for code: a face that shows Hangul in place of a
// missing face, or of a Latin face that has none, is of the style that goes with it.
enum class HangulStyle
{
    Gothic,   // strokes of even width, as a sans serif
    Myeongjo, // strokes that thin and end in serifs, as a serif
    Fixed,
};

// The style that a face's name tells (고딕, 돋움 and 굴림 are gothic; 명조 and 바탕 myeongjo); none for a name
// that tells none.
std::optional<HangulStyle> HangulStyleOfName(std::wstring_view face);
// The style that goes with a Latin font, by the family and pitch that its metrics give: a sans serif takes gothic, a
// serif myeongjo, a fixed pitch the fixed faces; none for a font of another family.
std::optional<HangulStyle> HangulStyleOfFont(const TEXTMETRICW& metrics);
// An installed face for Hangul of the style, of regular weight where one is installed; none when none of the faces
// tried is.
std::optional<CString> InstalledHangulFace(HangulStyle style);
