#pragma once

#include "document/CustomerCode.h"
#include "document/DocFileType.h"
#include "framework/core/Geometry.h"
#include "framework/core/String.h"
#include "framework/docview/Document.h"
#include "framework/ole/ComObject.h"
#include "imaging/codecs/Picture.h"
#include "model/DocFlags.h"
#include "model/Units.h"

class CAttachFileList;
class CBlockArchive;
class CBookmarkList;
class CCaret;
class CCharFormatTable;
class CClipboardData;
class CCmdEngine;
class CCmdUI;
class CDC;
class CDlgGoTo;
class CDlgSymbol;
class CDocBody;
class CDocSummary;
class CDownloadList;
class CDrawContext;
class CDrawDefaults;
class CFieldIndex;
class CFieldList;
class CFieldRecord;
class CFontTable;
class CFrame;
class CFrameList;
class CFramePtrList;
class CHtmlDoc;
class CLine;
class CListDefArray;
class CMainFrame;
class CMainStatusBar;
class CNoteSettings;
class CPage;
enum class UrlService;
enum class MemoForm;
class CPageArray;
class CPageNumbering;
class CParaFormatTable;
class CPictureFrame;
class CPictureStore;
class CRecordArchive;
class CStream;
class CStyleSheet;
class CTableEditor;
class CTavoView;
class CTavoXCtrl;
class CTextSearch;
class CUndoManager;
struct CPictureRequest;
struct DocHeader;

enum class OpenMode
{
    Notify,
    Quiet
}; // whether the host gets DocLoadComplete for a local file

// What FindAndSelectField does with the field that it finds.
enum class FieldSelection
{
    CaretAtStart,
    CaretAtEnd,
    Text,
    TextAndMarkers
};

struct InputFieldOptions
{
    bool protect = false;        // the user cannot change the field's text
    bool showBackground = false; // the field is shaded
};

enum class PicturePlacement
{
    AtCaret,
    AsFrameFill
};

// Where a field starts or ends. `frame` is set when a linked frame, anchored there, is the field's visible part.
struct FieldMarkerPlace
{
    CLine* line = nullptr;
    int index = 0;
    CFrame* frame = nullptr;
};

struct FtpLocation
{
    CString address;
    CString user;
    CString password;
};

// The file types of a file dialog, as "description|pattern|...||", and the one to preselect, counted from 0.
struct FileFilter
{
    CString text;
    std::optional<int> preferredIndex;
};

// Page numbers, both included.
struct VisiblePageRange
{
    int first = 1;
    int last = 1;
};

// How often each format is used, by its index in the document's tables.
struct FormatUseCounts
{
    std::vector<int> charFormats;
    std::vector<int> paraFormats;
};

// The document of one control: its content, the engine that edits it, and its ways to and from files and the clipboard.
// Lengths are twips and pages count from 1.
class CTavoWordDoc : public CDocument
{
public:
    // Between the names in the lists that the host gets.
    static constexpr std::wstring_view kNameSeparator = L"|&|";

    // The document of the control that is being created. It becomes the current document.
    CTavoWordDoc();
    // A temporary document, for reading the native file that InsertMasterPage takes frames from.
    explicit CTavoWordDoc(const CString& masterSource);
    ~CTavoWordDoc() override;

    // ---- The objects around the document; all null for a document outside a control ----

    CTavoView* GetView() const { return m_view; }
    void SetView(CTavoView* view) { m_view = view; }
    CMainFrame* GetMainFrame() const { return m_mainFrame; }
    void SetMainFrame(CMainFrame* frame) { m_mainFrame = frame; }
    // Whether the host has cancelled, from an event handler, the action that the event announced; the request is
    // used up.
    bool TakeCancelRequest();
    CTavoXCtrl* GetControl() const { return m_control; }
    CMainStatusBar* GetStatusBar() const;
    // Whether the host, and not the user, is at work.
    bool IsInApiCall() const;

    // ---- Content ----

