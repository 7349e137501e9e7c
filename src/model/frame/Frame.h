#pragma once

#include "framework/core/File.h"
#include "framework/core/Geometry.h"
#include "framework/core/Object.h"
#include "framework/core/String.h"
#include "imaging/codecs/Picture.h"
#include "model/frame/FrameType.h"
#include "model/text/TextPos.h"

class CDC;
class CDrawContext;
class CDrawFigure;
class CFrameList;
class CFramePtrList;
class CHtmlExtendTag;
class CLineList;
class CPage;
class CPageArray;
class CPictureFrame;
class CShape;
class CTable;
class CTableCell;
enum class FieldSelection;
struct RawRecord;

// What a frame holds: the one member that its type calls for, or nothing.
struct FrameContent
{
    FrameContent();
    FrameContent(FrameContent&&) noexcept;
    FrameContent& operator=(FrameContent&&) noexcept;
    ~FrameContent();

    bool IsEmpty() const { return !members && !lines && !figure && !table && !htmlTag && !raw; }

    std::unique_ptr<CFrameList> members;
    std::unique_ptr<CLineList> lines;
    std::unique_ptr<CDrawFigure> figure;
    std::unique_ptr<CTable> table;
    std::unique_ptr<CHtmlExtendTag> htmlTag;
    std::unique_ptr<RawRecord> raw; // of a frame type that this version does not know
};

// New content of the kind that the type calls for; empty for an unknown type.
FrameContent CreateFrameContent(CFrameType type);

// Where a hyperlink is: at a field's start marker, or on a frame (whose anchor the position then is, if it has one).
struct HyperlinkPlace
{
    CTextPos position;
    CFrame* frame = nullptr;
};

// A search through the input fields in text order, and its progress.
struct InputFieldSearch
{
    CString name = {};
    int occurrence = 0;              // how many fields of that name to pass over
    std::optional<int> afterId = {}; // instead of the name: the first field after this one
    int seenCount = 0;
    bool passedAfterId = false;
};

// Who asks for a frame's memo text: the host's memo list, or the page of memos appended to the document.
enum class MemoForm
{
    List,
    Page,
};

struct LineIndexAndOffset
{
    int lineIndex = 0;
    int offset = 0;
};

// The id as an anchor cell carries it.
constexpr std::uint16_t ToAnchorId(int frameId)
{
    return static_cast<std::uint16_t>(frameId);
}

// A rectangle on a page with one kind of content: text, a group, a figure, a table, a picture or an HTML element.
// Coordinates are twips from the top-left corner of the paper. A frame is owned by a CFrameList or by a table cell.
class CFrame : public CObject
{
public:
    static constexpr int kDefaultHitTolerance = 60;
    static constexpr CPoint kNoSavedOffset{-1, -1};
    // Added around the outer rectangle when asking whether anything of the frame can be seen.
    static constexpr int kBoundsMargin = 40;

    explicit CFrame(CFrameType type = CFrameType::None, int id = 0);
    CFrame(const CFrame&) = delete;
    CFrame& operator=(const CFrame&) = delete;
    // The anchor cell stays in the text.
    ~CFrame() override;

    // Whether a pointer that was held across an edit still points to a frame.
    static bool IsLive(const CFrame* frame);

    // ---- Identity

    int GetId() const { return m_id; }
    void SetId(int id);
    // The frame this one is paired with: a note area and its text frame, or the first piece of a split cell.
    int GetLinkedId() const { return m_props.linkedId; }
    void SetLinkedId(int id) { m_props.linkedId = id; }
    const CString& GetName() const { return m_props.name; }
    void SetName(std::wstring_view name) { m_props.name = name; }
    // The drawing object that the Word import made the frame from.
    int GetImportKey() const { return m_importKey; }
    void SetImportKey(int key) { m_importKey = key; }

