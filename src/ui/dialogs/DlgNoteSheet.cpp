#include "ui/dialogs/DlgNoteSheet.h"

#include "document/TavoWordDoc.h"
#include "drawing/dialogs/DlgSeparateLine.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/Module.h"
#include "framework/core/ScopeGuard.h"
#include "layout/LayoutState.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "layout/notes/Notes.h"
#include "model/UpdateHints.h"
#include "model/frame/Frame.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"
#include "resources/ids/DocumentDialogIds.h"
#include "resources/ids/PickerIds.h"

namespace
{
constexpr int kTwipsPerTenInches = 14400;
constexpr int kMmPerTenInches = 254;
constexpr int kMaxDistanceMm = 10;
constexpr int kMaxLengthMm = 500;
constexpr int kMaxStartNumber = 32767;

int TwipsToMm(int twips)
{
    return MulDiv(twips, kMmPerTenInches, kTwipsPerTenInches);
}

int MmToTwips(double mm)
{
    return MulDiv(static_cast<int>(mm), kTwipsPerTenInches, kMmPerTenInches);
}

// Lengths that pass through the dialog come back in whole millimetres.
int RoundTrip(int twips)
{
    return MmToTwips(TwipsToMm(twips));
}

// A page holds its lengths in twips as it got them until it is shown and left, and in whole millimetres after; so two
// lengths are compared as the dialog shows them.
bool SameLength(int before, int after)
{
    return RoundTrip(before) == RoundTrip(after);
}

// A length that the user left as shown keeps the precision that it came with.
int KeptLength(int before, int after)
{
    return SameLength(before, after) ? before : after;
}

enum Edit
{
    BodyDistance,
    LineDistance,
    Length,
};
constexpr std::array kEditIds{IDC_NOTE_BODY_DISTANCE, IDC_NOTE_LINE_DISTANCE, IDC_NOTE_LENGTH};

int SeparatorWidth(const CNoteOptions& options)
{
    return options.separator.GetLine().GetWidth();
}

bool HasNotes(const CNoteSettings& settings)
{
    return settings.GetFootnotes().noteCount > 0 || settings.GetEndnotes().noteCount > 0;
}

// The space above the notes: to the separator and from it, or to the notes alone.
int GetNoteTopOffset(const CNoteOptions& options)
{
    return options.useSeparator ? options.lineDistance + SeparatorWidth(options) + options.bodyDistance
                                : options.bodyDistance;
}

// The note areas that exist keep the offset that they were made with.
void SetNoteAreaOffsets(CTavoWordDoc& document, int offset)
{
    const CPageArray& pages = document.GetBodyPages();
    for (int number = 1; number <= pages.GetCount(); ++number)
    {
        CPage* page = pages.GetPage(number);
        if (!page || !page->GetNoteFrame())
            continue;
        for (CFrame& frame : page->GetPageFrames())
        {
            if (frame.GetType() == CFrameType::NoteArea)
                frame.SetMargins(frame.IsVertical() ? CRect(0, 0, offset, 0) : CRect(0, offset, 0, 0));
        }
        RebuildPageWrapList(*page);
    }
}

// The body lines of the pages that carry footnotes: from the first line of the first such page to the last line of the
// last; nulls when no page does.
struct LineRange
{
    CLine* first = nullptr;
    CLine* last = nullptr;
};
LineRange FindFootnotePages(const CTavoWordDoc& document)
{
    LineRange range;
    const CPageArray& pages = document.GetBodyPages();
    for (int number = 1; number <= pages.GetCount(); ++number)
    {
        const CPage* page = pages.GetPage(number);
        if (!page || !page->GetNoteFrame())
            continue;
        if (!range.first)
            range.first = page->GetFirstLine();
        range.last = page->GetLastLine();
    }
    return range;
}

// What must be laid again: the pages with footnotes, widened to the endnotes when their layout changed, and the whole
// document when their numbering changed, since the page break before them may have come or gone.
LineRange GetRelayoutRange(CTavoWordDoc& document, const LineRange& footnotePages, const NoteOptionChanges& endnotes)
{
    if (document.GetNoteSettings().GetEndnotes().noteCount <= 0)
        return footnotePages;
    if (endnotes.numbering)
        return {document.GetFirstLine(), nullptr};
    if (!endnotes.layout)
        return footnotePages;
    CLine* first = footnotePages.first ? footnotePages.first : FindNoteLine(document, NoteKind::Endnote, 1);
    return {first, nullptr};
}

// The endnotes start below the text by their offset and, at a new page, after a page break.
void PlaceEndnotes(CTavoWordDoc& document, const CNoteOptions& before, const CNoteOptions& after, bool layoutChanged)
{
    CLine* first = FindNoteLine(document, NoteKind::Endnote, 1);
    if (!first)
        return;
    if (layoutChanged)
    {
        CParaFormatTable& formats = document.GetParaFormats();
        CParaFormat format = formats.GetAt(first->GetParaFormatIndex());
        format.spaceBefore = GetNoteTopOffset(after);
        first->SetParaFormatIndex(formats.FindOrAdd(format));
    }
    CLine* previous = first->GetPrevInFlow();
    CCharCell* mark = previous ? previous->GetLastCell() : nullptr;
    if (before.position == after.position || !mark || mark->GetKind() != CellKind::Character || !mark->IsParagraphEnd())
        return;
    // A mark that carries other flags is left alone.
    const CellFlags flags = mark->GetFlags();
    if (after.position == NotePosition::NewPage && flags.IsEmpty())
        mark->SetFlags(CellFlag::PageBreak);
    else if (after.position == NotePosition::EndOfDocument && flags == CellFlags(CellFlag::PageBreak))
        mark->SetFlags(CellFlag::None);
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgNoteOptPage, CPropertyPage)
    ON_BN_CLICKED(IDC_NOTE_USE_LINE, UpdateLineControls)
    ON_BN_CLICKED(IDC_NOTE_FOLLOW_COLUMN, UpdateLineControls)
    ON_BN_CLICKED(IDC_NOTE_LINE_ATTRIBUTE, OnLineAttribute)
END_MESSAGE_MAP()

CDlgNoteOptPage::CDlgNoteOptPage(UINT templateId, const CNoteOptions& options)
    : CPropertyPage(templateId), m_options(options), m_superscript(options.superscript ? 1 : 0),
      m_position(static_cast<int>(options.position))
{
}

CDlgFootnoteOpt::CDlgFootnoteOpt(const CNoteOptions& options) : CDlgNoteOptPage(IDD_FOOTNOTE_OPTIONS, options) {}

CDlgEndnoteOpt::CDlgEndnoteOpt(const CNoteOptions& options) : CDlgNoteOptPage(IDD_ENDNOTE_OPTIONS, options) {}

void CDlgNoteOptPage::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, IDC_NOTE_FRONT, m_options.frontCharacter);
    DDX_Text(dx, IDC_NOTE_BACK, m_options.backCharacter);
    DDX_Text(dx, IDC_NOTE_START, m_options.startNumber);
    DDV_MinMaxInt(dx, m_options.startNumber, 1, kMaxStartNumber);
    DDX_Check(dx, IDC_NOTE_USE_LINE, m_options.useSeparator);
    DDX_Check(dx, IDC_NOTE_FOLLOW_COLUMN, m_options.followColumnWidth);
    DDX_Radio(dx, IDC_NOTE_NORMAL, m_superscript);
    DDX_Radio(dx, IDC_NOTE_POSITION_0, m_position);
}

