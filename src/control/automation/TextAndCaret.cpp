#include "control/TavoXCtrl.h"
#include "model/text/TextRange.h"

#include "control/view/TavoView.h"
#include "document/EditorOptions.h"
#include "document/EditorState.h"
#include "document/LayoutScopes.h"
#include "document/TavoWordDoc.h"
#include "editsvc/search/TextSearch.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/File.h"
#include "model/field/Bookmark.h"
#include "model/format/FontTable.h"
#include "model/format/StyleSheet.h"
#include "model/frame/Frame.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "model/util/Charset.h"
#include "net/Paths.h"
#include "resources/ids/ModelIds.h"

namespace
{
// The host's tab size is a fifth of the tab step, which is in twips.
constexpr int kTabSizeUnit = 5;
constexpr int kTwentiethsPerPoint = 20;
constexpr uint8_t kUtf16LittleMark[] = {0xFF, 0xFE};
constexpr uint8_t kUtf16BigMark[] = {0xFE, 0xFF};
constexpr uint8_t kUtf8Mark[] = {0xEF, 0xBB, 0xBF};

CStyle* FindNormalStyle(const CTavoWordDoc& document)
{
    const CStyleSheet& styles = document.GetStyles();
    CStyle* style = styles.FindByName(LoadText(IDS_STYLE_NORMAL));
    return style ? style : styles.FindById(kNormalStyleId);
}

bool HasMark(ByteSpan bytes, ByteSpan mark)
{
    return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
}

// Text that a text export wrote: by its byte-order mark, else in the system's code page.
CString DecodeExportedText(ByteSpan bytes)
{
    const auto utf16 = [](ByteSpan units) {
        std::wstring text(units.size() / sizeof(wchar_t), L'\0');
        std::memcpy(text.data(), units.data(), text.size() * sizeof(wchar_t));
        return CString(std::move(text));
    };
    if (HasMark(bytes, kUtf16LittleMark))
        return utf16(bytes.subspan(std::size(kUtf16LittleMark)));
    if (HasMark(bytes, kUtf16BigMark))
        return SwapUtf16Bytes(utf16(bytes.subspan(std::size(kUtf16BigMark))));
    if (HasMark(bytes, kUtf8Mark))
        return Utf8ToString(AsChars(bytes.subspan(std::size(kUtf8Mark))));
    return CodePageToString(AsChars(bytes), GetACP());
}

int CountFlowLines(const CLine& first)
{
    int count = 0;
    for (const CLine* line = &first; line; line = CLineList::GetNextLine(line))
        ++count;
    return count;
}

int CountBodyLines(const CPageArray& pages)
{
    int count = 0;
    for (const auto& page : pages)
        for (const CFrame& frame : page->GetBodyFrames())
            if (const CLineList* lines = frame.GetLines())
                count += lines->GetCount();
    return count;
}
} // namespace

// ---- Properties

short CTavoXCtrl::GetTabSize()
{
    const CApiCall call(*this);
    return call ? static_cast<short>(m_pDoc->GetParaFormats().GetDefault().defaultTabStep / kTabSizeUnit) : 0;
}

void CTavoXCtrl::SetTabSize(short value)
{
    const CApiCall call(*this);
    // A width below 0 is refused: stored, it would read back, yet it sets no tab stop at all, and the document would
    // lose the ones it had.
    if (!call || value < 0)
        return;
    CParaFormatTable& formats = m_pDoc->GetParaFormats();
    CParaFormat format = formats.GetDefault();
    format.defaultTabStep = value * kTabSizeUnit;
    formats.SetDefault(format);
}

int CTavoXCtrl::GetLineSpace()
{
    const CApiCall call(*this);
    return call ? m_pDoc->GetEngine().GetLineSpacing() : 0;
}

void CTavoXCtrl::SetLineSpace(int value)
{
    const CApiCall call(*this);
    if (!call)
        return;
    m_pDoc->GetEngine().SetLineSpacing(value);
    SetModifiedFlag(true);
}

CString CTavoXCtrl::GetFindKey()
{
    const CApiCall call(*this);
    return call && m_pDoc->HasTextSearch() ? m_pDoc->GetTextSearch().GetFindText() : CString();
}

void CTavoXCtrl::SetFindKey(const CString& value)
{
    const CApiCall call(*this);
    if (call)
        m_pDoc->GetTextSearch().SetFindText(value);
}

COLORREF CTavoXCtrl::GetTextColor()
{
    const CApiCall call(*this);
    const CStyle* style = call ? FindNormalStyle(*m_pDoc) : nullptr;
    return style ? style->charFormat.textColor : 0;
}

