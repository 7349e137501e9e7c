#include "model/DocBody.h"

#include "document/native/BlockArchive.h"
#include "drawing/DrawDefaults.h"
#include "editsvc/lists/ListDefArray.h"
#include "engine/CmdEngine.h"
#include "imaging/store/PictureStore.h"
#include "tables/TableEditor.h"

void DocHeader::Serialize(CRecordArchive& archive)
{
    int version = kCurrentFormatVersion;
    // The second word names a file type. It is not taken on load: opening sets the type from what was opened, and
    // a failed open resets it, so a stored value would only be overwritten.
    archive.ExchangeValues(version, ReservedBytes{sizeof(std::int32_t)});
    archive.SetVersion(version);
    if (!archive.ExchangeRecord(RecordTag::DocumentHeader, flags, textBoxMargins, pendingPage, lastFrameId,
                                reservedBytes, backgroundPictureId, backgroundColor))
        CRecordArchive::FailLoad();
}

CDocBody::CDocBody()
    : m_pictures(std::make_unique<CPictureStore>()), m_drawDefaults(std::make_unique<CDrawDefaults>()),
      m_listDefs(std::make_unique<CListDefArray>()), m_engine(std::make_unique<CCmdEngine>())
{
    Reset();
}

CDocBody::~CDocBody() = default;

int CDocBody::NewFrameId()
{
    return m_header.lastFrameId = GetNextFrameId(m_header.lastFrameId, m_floatingFrames, m_masterFloatingFrames);
}

void CDocBody::Reset()
{
    m_header = {};
    m_nextTableId = 0;
    m_summary.Reset();
    m_pageNumbering.Reset();
    m_pageNumberRestarts.clear();
    m_noteSettings.Reset();
    m_engine->ResetViewState();
    m_fields.RemoveAll();
    m_charFormats.Reset();
    m_paraFormats.Reset();
    m_styles.Reset();
    for (CPageArray* pages : {&m_masterPages, &m_bodyPages, &m_webPages})
        pages->DeleteAllPages();

    CPage& page = *m_webPages.AddPage(std::make_unique<CPage>());
    page.GetSetup().paperHeight = kWebPageHeight;
    page.GetColumns().SetMargins(page.GetSetup(), {kWebPageMargin, kWebPageMargin, kWebPageMargin, kWebPageMargin});
    page.CreateBodyFrames();
}

void CDocBody::Serialize(CArchive& archive)
{
    CBlockArchive records(archive);
    SerializeRecords(records);
    if (records.IsStoring())
        records.FlushBlock();
}

void CDocBody::SerializeRecords(CRecordArchive& archive)
{
    archive.SetPageArrays({&m_bodyPages, &m_masterPages, &m_webPages});
    m_header.Serialize(archive);
    if (archive.IsLoading())
    {
        m_masterFloatingFrames.DeleteAll();
        m_floatingFrames.DeleteAll();
        m_pictures->RemoveAll();
    }
    m_pageNumbering.Serialize(archive);
    m_noteSettings.Serialize(archive);
    m_fonts.Serialize(archive);
    m_paraFormats.Serialize(archive);
    m_charFormats.Serialize(archive);
    m_styles.Serialize(archive);
    m_fields.Serialize(archive);
    m_drawDefaults->SerializeRecord(archive);
    m_listDefs->SerializeRecord(archive);
    m_engine->Serialize(archive);
    CTableEditor::SerializeIdCounter(archive, m_nextTableId);
    m_masterPages.Serialize(archive);
    m_bodyPages.Serialize(archive);
    m_webPages.Serialize(archive);
    m_masterFloatingFrames.Serialize(archive);
    m_floatingFrames.Serialize(archive);
    m_pictures->Serialize(archive);
    m_summary.SerializeRecord(archive);
}
