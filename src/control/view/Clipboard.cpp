// Copy only promises its formats; each is rendered when somebody asks for it.

#include "control/view/TavoView.h"
#include "document/EditorOptions.h"
#include "document/LayoutScopes.h"
#include "document/MessageBoxes.h"
#include "document/TavoWordDoc.h"
#include "document/native/MemRecordArchive.h"
#include "editsvc/clipboard/ClipboardData.h"
#include "editsvc/clipboard/ClipboardFormats.h"
#include "editsvc/undo/UndoManager.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "framework/ole/DataObject.h"
#include "framework/ole/PasteSpecialDialog.h"
#include "framework/window/WinApp.h"
#include "imaging/codecs/Picture.h"
#include "layout/edit/SelectionChecks.h"
#include "model/frame/Frame.h"
#include "model/frame/FramePtrList.h"
#include "resources/ids/ViewIds.h"
#include "tables/TableEditor.h"

namespace
{
constexpr int kMaxFormatNameLength = 255;

class COpenClipboard
{
public:
    explicit COpenClipboard(HWND owner) : m_open(OpenClipboard(owner)) {}
    COpenClipboard(const COpenClipboard&) = delete;
    COpenClipboard& operator=(const COpenClipboard&) = delete;
    ~COpenClipboard()
    {
        if (m_open)
            CloseClipboard();
    }

    explicit operator bool() const { return m_open; }

private:
    bool m_open;
};

// The programs whose text is pasted as a table.
enum class ForeignSource
{
    None,
    OfficeDrawing,
    Spreadsheet,
};

bool IsTextFormat(UINT format)
{
    return format == CF_UNICODETEXT || format == CF_TEXT;
}

// The best first.
std::array<UINT, 11> GetAcceptedFormats()
{
    const ClipboardFormats& named = GetClipboardFormats();
    return {named.fragment, named.html, CF_UNICODETEXT, CF_TEXT,   CF_ENHMETAFILE, CF_METAFILEPICT,
            CF_DIB,         CF_BITMAP,  named.gif,      named.png, named.jfif};
}

std::vector<UINT> GetOfferedFormats(const CClipboardData& fragment)
{
    const ClipboardFormats& named = GetClipboardFormats();
    if (fragment.IsText() || fragment.kind == FragmentKind::Table)
        return {named.fragment, CF_TEXT, named.html, CF_UNICODETEXT};
    if (fragment.kind == FragmentKind::Frames)
        return {named.fragment, named.html};
    return {named.fragment};
}

CGlobalMemory Render(CClipboardData& fragment, CTavoWordDoc& doc, UINT format)
{
    if (IsTextFormat(format))
    {
        const TextEncoding encoding = format == CF_TEXT ? TextEncoding::Ansi : TextEncoding::Unicode;
        return fragment.IsText() ? fragment.RenderText(encoding) : fragment.RenderTableText(encoding);
    }
    if (format == GetClipboardFormats().html)
        return fragment.RenderHtml(doc);
    CMemRecordArchive records;
    fragment.Serialize(records);
    return CopyToGlobalMemory(records.GetBytes());
}

ForeignSource FindForeignSource()
{
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format))
    {
        CString name;
        name.ReleaseBuffer(GetClipboardFormatNameW(format, name.GetBuffer(kMaxFormatNameLength), kMaxFormatNameLength));
        if (name.Contains(L"Office Drawing"))
            return ForeignSource::OfficeDrawing;
        if (name.Contains(L"Wk1"))
            return ForeignSource::Spreadsheet;
    }
    return ForeignSource::None;
}

// A field takes nothing but text.
std::optional<UINT> ChooseFormat(const CTavoWordDoc& doc)
{
    for (const UINT format : GetAcceptedFormats())
    {
        if (IsClipboardFormatAvailable(format) && (IsTextFormat(format) || !doc.IsCaretInField()))
            return format;
    }
    return std::nullopt;
}

