#pragma once

#include "drawing/PagePosArray.h"
#include "engine/EngineModes.h"
#include "engine/EngineTypes.h"
#include "engine/format/ParaBorder.h"
#include "framework/core/Object.h"
#include "framework/core/String.h"
#include "layout/render/ViewOptions.h"
#include "model/format/CharFormat.h"
#include "model/format/ParaFormat.h"
#include "model/frame/FrameType.h"
#include "model/text/TextPos.h"

class CCaret;
class CClipboardData;
class CDC;
class CDrawContext;
class CDrawDefaults;
class CFrame;
class CFrameList;
class CFramePtrList;
class CHtmlExtendTag;
class CLine;
class CLineList;
class CListDef;
class CListDefArray;
class CObjectTracker;
class CPage;
class CPageArray;
class CPictureFrame;
class CRecordArchive;
class CStyleSheet;
class CTableCell;
class CTableEditor;
class CTavoView;
class CTavoWordDoc;
class CUndoManager;
struct CUndoDragMoveData;
struct PageSetupValues;
enum class ClickState;
enum class NoteTarget;
enum class ObjectKind;

struct ParagraphList
{
    CListDef* definition = nullptr; // null outside a list
    int level = 0;
};

// The editing engine of one document: every command, automation member and reader that changes text, formats or
// objects goes through it. It also holds how the document is shown: zoom, scroll origin and page positions.
//
// Lengths are twips. A page point counts from the page's corner, a frame point from the frame's, a document point from
// the corner of the whole layout; a client point is in the view's logical pixels. Pages count from 1. `keys` are the
// MK_ flags of a mouse message. A command that cannot act does nothing and says so by its result, never by a message.
class CCmdEngine : public CObject
{
public:
    CCmdEngine();
    CCmdEngine(const CCmdEngine&) = delete;
    CCmdEngine& operator=(const CCmdEngine&) = delete;

    // ---- The document. The engine of an importer's staging body has none, and only holds a view state.

    void Attach(CTavoWordDoc& doc);
    // Returns to the view state of a new document, and forgets the document and the view.
    void ResetViewState();
    bool HasDocument() const { return pDoc != nullptr; }
    CTavoWordDoc& GetDocument() const { return *pDoc; }
    CTavoView* GetView() const { return pView; }
    void SetView(CTavoView* view) { pView = view; }
    CCaret& GetCaret() const { return *pCaret; }
    CFramePtrList& GetSelFrames() const { return *pSelFrames; }
    CCharFormatTable& GetCharFormats() const { return *pCharFormats; }
    CParaFormatTable& GetParaFormats() const { return *pParaFormats; }
    CStyleSheet& GetStyleSheet() const { return *pStyleSheet; }
    CListDefArray& GetListDefs() const { return *pListDefs; }
    CTableEditor& GetTableEditor() const;
    CUndoManager& GetUndoManager() const;
    // Null without a view. Prefer CScopedViewDC.
    CDC* GetViewDC();
    void ReleaseViewDC(CDC* dc);

    // ---- Modes

    ToolMode GetToolMode() const { return nToolMode; }
    void SetToolMode(ToolMode mode) { nToolMode = mode; }
    bool IsTextMode() const { return nToolMode == ToolMode::Text; }
    bool IsObjectMode() const { return nToolMode == ToolMode::SelectObjects; }
    // For ToolMode::Autoshape, the command id of the chosen shape.
    int GetToolShape() const { return nToolShape; }
    void SetToolShape(int shape) { nToolShape = shape; }
    ObjectSubMode GetSubMode() const { return bReshape; }
    ObjectSubMode GetPreviousSubMode() const { return bPrevReshape; }
    // The sub-mode that it replaces becomes the previous one.
    void SetSubMode(ObjectSubMode mode) { bPrevReshape = std::exchange(bReshape, mode); }

    // ---- View state

