// Opening, saving, HTML in and out and typing in the hosted control, on generated documents of two sizes.

#include "BenchClock.h"
#include "document/TavoWordDoc.h"
#include "editsvc/search/TextSearch.h"
#include "engine/CmdEngine.h"
#include "framework/core/CodePage.h"
#include "framework/core/Handle.h"
#include "framework/core/ScopeGuard.h"
#include "layout/flow/Relayout.h"
#include "net/Paths.h"
#include "support/CrashTrace.h"
#include "support/HostedEditor.h"
#include "support/Input.h"
#include "support/PageSpread.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/TableEditor.h"
#include "tables/TableRow.h"
#include "tables/paging/TableParts.h"

#include <cstdio>
#include <minizip/zip.h>
#include <psapi.h>
#include <shellapi.h>
#include <zlib.h>

namespace
{
constexpr int kParagraphCounts[] = {500, 5000};
constexpr int kRuns = 3;
constexpr int kTypedCharacters = 40;
constexpr int kParagraphsPerTable = 50;
constexpr int kTableRows[] = {100, 1000};
constexpr int kTableColumns = 2;
// Long documents, a factor of 8 apart. The larger takes minutes under the emulator, so it is measured on request.
constexpr int kLongParagraphCounts[] = {5000, 40000};
constexpr wchar_t kLongRunVariable[] = L"SKRIVO2_BENCH_LONG";
constexpr int kKeysAtEnd = 200;
// Each of these runs in a process of its own, so that its peak memory is its own.
constexpr int kFieldCounts[] = {500, 6000};
constexpr int kWordTableRows[] = {500, 5000};
constexpr int kWordTableColumns = 4;
constexpr int kPictureCounts[] = {1000, 10000};
// A message holds at most 5,000 parts.
constexpr int kMailPictureCounts[] = {499, 4990};
constexpr wchar_t kCaseSwitch[] = L"--case";

constexpr std::wstring_view kWords[] = {L"report", L"quarter", L"budget", L"meeting", L"the",  L"of",
                                        L"and",    L"보고서",  L"회의",   L"일정",    L"예산", L"승인"};

CString MakeWords(int count, int& next)
{
    CString text;
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            text += L' ';
        text += kWords[next++ % std::size(kWords)];
    }
    return text;
}

// Paragraphs of words with runs of other formats, and a small table now and then.
CString MakePage(int paragraphs)
{
    int next = 0;
    CString page = L"<html><body>";
    for (int i = 0; i < paragraphs; ++i)
    {
        page += L"<p>" + MakeWords(20, next) + L" <b>" + MakeWords(4, next) + L"</b> <font color=#336699>" +
                MakeWords(20, next) + L"</font></p>";
        if (i % kParagraphsPerTable == kParagraphsPerTable - 1)
        {
            page += L"<table border=1>";
            for (int row = 0; row < 4; ++row)
                page += L"<tr><td>" + MakeWords(3, next) + L"</td><td>" + MakeWords(3, next) + L"</td></tr>";
            page += L"</table>";
        }
    }
    return page + L"</body></html>";
}

struct Figures
{
    double putHtml = 0;
    double getHtml = 0;
    double save = 0;
    double open = 0;
    double keystroke = 0;
};

Figures Measure(int paragraphs, const CTempFolder& folder)
{
    const CString page = MakePage(paragraphs);
    const CString path = folder.PathOf(L"bench.tvd");
    Figures figures;
    CHostedEditor editor;
    CTavoWordDoc& document = editor.GetDocument();
    figures.putHtml = BestMilliseconds(
        kRuns, [&] { editor.PutHtml(page); }, [&] { editor.Call(L"NewDocument"); });
    figures.getHtml = BestMilliseconds(kRuns, [&] { editor.GetHtmlBody(); });
    figures.save = BestMilliseconds(kRuns, [&] { document.OnSaveDocument(path); });
    // A copy of its own each time, since the file that is open already is not read again.
    int copies = 0;
    CString copy;
    figures.open = BestMilliseconds(
        kRuns, [&] { document.OpenFile(copy); },
        [&] {
            copy = folder.PathOf(L"copy" + CString::FromInt(++copies) + L".tvd");
            CopyFileW(path.c_str(), copy.c_str(), FALSE);
        });
    editor.Press(VK_HOME, Modifier::Ctrl);
    figures.keystroke = BestMilliseconds(kRuns,
                                         [&] {
                                             for (int i = 0; i < kTypedCharacters; ++i)
                                                 editor.Type(i % 2 ? L"가" : L"a");
                                         }) /
                        kTypedCharacters;
    return figures;
}
double PeakMegabytes()
{
    PROCESS_MEMORY_COUNTERS counters{.cb = sizeof(PROCESS_MEMORY_COUNTERS)};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024 * 1024);
}

