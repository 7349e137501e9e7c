#pragma once

#include "control/CurrentDocScope.h"
#include "framework/core/Module.h"
#include "framework/ole/OleControl.h"
#include "net/Paths.h"

struct CControlOptions;
class CCmdTarget;
class CEventSink;
class CFrame;
class CLine;
class CLocalFileList;
class CMainFrame;
class CObjectSafety;
class CTavoView;
class CTavoWordDoc;
struct CControlOptions;
struct CFramedDocument;
struct CHtmlSaveContext;
struct IWebBrowser2;
struct PrintRestore;
enum class FrameBar;

// The ActiveX control: what a host embeds, configures and calls. While it has a window it also has an editor: a
// document, the frame that fills the window, and the view. docs/automation.md describes the members for hosts.
class CTavoXCtrl : public COleControl
{
public:
    // Spans a call of the host that touches the editor: the control's document is current, and changes count as the
    // host's, not the user's. It is false, and does nothing, when the control has no editor:
    //     const CApiCall call(*this);
    //     return call && m_pDoc->...;
    class [[nodiscard]] CApiCall
    {
    public:
        explicit CApiCall(CTavoXCtrl& control);
        CApiCall(const CApiCall&) = delete;
        CApiCall& operator=(const CApiCall&) = delete;
        ~CApiCall();

        explicit operator bool() const { return m_current.has_value(); }

    private:
        CTavoXCtrl& m_control;
        std::optional<CCurrentDocScope> m_current;
    };

    CTavoXCtrl();
    ~CTavoXCtrl() override;

    static const CControlClass& Class();

    // The editor

    // All three are null while the control has no window.
    CTavoWordDoc* GetDocument() const { return m_pDoc; }
    CMainFrame* GetFrame() const { return m_pFrame; }
    CTavoView* GetView() const { return m_pView; }
    // Their constructors announce them.
    void SetDocument(CTavoWordDoc* document) { m_pDoc = document; }
    void SetFrame(CMainFrame* frame) { m_pFrame = frame; }
    void SetView(CTavoView* view) { m_pView = view; }
    void AdoptEditor(CFramedDocument editor);

    // The values of the properties, as loaded and since assigned.
    CControlOptions& GetOptions() const { return *m_options; }
    // What the HTML and MIME writers need to know of the call in progress, and the files that the last export wrote.
    CHtmlSaveContext& GetSaveContext() const { return *m_saveContext; }
    // The server that SetFTP named, and its password, which is for that server only: empty for any other.
    const CString& GetFtpServer() const { return m_ftpServer; }
    CString GetFtpPasswordFor(std::wstring_view server) const
    {
        return !m_ftpServer.IsEmpty() && EqualsNoCase(server, m_ftpServer.View()) ? m_ftpPassword : CString();
    }
    // Null when the host is not a web browser.
    IWebBrowser2* GetWebBrowser() const { return m_pWebBrowser.Get(); }
    void UnadviseBrowserEvents();

    void MakeDocumentCurrent();
    bool IsInApiCall() const { return m_nApiNesting > 0; }
    // Whether a change of the document now comes from the host. A command that ExecuteMenu runs is the user's, as it is
    // from the menu; a call that the host makes from the command's events is the host's again.
    bool IsHostChange() const { return IsInApiCall() && m_nApiNesting != m_userCommandNesting; }
    // Gives the control the keyboard unless it is UI-active already; true when it was not.
    bool ActivateIfInactive();
    // Asks "Do you want to save the changes?"; with message boxes switched off the answer is no.
    bool AskToSaveChanges();
    // Before the document's attachments leave it: the entries that came with an opened file are listed to the user
    // once, and go out only when the user says so. False when the user declines or message boxes are off; those
    // entries stay unsent.
    bool ConfirmStoredAttachments();
    bool PreTranslateMessage(MSG& message) override;

    // The document as HTML, and the temporary path whose folder holds its pictures. Both are empty on failure; the
    // folder is held while the object lives.
    struct HtmlText
    {
        CString text;
        CString tempPath;
        CTempFolderClaim folder;
    };
    HtmlText GetHtmlText();

    // A preview with extra HTML is showing, and the document is to be put back when it ends.
    bool IsPrintRestorePending() const { return m_printRestore != nullptr; }
    void RestoreAfterPrintPreview();
    // The content that the restore would have worked on is being replaced.
    void DropPrintRestore() { m_printRestore.reset(); }

    // Events. The host's handler has run when these return, and may have called back.