    int GetDpiX() const { return nDpiX; }
    int GetDpiY() const { return nDpiY; }
    void SetDpi(int x, int y) { nDpiX = x, nDpiY = y; }
    CViewOptions& GetViewOptions() { return m_viewOptions; }
    const CViewOptions& GetViewOptions() const { return m_viewOptions; }
    // The options as drawing sees them: a locked document shows no formatting marks.
    CViewOptions GetDisplayOptions() const;
    // Gives the context this engine's resolution, zoom and display options, and no offset.
    void GetViewMetrics(CDrawContext& context) const;
    int GetZoom() const { return m_shown.nZoom; }
    void SetZoom(int percent) { m_shown.nZoom = percent; }
    int GetFirstVisiblePage() const { return m_shown.nFirstPage; }
    int GetLastVisiblePage() const { return m_shown.nLastPage; }
    void SetVisiblePages(int first, int last) { m_shown.nFirstPage = first, m_shown.nLastPage = last; }
    bool IsPageVisible(int number) const { return number >= m_shown.nFirstPage && number <= m_shown.nLastPage; }
    CSize GetExtent() const { return m_shown.GetExtent(); }
    void SetExtent(CSize extent) { m_shown.SetExtent(extent); }
    // The scroll origin, as the host knows it.
    CPoint GetOrigin() const { return m_shown.GetOrigin(); }
    void SetOrigin(CPoint origin) { m_shown.SetOrigin(origin); }
    // These three store the origin and tell the host.
    void FireChangeDocPos(int x, int y);
    void SetOrgX(int x);
    void SetOrgY(int y);
    // While the document is switched to the other layout for a moment, the host is not told of the origins on the
    // way: it hears once, at the end, where the view then stands, if that is not what it heard last.
    void HoldDocPosEvents() { ++m_docPosHolds; }
    void ReleaseDocPosEvents();
    // The document point that is drawn at client pixel (0, 0).
    CPoint GetPaintOrigin() const { return CPoint(nPaintOrgX, nPaintOrgY); }
    void SetPaintOrigin(CPoint origin) { nPaintOrgX = origin.x, nPaintOrgY = origin.y; }
    // Off while a position that the host gave is applied.
    void EnableClampOrigin(bool enable) { bClampOrigin = enable; }
    // The scroll origins of the Back and Forward commands, the newest last.
    std::vector<CPoint>& GetBackPositions() { return arrBackPos; }
    std::vector<CPoint>& GetForwardPositions() { return arrForwardPos; }
    void PushBackPosition();
    // Takes the other engine's view state; its page positions move here.
    void CopyViewState(CCmdEngine& other);
    // Throws when a stored length or count is impossible.
    void Serialize(CRecordArchive& archive);
    // After loading, once the pages are there: every page gets a position, and the visible range lies within them.
    void FitViewStateToPages(const CPageArray& pages);

    // ---- Pages

    // The document point of a page's corner; (0, 0) for a page that has none.
    CPoint GetPagePos(int number) const;
    int GetPageX(int number) const { return GetPagePos(number).x; }
    int GetPageY(int number) const { return GetPagePos(number).y; }
    // Ignored for a page that has no position yet.
    void SetPagePos(int number, int x, int y);
    int GetPagePosCount() const { return static_cast<int>(arrPagePos.GetPoints().size()); }
    // The pages before `firstPage` stay where they are.
    void LayoutPagePositions(const CPageArray& pages, int firstPage = 1);
    void UpdateScrollExtent();
    void ClampOrigin();
    void UpdateVisiblePageRange();
    // The page of the selection, else the remembered one. With `recompute` it is one of the visible pages.
    int GetCurrentPageIndex(bool recompute = false);
    CPage* GetCurrentPage(bool recompute = false);
    int GetRememberedPage() const { return nCurPage; }
    void RememberPage(int number) { nCurPage = number; }
    // Of two visible pages, the one that shows more. Of more than two: the first, or nothing without `acceptMany`.
    std::optional<int> ChooseCurrentPage(bool acceptMany) const;
    // Resumes a relayout that was put off, up to a page (0: to the end). False when none was pending.
    bool RelayoutPendingPages(int stopPage);
    CPage* PageFromPoint(CPoint client, bool visibleOnly) const;
    void GoToPage(int number);
    // Hands the text to the web page or back. It ends with g_bRedrawSuspended clear.
    bool SetWebMode(bool web);
    // Makes the web page as wide as the window or, without `fit`, as an A4 page.
    void FitWebPageWidth(bool fit);

    // ---- Coordinates