struct LongFigures
{
    double openWord = 0;
    double layoutFromTwicePages = 0;
    double layoutFromHalfPages = 0;
    double keysAtEnd = 0;
    double keysOnPage1 = 0;
    double peakMegabytes = 0;
};

// A long document saved as ".doc" and opened again, then keys typed at its end and on its first page. Each once.
LongFigures MeasureLong(int paragraphs, const CTempFolder& folder)
{
    LongFigures figures;
    CHostedEditor editor;
    editor.PutHtml(MakePage(paragraphs));
    const CString path = folder.PathOf(L"long" + CString::FromInt(paragraphs) + L".doc");
    editor.Call(L"SaveFileDirect", path, CString(L"DOC"));
    figures.openWord = BestMilliseconds(1, [&] { editor.Call(L"OpenFileDirect", path); });
    // The layout after opening, from a page estimate twice and half as high as it should be.
    CTavoWordDoc& document = editor.GetDocument();
    const int pages = document.GetActivePages().GetCount();
    const auto layOutFrom = [&](int estimate) {
        const double milliseconds = BestMilliseconds(
            1, [&] { RelayoutRange(document, document.GetFirstLine()); }, [&] { SpreadBodyLines(document, estimate); });
        if (document.GetActivePages().GetCount() != pages)
            std::printf("from %d pages the layout made %d, not %d\n", estimate, document.GetActivePages().GetCount(),
                        pages);
        return milliseconds;
    };
    figures.layoutFromTwicePages = layOutFrom(pages * 2);
    figures.layoutFromHalfPages = layOutFrom(pages / 2);
    const auto typeKeys = [&] {
        for (int i = 0; i < kKeysAtEnd; ++i)
            editor.Type(i % 2 ? L"가" : L"a");
    };
    editor.Press(VK_END, Modifier::Ctrl);
    figures.keysAtEnd = BestMilliseconds(1, typeKeys);
    editor.Press(VK_HOME, Modifier::Ctrl);
    figures.keysOnPage1 = BestMilliseconds(1, typeKeys);
    figures.peakMegabytes = PeakMegabytes();
    return figures;
}

void PrintLongFigures(const CTempFolder& folder)
{
    const bool all = GetEnvironmentVariableW(kLongRunVariable, nullptr, 0) > 0;
    std::vector<int> sizes;
    std::vector<LongFigures> figures;
    for (const int paragraphs : kLongParagraphCounts)
    {
        if (!all && !sizes.empty())
            break;
        sizes.push_back(paragraphs);
        figures.push_back(MeasureLong(paragraphs, folder));
    }
    PrintHeader("long paragraphs", sizes);
    const auto row = [&](std::string_view name, double LongFigures::*member) {
        std::vector<double> values;
        for (const LongFigures& each : figures)
            values.push_back(each.*member);
        PrintRow(name, values);
    };
    row("open .doc", &LongFigures::openWord);
    row("layout from 2x pages", &LongFigures::layoutFromTwicePages);
    row("layout from 1/2 pages", &LongFigures::layoutFromHalfPages);
    row("200 keys at the end", &LongFigures::keysAtEnd);
    row("200 keys on page 1", &LongFigures::keysOnPage1);
    std::printf("%-24s", "peak memory");
    for (const LongFigures& each : figures)
        std::printf("%9.0f MB", each.peakMegabytes);
    std::printf("  (of the process so far)\n");
    if (!all)
        std::printf("%d paragraphs take minutes: set %ls=1 to measure them\n", kLongParagraphCounts[1],
                    kLongRunVariable);
    std::fflush(stdout);
}