    void FireMenuSelect(int command);
    void FireHyperLinkSelect(const CString& href);
    void FireImageLoadComplete(const CString& fileName);
    void FireDocLoadComplete(const CString& documentName);
    // The origin is in twips, the zoom in percent.
    void FireChangeDocPos(int originX, int originY, int zoom);
    void FireScrollMaxHeightChanged(int pixels);
    void FireFrameClick(int frameId, const CString& frameName);
    void FireOnNewDocument();
    void FireOnCaretPositionChange(int line, int column);
    // After the user's input: where the caret now stands, when the host has not heard of it yet.
    void ReportCaretPosition();

    // Automation: documents and files

    bool GetIsDirty();
    void SetIsDirty(bool value);
    CString GetCurrentFileName();
    void SetCurrentFileName(const CString& value);
    CString GetWorkDirectory();
    void SetWorkDirectory(const CString& value);
    CString GetFileName();
    void SetFileName(const CString& value);
    void QuitApp();
    bool NewDocument();
    bool SaveDocument();
    bool OpenDocument();
    bool OpenFileDirect(const CString& fileName);
    bool OpenHtmlSite(const CString& siteName);
    bool OpenHttpFile(const CString& address);
    bool SaveFileDirect(const CString& fileName, const CString& fileType);
    bool PBFileOpen(int folderId, int ownerId, int fileId, int fileSize, const CString& fileName, const CString& userId,
                    const CString& passwordDigest, const CString& serverUrl, int serverPort,
                    const CString& sharePasswordDigest, int where);
    bool SaveFTPDirect(const CString& pathName, const CString& server, const CString& user, const CString& pass);
    bool InsertMasterPage(const CString& fileName);
    bool DeleteFile(const CString& fileName);
    bool SBAccessLoadDirect(const CString& userId, const CString& passwordDigest, const CString& filePwd,
                            const CString& remotePath, const CString& fileName);
    void SetFTP(const CString& server, const CString& username, const CString& password, int port);
    void SetDefaultFileFormat(const CString& open, const CString& save);

    // Automation: HTML and MIME

    CString GetBaseURL();
    void SetBaseURL(const CString& value);
    CString GetHtmlTitle();
    void SetHtmlTitle(const CString& value);
    CString GetHTMLText();
    void SetHTMLText(const CString& value);
    CString GetHTMLLocalText();
    void SetHTMLLocalText(const CString& value);
    CString GetHtmlCharset();
    void SetHtmlCharset(const CString& value);
    CString GetCharSet();
    CString GetBGImage();
    CString GetBGSound();
    CString GetHtmlSrc();
    void ViewInBrowser();
    void SetBGImage(const CString& fileName);
    CString GetHtmlHead();
    CString GetHtmlBody();
    void PutHtmlSrc(const CString& htmlSrc);
    CString GetMimeValue();
    bool PutMimeValue(const CString& mime);
    bool AddMimeValue(const CString& mime, bool front);
    CString GetMimeDocument();
    bool PutMimeDocument(const CString& mime);
    void SetServiceServer(const CString& servers);
    void SetStyleHtmlSource(const CString& style);
    CString EditHtmlSrc();
    bool InsertHtml(const CString& htmlSrc);
    CString MimeToHtml(const CString& mime);
    void SetExternalJsUrl(const CString& jsUrl);

    // Automation: text, caret and selection

    short GetTabSize();
    void SetTabSize(short value);
    int GetLineSpace();
    void SetLineSpace(int value);
    CString GetFindKey();
    void SetFindKey(const CString& value);
    COLORREF GetTextColor();
    void SetTextColor(COLORREF value);
    bool PutString(const CString& string);
    CString GetSelectString();
    int GetTotalLine();
    int GetTotalPage();
    void GotoBookMark(const CString& markName);
    void SetDefaultFont(const CString& fontName, short fontSize);
    void SetSelection(int startRow, short startColumn, int endRow, short endColumn);
    void SetCaretPosition(short page, short row, short column);
    void SetDocPos(int originX, int originY, int zoom);
    CString GetText();
    bool DeleteLine(int startLine, int endLine);
    void MoveCaret(bool start);
    void InsertCR(bool before, bool after);
    void InsertPageBreak();

    // Automation: fields