    int TwipsToPixelsX(int twips) const;
    int TwipsToPixelsY(int twips) const;
    int PixelsToTwipsX(int pixels) const;
    int PixelsToTwipsY(int pixels) const;
    [[nodiscard]] CRect PageToClientRect(const CPage& page, const CRect& rect) const;
    [[nodiscard]] CPoint PageToClientPoint(const CPage& page, CPoint point) const;
    [[nodiscard]] CPoint PageToClientXY(const CPage& page, int x, int y) const
    {
        return PageToClientPoint(page, {x, y});
    }
    int PageToClientX(const CPage& page, int x) const;
    int PageToClientY(const CPage& page, int y) const;
    [[nodiscard]] CRect ClientToPageRect(const CPage& page, const CRect& rect) const;
    [[nodiscard]] CPoint ClientToPagePoint(const CPage& page, CPoint point) const;
    int ClientToPageX(const CPage& page, int x) const;
    int ClientToPageY(const CPage& page, int y) const;
    [[nodiscard]] CPoint FrameToClientPoint(const CFrame& frame, CPoint point) const;
    int FrameToClientX(const CFrame& frame, int x) const;
    int FrameToClientY(const CFrame& frame, int y) const;
    [[nodiscard]] CPoint ClientToFramePoint(const CFrame& frame, CPoint point) const;
    int ClientToFrameX(const CFrame& frame, int x) const;
    int ClientToFrameY(const CFrame& frame, int y) const;
    [[nodiscard]] CPoint ClampPointToPage(const CPage& page, CPoint client) const;
    // Within the cell's inner margins.
    [[nodiscard]] CPoint ClampPointToCell(const CPage& page, const CTableCell& cell, CPoint client) const;
    // Limits an offset so that the client rectangle `moved` stays on the page.
    [[nodiscard]] CSize ClampOffsetToPage(const CPage& page, CSize offset, const CRect& moved) const;
    // The view's client area in logical pixels; empty without a view.
    CRect GetClientArea() const;
    CSize GetClientSizeInTwips() const;
    bool IsPointInClient(CPoint client, CSize inset = {}) const;
    RectVisibility GetRectVisibility(const CPage& page, const CRect& rect) const;
    // The rulers' tracking marks go to a point on a page (twips); the drag loops call it, since they take the mouse
    // messages themselves.
    void FollowOnRulers(CPoint pagePoint) const;

    // ---- Scrolling

    static constexpr int kDragScrollStep = 48; // pixels
    // Scrolls by a step (pixels) towards a point that has reached the client's edge, and prepares the DC anew.
    void AutoScroll(CDC& dc, CPoint client, CSize step = {kDragScrollStep, kDragScrollStep});
    void ScrollPointIntoView(CPoint documentPoint);
    void ScrollToPosition(CLine* line, int offset, ScrollPlacement placement = ScrollPlacement::Default,
                          SettleCaret settle = SettleCaret::Yes);
    void ScrollToCaret(ScrollPlacement placement = ScrollPlacement::Default);
    // Scrolls by whole grid steps as far as the document reaches; false when it did not move.
    bool ScrollBy(CSize pixels) { return ScrollWithinDocument(pixels); }

    // ---- Selection

    // Drops the caret and every kind of selection.
    void ClearSelection();
    void DeactivateCaret();
    // Also ends the format painter.
    void LeaveTextMode();
    void EnterTableDrawMode();
    void RememberCaretPage();
    // Inverts the marks of whatever is selected; for painting.
    void DrawSelectionMarks(CDC& dc);
    // Lines and offsets count from 0, through the whole flow.
    bool SelectByLineNumbers(int firstLine, int firstOffset, int lastLine, int lastOffset);
    // Move the caret into or out of a text box or table in the text; true when they did.
    bool EnterFrameForward(CLine* line, int offset);
    bool EnterFrameBackward(CLine* line, int offset);
    // Into the table that the line anchors, at x across (page twips): its top cells forward, its bottom ones backward.
    bool EnterTableInLine(CLine& line, int x, SearchDirection direction);

    // ---- The highlight and the drop marker. Drawing either twice removes it.

    // The ends may come in either order. False when there was no range.
    bool InvertTextRange(CDC& dc, CTextPos from, CTextPos to);
    bool InvertBlock(CDC& dc, CLine* from, CLine* to);
    void InvertLineRange(CDC& dc, const CTextPos& first, const CTextPos& last);
    void InvertBlockLines(CDC& dc, CLine* first, CLine* last);
    void InvertLineSegment(CDC& dc, CLine& line, const CRect& segment);
    void ShowDropMarker(CPoint client);
    void HideDropMarker();
    void DrawDropMarker(const CTextPos& position);

    // ---- Text under a point

    // Nothing between the parts of a split table, unless `leaveSplitObject` moves the position out of them.
    std::optional<CTextPos> PositionFromPoint(CFrame& frame, CPoint client, bool leaveSplitObject = false);
    // The innermost text frame under a page point, else the page's first body frame.
    CFrame* TextFrameAtPagePoint(CPage& page, const CFrame& leftOut, CPoint point, bool skipTables);
    bool IsPointInSelection(CPoint client);
    CLine* LineUnderPointInRange(CPoint client, const CTextPos& first, const CTextPos& last);