// Inserting a table of that many rows, typing into the first cell of each row, and painting it.
double MeasureTable(int rows)
{
    CHostedEditor editor;
    CTableEditor& tables = editor.GetDocument().GetTableEditor();
    return BestMilliseconds(1, [&] {
        NewTableSettings& settings = tables.GetNewTableSettings();
        settings.size = {rows, kTableColumns};
        settings.tableId = tables.NewTableId();
        tables.OnInsertTable();
        if (CTable* table = tables.GetCurrentTable())
        {
            for (CTableRow* row : GetAllTableRows(editor.GetDocument(), *table))
            {
                tables.MoveCaretIntoCell(*row->GetFirstCell());
                editor.Type(L"1");
            }
        }
        ::InvalidateRect(editor.GetViewWindow(), nullptr, FALSE);
        PumpMessages();
    });
}

// ---- Cases that run in a process of their own: "--case NAME SIZE RESULT-FILE [FILE]"

using CaseFigures = std::vector<double>;

CaseFigures ReplaceAllCase(int paragraphs)
{
    CHostedEditor editor;
    editor.PutHtml(MakePage(paragraphs));
    CTextSearch& search = editor.GetDocument().GetTextSearch();
    search.SetFindText(L"budget");
    search.SetReplaceText(L"expenditure");
    const double milliseconds = BestMilliseconds(1, [&] {
        search.ReplaceAll();
        PumpMessages();
    });
    return {milliseconds};
}

// A form: each paragraph a named field between words.
CaseFigures FieldsCase(int fields)
{
    CHostedEditor editor;
    CTavoWordDoc& document = editor.GetDocument();
    CCmdEngine& engine = document.GetEngine();
    for (int i = 0; i < fields; ++i)
    {
        engine.InsertText(L"Item " + CString::FromInt(i) + L": ");
        document.CreateField(L"item" + CString::FromInt(i), L"", {});
        engine.InsertText(L" done\n");
    }
    const double put = BestMilliseconds(1, [&] {
        for (int i = 0; i < fields; ++i)
            editor.Call(L"PutFieldText", L"item" + CString::FromInt(i), L"value " + CString::FromInt(i));
    });
    const double get = BestMilliseconds(1, [&] {
        for (int i = 0; i < fields; ++i)
            editor.Call<CString>(L"GetFieldText", L"item" + CString::FromInt(i));
    });
    return {put, get};
}

// The save's time, then the peak memory before it, so that what the save itself costs shows beside the case's peak.
CaseFigures SaveWordCase(int paragraphs, const CString& path)
{
    CHostedEditor editor;
    editor.PutHtml(MakePage(paragraphs));
    const double before = PeakMegabytes();
    return {BestMilliseconds(1, [&] { editor.Call(L"SaveFileDirect", path, CString(L"DOC")); }), before};
}

// Saving HTML after an HTML import, to a file and as the text that GetHtmlSrc gives.
CaseFigures SaveHtmlCase(int paragraphs, const CString& path)
{
    CHostedEditor editor;
    editor.PutHtml(MakePage(paragraphs));
    const double saved = BestMilliseconds(1, [&] { editor.Call(L"SaveFileDirect", path + L".htm", CString(L"HTML")); });
    const double source = BestMilliseconds(1, [&] { editor.Call<CString>(L"GetHtmlSrc"); });
    return {saved, source};
}

// Writes a table of that many rows as ".doc" and as a native file beside it.
CaseFigures MakeWordTableCase(int rows, const CString& path)
{
    CHostedEditor editor;
    int next = 0;
    CString page = L"<html><body><p>" + MakeWords(10, next) + L"</p><table border=1>";
    for (int row = 0; row < rows; ++row)
    {
        page += L"<tr>";
        for (int column = 0; column < kWordTableColumns; ++column)
            page += L"<td>" + MakeWords(3, next) + L"</td>";
        page += L"</tr>";
    }
    editor.PutHtml(page + L"</table></body></html>");
    editor.Call(L"SaveFileDirect", path, CString(L"DOC"));
    editor.Call(L"SaveFileDirect", path + L".tvd", CString(L"TVD"));
    return {};
}