    CFrameType GetType() const { return m_props.type; }
    void SetType(CFrameType type) { m_props.type = type; }
    bool Is(CFrameType type) const { return m_props.type == type; }
    bool IsGroup() const { return Is(CFrameType::Group); }
    bool IsBody() const { return Is(CFrameType::Body); }
    bool IsTextBox() const { return Is(CFrameType::TextBox); }
    bool IsTable() const { return Is(CFrameType::Table); }
    bool IsTableCell() const { return Is(CFrameType::TableCell); }
    bool IsNoteArea() const { return Is(CFrameType::NoteArea); }
    bool IsHeaderOrFooter() const { return Is(CFrameType::Header) || Is(CFrameType::Footer); }
    bool IsFigure() const { return IsFigureFrameType(GetType()); }
    // By its type; the list itself may be missing.
    bool HasTextLines() const { return IsTextFrameType(GetType()); }
    bool IsPicture() const { return HasFlag(FrameFlag::Picture); }
    // Null for any other frame.
    CPictureFrame* AsPicture();
    const CPictureFrame* AsPicture() const;
    // The file name or address of a picture; empty for any other frame.
    CString GetPictureSource() const;

    // ---- Flags

    // Any of the flags.
    bool HasFlag(Flags<FrameFlag> flags) const { return m_props.flags.HasAny(flags); }
    void SetFlag(Flags<FrameFlag> flags, bool on = true) { m_props.flags.Set(flags, on); }
    void ClearFlag(Flags<FrameFlag> flags) { m_props.flags.Clear(flags); }
    Flags<FrameFlag> GetFlags() const { return m_props.flags; }
    void SetFlags(Flags<FrameFlag> flags) { m_props.flags = flags; }
    bool IsProtected() const { return HasFlag(FrameFlag::Protected); }
    bool IsBehindText() const { return HasFlag(FrameFlag::BehindText); }
    bool IsInline() const { return HasFlag(FrameFlag::PlacementBits); }
    bool IsFloating() const { return !IsInline(); }
    // An inline frame whose height beyond the text counts as depth below it.
    bool IsHanging() const { return IsInline() && HasFlag(FrameFlag::WrapSideBits); }
    FramePlacement GetPlacement() const { return IsInline() ? FramePlacement::Inline : FramePlacement::Floating; }
    void SetPlacement(FramePlacement placement) { SetField(FrameFlag::PlacementBits, placement); }
    VerticalAlign GetVerticalAlign() const { return GetField<VerticalAlign>(FrameFlag::VerticalAlignBits); }
    void SetVerticalAlign(VerticalAlign align) { SetField(FrameFlag::VerticalAlignBits, align); }
    WrapMode GetWrapMode() const { return GetField<WrapMode>(FrameFlag::WrapModeBits); }
    void SetWrapMode(WrapMode mode) { SetField(FrameFlag::WrapModeBits, mode); }
    WrapSide GetWrapSide() const { return GetField<WrapSide>(FrameFlag::WrapSideBits); }
    void SetWrapSide(WrapSide side) { SetField(FrameFlag::WrapSideBits, side); }
    FloatAlign GetFloatAlign() const { return GetField<FloatAlign>(FrameFlag::FloatAlignBits); }
    void SetFloatAlign(FloatAlign align) { SetField(FrameFlag::FloatAlignBits, align); }
    TextDirection GetDirection() const { return m_props.direction; }
    void SetDirection(TextDirection direction) { m_props.direction = direction; }
    bool IsVertical() const { return m_props.direction == TextDirection::Vertical; }

    // ---- Content. Each getter gives null when the frame holds something else; each setter replaces all content
    // and makes the new one point back to the frame.

    bool HasContent() const { return !m_content.IsEmpty(); }
    CFrameList* GetMembers() const { return m_content.members.get(); }
    CLineList* GetLines() const { return m_content.lines.get(); }
    CDrawFigure* GetFigure() const { return m_content.figure.get(); }
    CTable* GetTable() const { return m_content.table.get(); }
    CHtmlExtendTag* GetHtmlTag() const { return m_content.htmlTag.get(); }
    CLine* GetFirstLine() const;
    CLine* GetLastLine() const;
    // Makes an empty list when there is none.
    CLineList& EnsureLines();

