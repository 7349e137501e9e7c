#include "ui/dialogs/DlgGoTo.h"

#include "control/CurrentDocScope.h"
#include "control/view/TavoView.h"
#include "document/MessageBoxes.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/Module.h"
#include "layout/flow/Navigation.h"
#include "model/field/Bookmark.h"
#include "model/frame/Frame.h"
#include "model/frame/FramePtrList.h"
#include "model/page/NoteSettings.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/LineList.h"
#include "resources/ids/DialogIds.h"

namespace
{
// The target that the dialogs of the process show first.
int g_target = 0;

constexpr UINT kTargetNames[] = {IDS_GOTO_TARGET_FIRST,      IDS_GOTO_TARGET_FIRST + 1,  IDS_GOTO_TARGET_FIRST + 2,
                                 IDS_GOTO_TARGET_FIRST + 3,  IDS_GOTO_TARGET_FIRST + 4,  IDS_GOTO_TARGET_FIRST + 6,
                                 IDS_GOTO_TARGET_FIRST + 7,  IDS_GOTO_TARGET_FIRST + 8,  IDS_GOTO_TARGET_FIRST + 9,
                                 IDS_GOTO_TARGET_FIRST + 10, IDS_GOTO_TARGET_FIRST + 11, IDS_GOTO_TARGET_FIRST + 12};

struct Entry
{
    int number = 0;
    int sign = 0; // 0: absolute
};

Entry ParseEntry(CString text)
{
    Entry entry;
    text.Trim();
    if (!text.IsEmpty() && (text[0] == L'+' || text[0] == L'-'))
    {
        entry.sign = text[0] == L'+' ? 1 : -1;
        text = text.Mid(1);
    }
    entry.number = _wtoi(text.c_str());
    return entry;
}

int GetCurrentPageNumber(CCmdEngine& engine)
{
    const CPage* page = engine.GetCurrentPage();
    return page ? page->GetNumber() : 0;
}

std::optional<ObjectKind> KindOf(CDlgGoTo::Target target)
{
    switch (target)
    {
    case CDlgGoTo::Target::Table: return ObjectKind::Table;
    case CDlgGoTo::Target::Picture: return ObjectKind::Picture;
    case CDlgGoTo::Target::Shape: return ObjectKind::Drawing;
    case CDlgGoTo::Target::TextBox: return ObjectKind::TextBox;
    default: return std::nullopt;
    }
}

struct NoteTargetInfo
{
    CellFlag mark;
    NoteTarget target;
    NoteKind kind;
};

std::optional<NoteTargetInfo> NoteOf(CDlgGoTo::Target target)
{
    switch (target)
    {
    case CDlgGoTo::Target::Footnote:
        return NoteTargetInfo{CellFlag::FootnoteRef, NoteTarget::FootnoteRef, NoteKind::Footnote};
    case CDlgGoTo::Target::Endnote:
        return NoteTargetInfo{CellFlag::EndnoteRef, NoteTarget::EndnoteRef, NoteKind::Endnote};
    case CDlgGoTo::Target::FootnoteLine:
        return NoteTargetInfo{CellFlag::FootnoteNumber, NoteTarget::FootnoteText, NoteKind::Footnote};
    case CDlgGoTo::Target::EndnoteLine:
        return NoteTargetInfo{CellFlag::EndnoteNumber, NoteTarget::EndnoteText, NoteKind::Endnote};
    default: return std::nullopt;
    }
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgGoTo, CDialog)
    ON_LBN_SELCHANGE(IDC_GOTO_TARGETS, OnTargetChange)
    ON_EN_CHANGE(IDC_GOTO_NUMBER, OnNumberChange)
    ON_BN_CLICKED(IDC_GOTO_PREVIOUS, OnPrevious)
END_MESSAGE_MAP()

CDlgGoTo::CDlgGoTo(CTavoWordDoc& doc) : CDialog(IDD_GOTO), m_doc(doc) {}

LRESULT CDlgGoTo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const CCurrentDocScope current(&m_doc);
    return CDialog::WindowProc(message, wParam, lParam);
}

bool CDlgGoTo::ShowModeless(CWindow parent)
{
    if (!GetSafeHwnd() && !Create(IDD_GOTO, parent))
        return false;
    ShowWindow(SW_SHOW);
    return true;
}

bool CDlgGoTo::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow();
    const CWindow list = GetDlgItem(IDC_GOTO_TARGETS);
    for (const UINT id : kTargetNames)
    {
        const CString name = LoadText(id);
        list.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    list.SendMessage(LB_SETCURSEL, g_target);
    RefreshLayout();
    return true;
}