CaseFigures OpenCase(const CString& path)
{
    CHostedEditor editor;
    return {BestMilliseconds(1, [&] { editor.Call(L"OpenFileDirect", path); })};
}

// The main part of a ".docx" package of the bench page's paragraphs, as word processors write it: a run for each
// format, and a small table now and then.
std::string MakeDocxPart(int paragraphs)
{
    int next = 0;
    const auto words = [&](int count) { return ToUtf8(MakeWords(count, next).View()); };
    const auto run = [&](std::string_view properties, int count) {
        return "<w:r><w:rPr>" + std::string(properties) + "</w:rPr><w:t xml:space=\"preserve\">" + words(count) +
               " </w:t></w:r>";
    };
    std::string part = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                       R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)";
    for (int i = 0; i < paragraphs; ++i)
    {
        part += "<w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr>" + run("", 20) + run("<w:b/>", 4) +
                run("<w:color w:val=\"336699\"/>", 20) + "</w:p>";
        if (i % kParagraphsPerTable == kParagraphsPerTable - 1)
        {
            part += "<w:tbl><w:tblGrid><w:gridCol w:w=\"4000\"/><w:gridCol w:w=\"4000\"/></w:tblGrid>";
            for (int row = 0; row < 4; ++row)
            {
                part += "<w:tr>";
                for (int cell = 0; cell < 2; ++cell)
                    part += "<w:tc><w:tcPr><w:tcW w:w=\"4000\" w:type=\"dxa\"/></w:tcPr><w:p>" + run("", 3) +
                            "</w:p></w:tc>";
                part += "</w:tr>";
            }
            part += "</w:tbl>";
        }
    }
    return part + R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr></w:body></w:document>)";
}

// Writes a ".docx" package of that many paragraphs.
CaseFigures MakeDocxCase(int paragraphs, const CString& path)
{
    constexpr std::string_view kRelationships =
        R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
        R"(</Relationships>)";
    const std::string part = MakeDocxPart(paragraphs);
    zipFile zip = zipOpen64(ToUtf8(path.View()).c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return {};
    for (const auto& [name, bytes] : {std::pair<const char*, std::string_view>{"_rels/.rels", kRelationships},
                                      std::pair<const char*, std::string_view>{"word/document.xml", part}})
    {
        zip_fileinfo info{};
        zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1);
        zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    return {};
}

// A PNG of one pixel of that colour, so that no two pictures of a document are the same file.
std::string MakePng(uint32_t color)
{
    const auto bigEndian = [](std::string& out, uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>((value >> shift) & 0xFF);
    };
    const auto chunk = [&](std::string& out, std::string_view type, const std::string& data) {
        bigEndian(out, static_cast<uint32_t>(data.size()));
        const std::string body = std::string(type) + data;
        out += body;
        bigEndian(out, static_cast<uint32_t>(
                           crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    };
    std::string header;
    bigEndian(header, 1);
    bigEndian(header, 1);
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB
    const char scanline[] = {0, static_cast<char>(color >> 16), static_cast<char>(color >> 8),
                             static_cast<char>(color)};
    uLongf packedSize = compressBound(sizeof scanline);
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(scanline),
             sizeof scanline);
    packed.resize(packedSize);
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

void WriteZip(const CString& path, const std::vector<std::pair<std::string, std::string>>& parts)
{
    zipFile zip = zipOpen64(ToUtf8(path.View()).c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return;
    for (const auto& [name, bytes] : parts)
    {
        zip_fileinfo info{};
        zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 1);
        zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

constexpr std::string_view kPackageRelationships =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

// Writes a ".docx" package of that many paragraphs, each with a word and an inline picture of its own.
CaseFigures MakePicturesDocxCase(int pictures, const CString& path)
{
    std::string part = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                       R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")"
                       R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
                       R"( xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing")"
                       R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
                       R"( xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture"><w:body>)";
    std::string rels = R"(<?xml version="1.0" encoding="UTF-8"?>)"
                       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    std::vector<std::pair<std::string, std::string>> parts;
    for (int i = 0; i < pictures; ++i)
    {
        const std::string id = "rIdp" + std::to_string(i);
        part += R"(<w:p><w:r><w:t xml:space="preserve">picture </w:t></w:r><w:r><w:drawing><wp:inline>)"
                R"(<wp:extent cx="190500" cy="190500"/><wp:docPr id=")" +
                std::to_string(i + 1) +
                R"(" name="Picture"/><a:graphic><a:graphicData><pic:pic><pic:blipFill>)"
                R"(<a:blip r:embed=")" +
                id +
                R"("/></pic:blipFill><pic:spPr><a:xfrm><a:ext cx="190500" cy="190500"/></a:xfrm></pic:spPr>)"
                R"(</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>)";
        rels += R"(<Relationship Id=")" + id +
                R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image")"
                R"( Target="media/image)" +
                std::to_string(i) + R"(.png"/>)";
        parts.emplace_back("word/media/image" + std::to_string(i) + ".png", MakePng(0x102030 + i * 7919));
    }
    part += R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr></w:body></w:document>)";
    parts.emplace_back("_rels/.rels", std::string(kPackageRelationships));
    parts.emplace_back("word/document.xml", part);
    parts.emplace_back("word/_rels/document.xml.rels", rels + "</Relationships>");
    WriteZip(path, parts);
    return {};
}