    bool FieldExist(const CString& fieldName);
    CString GetCurFieldName();
    CString GetFieldText(const CString& fieldName);
    bool PutFieldText(const CString& fieldName, const CString& text);
    void RenameField(const CString& oldName, const CString& newName);
    bool CreateField(const CString& fieldName, const CString& direction, bool protect, bool show);
    bool MoveToField(const CString& fieldName, bool start, bool select);
    bool InsertPictureInField(const CString& fieldName, const CString& imageFileName, bool background);
    CString GetFieldList();
    bool PutFieldMime(const CString& fieldName, const CString& mimeData, bool text, bool background);
    bool EditField(const CString& fieldName, const CString& direction, bool protectFlag, bool showFlag);
    void SetFieldDeletable(const CString& fieldName, bool deletable);
    void SetFieldInput(bool enable);
    CString GetFieldImageMime(const CString& fieldName);
    bool FieldDelete(const CString& fieldName);
    bool SetFieldCellLock(const CString& fieldName, bool protect);

    // Automation: frames, sections and tables

    int GetCellHeight();
    int GetCellWidth();
    bool SetCellSize(short width, short height);
    bool GetSectionData(int frameId, const CString& outFilePath);
    bool SetSectionData(int frameId, const CString& inFilePath);
    int GetSelectedFrameId();
    bool GoToFrame(int frameId);
    bool DeleteFrameData(int frameId);
    CString GetSectionStream(int frameId);
    bool SetSectionStream(int frameId, const CString& data);
    CString GetSectionText(int frameId);
    bool SetSectionText(int frameId, const CString& text);
    bool DeleteTableRow(int cellId);
    bool DeleteTableCol(int cellId);
    int GetFrameIdOfBookmark(const CString& bookmark);
    CString GetFrameName(int frameId);
    bool SetFrameName(int frameId, const CString& frameName);
    bool GoToFrameName(const CString& frameName);
    int GetFrameId(const CString& frameName);
    CString GetFrameNameList();
    bool SetKeepTable(int cellId, bool keepCaret);
    bool SetFrameProtect(int frameId, bool protect, bool recursive);
    void SetDefaultCellLineWidth(int lineWidth);

    // Automation: bars, menus and view

    bool GetIsEditMode();
    void SetIsEditMode(bool value);
    int GetZoomFactor();
    void SetZoomFactor(int value);
    bool GetIsDrawBar();
    void SetIsDrawBar(bool value);
    bool GetIsToolBar();
    void SetIsToolBar(bool value);
    bool GetIsStatusBar();
    void SetIsStatusBar(bool value);
    bool GetIsStyleBar();
    void SetIsStyleBar(bool value);
    COLORREF GetBackColor();
    void SetBackColor(COLORREF value);
    bool GetIsViewImage();
    void SetIsViewImage(bool value);
    bool GetIsMenuBar();
    void SetIsMenuBar(bool value);
    int GetControlWidth();
    void SetControlWidth(int value);
    int GetControlHeight();
    void SetControlHeight(int value);
    bool GetIsForceWeb();
    void SetIsForceWeb(bool value);
    bool GetIsBrowserBar();
    void SetIsBrowserBar(bool value);
    bool GetIsWebMode();
    void SetIsWebMode(bool value);
    COLORREF GetScrollBarColor();
    void SetScrollBarColor(COLORREF value);
    COLORREF GetToolBarColor();
    void SetToolBarColor(COLORREF value);
    COLORREF GetMenuTextColor();
    void SetMenuTextColor(COLORREF value);
    COLORREF GetMenuBackgroundColor();
    void SetMenuBackgroundColor(COLORREF value);
    bool GetIsSystemMenuColor();
    void SetIsSystemMenuColor(bool value);
    bool GetIsShowPopup();
    void SetIsShowPopup(bool value);
    bool GetIsMenuHook();
    void SetIsMenuHook(bool value);
    void ReDraw();
    void SetViewSize(short fitMode);
    void SetViewMultiPages(short pages);
    bool IsMenuEnable(int command);
    bool ExecuteMenu(int command);
    bool IsMenuCheck(int command);
    void CancelMenuSelection();
    bool ShowBarIcon(int command, bool show);
    bool ShowBarSeparator(int command, bool show);
    bool ShowScrollBar(short bar, bool show);
    bool ShowBarIconOfPreview(int command, bool show);
    bool RemoveMenu(int commandOrPosition);
    void ShowWhiteMark(bool show);
    void ShowPrinterIcon(bool show);
    int GetScrollMaxHeight();

    // Automation: attachments, uploads and mail

