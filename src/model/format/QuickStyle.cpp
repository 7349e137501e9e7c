#include "model/format/QuickStyle.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "model/text/Line.h"

namespace
{
std::optional<CQuickStyle> g_quickStyle;

bool SelectionCrossesParagraphEnd(const CCaret& caret)
{
    if (!caret.IsSelection())
        return false;
    for (const CLine* line = caret.GetAnchorLine(); line && line != caret.GetLine(); line = line->GetNextInFlow())
    {
        if (line->EndsParagraph())
            return true;
    }
    return false;
}
} // namespace

void CQuickStyle::Capture(CTavoWordDoc& document, QuickStyleMode mode)
{
    m_mode = mode;
    if (mode != QuickStyleMode::Paragraph)
    {
        m_charFormat.mask = CharFormatMask::All;
        document.GetEngine().GetCaretCharFormat(m_charFormat, FormatScope::Selection);
    }
    if (mode != QuickStyleMode::Character)
    {
        m_paraFormat.mask = ParaFormatMask::All;
        document.GetEngine().GetParaFormat(m_paraFormat, FormatScope::Selection);
    }
}

void CQuickStyle::Apply(CTavoWordDoc& document) const
{
    if (m_mode != QuickStyleMode::Paragraph)
        document.GetEngine().ApplyCharFormat(m_charFormat);
    if (m_mode != QuickStyleMode::Character)
        document.GetEngine().ApplyParaFormat(m_paraFormat);

    CCaret& caret = document.GetCaret();
    if (caret.IsSelection())
    {
        caret.InvertSelection();
        caret.SetMode(CaretMode::Caret);
        caret.Show();
    }
}

CQuickStyle* GetQuickStyle()
{
    return g_quickStyle ? &*g_quickStyle : nullptr;
}

void BeginQuickStyle(CTavoWordDoc& document)
{
    const bool withParagraph = SelectionCrossesParagraphEnd(document.GetCaret());
    g_quickStyle.emplace().Capture(document, withParagraph ? QuickStyleMode::Both : QuickStyleMode::Character);
}

void EndQuickStyle()
{
    g_quickStyle.reset();
}