void CTavoXCtrl::SetTextColor(COLORREF value)
{
    const CApiCall call(*this);
    CStyle* style = call ? FindNormalStyle(*m_pDoc) : nullptr;
    if (!style)
        return;
    style->charFormat.textColor = value;
    style->charFormat.mask.Set(CharFormatMask::TextColor);
    // The document's default character format takes the colour too, as SetDefaultFont gives it the font: the text
    // that comes in later from a web page, and new table cells and text boxes, start from that format.
    CCharFormatTable& formats = m_pDoc->GetCharFormats();
    CCharFormat format = formats.GetDefault();
    format.textColor = value;
    formats.SetDefault(format);
    // The text that has the style takes its new colour.
    CTextRange().ApplyStyle(m_pDoc->GetEngine(), style->id, {});
    m_pView->InvalidateDocRect();
    SetModifiedFlag(true);
}

// ---- Text

bool CTavoXCtrl::PutString(const CString& string)
{
    const CApiCall call(*this);
    if (!call || string.IsEmpty())
        return false;
    CCaret& caret = m_pDoc->GetCaret();
    CLine* line = caret.GetLine();
    if (!caret.IsInsertionPoint() || !line)
        return false;
    const CCharCell* cell = line->GetCellAt(caret.GetOffset());
    InsertOptions options;
    options.inputField = cell && cell->GetKind(m_pDoc->GetCharFormats()) == CellKind::Field;
    m_pDoc->GetEngine().InsertText(string, options);
    return true;
}

CString CTavoXCtrl::GetSelectString()
{
    const CApiCall call(*this);
    if (!call || !m_pDoc->GetCaret().IsSelection())
        return {};
    return m_pDoc->GetCaret().GetSelectedText();
}

CString CTavoXCtrl::GetText()
{
    const CApiCall call(*this);
    if (!call)
        return {};
    // Another process that exports at the same moment must not be given the same file.
    const CTempFileClaim claim;
    if (claim.GetPath().IsEmpty())
        return {};
    const CString path = claim.GetPath() + L".txt";
    std::optional<ByteVector> bytes;
    if (m_pDoc->ExportTextFile(path))
        bytes = ReadFileBytes(path);
    ::DeleteFileW(path.c_str());
    return bytes ? DecodeExportedText(*bytes) : CString();
}

int CTavoXCtrl::GetTotalLine()
{
    const CApiCall call(*this);
    if (!call)
        return 0;
    return CountBodyLines(m_pDoc->IsWebLayout() ? m_pDoc->GetWebPages() : m_pDoc->GetBodyPages());
}

int CTavoXCtrl::GetTotalPage()
{
    const CApiCall call(*this);
    if (!call)
        return 0;
    // Web layout keeps no pages of its own: the count is that of the page layout, which a page opened in web layout
    // has not laid yet.
    if (m_pDoc->IsWebLayout())
    {
        const CPageLayoutScope pageLayout(*m_pDoc);
        return m_pDoc->GetBodyPages().GetCount();
    }
    return m_pDoc->GetBodyPages().GetCount();
}

// TRUE when lines were deleted. TRUE for lines that do not exist, or for a deletion that failed, would report a
// failure as success; a range that reaches past the last line deletes nothing, since the host counted lines that
// are not there.
bool CTavoXCtrl::DeleteLine(int startLine, int endLine)
{
    const CApiCall call(*this);
    if (!call)
        return false;
    CCmdEngine& engine = m_pDoc->GetEngine();
    CCaret& caret = m_pDoc->GetCaret();
    if (!engine.IsTextMode())
        m_pView->EnterTextMode(ShowCaretMode::No);

    bool deleted = false;
    if (startLine == 0 && endLine == 0)
    {
        CLine* first = m_pDoc->GetFirstLine();
        CLine* last = first ? first->GetFlowEnd() : nullptr;
        // The final paragraph mark stays.
        deleted = last && caret.DeleteRange(CTextPos(first, 0), CTextPos(last, std::max(last->GetCellCount() - 1, 0)));
    }
    else if (CLine* top = m_pDoc->GetFirstLine(); top && startLine >= 1 && endLine >= startLine &&
                                                  endLine <= CountFlowLines(*top) &&
                                                  engine.SelectByLineNumbers(startLine - 1, 0, endLine, 0))
    {
        const CTextPos first = caret.GetSelectionStart();
        CTextPos last = caret.IsSelection() ? caret.GetPosition() : first;
        // A range that takes in the last line ends before the final paragraph mark.
        if (endLine == CountFlowLines(*top))
        {
            CLine* flowEnd = top->GetFlowEnd();
            last = CTextPos(flowEnd, std::max(flowEnd->GetCellCount() - 1, 0));
        }
        deleted = caret.DeleteRange(first, last);
    }
    if (!m_pDoc)
        return deleted;
    m_pDoc->GetCaret().MoveToDocStart();
    m_pView->InvalidateDocRect();
    m_pView->SetFocus();
    return deleted;
}