    // ---- Keyboard and mouse in text

    void OnChar(wchar_t code);
    void OnKeyDown(UINT key, UINT repeatCount = 1);
    void OnTextMouse(CDC& dc, ClickState state, CPoint client, UINT keys);
    void OnTextDoubleClick(CDC& dc, CPoint client, bool shift);
    // The third click of a quick series: the paragraph under the point, in place of the word of the first two. Taken
    // as a press on the word's selection, that click would start a drag of it and, released unmoved, leave a bare
    // caret, throwing the double click's selection away; a person who clicks three times means the paragraph.
    void OnTextTripleClick(CDC& dc, CPoint client);
    void StartSelection(CDC& dc, CPoint client);
    void ExtendSelectionTo(CDC& dc, CPoint client);
    void DragSelection(CDC& dc, CPoint client);
    void FinishSelection(CDC& dc, CPoint client, UINT keys);
    void SelectParagraphAt(CDC& dc, CPoint client);
    void SelectWordAt(CDC& dc, CPoint client);
    // Widens the selection that is being dragged to whole fields; the highlight follows the anchor.
    void ExtendSelectionToFields(CDC& dc);
    // Notes the field at the caret; true when `activate` followed its hyperlink.
    bool HitFieldAtCaret(bool force, bool activate, UINT keys);
    bool IsSameFlow(const CFrame* first, const CFrame* second) const;

    // ---- Inserting and deleting. Text replaces the selection; CR is dropped and LF ends a paragraph.

    void InsertText(std::wstring_view text, InsertOptions options = {});
    // In the system's code page.
    void InsertTextA(std::string_view text, InsertOptions options = {});
    void InsertImeString(std::wstring_view text, InsertOptions options = {});
    // Straight into the caret's line, leaving the undo history alone. False without an insertion point.
    bool InsertTextQuick(std::wstring_view text, bool relayout);
    bool InsertTextAQuick(std::string_view text, bool relayout);
    // Moves the lines in at the insertion point. It records nothing itself: `recordUndo` says that the caller has.
    bool InsertLines(CLineList& lines, InsertOptions options = {});
    // Anchors the frame as a character and hands it to the document. The caller lays out and records undo.
    CFrame& InsertAnchorCell(CLine& line, int index, std::unique_ptr<CFrame> frame, bool invalidate,
                             int zOrder = kNoZOrder);
    // The Delete key: characters after the caret, or the selected text, cells or objects. True when it deleted any.
    bool DeleteForward(int count = 1);
    void DeleteSelectedObjects(bool recordUndo);

    // ---- Character formats

    // Twentieths of a point.
    void SetFontSize(int size, FontScript script = FontScript::Both, FormatStep step = FormatStep::None);
    void SetFontFace(int fontId, FontScript script = FontScript::Both);
    // Without any bit the text becomes plain.
    void SetStyleBits(CharAttrs bits, bool on);
    CharAttrs GetStyleBits();
    // kNoColor removes a background colour, and leaves a text colour alone.
    void SetTextColor(COLORREF color, ColorTarget target);
    // The mask stays as the caller set it, less (for FormatScope::Selection) what differs within the selection.
    void GetCaretCharFormat(CMaskedCharFormat& format, FormatScope scope);
    void ApplyCharFormat(const CMaskedCharFormat& format, FormatStep step = FormatStep::None);

    // ---- Paragraph formats

    void GetParaFormat(CMaskedParaFormat& format, FormatScope scope);
    // The step concerns the line spacing.
    void ApplyParaFormat(const CMaskedParaFormat& format, FormatStep step = FormatStep::None);
    // For readers: the lines are marked for layout, and nothing is recorded.
    void ApplyParaFormatToParagraph(const CMaskedParaFormat& format, CLine& line);
    // The index of the format that results from applying the masked members to the one at `index`.
    int ApplyMaskedParaFormat(const CMaskedParaFormat& format, int index, FormatStep step = FormatStep::None);
    // Clears the mask bits of the members that differ; false when none is left.
    static bool MergeParaFormatMask(CMaskedParaFormat& format, const CParaFormat& other);
    // Nothing when the paragraphs differ.
    std::optional<ParaAlign> GetParagraphAlign();
    void SetParagraphAlign(ParaAlign align);
    // For readers: the caret's line alone, without undo.
    void SetCaretParagraphAlign(ParaAlign align);
    // kMixedSpacing when the paragraphs differ.
    int GetLineSpacing();
    void SetLineSpacing(int percent, FormatStep step = FormatStep::None);
    // For readers: one line, without undo. A positive value is a gap in twips, any other a negated percentage.
    void SetLineSpacingAt(int value, bool previousLine);
    int GetCharacterSpacing();
    void SetCharacterSpacing(int percent, FormatStep step = FormatStep::None);
    // Nothing outside text.
    std::optional<ParaBorder> GetParaBorder() const;
    void SetParaBorder(const ParaBorder& border);
    VerticalAlign GetVerticalAlign();
    void SetVerticalAlign(VerticalAlign align);

