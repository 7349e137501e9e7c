// The readers of the editor's documents, fed through the document as opening and pasting feed them.

#include "DocumentTargets.h"

#include "EditorBench.h"
#include "document/DocFileType.h"
#include "document/TavoWordDoc.h"
#include "document/native/MemRecordArchive.h"
#include "document/sections/SectionData.h"
#include "editsvc/clipboard/ClipboardData.h"
#include "editsvc/clipboard/ClipboardFormats.h"
#include "editsvc/undo/UndoManager.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "framework/core/ScopeGuard.h"
#include "model/frame/FrameList.h"
#include "model/frame/FramePtrList.h"
#include "model/text/Line.h"
#include "net/mime/MimeParser.h"

namespace
{
// A pasted or filled document grows; it is opened afresh after this many cases.
constexpr uint64_t kCasesPerFreshDocument = 64;
// Corpus documents that are also saved as native seeds, the smallest of each kind.
constexpr size_t kConvertedSeedsPerKind = 4;

constexpr std::string_view kHtmlWords[] = {
    "<table>",
    "<tr>",
    "<td colspan=1000 rowspan=1000>",
    "</td>",
    "</tr>",
    "</table>",
    "<p>",
    "</p>",
    "<br>",
    "<img src=x width=99999 height=99999>",
    "<font size=100 face=\"x\">",
    "<ol start=-1>",
    "<li>",
    "<ul>",
    "</ul>",
    "<div style=\"position:absolute;left:-99999px;width:100000000px\">",
    "<span style=\"font-size:0\">",
    "&#x10FFFF;",
    "&#0;",
    "&nbsp;",
    "&#xD800;",
    "<!--",
    "-->",
    "<![CDATA[",
    "<script>",
    "</script>",
    "<style>p{margin:-999999px;text-indent:1e9pt}</style>",
    "<v:shape style='width:100;height:100' path='m0,0l1,1e'>",
    "<v:textbox>",
    "<input type=checkbox>",
    "<select><option>",
    "<textarea>",
    "<hr width=0>",
    "<table border=999 cellpadding=-1 cellspacing=100000>",
    "<meta charset=utf-7>",
    "<base href=\"x:\">",
    "<frameset><frame src=a>",
    "</",
    "<",
    ">",
    "\"",
    "'",
    "=",
    "<h1>",
    "<sup>",
    "<col span=99999>",
    "<caption>",
    "<th width=-5%>",
    "<tbody>",
    "<a name=x href=#x>",
    "<b><i><u>",
    "</b></i></u>",
};

constexpr std::string_view kMimeWords[] = {
    "\r\n",
    "Content-Type: multipart/related; boundary=\"b\"\r\n",
    "Content-Type: multipart/mixed; boundary=b\r\n",
    "Content-Type: text/html; charset=euc-kr\r\n",
    "--b\r\n",
    "--b--\r\n",
    "Content-Transfer-Encoding: base64\r\n",
    "Content-Transfer-Encoding: quoted-printable\r\n",
    "=?euc-kr?B?",
    "=?utf-8?Q?",
    "?=",
    "Content-Location: file:///x\r\n",
    "Content-ID: <a>\r\n",
    "cid:a",
    "charset=iso-2022-kr",
    "\x1b$)C",
    "Content-Type: multipart/alternative; boundary=b\r\n",
    "Content-Type: text/plain; charset=iso-2022-jp\r\n",
    "\x1b$B",
    "\x1b(I",
    "\x1b$(D",
    "charset=shift_jis",
    "charset=utf-16",
    "Content-Transfer-Encoding: 7-bit;\r\n",
    "From: a@b\r\n",
    "filename=\"../../x\"",
    "Content-Disposition: attachment; filename=\"a.txt\"\r\n",
    "=\r\n",
    "=3D",
    "====",
    "<img src=\"cid:a\">",
};

constexpr std::string_view kTextWords[] = {
    "\r\n",         "\r",       "\n",       "\t",       "\f",           std::string_view("\0", 1),
    "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF", "\xC7\xD1", "\xED\xA0\x80", "\x1B$)C",
    "\xD8\x00",     "\x00\xD8",
};

ByteVector ReadRepositoryFile(std::wstring_view path)
{
    return ReadFileBytes(CString(path)).value_or(ByteVector());
}

std::vector<CFuzzTarget::Seed> SmallestOf(std::vector<CFuzzTarget::Seed> seeds, size_t count)
{
    std::ranges::stable_sort(seeds, {}, [](const CFuzzTarget::Seed& seed) { return seed.bytes.size(); });
    seeds.resize(std::min(seeds.size(), count));
    return seeds;
}

// The text of all the body, as a fragment that Copy makes.
std::unique_ptr<CClipboardData> CopyBody(CTavoWordDoc& document)
{
    CLine* last = document.GetFirstLine();
    while (last && last->GetNext())
        last = last->GetNext();
    if (!last)
        return nullptr;
    document.GetCaret().SelectRange({document.GetFirstLine(), 0}, {last, std::max(0, last->GetCellCount() - 1)});
    return document.GetEngine().CopySelection();
}

ByteVector StoreFragment(CClipboardData& fragment)
{
    CMemRecordArchive records;
    fragment.Serialize(records);
    return ByteVector(records.GetBytes().begin(), records.GetBytes().end());
}

// Native documents, their fragments and the data of their sections, made once from the sample page, the fixtures of
// the tests and the smallest documents of the corpus.
struct MadeSeeds
{
    // By target name: native, clipboard, section, and the files that the document's writers make.
    std::map<std::string_view, std::vector<CFuzzTarget::Seed>> byTarget;
};

// The targets whose seeds include the document saved as a file of their kind.
constexpr std::pair<std::string_view, std::wstring_view> kSavedKinds[] = {
    {"native", L"tvd"}, {"hwp", L"hwp"}, {"doc", L"doc"}, {"html", L"htm"}, {"mime", L"mht"}, {"text", L"txt"},
};

void AddSeedsOfDocument(CEditorBench& bench, const CString& name, MadeSeeds& made)
{
    CTavoWordDoc& document = bench.GetDocument();
    for (const auto& [target, extension] : kSavedKinds)
    {
        const CString path = bench.GetFolder().PathOf(CString(L"seed.") + extension);
        // Saved without the question that a document opened from a Word or HWP file asks first.
        const DocFileType type = GetFileTypeFromPath(path);
        const bool saved =
            type == DocFileType::Native ? document.OnSaveDocument(path) : document.SaveAsType(path, type);
        if (saved)
            made.byTarget[target].push_back({name, ReadFileBytes(path).value_or(ByteVector())});
    }
    std::vector<CFuzzTarget::Seed>& sections = made.byTarget["section"];
    std::vector<CFuzzTarget::Seed>& clipboard = made.byTarget["clipboard"];
    for (CFrame& frame : document.GetFloatingFrames())
    {
        CMemFile data;
        if (frame.IsTextBox() && document.GetSectionData(frame.GetId(), data))
            sections.push_back({name, ByteVector(data.GetBytes().begin(), data.GetBytes().end())});
    }
    if (const std::unique_ptr<CClipboardData> text = CopyBody(document))
    {
        clipboard.push_back({name, StoreFragment(*text)});
        CMemFile data;
        WriteSectionData(data, *text);
        sections.push_back({name + L" text", ByteVector(data.GetBytes().begin(), data.GetBytes().end())});
    }
    document.GetEngine().ClearSelection();
    for (CFrame& frame : document.GetFloatingFrames())
        document.GetSelectedFrames().AddTail(&frame);
    if (!document.GetSelectedFrames().IsEmpty())
    {
        if (const std::unique_ptr<CClipboardData> frames = document.GetEngine().CopySelection())
            clipboard.push_back({name + L" frames", StoreFragment(*frames)});
    }
    document.GetEngine().ClearSelection();
}

std::vector<CFuzzTarget::Seed> GetMadeSeeds(CEditorBench& bench, const CString& corpus, std::string_view target)
{
    static std::optional<MadeSeeds> made;
    if (made)
        return made->byTarget[target];
    made.emplace();
    // Opening a document changes the current folder, so the files of the repository are read first.
    const ByteVector picture = ReadRepositoryFile(L"tests\\filters\\word\\fixtures\\dot.png");
    const ByteVector samplePage = ReadRepositoryFile(L"examples\\sample.html");
    std::vector<std::pair<CFuzzTarget::Seed, std::wstring_view>> documents;
    for (CFuzzTarget::Seed& seed : ReadSeedFiles(L"tests\\filters\\word\\fixtures", {L".doc"}))
        documents.emplace_back(std::move(seed), L"doc");

    bench.OpenBytes(samplePage, L"htm");
    bench.AddTextBox(L"상자 box\none\ntwo");
    if (!picture.empty())
        bench.AddPicture(picture);
    AddSeedsOfDocument(bench, L"sample", *made);
    for (const auto& [kind, extension] : {std::pair{L"docx", L"docx"}, {L"hwp", L"hwp"}, {L"html", L"htm"}})
    {
        for (CFuzzTarget::Seed& seed :
             SmallestOf(ReadSeedFiles(corpus + L"\\" + kind, {CString(L".") + kind}), kConvertedSeedsPerKind))
            documents.emplace_back(std::move(seed), extension);
    }
    // Text as editors of other systems write it: each kind of line end, a mark of its encoding, a long paragraph.
    for (const std::string_view text :
         {std::string_view("one\ntwo\rthree\r\n\r\n\tfour"),
          std::string_view("\xEF\xBB\xBF\xED\x95\x9C\xEA\xB8\x80 text\r\n"),
          std::string_view("\xFE\xFF\0a\0\r\0\n\xD5\x5C", 10), std::string_view("\xC7\xD1\xB1\xDB\0 nul\r\n", 12)})
        made->byTarget["text"].push_back({L"made", ByteVector(AsBytes(text).begin(), AsBytes(text).end())});
    const std::string paragraph(3000, 'w');
    made->byTarget["text"].push_back({L"long paragraph", ByteVector(paragraph.begin(), paragraph.end())});
    // A fault while the seeds are made is reported with the document that it was made from.
    for (uint64_t index = 0; index < documents.size(); ++index)
    {
        const auto& [seed, extension] = documents[index];
        BeginFuzzCase("seed", 0, index, seed.bytes);
        if (bench.OpenBytes(seed.bytes, extension))
            AddSeedsOfDocument(bench, seed.name, *made);
        EndFuzzCase();
    }
    return made->byTarget[target];
}

// A file that the document opens by its extension.
class CFileTarget : public CFuzzTarget
{
public:
    struct Kind
    {
        std::string_view name;
        std::vector<std::wstring_view> corpusFolders;
        std::vector<std::wstring_view> extensions;
        std::wstring_view openAs;
        std::vector<SeedContainer> containers;
        std::span<const std::string_view> words;
        std::vector<std::wstring_view> repositorySeeds; // folders of the tests' own fixtures
        size_t mostPerFolder = SIZE_MAX;                // the smallest files of each corpus folder
    };