void CTavoXCtrl::InsertCR(bool before, bool after)
{
    const CApiCall call(*this);
    if (!call)
        return;
    CCaret& caret = m_pDoc->GetCaret();
    if (before)
        caret.OnChar(L'\n', true);
    if (after)
    {
        caret.OnChar(L'\n', true);
        caret.CharLeft();
    }
    if (m_pView)
        m_pView->SetFocus();
}

void CTavoXCtrl::InsertPageBreak()
{
    const CApiCall call(*this);
    if (call)
        m_pDoc->GetCaret().InsertPageBreak();
}

void CTavoXCtrl::SetDefaultFont(const CString& fontName, short fontSize)
{
    const CApiCall call(*this);
    // A font without a name would be written into the font table and the saved files, and a size of 0 or less leaves
    // the text with no height: both change nothing.
    if (!call || fontName.IsEmpty() || fontSize <= 0)
        return;
    CTavoWordDoc& document = *m_pDoc;
    const int font = document.GetFonts().AddFont(fontName);
    const int size = fontSize * kTwentiethsPerPoint;
    m_pView->SetFocus();

    CCharFormatTable& formats = document.GetCharFormats();
    CCharFormat format = formats.GetDefault();
    format.SetFont(font);
    format.SetSize(size);
    formats.SetDefault(format);
    CCaret& caret = document.GetCaret();
    caret.GetCurrentFormat().SetFont(font);
    caret.GetCurrentFormat().SetSize(size);
    document.GetEngine().SetFontFace(font);
    document.GetEngine().SetFontSize(size);

    if (CStyle* style = FindNormalStyle(document))
    {
        style->charFormat.SetFont(font);
        style->charFormat.SetSize(size);
        style->hangulFaceName = style->latinFaceName = fontName;
        style->charFormat.mask.Set(CharFormatMask::WideFont | CharFormatMask::LatinFont | CharFormatMask::WideSize |
                                   CharFormatMask::LatinSize);
    }
    CEditorOptions& options = GetEditorOptions();
    options.SetDefaultFaceName(fontName);
    options.GetDefaultCharFormat().SetSize(size);
    GetEditorState().defaultFontName = fontName;
    GetEditorState().defaultFontSize = fontSize;
}

// ---- The caret and the selection

void CTavoXCtrl::GotoBookMark(const CString& markName)
{
    const CApiCall call(*this);
    if (call && !markName.IsEmpty())
        m_pDoc->GetBookmarks().GoTo(m_pDoc->GetEngine(), markName);
}

void CTavoXCtrl::SetSelection(int startRow, short startColumn, int endRow, short endColumn)
{
    const CApiCall call(*this);
    if (call)
        m_pDoc->GetEngine().SelectByLineNumbers(startRow, startColumn, endRow, endColumn);
}

void CTavoXCtrl::SetCaretPosition(short page, short row, short column)
{
    const CApiCall call(*this);
    if (!call)
        return;
    const CPageArray& pages = m_pDoc->GetActivePages();
    CPage* target = pages.GetPage(std::clamp<int>(page, 1, std::max(pages.GetCount(), 1)));
    CLine* line = target ? target->GetFirstLine() : nullptr;
    if (!line)
        return;
    const CLine* last = target->GetLastLine();
    int steps = std::max(row - 1, 0);
    for (; steps > 0 && line != last; --steps)
    {
        CLine* next = CLineList::GetNextLine(line);
        if (!next)
            break;
        line = next;
    }
    const int cells = line->GetCellCount();
    const bool pastPage = steps > 0;
    const int offset = pastPage ? cells : std::clamp<int>(column, 1, std::max(cells, 1));

    CCmdEngine& engine = m_pDoc->GetEngine();
    engine.ClearSelection();
    CCaret& caret = m_pDoc->GetCaret();
    caret.MoveTo(line, std::clamp(offset - 1, 0, std::max(cells - 1, 0)));
    caret.Show();
    engine.ScrollToPosition(caret.GetLine(), caret.GetOffset());
}

void CTavoXCtrl::SetDocPos(int originX, int originY, int zoom)
{
    const CApiCall call(*this);
    if (call)
        m_pDoc->SetDocPos(CPoint(originX, originY), zoom);
}

void CTavoXCtrl::MoveCaret(bool start)
{
    const CApiCall call(*this);
    if (!call)
        return;
    CCaret& caret = m_pDoc->GetCaret();
    if (start)
        caret.MoveToDocStart();
    else
        caret.MoveToDocEnd();
    if (m_pView)
        m_pView->SetFocus();
}
