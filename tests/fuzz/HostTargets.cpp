// The readers of what a host, the clipboard and servers hand the control: its configuration file, the names of record
// fields, the clipboard's HTML and text, frameset pages, the pages that the web picture dialog lists, and the replies
// of SMTP and FTP servers.

#include "HostTargets.h"

#include "EditorBench.h"
#include "control/TavoXCtrl.h"
#include "control/dialogs/DlgRecordField.h"
#include "document/ControlOptions.h"
#include "document/EditorOptions.h"
#include "document/EditorState.h"
#include "document/TavoWordDoc.h"
#include "editsvc/clipboard/ClipboardData.h"
#include "editsvc/clipboard/ClipboardFormats.h"
#include "editsvc/undo/UndoManager.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "framework/core/ScopeGuard.h"
#include "html/forms/SelectFrameDlg.h"
#include "imaging/store/PictureLoading.h"
#include "net/dialogs/FtpOpenDlg.h"
#include "net/dialogs/HttpOpenDlg.h"
#include "net/smtp/SmtpSocket.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/NetIds.h"
#include "resources/ids/SmallDialogIds.h"
#include "support/HostedEditor.h"
#include "ui/frame/MainFrame.h"

#include <mutex>
#include <thread>
#include <winsock2.h>

namespace
{
// A pasted document grows; it is loaded afresh after this many cases.
constexpr uint64_t kCasesPerFreshDocument = 64;
// Of each corpus folder, the smallest files that serve as seeds of a target that reads pieces of pages or text.
constexpr size_t kCorpusSeedsPerFolder = 8;
// These readers take what a server or another program sends at once; a larger input tells nothing more.
constexpr size_t kLargestHostInput = 256 << 10;

constexpr std::wstring_view kStartPage = L"<h1>제목 Title</h1><p>First <b>bold</b> words.</p><ul><li>one</li></ul>"
                                         L"<table border=1><tr><td>a</td><td>나</td></tr></table><p>Last.</p>";

ByteVector BytesOf(std::string_view text)
{
    return ByteVector(AsBytes(text).begin(), AsBytes(text).end());
}

ByteVector BytesOf(std::wstring_view text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    return ByteVector(bytes, bytes + text.size() * sizeof(wchar_t));
}

std::vector<CFuzzTarget::Seed> SmallestFiles(const CString& folder, const std::vector<std::wstring_view>& extensions)
{
    std::vector<CFuzzTarget::Seed> seeds = ReadSeedFiles(folder, extensions);
    std::ranges::stable_sort(seeds, {}, [](const CFuzzTarget::Seed& seed) { return seed.bytes.size(); });
    seeds.resize(std::min(seeds.size(), kCorpusSeedsPerFolder));
    return seeds;
}

void AddSeeds(std::vector<CFuzzTarget::Seed>& seeds, std::vector<CFuzzTarget::Seed> more)
{
    std::ranges::move(more, std::back_inserter(seeds));
}

// Real pages: the smallest of the corpus, the sample page and the tests' own.
std::vector<CFuzzTarget::Seed> PageSeeds(const CString& corpus)
{
    std::vector<CFuzzTarget::Seed> seeds = SmallestFiles(corpus + L"\\html", {L".html", L".htm"});
    AddSeeds(seeds, ReadSeedFiles(L"examples", {L".html"}));
    return seeds;
}

// Real text that other programs made of documents: the words files of the corpus.
std::vector<CFuzzTarget::Seed> TextSeeds(const CString& corpus)
{
    std::vector<CFuzzTarget::Seed> seeds;
    for (const wchar_t* folder : {L"html", L"hwp", L"doc", L"mail"})
        AddSeeds(seeds, SmallestFiles(corpus + L"\\" + folder, {L".words"}));
    return seeds;
}

// A target that reads through an editor control, made when it is first needed and ended with the target.
class CHostTarget : public CFuzzTarget
{
protected:
    CHostedEditor& GetEditor()
    {
        if (!m_editor)
        {
            m_editor = std::make_unique<CHostedEditor>();
            m_editor->PutHtml(CString(kStartPage));
        }
        return *m_editor;
    }

    // A modeless dialog of the control's, made for one input and never shown, so that no watcher answers it.
    template <typename Dialog>
    bool CreateHidden(Dialog& dialog)
    {
        if (!dialog.Create(dialog.GetTemplateId(), GetEditor().GetHostWindow()))
            return false;
        dialog.ShowWindow(SW_HIDE);
        return true;
    }

private:
    std::unique_ptr<CHostedEditor> m_editor;
};

constexpr std::string_view kConfigWords[] = {
    "[Product]\r\n",
    "[UI]\r\n",
    "[Edit]\r\n",
    "[View]\r\n",
    "[Document]\r\n",
    "[Paragraph]\r\n",
    "[Print]\r\n",
    "[Table]\r\n",
    "[Field]\r\n",
    "[HTML]\r\n",
    "[Mime]\r\n",
    "[Event]\r\n",
    "[Attachment]\r\n",
    "=",
    ";",
    "\"",
    "'",
    "\r\n",
    "=-2147483648",
    "=2147483647",
    "=65536",
    "=-1",
    "=Yes",
    "=No",
    "HideIcons=",
    "HideSeparators=",
    "ZoomFactor=",
    "ViewSize=",
    "DefFontSize=",
    "DefFontName=",
    "LeftMargin=",
    "Indent=",
    "LineSpace=",
    "Align=",
    "StartPageNumber=",
    "EncodeType=",
    "57600,57601,",
    "\xEF\xBB\xBF",
    "\xFF\xFE",
    "\xFE\xFF",
};

// The configuration file as the control reads it when it starts: fetched, read into the options of all controls,
// handed to a control's properties and applied to its bars, and then the defaults of a new document.
class CConfigTarget : public CHostTarget
{
public:
    explicit CConfigTarget(CEditorBench& bench) : m_bench(bench) {}

