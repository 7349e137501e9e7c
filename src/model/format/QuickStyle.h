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

// The format brush: formats picked up at the caret, to be applied to what the user selects next. Of a selection it
// picks up only what the whole selection shares.
// While there is one, the views show its cursor over text.
class CQuickStyle
{
public:
    void Capture(CTavoWordDoc& document, QuickStyleMode mode);
    // To the selection, which then ends.
    void Apply(CTavoWordDoc& document) const;

private:
    CMaskedCharFormat m_charFormat;
    CMaskedParaFormat m_paraFormat;
    QuickStyleMode m_mode = QuickStyleMode::Character;
};

// The one brush of the process; null while Quick Style is off.
CQuickStyle* GetQuickStyle();
// Picks up the character format, and the paragraph format too when the selection crosses the end of a paragraph.
void BeginQuickStyle(CTavoWordDoc& document);
void EndQuickStyle();
