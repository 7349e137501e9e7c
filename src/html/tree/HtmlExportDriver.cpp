#include "control/TavoXCtrl.h"
#include "document/ControlOptions.h"
#include "document/EditorState.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/pages/PageSetupValues.h"
#include "framework/core/ScopeGuard.h"
#include "html/HtmlState.h"
#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlParagraph.h"
#include "html/reader/HtmlTextRun.h"
#include "html/tree/HtmlExport.h"
#include "html/tree/HtmlMemFile.h"
#include "html/tree/HtmlSaveContext.h"
#include "html/tree/HtmlUnits.h"
#include "html/writer/HtmlLayer.h"
#include "html/writer/HtmlPictureFiles.h"
#include "imaging/store/PictureStore.h"
#include "layout/flow/Relayout.h"
#include "model/CurrentDocument.h"
#include "model/field/FieldList.h"
#include "model/format/CharFormat.h"
#include "model/format/ParaFormat.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "net/Paths.h"

namespace
{
constexpr std::wstring_view kLineEnd = L"\r\n";
constexpr std::wstring_view kNamespaces[] = {
    L"xmlns:v=\"urn:schemas-microsoft-com:vml\"",
    L"xmlns:t=\"urn:schemas-kestrane-com:SkrivAx\"",
    L"xmlns:o=\"urn:schemas-microsoft-com:office:office\"",
    L"xmlns:w=\"urn:schemas-microsoft-com:office:word\"",
};
constexpr std::wstring_view kWordViewBlock = L"\r\n<!--[if gte mso 9]><xml>"
                                             L"\r\n <w:WordDocument>"
                                             L"\r\n  <w:View>Print</w:View>"
                                             L"\r\n </w:WordDocument>"
                                             L"\r\n</xml><![endif]-->";
constexpr std::wstring_view kVmlBehaviours = L"\r\nv\\:* {behavior:url(#default#VML);}"
                                             L"\r\no\\:* {behavior:url(#default#VML);}"
                                             L"\r\nw\\:* {behavior:url(#default#VML);}";
constexpr std::wstring_view kDefaultRuleSelector = L"P,TR,TD,DIV,SPAN";
constexpr std::wstring_view kTopAnchor = L"\r\n<a name=\"_top\"></a>";
constexpr int kVersionPrefixLength = 3;

int IndexOfLargest(const std::vector<int>& counts)
{
    const auto largest = std::ranges::max_element(counts);
    return largest == counts.end() ? 0 : static_cast<int>(largest - counts.begin());
}

CString JoinNamespaces()
{
    CString text;
    for (const std::wstring_view declaration : kNamespaces)
        text += (text.IsEmpty() ? L"" : L"\r\n") + CString(declaration);
    return text;
}

// A percentage as a factor with at most two decimals: 150 gives 1.5.
CString PercentToFactor(int percent)
{
    CString text = CString::Formatted(L"%d.%02d", percent / 100, percent % 100);
    text.TrimRight(L"0");
    text.TrimRight(L".");
    return text;
}

CString PointsOrPercent(int value)
{
    return CString::FromInt(std::abs(value)) + (value < 0 ? L"%" : L"pt");
}

// Removes the lines that follow the end of the text, and lays the end out again.
void RemoveLinesAfter(CTavoWordDoc& document, CLine* textEnd)
{
    if (!CLine::IsLive(textEnd) || !textEnd->GetNext())
        return;
    while (CLine* filler = textEnd->GetNext())
        filler->UnlinkAndDelete();
    RelayoutFromLine(document, textEnd);
}

// A web archive keeps the paper's margins, which are those of its first sheet; any other page takes the margins
// that the page setup shows where the caret stands, in web layout those of the web page.
CRect BodyMarginsOf(CTavoWordDoc& document)
{
    if (!GetHtmlSaveContext(document).mhtDocument)
        return document.GetEngine().GetPageSetup().otherColumns.GetMargins();
    const CPage* page = document.GetBodyPages().GetPage(1);
    return page ? page->GetColumns().GetMargins() : CRect();
}
} // namespace

// ---- Building the tree