    void SetContent(FrameContent content);
    void SetMembers(std::unique_ptr<CFrameList> members);
    void SetLines(std::unique_ptr<CLineList> lines);
    void SetFigure(std::unique_ptr<CDrawFigure> figure);
    void SetTable(std::unique_ptr<CTable> table);
    void SetHtmlTag(std::unique_ptr<CHtmlExtendTag> tag);
    // New, empty content for the frame's type.
    void CreateContent() { SetContent(CreateFrameContent(GetType())); }
    FrameContent ReleaseContent();
    // Appends the source's lines to this frame's; a frame without content takes the source's whole.
    void TakeContent(CFrame& source);

    // The autoshape of a text box, or the line and fill of another text frame.
    CShape* GetShape() const { return m_shape.get(); }
    void SetShape(std::unique_ptr<CShape> shape);
    std::unique_ptr<CShape> ReleaseShape();
    // kNoShapeType without a shape.
    int GetShapeType() const;
    // The cell whose text frame this is.
    CTableCell* GetTableCell() const { return m_props.tableCell; }
    void SetTableCell(CTableCell* cell) { m_props.tableCell = cell; }

    // The members of a group, the cell frames of a table, or the frames anchored in the text.
    std::vector<CFrame*> GetInnerFrames(Flags<Propagate> which = Propagate::All) const;

    // ---- Copying

    // A frame of the same class with the same settings, id and page, but without content, shape, anchor or list.
    virtual std::unique_ptr<CFrame> Clone() const;
    // The settings that Clone copies.
    void CopySettingsFrom(const CFrame& source);
    // A clone with its own copy of the figure and the shape. Text, members and tables are not copied.
    std::unique_ptr<CFrame> Duplicate() const;
    void CopyDrawingFrom(const CFrame& source);
    // A duplicate that is filled with the picture, for ReplaceFrame; null when the picture cannot be loaded.
    std::unique_ptr<CPictureFrame> CreatePictureReplacement(const CString& picturePath, bool tile) const;

    // ---- List, page and document

    CFrameList* GetList() const { return m_list; }
    // Null at the ends of the list.
    CFrame* GetNext() const { return m_next; }
    CFrame* GetPrev() const { return m_prev; }
    // Takes the frame out of its list; null when it is in none.
    std::unique_ptr<CFrame> Unlink();
    // The key by which CFrameList::AddByZOrder places it.
    int GetZOrder() const { return m_props.zOrder; }
    void SetZOrder(int zOrder) { m_props.zOrder = zOrder; }

    CPage* GetPage() const { return m_props.page; }
    // Counts every frame that comes into a list, leaves one or changes its page: what was found of the frames on a page
    // stays right while this stays the same.
    static std::uint64_t GetPlacementChangeCount() { return s_placementChanges; }
    static void NotePlacementChange() { ++s_placementChanges; }
    // Returns the former page. Nothing is passed on when the page stays the same.
    CPage* SetOwner(CPage* page, Flags<Propagate> propagate = Propagate::All);
    // That of its page; the current document for a frame without a page.
    CTavoWordDoc* GetDocument() const;
    PageArrayKind GetPageArrayKind() const;
    // Puts the frame, with the cells of a table and the members of a group, on the page of its stored number.
    void ResolveOwnerPage(const CPageArray& pages);

    // ---- Geometry