    // ---- Text direction and styles

    TextDirection GetTextDirection();
    void SetTextDirection(TextDirection direction);
    void SetCaretFrameDirection(TextDirection direction);
    void ApplyStyleByIndex(int index);
    void ApplyStyleByName(std::wstring_view name);
    void ApplyStyleToFrame(CFrame& frame, int styleId);
    void ApplyStyleToSelectedFrames(int styleId);
    // For readers: the typing format and the caret's paragraph, without undo. The id when it applied; a negative id
    // comes back as it was, and 0 says nothing applied (no insertion point, or no such style).
    int ApplyParagraphStyle(int styleId);

    // ---- Bullets, numbering and indents

    ParagraphList GetParagraphListDef();
    bool IsBulletParagraph();
    bool IsNumberedParagraph();
    // 1 to 7; 0 repeats the last one.
    void ApplyUserBullet(int number);
    void ApplyBulletList(const CListDef& definition, ListMembership membership = ListMembership::Replace);
    // A start number of 0 continues the list.
    void ApplyNumbering(int startNumber = 0);
    void ApplyNumberingList(const CListDef& definition, int startNumber = 0,
                            ListMembership membership = ListMembership::Replace);
    void RemoveBullets();
    void RemoveNumbering();
    // Rebuilds the numbers after the line's paragraph; returns the last paragraph start it changed, or the line.
    // `beforeChange` sees each paragraph start that it changes, before the change.
    CLine* RenumberFollowing(CLine& line, const std::function<void(CLine&)>& beforeChange = {});
    // Deletes the bullet or number of a paragraph's first line; the caret stays on its character.
    void RemoveListText(CLine& line);
    // Returns the level's left indent.
    int SetParagraphList(CLine& line, const CListDef& definition, int level);
    void ClearParagraphList(CLine& line, int level);
    CString BuildListText(CLine& line, const CListDef& definition, int startNumber);
    int GetPreviousNumber(CLine& line, int level, int ownLevel);
    void SetListHangingIndent(CLine& line, int textIndex);
    // True when something changed.
    bool IncreaseIndent(IndentStep step = IndentStep::ListLevel);
    bool DecreaseIndent(IndentStep step = IndentStep::ListLevel);

    // ---- Page setup, headers and footers

    PageSetupValues GetPageSetup();
    void ApplyPageSetup(const PageSetupValues& values, PageSetupScope scope,
                        PageSetupTarget target = PageSetupTarget::ActivePages);
    void ApplyPageSetupToPage(CPage& page, const PageSetupValues& values);
    // Makes the body frames anew from the column set, keeping their text and ids.
    void RebuildPageBodyFrames(CPage& page);
    // Asks the user; true when something was applied.
    bool HeaderFooterCommand();
    bool SetHeaderFooter(const HeaderFooterRequest& request);
    // Fits the page's header and footer to its options, making those it lacks.
    bool SetupHeaderFooterFrames(CPage& page, HeaderFooterParts parts);
    bool ApplyHeaderFooterToPage(int pageNumber, CPage& source, HeaderFooterParts parts, ParityFilter parity);
    void PutCaretInto(CFrame& frame);
    // From the text of a header or footer to the top of its page's body text; false elsewhere.
    bool LeaveHeaderFooter();

    // ---- Footnotes and endnotes