    CFileTarget(CEditorBench& bench, Kind kind) : m_bench(bench), m_kind(std::move(kind)) {}

    std::string_view GetName() const override { return m_kind.name; }
    std::vector<SeedContainer> GetContainers() const override { return m_kind.containers; }
    std::span<const std::string_view> GetWords() const override { return m_kind.words; }

    std::vector<Seed> LoadSeeds(const CString& corpus) override
    {
        std::vector<Seed> seeds;
        for (const std::wstring_view folder : m_kind.corpusFolders)
        {
            std::vector<Seed> files = ReadSeedFiles(corpus + L"\\" + folder, m_kind.extensions);
            if (files.size() > m_kind.mostPerFolder)
                files = SmallestOf(std::move(files), m_kind.mostPerFolder);
            std::ranges::move(files, std::back_inserter(seeds));
        }
        for (const std::wstring_view folder : m_kind.repositorySeeds)
            std::ranges::move(ReadSeedFiles(CString(folder), m_kind.extensions), std::back_inserter(seeds));
        std::ranges::move(GetMadeSeeds(m_bench, corpus, m_kind.name), std::back_inserter(seeds));
        return seeds;
    }

    bool Feed(ByteSpan input) override { return m_bench.OpenBytes(input, m_kind.openAs); }

private:
    CEditorBench& m_bench;
    Kind m_kind;
};

class CNativeTarget : public CFuzzTarget
{
public:
    explicit CNativeTarget(CEditorBench& bench) : m_bench(bench) {}