    const CRect& GetRect() const { return m_props.rect; }
    void SetRect(const CRect& rect) { m_props.rect = rect; }
    // An autoshape with text also adapts its text insets, and lays its text out again.
    void SetRectUpdate(const CRect& rect);
    // The members of a group follow its top-left corner.
    void MoveTo(const CRect& rect);
    int GetWidth() const { return m_props.rect.Width(); }
    int GetHeight() const { return m_props.rect.Height(); }
    // With the outer margins.
    CRect GetMarginRect() const;
    int GetOuterWidth() const { return GetMarginRect().Width(); }
    int GetOuterHeight() const { return GetMarginRect().Height(); }
    CRect GetOuterRect(OuterRectMode mode) const;
    // The distances kept from the text that flows around the frame.
    const CRect& GetMargins() const { return m_props.margins; }
    void SetMargins(const CRect& margins) { m_props.margins = margins; }
    // The distances between the rectangle and the frame's own lines.
    const CRect& GetInsets() const { return m_props.insets; }
    void SetInsets(const CRect& insets) { m_props.insets = insets; }
    // The size that an HTML page asked for: pixels, or a percentage as a negative number.
    CSize GetHtmlSize() const { return m_props.htmlSize; }
    void SetHtmlSize(CSize size) { m_props.htmlSize = size; }

    // Never true of table cells, headers and footers.
    bool IsInsideRect(const CRect& rect) const;
    virtual bool HitTest(CPoint point, int tolerance) const;
    // A tolerance below 1 stands for the default.
    FrameHandle HitTestHandle(CPoint point, int tolerance) const;
    // The index of one of the figure's points.
    std::optional<int> HitTestVertex(CPoint point, int tolerance) const;
    // Top to bottom, and left to right. False when there is nothing to flip.
    bool FlipVertical();
    bool FlipHorizontal();

    // ---- Anchor and offset

    PositionBase GetPositionBase() const { return m_props.positionBase; }
    void SetPositionBase(PositionBase base) { m_props.positionBase = base; }
    // Of a floating frame's top-left corner from its position base.
    CPoint GetOffset() const { return m_props.offset; }
    void SetOffset(CPoint offset) { m_props.offset = offset; }
    // The offset that a frame had before it was rebased to its paragraph.
    CPoint GetSavedOffset() const { return m_savedOffset; }
    void SetSavedOffset(CPoint offset) { m_savedOffset = offset; }
    // Null when the frame has no anchor, or the line has been deleted.
    CLine* GetAnchorLine() const;
    int GetAnchorIndex() const { return m_anchorIndex; }
    // Only records where the anchor cell is.
    void SetAnchor(CLine* line, int index = 0) { m_anchorLine = line, m_anchorIndex = index; }

    // The place in the text under the frame's leading corner.
    std::optional<CTextPos> FindAnchorPosition(FramePlacement placement) const;
    // Inserts the anchor cell at that place; for a floating frame, at the start of that paragraph.
    bool AttachAnchor();
    void DetachAnchor();
    // The paragraph under the frame is no longer that of its anchor.
    bool IsAnchorStale() const;
    // From the rectangle to the offset, and back.
    void UpdateAnchorOffset();
    void RepositionFromOffset();
    // How far down in this text frame the frames aligned to its edges reach.
    int GetFloatingObjectsBottom() const;

    // ---- Drawing

    virtual void Draw(CDC& dc, const CDrawContext& context);
    void DrawOutline(CDC& dc, const CDrawContext& context, const CRect& deviceRect);
    void DrawShadow(CDC& dc, const CDrawContext& context);
    // With the current pen and brush.
    void DrawSelectionHandles(CDC& dc) const;
    // In the format of the file's extension. Returns the size in pixels; none on failure.
    virtual std::optional<CSize> SaveAsImage(CTavoWordDoc& document, const CString& path, Placement placement);
    // A packed 24-bit DIB; null on failure.
    CDecodedPicture RenderToBitmap(CTavoWordDoc& document, CDC& dc, int zoom);
    // A shape type or an autoshape command; kNoShapeType gives a plain outline.
    void SetShapeType(int shapeType);
    // Takes the text insets from the shape. Plain rectangles keep theirs unless forced.
    void UpdateShapeTextRect(bool force = false);

    // ---- Services on the text