    CDocSummary& GetSummary() const { return *m_summary; }
    CPageNumbering& GetPageNumbering() const { return *m_pageNumbering; }
    CNoteSettings& GetNoteSettings() const { return *m_noteSettings; }
    CBookmarkList& GetBookmarks() const;
    CFontTable& GetFonts() const { return *m_fonts; }
    CParaFormatTable& GetParaFormats() const { return *m_paraFormats; }
    CCharFormatTable& GetCharFormats() const { return *m_charFormats; }
    CStyleSheet& GetStyles() const { return *m_styles; }
    CFieldList& GetFields() const { return *m_fields; }
    CDrawDefaults& GetDrawDefaults() const { return *m_drawDefaults; }
    CListDefArray& GetListDefs() const { return *m_listDefs; }
    CPictureStore& GetPictures() const { return *m_pictures; }
    CAttachFileList& GetAttachments() const { return *m_attachments; }
    // The sender, recipients and subject of the message that the document was opened from, as its header lines;
    // saving it as a message writes them again. Empty for any other document.
    const CString& GetMessageHeader() const { return m_messageHeader; }
    void SetMessageHeader(const CString& header) { m_messageHeader = header; }

    CPageArray& GetMasterPages() const { return *m_masterPages; }
    CPageArray& GetBodyPages() const { return *m_bodyPages; }
    CPageArray& GetWebPages() const { return *m_webPages; }
    // The web pages in web layout, else the master pages while they are shown, else the body pages.
    CPageArray& GetActivePages() const;
    // All objects of the body pages, inline ones included, in stacking order.
    CFrameList& GetFloatingFrames() const { return *m_floatingFrames; }
    CFrameList& GetMasterFloatingFrames() const { return *m_masterFloatingFrames; }
    // The master pages' objects while those are shown, else the body pages'.
    CFrameList& GetActiveFloatingFrames() const;
    // The first text line of the active pages; null when they hold none.
    CLine* GetFirstLine() const;
    // Whether there are notes, bookmarks, objects, fields or lists.
    bool HasSpecialContent() const;

    // ---- Editing ----

    CCmdEngine& GetEngine() const { return *m_engine; }
    CCaret& GetCaret() const { return *m_caret; }
    CTableEditor& GetTableEditor() const { return *m_tableEditor; }
    CFramePtrList& GetSelectedFrames() const { return *m_selectedFrames; }
    CUndoManager& GetUndoManager() const { return *m_undoManager; }

    // These are made on first use and end with the document.
    CDownloadList& GetDownloadList();
    CTextSearch& GetTextSearch();
    CFieldIndex& GetFieldIndex();
    CDlgGoTo& GetGoToDialog();
    CDlgSymbol& GetSymbolDialog();
    bool HasTextSearch() const { return m_textSearch != nullptr; }

    // ---- State ----

    DocFlags GetFlags() const { return m_flags; }
    DocFlags& GetFlags() { return m_flags; }
    bool HasFlag(DocFlag flag) const { return m_flags.Has(flag); }
    void SetFlag(DocFlags flags, bool on = true) { m_flags.Set(flags, on); }
    bool IsWebLayout() const { return HasFlag(DF_WEB_LAYOUT); }
    bool IsMasterPageView() const { return HasFlag(DF_MASTER_PAGES); }
    bool IsEditLocked() const { return HasFlag(DF_EDIT_LOCKED); }

    // Changes the modified state, unless the change comes from the host: then it changes nothing and says true.
    bool MarkModified(bool modified = true);

    CustomerCode GetCustomerCode() const { return m_customerCode; }
    void SetCustomerCode(std::wstring_view company) { m_customerCode = ParseCustomerCode(company); }
    // Differs between all documents of the process, and changes when the content is replaced.
    int GetSerialNumber() const { return m_serialNumber; }

    // The inner margins of new text boxes.
    const CRect& GetTextBoxMargins() const { return m_textBoxMargins; }
    void SetTextBoxMargins(const CRect& margins) { m_textBoxMargins = margins; }
    // The page at which a deferred relayout goes on; 0 for none.
    int GetPendingPage() const { return m_pendingPage; }
    void SetPendingPage(int page) { m_pendingPage = page; }
    int NewFrameId();
    int GetLastFrameId() const { return m_lastFrameId; }