bool CHtmlDoc::BuildFromDocument(CTavoWordDoc& document, const CString& path, CLineList* lines, CFrameList* frames)
{
    // Cells read their formats from the current document.
    const CScopedValue current(g_pCurrentDoc, &document);
    // The filler lines that reach below the lowest floating object are for the page alone: writing it leaves the
    // document as it was, so that neither saving nor copying adds lines to it.
    CLine* textEnd = document.GetFirstLine() ? document.GetFirstLine()->GetFlowEnd() : nullptr;
    document.PadTextBelowFrames();
    const CScopeGuard removeFillers([&document, textEnd] { RemoveLinesAfter(document, textEnd); });
    fillerStart = textEnd ? textEnd->GetNext() : nullptr;
    const CScopeGuard forgetFillers([this] { fillerStart = nullptr; });
    CLine* documentFirst = document.GetFirstLine();
    if (document.GetCustomerCode() == CustomerCode::Edition4 && documentFirst && documentFirst->GetFrame())
    {
        FormatUseCounts counts;
        document.CountFormatUses(*documentFirst->GetFrame(), counts);
        mostUsedCharFormat = IndexOfLargest(counts.charFormats);
        mostUsedParaFormat = IndexOfLargest(counts.paraFormats);
    }
    SetExportBaseName(BaseNameOfPath(path));
    // Each page numbers its layers from 0, so that the same document always gives the same page.
    CHtmlLayer::NextLayerNumber() = 0;

    const CRect margins = BodyMarginsOf(document);
    bodyLeftMargin = TwipsToPixels(margins.left);
    bodyTopMargin = TwipsToPixels(margins.top);

    if (document.GetBackgroundPictureId() != 0)
        backgroundPicture = document.GetBackgroundPictureId();
    else if (document.GetBackgroundColor() != kNoColor)
        backgroundColor = document.GetBackgroundColor();
    textColor = 0;

    if (frames)
        return ExportFrames(document, *frames);

    CLine* first = lines ? lines->GetHead() : documentFirst;
    if (!first)
        return false;
    ExportLineList(&document, first);
    return true;
}

bool CHtmlDoc::ExportFrames(CTavoWordDoc& document, CFrameList& frames)
{
    CHtmlElement* current = GetCurrent();
    CFrame* only = frames.GetHead();
    if (only && !only->GetNext() && only->IsTable())
    {
        // A lone table stands directly under the body, without a block around it.
        CHtmlParagraph block;
        SetCurrent(&block);
        block.ExportFrame(&document, this, *only);
        SetCurrent(current);
        if (block.GetChildCount() == 1 && block.GetChild(0)->IsKind(HtmlElementKind::Table))
        {
            std::unique_ptr<CHtmlElement> table = block.RemoveChildAt(0);
            table->parent = nullptr;
            Append(std::move(table));
            ++blockCount;
        }
        return true;
    }

    auto block = std::make_unique<CHtmlParagraph>();
    CHtmlParagraph* added = static_cast<CHtmlParagraph*>(Open(std::move(block)));
    if (added)
        added->ExportFrameList(&document, this, frames);
    SetCurrent(current);
    ++blockCount;
    return true;
}

void CHtmlDoc::ExportLineList(CTavoWordDoc* document, CLine* first)
{
    for (CLine* line = first; line && document;)
    {
        auto paragraph = std::make_unique<CHtmlParagraph>();
        paragraph->FillFromParagraph(document, line);
        paragraph->belowFrames = fillerStart && line == fillerStart;
        CHtmlParagraph* added = static_cast<CHtmlParagraph*>(Open(std::move(paragraph)));
        if (!added)
            break;
        line = added->ExportParagraph(this, document, line);
        CloseKind(document, HtmlElementKind::Paragraph);
        ++blockCount;
    }
}

bool CHtmlDoc::AppendLineBreak()
{
    return Append(std::make_unique<CHtmlLineBreak>()) != nullptr;
}

// ---- Writing the page

void CHtmlDoc::WriteHtml(CHtmlMemFile& out, CTavoWordDoc& document)
{
    const CScopedValue current(g_pCurrentDoc, &document);
    WriteHtml(out, &document, this, 0);
}

void CHtmlDoc::WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc*, int reserved)
{
    if (!document)
        return;
    const CHtmlSaveContext& context = GetHtmlSaveContext(*document);
    g_nHtmlInlineDepth = 0;
    const bool whole = !context.headOnly && !context.bodyOnly;
    if (whole)
        WriteStartTag(out, HtmlTagId::Html, JoinNamespaces());
    if (!context.bodyOnly)
        WriteHead(out, *document);
    if (!context.headOnly)
    {
        WriteStartTag(out, HtmlTagId::Body, BodyAttributes(document));
        const CTavoXCtrl* control = document->GetControl();
        if (control && document->GetCustomerCode() == CustomerCode::Edition11 &&
            !control->GetOptions().externalScriptAddress.IsEmpty())
            out.WriteString(L"\r\n<script src=" + QuoteValue(control->GetOptions().externalScriptAddress) +
                            L"></script>");
        if (document->GetFields().HasTopOfDocumentLink())
            out.WriteString(kTopAnchor);
        for (int index = 0; index < GetChildCount(); ++index)
            GetChild(index)->WriteHtml(out, document, this, reserved);
        WriteEndTag(out, HtmlTagId::Body);
    }
    if (whole)
        WriteEndTag(out, HtmlTagId::Html);
}

