// Hands a file of a foreign type to its reader.

#include "control/TavoXCtrl.h"
#include "control/view/ViewState.h"
#include "document/MessageBoxes.h"
#include "document/TavoWordDoc.h"
#include "drawing/DrawDefaults.h"
#include "editsvc/lists/ListDefArray.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "filters/docx/DocxImporter.h"
#include "filters/hwp/GulReader.h"
#include "filters/hwp/Hwp3Reader.h"
#include "filters/hwp/Hwp5Reader.h"
#include "filters/word/WordFilter.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "framework/core/ScopeGuard.h"
#include "html/tree/HtmlSaveContext.h"
#include "imaging/store/PictureStore.h"
#include "layout/flow/Relayout.h"
#include "layout/frames/FrameAnchors.h"
#include "model/DocBody.h"
#include "model/InputBudget.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "resources/ids/DocumentIds.h"
#include "tables/TableEditor.h"
#include "ui/bars/MainStatusBar.h"

namespace
{
// The code page of a message saved as UTF-16 without a byte-order mark: its header begins with the letters of a
// field name, each with a zero byte beside it.
std::optional<UINT> FindUnmarkedUtf16(std::string_view bytes)
{
    if (bytes.size() < 4)
        return std::nullopt;
    const auto letterAt = [&](size_t index) { return IsAsciiLetter(static_cast<unsigned char>(bytes[index])); };
    if (letterAt(0) && bytes[1] == 0 && letterAt(2) && bytes[3] == 0)
        return kCodePageUtf16;
    if (bytes[0] == 0 && letterAt(1) && bytes[2] == 0 && letterAt(3))
        return kCodePageUtf16BigEndian;
    return std::nullopt;
}

// Enough of a message's first bytes to tell UTF-16 from bytes.
constexpr uint64_t kUtf16SniffBytes = 4;
constexpr size_t kMessagePieceBytes = 1u << 20;

// A message in bytes, one character for each, so that each part's bytes reach its own charset unchanged; without a
// UTF-8 byte-order mark. A LF gets the CR that the message's reader would give it: read piece by piece, the file's
// bytes and its text are never held at once, nor two copies of its text.
CString ReadByteMessage(CFile& file)
{
    std::wstring text;
    // Room for the CR of a line of a few dozen characters each.
    const size_t length = static_cast<size_t>(file.GetLength());
    text.reserve(length + length / 16);
    wchar_t previous = 0;
    for (bool first = true;; first = false)
    {
        const ByteVector piece = file.ReadAtMost(kMessagePieceBytes);
        if (piece.empty())
            break;
        std::string_view bytes = AsChars(piece);
        if (first && bytes.starts_with("\xEF\xBB\xBF"))
            bytes.remove_prefix(3);
        for (const char byte : bytes)
        {
            const wchar_t unit = static_cast<unsigned char>(byte);
            if (unit == L'\n' && previous != L'\r')
                text += L'\r';
            text += unit;
            previous = unit;
        }
    }
    return CString(std::move(text));
}

// Each restart ends the range of numbers before it on the page before its own; a later one on the same page wins.
// Ranges that an importer set of its own are left as they are.
void ApplyPageNumberRestarts(CTavoWordDoc& document, std::span<const PageNumberRestart> restarts)
{
    std::vector<CPageNumberEntry>& entries = document.GetPageNumbering().GetEntries();
    if (restarts.empty() || entries.size() != 1 || entries.front().pageCount != 0)
        return;
    auto restart = restarts.begin();
    int paragraph = 0;
    for (const CLine* line = document.GetFirstLine(); line && restart != restarts.end(); line = line->GetNextInFlow())
    {
        const CPage* page = line->GetPage();
        for (; page && restart != restarts.end() && restart->paragraph <= paragraph; ++restart)
        {
            if (const int first = page->GetNumber(); first > entries.back().firstPage)
            {
                CPageNumberEntry next = entries.back();
                entries.back().pageCount = first - next.firstPage;
                next.firstPage = first;
                entries.push_back(std::move(next));
            }
            entries.back().startNumber = restart->number;
        }
        paragraph += line->EndsParagraph();
    }
}

using BodyReader = std::function<bool(CDocBody& body, CProgressCtrl* progress)>;

// Each reader gets a body of its own, and the document is touched only by one that has succeeded.
bool ImportBody(CTavoWordDoc& document, std::initializer_list<BodyReader> readers, DocFlags origin,
                UINT failureMessageId, bool showsProgress = true)
{
    const CProgressScope progress(showsProgress ? document.GetStatusBar() : nullptr, ProgressKind::ConvertDocument);
    for (const BodyReader& read : readers)
    {
        CDocBody body;
        if (!read(body, progress.GetCtrl()) || body.GetBodyPages().IsEmpty())
            continue;
        document.MergeImportedBody(body);
        document.SetFlag(origin);
        document.GetTableEditor().RemeasureTables();
        RelayoutRange(document, document.GetFirstLine());
        ApplyPageNumberRestarts(document, body.GetPageNumberRestarts());
        return true;
    }
    MessageBoxIdIfEnabled(failureMessageId);
    return false;
}
} // namespace

