#include "html/tree/HtmlFileWriter.h"

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "framework/core/File.h"
#include "framework/core/ScopeGuard.h"
#include "html/reader/HtmlDoc.h"
#include "html/tree/HtmlMemFile.h"
#include "html/tree/HtmlSaveContext.h"
#include "model/util/Charset.h"

namespace
{
constexpr UINT kCodePageUtf7 = 65000;
constexpr UINT kCodePageUtf8 = 65001;
constexpr UINT kFallbackCodePage = 949;
constexpr std::wstring_view kFallbackCharset = L"euc-kr";
constexpr UINT kCodePageFamilyModulus = 1000; // 51949 is a relative of 949, 54936 of 936
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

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
    return codePage;
}

// One character, or one surrogate pair, in the code page; empty when the code page cannot hold it.
std::string ConvertUnit(UINT codePage, std::wstring_view unit)
{
    BOOL usedDefault = FALSE;
    char buffer[16];
    const int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, unit.data(), static_cast<int>(unit.size()),
                                           buffer, sizeof buffer, nullptr, &usedDefault);
    return length > 0 && !usedDefault ? std::string(buffer, length) : std::string();
}

int CodePointAt(std::wstring_view text, size_t index, size_t& units)
{
    const wchar_t high = text[index];
    if (IS_HIGH_SURROGATE(high) && index + 1 < text.size() && IS_LOW_SURROGATE(text[index + 1]))
    {
        units = 2;
        return 0x10000 + ((high - 0xD800) << 10) + (text[index + 1] - 0xDC00);
    }
    units = 1;
    return high;
}
} // namespace

// Characters that the code page cannot hold become decimal character references.
std::string EncodeHtmlText(std::wstring_view text, UINT codePage)
{
    if (codePage == kCodePageUtf8 || codePage == kCodePageUtf7)
        return WideToCodePage(codePage, text);

    BOOL usedDefault = FALSE;
    const int whole = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                                          nullptr, 0, nullptr, &usedDefault);
    if (whole > 0 && !usedDefault)
    {
        std::string bytes(whole, '\0');
        WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), bytes.data(),
                            whole, nullptr, nullptr);
        return bytes;
    }

    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (size_t index = 0; index < text.size();)
    {
        size_t units = 1;
        const int codePoint = CodePointAt(text, index, units);
        const std::string converted = ConvertUnit(codePage, text.substr(index, units));
        if (converted.empty())
            bytes += "&#" + std::to_string(codePoint) + ";";
        else
            bytes += converted;
        index += units;
    }
    return bytes;
}

bool CHtmlFileWriter::SaveHtmlFile(const CString& path, CTavoWordDoc& document, CLineList* lines)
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
        bytes += EncodeHtmlText(text.GetText(), codePage);
    }
    return WriteFileBytes(path, AsBytes(bytes));
}
