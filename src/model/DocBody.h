#pragma once

#include "model/DocFlags.h"
#include "model/DocSummary.h"
#include "model/field/FieldList.h"
#include "model/format/FontTable.h"
#include "model/format/StyleSheet.h"
#include "model/page/NoteSettings.h"
#include "model/page/PageArray.h"
#include "model/page/PageNumbering.h"

class CArchive;
class CDrawDefaults;
class CListDefArray;
class CPictureStore;

// The values in the first record of a native stream.
struct DocHeader
{
    DocFlags flags;
    CRect textBoxMargins; // of new objects
    int pendingPage = 1;  // where the relayout has to go on; 0 none
    int lastFrameId = 0;
    std::array<std::uint8_t, 3> reservedBytes{0, 27, 0};
    int backgroundPictureId = 0;
    COLORREF backgroundColor = kNoColor;

    // The version pair that opens the stream, and the record. Loading tells the archive its version.
    void Serialize(CRecordArchive& archive);
};

// Where the page numbers start again at a number: on the page where that paragraph of the body text, counted from 0,
// starts. Only the layout knows that page, so the document sets the numbers once it has laid the text out.
struct PageNumberRestart
{
    int paragraph = 0;
    int number = 1;
};

// The content of a document, outside any document: importers build into it, and the document then takes it over.
// Its cells refer to its own format table, so they must be read with the forms of CCharCell that take one.
class CDocBody
{
public:
    CDocBody();
    CDocBody(const CDocBody&) = delete;
    CDocBody& operator=(const CDocBody&) = delete;
    ~CDocBody();

    DocHeader& GetHeader() { return m_header; }
    DocFlags& GetFlags() { return m_header.flags; }
    int NewFrameId();
    int NewTableId() { return m_nextTableId++; }
    int GetNextTableId() const { return m_nextTableId; }

    CPageNumbering& GetPageNumbering() { return m_pageNumbering; }
    // In the order of the text.
    std::vector<PageNumberRestart>& GetPageNumberRestarts() { return m_pageNumberRestarts; }
    CNoteSettings& GetNoteSettings() { return m_noteSettings; }
    CBookmarkList& GetBookmarks() { return m_noteSettings.GetBookmarks(); }
    CFontTable& GetFonts() { return m_fonts; }
    CParaFormatTable& GetParaFormats() { return m_paraFormats; }
    CCharFormatTable& GetCharFormats() { return m_charFormats; }
    CStyleSheet& GetStyles() { return m_styles; }
    CFieldList& GetFields() { return m_fields; }
    CDrawDefaults& GetDrawDefaults() { return *m_drawDefaults; }
    CListDefArray& GetListDefs() { return *m_listDefs; }
    // Only its view state counts.
    CCmdEngine& GetEngine() { return *m_engine; }
    CPageArray& GetMasterPages() { return m_masterPages; }
    CPageArray& GetBodyPages() { return m_bodyPages; }
    CPageArray& GetWebPages() { return m_webPages; }
    CFrameList& GetMasterFloatingFrames() { return m_masterFloatingFrames; }
    CFrameList& GetFloatingFrames() { return m_floatingFrames; }
    CPictureStore& GetPictures() { return *m_pictures; }
    CDocSummary& GetSummary() { return m_summary; }

    // Leaves one web page and no others. Fonts, drawing defaults, lists, pictures and floating frames stay.
    void Reset();
    // In the layout of a native file.
    void Serialize(CArchive& archive);
    // The same records, on any record stream.
    void SerializeRecords(CRecordArchive& archive);

private:
    DocHeader m_header;
    std::unique_ptr<CPictureStore> m_pictures;
    CPageNumbering m_pageNumbering;
    std::vector<PageNumberRestart> m_pageNumberRestarts;
    CNoteSettings m_noteSettings;
    CFontTable m_fonts;
    CParaFormatTable m_paraFormats;
    CCharFormatTable m_charFormats;
    CStyleSheet m_styles;
    CFieldList m_fields;
    std::unique_ptr<CDrawDefaults> m_drawDefaults;
    std::unique_ptr<CListDefArray> m_listDefs;
    std::unique_ptr<CCmdEngine> m_engine;
    int m_nextTableId = 0;
    CPageArray m_masterPages;
    CPageArray m_bodyPages;
    CPageArray m_webPages;
    CFrameList m_masterFloatingFrames;
    CFrameList m_floatingFrames;
    CDocSummary m_summary;
};
