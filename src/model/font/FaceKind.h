#pragma once

#include "framework/core/String.h"

// The kind of a face that is not installed, from what a document's font table says of it, and the installed face of
// that kind that shows it. Text set in a sans serif face that this machine lacks is better shown in another sans serif
// face than in the fallback face, and code in a fixed-pitch face keeps its columns.

enum class FaceKind
{
    Fixed,
    Sans,
    Serif,
};

// What a font table records of a face besides its name.
struct FaceTraits
{
    // The ten digits of its PANOSE number, all 0 when the table gives none.
    std::array<std::uint8_t, 10> panose{};
    // Pitch and family as a LOGFONTW holds them.
    BYTE pitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    bool symbols = false;
};

// None for a face of symbols, pictures or handwriting, and for one of which nothing tells the kind. The pitch and the
// PANOSE number come first, then the name: a face known by it ("Helvetica") or a word of it that tells the kind
// ("Mono", "Gothic", "Mincho"), then the family.
std::optional<FaceKind> KindOfFace(std::wstring_view name, const FaceTraits& traits = {});

// The kind that a generic family of a style sheet names: "sans-serif", "serif" or "monospace".
std::optional<FaceKind> KindOfGenericFamily(std::wstring_view family);

// An installed face of the kind; none when this machine has none of those it tries.
std::optional<CString> InstalledFaceOfKind(FaceKind kind);

// The face that shows a named face: the face itself where it is installed, else its other name where that is, else
// an installed face of its kind, else the face as named (which then draws in the fallback face).
CString ShownFace(std::wstring_view face, std::wstring_view otherName, std::optional<FaceKind> kind);