    // Shared by the parts of a split table; 0 for a frame that is no table.
    int GetTableId() const;
    // The cell frame of a table under a point.
    CFrame* TableHitTest(CPoint point) const;
    // A table command (a command id) runs on this table only while it is the current one; false otherwise.
    bool ForwardTableCommand(CTavoWordDoc& document, UINT commandId) const;
    // The id of the hyperlink field that the frame carries, or 0.
    int GetHyperlinkId() const;
    std::optional<HyperlinkPlace> FindHyperlinkPlace(CTavoWordDoc& document, int fieldId) const;
    // Also the cells of a table, and all that is anchored in the text.
    void SetProtected(bool on);
    // One that is protected or not deletable.
    bool HasProtectedInputField() const;
    // Searches this frame and the rest of its flow, puts the caret on the field and returns its id.
    std::optional<int> FindFieldMarker(InputFieldSearch& search, FieldSelection selection);
    // In text order, each followed by "|&|".
    CString GetInputFieldNames() const;
    // Frames hold no memo text of their own in either form, so the memo list is empty and no memo page is added.
    CString GetMemoText(MemoForm) const { return {}; }
    // The last line and its last cell.
    LineIndexAndOffset GetTextEndPosition() const;
    // From 0; the number of lines when the line is not in the frame.
    int GetLineIndex(const CLine* line) const;
    bool IsTextOverflowing() const;
    // The stacking index for HTML: from 0 up above the text, from -1 down behind it.
    int GetZIndex() const;
    // Lets the user edit the HTML element.
    void EditFormControl();

    // ---- Records

    // The whole record, tag included, with shape and content.
    virtual void SerializeRecord(CRecordArchive& archive);
    void KeepGeometryInBounds();
    // Reads a frame of the class that the next tag names.
    static std::unique_ptr<CFrame> ReadFrame(CRecordArchive& archive);

private:
    static inline std::uint64_t s_placementChanges = 0;
    friend class CFrameList;

    // What a clone shares with its source.
    struct Settings
    {
        CString name;
        int storedPageNumber = 0;
        int linkedId = 0;
        CFrameType type = CFrameType::None;
        TextDirection direction = TextDirection::Horizontal;
        PositionBase positionBase = PositionBase::Page;
        Flags<FrameFlag> flags;
        CPage* page = nullptr;
        CPoint offset;
        CRect rect;
        CRect margins;
        CRect insets;
        CTableCell* tableCell = nullptr;
        int zOrder = kNoZOrder;
        CSize htmlSize;
    };

    template <class Value>
    Value GetField(FrameFlag bits) const
    {
        return static_cast<Value>(m_props.flags.GetField(bits));
    }
    template <class Value>
    void SetField(FrameFlag bits, Value value)
    {
        m_props.flags.SetField(bits, static_cast<int>(value));
    }

    // The frames in any list whose ids have these low 16 bits.
    static std::vector<CFrame*> FindLinkedFrames(std::uint16_t anchorId);
    void SetList(CFrameList* list);
    void PointContentTo(CFrame* frame);
    void PassOwnerOn(CPage* page, Flags<Propagate> propagate, int depth);
    void ExchangeShape(CRecordArchive& archive, int shapeType);
    void ExchangeContent(CRecordArchive& archive);
    void TakeStoredPage(const CRecordArchive& archive, int storedNumber);

    Settings m_props;
    int m_id;
    FrameContent m_content;
    std::unique_ptr<CShape> m_shape;
    CFrameList* m_list = nullptr;
    CFrame* m_next = nullptr;
    CFrame* m_prev = nullptr;
    CLine* m_anchorLine = nullptr;
    int m_anchorIndex = 0;
    CPoint m_savedOffset = kNoSavedOffset;
    int m_importKey = 0;
};

// Puts the new frame in the place of the old one: in its list or its table cell, at its anchor and, when given,
// in a selection. A new frame without content takes over the old one's. Returns the old frame; null, with nothing
// changed, when there is no new frame or the old one is in neither a list nor a cell.
std::unique_ptr<CFrame> ReplaceFrame(CFrame& oldFrame, std::unique_ptr<CFrame> newFrame,
                                     CFramePtrList* selection = nullptr);