bool CDlgNoteOptPage::OnInitDialog()
{
    m_format.SubclassDlgItem(IDC_NOTE_FORMAT, this);
    const int offered = FillNumberStyleCombo(m_format, false);
    const int format = static_cast<int>(m_options.numberFormat);
    m_format.SetCurSel(format < std::min(offered, m_format.GetCount()) ? format : -1);
    CPropertyPage::OnInitDialog();
    SendDlgItemMessage(IDC_NOTE_START_SPIN, UDM_SETRANGE32, 1, kMaxStartNumber);
    for (std::size_t index = 0; index < m_edits.size(); ++index)
    {
        m_edits[index].SubclassDlgItem(kEditIds[index], this);
        m_edits[index].SetUnit(IDS_UNIT_MM);
    }
    m_edits[LineDistance].SetRange(0, kMaxDistanceMm);
    m_edits[Length].SetRange(0, kMaxLengthMm);
    m_edits[BodyDistance].SetRange(0, kMaxDistanceMm);
    m_edits[BodyDistance].SetValue(TwipsToMm(m_options.bodyDistance));
    m_edits[LineDistance].SetValue(TwipsToMm(m_options.lineDistance));
    m_edits[Length].SetValue(TwipsToMm(m_options.separatorLength));
    UpdateLineControls();
    return true;
}

void CDlgNoteOptPage::UpdateLineControls()
{
    const bool line = IsDlgButtonChecked(IDC_NOTE_USE_LINE);
    EnableDlgItem(IDC_NOTE_FOLLOW_COLUMN, line);
    EnableDlgItem(IDC_NOTE_LINE_ATTRIBUTE, line);
    m_edits[Length].EnableWindow(line && !IsDlgButtonChecked(IDC_NOTE_FOLLOW_COLUMN));
}

void CDlgNoteOptPage::OnLineAttribute()
{
    CDlgSeparateLine dialog(m_options.separator, *this);
    if (dialog.DoModal() != IDOK)
        return;
    m_options.separator.CopyFrom(dialog.GetLine());
    m_separatorChanged = true;
}

void CDlgNoteOptPage::ReadLengths()
{
    for (CUnitSpinEdit& edit : m_edits)
        edit.CommitText();
    m_options.bodyDistance = MmToTwips(m_edits[BodyDistance].GetValue());
    m_options.lineDistance = MmToTwips(m_edits[LineDistance].GetValue());
    m_options.separatorLength = MmToTwips(m_edits[Length].GetValue());
}