    // ---- Life cycle ----

    bool OnNewDocument() override;
    // Empties the document; InitDocument must follow.
    void ResetContents();
    // Makes the emptied document a new one.
    void InitDocument();
    // Ends print preview and the magnifier, before the content is replaced.
    void LeaveViewModes();

    // ---- Opening ----

    // Opens a path or an address by its type. A failure leaves an empty untitled document.
    bool OpenFile(const CString& path, OpenMode mode = OpenMode::Notify);
    // The Open command: offers to save, asks for a file and opens it.
    bool AskAndOpenFile();
    // Reads a file of a foreign type into the emptied document.
    bool OpenByType(const CString& path, DocFileType type);
    bool OpenHtml(const CString& pathOrAddress);
    // Replaces the content by a web page, as a new document named "New.htm".
    bool OpenHtmlSite(const CString& address);
    // Replaces the content by what an importer has built, leaving `body` empty.
    void MergeImportedBody(CDocBody& body);
    // Reads the native file of a temporary document.
    bool LoadFromMasterSource();
    // Moves the objects of the first page of a temporary document onto the first master page.
    bool InsertMasterPage(CTavoWordDoc& source);
    // Switches to web layout when the control insists on it; that is no modification.
    void ApplyForcedWebLayout(bool isJustOpened);

    DocFileType GetFileType() const { return m_fileType; }
    void SetFileType(DocFileType type) { m_fileType = type; }
    // The path or address last opened.
    const CString& GetSource() const { return m_source; }
    void SetSource(const CString& source) { m_source = source; }
    // The process's current folder; empty when it cannot be had.
    static CString GetWorkDirectory();
    // `defaultExtension` has no dot and may be empty.
    FileFilter BuildOpenFilter(std::wstring_view defaultExtension) const;
    FileFilter BuildSaveFilter(std::wstring_view defaultExtension) const;

    // ---- Saving ----

    void Serialize(CArchive& archive) override;
    bool DoSave(const CString& path, bool replace = true) override;
    // Writes a foreign format. A failure leaves an existing file as it was.
    bool SaveAsType(const CString& path, DocFileType type);
    bool ExportTextFile(const CString& path);
    // Sets the whole text in the fixed-pitch faces: a message's plain text keeps the columns its sender wrote it in.
    void SetTextInFixedPitch();
    // Writes the text from a line to the end of its flow as UTF-16, with the text boxes and tables anchored in it.
    bool WriteLinesText(CStream& file, const CLine* firstLine);
    bool SaveHtmlFile(const CString& path);
    bool SaveMhtFile(const CString& path);

    void SetFtpDocument(bool isFtpDocument) { m_isFtpDocument = isFtpDocument; }
    void SetFtpLocation(FtpLocation location) { m_ftpLocation = std::move(location); }
    // Stores a saved file, and the pictures of a web page, at the FTP location, and deletes the local files that were
    // stored.
    bool UploadToFtp(const CString& localPath);

    // ---- Addresses of web pages ----

    // Takes the folder of a path or address as the base of relative addresses.
    void SetBaseUrl(std::wstring_view pathOrAddress);
    // Puts back what GetBaseUrl and GetSourceService gave.
    void RestoreBaseUrl(const CString& url, UrlService service) { m_baseUrl = url, m_sourceService = service; }
    // Ends in its separator.
    const CString& GetBaseUrl() const { return m_baseUrl; }
    UrlService GetSourceService() const { return m_sourceService; }
    // What the page being read declared as its own base; opening a page forgets the last one.
    void SetDeclaredBase(const CString& address) { m_declaredBase = address; }
    // The scheme and host of the declared base, ending in "/"; empty when no page declared one.
    CString GetDeclaredBaseRoot() const;
    // The host's own servers, as host name endings separated by commas.
    void SetServiceServers(std::wstring_view list);
    bool IsServiceServerAddress(std::wstring_view address) const;