bool CTavoWordDoc::OpenByType(const CString& path, DocFileType type)
{
    constexpr std::pair<DocFileType, bool (CTavoWordDoc::*)(const CString&)> kReaders[] = {
        {DocFileType::Hwp, &CTavoWordDoc::ReadHwpDocument},   {DocFileType::Word, &CTavoWordDoc::ReadWordDocument},
        {DocFileType::Text, &CTavoWordDoc::OpenTextFile},     {DocFileType::Gul, &CTavoWordDoc::ReadGulDocument},
        {DocFileType::Workbook, &CTavoWordDoc::OpenWorkbook}, {DocFileType::Mht, &CTavoWordDoc::OpenMhtFile},
        {DocFileType::Docx, &CTavoWordDoc::ReadDocxDocument},
    };

    const CScopedValue busy(g_bInputBusy, true);
    m_caret->SetMode(CaretMode::None);
    if (type == DocFileType::Html)
    {
        // The source is set there: it may be a frame of the page that was asked for.
        SetFlag(DF_FROM_HTML);
        return OpenHtml(path);
    }
    for (const auto& [readType, read] : kReaders)
    {
        if (readType == type && (this->*read)(path))
        {
            m_source = path;
            return true;
        }
    }
    return false;
}

bool CTavoWordDoc::ReadWordDocument(const CString& path)
{
    const auto read = [&](CDocBody& body, CProgressCtrl* bar) { return CWordFilter(body, bar).Import(path, *this); };
    return ImportBody(*this, {read}, DF_FROM_WORD, IDS_CANNOT_READ_WORD);
}

bool CTavoWordDoc::ReadDocxDocument(const CString& path)
{
    const auto read = [&](CDocBody& body, CProgressCtrl* bar) { return CDocxImporter(body, bar).Import(path, *this); };
    return ImportBody(*this, {read}, DF_FROM_WORD, IDS_CANNOT_READ_WORD);
}

bool CTavoWordDoc::ReadHwpDocument(const CString& path)
{
    const auto readVersion3 = [&](CDocBody& body, CProgressCtrl* bar) { return CHwp3Reader(body, bar).Read(path); };
    const auto readVersion5 = [&](CDocBody& body, CProgressCtrl* bar) { return CHwp5Reader(body, bar).Read(path); };
    return ImportBody(*this, {readVersion3, readVersion5}, DF_FROM_HWP, IDS_CANNOT_READ_HWP);
}

bool CTavoWordDoc::ReadGulDocument(const CString& path)
{
    // The reader reports no progress, so no bar is shown that would stand still at nothing.
    const auto read = [&](CDocBody& body, CProgressCtrl*) { return CGulReader::Read(path, body); };
    return ImportBody(*this, {read}, {}, IDS_CANNOT_READ_GUL, false);
}

// The path an importer read is not kept as the master source: only a temporary document reads its master source, and
// it is opened from the native file, never through an importer.
void CTavoWordDoc::MergeImportedBody(CDocBody& body)
{
    ResetContents();
    InitDocument();
    m_caret->Reset();

    *m_summary = body.GetSummary();
    *m_pageNumbering = body.GetPageNumbering();
    m_noteSettings->CopyFrom(body.GetNoteSettings());
    m_fonts->TakeFrom(body.GetFonts());
    m_paraFormats->TakeFrom(body.GetParaFormats());
    m_charFormats->MoveFrom(body.GetCharFormats());
    m_styles->MoveFrom(body.GetStyles());
    m_fields->MoveFrom(body.GetFields());
    m_drawDefaults->CopyFrom(body.GetDrawDefaults());
    // A document always has a master page; where the importer made none, the new document's own stays.
    if (!body.GetMasterPages().IsEmpty())
        m_masterPages->TakePagesFrom(body.GetMasterPages());
    m_bodyPages->TakePagesFrom(body.GetBodyPages());
    m_webPages->TakePagesFrom(body.GetWebPages());
    m_masterFloatingFrames->AppendList(body.GetMasterFloatingFrames());
    m_floatingFrames->AppendList(body.GetFloatingFrames());
    m_listDefs->TakeOver(body.GetListDefs());
    m_pictures->TakeAll(body.GetPictures());
    m_engine->CopyViewState(body.GetEngine());
    m_tableEditor->SetIdCounter(body.GetNextTableId());

    body.NewFrameId();
    SetHeader(body.GetHeader());
    m_masterFloatingFrames->ResolveOwnerPages(*m_masterPages);
    m_floatingFrames->ResolveOwnerPages(*m_bodyPages);
    m_engine->FitViewStateToPages(GetActivePages());
    ResetAnchorCache();
}

bool CTavoWordDoc::OpenMhtFile(const CString& path)
{
    if (!m_control)
        return false;
    CString text;
    try
    {
        CFile file(path, FileMode::Read);
        // Refused before it is read: its text would take twice its bytes.
        CheckInputBound(file.GetLength(), InputBudget::kMaxMessageChars, InputBound::MessageChars);
        const ByteVector start = file.ReadAtMost(kUtf16SniffBytes);
        const std::string_view bytes = AsChars(start);
        const bool utf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
        const std::optional<UINT> unmarkedUtf16 = utf16 ? std::nullopt : FindUnmarkedUtf16(bytes);
        file.Seek(0);
        if (utf16 || unmarkedUtf16)
        {
            // A file saved as UTF-16 is text, and its text takes no more room than its bytes.
            const ByteVector message = file.ReadToEnd();
            text = unmarkedUtf16 ? DecodeText(AsChars(message), *unmarkedUtf16)
                                 : DecodeMarkedText(AsChars(message), CP_ACP);
        }
        else
            text = ReadByteMessage(file);
    }
    catch (const CFileException&)
    {
        return false;
    }
    const CScopedValue withPageSetup(m_control->GetSaveContext().mhtDocument, true);
    return m_control->PutMimeValue(text);
}
