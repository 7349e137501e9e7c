// A fragment in the clipboard's "HTML Format".

#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/EditorState.h"
#include "document/LayoutScopes.h"
#include "document/TavoWordDoc.h"
#include "editsvc/TextSplicing.h"
#include "editsvc/clipboard/ClipboardData.h"
#include "editsvc/clipboard/FragmentBinder.h"
#include "framework/core/CodePage.h"
#include "framework/core/ScopeGuard.h"
#include "html/reader/HtmlDoc.h"
#include "html/tree/HtmlMemFile.h"
#include "html/tree/HtmlSaveContext.h"
#include "model/CurrentDocument.h"
#include "model/frame/FrameList.h"
#include "model/text/LineList.h"
#include "net/Paths.h"
#include "tables/Table.h"
#include "tables/TableEditor.h"

namespace
{

constexpr std::string_view kLineEnd = "\r\n";

// Byte offsets from the start of the block.
struct HtmlOffsets
{
    std::size_t startHtml = 0;
    std::size_t endHtml = 0;
    std::size_t startFragment = 0;
    std::size_t endFragment = 0;
};

std::string FormatOffset(std::size_t offset)
{
    constexpr std::size_t kDigits = 9;
    const std::string digits = std::to_string(offset);
    return std::string(kDigits - std::min(digits.size(), kDigits), '0') + digits;
}

// Its length does not depend on the offsets.
std::string FormatHeader(const HtmlOffsets& offsets, const CString& path)
{
    const std::pair<const char*, std::size_t> entries[] = {
        {"StartHTML:", offsets.startHtml},          {"EndHTML:", offsets.endHtml},
        {"StartFragment:", offsets.startFragment},  {"EndFragment:", offsets.endFragment},
        {"StartSelection:", offsets.startFragment}, {"EndSelection:", offsets.endFragment},
    };
    std::string header = "Version:1.0";
    for (const auto& [label, offset] : entries)
        header.append(kLineEnd).append(label).append(FormatOffset(offset));
    return header.append(kLineEnd).append("SourceURL:file://").append(ToUtf8(path)).append(kLineEnd).append(kLineEnd);
}

// Whether the exporter, which looks everything up in the document, finds there all that the lines refer to.
bool IsStillInDocument(const CClipboardData& fragment, const CTavoWordDoc& doc)
{
    const auto isInDocument = [&](const auto& entry) {
        return doc.GetActiveFloatingFrames().FindByIdDeep(entry.first);
    };
    return fragment.IsText() && fragment.sourceStamp == doc.GetSerialNumber() &&
           std::ranges::all_of(IndexAnchoredFrames(fragment), isInDocument);
}

CString ExportPage(CTavoWordDoc& doc, const CClipboardData& fragment, const CString& path)
{
    // Exporting a table makes it the current one.
    CTableEditor& tables = doc.GetTableEditor();
    CFrame* const tableFrame = tables.GetCurrentTable() ? &tables.GetCurrentTable()->GetFrame() : nullptr;
    const CScopeGuard restoreTable([&] {
        if (CFrame::IsLive(tableFrame))
            tables.SetCurrentTable(*tableFrame);
        else if (tables.GetCurrentTable())
            tables.LeaveTable();
    });

    CHtmlDoc page;
    CHtmlMemFile output;
    if (page.BuildFromDocument(doc, path, fragment.IsText() ? fragment.lines.get() : nullptr,
                               fragment.IsText() ? nullptr : fragment.selectedFrames.get()))
        page.WriteHtml(output, doc);
    return output.GetText();
}

// Exports a copy of the fragment in web layout. What the document lacks of it is lent to it meanwhile.
CString ExportFragment(CTavoWordDoc& doc, const CClipboardData& source, const CString& path)
{
    const bool needsLoan = !IsStillInDocument(source, doc);
    const CWebLayoutScope webLayout(doc);
    CFrame* body = doc.GetFirstLine() ? doc.GetFirstLine()->GetFrame() : nullptr;
    if (!body)
        return {};

    CClipboardData copy;
    copy.CopyFrom(source);
    copy.RefreshShapes();
    CFragmentBinder binder(doc, copy);
    const CScopeGuard endLoan([&] { binder.Withdraw(); });
    if (copy.IsText())
    {
        copy.lines->SetFrame(body);
        if (needsLoan)
            binder.BindText(*copy.lines);
    }
    else
    {
        for (CFrame& frame : *copy.selectedFrames)
            SetOwnPage(frame, body->GetPage());
        binder.BindFrames(*copy.selectedFrames);
    }
    return ExportPage(doc, copy, path);
}

bool HasHtmlContent(const CClipboardData& fragment)
{
    if (fragment.IsText())
        return fragment.lines && !fragment.lines->IsEmpty();
    return (fragment.kind == FragmentKind::Frames || fragment.kind == FragmentKind::Table) && !fragment.lines &&
           fragment.selectedFrames && !fragment.selectedFrames->IsEmpty();
}

} // namespace

std::string WrapClipboardHtml(std::wstring_view page, const CString& path)
{
    const std::string html = ToUtf8(page);
    const std::size_t bodyTagEnd = html.find('>', html.find("<body"));
    const std::size_t bodyEnd = html.rfind("</body>");
    if (bodyTagEnd == std::string::npos || bodyEnd == std::string::npos || bodyEnd < bodyTagEnd)
        return {};
    std::size_t bodyStart = bodyTagEnd + 1;
    if (std::string_view(html).substr(bodyStart).starts_with(kLineEnd))
        bodyStart += kLineEnd.size();

    const std::size_t start = FormatHeader({}, path).size();
    const HtmlOffsets offsets{start, start + html.size() + kLineEnd.size(), start + bodyStart, start + bodyEnd};
    return FormatHeader(offsets, path).append(html).append(kLineEnd);
}

CGlobalMemory CClipboardData::RenderHtml(CTavoWordDoc& doc) const
{
    CTavoView* view = doc.GetView();
    const CTempFolderClaim claim =
        view && doc.GetControl() && HasHtmlContent(*this) ? GetClipHtmlPath() : CTempFolderClaim();
    const CString& path = claim.GetPath();
    if (path.IsEmpty())
        return {};

    // Another program may ask at any time, so nothing of this may show afterwards.
    CHtmlSaveContext& context = doc.GetControl()->GetSaveContext();
    const CScopedValue currentDoc(g_pCurrentDoc, &doc);
    const CScopedValue notPasting(g_bPastingHtml, false);
    const CScopedValue charset(context.exportCharset, CHtmlSaveContext::kDefaultCharset);
    const CScopedValue localPictures(context.picturesAsLocalPaths, true);
    const CScopeGuard restore([&, printing = view->IsPrinting(), modified = doc.IsModified(),
                               baseUrl = doc.GetBaseUrl(), service = doc.GetSourceService()] {
        view->SetPrinting(printing);
        doc.SetModifiedFlag(modified);
        doc.RestoreBaseUrl(baseUrl, service);
    });
    view->SetPrinting(true);
    doc.SetBaseUrl(path);

    const std::string block = WrapClipboardHtml(ExportFragment(doc, *this, path), path);
    return block.empty() ? CGlobalMemory() : CopyToGlobalMemory(AsBytes(block), sizeof(char));
}