    std::string_view GetName() const override { return "config"; }
    std::span<const std::string_view> GetWords() const override { return kConfigWords; }
    size_t GetLargestInput() const override { return kLargestHostInput; }

    std::vector<Seed> LoadSeeds(const CString&) override
    {
        const CString whole =
            L"[Product]\r\nFileVersion=2.5\r\nHelp=http://127.0.0.1:9/help\r\n"
            L"[UI]\r\nShowMenuBar=No\r\nShowToolBar=1\r\nShowStyleBar=false\r\nShowDrawBar=Yes\r\n"
            L"ShowStatusBar=0\r\nShowPopupMenu=true\r\nShowBrowserBar=No\r\n"
            L"HideSeparators=57600,57601\r\nHideIcons=57603, 57604 ,x\r\nKeepFocus=No\r\n"
            L"Theme=OLIVE\r\n[Edit]\r\nEditMode=No\r\nHoldEdit=Yes\r\nSetLock=0\r\nNativeIME=1\r\n"
            L"[View]\r\nShowRuler=Yes\r\nShowGrid=1\r\nShowCR=No\r\nShowSpaceTab=Yes\r\nViewSize=5\r\n"
            L"ZoomFactor=150 ; a note\r\nShowForceWeb=No\r\nShowTransparentLine=Yes\r\n"
            L"[Document]\r\nDefFontName=\"굴림\"\r\nDefFontSize=12\r\nLeftMargin=20\r\nTopMargin=15\r\n"
            L"RightMargin=20\r\nBottomMargin=15\r\nFileName='a.htm'\r\n"
            L"[Paragraph]\r\nAlign=2\r\nIndent=10\r\nLineSpace=160\r\nLeftMargin=5\r\n"
            L"RightMargin=5\r\nTopMargin=2\r\nBottomMargin=2\r\n[Print]\r\nStartPageNumber=3\r\n"
            L"[Table]\r\nRowCount=3\r\nColumnCount=4\r\nIsMoveToEmptyCell=Yes\r\n"
            L"DefaultCellLineWidth=7\r\nMinimumCellLineWidth=1\r\nAutoTableEquation=1\r\n"
            L"[Field]\r\nFieldInput=No\r\nHyperTargetFrame=_blank\r\nAutoHyperLink=No\r\n"
            L"[HTML]\r\nShowUploadDialog=No\r\nOmitZeroBeforeDot=No\r\nNumberUploadName=Yes\r\n"
            L"ChangeUploadFileName=1\r\nReSaveLocalImage=true\r\n"
            L"[Mime]\r\nEncodeType=2\r\nMakeTextPart=No\r\nMhtOpenFilter=1\r\nMhtSaveFilter=1\r\n"
            L"AutoAscii=No\r\n[Event]\r\nHyperLink=No\r\nMenu=No\r\n[Attachment]\r\nAddMultiSelect=No\r\n";
        const CString extremes = L"[View]\nZoomFactor=2147483647\nViewSize=-1\n[Document]\nDefFontSize=32767\n"
                                 L"LeftMargin=-32768\nRightMargin=32767\nTopMargin=99999\nBottomMargin=-5\n"
                                 L"[Paragraph]\nIndent=-32768\nLineSpace=0\nAlign=15\n[Table]\nRowCount=100000\n"
                                 L"ColumnCount=-3\n[Print]\nStartPageNumber=-2147483648\n";
        std::vector<Seed> seeds;
        const std::pair<const wchar_t*, UINT> encodings[] = {{L"ansi", CP_ACP},
                                                             {L"utf-8", CP_UTF8},
                                                             {L"utf-16", kCodePageUtf16},
                                                             {L"utf-16be", kCodePageUtf16BigEndian}};
        const std::map<UINT, std::string> marks = {{CP_ACP, ""},
                                                   {CP_UTF8, "\xEF\xBB\xBF"},
                                                   {kCodePageUtf16, "\xFF\xFE"},
                                                   {kCodePageUtf16BigEndian, "\xFE\xFF"}};
        for (const auto& [name, codePage] : encodings)
            seeds.push_back({CString(L"whole ") + name, BytesOf(marks.at(codePage) + EncodeText(whole, codePage))});
        seeds.push_back({L"extremes", BytesOf(EncodeText(extremes, CP_ACP))});
        seeds.push_back({L"unix", BytesOf("[UI]\nShowToolBar=No\nTheme=blue\n[View]\nZoomFactor=75\n")});
        return seeds;
    }