    // ---- Pasting; the caller has opened the clipboard ----

    void PastePrivate();
    void PasteHtml();
    void PasteUnicodeText();
    void PasteAnsiText();
    void PastePicture(UINT clipboardFormat);
    // Whether text typed at the caret would land inside a field.
    bool IsCaretInField() const;

    // ---- Sections: the text frames that a host reads and fills. Ids are -1 for none ----

    // Searches the objects of the body pages and the cells of their tables, but not inside groups.
    CFrame* FindFrameById(int id) const;
    CFrame* FindFrameByName(std::wstring_view name) const;
    int GetSelectedFrameId();
    // The names separated by "|&|".
    CString GetFrameNameList() const;
    int GetFrameIdOfBookmark(const CString& bookmarkName);
    bool GetSectionData(int frameId, CStream& file);
    bool SetSectionData(int frameId, CStream& file);
    CString GetSectionText(int frameId);
    bool SetSectionText(int frameId, const CString& text);
    // Deletes the frame's text but for the input fields that are not deletable.
    bool DeleteFrameData(int frameId);

    // ---- Input fields. "name{{n}}" addresses the field of that name that has n others before it ----

    // The field's id, or -1.
    int FindAndSelectField(const CString& name, FieldSelection selection);
    bool CreateField(const CString& name, const CString& directionText, InputFieldOptions options);
    bool FieldExists(const CString& name);
    CString GetCurrentFieldName() const;
    // Empty while the field shows its direction text.
    CString GetFieldText(const CString& name);
    bool PutFieldText(const CString& name, const CString& text);
    bool InsertPictureInField(const CString& name, const CString& picturePath, PicturePlacement placement);
    // Writes the field's picture to a temporary file and gives its path; empty when there is none.
    CString SaveFieldPicture(const CString& name);
    void RenameField(const CString& oldName, const CString& newName);
    bool EditField(const CString& name, const CString& directionText, InputFieldOptions options);
    void SetFieldDeletable(const CString& name, bool deletable);
    // The names in reading order, separated by "|&|".
    CString GetFieldList() const;

    // ---- Fields of any kind, and memos ----

    std::optional<FieldMarkerPlace> FindFieldStartById(int fieldId);
    std::optional<FieldMarkerPlace> FindFieldEndById(int fieldId, CLine& firstLine, int firstIndex) const;
    CString GetMemoList(MemoForm form) const;
    bool AddMemoPage();

    // ---- Page background and pictures ----

    // kNoColor stands for the default page colour.
    COLORREF GetBackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(COLORREF color) { m_backgroundColor = color; }
    // An id in the picture store; 0 for none.
    int GetBackgroundPictureId() const { return m_backgroundPictureId; }
    const CString& GetBackgroundPath() const { return m_backgroundPath; }
    const CString& GetBackgroundSound() const { return m_backgroundSound; }
    void SetBackgroundSound(const CString& address) { m_backgroundSound = address; }
    // Sets the background picture: the stored picture `pictureId`, or else the one at `path`. With neither, removes the
    // picture and sets `color`, which is not used otherwise.
    bool SetBackgroundImage(const CString& path, COLORREF color, int pictureId = 0);

    void DrawPages(CDC& dc);
    void DrawPageBackgroundPicture(CDC& dc, const CDrawContext& context, const CRect& pageRect);

    // A picture frame with a fresh id. The store takes `decodedPicture`, which may be null, and the request's data.
    std::unique_ptr<CPictureFrame> CreatePictureFrame(CDecodedPicture decodedPicture, CPictureRequest& request);
    std::unique_ptr<CPictureFrame> NewPictureFrame();
    // Tells the picture store which pictures the document uses, so that only those are saved.
    void RecountPictureUses();

    // ---- Pages ----