CDlgGoTo::Target CDlgGoTo::GetTarget() const
{
    const int index = static_cast<int>(GetDlgItem(IDC_GOTO_TARGETS).SendMessage(LB_GETCURSEL));
    return static_cast<Target>(std::clamp(index, 0, kTargetCount - 1));
}

void CDlgGoTo::OnTargetChange()
{
    const int index = static_cast<int>(GetTarget());
    if (std::exchange(g_target, index) != index)
        RefreshLayout();
}

void CDlgGoTo::RefreshLayout()
{
    const bool bookmark = GetTarget() == Target::Bookmark;
    const CWindow combo = GetDlgItem(IDC_GOTO_BOOKMARK);
    GetDlgItem(IDC_GOTO_NUMBER).ShowWindow(bookmark ? SW_HIDE : SW_SHOW);
    combo.ShowWindow(bookmark ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_GOTO_HINT).ShowWindow(bookmark ? SW_HIDE : SW_SHOW);
    GetDlgItem(IDC_GOTO_PREVIOUS).EnableWindow(!bookmark);
    SetDlgItemText(IDOK, LoadText(bookmark ? IDS_GOTO_GO : IDS_GOTO_NEXT));
    if (bookmark)
    {
        combo.SendMessage(CB_RESETCONTENT);
        for (const auto& entry : m_doc.GetBookmarks())
            combo.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry->name.c_str()));
        combo.SendMessage(CB_SETCURSEL, 0);
        SetDlgItemText(IDC_GOTO_LABEL, LoadText(IDS_GOTO_BOOKMARK_LABEL));
    }
    else
    {
        SetDlgItemText(IDC_GOTO_NUMBER, L"");
        SetDlgItemText(IDC_GOTO_LABEL,
                       CString::Formatted(LoadText(IDS_GOTO_NUMBER_LABEL), LoadText(kTargetNames[g_target])));
    }
    RefreshStatus();
}

void CDlgGoTo::OnNumberChange()
{
    const bool empty = GetDlgItemText(IDC_GOTO_NUMBER).IsEmpty();
    SetDlgItemText(IDOK, LoadText(empty ? IDS_GOTO_NEXT : IDS_GOTO_GO));
    GetDlgItem(IDC_GOTO_PREVIOUS).EnableWindow(empty);
}

void CDlgGoTo::ShowFailure() const
{
    MessageBoxIdIfEnabled(IDS_GOTO_NO_MORE, MB_ICONINFORMATION);
}

void CDlgGoTo::OnOK()
{
    if (!GoForward())
        ShowFailure();
    RefreshStatus();
}

void CDlgGoTo::OnPrevious()
{
    if (!GoBack())
        ShowFailure();
    RefreshStatus();
}

void CDlgGoTo::OnCancel()
{
    DestroyWindow();
    if (CTavoView* view = m_doc.GetView())
        view->SetFocus();
}

void CDlgGoTo::CollapseSelection()
{
    CCaret& caret = m_doc.GetCaret();
    if (caret.IsSelection())
        caret.MoveTo(caret.GetPosition(), CaretMode::Caret, CaretSync::All);
}

bool CDlgGoTo::GoForward()
{
    CCmdEngine& engine = m_doc.GetEngine();
    CollapseSelection();
    const Target target = GetTarget();
    const Entry entry = target == Target::Bookmark ? Entry{} : ParseEntry(GetDlgItemText(IDC_GOTO_NUMBER));
    const int page = GetCurrentPageNumber(engine);
    switch (target)
    {
    case Target::Page:
    {
        const int wanted = entry.number == 0 ? page + 1
                           : entry.sign != 0 ? page + entry.sign * entry.number
                                             : entry.number;
        if (!m_doc.GetActivePages().GetPage(wanted))
            return false;
        engine.GoToPage(wanted);
        return true;
    }
    case Target::Line: return GoToLine(entry.number, entry.number == 0 ? 1 : entry.sign);
    case Target::Bookmark:
    {
        const CString name = GetDlgItemText(IDC_GOTO_BOOKMARK);
        return !name.IsEmpty() && m_doc.GetBookmarks().GetCount() > 0 && m_doc.GetBookmarks().GoTo(engine, name);
    }
    case Target::Hyperlink:
        return GoToFieldMarker(entry.number == 0 ? 1 : entry.number, entry.number == 0 ? 1 : entry.sign);
    default: break;
    }
    if (const std::optional<NoteTargetInfo> note = NoteOf(target))
    {
        if (entry.number == 0)
            return GoToNoteMark(note->target, true);
        const int count = m_doc.GetNoteSettings().GetOptions(note->kind).noteCount;
        if (count <= 0 || !engine.FindNote(note->target, std::min(entry.number, count)))
            return false;
        engine.GoToNote(note->target, std::min(entry.number, count));
        return true;
    }
    return GoToObject(entry.number, entry.sign, true);
}

