#pragma once

#include "control/view/ViewState.h"
#include "engine/EngineModes.h"
#include "framework/core/Geometry.h"
#include "framework/core/String.h"
#include "framework/docview/View.h"
#include "layout/render/ViewOptions.h"
#include "model/text/TextLocation.h"

class CCaret;
class CClipboardData;
class CCmdEngine;
class CCmdUI;
class CFieldHyper;
class CFieldRecord;
class CFrame;
class CMainFrame;
class CMenu;
class CMenuHandle;
class CRulerBar;
class CTable;
class CTavoWordDoc;
class CTavoXCtrl;
class CViewBuffer;
struct CPageArrayHint;
struct CPictureRequest;

enum class ScrollBars
{
    Horizontal,
    Vertical,
    Both
};

// Whether the view is showing a document afresh, which in the print layout opens with the top margin of its first page
// scrolled away; elsewhere the view stays where the user left it, at the page's top edge too.
enum class FreshView
{
    No,
    Yes,
};

// The values are those of the automation method SetViewSize.
enum class ZoomMode
{
    PageWidth = 0,
    WholePage = 1,
    TextWidth = 2,
    ManyPages = 3
};

enum class ShowCaretMode
{
    No,
    Yes
};

enum class SizeStep
{
    Smaller,
    Larger
};

enum class ImeLanguage
{
    Other,
    TraditionalChinese,
    Japanese,
    Korean,
    SimplifiedChinese
};

// The window that shows the pages of a control's document and hands keys, mouse and commands to its engine.
// "Doc" coordinates are the view's logical pixels; they differ from device pixels only by the viewport origin.
class CTavoView : public CView
{
public:
    static constexpr int kDefaultZoom = 100;
    static constexpr int kMinZoom = 5;
    static constexpr int kMaxZoom = 5000;
    // The timer that animates a picture frame has the frame's id plus this.
    static constexpr int kAnimationTimerBase = 10000;

    // Links itself to the control that is being created, and to that control's document and frame.
    CTavoView();
    ~CTavoView() override;

    // ---- The objects around the view; null outside a control ----

    CTavoWordDoc* GetWordDoc() const { return m_pWordDoc; }
    CCmdEngine* GetEngine() const { return m_pEngine; }
    CTavoXCtrl* GetControl() const { return m_pControl; }
    CMainFrame* GetMainFrame() const { return m_pFrame; }
    // The frame owns the rulers.
    void SetRulers(CRulerBar* horizontal, CRulerBar* vertical);
    CRulerBar* GetHorzRuler() const { return m_pHorzRuler; }
    CRulerBar* GetVertRuler() const { return m_pVertRuler; }
    void PlaceRulers();
    // The rulers' grey marks follow a point of the page, in twips, also while a drawing loop takes the mouse.
    void MoveRulerMarks(CPoint pagePoint) const;

    // ---- What the drawing is for ----

    // Also set while HTML is exported.
    bool IsPrinting() const { return m_bPrinting; }
    // Whether the last print command's job went to the printer whole.
    bool WasLastPrintDone() const { return m_bLastPrintDone; }
    void SetPrinting(bool printing) { m_bPrinting = printing; }
    bool IsPreview() const { return m_bPreview; }
    void SetPreview(bool preview) { m_bPreview = preview; }
    bool IsMagnifier() const { return m_bMagnifier; }
    void SetMagnifier(bool magnifier) { m_bMagnifier = magnifier; }
    bool IsShowPrintArea() const { return m_bShowPrintArea; }
    void SetShowPrintArea(bool show) { m_bShowPrintArea = show; }
    // A page is being rendered for the host.
    bool IsExportRender() const { return m_bExportRender; }
    void SetExportRender(bool exporting) { m_bExportRender = exporting; }

