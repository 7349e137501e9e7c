#pragma once

#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/caret/Caret.h"
#include "layout/measure/LineGeometry.h"
#include "model/frame/Frame.h"
#include "model/text/LineList.h"
#include "support/HostedEditor.h"

// A document's engine, caret and lines, as a test reaches them. Rows count through the body text from 0.
class CEngineAccess
{
protected:
    explicit CEngineAccess(CTavoWordDoc& document) : doc(document) {}
    ~CEngineAccess() { g_bOverwrite = false; }

    // Without undo; the caret ends behind the text.
    void Put(std::wstring_view text) { engine.InsertText(text); }
    void PutParagraphs(int count)
    {
        CString text;
        for (int number = 1; number <= count; ++number)
            text += CString::FromInt(number) + L"\n";
        Put(text);
    }

    CLine& Line(int row) const
    {
        CLine* line = doc.GetFirstLine();
        for (; row > 0 && line->GetNextInFlow(); --row)
            line = line->GetNextInFlow();
        return *line;
    }
    CTextPos At(int row, int offset) const { return {&Line(row), offset}; }
    void Place(int row, int offset) { Select(At(row, offset), At(row, offset)); }
    void Select(const CTextPos& start, const CTextPos& end) { caret.SelectRange(start, end); }
    bool Undo() { return doc.GetUndoManager().Undo(engine); }

    const CCharFormat& FormatAt(int row, int offset) const { return Line(row).GetCells()[offset].GetFormat(); }
    const CParaFormat& ParagraphAt(int row) const { return doc.GetParaFormats().GetAt(Line(row).GetParaFormatIndex()); }

    // The body text with fields in brackets, other special cells as '#', and '|' at an insertion point.
    CString Marked() const
    {
        CString text;
        for (CLine* line = doc.GetFirstLine(); line; line = line->GetNextInFlow())
        {
            for (int offset = 0; offset <= line->GetCellCount(); ++offset)
            {
                if (caret.IsInsertionPoint() && caret.GetPosition() == CTextPos(line, offset))
                    text += L'|';
                if (const CCharCell* cell = line->GetCellAt(offset))
                    text += cell->IsText()         ? cell->code
                            : cell->IsFieldStart() ? L'['
                            : cell->IsFieldEnd()   ? L']'
                                                   : L'#';
            }
        }
        return text;
    }

    // Without the caret's mark.
    CString Text() const
    {
        CString text = Marked();
        text.Remove(L'|');
        return text;
    }

    // In the view's logical pixels, half way up the characters.
    CPoint PointAt(int row, int offset) const
    {
        CLine& line = Line(row);
        return engine.FrameToClientPoint(*line.GetFrame(),
                                         {GetCharXInLine(doc, line, offset), line.GetY() - line.GetAscent() / 2});
    }

    CTavoWordDoc& doc;
    CCmdEngine& engine = doc.GetEngine();
    CCaret& caret = doc.GetCaret();
};

// A document of one empty paragraph, outside any control.
struct CLoneDocument
{
    CLoneDocument();

    CTavoWordDoc document;
};

// For what needs no window: keys go straight to the engine.
class CEngineTest : public CEditorHostTest, private CLoneDocument, protected CEngineAccess
{
protected:
    CEngineTest() : CEngineAccess(document) {}

    void Type(std::wstring_view text);
    void Press(UINT key, Modifiers modifiers = {});
};

// For what the user sees, in an editor of 800 x 600 pixels.
class CHostedEngineTest : public CEditorTest, protected CEngineAccess
{
protected:
    CHostedEngineTest() : CEngineAccess(editor.GetDocument()) {}
};