    std::string_view GetName() const override { return "native"; }
    std::vector<SeedContainer> GetContainers() const override { return {SeedContainer::NativeBlocks}; }
    std::vector<Seed> LoadSeeds(const CString& corpus) override { return GetMadeSeeds(m_bench, corpus, "native"); }
    bool Feed(ByteSpan input) override { return m_bench.OpenBytes(input, L"tvd"); }

private:
    CEditorBench& m_bench;
};

// A native document with a text box, into which fragments are pasted and sections filled.
class CFragmentTarget : public CFuzzTarget
{
public:
    explicit CFragmentTarget(CEditorBench& bench) : m_bench(bench) {}

protected:
    CTavoWordDoc& GetFreshDocument()
    {
        if (m_uses++ % kCasesPerFreshDocument == 0)
        {
            m_bench.OpenBytes(m_base, L"tvd");
            m_boxId = -1;
            for (CFrame& frame : m_bench.GetDocument().GetFloatingFrames())
            {
                if (frame.IsTextBox())
                    m_boxId = frame.GetId();
            }
        }
        return m_bench.GetDocument();
    }

    void KeepBase(const CString& corpus) { m_base = GetMadeSeeds(m_bench, corpus, "native").at(0).bytes; }

    CEditorBench& m_bench;
    ByteVector m_base;
    uint64_t m_uses = 0;
    int m_boxId = -1;
};

class CClipboardTarget : public CFragmentTarget
{
public:
    using CFragmentTarget::CFragmentTarget;