bool CDlgGoTo::GoBack()
{
    CCmdEngine& engine = m_doc.GetEngine();
    CollapseSelection();
    const Target target = GetTarget();
    switch (target)
    {
    case Target::Page:
    {
        const int wanted = GetCurrentPageNumber(engine) - 1;
        if (!m_doc.GetActivePages().GetPage(wanted))
            return false;
        engine.GoToPage(wanted);
        return true;
    }
    case Target::Line: return GoToLine(1, -1);
    case Target::Hyperlink: return GoToFieldMarker(1, -1);
    case Target::Bookmark: return false;
    default: break;
    }
    if (const std::optional<NoteTargetInfo> note = NoteOf(target))
        return GoToNoteMark(note->target, false);
    return GoToObject(0, 0, false);
}

bool CDlgGoTo::GoToLine(int number, int sign)
{
    CCmdEngine& engine = m_doc.GetEngine();
    CCaret& caret = m_doc.GetCaret();
    CLine* line = nullptr;
    if (sign != 0)
    {
        line = caret.IsInText() ? caret.GetLine() : nullptr;
        if (!line)
            line = engine.GetCurrentPage() ? engine.GetCurrentPage()->GetFirstLine() : nullptr;
        for (int step = 0; line && step < std::max(number, 1); ++step)
            line = sign > 0 ? CLineList::GetNextLine(line) : CLineList::GetPrevLine(line);
    }
    else
    {
        line = m_doc.GetFirstLine();
        for (int step = 1; line && step < number; ++step)
        {
            CLine* next = CLineList::GetNextLine(line);
            if (!next)
                break;
            line = next;
        }
    }
    if (!line)
        return false;
    caret.MoveTo(line, 0, CaretMode::Caret, CaretSync::All);
    caret.Show();
    engine.ScrollToPosition(line, 0);
    return true;
}

bool CDlgGoTo::GoToNoteMark(NoteTarget target, bool forward)
{
    CCmdEngine& engine = m_doc.GetEngine();
    std::optional<CTextPos> found =
        forward ? FindNextNoteTarget(engine, target) : FindPreviousNoteTarget(engine, target);
    if (!found)
        return false;
    // Backward the search ends after the reference; the caret goes before it, where the status reads it.
    if (!forward)
        found->offset = std::max(found->offset - 1, 0);
    CCaret& caret = m_doc.GetCaret();
    caret.MoveTo(found->line, found->offset, CaretMode::Caret, CaretSync::All);
    caret.Show();
    engine.ScrollToPosition(found->line, found->offset);
    return true;
}

// An absolute number counts from the document's start. A relative search starts at the caret, else at the anchor of
// the selected object, else on the first line of the current page. The offset -1 stands before a line's first cell.
std::pair<CLine*, int> CDlgGoTo::GetFieldSearchStart(int sign) const
{
    if (sign == 0)
        return {m_doc.GetFirstLine(), -1};
    const CCaret& caret = m_doc.GetCaret();
    CCmdEngine& engine = m_doc.GetEngine();
    const auto within = [](const CLine& line, int offset) { return std::min(offset, line.GetCellCount() - 1); };
    if (CLine* line = caret.IsInText() ? caret.GetLine() : nullptr)
        return {line, within(*line, caret.GetOffset())};
    if (const CFrame* selected = engine.GetSelFrames().GetHeadFrame())
    {
        if (CLine* anchor = selected->GetAnchorLine())
            return {anchor, within(*anchor, selected->GetAnchorIndex())};
    }
    if (CPage* page = engine.GetCurrentPage(); page && page->GetFirstLine())
        return {page->GetFirstLine(), -1};
    return {m_doc.GetFirstLine(), -1};
}

