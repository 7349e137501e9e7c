#include "layout/render/DrawContext.h"

#include "document/TavoWordDoc.h"

int CDrawContext::GetOption(ViewOption option) const
{
    const bool isEditingMark = option == ViewOption::ParagraphMarks || option == ViewOption::Spaces;
    return isEditingMark && document && document->IsEditLocked() ? 0 : viewOptions.GetOptionBit(option);
}
