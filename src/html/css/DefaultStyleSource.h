#pragma once

#include "html/css/CssValues.h"

class CTavoWordDoc;

// The line spacing that the host's style source sets for imported paragraphs.
struct CDefaultLineSpacing
{
    enum class Kind : std::uint8_t
    {
        FromFontSize = 0, // an em, ex or percent value, made absolute
        Percent = 1,
        Fixed = 2,
    };

    Kind kind = Kind::Percent;
    int value = -1; // percent for Percent, twips otherwise; -1 while not given
    CssLengthUnit unit = CssLengthUnit::Empty;
};

// The space above and below a paragraph, pixels; -1 while not given.
struct CDefaultParagraphSpacing
{
    int above = -1;
    int below = -1;
};

// Shared by every control of the process.
CDefaultLineSpacing& DefaultLineSpacing();
CDefaultParagraphSpacing& DefaultParagraphSpacing();

// Reads the declarations of every block of a small CSS text into the editor's defaults. Null reads nothing.
void ParseDefaultStyleSource(CTavoWordDoc* document, const wchar_t* text);