    bool Feed(ByteSpan input) override
    {
        CHostedEditor& editor = GetEditor();
        CEditorOptions& options = GetEditorOptions();
        const CScopeGuard backToDefaults([&] { options.SetDefaults(); });
        const CString path = m_bench.GetFolder().Write(L"config.ini", input);
        const std::optional<CString> text = CEditorOptions::LoadConfigText(path, nullptr);
        if (!text)
            return false;
        options.SetDefaults();
        options.ReadConfig(*text);
        CControlOptions properties;
        options.ApplyTo(properties);
        editor.GetFrame().ApplyBarSettings();
        // A new document starts with the defaults that the file gave, and is laid out with them.
        return m_bench.OpenBytes(AsBytes("one\r\n둘 two\r\n\tthree"), L"txt");
    }

private:
    CEditorBench& m_bench;
};

// The file of record-field names, as the record-field dialog lists it.
class CFieldNamesTarget : public CHostTarget
{
public:
    explicit CFieldNamesTarget(CEditorBench& bench) : m_bench(bench) {}

    std::string_view GetName() const override { return "field-names"; }
    size_t GetLargestInput() const override { return kLargestHostInput; }

    std::vector<Seed> LoadSeeds(const CString& corpus) override
    {
        std::vector<Seed> seeds = {
            {L"lines", BytesOf("name\r\naddress\r\nphone\r\n")},
            {L"ends", BytesOf("one\ntwo\rthree\r\n\r\n\nfour")},
            {L"korean", BytesOf(EncodeText(L"이름\r\n주소\r\n전화 번호\r\n", CP_ACP))},
            {L"long", BytesOf(std::string(29, 'x') + EncodeText(L"한글", CP_ACP) + "\r\n" + std::string(40, 'y'))},
        };
        AddSeeds(seeds, TextSeeds(corpus));
        return seeds;
    }

    bool Feed(ByteSpan input) override
    {
        CHostedEditor& editor = GetEditor();
        CControlOptions& options = editor.GetControl().GetOptions();
        options.RecordFileName = m_bench.GetFolder().Write(L"fields.txt", input);
        CDlgRecordField dialog(editor.GetDocument(), {}, editor.GetHostWindow());
        if (!CreateHidden(dialog))
            return false;
        const LRESULT names = dialog.GetDlgItem(IDC_RECORD_NAME).SendMessage(CB_GETCOUNT);
        dialog.DestroyWindow();
        return names > 0;
    }

private:
    CEditorBench& m_bench;
};

// A paste of another program's data from the clipboard, through the control's Paste command, then undone.
class CPasteTarget : public CHostTarget
{
public:
    size_t GetLargestInput() const override { return kLargestHostInput; }

protected:
    CTavoWordDoc& GetFreshDocument()
    {
        CHostedEditor& editor = GetEditor();
        if (m_uses++ % kCasesPerFreshDocument == 0)
            editor.PutHtml(CString(kStartPage));
        return editor.GetDocument();
    }

    // Puts the blocks on the clipboard as another process would, pastes them and undoes the paste.
    bool PasteAndUndo(std::initializer_list<std::pair<UINT, ByteSpan>> blocks)
    {
        CTavoWordDoc& document = GetFreshDocument();
        g_pClipboardData.reset();
        if (!OpenClipboard(nullptr))
            return false;
        EmptyClipboard();
        for (const auto& [format, bytes] : blocks)
            SetClipboardData(format, CopyToGlobalMemory(bytes).Detach());
        CloseClipboard();
        CUndoManager& undo = document.GetUndoManager();
        undo.ClearUndo();
        GetEditor().Command(ID_EDIT_PASTE);
        const bool isPasted = undo.CanUndo();
        if (isPasted)
            undo.Undo(document.GetEngine());
        return isPasted;
    }

    // What the control itself puts on the clipboard in that format when the whole start page is copied.
    ByteVector CopyOfStartPage(UINT format)
    {
        CHostedEditor& editor = GetEditor();
        editor.PutHtml(CString(kStartPage));
        editor.Command(ID_EDIT_SELECT_ALL);
        editor.Command(ID_EDIT_COPY);
        ByteVector bytes;
        if (OpenClipboard(nullptr))
        {
            if (const CGlobalLock block(GetClipboardData(format)); block)
                bytes.assign(block.GetBytes().begin(), block.GetBytes().end());
            CloseClipboard();
        }
        g_pClipboardData.reset();
        return bytes;
    }

private:
    uint64_t m_uses = 0;
};

constexpr std::string_view kClipboardHtmlWords[] = {
    "Version:1.0\r\n",
    "Version:0.9\r\n",
    "StartHTML:",
    "EndHTML:",
    "StartFragment:",
    "EndFragment:",
    "StartSelection:",
    "EndSelection:",
    "SourceURL:",
    "SourceURL:http://127.0.0.1:9/a/",
    "SourceURL:file:///c:/a/",
    "-1",
    "000000000",
    "4294967296",
    "9999999999",
    "\r\n",
    "<!--StartFragment-->",
    "<!--EndFragment-->",
    "<html>",
    "<body>",
    "</body>",
    "</html>",
    "<table>",
    "<tr>",
    "<td colspan=1000>",
    "</td>",
    "</table>",
    "<p>",
    "<img src=a.png>",
    "<li>",
    "<style>p{margin:-99999px}</style>",
    "&#xD800;",
    "<",
    ">",
};

class CClipboardHtmlTarget : public CPasteTarget
{
public:
    std::string_view GetName() const override { return "clipboard-html"; }
    std::span<const std::string_view> GetWords() const override { return kClipboardHtmlWords; }