    // A body page as a packed 24-bit DIB; null when there is no such page.
    CDecodedPicture RenderPageToDib(int pageNumber, int zoomPercent);
    bool SavePageToJpeg(int pageNumber, const CString& path, int zoomPercent);
    // The path of a new metafile in the temporary folder; empty on failure.
    CString SavePageToEmf(int pageNumber);

    // The number that a page shows; 0 for none.
    int GetDisplayPageNumber(int pageNumber) const;
    // That number as text, with dashes if `allowDashes` and the page's numbering asks for them; empty for none.
    CString FormatPageNumber(int pageNumber, bool allowDashes = false) const;
    VisiblePageRange GetVisiblePageRange() const;
    // Scrolls to `origin` and sets a fixed zoom.
    void SetDocPos(CPoint origin, int zoomPercent);

    // ---- Web layout and HTML ----

    // Positions the floating frames relative to their paragraphs, as web layout needs them.
    void RebaseFramesToParagraphs();
    void RestoreFramePositionBase();
    // Tells every anchored frame where its anchor cell is.
    void LinkAnchorFrames();
    // Rebases the frames and switches to web layout, unless the document is in it; fits the page to the window.
    void EnterWebLayout();
    // Back to page layout, with the frames' positions restored.
    void LeaveWebLayout();
    void WidenWebPageForFrames();
    // Settles percent sizes and no-break spaces after an import, from `first` through `last` (null: the frame's own).
    void FixImportedFrames(CFrame& textFrame, CLine* first = nullptr, CLine* last = nullptr);
    // Takes the percent sizes of imported frames again of the body text they stand in, which a change of layout has
    // made wider or narrower.
    void RefitPercentFrames();
    // Appends lines until the text reaches below the lowest floating frame.
    void PadTextBelowFrames();
    int GetFloatingFramesBottom() const;
    // Adds the formats used in a frame and in all that it anchors. The counts grow to the size needed.
    void CountFormatUses(const CFrame& frame, FormatUseCounts& counts) const;

protected:
    DECLARE_MESSAGE_MAP()

private:
    // What the background tile was made for.
    struct BackgroundTileKey
    {
        int pictureId = 0;
        int zoom = 0;
        bool isWashedOut = false;

        bool operator==(const BackgroundTileKey&) const = default;
    };

    void CreateMembers();
    void AttachEngine();
    void DeleteFramesAndHistory();
    void PrepareNewContent();
    void PreparePages();
    void FocusView() const;
    void FocusFrame() const;

    bool IsAlreadyOpen(const CString& path, DocFileType type) const;
    // The document as it stood before an open, given back when the open fails.
    struct KeptDocument;
    std::unique_ptr<KeptDocument> KeepForFailedOpen();
    bool TakeBack(const KeptDocument& kept);
    void StartOver();
    bool ReadFile(const CString& path, DocFileType type);
    void FinishOpen(const CString& path, DocFileType type, OpenMode mode);
    void AdoptLocalSource(OpenMode mode);
    void AdoptRemoteSource();
    void ApplyEditLock();
    void ShowDocumentStart();
    bool OpenTextFile(const CString& path);
    bool OpenMhtFile(const CString& path);
    bool OpenWorkbook(const CString& path);
    bool ConvertSpreadsheet(const CString& path);
    bool ReadWordDocument(const CString& path);
    bool ReadDocxDocument(const CString& path);
    bool ReadHwpDocument(const CString& path);
    bool ReadGulDocument(const CString& path);
    bool ImportHtmlPage(CHtmlDoc& page);

    bool NeedsNewName(const CString& path) const;
    std::optional<CString> AskForSaveName(bool replace) const;
    bool SaveAsWord(const CString& path);
    bool SaveAsHwp(const CString& path);

    DocHeader GetHeader() const;
    void SetHeader(const DocHeader& header);
    void Store(CBlockArchive& records);
    void Load(CBlockArchive& records, const CStream& file);
    void SerializeMembers(CRecordArchive& records);

    // These change the fragment, and take what they paste out of it.
    void PasteFragment(CClipboardData& fragment);
    void PasteTextFragment(CClipboardData& fragment);
    void PasteFrames(CClipboardData& fragment);
    void PasteIntoCells(CClipboardData& fragment);
    bool PreparePasteTarget();
    void ShowPasted();

