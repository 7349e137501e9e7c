#pragma once

#include "model/format/CharFormat.h"
#include "model/format/ParaFormat.h"

class CTavoWordDoc;

enum class QuickStyleMode
{
    Character,
    Paragraph,
    Both,
};

// The format brush: formats picked up at the caret, to be applied to what the user selects next.
// While it lives, the views show its cursor over text.
class CQuickStyle
{
public:
    CQuickStyle();
    CQuickStyle(const CQuickStyle&) = delete;
    CQuickStyle& operator=(const CQuickStyle&) = delete;
    ~CQuickStyle();

    void Capture(CTavoWordDoc& document, QuickStyleMode mode);
    // To the selection, which then ends.
    void Apply(CTavoWordDoc& document) const;

private:
    CMaskedCharFormat m_charFormat;
    CMaskedParaFormat m_paraFormat;
    QuickStyleMode m_mode = QuickStyleMode::Character;
    std::array<HCURSOR, 2> m_savedCursors{};
};

// The one brush of the process; null while Quick Style is off.
CQuickStyle* GetQuickStyle();
// Picks up the character format, and the paragraph format too when the selection crosses the end of a paragraph.
void BeginQuickStyle(CTavoWordDoc& document);
void EndQuickStyle();
