#include "drawing/style/LineStyle.h"

#include "document/EditorOptions.h"

namespace
{
// The width of a new line is configured; a value that is not positive stands for the usual one.
int GetDefaultLineWidth()
{
    const int configured = GetEditorOptions().table.defaultCellLineWidth;
    return configured > 0 ? configured : EditorSettings::Table().defaultCellLineWidth;
}
} // namespace

CLineStyle::CLineStyle() : m_width(GetDefaultLineWidth()) {}

void CLineStyle::Reset()
{
    *this = CLineStyle();
}
