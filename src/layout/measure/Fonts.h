#pragma once

#include "framework/core/String.h"
#include "model/format/CharFormat.h"

class CDC;
class CFont;
class CTavoWordDoc;

// A font of the document's font table at one size.
struct FontChoice
{
    int fontId = 0;
    int size = 0; // the font's height: twips for layout, pixels for drawing
    CharAttrs attributes = {};
    int widthRatio = 0; // percent; 0 means 100

    bool operator==(const FontChoice&) const = default;
};

// A character in a font choice of one state of a document's font table, looked for in the code pages: what the
// caches of fonts and glyphs found for it stay right for.
struct FontCharKey
{
    std::uint64_t tableRevision = 0;
    FontChoice font;
    DWORD codePages = 0;
    wchar_t code = 0;

    bool operator==(const FontCharKey&) const = default;
};

struct HashFontCharKey
{
    size_t operator()(const FontCharKey& key) const;
};

// Whether a character that a font lacks is taken from a substitute.
enum class FontLinking
{
    Off,
    On,
};

// The GDI font, or a substitute when it lacks the given code pages, or, for a character that no code page holds, a
// face that has `code` when the font lacks it. The font cache owns it.
CFont* GetCachedFont(const CTavoWordDoc& doc, const FontChoice& font, DWORD codePages = 0, wchar_t code = 0);

// The face that shows `code` in place of a font description: the font's own when it has the character, else the face
// that the font is linked to for it. Metafiles' text takes its characters from the same faces as the document's.
CString GetFaceShowing(const LOGFONTW& logFont, wchar_t code);

// The code pages that hold a character, as the font-link service tells them; 0 without the service.
DWORD GetCharCodePages(wchar_t code);

// The advance of a character on the screen, in the unit of the font's size.
int GetCharAdvance(const CTavoWordDoc& doc, const FontChoice& font, wchar_t code, FontLinking linking);

// The advance of a character in the font that is selected.
int GetDCCharWidth(CDC& dc, wchar_t code);