std::string EncodeBase64(std::string_view bytes)
{
    constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3)
    {
        const size_t left = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = 0;
        for (size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < left ? static_cast<uint8_t>(bytes[i + k]) : 0);
        for (size_t k = 0; k < 4; ++k)
            out += k <= left ? kDigits[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return out;
}

// Writes a mail whose HTML shows that many pictures, each a part of the message named by its content id.
CaseFigures MakePicturesMailCase(int pictures, const CString& path)
{
    constexpr std::string_view kBoundary = "bench-boundary";
    std::string html = "<html><body>";
    for (int i = 0; i < pictures; ++i)
        html += "<p>picture <img src=\"cid:p" + std::to_string(i) + "@bench\"></p>";
    html += "</body></html>";
    std::string mail = "MIME-Version: 1.0\r\nSubject: pictures\r\nContent-Type: multipart/related; boundary=\"" +
                       std::string(kBoundary) + "\"; type=\"text/html\"\r\n\r\n--" + std::string(kBoundary) +
                       "\r\nContent-Type: text/html; charset=utf-8\r\n\r\n" + html + "\r\n";
    for (int i = 0; i < pictures; ++i)
    {
        const std::string png = MakePng(0x102030 + i * 7919);
        const std::string encoded = EncodeBase64(png);
        mail += "--" + std::string(kBoundary) + "\r\nContent-Type: image/png\r\nContent-ID: <p" + std::to_string(i) +
                "@bench>\r\nContent-Transfer-Encoding: base64\r\n\r\n" + encoded + "\r\n";
    }
    mail += "--" + std::string(kBoundary) + "--\r\n";
    if (FILE* file = _wfopen(path.c_str(), L"wb"))
    {
        std::fwrite(mail.data(), 1, mail.size(), file);
        std::fclose(file);
    }
    return {};
}

// Empties, untimed, the temporary folders that earlier cases left full: each is emptied as it is claimed, and they are
// claimed in turn until the first comes round again.
void EmptyTempFolders()
{
    constexpr int kMostClaims = 1000;
    const CString first = GetTempHtmlFolder().GetPath();
    for (int claims = 0; claims < kMostClaims && !first.IsEmpty(); ++claims)
    {
        if (GetTempHtmlFolder().GetPath() == first)
            break;
    }
}

// Opening a file, then the HTML that GetHtmlSrc gives of it.
CaseFigures OpenAndExportCase(const CString& path)
{
    EmptyTempFolders();
    CHostedEditor editor;
    const double opened = BestMilliseconds(1, [&] { editor.Call(L"OpenFileDirect", path); });
    return {opened, BestMilliseconds(1, [&] { editor.Call<CString>(L"GetHtmlSrc"); })};
}

// Keys typed one by one through the window, each waited for, on the first page and at the end of a long document.
CaseFigures TypingCase(int paragraphs)
{
    CHostedEditor editor;
    editor.PutHtml(MakePage(paragraphs));
    const auto typeKeys = [&] {
        for (int i = 0; i < kKeysAtEnd; ++i)
            editor.Type(i % 2 ? L"가" : L"a");
    };
    editor.Press(VK_HOME, Modifier::Ctrl);
    const double onPage1 = BestMilliseconds(1, typeKeys);
    editor.Press(VK_END, Modifier::Ctrl);
    return {onPage1, BestMilliseconds(1, typeKeys)};
}

CaseFigures RunCase(std::wstring_view name, int size, const CString& file)
{
    if (name == L"typing")
        return TypingCase(size);
    if (name == L"make-pictures-docx")
        return MakePicturesDocxCase(size, file);
    if (name == L"make-pictures-mail")
        return MakePicturesMailCase(size, file);
    if (name == L"open-export")
        return OpenAndExportCase(file);
    if (name == L"make-docx")
        return MakeDocxCase(size, file);
    if (name == L"replace-all")
        return ReplaceAllCase(size);
    if (name == L"fields")
        return FieldsCase(size);
    if (name == L"save-doc")
        return SaveWordCase(size, file);
    if (name == L"save-html")
        return SaveHtmlCase(size, file);
    if (name == L"make-table")
        return MakeWordTableCase(size, file);
    if (name == L"open")
        return OpenCase(file);
    return {};
}

// The figures of the case, then the peak memory of its process in megabytes; empty when it failed.
CaseFigures RunCaseProcess(std::wstring_view name, int size, const CString& resultPath, const CString& file = {})
{
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(program) + L"\" " + kCaseSwitch + L" " + std::wstring(name) + L" " +
                               std::to_wstring(size) + L" \"" + resultPath.c_str() + L"\" \"" + file.c_str() + L"\"";
    STARTUPINFOW startup{.cb = sizeof(STARTUPINFOW)};
    PROCESS_INFORMATION process{};
    ::DeleteFileW(resultPath.c_str());
    if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return {};
    const CKernelHandle thread(process.hThread);
    const CKernelHandle child(process.hProcess);
    WaitForSingleObject(process.hProcess, INFINITE);
    CaseFigures figures;
    if (FILE* result = _wfopen(resultPath.c_str(), L"r"))
    {
        for (double value = 0; std::fscanf(result, "%lf", &value) == 1;)
            figures.push_back(value);
        std::fclose(result);
    }
    return figures;
}

int RunCaseInThisProcess(int argc, wchar_t** argv)
{
    const CEditorSandbox sandbox;
    CDialogWatcher dialogs;
    dialogs.AllowUnexpected();
    CaseFigures figures = RunCase(argv[2], _wtoi(argv[3]), argc > 5 ? CString(argv[5]) : CString());
    figures.push_back(PeakMegabytes());
    FILE* result = _wfopen(argv[4], L"w");
    if (!result)
        return 1;
    for (const double value : figures)
        std::fprintf(result, "%f\n", value);
    std::fclose(result);
    return 0;
}

// One row for each figure of the case, and its peak memory.
void PrintCaseRows(const std::vector<CaseFigures>& runs, std::span<const std::string_view> names)
{
    for (size_t figure = 0; figure < names.size(); ++figure)
    {
        std::vector<double> values;
        for (const CaseFigures& each : runs)
            values.push_back(figure < each.size() ? each[figure] : 0);
        if (names[figure] == "peak memory")
        {
            std::printf("%-24s", "peak memory");
            for (const double value : values)
                std::printf("%9.0f MB", value);
            if (values.size() > 1 && values.front() > 0)
                std::printf("%9.1fx", values.back() / values.front());
            std::printf("\n");
        }
        else
        {
            PrintRow(names[figure], values);
        }
    }
}

void PrintCase(std::string_view title, std::span<const int> sizes, std::wstring_view name,
               std::span<const std::string_view> names, const CTempFolder& folder)
{
    std::vector<CaseFigures> runs;
    std::vector<int> measured;
    const bool all = GetEnvironmentVariableW(kLongRunVariable, nullptr, 0) > 0;
    for (const int size : sizes)
    {
        if (!all && size >= kLongParagraphCounts[1])
            break;
        measured.push_back(size);
        runs.push_back(RunCaseProcess(name, size, folder.PathOf(L"result.txt"),
                                      folder.PathOf(L"case" + CString::FromInt(size) + L".doc")));
    }
    PrintHeader(title, measured);
    PrintCaseRows(runs, names);
}

// Saving ".doc" right after an HTML import, on a heap that the import has left fragmented. Both sizes always: the
// save is the figure that once grew faster than the document.
void PrintSaveWordAfterHtml(const CTempFolder& folder)
{
    std::vector<CaseFigures> runs;
    for (const int size : kLongParagraphCounts)
        runs.push_back(RunCaseProcess(L"save-doc", size, folder.PathOf(L"result.txt"),
                                      folder.PathOf(L"case" + CString::FromInt(size) + L".doc")));
    PrintHeader("save .doc after HTML", kLongParagraphCounts);
    constexpr std::string_view names[] = {"save .doc", "peak before the save", "peak memory"};
    for (size_t figure = 0; figure < std::size(names); ++figure)
    {
        std::vector<double> values;
        for (const CaseFigures& each : runs)
            values.push_back(figure < each.size() ? each[figure] : 0);
        if (figure == 0)
        {
            PrintRow(names[figure], values);
            continue;
        }
        std::printf("%-24.*s", static_cast<int>(names[figure].size()), names[figure].data());
        for (const double value : values)
            std::printf("%9.0f MB", value);
        std::printf("\n");
    }
    std::fflush(stdout);
}

void PrintCaseFigures(const CTempFolder& folder)
{
    std::vector<CaseFigures> typing;
    for (const int paragraphs : kLongParagraphCounts)
        typing.push_back(RunCaseProcess(L"typing", paragraphs, folder.PathOf(L"result.txt")));
    PrintHeader("typing, paragraphs", kLongParagraphCounts);
    constexpr std::string_view typingNames[] = {"200 keys on page 1", "200 keys at the end", "peak memory"};
    PrintCaseRows(typing, typingNames);
    constexpr std::string_view replaceNames[] = {"Replace All", "peak memory"};
    PrintCase("replace all paragraphs", kLongParagraphCounts, L"replace-all", replaceNames, folder);
    PrintSaveWordAfterHtml(folder);
    constexpr std::string_view htmlNames[] = {"save .htm", "GetHtmlSrc", "peak memory"};
    PrintCase("save HTML paragraphs", kLongParagraphCounts, L"save-html", htmlNames, folder);
    constexpr std::string_view fieldNames[] = {"PutFieldText each", "GetFieldText each", "peak memory"};
    PrintCase("named fields", kFieldCounts, L"fields", fieldNames, folder);

    std::vector<CaseFigures> word;
    std::vector<CaseFigures> native;
    for (const int rows : kWordTableRows)
    {
        const CString path = folder.PathOf(L"table" + CString::FromInt(rows) + L".doc");
        RunCaseProcess(L"make-table", rows, folder.PathOf(L"result.txt"), path);
        word.push_back(RunCaseProcess(L"open", rows, folder.PathOf(L"result.txt"), path));
        native.push_back(RunCaseProcess(L"open", rows, folder.PathOf(L"result.txt"), path + L".tvd"));
    }
    PrintHeader("table rows, opened", kWordTableRows);
    constexpr std::string_view wordNames[] = {"open .doc", "peak memory"};
    PrintCaseRows(word, wordNames);
    constexpr std::string_view nativeNames[] = {"open native", "peak memory"};
    PrintCaseRows(native, nativeNames);
}
// Opening a ".docx" package of long paragraphs, each in a process of its own so that its peak memory is the open's.
void PrintOpenDocxFigures(const CTempFolder& folder)
{
    const bool all = GetEnvironmentVariableW(kLongRunVariable, nullptr, 0) > 0;
    std::vector<CaseFigures> runs;
    std::vector<int> measured;
    for (const int paragraphs : kLongParagraphCounts)
    {
        if (!all && paragraphs >= kLongParagraphCounts[1])
            break;
        const CString path = folder.PathOf(L"long" + CString::FromInt(paragraphs) + L".docx");
        RunCaseProcess(L"make-docx", paragraphs, folder.PathOf(L"result.txt"), path);
        runs.push_back(RunCaseProcess(L"open", paragraphs, folder.PathOf(L"result.txt"), path));
        measured.push_back(paragraphs);
    }
    PrintHeader(".docx paragraphs, opened", measured);
    constexpr std::string_view names[] = {"open .docx", "peak memory"};
    PrintCaseRows(runs, names);
}

// A ".docx" package and a mail of many pictures, each opened and exported in a process of its own.
void PrintPictureFigures(const CTempFolder& folder)
{
    const auto measure = [&](std::span<const int> counts, std::wstring_view maker, const wchar_t* extension) {
        std::vector<CaseFigures> runs;
        for (const int pictures : counts)
        {
            const CString path = folder.PathOf(L"pictures" + CString::FromInt(pictures) + extension);
            RunCaseProcess(maker, pictures, folder.PathOf(L"result.txt"), path);
            runs.push_back(RunCaseProcess(L"open-export", pictures, folder.PathOf(L"result.txt"), path));
        }
        return runs;
    };
    PrintHeader("pictures in a .docx", kPictureCounts);
    constexpr std::string_view packageNames[] = {"open .docx", "GetHtmlSrc", "peak memory"};
    PrintCaseRows(measure(kPictureCounts, L"make-pictures-docx", L".docx"), packageNames);
    PrintHeader("cid: pictures in a mail", kMailPictureCounts);
    constexpr std::string_view mailNames[] = {"open mail", "GetHtmlSrc", "peak memory"};
    PrintCaseRows(measure(kMailPictureCounts, L"make-pictures-mail", L".eml"), mailNames);
    std::fflush(stdout);
}

} // namespace