void PasteFormat(CTavoWordDoc& doc, UINT format)
{
    if (format == GetClipboardFormats().fragment)
        doc.PastePrivate();
    else if (format == GetClipboardFormats().html)
        doc.PasteHtml();
    else if (format == CF_UNICODETEXT)
        doc.PasteUnicodeText();
    else if (format == CF_TEXT)
        doc.PasteAnsiText();
    else
        doc.PastePicture(format);
}

void PasteBestFormat(CTavoWordDoc& doc)
{
    const CUndoGroupScope oneStep(doc.GetUndoManager());
    const ForeignSource source = FindForeignSource();
    if (source == ForeignSource::OfficeDrawing)
        g_bUseDrawingBounds = true;

    const std::optional<UINT> format = ChooseFormat(doc);
    if (format && IsTextFormat(*format) && source != ForeignSource::None)
        doc.GetTableEditor().TextToTable(TableSeparator::Tabs, TableTextSource::Clipboard);
    else if (format)
        PasteFormat(doc, *format);

    // The cells of a spreadsheet have no borders to be seen by.
    if (source == ForeignSource::Spreadsheet)
    {
        GetEditorOptions().view.showTransparentLines = true;
        doc.UpdateAllViews(nullptr);
    }
    if (doc.IsWebLayout())
        doc.GetEngine().FitWebPageWidth(true);
}

bool AcceptsPaste(const CTavoWordDoc& doc)
{
    const CFrame* object = doc.GetSelectedFrames().GetHeadFrame();
    const bool onProtectedObject = doc.GetCaret().GetMode() == CaretMode::Object && object && object->IsProtected();
    return !doc.GetCaret().IsReadOnlyAtCaret() && !onProtectedObject;
}

// Paste reports a failure as Paste Special does: let through, it would reach the framework's general box, which says
// nothing of the clipboard.
void PasteOrReport(CWindow view, const std::function<void()>& paste)
{
    try
    {
        const COpenClipboard clipboard(view);
        const CWaitCursor wait;
        if (clipboard)
            paste();
    }
    catch (const std::exception&)
    {
        MessageBoxIdIfEnabled(IDS_PASTE_FAILED);
    }
}
} // namespace

// Fragments are taken from web layout, where floating objects belong to paragraphs. The user sees nothing of that.
std::unique_ptr<CClipboardData> CTavoView::BuildFragment()
{
    if (m_pWordDoc->IsWebLayout())
        return m_pEngine->CopySelection();

    const CPoint origin = m_pEngine->GetOrigin();
    std::unique_ptr<CClipboardData> fragment;
    {
        const CScopedValue suspended(g_bRedrawSuspended, true);
        const CWebLayoutScope webLayout(*m_pWordDoc, FrameRebase::No);
        fragment = m_pEngine->CopySelection();
    }
    m_pEngine->FireChangeDocPos(origin.x, origin.y);
    UpdateScrollBars();
    Invalidate();
    return fragment;
}

bool CTavoView::CopyToClipboard()
{
    const COpenClipboard clipboard(*this);
    if (!clipboard)
        return false;
    const CWaitCursor wait;
    std::unique_ptr<CClipboardData> fragment = BuildFragment();
    if (!fragment || !EmptyClipboard())
        return false;

    m_promisedFormats = GetOfferedFormats(*fragment);
    g_pClipboardData = std::move(fragment);
    for (const UINT format : m_promisedFormats)
        SetClipboardData(format, nullptr);
    return true;
}

bool CTavoView::HasSelection() const
{
    return !m_pWordDoc->GetSelectedFrames().IsEmpty() || m_pEngine->GetTableEditor().IsCellSelectionMode() ||
           (GetCaret().IsSelection() && GetCaret().HasNonEmptySelection());
}

void CTavoView::OnEditCopy()
{
    CopyToClipboard();
}

void CTavoView::OnUpdateEditCopy(CCmdUI& command)
{
    command.Enable(HasSelection());
}

// The selection is cleared only once it is on the clipboard: text that could not be copied is not lost.
void CTavoView::OnEditCut()
{
    if (IsSelectionFieldBalanced(GetCaret()) && CopyToClipboard())
        m_pEngine->DeleteForward();
}

