#pragma once

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlLoader.h"
#include "html/tree/HtmlMemFile.h"
#include "html/tree/HtmlSaveContext.h"
#include "layout/flow/Relayout.h"
#include "model/CurrentDocument.h"
#include "model/field/Field.h"
#include "model/field/FieldList.h"
#include "model/format/CharFormat.h"
#include "model/frame/Frame.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "support/HostedEditor.h"

// A document of one empty paragraph outside any control, with the means to type into it, to put a page into it and to
// export it. The save context is the shared one of documents outside a control, put back at the end.
class CHtmlTestDocument
{
public:
    CHtmlTestDocument() : context(GetHtmlSaveContext(document)), savedContext(context)
    {
        CFrame& column = *document.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead();
        column.EnsureLines().RemoveAll();
        CLine* line = column.GetLines()->AddTail(std::make_unique<CLine>());
        line->GetCells().AppendCell({0, kParagraphEndCode});
        line->SetFlag(LineFlag::ParagraphStart | LineFlag::ParagraphEnd);
        document.GetCaret().SetToFrame(&column);
        RelayoutFromLine(document, line);
    }
    ~CHtmlTestDocument() { context = savedContext; }

    void Put(std::wstring_view text) { engine.InsertText(text); }
    void PutLink(std::wstring_view text, std::wstring_view address, std::wstring_view target)
    {
        auto field = std::make_unique<CFieldHyper>(LinkKind::WebAddress, 0, L"", address, target);
        field->SetName(kHyperlinkFieldName);
        auto* link =
            static_cast<CFieldHyper*>(document.GetFields().BeginField(document, std::move(field), caret.GetPosition()));
        Put(text);
        link->EndField(document, caret.GetPosition());
    }

    // The whole page, or only its head or its body.
    CString Export(bool headOnly = false, bool bodyOnly = false)
    {
        const CScopedValue head(context.headOnly, headOnly);
        const CScopedValue body(context.bodyOnly, bodyOnly);
        const CScopedValue current(g_pCurrentDoc, &document);
        CHtmlDoc page;
        CHtmlMemFile out;
        if (page.BuildFromDocument(document, L"page.htm"))
            page.WriteHtml(out, document);
        return out.GetText();
    }

    // As the host's PutHtmlSrc puts a page into an empty document.
    bool PutHtml(std::wstring_view html)
    {
        const CScopedValue current(g_pCurrentDoc, &document);
        const std::unique_ptr<CHtmlDoc> tree = CHtmlLoader().ParseText(document, html);
        return tree && tree->ImportIntoDocument(document);
    }

    // The text of the body frame's lines without bullets and numbers, paragraphs ended by "\n".
    CString Text() const
    {
        const CCharFormatTable& formats = document.GetCharFormats();
        CString text;
        for (CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
            for (const CCharCell& cell : line->GetCells())
                if (cell.IsText(formats) && !formats.GetAt(cell.formatIndex).flags.Has(CellFlag::ListNumber))
                    text += cell.code == kParagraphEndCode ? L'\n' : cell.code;
        return text;
    }

    CTavoWordDoc document;
    CCmdEngine& engine = document.GetEngine();
    CCaret& caret = document.GetCaret();
    CHtmlSaveContext& context;
    CHtmlSaveContext savedContext;
};

class CHtmlDocumentTest : public CEditorHostTest, public CHtmlTestDocument
{
};