    std::string_view GetName() const override { return "clipboard"; }
    std::vector<Seed> LoadSeeds(const CString& corpus) override
    {
        KeepBase(corpus);
        return GetMadeSeeds(m_bench, corpus, "clipboard");
    }

    // Pasted from the clipboard as another process's copy, then undone.
    bool Feed(ByteSpan input) override
    {
        CTavoWordDoc& document = GetFreshDocument();
        g_pClipboardData.reset();
        if (!OpenClipboard(nullptr))
            return false;
        const CScopeGuard close([] { CloseClipboard(); });
        EmptyClipboard();
        SetClipboardData(GetClipboardFormats().fragment, CopyToGlobalMemory(input).Detach());
        CUndoManager& undo = document.GetUndoManager();
        undo.ClearUndo();
        document.PastePrivate();
        const bool isPasted = undo.CanUndo();
        if (isPasted)
            undo.Undo(document.GetEngine());
        return isPasted;
    }
};

class CSectionTarget : public CFragmentTarget
{
public:
    using CFragmentTarget::CFragmentTarget;

    std::string_view GetName() const override { return "section"; }
    std::vector<Seed> LoadSeeds(const CString& corpus) override
    {
        KeepBase(corpus);
        return GetMadeSeeds(m_bench, corpus, "section");
    }

    bool Feed(ByteSpan input) override
    {
        CTavoWordDoc& document = GetFreshDocument();
        CMemFile data(input);
        return document.SetSectionData(m_boxId, data);
    }
};

// A message is parsed, its parts saved, and the part that holds the document opened.
class CMimeTarget : public CFuzzTarget
{
public:
    explicit CMimeTarget(CEditorBench& bench) : m_bench(bench) {}

    std::string_view GetName() const override { return "mime"; }
    std::span<const std::string_view> GetWords() const override { return kMimeWords; }
    size_t GetLargestInput() const override { return 1 << 20; }
    std::vector<Seed> LoadSeeds(const CString& corpus) override
    {
        std::vector<Seed> seeds = ReadSeedFiles(corpus + L"\\mail", {L".eml", L".mht"});
        std::ranges::move(GetMadeSeeds(m_bench, corpus, "mime"), std::back_inserter(seeds));
        return seeds;
    }

    bool Feed(ByteSpan input) override
    {
        // As a message file is read: each byte one character.
        CMimeParser message(FromLatin1(AsChars(input)));
        if (!message.IsParsed() || !message.GetRootPart())
            return false;
        const CTempFolder parts;
        return message.SaveParts(parts.GetPath()) && message.WriteHtmlPart() && !message.GetHtmlPartPath().IsEmpty() &&
               m_bench.GetDocument().OpenFile(message.GetHtmlPartPath());
    }

private:
    CEditorBench& m_bench;
};
// A page with one remote picture whose address the input spells: two bytes give its length, up to 8,000
// characters, and the rest its characters. Nothing listens at the address, so the fetch fails as fast as it can.
class CPictureAddressTarget : public CFuzzTarget
{
public:
    static constexpr size_t kLongestAddress = 8000;