void CTavoView::OnUpdateEditCut(CCmdUI& command)
{
    command.Enable(!m_pWordDoc->IsEditLocked() && HasSelection());
}

void CTavoView::OnEditPaste()
{
    if (AcceptsPaste(*m_pWordDoc))
        PasteOrReport(this, [this] { PasteBestFormat(*m_pWordDoc); });
}

// Paste Special asks the same of the caret as Paste: it would otherwise write into read-only text or over a
// protected object, which every other command that changes them refuses.
void CTavoView::OnEditPasteSpecial()
{
    if (!AcceptsPaste(*m_pWordDoc))
        return;

    const ClipboardFormats& named = GetClipboardFormats();
    const std::pair<UINT, UINT> entries[] = {
        {named.fragment, IDS_FORMAT_FRAGMENT},
        {named.html, IDS_FORMAT_HTML},
        {CF_TEXT, IDS_FORMAT_TEXT},
        {CF_UNICODETEXT, IDS_FORMAT_UNICODE_TEXT},
        {CF_ENHMETAFILE, IDS_FORMAT_ENHANCED_METAFILE},
        {named.gif, IDS_FORMAT_GIF},
        {named.png, IDS_FORMAT_PNG},
        {named.jfif, IDS_FORMAT_JPEG},
        {CF_BITMAP, IDS_FORMAT_BITMAP},
        {CF_DIB, IDS_FORMAT_DIB},
        {CF_METAFILEPICT, IDS_FORMAT_METAFILE},
    };
    COlePasteSpecialDialog dialog(this);
    for (const auto& [format, stringId] : entries)
        dialog.AddFormat(format, stringId);
    if (const std::optional<UINT> chosen = dialog.DoModal())
    {
        SetFocus();
        PasteOrReport(this, [&] { PasteFormat(*m_pWordDoc, *chosen); });
    }
}

void CTavoView::OnUpdateEditPaste(CCmdUI& command)
{
    const auto isAvailable = [](UINT format) { return IsClipboardFormatAvailable(format); };
    command.Enable(!m_pWordDoc->IsEditLocked() && (std::ranges::any_of(GetAcceptedFormats(), isAvailable) ||
                                                   COleDataObject::FromClipboard().CanCreateObject()));
}

void CTavoView::OnRenderFormat(WPARAM format, LPARAM)
{
    const std::shared_ptr<CClipboardData> fragment = g_pClipboardData;
    if (std::erase(m_promisedFormats, format) == 0 || !fragment)
        return;
    CGlobalMemory data = Render(*fragment, *m_pWordDoc, static_cast<UINT>(format));
    if (data && SetClipboardData(static_cast<UINT>(format), data.Get()))
        data.Detach();
}

void CTavoView::RenderPendingClipboardFormats()
{
    if (m_promisedFormats.empty())
        return;
    const COpenClipboard clipboard(*this);
    // What cannot be rendered now must not be rendered from other content later.
    const CScopeGuard withdraw([this] { m_promisedFormats.clear(); });
    // The plain texts first, as they are the ones most readers take, then the page and the private form.
    const ClipboardFormats& named = GetClipboardFormats();
    for (const UINT format : {UINT{CF_UNICODETEXT}, UINT{CF_TEXT}, named.html, named.fragment})
    {
        if (clipboard && GetClipboardOwner() == GetSafeHwnd() &&
            std::ranges::find(m_promisedFormats, format) != m_promisedFormats.end())
            OnRenderFormat(format, 0);
    }
    while (clipboard && GetClipboardOwner() == GetSafeHwnd() && !m_promisedFormats.empty())
        OnRenderFormat(m_promisedFormats.back(), 0);
}

// Once its owner is gone, nobody would hear that the clipboard has changed.
void CTavoView::OnDestroy()
{
    RenderPendingClipboardFormats();
    if (GetClipboardOwner() == GetSafeHwnd())
        g_pClipboardData.reset();
    CView::OnDestroy();
}

void CTavoView::OnDestroyClipboard()
{
    m_promisedFormats.clear();
    g_pClipboardData.reset();
}