    CFrame* GetSelectedFrame();
    enum class SectionRedraw
    {
        AsItFills,
        WhenWhole
    };
    bool ReplaceSection(int frameId, const std::function<void()>& fill,
                        SectionRedraw redraw = SectionRedraw::AsItFills);
    CFieldRecord* GoToInputField(const CString& name, FieldSelection selection);

    void FillPageBackground(CDC& dc, const CDrawContext& context, const CRect& pageRect);
    // The picture's id; 0 when it cannot be had.
    int LoadIntoStore(const CString& pathOrAddress);

    void OnFileOpen();
    void OnUpdateFileOpen(CCmdUI& command);
    void OnFileSaveAs();
    void OnHelp();

    CTavoView* m_view = nullptr;
    CMainFrame* m_mainFrame = nullptr;
    CTavoXCtrl* m_control = nullptr;
    // The library stays loaded while a document lives; a temporary one lives only inside another's call.
    std::optional<CModuleLock> m_moduleLock;

    std::unique_ptr<CDownloadList> m_downloadList;
    std::unique_ptr<CPictureStore> m_pictures; // outlives the frames that refer to it
    std::unique_ptr<CDocSummary> m_summary;
    std::unique_ptr<CPageNumbering> m_pageNumbering;
    std::unique_ptr<CNoteSettings> m_noteSettings;
    std::unique_ptr<CFontTable> m_fonts;
    std::unique_ptr<CParaFormatTable> m_paraFormats;
    std::unique_ptr<CCharFormatTable> m_charFormats;
    std::unique_ptr<CStyleSheet> m_styles;
    std::unique_ptr<CFieldList> m_fields;
    std::unique_ptr<CDrawDefaults> m_drawDefaults;
    std::unique_ptr<CFrameList> m_masterFloatingFrames;
    std::unique_ptr<CFrameList> m_floatingFrames;
    std::unique_ptr<CPageArray> m_masterPages;
    std::unique_ptr<CPageArray> m_bodyPages;
    std::unique_ptr<CPageArray> m_webPages;
    std::unique_ptr<CListDefArray> m_listDefs;
    std::unique_ptr<CCmdEngine> m_engine;
    std::unique_ptr<CTableEditor> m_tableEditor;
    std::unique_ptr<CCaret> m_caret;
    std::unique_ptr<CFramePtrList> m_selectedFrames;
    std::unique_ptr<CUndoManager> m_undoManager;
    std::unique_ptr<CAttachFileList> m_attachments;
    CString m_messageHeader;
    std::unique_ptr<CTextSearch> m_textSearch;
    std::unique_ptr<CFieldIndex> m_fieldIndex;
    std::unique_ptr<CDlgGoTo> m_goToDialog;
    std::unique_ptr<CDlgSymbol> m_symbolDialog;

    mutable std::unordered_map<int, CFrame*> m_framesById;

    DocFlags m_flags;
    CRect m_textBoxMargins;
    int m_pendingPage = 0;
    int m_lastFrameId = 0;
    std::array<uint8_t, 3> m_reservedBytes{};
    int m_serialNumber = 0;
    CustomerCode m_customerCode = CustomerCode::None;

    COLORREF m_backgroundColor = kNoColor;
    int m_backgroundPictureId = 0;
    CString m_backgroundPath;
    CString m_backgroundSound;
    CDecodedPicture m_backgroundTile;
    BackgroundTileKey m_backgroundTileKey;

    DocFileType m_fileType = DocFileType::Native;
    CString m_source;
    bool m_isSourceRemote = false; // the page was fetched over the network
    CString m_masterSource;
    UrlService m_sourceService{}; // Other
    CString m_baseUrl;
    CString m_declaredBase;
    std::vector<CString> m_serviceServers;

    FtpLocation m_ftpLocation;
    bool m_isFtpDocument = false;
    bool m_isFtpSaveAs = false;
};