    // ---- Painting ----

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, const CUpdateHint& hint) override;
    void OnActivateView(bool activate, CView* activatedView, CView* deactivatedView) override;
    void OnPrepareDC(CDC& dc, CPrintInfo* printInfo = nullptr) override;
    void OnDraw(CDC& dc) override;

    // A prepared device context for use outside painting; one in memory while redrawing is suspended. May be null.
    CDC* GetViewDC();
    void ReleaseViewDC(CDC* dc);
    // Null stands for the whole view.
    void InvalidateDocRect(const CRect* rect = nullptr, bool erase = true);
    void InvalidateDocRect(const CRect& rect, bool erase = true) { InvalidateDocRect(&rect, erase); }

    CRect DocToDeviceRect(const CRect& rect);
    CRect DeviceToDocRect(const CRect& rect);
    CSize DocToDeviceSize(CSize size);
    CSize DeviceToDocSize(CSize size);
    CPoint DocToDevicePoint(CPoint point);
    CPoint DeviceToDocPoint(CPoint point);

    // ---- Scrolling and zoom; zoom values are percentages ----

    void UpdateScrollBars(ScrollBars which = ScrollBars::Both);
    // Applies the fit mode, if one is set, and brings the origin and both scroll bars up to date.
    void RefreshZoomAndScrollBars(FreshView fresh = FreshView::No);
    bool OnScrollBy(CSize amount, bool doScroll = true) override;
    // False when the rectangle was already in sight.
    bool ScrollRectIntoView(const CRect& rect);
    // The background of both scroll bars.
    void SetScrollBarColour(COLORREF colour);
    COLORREF GetScrollBarColour() const;
    // The height in pixels at which the control would show the whole document, as last reported to the host.
    int GetScrollMaxHeight() const { return m_scrollMaxHeight; }

    // From the initial update on the view's bars are flat scroll bars. These take the place of CWindow's, so that
    // every call on the view reaches them; before that, and where the system has no flat bars, they are the ordinary
    // bars. `bar` is SB_HORZ or SB_VERT, and SB_BOTH to show or hide.
    int GetScrollPos(int bar) const;
    int SetScrollPos(int bar, int position, bool redraw = true) const;
    SCROLLINFO GetScrollInfo(int bar) const;
    void SetScrollInfo(int bar, SCROLLINFO info, bool redraw = true) const;
    // The highest position that the thumb can take.
    int GetScrollLimit(int bar) const;
    void ShowScrollBar(int bar, bool show = true) const;
    void EnableScrollBar(int bar, UINT arrows) const;

    int GetZoom() const { return m_nZoom; }
    int GetBaseZoom() const { return m_nBaseZoom; }
    // Only stores the values.
    void StoreZoom(int zoom, int baseZoom);
    // Tells the engine and centres the view again; false when nothing changes. The caller updates the scroll bars.
    bool SetZoom(int zoom, int baseZoom = kDefaultZoom);
    void SetZoomPercent(int percent);
    void SetZoomStep(int stepIndex);
    void SetZoomMode(ZoomMode mode);
    int GetPageWidthZoom();
    int GetWholePageZoom(bool limitByWidth);
    int GetTextWidthZoom();
    void LayoutManyPages(int pagesAcross);
    // Turns the many-pages view on; the count is kept within what a document can store.
    void ShowManyPages(int pagesAcross);
    void RecentreAfterZoom();
    // After the layout changed: the view stays where it is when it shows the caret or the selection, else it centres
    // on them.
    void KeepInSight();
    // `point` is in document twips.
    void CentreOn(CPoint point);

    // ---- Editing modes ----

    void EnterObjectMode();
    void EnterTextMode(ShowCaretMode showCaret);
    void SelectTextBoxTool();
    // Without a tool, the last one used. `shape` is the command of an autoshape.
    void SelectDrawTool(std::optional<ToolMode> tool, std::optional<int> shape = std::nullopt);
    // Select Objects or Drawing Mode is latched.
    bool IsStickyMode() const { return m_bStickyMode; }
    void SetStickyMode(bool sticky) { m_bStickyMode = sticky; }
    bool IsStickyObjectMode() const;
    void OnEscape();

    // ---- Keyboard and input method ----

    // False when the engine is to have the key.
    bool HandleShortcutKey(UINT key);
    // Reports the command to the host and sends it to the view, unless the host cancels it.
    void FireMenuSelectAndSend(UINT command);
    void TableSelectionKey(UINT key, bool extend);
    // Null stands for the current keyboard layout.
    void RefreshImeLanguage(HKL layout = nullptr);
    // The code page of the present keyboard layout's language, the system's ANSI one for a language without an IME.
    UINT GetKeyboardCodePage() const { return m_nKeyboardCodePage; }
    void PlaceImeWindows();
    bool IsComposing() const { return m_bComposing; }

    // ---- Commands that other classes run ----

    // The New command; false when the user keeps the document.
    bool StartNewDocument();
    void OnViewWebLayout();
    void OnViewPrintLayout();
    void ToggleWebLayout();
    void OnInsertHyperlink();
    void OnEditField();
    // Shows or hides paragraph marks, spaces and tabs, here and in later documents.
    void SetFormattingMarks(bool show);
    void StepFontSize(SizeStep step);
    void ApplyPaperType(int paperType);
    void ApplyLineColour(COLORREF colour);
    void ApplyFillColour(COLORREF colour);
    void ApplyLineWidth(UINT command);
    void ApplyLineStyle(UINT command);
    void ApplyArrowStyle(UINT command);
    // Shows the Draw menu with the shape galleries under "Change Shape", for the selected autoshapes.
    void ChangeShapeMenu(CMenuHandle drawMenu, CPoint screenPoint);

    // ---- Clipboard ----

    // Renders what this view has only promised to the clipboard, while the document that it came from is still there.
    void RenderPendingClipboardFormats();

    // ---- Pictures ----

    // These ask the user for a picture and put the answer into the request; false when the user cancels.
    bool ChoosePictureFromHttp(CPictureRequest& request);
    bool ChoosePictureFromFtp(CPictureRequest& request);
    bool ChoosePictureFile(CPictureRequest& request);
    // False when the picture could not be read or placed.
    bool InsertPictureFile(const CString& path);
    // Fills an autoshape or a table cell with a picture; an empty path removes the fill. False for a frame that takes
    // no picture fill.
    bool SetFramePictureFill(CFrame& frame, const CString& path);
    void StartAnimations();
    void StopAnimations();

    // ---- Printing ----

    void OnFilePrint();
    // Enters print preview, or leaves it.
    void OnFilePrintPreview();
    void OnUpdateFilePrintPreview(CCmdUI& command);
    void PrintOrPreview(bool preview);
    bool OnPreparePrinting(CPrintInfo& info) override;
    void OnBeginPrinting(CDC& dc, CPrintInfo& info) override;
    void OnPrint(CDC& dc, CPrintInfo& info) override;
    void OnEndPrinting(CDC& dc, CPrintInfo& info) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    int OnCreate(CREATESTRUCTW& create) override;
    void OnDestroy() override;
    void OnSize(UINT type, int width, int height) override;
    // Steps the animated picture whose timer it is.
    void OnTimer(UINT_PTR id) override;
    void OnSetFocus(CWindow previous) override;
    void OnKillFocus(CWindow next) override;
    bool OnSetCursor(CWindow window, UINT hitTest, UINT message) override;
    void OnPaint() override;
    bool OnEraseBkgnd(CDC& dc) override;
    void OnHScroll(UINT code, int position, CWindow bar) override;
    void OnVScroll(UINT code, int position, CWindow bar) override;
    bool OnMouseWheel(UINT flags, int delta, CPoint screenPoint) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnCaptureChanged(CWindow next) override;
    void OnContextMenu(CWindow window, CPoint screenPoint) override;
    UINT OnGetDlgCode() override;
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeatCount, UINT flags) override;
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;

    DECLARE_MESSAGE_MAP()