int main()
{
    InstallCrashTrace();
    OleInitialize(nullptr);
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const CScopeGuard freeArguments([argv] { LocalFree(argv); });
    if (argc >= 5 && argv[1] == std::wstring_view(kCaseSwitch))
    {
        const int result = RunCaseInThisProcess(argc, argv);
        OleUninitialize();
        return result;
    }
    {
        const CTempFolder folder;
        const CEditorSandbox sandbox;
        CDialogWatcher dialogs;
        dialogs.AllowUnexpected();
        std::vector<Figures> figures;
        for (const int paragraphs : kParagraphCounts)
            figures.push_back(Measure(paragraphs, folder));

        PrintHeader("paragraphs", kParagraphCounts);
        const auto row = [&](std::string_view name, double Figures::*member) {
            std::vector<double> values;
            for (const Figures& each : figures)
                values.push_back(each.*member);
            PrintRow(name, values);
        };
        row("put HTML", &Figures::putHtml);
        row("get HTML", &Figures::getHtml);
        row("save native", &Figures::save);
        row("open native", &Figures::open);
        row("keystroke on page 1", &Figures::keystroke);

        std::vector<double> tableFigures;
        for (const int rows : kTableRows)
        {
            double best = std::numeric_limits<double>::infinity();
            for (int run = 0; run < kRuns; ++run)
                best = std::min(best, MeasureTable(rows));
            tableFigures.push_back(best);
        }
        PrintHeader("table rows", kTableRows);
        PrintRow("a key in each row", tableFigures);
        PrintLongFigures(folder);
        PrintCaseFigures(folder);
        PrintOpenDocxFigures(folder);
        PrintPictureFigures(folder);
    }
    OleUninitialize();
    return 0;
}