    // The id of the frame that holds the new note's text; 0 when refused.
    int InsertFootnote();
    int InsertEndnote();
    bool CanInsertNote(bool beep);
    bool IsCaretInNoteText() const;
    // Turns the notes at the caret into the other kind.
    bool ConvertNotes();
    // The note's number in its new kind; 0 when there is no such note.
    int FootnoteToEndnote(int number);
    int EndnoteToFootnote(int number);
    std::optional<CTextPos> FindNote(NoteTarget target, int number);
    void GoToNote(NoteTarget target, int number);
    // From a reference to its text, or back.
    void GoToNoteCounterpart(CLine& line, int index);
    bool GoToNoteFromCaret();
    // Which of its page's footnote references this one is, counted from 1.
    int FootnoteNumberOnPage(int number);
    void RelayoutFootnoteReference(CPage& page, int number);

    // ---- Copying and dragging. The drop lands at g_DragSourcePos.

    // Null when nothing is selected.
    std::unique_ptr<CClipboardData> CopySelection();
    std::unique_ptr<CClipboardData> BuildDragFragment();
    std::unique_ptr<CClipboardData> CutDragSelection();
    // A record that is being replayed is filled anew in place of a new one.
    void DropDraggedText(CDC* dc, DropEffect effect, DragContent content, CUndoDragMoveData* replayed = nullptr);
    bool CanDropAt(const CTextPos& first, const CTextPos& last, const CTextPos& drop, DropEffect effect);
    bool InsertDraggedFragment(CClipboardData& fragment, DragContent content, DropEffect effect,
                               CUndoDragMoveData* replayed);

    // ---- Placing frames. A frame that is passed with ownership goes to the document's floating frames.

    CFrame* CreateTextBox(CPage& page, const CRect& rect, TextBoxSizing sizing, int zOrder = kNoZOrder);
    // Without a width it is as wide as the line's frame; without a height it grows with its text.
    CFrame* InsertTextBoxAt(CLine& line, int index, std::optional<int> width, std::optional<int> height,
                            FramePlacement placement, CPoint offset, int zOrder = kNoZOrder);
    CFrame& PlaceFrame(CPage& page, std::unique_ptr<CFrame> frame, FramePlacement placement, PositionBase base,
                       int zOrder = kNoZOrder);
    CFrame& AnchorFrameAtLineEnd(CLine& line, std::unique_ptr<CFrame> frame, FramePlacement placement,
                                 PositionBase base, int zOrder = kNoZOrder);
    void ReanchorFrame(CLine& line, CFrame& frame, FramePlacement placement, PositionBase base);
    // As a character, without layout.
    CFrame& InsertAnchoredFrame(CLine& line, int offset, std::unique_ptr<CFrame> frame);
    // A picture: at the caret, or floating on the current page when there is none. Null when refused.
    CFrame* InsertFrame(std::unique_ptr<CFrame> frame, const InsertFrameOptions& options = {});
    // A frame of `pixels` that carries an HTML element which the editor keeps as it is.
    std::unique_ptr<CFrame> CreateHtmlTagFrame(CPage& page, CSize pixels, std::unique_ptr<CHtmlExtendTag> tag);
    CFrame* CreateTableByRect(CPage& page, const CRect& rect);
    // Switches the selected frame between floating and in the text.
    void ToggleAnchor();
    // Of the selected frames, else the default for new ones.
    void SetWrapStyle(WrapMode wrap, bool behindText);
    // Whether text wraps around a selected frame or a member of a selected group.
    bool SelectionHasMarkedFrame() const;
    bool FollowFrameLink(CFrame& frame);
    // With a step of 0 and a count, the count-th object of the kind; else the next one, moved on by count * step.
    CFrame* FindObjectFrame(ObjectKind kind, int count, int step, SearchDirection direction);
    void SelectFrameAndShow(CFrame& frame);
    // True when a table that is split over pages left the selection.
    bool DeselectSplitTables();
    int GetMaxFloatingFrameWidth() const;
    int GetMaxFloatingFrameBottom() const;

    // ---- New drawing objects. Points are page points; the frames belong to no list yet.

    std::unique_ptr<CFrame> CreateLineFrame(CPage& page, CPoint start, CPoint end, const CDrawDefaults& style);
    std::unique_ptr<CFrame> CreateRectangleFrame(CPage& page, const CRect& box, const CDrawDefaults& style,
                                                 bool minimumSize);
    std::unique_ptr<CFrame> CreateRoundRectFrame(CPage& page, const CRect& box, const CDrawDefaults& style);
    std::unique_ptr<CFrame> CreateEllipseFrame(CPage& page, const CRect& box, const CDrawDefaults& style);
    std::unique_ptr<CFrame> CreateArcFrame(CPage& page, CPoint start, CPoint end, const CDrawDefaults& style);
    std::unique_ptr<CFrame> CreatePolyFrame(CPage& page, std::span<const CPoint> points, PolyOptions options,
                                            const CDrawDefaults& style);
    // Null unless there are three points.
    std::unique_ptr<CFrame> CreatePieFrame(CPage& page, std::span<const CPoint> points, const CDrawDefaults& style);
    // `shape` is a shape's command id or type; null when there is no such shape.
    std::unique_ptr<CFrame> CreateAutoshapeFrame(CPage& page, const CRect& box, int shape, const CDrawDefaults& style);