bool CDlgGoTo::GoToFieldMarker(int count, int sign)
{
    CCaret& caret = m_doc.GetCaret();
    const auto [start, offset] = GetFieldSearchStart(sign);
    const bool forward = sign >= 0;
    const int wanted = std::max(count, 1);
    int met = 0;
    std::optional<CTextPos> lastFound;
    // Every line's cells are read, not only those of lines marked as holding fields: the mark is stale on a line
    // that was changed and not yet laid out, and skipping such a line would pass over its field.
    for (CLine* line = start; line; line = forward ? CLineList::GetNextLine(line) : CLineList::GetPrevLine(line))
    {
        const int cells = line->GetCellCount();
        const int from = line == start ? (forward ? offset + 1 : offset - 1) : (forward ? 0 : cells - 1);
        for (int index = from; forward ? index < cells : index >= 0; index += forward ? 1 : -1)
        {
            if (!line->GetCells()[index].IsFieldStart())
                continue;
            lastFound = CTextPos(line, index);
            if (++met == wanted)
                break;
        }
        if (met == wanted)
            break;
    }
    if (!lastFound)
        return false;
    caret.MoveTo(*lastFound, CaretMode::Caret, CaretSync::All);
    caret.Show();
    m_doc.GetEngine().ScrollToPosition(lastFound->line, lastFound->offset);
    return true;
}

bool CDlgGoTo::GoToObject(int count, int sign, bool forward)
{
    const std::optional<ObjectKind> kind = KindOf(GetTarget());
    if (!kind)
        return false;
    CCmdEngine& engine = m_doc.GetEngine();
    const SearchDirection direction = forward && sign >= 0 ? SearchDirection::Forward : SearchDirection::Backward;
    CFrame* frame = engine.FindObjectFrame(*kind, count, sign == 0 ? 0 : 1, direction);
    if (!frame)
        return false;
    engine.SelectFrameAndShow(*frame);
    return true;
}

namespace
{
// A line of a page's body is counted over the body frames of all pages before it; a line of another frame within
// that frame. 0 for a line of no list.
int NumberOfLine(const CLine& line)
{
    const std::optional<int> own = line.GetList() ? line.GetList()->FindLineNumber(&line) : std::nullopt;
    if (!own)
        return 0;
    int number = *own;
    if (const CFrame* frame = line.GetFrame(); frame && frame->IsBody())
    {
        for (const CFrame* before = GetPrevFlowFrame(*frame); before; before = GetPrevFlowFrame(*before))
            number += before->GetLines() ? before->GetLines()->GetCount() : 0;
    }
    return number;
}
} // namespace

void CDlgGoTo::RefreshStatus()
{
    CCmdEngine& engine = m_doc.GetEngine();
    const CCaret& caret = m_doc.GetCaret();
    const Target target = GetTarget();
    int number = 0;
    switch (target)
    {
    case Target::Page: number = GetCurrentPageNumber(engine); break;
    case Target::Line:
        // Without a caret, as with an object selected, the line is the current page's first, where a search starts.
        if (const CPage* page = engine.GetCurrentPage(); !caret.IsInText() && page && page->GetFirstLine())
            number = NumberOfLine(*page->GetFirstLine());
        else if (caret.IsInText() && CLine::IsLive(caret.GetLine()))
            number = NumberOfLine(*caret.GetLine());
        break;
    case Target::Footnote:
    case Target::Endnote:
        if (const CCharCell* cell = caret.GetLine() ? caret.GetLine()->GetCellAt(caret.GetOffset()) : nullptr;
            cell && cell->Is(CellKind::NoteMark, NoteOf(target)->mark))
            number = cell->code;
        break;
    case Target::FootnoteLine:
    case Target::EndnoteLine:
        if (const CLine* line = caret.GetLine(); line && line->GetFrame())
        {
            const bool inNoteArea = line->GetFrame()->IsNoteArea();
            if ((target == Target::FootnoteLine) == inNoteArea)
                number = line->GetNoteNumber();
        }
        break;
    case Target::Bookmark:
    case Target::Hyperlink: break;
    default:
        if (const CFrame* selected = engine.GetSelFrames().GetHeadFrame())
        {
            const std::vector<CFrame*> frames = CollectPageFrames(m_doc, *KindOf(target));
            if (const auto found = std::ranges::find(frames, selected); found != frames.end())
                number = static_cast<int>(found - frames.begin()) + 1;
        }
        break;
    }
    SetDlgItemText(IDC_GOTO_STATUS,
                   number > 0 ? CString::Formatted(LoadText(IDS_GOTO_STATUS), number, LoadText(kTargetNames[g_target]))
                              : LoadText(IDS_GOTO_NO_STATUS));
}
