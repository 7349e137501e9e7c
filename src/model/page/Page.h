#pragma once

#include "layout/flow/WrapList.h"
#include "model/frame/FrameList.h"
#include "model/page/ColumnSet.h"
#include "model/page/PageSetup.h"

// The objects of a master page are being drawn onto a body page.
inline bool g_bDrawingMasterObjects = false;

enum class PageFlag : std::uint32_t
{
    ShowMasterObjects = 0x1,
};

enum class EmptyPageTest
{
    NoLines,
    NoText, // one empty paragraph is nothing too
};

struct PageDrawOptions
{
    bool masterObjects = true;
    bool decorations = true; // border, shadow, corner marks, grid and print area
};

// One sheet of paper with its frames. Lengths are twips from its top-left corner.
class CPage : public CObject
{
public:
    // A4, without frames.
    explicit CPage(CPageArray* owner = nullptr);
    CPage(const CPage&) = delete;
    CPage& operator=(const CPage&) = delete;
    ~CPage() override;

    // Whether a pointer that was held across an edit still points to a page.
    static bool IsLive(const CPage* page);

    CPageArray* GetOwner() const { return m_owner; }
    CTavoWordDoc* GetDocument() const;
    // From 1; the owner keeps it.
    int GetNumber() const { return m_number; }
    void SetNumber(int number) { m_number = number; }
    // The neighbours in the owner, or null.
    CPage* GetNextPage() const;
    CPage* GetPrevPage() const;

    CPageSetup& GetSetup() { return m_setup; }
    const CPageSetup& GetSetup() const { return m_setup; }
    int GetPaperWidth() const { return m_setup.paperWidth; }
    int GetPaperHeight() const { return m_setup.paperHeight; }
    CSize GetPaperSize() const { return m_setup.GetSize(); }
    CColumnSet& GetColumns() { return m_columns; }
    const CColumnSet& GetColumns() const { return m_columns; }
    CHDFTOptions& GetHeaderOptions() { return m_headerOptions; }
    const CHDFTOptions& GetHeaderOptions() const { return m_headerOptions; }
    CHDFTOptions& GetFooterOptions() { return m_footerOptions; }
    const CHDFTOptions& GetFooterOptions() const { return m_footerOptions; }
    CWrapList& GetWrapList() { return m_wrapList; }
    const CWrapList& GetWrapList() const { return m_wrapList; }

    // The number of the master page whose objects this page shows; 0 none.
    int GetMasterPageNumber() const { return m_masterPageNumber; }
    void SetMasterPageNumber(int number) { m_masterPageNumber = number; }
    bool ShowsMasterObjects() const { return m_flags.Has(PageFlag::ShowMasterObjects); }
    void ShowMasterObjects(bool show) { m_flags.Set(PageFlag::ShowMasterObjects, show); }
    // That master page; null while the master pages themselves are shown.
    CPage* GetHeaderFooterPage() const;
    void ClearHeaderFooterPage();

    // The columns, in the order of the flow.
    CFrameList& GetBodyFrames() { return m_bodyFrames; }
    const CFrameList& GetBodyFrames() const { return m_bodyFrames; }
    // Header, footer and note areas.
    CFrameList& GetPageFrames() { return m_pageFrames; }
    const CFrameList& GetPageFrames() const { return m_pageFrames; }
    CFrame* GetNoteFrame() const { return m_pageFrames.FindByType(CFrameType::NoteArea); }
    CFrame* GetHeaderFrame() const { return m_pageFrames.FindByType(CFrameType::Header); }
    CFrame* GetFooterFrame() const { return m_pageFrames.FindByType(CFrameType::Footer); }
    CFrame* FindNoteFrame(int id) const;
    CFrame* FindFrameById(int id) const;
    // Of the body; null when it has no lines.
    CLine* GetFirstLine() const;
    CLine* GetLastLine() const;
    // A page with note text is never empty.
    bool IsEmpty(EmptyPageTest test) const;

    // Inside the margins, the header and the footer.
    CRect GetBodyRect() const;
    // What the header, the footer and (when asked) the notes leave of a body frame; any other frame's rectangle.
    CRect GetFrameTextArea(const CFrame& frame, bool includeNotes) const;

    // Appends a frame without id or lines for each column; returns the first body frame.
    CFrame* CreateBodyFrames();
    void Relayout();
    // Gives the first body frame of the other page all text from this page on, and lays it out.
    void MoveTextTo(CPage& other);
    // Makes this the page of all its frames.
    void RebindFrames();

    void Draw(CDC& dc, CTavoWordDoc& document, const CDrawContext& context, const PageDrawOptions& options);
    // The paper rectangle is in device units.
    void DrawPageNumber(CDC& dc, CTavoWordDoc& document, const CDrawContext& context, const CRect& paperRect) const;
    // A packed 24-bit DIB; null on failure.
    CDecodedPicture RenderToDib(CTavoWordDoc& document, CDC& referenceDC, int zoom);
    void RenderToDC(CTavoWordDoc& document, CDC& dc);

    void SerializeRecord(CRecordArchive& archive);

private:
    friend class CPageArray;

    CPageSetup m_setup;
    CColumnSet m_columns;
    CFrameList m_bodyFrames;
    CFrameList m_pageFrames;
    int m_number = 1;
    int m_masterPageNumber = 1;
    Flags<PageFlag> m_flags = PageFlag::ShowMasterObjects;
    CHDFTOptions m_headerOptions;
    CHDFTOptions m_footerOptions;
    CWrapList m_wrapList;
    CPageArray* m_owner;
};