private:
    // Posted by the view to itself.
    static constexpr UINT kTakeFocusMessage = WM_USER + 1;

    // What scrolling does along one axis.
    struct AxisScroll
    {
        int pixels = 0;          // by which the window's content moves
        bool repaint = false;    // the paint origin has moved instead
        bool wasPastEnd = false; // the view stood beyond the end of the document
    };

    CCaret& GetCaret() const;
    bool HasViewOption(ViewOption option) const;
    void OnTakeFocus();

    // ---- Update rules that many commands share ----

    // The document is not locked, and the caret is in no protected frame.
    bool HasEditableCaret() const;
    void OnUpdateEditableCaret(CCmdUI& command);
    void OnUpdateUnlockedPageLayout(CCmdUI& command);
    // An insertion point in a document that is not locked.
    void OnUpdateTextCaret(CCmdUI& command);
    // Enabled unless the document is locked.
    void OnUpdateUnlocked(CCmdUI& command);
    // Not locked, and the caret in the text.
    void OnUpdateIndentStep(CCmdUI& command);

    // ---- Painting ----

    void CentreSmallDocument();
    void PostponePaint();
    void UpdateForPages(const CPageArrayHint& hint);

    // ---- Scrolling; `bar` is SB_HORZ or SB_VERT ----

    // For the edition that shows only the text body: the document rectangle that scrolling keeps to.
    std::optional<CRect> GetConfiningRect() const;
    CPoint ConfineOrigin();
    void MakeScrollBarsFlat();
    // Moves the thumb, and draws the bar again only when the thumb moves by a pixel.
    void MoveScrollThumb(int bar, int position) const;
    void UpdateHorizontalBar(int minimum);
    void UpdateVerticalBar(int minimum);
    void ReportScrollMaxHeight(int range);
    void ApplyScrollBarOverrides();
    AxisScroll ScrollAxis(int bar, int pixels);
    bool NeedsNewPaintOrigin(int bar) const;
    void ScrollByCode(int bar, UINT code);
    // False when the position is a window or more away.
    bool ScrollToNearPosition(int bar, int position);
    void JumpToVerticalPosition(int position, int page);
    int GetPageAtPosition(int position) const;
    void ShowPageTip(int page);
    void HidePageTip();

    // ---- Zoom ----

    int GetFitZoom(ZoomFitMode mode);
    void ApplyZoom(int percent, ZoomFitMode mode);
    void LeaveManyPages();
    std::optional<CPoint> GetPointOfInterest() const;
    void OnZoomFit(UINT commandId);
    void OnUpdateZoomFit(CCmdUI& command);
    void OnZoomStep(UINT commandId);
    void OnUpdateZoomStep(CCmdUI& command);
    void OnUpdateZoomInOrOut(CCmdUI& command);
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomManyPages();
    void OnUpdateZoomManyPages(CCmdUI& command);
    void OnZoomCombo();
    void OnUpdateZoomCombo(CCmdUI& command);

    // ---- Printing ----
    // What print preview changes, to be put back when it ends.
    struct StateBeforePreview
    {
        bool webLayout = false;
        int zoom = kDefaultZoom;
        ZoomFitMode zoomFit{};
        std::optional<CTextLocation> caret; // the insertion point in the text, if the caret stood at one
        CPoint origin;                      // of the layout that was shown, in document twips
    };
    // False when the printer would not start the job.
    bool PrintDocument(CPrintInfo& info, const CString& outputFile);
    void EnterPreview();
    void LeavePreview();
    void ShowOriginBeforePreview();
    void ComeBackToTheText();

    // ---- Mouse ----

    bool IsMagnifying() const { return m_bPreview && m_bMagnifier; }
    void SwitchTool(ToolMode tool);
    // False when Escape found nothing to end.
    bool EndSelectionForEscape();
    void FeedTracker(UINT message, UINT flags, CPoint point);
    // Also sets the cursor.
    void HitTestTracker();
    void SendTextMouse();
    // The press that follows a double click closely enough, in time and place, to make a triple click of it.
    bool IsThirdClick(CPoint point) const;
    void SwitchModeForClick();
    void PressWithDrawingTool();
    void EditSelectedObject();
    void MagnifyAt(CPoint point);
    void ZoomMagnifier(int zoom, std::optional<CPoint> centre);

    // ---- Clipboard ----

    bool HasSelection() const;
    std::unique_ptr<CClipboardData> BuildFragment();
    bool CopyToClipboard();
    void OnEditCopy();
    void OnUpdateEditCopy(CCmdUI& command);
    void OnEditCut();
    void OnUpdateEditCut(CCmdUI& command);
    void OnEditPaste();
    void OnEditPasteSpecial();
    void OnUpdateEditPaste(CCmdUI& command);
    void OnRenderFormat(WPARAM format, LPARAM);
    void OnDestroyClipboard();

    // ---- New, the Edit menu and the View menu ----

    void OnFileNew();
    void OnEditUndoRedo(UINT commandId);
    void OnUpdateEditUndoRedo(CCmdUI& command);
    void OnEditClear();
    void OnUpdateEditClear(CCmdUI& command);
    void OnEditSelectAll();
    void OnEditFindOrReplace(UINT commandId);
    void OnEditFindNext();
    void OnUpdateEditFindNext(CCmdUI& command);
    void OnEditHanja();
    void OnQuickStyle();
    void OnUpdateQuickStyle(CCmdUI& command);
    void OnQuickMenu();
    void OnUpdateViewLayout(CCmdUI& command);
    // For the options whose change modifies the document.
    void OnToggleStoredOption(UINT commandId);
    void OnUpdateViewOption(CCmdUI& command);
    void OnViewRuler();
    bool ShowsAllMarks() const;
    void ShowAllMarks(bool show);
    void OnViewAllMarks();
    void OnUpdateViewAllMarks(CCmdUI& command);
    void OnViewRedraw();

    // ---- Breaks, lists, the format dialogs and the boxes of the format bar ----

    void OnInsertBreak(UINT commandId);
    void OnInsertHorizontalLine();
    void OnInsertSymbol();
    void OnViewGridSettings();
    void OnFormatFont();
    void OnUpdateFormatFont(CCmdUI& command);
    void OnFormatParagraph();
    void OnUpdateFormatStyle(CCmdUI& command);
    void OnFontColorDropDown();
    void OnVerticalText();
    void OnUpdateVerticalText(CCmdUI& command);
    void OnFormatColumns();
    void OnFilePageSetup();
    void OnToggleBullets();
    void OnToggleNumbering();
    void OnUpdateToggleList(CCmdUI& command);
    void OnBulletStyle();
    void OnIncreaseIndent();
    void OnDecreaseIndent();
    void OnIndentation();
    // Locked documents, read-only carets when asked, and targets that are not writable take no format from the boxes.
    bool CanApplyComboFormat(bool needsWritableCaret) const;
    void OnStyleCombo();
    void OnFontNameCombo();
    void OnFontSizeCombo();
    void OnUpdateStyleCombo(CCmdUI& command);
    void OnUpdateFontNameCombo(CCmdUI& command);
    void OnUpdateFontSizeCombo(CCmdUI& command);

    // ---- Fields, hyperlinks and memos ----

    void OnInsertField();
    void OnUpdateInsertField(CCmdUI& command);
    // That of the one selected frame, or else the one at the caret.
    CFieldHyper* GetSelectedHyperlink() const;
    void OnUpdateInsertHyperlink(CCmdUI& command);
    void OnInsertMemo();
    void OnEditMemo();
    void OnDeleteMemo();
    void OnUpdateMemo(CCmdUI& command);

    // ---- Tables ----

    // The table that a command works on: the current one while cells are selected, else the caret's.
    CTable* GetCommandTable() const;
    // There is such a table and it is not protected.
    bool IsTableUsable() const;
    bool HasFreeCaretCell() const;
    void OnTableInsert();
    void OnTableInsertDropDown();
    void OnUpdateTableInsert(CCmdUI& command);
    void OnTableFromText();
    void OnTableToText();
    void OnTableSplitOrMerge(UINT commandId);
    void OnUpdateTableSplitOrMerge(CCmdUI& command);
    void OnTableCellCommand(UINT commandId);
    void OnUpdateTableCommand(CCmdUI& command);
    void OnTableTool(UINT commandId);
    void OnUpdateTableTool(CCmdUI& command);
    void OnTableFormula(UINT commandId);
    void OnUpdateTableFormula(CCmdUI& command);
    void OnTableSelect(UINT commandId);

    // ---- Character and paragraph formats ----

    // Cells without protected content, or else a caret outside protected frames.
    bool IsWritableTarget() const;
    void OnFormatStyleBit(UINT commandId);
    void OnUpdateFormatStyleBit(CCmdUI& command);
    void OnParagraphAlign(UINT commandId);
    void OnUpdateParagraphAlign(CCmdUI& command);
    void OnVerticalAlign(UINT commandId);
    void OnUpdateVerticalAlign(CCmdUI& command);
    void OnCharacterSpacing(UINT commandId);
    void OnUpdateCharacterSpacing(CCmdUI& command);
    void OnLineSpacing(UINT commandId);
    void OnUpdateLineSpacing(CCmdUI& command);
    void OnFontColor();
    void OnChangeCase(UINT commandId);
    void OnKoreanEnglish();
    void OnQuickCorrectOptions();
    void OnQuickCorrectEnable();
    void OnUpdateQuickCorrectEnable(CCmdUI& command);
    void OnQuickCorrectSound();
    void OnUpdateQuickCorrectSound(CCmdUI& command);
    void OnUserBullet(UINT commandId);
    void OnUpdateUserBullet(CCmdUI& command);
    void OnNumberingList(UINT commandId);
    void OnUpdateNumberingList(CCmdUI& command);
    void OnParagraphBorder();
    void OnUpdateParagraphBorder(CCmdUI& command);
    void OnFormatBackground();
    void OnFormatStyle();
    int GetStyleIdAtCaret() const;

    // ---- Drawing ----

    void OnInsertTextBox();
    void OnUpdateInsertTextBox(CCmdUI& command);
    void OnDrawSelectObjects();
    void OnDrawMode();
    void OnUpdateDrawLatch(CCmdUI& command);
    void OnDrawTool(UINT commandId);
    void OnUpdateDrawTool(CCmdUI& command);
    void OnObjectOrder(UINT commandId);
    void OnUpdateObjectSelected(CCmdUI& command);
    void OnObjectGroup();
    void OnUpdateObjectGroup(CCmdUI& command);
    void OnObjectUngroup();
    void OnUpdateObjectUngroup(CCmdUI& command);
    void OnWrapStyle(UINT commandId);
    void OnUpdateWrapStyle(CCmdUI& command);
    void OnObjectAnchor();
    void OnUpdateObjectAnchor(CCmdUI& command);
    void OnGridMenu(UINT commandId);
    void OnLineSpacingMenu();
    void OnAutoshapesMenu();
    void OnLineColor();
    void OnFillColor();
    void OnObjectFill();
    void OnUpdateObjectFill(CCmdUI& command);
    struct ProtectState
    {
        bool canProtect = false;
        bool isProtected = false;
    };
    ProtectState GetProtectState() const;
    static bool IsProtectableFrame(const CFrame& frame);
    void OnObjectProtect();
    void OnObjectModify();
    void OnUpdateObjectModify(CCmdUI& command);
    void OnDrawMenu();
    bool HasObjectOrCellSelection() const;
    void OnUpdateObjectProtect(CCmdUI& command);
    // Null when the caret is in no input field.
    CFieldRecord* GetInputFieldAtCaret() const;
    void ModifyFieldAtCaret();
    void OnObjectReshape();
    void OnUpdateObjectReshape(CCmdUI& command);
    void OnObjectAlign();
    void OnObjectSize();
    // More than one frame is selected.
    void OnUpdateSeveralObjects(CCmdUI& command);
    void OnObjectMirrorOrFlip(UINT commandId);
    void OnUpdateObjectMirrorOrFlip(CCmdUI& command);
    void OnObjectRoundRatio();
    void OnUpdateObjectRoundRatio(CCmdUI& command);
    void OnObjectChangeToCurve();
    void OnUpdateObjectChangeToCurve(CCmdUI& command);
    void OnAutoshapeTool(UINT commandId);
    void OnChangeShape(UINT commandId);
    void OnUpdateChangeShapeMenu(CCmdUI& command);
    void OnColorDropDown(UINT commandId);
    void OnLineWidth(UINT commandId);
    void OnLineStyle(UINT commandId);
    void OnArrowStyle(UINT commandId);

    // ---- Notes, headers and footers, navigation, the HTML source and Exit ----

    int GetCurrentPageNumber() const;
    void OnUpdateUnlockedNotWeb(CCmdUI& command);
    void OnInsertNote(UINT commandId);
    void OnUpdateInsertNote(CCmdUI& command);
    void OnNoteConvert();
    void OnUpdateNoteConvert(CCmdUI& command);
    void OnNoteOptions();
    void OnInsertHeaderFooter();
    void OnInsertPageNumber();
    void OnEditGoTo();
    void OnViewPictures();
    void OnUpdateViewPictures(CCmdUI& command);
    void OnViewAnimation();
    void OnUpdateViewAnimation(CCmdUI& command);
    void OnViewTransparentLines();
    void OnUpdateViewTransparentLines(CCmdUI& command);
    void OnPreviewMagnifier();
    void OnUpdatePreviewMagnifier(CCmdUI& command);
    void OnPreviewPrintArea();
    void OnUpdatePreviewPrintArea(CCmdUI& command);
    void OnPreviewClose();
    void OnGoToPage(UINT commandId);
    void OnUpdateGoToPage(CCmdUI& command);
    void OnGoBackOrForward(UINT commandId);
    void OnUpdateGoBackOrForward(CCmdUI& command);
    void OnEditHtmlSource();
    void OnAppExit();
    void OnInsertPicture(UINT commandId);
    void OnFileFtpOpen();
    void OnFileFtpSave();
    void OnInsertBookmark();
    void OnHelpAbout();

    // ---- Attachments ----

    void OnFileAttach();
    void OnUpdateFileAttach(CCmdUI& command);
    // The Delete key in the attachment bar's list.
    void OnAttachListKeyDown(NMHDR& header);

    // ---- Keyboard ----

    void HandleShiftCtrlKey(UINT key);
    bool HandleShiftKey(UINT key);
    void HandleCtrlAltKey(UINT key);
    void HandleCtrlKey(UINT key);
    void HandleCtrlArrow(UINT key);
    bool HandlePlainKey(UINT key);
    // Runs a command without telling the host, if the update rule of `ruleCommand` allows it.
    void RunUnreported(UINT commandId, UINT ruleCommand);
    void StepFontSizeByKey(SizeStep step);
    bool IsInTable() const;
    void RecalculateAfterKey(UINT key);

    // ---- Input method ----

    // True when the system's own handling is not wanted.
    bool HandleImeMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool ComposesAtCaret() const { return m_dwImeProperty & IME_PROP_AT_CARET; }
    // Korean composes one syllable at a time; the other languages a whole string.
    bool ComposesBySyllable() const { return m_nImeLang == ImeLanguage::Korean || m_nImeLang == ImeLanguage::Other; }
    bool OnImeComposition(LPARAM changes);
    void ShowComposition(std::wstring_view text);
    void InsertImeResult(std::wstring_view text);
    bool PutSyllable(wchar_t syllable);
    void InsertImeText(std::wstring_view text);
    void RemoveComposition();
    void CompleteComposition();
    void PlaceCandidateWindow();
    void DrawCompositionUnderlines(CDC& dc);
    void UnderlineComposition(CDC& dc, int first, int end, uint8_t attribute);

    // The part of a range of the composition that lies on one line, in logical pixels.
    struct CompositionSegment
    {
        CPoint start;
        CPoint end;
        int next = 0; // the first cell that it does not cover
    };
    std::optional<CompositionSegment> GetCompositionSegment(int first, int end) const;

    CTavoWordDoc* m_pWordDoc = nullptr;
    CCmdEngine* m_pEngine = nullptr;
    CTavoXCtrl* m_pControl = nullptr;
    CMainFrame* m_pFrame = nullptr;
    CRulerBar* m_pHorzRuler = nullptr;
    CRulerBar* m_pVertRuler = nullptr;
    std::unique_ptr<CViewBuffer> m_buffer;

    int m_nZoom = kDefaultZoom;
    int m_nBaseZoom = kDefaultZoom;
    // Device pixels: what centres a small document, or has been scrolled since the scroll bars were last updated.
    CPoint m_ptViewportOffset;
    CPoint m_ptPanAnchor;        // screen pixels
    bool m_bLeftPressed = false; // the left button went down in this view and has not come up since
    // The double click in text that selected something, which a third click may follow.
    struct DoubleClick
    {
        LONG time; // of the message, in milliseconds of the system's clock
        CPoint point;
    };
    std::optional<DoubleClick> m_lastDoubleClick;
    int m_sizingDepth = 0;
    CRect m_pageTipRect; // empty while no tip shows
    int m_pageTipPage = 0;
    int m_scrollMaxHeight = 0;
    COLORREF m_scrollBarColour = CLR_DEFAULT; // as the host last set it
    bool m_bStickyMode = false;
    std::vector<UINT> m_promisedFormats; // offered on the clipboard, and not rendered yet

    bool m_bPrinting = false;
    bool m_bLastPrintDone = false;
    bool m_bPreview = false;
    StateBeforePreview m_beforePreview;
    bool m_bMagnifier = false;
    bool m_bShowPrintArea = false;
    bool m_bExportRender = false;

    ImeLanguage m_nImeLang = ImeLanguage::Other;
    UINT m_nKeyboardCodePage = ::GetACP();
    DWORD m_dwImeProperty = 0;
    bool m_bComposing = false;
    std::vector<uint8_t> m_compAttributes;
    std::vector<DWORD> m_compClauses;
    int m_nCompCursorPos = 0;
    int m_nCompLength = 0; // the cells of the composition that stand in the document; not for Korean
};
