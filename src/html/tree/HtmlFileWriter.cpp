#include "html/tree/HtmlFileWriter.h"

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "framework/core/File.h"
#include "framework/core/ScopeGuard.h"
#include "html/reader/HtmlDoc.h"
#include "html/tree/HtmlMemFile.h"
#include "html/tree/HtmlSaveContext.h"
#include "model/util/Charset.h"
#include "net/CodePages.h"

namespace
{
constexpr UINT kCodePageUtf7 = 65000;
constexpr UINT kCodePageUtf8 = 65001;
constexpr UINT kFallbackCodePage = 949;
constexpr std::wstring_view kFallbackCharset = L"euc-kr";
constexpr UINT kCodePageFamilyModulus = 1000; // 51949 is a relative of 949, 54936 of 936
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// The length in brackets counts the address's characters.
constexpr std::wstring_view kInternetMark = L"<!-- saved from url=(0014)about:internet -->\r\n";

bool CanConvertTo(UINT codePage)
{
    char buffer[20];
    return WideCharToMultiByte(codePage, 0, L"a", 1, buffer, sizeof buffer, nullptr, nullptr) > 0;
}

// The code page that the file is written in; 0 when the charset is unknown.
UINT ChooseCodePage(const CString& charset)
{
    UINT codePage = CharsetToCodePage(charset);
    if (codePage > kCodePageFamilyModulus && codePage != kCodePageUtf8 && codePage != kCodePageUtf7 &&
        !CanConvertTo(codePage))
        codePage %= kCodePageFamilyModulus;
    // A code page that text cannot be converted to here (UTF-16 has no byte form, and a system may lack one) counts
    // as unknown, so the page is written in the fallback instead of as an empty file.
    if (codePage != kCodePageUtf8 && codePage != kCodePageUtf7 && !CanConvertTo(codePage))
        return 0;
    return codePage;
}

} // namespace

bool CHtmlFileWriter::SaveHtmlFile(const CString& path, CTavoWordDoc& document, CLineList* lines, WebMark mark)
{
    if (path.IsEmpty())
        return false;

    CHtmlSaveContext& context = GetHtmlSaveContext(document);
    context.Reset();
    CTavoView* view = document.GetView();
    const CScopeGuard endExport([view, printing = view && view->IsPrinting()] {
        if (view)
            view->SetPrinting(printing);
    });
    if (view)
        view->SetPrinting(true);

    CHtmlDoc page;
    document.SetBaseUrl(path);
    if (!page.BuildFromDocument(document, path, lines))
        return false;

    std::string bytes;
    if (page.blockCount > 0)
    {
        UINT codePage = ChooseCodePage(context.exportCharset);
        // An unknown charset is written as the fallback, and named so.
        const CScopedValue charset(context.exportCharset,
                                   codePage == 0 ? CString(kFallbackCharset) : context.exportCharset);
        if (codePage == 0)
            codePage = kFallbackCodePage;

        CHtmlMemFile text;
        page.WriteHtml(text, document);
        if (codePage == kCodePageUtf8)
            bytes = kUtf8ByteOrderMark;
        const CString marked = mark == WebMark::Internet ? kInternetMark + text.GetText() : text.GetText();
        bytes += WideToHtmlCodePage(marked, codePage);
        if (bytes.empty())
            return false;
    }
    else if (mark == WebMark::Internet)
        bytes = ToUtf8(kInternetMark);
    return WriteFileBytes(path, AsBytes(bytes));
}