    std::vector<Seed> LoadSeeds(const CString& corpus) override
    {
        std::vector<Seed> seeds;
        if (ByteVector own = CopyOfStartPage(GetClipboardFormats().html); !own.empty())
            seeds.push_back({L"the control's copy", std::move(own)});
        for (const Seed& page : PageSeeds(corpus))
        {
            const std::string block =
                WrapClipboardHtml(DecodeText(AsChars(page.bytes), CP_UTF8).View(), L"c:\\pages\\" + page.name);
            if (!block.empty())
                seeds.push_back({page.name, BytesOf(block)});
        }
        // Headers as other programs write them: an older version with the source's address, an unknown start.
        seeds.push_back(
            {L"old header", BytesOf("Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:0000000199\r\n"
                                    "StartFragment:0000000141\r\nEndFragment:0000000163\r\n"
                                    "SourceURL:http://127.0.0.1:9/a/b.htm\r\n<html><body>\r\n<!--StartFragment-->"
                                    "<b>x</b><img src=c.png><!--EndFragment-->\r\n</body>\r\n</html>")});
        seeds.push_back({L"table fragment",
                         BytesOf("Version:1.0\r\nStartHTML:-1\r\nEndHTML:-1\r\nStartFragment:0000000092\r\n"
                                 "EndFragment:0000000111\r\n<html><body><table><tr><!--StartFragment--><td>x</td>"
                                 "<!--EndFragment--></tr></table></body></html>")});
        seeds.push_back({L"past the end", BytesOf("StartHTML:00000057\r\nStartFragment:57\r\nEndFragment:99999\r\n"
                                                  "<p>kept</p>")});
        return seeds;
    }

    bool Feed(ByteSpan input) override { return PasteAndUndo({{GetClipboardFormats().html, input}}); }
};

// Each input is pasted as Unicode text, then as ANSI text that a spreadsheet offers, which becomes a table.
class CClipboardTextTarget : public CPasteTarget
{
public:
    std::string_view GetName() const override { return "clipboard-text"; }

    std::vector<Seed> LoadSeeds(const CString& corpus) override
    {
        std::vector<Seed> seeds;
        if (ByteVector own = CopyOfStartPage(CF_UNICODETEXT); !own.empty())
            seeds.push_back({L"the control's copy", std::move(own)});
        if (ByteVector own = CopyOfStartPage(CF_TEXT); !own.empty())
            seeds.push_back({L"the control's ANSI copy", std::move(own)});
        seeds.push_back({L"cells", BytesOf(std::wstring_view(L"a\tb\tc\r\n1\t2\t3\r\n\t\t\r\n한\t글\r\n"))});
        seeds.push_back({L"ansi cells", BytesOf(EncodeText(L"a\tb\r\n1\t2\t3\t4\r\n\r\n가\t나", CP_ACP))});
        seeds.push_back({L"line ends", BytesOf(std::wstring_view(L"one\rtwo\nthree\r\n\r\rfour"))});
        for (Seed& text : TextSeeds(corpus))
        {
            seeds.push_back({text.name, BytesOf(DecodeText(AsChars(text.bytes), CP_UTF8).View())});
            seeds.push_back({text.name + L" ansi", std::move(text.bytes)});
        }
        return seeds;
    }

    bool Feed(ByteSpan input) override
    {
        static const UINT spreadsheet = RegisterClipboardFormatW(L"Wk1");
        const bool isUnicodePasted = PasteAndUndo({{CF_UNICODETEXT, input}});
        const bool isTablePasted = PasteAndUndo({{CF_TEXT, input}, {spreadsheet, AsBytes("\0")}});
        return isUnicodePasted || isTablePasted;
    }
};

constexpr std::string_view kFramesetWords[] = {
    "<frameset cols=\"20%,*\">",
    "<frameset rows=1,2>",
    "</frameset>",
    "<frame src=\"",
    "<frame name=",
    "<frame src=../../../a.htm>",
    "<frame src=/x.htm>",
    "<frame src=\\\\host\\share\\a.htm>",
    "<frame src=http://127.0.0.1:9/a.htm>",
    "<frame src=c:x>",
    "<script >",
    "</script>",
    "<noframes>",
    "<",
    ">",
    "\"",
    "'",
    "=",
    "./",
    "../",
    ".\\",
    "..\\",
};

// A page that may be a frameset, as opening it scans it and lists its frames to choose from.
class CFramesetTarget : public CHostTarget
{
public:
    explicit CFramesetTarget(CEditorBench& bench) : m_bench(bench) {}

    std::string_view GetName() const override { return "frameset"; }
    std::span<const std::string_view> GetWords() const override { return kFramesetWords; }
    size_t GetLargestInput() const override { return kLargestHostInput; }

