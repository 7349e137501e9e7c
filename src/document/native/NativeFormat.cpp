// The order of the records in a native file, and master pages from such a file.

#include "control/view/TavoView.h"
#include "document/AttachFileList.h"
#include "document/TavoWordDoc.h"
#include "document/native/BlockArchive.h"
#include "drawing/DrawDefaults.h"
#include "editsvc/clipboard/ClipboardData.h"
#include "editsvc/lists/ListDefArray.h"
#include "engine/CmdEngine.h"
#include "framework/core/Archive.h"
#include "framework/core/ScopeGuard.h"
#include "framework/window/CommonControls.h"
#include "imaging/store/PictureStore.h"
#include "layout/frames/FrameAnchors.h"
#include "model/CurrentDocument.h"
#include "model/DocBody.h"
#include "tables/TableEditor.h"
#include "ui/bars/MainStatusBar.h"

namespace
{
constexpr int kSaveProgressSteps = 100;
// For a fragment, which shares its tables, to refer to one that a document owns.
template <typename Table>
std::shared_ptr<Table> Borrow(Table& table)
{
    return std::shared_ptr<Table>(std::shared_ptr<Table>(), &table);
}

void LendTables(const CTavoWordDoc& source, CClipboardData& fragment)
{
    fragment.sourceStamp = CClipboardData::kForeignStamp;
    fragment.styles = Borrow(source.GetStyles());
    fragment.paraFormats = Borrow(source.GetParaFormats());
    fragment.charFormats = Borrow(source.GetCharFormats());
    fragment.fields = Borrow(source.GetFields());
    fragment.fonts = Borrow(source.GetFonts());
    fragment.listDefs = Borrow(source.GetListDefs());
    fragment.bookmarks = Borrow(source.GetBookmarks());
    fragment.pictures = Borrow(source.GetPictures());
}
} // namespace

void CTavoWordDoc::Serialize(CArchive& archive)
{
    const CScopedValue current(g_pCurrentDoc, this);
    CBlockArchive records(archive, this);
    if (archive.IsStoring())
        Store(records);
    else
        Load(records, archive.GetStream());
}

void CTavoWordDoc::Store(CBlockArchive& records)
{
    const CProgressScope progress(GetStatusBar(), ProgressKind::SaveDocument);
    if (const CProgressCtrl* bar = progress.GetCtrl())
    {
        // The bar moves by hundredths, not by pages: each move repaints it, and a long document has many pages.
        const int pages = std::max(m_masterPages->GetCount() + m_bodyPages->GetCount() + m_webPages->GetCount(), 1);
        bar->SetRange(0, kSaveProgressSteps);
        records.SetPageCallback([bar, pages, done = 0, shown = 0]() mutable {
            const int position = MulDiv(++done, kSaveProgressSteps, pages);
            if (position != shown)
                bar->SetPos(shown = position);
        });
    }

    RecountPictureUses();
    SetFlag(DF_HAS_ATTACHMENTS, !m_attachments->IsEmpty());
    GetHeader().Serialize(records);
    SerializeMembers(records);
    records.FlushBlock();
}

void CTavoWordDoc::Load(CBlockArchive& records, const CStream& file)
{
    const CProgressScope progress(GetStatusBar(), ProgressKind::OpenDocument);
    if (progress.GetCtrl())
        records.SetPageCallback([&] { GetStatusBar()->StepProgress(file); });

    DocHeader header = GetHeader();
    header.Serialize(records);
    SetHeader(header);
    DeleteFramesAndHistory();
    SerializeMembers(records);

    if (m_masterPages->IsEmpty() || m_bodyPages->IsEmpty() || m_webPages->IsEmpty())
        CRecordArchive::FailLoad();
    m_engine->FitViewStateToPages(GetActivePages());
    ResetAnchorCache();
}

void CTavoWordDoc::SerializeMembers(CRecordArchive& records)
{
    m_pageNumbering->Serialize(records);
    m_noteSettings->Serialize(records);
    m_fonts->Serialize(records);
    m_paraFormats->Serialize(records);
    m_charFormats->Serialize(records);
    m_styles->Serialize(records);
    m_fields->Serialize(records);
    m_drawDefaults->SerializeRecord(records);
    m_listDefs->SerializeRecord(records);
    m_engine->Serialize(records);
    m_tableEditor->Serialize(records);
    m_masterPages->Serialize(records);
    m_bodyPages->Serialize(records);
    m_webPages->Serialize(records);
    m_masterFloatingFrames->Serialize(records);
    m_floatingFrames->Serialize(records);
    m_pictures->Serialize(records);
    m_summary->SerializeRecord(records);
    if (HasFlag(DF_HAS_ATTACHMENTS))
        m_attachments->SerializeRecord(records);
}

bool CTavoWordDoc::LoadFromMasterSource()
{
    return OnOpenDocument(m_masterSource);
}

bool CTavoWordDoc::InsertMasterPage(CTavoWordDoc& source)
{
    const CPage* sourcePage = source.GetBodyPages().GetPage(1);
    CPage* masterPage = m_masterPages->GetPage(1);
    if (!sourcePage || !masterPage)
        return false;

    CClipboardData fragment;
    LendTables(source, fragment);
    fragment.kind = FragmentKind::Frames;
    fragment.selectedFrames = std::make_unique<CFrameList>();
    fragment.anchoredFrames = std::make_unique<CFrameList>();
    for (CFrame& frame : source.GetFloatingFrames())
    {
        if (frame.GetPage() != sourcePage)
            continue;
        // An inline frame comes along only when the text of a floating one anchors it.
        CFrameList& list = frame.IsInline() ? *fragment.anchoredFrames : *fragment.selectedFrames;
        frame.SetOwner(masterPage, Propagate::TableCells | Propagate::GroupMembers);
        frame.SetAnchor(nullptr);
        list.AddTail(frame.Unlink());
    }
    if (!fragment.RemapFrames(*this, *fragment.selectedFrames))
        return false;

    m_masterFloatingFrames->AppendList(*fragment.selectedFrames);
    if (m_view)
        m_view->Invalidate();
    return true;
}
