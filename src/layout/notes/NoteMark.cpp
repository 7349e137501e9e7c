#include "layout/notes/NoteMark.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "framework/core/Numeric.h"
#include "layout/notes/Notes.h"
#include "layout/render/RunAttributes.h"
#include "model/page/NoteSettings.h"

CString FormatNoteMark(CTavoWordDoc& doc, int number, CellFlags markFlags)
{
    const bool isFootnote = markFlags == CellFlag::FootnoteRef || markFlags == CellFlag::FootnoteNumber;
    if (!isFootnote && markFlags != CellFlag::EndnoteRef && markFlags != CellFlag::EndnoteNumber)
        return {};
    const CNoteOptions& options = isFootnote ? GetFootnoteList(doc) : GetEndnoteList(doc);
    const int shown = isFootnote && options.position == NotePosition::RestartEachPage
                          ? doc.GetEngine().FootnoteNumberOnPage(number)
                          : SaturateTo<int>(int64_t{number} + options.startNumber - 1);
    return (options.frontCharacter + FormatNumberText(shown, options.numberFormat) + options.backCharacter)
        .Left(kMaxRunText);
}