    std::vector<Seed> LoadSeeds(const CString& corpus) override
    {
        std::vector<Seed> seeds = {
            {L"frames", BytesOf("<html><frameset cols=\"20%,*\"><frame name=menu src=\"m.htm\">"
                                "<script type=x><frame name=hidden src=x.htm></script>"
                                "<frameset rows=\"1,2\"><frame src=\"../top.htm\"></frameset>"
                                "<frame name=main></frameset><frame name=after src=z.htm></html>")},
            {L"sources", BytesOf("<frameset rows=\"*,*,*,*\"><frame src=./a.htm><frame src=..\\..\\b.htm>"
                                 "<frame src=/c.htm><frame src=\"https://127.0.0.1:9/d.htm\" name='d'>"
                                 "<frame src=d:\\e.htm><frame src=\"../\"><FRAME SRC=F.HTM NAME=\"한글\"></frameset>")},
        };
        AddSeeds(seeds, PageSeeds(corpus));
        return seeds;
    }

    bool Feed(ByteSpan input) override
    {
        // The base that the page's frames resolve against: a web page's folder, or a local one.
        constexpr std::pair<const wchar_t*, const wchar_t*> kBases[] = {
            {L"http://127.0.0.1:9/a/b/", L"http://127.0.0.1:9/a/b/index.htm"},
            {L"https://127.0.0.1:9/", L"https://127.0.0.1:9/"},
            {L"c:\\pages\\sub\\", L"c:\\pages\\sub\\index.htm"},
        };
        const auto& [base, address] = kBases[input.size() % std::size(kBases)];
        const CString path = m_bench.GetFolder().Write(L"frames.htm", input);
        CSelectFrameDlg dialog(GetEditor().GetHostWindow(), path, base, address);
        if (!dialog.ReadFrameset())
            return false;
        const bool isListed = CreateHidden(dialog);
        dialog.DestroyWindow();
        return isListed;
    }

private:
    CEditorBench& m_bench;
};

constexpr std::string_view kPageWords[] = {
    "<a href=\"",
    "\">",
    "<img src=\"",
    "http://",
    "https://",
    ".htm",
    ".html",
    ".gif",
    ".jpg",
    ".swf",
    "?x=1",
    "#top",
    "../",
    "/",
    "\n",
    "\r\n",
    "<meta charset=euc-kr>",
    "<meta charset=utf-8>",
    "<meta charset=x-unknown>",
    "<meta http-equiv=Content-Type content=\"text/html; charset=shift_jis\">",
    "'",
    "\"",
    ",",
    ";",
    " ",
};

// A page of the web picture dialog: its links listed as folders and its pictures as files.
class CPageLinksTarget : public CHostTarget
{
public:
    std::string_view GetName() const override { return "page-links"; }
    std::span<const std::string_view> GetWords() const override { return kPageWords; }
    size_t GetLargestInput() const override { return kLargestHostInput; }

    std::vector<Seed> LoadSeeds(const CString& corpus) override
    {
        std::vector<Seed> seeds = {
            {L"links", BytesOf("<html><head><meta charset=\"euc-kr\"></head><a href=\"b.htm\">b</a>"
                               "<img src=\"img/a.gif\">\n<img src=\"other/a.gif\"><IMG SRC=\"IMG/A.GIF\">"
                               "<img src=\"img/\xC7\xD1.gif\">\n<a href=\"http://127.0.0.1:9/x.swf\">x</a> "
                               "<a href=\"page.html?x=1\"><img src=\"p.gif?id=2\">\nsee /top.jpg\n</html>")},
        };
        AddSeeds(seeds, PageSeeds(corpus));
        return seeds;
    }

    bool Feed(ByteSpan input) override
    {
        if (!m_dialog)
        {
            m_dialog = std::make_unique<CHttpOpenDlg>(m_request, GetEditor().GetHostWindow());
            if (!CreateHidden(*m_dialog))
                return false;
        }
        m_dialog->ShowPage(ByteVector(input.begin(), input.end()), L"http://127.0.0.1:9/docs/index.htm");
        return m_dialog->GetDlgItem(IDC_REMOTE_LIST).SendMessage(LVM_GETITEMCOUNT) > 0;
    }

private:
    CPictureRequest m_request;
    std::unique_ptr<CHttpOpenDlg> m_dialog;
};

constexpr std::string_view kSmtpWords[] = {
    "220 ",
    "250 ",
    "250-",
    "334 ",
    "235 ",
    "354 ",
    "221 ",
    "501 ",
    "505 ",
    "535 ",
    "550 ",
    "000 ",
    "999 ",
    "\r\n",
    "\n",
    "-",
    " ",
    "AUTH LOGIN\r\n",
    "AUTH GSSAPI NTLM\r\n",
    "AUTH CRAM-MD5\r\n",
    "STARTTLS\r\n",
    "250-STARTTLS\r\n",
    "250-AUTH LOGIN PLAIN\r\n",
};

// The server's side of the dialogue, in pieces of varying size, as the socket gives them. What comes after the
// go-ahead for TLS stands for what the secure channel gives.
class CRepliesConnection : public CSmtpConnection
{
public:
    explicit CRepliesConnection(ByteSpan replies) : m_replies(replies) {}