    // ---- What lies under the pointer

    // Fills in the tracker's zone, page, frame and detail; true when something is there.
    bool HitTest(CObjectTracker& tracker);
    bool HitTestVertex(CObjectTracker& tracker);
    bool HitTestHandle(CObjectTracker& tracker);
    bool HitTestTable(CObjectTracker& tracker);
    bool IsHyperlinkHit(CFrame& frame, CPoint client, UINT keys);
    bool IsTextBoxBorderHit(CFrame& frame, CPoint point);
    static bool IsInSelectionBar(const CFrame& frame, CPoint point);
    bool IsPointInFrame(CFrame& frame, CPoint point, FrameHitOptions options = {});
    // With `selectionBar` the caret learns whether the point lies in the selection bar.
    CFrame* FrameUnderClientPoint(CPoint client, bool selectionBar = false);
    CFrame* FindFrameAtPagePoint(CPage& page, CPoint point, bool selectionBar = false);
    // The topmost object in front of the text or behind it.
    CFrame* FrameUnderPagePoint(CPage& page, CPoint point, bool behindText);
    CFrame* FindFrameInList(CPage& page, CFrameList& frames, CPoint point, FrameHitOptions options);
    CFrame* FindFloatingFrameAt(CPage& page, CFrameList& frames, CPoint point, HitLayer layer);
    CFrame* FrameAtPoint(CPage& page, CFrame& frame, CPoint point, FrameHitOptions options);
    // The innermost object anchored in the frame's lines under the point; none behind the text.
    CFrame* FindObjectAnchoredIn(const CFrame& frame, CPoint point);
    // Where a handle of the rectangle sits: edge handles at the middle of their edge.
    static CPoint GetHandlePoint(const CRect& rect, FrameHandle handle);

    // ---- Handles and outlines. Drawing one twice removes it.

    void DrawObjectTracker(CDC& dc, const CFramePtrList& frames, AnchorMarkers markers, CFrame* only = nullptr);
    void DrawAnchorMarker(CDC& dc, const CFrame& frame, AnchorMarkers markers);
    void ComputeSelectionBounds(const CFramePtrList& frames, const CFrame* dragged = nullptr);
    void DrawMoveOutline(CDC& dc, CPoint client, const CFrame& frame);
    void EraseMoveOutline(CDC& dc, const CFrame& frame);
    void DrawResizeOutline(CDC& dc, CPoint client, const CFrame& frame);
    void EraseResizeOutline(CDC& dc, const CFrame& frame);
    // The corner of its rectangle at which a line starts.
    static FrameHandle LineCornerCode(CPoint start, const CRect& rect);

    // ---- Objects under the mouse. The loops run inside the press and end at the release.

    bool ObjectModePress(CObjectTracker& tracker);
    bool SelectObjects(CDC& dc, CObjectTracker& tracker);
    // Toggles the frames of `toggled` in the selection and empties it. Both are in z-order.
    void MergeSelectionInZOrder(CFramePtrList& selection, CFramePtrList& toggled);

    bool MoveObjects(CDC& dc, CObjectTracker& tracker);
    bool MoveInlineObject(CDC& dc, CObjectTracker& tracker);
    void FinishMove(CDC& dc, CPoint client, bool recordUndo);
    void OffsetSelectedFrames(CPage& page, CFramePtrList& frames, CSize pixels);
    void OffsetGroupMembers(CPage& page, CFrame& group, CSize twips);
    // Moves a table frame and its cells; false for any other frame.
    bool OffsetObjectFrame(CPage& page, CFrame& table, CSize twips);
    void CopyObjectsByOffset(CPage& page, CSize pixels);
    void NudgeObjects(UINT key, UINT repeatCount = 1);
    void ScrollByArrowKey(UINT key);
    [[nodiscard]] CPoint SnapToGrid(const CPage& page, CPoint point, SnapMode mode = SnapMode::Absolute);