    CString GetLocalUploadPath();
    void SetLocalUploadPath(const CString& value);
    bool GetIsShowAttach();
    void SetIsShowAttach(bool value);
    CString GetMovieUploadPath();
    void SetMovieUploadPath(const CString& value);
    bool SendMail(const CString& smtpServer, uint16_t hostPort, const CString& userName, const CString& password,
                  const CString& from, const CString& to, const CString& cc, const CString& bcc, const CString& subject,
                  const CString& data);
    CString GetAttachFiles();
    void AddAttachFiles(const CString& fileNameStrings);
    int GetAttachFilesCount();
    bool UploadImageDomino(const CString& action, const CString& key);
    bool UploadLocalImage(const CString& action, const CString& hiddenInputs, bool multi);
    bool UploadLocalDocument(const CString& action, const CString& hiddenInputs, const CString& name,
                             const CString& format);
    void DeleteAttachFiles(const CString& paths);
    CString GetLocalImagePaths();
    bool UploadLocalFile(const CString& filePath, const CString& action, const CString& hiddenInputs);
    CString GetUploadImageName(int index);
    int GetUploadImageCount();
    CString GetUploadImageLocalPath(int index);
    int UploadAttachFile(const CString& action, const CString& hiddenInputs, bool multi);
    int AddAttachFile(const CString& pathUrl);
    CString GetAttachFile(int index);
    int DeleteAttachFile(int index);
    int GetAttachFileSize(int index);

    // Automation: printing, page setup, page images and memos

    short GetShowMemoType();
    void SetShowMemoType(short value);
    bool PrintDocument(bool direct);
    void SetPageMargin(short top, short bottom, short left, short right);
    void SetPaperType(short paperType);
    void SetPageNumber(short position, short style, bool showTotal, int start, bool line, bool show);
    void SetPaperLayout(short paperType, bool narrow, short bindType, int top, int bottom, int left, int right,
                        int gutter, bool whole);
    void SetHeaderFooter(bool add, bool header, bool footer, short scopeType, int start, int end);
    void PrintWithHTML(bool preview, const CString& fieldName, const CString& htmlSrc, bool frontPageBreak,
                       bool backPageBreak, bool delField);
    CString GetEmfPage(short page);
    bool SaveTiff(const CString& savePath);
    CString GetMemoList();
    void AddMemoPage();
    void PrintWithHTML2(const CString& headHtmlSrc, const CString& tailHtmlSrc, bool preview);
    bool SavePageToImageFile(int page, const CString& savePath, int zoom);
    int SaveAllPageToImage(const CString& dirPath, const CString& prefix, int zoom);

    // Automation: stored settings and status

    CString GetVersion();
    CString GetUserID();
    void SetUserID(const CString& value);
    CString GetUserPassword();
    void SetUserPassword(const CString& value);
    CString GetMD5Password();
    void SetMD5Password(const CString& value);
    bool GetIsLockSet();
    void SetIsLockSet(bool value);
    CString GetRecordFileName();
    void SetRecordFileName(const CString& value);
    CString GetInitFilePath();
    void SetInitFilePath(const CString& value);
    bool GetIsHoldEdit();
    void SetIsHoldEdit(bool value);
    bool GetIsMoveToEmptyCell();
    void SetIsMoveToEmptyCell(bool value);
    bool GetEnableMsgBox();
    void SetEnableMsgBox(bool value);
    CString GetCompany();
    void SetCompany(const CString& value);
    bool GetIsEventSink();
    void SetIsEventSink(bool value);
    bool GetIsResizeImage();
    void SetIsResizeImage(bool value);
    short GetIPopOpenInit();
    void SetIPopOpenInit(short value);
    bool GetIsViewerMode();
    void SetIsViewerMode(bool value);
    bool GetIsProtectUndo();
    void SetIsProtectUndo(bool value);
    int GetResourceCode();
    void SetResourceCode(int value);
    bool GetIsWithApp();
    void SetIsWithApp(bool value);
    short GetReserved04();
    void SetReserved04(short value);
    short GetReserved03();
    void SetReserved03(short value);
    short GetReserved02();
    void SetReserved02(short value);
    short GetReserved01();
    void SetReserved01(short value);
    int GetReadyState() { return COleControl::GetReadyState(); }
    bool IsOK();
    void SetContainerLoadFlag();

protected:
    void DoPropExchange(CPropExchange& exchange) override;
    Flags<ControlFlag> GetControlFlags() const override;
    CSize OnGetViewExtent() const override;
    bool OnQueryHitPoint(const CRect& bounds, CPoint point) override;
    HRESULT OnActivateInPlace(bool uiActivate, MSG* message = nullptr) override;
    void OnDeactivatedInPlace() override;
    IUnknown* FindInterface(REFIID id) override;

private:
    // The HTML of an export member; throws, for the host to see, when no temporary folder is free.
    CString GetExportedHtml();
    // The window and the start