void CHtmlDoc::WriteHead(CHtmlMemFile& out, CTavoWordDoc& document)
{
    const CHtmlSaveContext& context = GetHtmlSaveContext(document);
    WriteStartTag(out, HtmlTagId::Head);
    const CString& exportCharset =
        context.exportCharset.IsEmpty() ? CString(CHtmlSaveContext::kDefaultCharset) : context.exportCharset;
    WriteStartTag(out, HtmlTagId::Meta,
                  L"http-equiv=Content-Type content=" + QuoteValue(L"text/html;charset=" + exportCharset));
    WriteStartTag(out, HtmlTagId::Meta,
                  L"name=Generator content=\"Kestrane SkrivAx Unicode " +
                      GetFileVersionString().Left(kVersionPrefixLength) + L"\"");
    if (!document.GetBackgroundSound().IsEmpty())
        out.WriteString(L"\r\n<bgsound src=" + QuoteValue(document.GetBackgroundSound()) + L">");
    if (context.mhtDocument)
        out.WriteString(kWordViewBlock);
    WriteStartTag(out, HtmlTagId::Style);
    out.WriteString(kVmlBehaviours);
    if (!g_strDefaultStyleSource.IsEmpty())
        out.WriteString(kLineEnd + g_strDefaultStyleSource);
    else if (document.GetCustomerCode() == CustomerCode::Edition4)
        WriteDefaultRules(out, document);
    WriteEndTag(out, HtmlTagId::Style);
    WriteEndTag(out, HtmlTagId::Head);
}

void CHtmlDoc::WriteDefaultRules(CHtmlMemFile& out, CTavoWordDoc& document)
{
    const CEditorState& state = GetEditorState();
    CString font;
    if (state.defaultFontSize > 1 && !state.defaultFontName.IsEmpty())
    {
        defaultSize = state.defaultFontSize * kTwipsPerPoint;
        defaultFontFamily = state.defaultFontName;
        font = L"font-size:" + CString::FromInt(state.defaultFontSize) + L"pt;font-family:" + defaultFontFamily;
    }
    else
    {
        const CCharFormatTable& formats = document.GetCharFormats();
        const CCharFormat format =
            mostUsedCharFormat < formats.GetCount() ? formats.GetAt(mostUsedCharFormat) : CCharFormat();
        defaultSize = format.wideSize;
        defaultFontFamily = GetFontName(document, format.wideFont);
        font = L"font-size:" + CString::FromInt(MulDiv(defaultSize, 1, kTwipsPerPoint)) + L"pt;";
        if (!defaultFontFamily.IsEmpty())
            font += L"font-family:" + defaultFontFamily;
    }
    out.WriteString(kLineEnd + CString(kDefaultRuleSelector) + L"{" + font + L"}");

    const CParaFormatTable& paragraphs = document.GetParaFormats();
    const CParaFormat format =
        mostUsedParaFormat < paragraphs.GetCount() ? paragraphs.GetAt(mostUsedParaFormat) : CParaFormat();
    CString height;
    switch (format.lineSpacingKind)
    {
    case LineSpacingKind::Gap:
        height =
            PointsOrPercent(MulDiv(format.lineSpacing, 1, kTwipsPerPoint) + MulDiv(defaultSize, 1, kTwipsPerPoint));
        lineHeight = 0;
        break;
    case LineSpacingKind::Exact:
        height = PointsOrPercent(MulDiv(format.lineSpacing, 1, kTwipsPerPoint));
        lineHeight = 0;
        break;
    case LineSpacingKind::Percent:
        height = PercentToFactor(format.lineSpacing);
        lineHeight = format.lineSpacing;
        break;
    default: break;
    }
    const int after = document.HasFlag(DF_FROM_SPREADSHEET) ? 0 : format.spaceAfter;
    paragraphTopMargin = TwipsToPixels(format.spaceBefore + after);
    paragraphBottomMargin = TwipsToPixels(format.spaceAfter);
    out.WriteString(L"\r\nP{line-height:" + height + L";margin-top:" + CString::FromInt(paragraphTopMargin) +
                    L"px;margin-bottom:" + CString::FromInt(paragraphBottomMargin) + L"px}");
}

CString CHtmlDoc::BodyAttributes(CTavoWordDoc* document)
{
    if (!document)
        return {};
    const int tag = static_cast<int>(HtmlTagId::Body);
    const auto attribute = [tag](std::wstring_view name) {
        return AttrName(tag, FindHtmlAttribute(HtmlTagId::Body, name));
    };
    CString text;
    if (backgroundPicture != 0)
        text += attribute(L"background") +
                QuoteValue(MakeBackgroundReference(*document, document->GetPictures().FindById(backgroundPicture),
                                                   document->HasFlag(DF_BACKGROUND_STRETCH)));
    if (backgroundColor != kNoColor)
        text += attribute(L"bgcolor") + QuoteValue(ColorToHtml(backgroundColor));
    if (textColor != 0 && textColor != kNoColor)
        text += attribute(L"text") + QuoteValue(ColorToHtml(textColor));
    if (linkColor != 0xFF0000)
        text += attribute(L"link") + QuoteValue(ColorToHtml(linkColor));
    if (bodyLeftMargin > 0)
        text += attribute(L"leftmargin") + QuoteValue(CString::FromInt(bodyLeftMargin));
    if (bodyTopMargin > 0)
        text += attribute(L"topmargin") + QuoteValue(CString::FromInt(bodyTopMargin));
    return text;
}