    bool ResizeObject(CDC& dc, CObjectTracker& tracker);
    [[nodiscard]] static CPoint ConstrainAspect(FrameHandle handle, CPoint opposite, CPoint client);
    void ApplyResize(CFrame& frame, CPoint client);
    void ScaleObjects(CPage& page, CFramePtrList& frames, const ObjectScale& scale);
    bool ScaleGroup(CPage& page, CFrame& group, CPoint fixedCorner, const ObjectScale& scale);
    static CPoint GetFixedCorner(FrameHandle handle, const CFrame& frame);
    static CPoint GetMovingCorner(FrameHandle handle, const CFrame& frame);
    static CRect GetMembersBounds(const CFrameList& members);

    void ToggleVertexEdit(CDC& dc);
    bool DragVertex(CDC& dc, CObjectTracker& tracker);
    static std::optional<VertexNeighbours> GetVertexNeighbours(const CObjectTracker& tracker);
    static void DrawVertexSegments(CDC& dc, CPoint before, CPoint vertex, CPoint after, VertexKind kind);
    void ApplyVertexMove(CObjectTracker& tracker, CPoint client, VertexKind kind);

    // True when an object was created.
    bool DrawingToolPress(CObjectTracker& tracker);
    // These leave the object's page points in the tracker; false when cancelled.
    bool TrackDragRectangle(CDC& dc, CObjectTracker& tracker);
    bool TrackClickedPoints(CDC& dc, CObjectTracker& tracker);
    bool TrackFreehand(CDC& dc, CObjectTracker& tracker);
    void DrawToolPreview(CDC& dc, const CPage& page, CPoint from, CPoint to, bool fixedSegment);
    void RedrawFixedSegments(CDC& dc, const CPage& page, std::span<const CPoint> points);
    CFrame* CreateObjectForTool(CObjectTracker& tracker);
    bool TrackTablePen(CDC& dc, CObjectTracker& tracker);

private:
    void SwitchLayout(bool web);
    void ApplyCharFormatToFrames(const CMaskedCharFormat& format, FormatStep step);
    // False when the document has no more to show in that direction.
    bool ScrollWithinDocument(CSize pixels);
    void InsertTextAsLines(std::wstring_view text, InsertOptions options);
    // Visits the page rectangle of each line's share of a range, or of the block, until `visit` returns false.
    void ForEachVisibleSegment(const CTextPos& first, const CTextPos& last, bool block,
                               const std::function<bool(CLine&, const CRect&)>& visit);
    void InvertVisibleSegments(CDC& dc, const CTextPos& first, const CTextPos& last, bool block);

    CTavoWordDoc* pDoc = nullptr;
    CTavoView* pView = nullptr;
    CCaret* pCaret = nullptr;
    CFramePtrList* pSelFrames = nullptr;
    CCharFormatTable* pCharFormats = nullptr;
    CParaFormatTable* pParaFormats = nullptr;
    CStyleSheet* pStyleSheet = nullptr;
    CListDefArray* pListDefs = nullptr;

    int nDpiX = 0;
    int nDpiY = 0;
    CViewOptions m_viewOptions;
    LayoutView m_shown;
    LayoutView savedLayout; // of the layout that is not shown
    int nPaintOrgX = 0;
    int nPaintOrgY = 0;
    CPagePosArray arrPagePos;
    std::vector<CPoint> arrBackPos;
    std::vector<CPoint> arrForwardPos;
    bool bClampOrigin = true;
    int m_docPosHolds = 0;
    bool m_docPosPending = false;
    // The origin and zoom that the host heard last.
    std::optional<std::tuple<int, int, int>> m_toldDocPos;
    int nCurPage = 0;

    ToolMode nToolMode = ToolMode::SelectObjects;
    int nToolShape = 0;
    // The two ways of InsertFrame.
    CFrame* InsertFrameInText(std::unique_ptr<CFrame> frame, const InsertFrameOptions& options, CPictureFrame* picture);
    CFrame* InsertFloatingFrame(std::unique_ptr<CFrame> frame, const InsertFrameOptions& options,
                                CPictureFrame* picture);

    // The steps of HitTest.
    bool IsOverBodyText(CPage& page, const CObjectTracker& tracker);
    bool HitTextFrame(CObjectTracker& tracker, CFrame& frame);
    bool HitObjectFrame(CObjectTracker& tracker, CFrame& frame);

    ObjectSubMode bReshape = ObjectSubMode::None;
    ObjectSubMode bPrevReshape = ObjectSubMode::None;
};