    explicit CPictureAddressTarget(CEditorBench& bench) : m_bench(bench) {}

    std::string_view GetName() const override { return "picture-address"; }
    size_t GetLargestInput() const override { return 64 << 10; }
    std::vector<Seed> LoadSeeds(const CString&) override
    {
        std::vector<Seed> seeds;
        for (const size_t length :
             std::initializer_list<size_t>{0, 40, 180, 250, 265, 285, 300, 2047, 2048, 2084, kLongestAddress})
        {
            const std::string spelled = "open.gif?upn=" + std::string(40, 'x') + "/a.b%20&c=d";
            ByteVector bytes{static_cast<uint8_t>(length & 0xFF), static_cast<uint8_t>(length >> 8)};
            bytes.insert(bytes.end(), spelled.begin(), spelled.end());
            seeds.push_back({CString::Formatted(L"length %d", static_cast<int>(length)), std::move(bytes)});
        }
        return seeds;
    }

    bool Feed(ByteSpan input) override
    {
        constexpr std::string_view kPrefix = "http://127.0.0.1:9/";
        constexpr std::string_view kUrlCharacters = "abcxyz0189./?&=%#:;@+-_~!$'()*,[]\\";
        if (input.size() < 3)
            return false;
        const size_t length = (input[0] | size_t{input[1]} << 8) % (kLongestAddress + 1);
        const ByteSpan spelling = input.subspan(2);
        std::string address(kPrefix);
        while (address.size() < length)
        {
            const uint8_t byte = spelling[(address.size() - kPrefix.size()) % spelling.size()];
            address += kUrlCharacters[byte % kUrlCharacters.size()];
        }
        const std::string page = "<p>first<img src=\"" + address + "\"></p><p>last</p>";
        return m_bench.OpenBytes(AsBytes(page), L"htm");
    }

private:
    CEditorBench& m_bench;
};
} // namespace

std::vector<std::string_view> GetDocumentTargetNames()
{
    return {"native", "clipboard", "section", "html", "mime", "doc", "docx", "hwp", "text", "picture-address"};
}

std::unique_ptr<CFuzzTarget> MakeDocumentTarget(std::string_view name, CEditorBench& bench)
{
    using Kind = CFileTarget::Kind;
    if (name == "native")
        return std::make_unique<CNativeTarget>(bench);
    if (name == "clipboard")
        return std::make_unique<CClipboardTarget>(bench);
    if (name == "section")
        return std::make_unique<CSectionTarget>(bench);
    if (name == "mime")
        return std::make_unique<CMimeTarget>(bench);
    if (name == "picture-address")
        return std::make_unique<CPictureAddressTarget>(bench);
    if (name == "html")
        return std::make_unique<CFileTarget>(
            bench, Kind{"html", {L"html"}, {L".html", L".htm"}, L"htm", {}, kHtmlWords, {L"examples", L"tests\\html"}});
    if (name == "doc")
        return std::make_unique<CFileTarget>(bench, Kind{"doc",
                                                         {L"doc"},
                                                         {L".doc"},
                                                         L"doc",
                                                         {SeedContainer::Compound},
                                                         {},
                                                         {L"tests\\filters\\word\\fixtures"}});
    if (name == "docx")
        return std::make_unique<CFileTarget>(
            bench, Kind{"docx", {L"docx"}, {L".docx"}, L"docx", {SeedContainer::Zip}, {}, {}});
    // The text that other programs made of the corpus's documents is real plain text.
    if (name == "text")
        return std::make_unique<CFileTarget>(
            bench, Kind{"text", {L"html", L"hwp", L"doc", L"mail"}, {L".words"}, L"txt", {}, kTextWords, {}, 16});
    if (name == "hwp")
        return std::make_unique<CFileTarget>(
            bench,
            Kind{"hwp", {L"hwp"}, {L".hwp"}, L"hwp", {SeedContainer::Compound, SeedContainer::DeflatedBody}, {}, {}});
    return nullptr;
}