    std::optional<std::string> Receive(size_t capacity) override
    {
        const size_t left = m_replies.size() - m_offset;
        if (left == 0)
            return std::string();
        const size_t piece = std::min(left, 1 + (m_replies[m_offset] * 7u + m_offset) % capacity);
        const std::string bytes(AsChars(m_replies.subspan(m_offset, piece)));
        m_offset += piece;
        return bytes;
    }
    bool Send(std::string_view) override { return true; }
    bool StartTls(const CString&) override { return true; }
    CString GetErrorText() const override { return {}; }

private:
    ByteSpan m_replies;
    size_t m_offset = 0;
};

// The replies of an SMTP server to a mail that the control sends, read through the client's dialogue itself, with
// the connection in memory.
class CSmtpRepliesTarget : public CFuzzTarget
{
public:
    std::string_view GetName() const override { return "smtp-replies"; }
    std::span<const std::string_view> GetWords() const override { return kSmtpWords; }
    size_t GetLargestInput() const override { return kLargestHostInput; }

    std::vector<Seed> LoadSeeds(const CString&) override
    {
        constexpr std::string_view kEhlo = "250-127.0.0.1\r\n250-SIZE 33554432\r\n250-8BITMIME\r\n";
        constexpr std::string_view kLogin =
            "334 VXNlcm5hbWU6\r\n334 UGFzc3dvcmQ6\r\n235 2.7.0 Authentication successful\r\n";
        constexpr std::string_view kMail =
            "250 OK\r\n250 OK\r\n250 OK\r\n250 OK\r\n354 End data with <CR><LF>.<CR><LF>\r\n"
            "250 OK\r\n221 Bye\r\n";
        const auto join = [](std::initializer_list<std::string_view> parts) {
            std::string text;
            for (const std::string_view part : parts)
                text += part;
            return BytesOf(text);
        };
        return {
            {L"login", join({"220 127.0.0.1 ESMTP\r\n", kEhlo, "250-AUTH LOGIN PLAIN\r\n250 HELP\r\n", kLogin, kMail})},
            {L"tls", join({"220 ready\r\n", kEhlo, "250-STARTTLS\r\n250 HELP\r\n", "220 Ready to start TLS\r\n", kEhlo,
                           "250 AUTH LOGIN\r\n", kLogin, kMail})},
            {L"no login",
             join({"220 ready\n", "250 127.0.0.1\n", "250 OK\n250 OK\n250 OK\n250 OK\n354 go\n250 OK\n221 Bye\n"})},
            {L"windows login", join({"220 ready\r\n", kEhlo, "250 AUTH GSSAPI NTLM\r\n", "505 5.7.0 unknown\r\n"})},
            {L"refused",
             join({"220 ready\r\n", kEhlo, "250 AUTH LOGIN\r\n", "334 VXNlcm5hbWU6\r\n", "334 UGFzc3dvcmQ6\r\n",
                   "535 5.7.8 bad\r\n", "250 OK\r\n", "501 5.1.3 bad address\r\n"})},
            {L"closed", join({"220-first line\r\n220-second\r\n220 last\r\n", kEhlo})},
        };
    }

    bool Feed(ByteSpan input) override
    {
        CSmtpSocket client;
        // A login is given for every other input, so that both sides of the login's branches are read.
        client.SetServer(L"127.0.0.1", input.size() % 2 ? L"user" : L"", L"secret", 25);
        // Every third input speaks to a server without TLS as a host that allows it would.
        client.AllowPlainLogin(input.size() % 3 == 0);
        client.SetMessage(L"a@example.test", L"b@example.test; \"C\" <c@example.test>", L"", L"d@example.test", L"s",
                          L"<p>body</p>");
        CRepliesConnection connection(input);
        return client.RunDialogue(connection);
    }
};

constexpr std::string_view kFtpWords[] = {
    "257 \"",
    "\" is the current directory\r\n",
    "257-",
    "257 ",
    "\"\"",
    "\r\n",
    "\n",
    std::string_view("\0", 1),
    "drwxr-xr-x   2 user group     4096 Jan 01 12:00 ",
    "-rw-r--r--   1 user group 99999999999 Mar 03  2020 ",
    "lrwxrwxrwx   1 user group        5 Jan 01 12:00 link -> target",
    "01-02-20  10:15AM       <DIR>          ",
    "01-02-20  10:15AM                 1234 ",
    "total 12\r\n",
    ".gif",
    ".jpg",
    "/",
    "\\",
    "..",
    " ",
};

// An FTP server on the loopback address that answers the login, folder changes and passive transfers itself, and
// gives each input's reply to PWD and its listing: the bytes before the input's first NUL and those after it. It
// never connects anywhere: an active transfer is refused.
class CLoopbackFtpServer
{
public:
    CLoopbackFtpServer()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        m_listener = Listen();
        m_thread = std::thread([this] { Serve(); });
    }
    CLoopbackFtpServer(const CLoopbackFtpServer&) = delete;
    CLoopbackFtpServer& operator=(const CLoopbackFtpServer&) = delete;
    ~CLoopbackFtpServer()
    {
        closesocket(m_listener);
        m_thread.join();
        WSACleanup();
    }