    int OnCreate(CREATESTRUCTW& create) override;
    void OnDestroy() override;
    void OnSize(UINT type, int width, int height) override;
    void OnPaint() override;
    void OnSetFocus(CWindow previous) override;
    void OnKillFocus(CWindow next) override;
    int OnMouseActivate(CWindow topLevel, UINT hitTest, UINT message) override;
    void HideEditorCaret();
    void ForgetEditor();
    void DeleteEditors();
    void ApplyInitialProperties();
    void FireInitComplete();

    // Keys

    bool OpenMenuByKey(const MSG& message);
    bool SelectMenuBarByKey(const MSG& message);
    bool SendKeyToAttachList(const MSG& message);
    bool SendKeyToView(const MSG& message);

    // Properties

    static constexpr int kNoResourceCode = 1;

    void ReadHostPage();
    void ReadConfigurationFile();
    void ExchangeSettings(CPropExchange& exchange);
    static void SetResourceLocale(int codePage);

    // The hosting browser

    bool GetHostBrowser();
    void HideBrowserBars();
    void AdviseBrowserEvents();

    // HTML and MIME

    enum class AttachmentMerge
    {
        Replace,
        Add
    };
    // Imports HTML at the end of the document and moves it in front of `before`; with no line it stays at the end.
    void ImportHtml(const CString& htmlSrc, CLine* before);
    // Puts files of a message into the document's attachments and shows them.
    void ShowMessageAttachments(const std::vector<CString>& paths, AttachmentMerge merge);
    // Keeps a received message's folder held, against other processes too, while the document lists an attachment
    // in it, and lets go of the held folders that it no longer lists.
    void HoldMessageFolder(CTempFolderClaim claim);
    // Keeps the temporary folders that hold files of live documents from being emptied.
    static void KeepTemporaryFilesOfDocuments();
    static bool IsTempFolderInUse(const CString& folder);
    // A numbered folder that a received message's page and attachments go into; it is removed when the control ends.
    void KeepMessageFolder(const CString& folder);
    void RemoveMessageFolders();

    // Attachments and uploads

    // Shows the attachments from this index on in the bar.
    void ShowAddedAttachments(int firstNew);
    void ShowRemainingAttachments();
    // Of the hosting page's charset.
    UINT GetUploadCodePage() const;
    CString GetUploadCookie() const;
    // With the page's cookie where the edition sends it.
    bool RunFilesUpload(const CString& action, const CString& hiddenInputs, const CLocalFileList& files,
                        bool severalPerRequest);

    // Bars

    bool IsBarShown(FrameBar bar);
    void ShowFrameBar(FrameBar bar, bool show);
    // Where a command's state is asked, as the menus ask it.
    CCmdTarget& GetCommandRoute();

    // Frames

    // False for a frame that holds no text.
    bool MoveCaretToFrame(CFrame* frame);

    // Printing

    // The saved copy of the document that a pending restore opens; empty for none.
    CString GetPrintRestoreCopy() const;

    static std::span<const DispatchMember> GetMembers();
    bool ApiEnter();
    void ApiLeave();
    // What a member changed that the host sizes or shows something by: the height of a web page and the caret's place.
    void ReportChangesToHost();

    std::unique_ptr<CObjectSafety> m_objectSafety;
    std::unique_ptr<CControlOptions> m_options;
    std::unique_ptr<CHtmlSaveContext> m_saveContext;
    std::shared_ptr<PrintRestore> m_printRestore;
    // Each with the mark of its making.
    std::vector<std::pair<CString, CString>> m_messageFolders;
    CString m_ftpServer;
    CString m_ftpPassword;
    int m_loadedResourceCode = kNoResourceCode;

    CComPtr<IWebBrowser2> m_pWebBrowser;
    CComPtr<CEventSink> m_pEventSink;
    DWORD m_dwSinkCookie = 0;
    std::vector<CTempFolderClaim> m_heldMessageFolders;

    // The last one is the present editor; any others lost their window while code of theirs was still running.
    std::list<CFramedDocument> m_editors;
    CTavoWordDoc* m_pDoc = nullptr;
    CMainFrame* m_pFrame = nullptr;
    CTavoView* m_pView = nullptr;

    int m_nApiNesting = 0;
    int m_userCommandNesting = 0; // the call depth at which ExecuteMenu runs the user's command; 0 for none
    bool m_bCreated = false;      // WM_CREATE has completed
    bool m_bInitialized = false;  // the initial properties were applied and InitComplete fired
    bool m_bFirstPaint = true;
    bool m_bInActivate = false;
    bool m_bSendingMail = false;
};