// A format that the list does not offer stays while nothing is chosen.
bool CDlgNoteOptPage::OnKillActive()
{
    if (!CPropertyPage::OnKillActive())
        return false;
    ReadLengths();
    if (const int format = m_format.GetCurSel(); format >= 0)
        m_options.numberFormat = static_cast<NumberingStyle>(format);
    m_options.superscript = m_superscript == 1;
    if (m_position >= 0)
        m_options.position = static_cast<NotePosition>(m_position);
    return true;
}

CDlgNoteSheet::CDlgNoteSheet(const CNoteSettings& settings, CWindow parent)
    : CPropertySheet(IDS_NOTE_SHEET_TITLE, parent), m_footnotes(settings.GetFootnotes()),
      m_endnotes(settings.GetEndnotes())
{
    AddPage(m_footnotes);
    AddPage(m_endnotes);
}

NoteOptionChanges CompareNoteOptions(const CNoteOptions& before, const CNoteOptions& after)
{
    NoteOptionChanges changes;
    changes.layout = SeparatorWidth(before) != SeparatorWidth(after) ||
                     !SameLength(before.bodyDistance, after.bodyDistance) ||
                     !SameLength(before.lineDistance, after.lineDistance) || before.useSeparator != after.useSeparator;
    changes.numbering = before.frontCharacter != after.frontCharacter || before.backCharacter != after.backCharacter ||
                        before.numberFormat != after.numberFormat || before.position != after.position ||
                        before.startNumber != after.startNumber || before.superscript != after.superscript;
    return changes;
}

void EditNoteOptions(CTavoWordDoc& document, CWindow parent)
{
    CNoteSettings& settings = document.GetNoteSettings();
    CDlgNoteSheet sheet(settings, parent);
    if (sheet.DoModal() != IDOK)
        return;
    const auto store = [&](CNoteOptions& target, const CDlgNoteOptPage& page) {
        CSeparatorLine separator;
        separator.CopyFrom(page.IsSeparatorChanged() ? page.GetOptions().separator : target.separator);
        const CNoteOptions before = target;
        target = page.GetOptions();
        target.noteCount = before.noteCount;
        target.bodyDistance = KeptLength(before.bodyDistance, target.bodyDistance);
        target.lineDistance = KeptLength(before.lineDistance, target.lineDistance);
        target.separatorLength = KeptLength(before.separatorLength, target.separatorLength);
        target.separator.CopyFrom(separator);
    };
    const bool hadNotes = HasNotes(settings);
    const CNoteOptions endnotesBefore = settings.GetEndnotes();
    const NoteOptionChanges footnotes =
        CompareNoteOptions(settings.GetFootnotes(), sheet.GetFootnotePage().GetOptions());
    // A separator length only needs a repaint.
    const NoteOptionChanges endnotes = CompareNoteOptions(settings.GetEndnotes(), sheet.GetEndnotePage().GetOptions());
    const bool separatorsChanged =
        sheet.GetFootnotePage().IsSeparatorChanged() || sheet.GetEndnotePage().IsSeparatorChanged();
    const auto separatorChanged = [](const CNoteOptions& before, const CNoteOptions& after) {
        return !SameLength(before.separatorLength, after.separatorLength) ||
               before.followColumnWidth != after.followColumnWidth;
    };
    const bool othersChanged = separatorChanged(settings.GetFootnotes(), sheet.GetFootnotePage().GetOptions()) ||
                               separatorChanged(settings.GetEndnotes(), sheet.GetEndnotePage().GetOptions());
    store(settings.GetFootnotes(), sheet.GetFootnotePage());
    store(settings.GetEndnotes(), sheet.GetEndnotePage());
    // The settings are saved with the document, whether or not it has notes yet.
    if (footnotes.layout || footnotes.numbering || endnotes.layout || endnotes.numbering || separatorsChanged ||
        othersChanged)
    {
        document.MarkModified();
    }
    if (!hadNotes)
        return;

    if (footnotes.layout || footnotes.numbering || endnotes.layout || endnotes.numbering)
    {
        CCaret& caret = document.GetCaret();
        caret.HideSelection();
        const bool withFootnotes = settings.GetFootnotes().noteCount > 0;
        const LineRange footnotePages = withFootnotes ? FindFootnotePages(document) : LineRange{};
        if (footnotes.layout && withFootnotes)
            SetNoteAreaOffsets(document, GetNoteTopOffset(settings.GetFootnotes()));
        if (settings.GetEndnotes().noteCount > 0)
            PlaceEndnotes(document, endnotesBefore, settings.GetEndnotes(), endnotes.layout);
        if (const LineRange range = GetRelayoutRange(document, footnotePages, endnotes); range.first)
        {
            {
                const CScopedValue running(g_bRelayoutRunning, true);
                RelayoutRange(document, range.first, range.last);
            }
            document.UpdateAllViews(nullptr, CPageArrayHint(document.GetActivePages()));
        }
        caret.ShowSelection();
    }
    else if (separatorsChanged || othersChanged)
    {
        document.UpdateAllViews(nullptr, CPageArrayHint(document.GetActivePages()));
    }
}