    uint16_t GetPort() const { return PortOf(m_listener); }
    // For the connections that come from now on.
    void SetInput(ByteSpan input)
    {
        const std::lock_guard lock(m_mutex);
        m_input.assign(input.begin(), input.end());
    }

private:
    static constexpr DWORD kWaitMs = 5000;

    static SOCKET Listen()
    {
        const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        listen(listener, 4);
        return listener;
    }

    static uint16_t PortOf(SOCKET listener)
    {
        sockaddr_in address{};
        int length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        return ntohs(address.sin_port);
    }

    // 1 when the socket can be read, 0 when the wait ran out, less on an error, as a closed socket gives.
    static int WaitToRead(SOCKET socket)
    {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(socket, &set);
        timeval wait{kWaitMs / 1000, 0};
        return select(0, &set, nullptr, nullptr, &wait);
    }

    static bool SendAll(SOCKET socket, std::string_view bytes)
    {
        while (!bytes.empty())
        {
            const int sent = send(socket, bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), INT_MAX)), 0);
            if (sent <= 0)
                return false;
            bytes.remove_prefix(static_cast<size_t>(sent));
        }
        return true;
    }

    // Whether the reply's last line ends it, as a client reads replies; a client would wait for the rest of another.
    static bool IsWholeReply(std::string_view reply)
    {
        if (!reply.ends_with('\n'))
            return false;
        reply.remove_suffix(1);
        // After the line end before it, or from the start when there is none.
        const std::string_view line = reply.substr(reply.rfind('\n') + 1);
        return line.size() >= 3 &&
               std::all_of(line.begin(), line.begin() + 3, [](char unit) { return IsAsciiDigit(unit); }) &&
               (line.size() == 3 || line[3] == ' ' || line[3] == '\r');
    }

    // The listing without its lines that hold no field, on which the system's FTP client under Wine reads through a
    // null pointer: a fault of that client, which this target does not look for.
    static std::string WithFields(std::string_view listing)
    {
        std::string kept;
        while (!listing.empty())
        {
            const size_t end = std::min(listing.find('\n'), listing.size() - 1);
            const std::string_view line = listing.substr(0, end + 1);
            const std::string_view text = line.substr(0, line.find('\0'));
            if (text.find_first_not_of(" \r\n") != std::string_view::npos)
                kept += line;
            listing.remove_prefix(end + 1);
        }
        return kept;
    }

    // Each connection has a thread of its own: the client may keep an old one open while it makes the next.
    void Serve()
    {
        for (int ready; (ready = WaitToRead(m_listener)) >= 0;)
        {
            if (ready == 0)
                continue;
            const SOCKET control = accept(m_listener, nullptr, nullptr);
            if (control == INVALID_SOCKET)
                return;
            std::string input;
            {
                const std::lock_guard lock(m_mutex);
                input.assign(AsChars(m_input));
            }
            std::thread([control, input = std::move(input)] {
                const size_t split = std::min(input.find('\0'), input.size());
                Converse(control, input.substr(0, split), WithFields(input.substr(std::min(split + 1, input.size()))));
                closesocket(control);
            }).detach();
        }
    }

    static void Converse(SOCKET control, std::string_view folderReply, std::string_view listing)
    {
        SOCKET passive = INVALID_SOCKET;
        const CScopeGuard closePassive([&] {
            if (passive != INVALID_SOCKET)
                closesocket(passive);
        });
        std::string received;
        if (!SendAll(control, "220 ready\r\n"))
            return;
        for (;;)
        {
            const size_t end = received.find('\n');
            if (end == std::string::npos)
            {
                char buffer[512];
                const int count = WaitToRead(control) == 1 ? recv(control, buffer, sizeof buffer, 0) : 0;
                if (count <= 0)
                    return;
                received.append(buffer, static_cast<size_t>(count));
                continue;
            }
            std::string line = received.substr(0, end);
            received.erase(0, end + 1);
            const std::string verb = line.substr(0, line.find_first_of(" \r"));
            std::string reply;
            if (verb == "USER")
                reply = "331 password please\r\n";
            else if (verb == "PASS")
                reply = "230 logged in\r\n";
            else if (verb == "PWD" || verb == "XPWD")
            {
                if (!SendAll(control, folderReply) || !IsWholeReply(folderReply))
                    return;
                continue;
            }
            else if (verb == "PASV")
            {
                if (passive != INVALID_SOCKET)
                    closesocket(passive);
                passive = Listen();
                const uint16_t port = PortOf(passive);
                reply = "227 Entering Passive Mode (127,0,0,1," + std::to_string(port >> 8) + "," +
                        std::to_string(port & 0xFF) + ")\r\n";
            }
            else if (verb == "LIST" || verb == "NLST")
            {
                if (passive == INVALID_SOCKET || !SendAll(control, "150 listing\r\n") || WaitToRead(passive) != 1)
                    return;
                const SOCKET data = accept(passive, nullptr, nullptr);
                SendAll(data, listing);
                shutdown(data, SD_SEND);
                closesocket(data);
                closesocket(passive);
                passive = INVALID_SOCKET;
                reply = "226 done\r\n";
            }
            else if (verb == "QUIT")
            {
                SendAll(control, "221 bye\r\n");
                return;
            }
            else if (verb == "PORT" || verb == "EPRT")
                reply = "500 active transfers are refused\r\n";
            else if (verb == "CWD" || verb == "CDUP")
                reply = "250 folder changed\r\n";
            else if (verb == "SYST")
                reply = "215 UNIX Type: L8\r\n";
            else
                reply = "200 ok\r\n";
            if (!SendAll(control, reply))
                return;
        }
    }

    SOCKET m_listener;
    std::mutex m_mutex;
    ByteVector m_input;
    std::thread m_thread;
};

