// A typed word that looks like an address becomes a hyperlink.

#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "layout/edit/CellEdit.h"
#include "layout/flow/Relayout.h"
#include "model/field/FieldList.h"
#include "model/text/Line.h"
#include "model/text/TextRange.h"
#include "net/mime/TextCodecs.h"

namespace
{

constexpr int kFieldMarkerCount = 2;

struct LinkAddress
{
    LinkKind kind;
    CString address;
};

bool StartsWithScheme(const CString& word)
{
    return std::any_of(std::begin(kLinkSchemes), std::end(kLinkSchemes), [&](const CString& scheme) {
        const CString start = scheme + L"://";
        return !scheme.IsEmpty() && word.GetLength() > start.GetLength() && StartsWithNoCase(word, start);
    });
}

std::optional<LinkAddress> RecogniseAddress(const CString& word)
{
    std::optional<LinkAddress> link;
    if (StartsWithNoCase(word, L"www."))
        link = {LinkKind::WebAddress, L"http://" + word};
    // A scheme goes before the "@" rule: "ftp://me@host/x" is an address with a login, not a mail address.
    else if (StartsWithScheme(word))
        link = {LinkKind::WebAddress, word};
    else if (word.Find(L'@') > 0)
        link = {LinkKind::MailAddress, L"mailto:" + word};
    return link && !HasNonCp1252Chars(word) ? link : std::nullopt;
}

} // namespace

bool CCaret::AutoLinkWord()
{
    const EditorSettings::Field& options = GetEditorOptions().field;
    // Not inside another field's text: a blank typed into a link's text would otherwise make a link within the link,
    // which a saved page cannot express, since an anchor may not hold another.
    if (!options.autoHyperlink || !IsInsertionPoint() || nOffset == 0 || GetFieldIdAtCaret() != 0)
        return false;

    CTextRange range(GetPosition());
    range.ExtendToWordStart(WordBreaks::BlanksOnly);
    const CString word = range.GetText();
    const std::optional<LinkAddress> link = RecogniseAddress(word);
    if (!link)
        return false;

    // The field goes in behind the word, which is only removed once that has worked.
    CTavoWordDoc& doc = GetDocument();
    auto field = std::make_unique<CFieldHyper>(link->kind, 0, word, link->address, options.hyperTargetFrame);
    field->SetName(kHyperlinkFieldName);
    const CUndoGroupScope group(doc.GetUndoManager());
    if (!doc.GetFields().CreateField(doc, std::move(field), range.end, false))
        return false;

    Hide();
    DeleteCellsWithUndo(doc, *range.start.line, range.start.offset, word.GetLength(), DeleteDirection::Forward, true);
    const int fieldStart = range.start.line == range.end.line ? range.start.offset : 0;
    SetPosition(range.end.line, fieldStart + word.GetLength() + kFieldMarkerCount);
    RelayoutEditedLines(doc, range.start.line, range.end.line);
    Show();
    return true;
}