// What an FTP server answers when the FTP picture dialog logs in, lists the folder and goes up from it: the folder
// that it names and its listing, which the system's FTP client takes apart for the dialog.
class CFtpRepliesTarget : public CHostTarget
{
public:
    std::string_view GetName() const override { return "ftp-replies"; }
    std::span<const std::string_view> GetWords() const override { return kFtpWords; }
    size_t GetLargestInput() const override { return 64 << 10; }

    std::vector<Seed> LoadSeeds(const CString&) override
    {
        const auto seed = [](const wchar_t* name, std::string_view folder, std::string_view listing) {
            std::string bytes(folder);
            bytes += '\0';
            bytes += listing;
            return Seed{name, BytesOf(bytes)};
        };
        return {
            seed(L"unix", "257 \"/\" is the current directory\r\n",
                 "total 12\r\ndrwxr-xr-x   2 user group     4096 Jan 01 12:00 pub\r\n"
                 "-rw-r--r--   1 user group    12345 Jan 01 12:00 a.gif\r\n"
                 "-rw-r--r--   1 user group      100 Mar 03  2020 b.JPG\r\n"
                 "lrwxrwxrwx   1 user group        5 Jan 01 12:00 c.jpg -> a.gif\r\n"),
            seed(L"dos", "257 \"/home/user/pics\" is current\r\n",
                 "01-02-20  10:15AM       <DIR>          images\r\n01-02-20  10:15AM                 1234 c.png\r\n"
                 "12-31-19  11:59PM                99999 \xC7\xD1\xB1\xDB.gif\r\n"),
            seed(L"quoted", "257-first\r\n257 \"/a \"\"b\"\" c/\" created\r\n",
                 "drwxr-xr-x 1 ftp ftp 0 Jan 01 2000 with space\ndrwxr-xr-x 1 ftp ftp 0 Jan 01 2000 ..\n"
                 "-rw-r--r-- 1 ftp ftp 1 Jan 01 2000 \xED\x95\x9C.jpg\n"),
            seed(L"no folder", "550 no such thing\r\n", ""),
        };
    }

    bool Feed(ByteSpan input) override
    {
        if (!m_dialog)
        {
            m_server = std::make_unique<CLoopbackFtpServer>();
            m_dialog = std::make_unique<CFtpOpenDlg>(m_request, GetEditor().GetHostWindow());
            if (!CreateHidden(*m_dialog))
                return false;
            m_dialog->GetDlgItem(IDC_FTP_HOST).SetWindowText(L"127.0.0.1");
            m_dialog->SetDlgItemText(IDC_FTP_PORT, CString(std::to_wstring(m_server->GetPort())));
            m_dialog->SetDlgItemText(IDC_FTP_USER, L"user");
            m_dialog->SetDlgItemText(IDC_FTP_PASSWORD, L"secret");
        }
        const CScopedValue quiet(GetEditorState().enableMsgBox, false);
        m_server->SetInput(input);
        m_dialog->SendMessage(WM_COMMAND, IDC_FTP_CONNECT);
        const LRESULT listed = m_dialog->GetDlgItem(IDC_REMOTE_LIST).SendMessage(LVM_GETITEMCOUNT);
        m_dialog->SendMessage(WM_COMMAND, ID_FTP_UP);
        return listed > 0;
    }

private:
    CPictureRequest m_request;
    std::unique_ptr<CLoopbackFtpServer> m_server;
    std::unique_ptr<CFtpOpenDlg> m_dialog;
};
} // namespace

std::vector<std::string_view> GetHostTargetNames()
{
    return {"config",   "field-names", "clipboard-html", "clipboard-text",
            "frameset", "page-links",  "smtp-replies",   "ftp-replies"};
}

std::unique_ptr<CFuzzTarget> MakeHostTarget(std::string_view name, CEditorBench& bench)
{
    if (name == "config")
        return std::make_unique<CConfigTarget>(bench);
    if (name == "field-names")
        return std::make_unique<CFieldNamesTarget>(bench);
    if (name == "clipboard-html")
        return std::make_unique<CClipboardHtmlTarget>();
    if (name == "clipboard-text")
        return std::make_unique<CClipboardTextTarget>();
    if (name == "frameset")
        return std::make_unique<CFramesetTarget>(bench);
    if (name == "page-links")
        return std::make_unique<CPageLinksTarget>();
    if (name == "smtp-replies")
        return std::make_unique<CSmtpRepliesTarget>();
    if (name == "ftp-replies")
        return std::make_unique<CFtpRepliesTarget>();
    return nullptr;
}
