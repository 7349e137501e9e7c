#pragma once

#include "framework/core/Object.h"
#include "framework/core/String.h"
#include "html/tree/TreeHeap.h"

class CCssStyle;
class CDownloadList;
class CFrame;
class CHtmlDoc;
class CHtmlMemFile;
class CLine;
class CTavoWordDoc;

// The kind of an element of the HTML tree; the conversions and writers dispatch on it.
enum class HtmlElementKind : int
{
    Base = 0, // a plain container
    TextRun = 1,
    Image = 2,
    Table = 3,
    TableCell = 4,
    TableRow = 5,
    Document = 6,
    FontRun = 7,
    Paragraph = 8,
    HorzRule = 9,
    StyleSheet = 10,
    DivLayer = 11,
    SpanLayer = 12,
    List = 13,
    ListItem = 14,
    Hyperlink = 15, // the record and its start and end markers
    LineBreak = 16,
    Title = 17,
    Link = 18,
    BgSound = 19,
    Frameset = 20,
    CenterBlock = 21,
    FormInput = 22,  // no reader makes it
    SelectList = 23, // no reader makes it
    Option = 24,
    TextArea = 25, // no reader makes it
    Frame = 26,
    VmlShape = 27,
    VmlShapeType = 28,
    VmlShadow = 35,
    VmlFill = 36,
    VmlGroup = 37,
    VmlImageData = 38,
    Unused = 39,
    ExtendTag = 40, // a form control or embedded object kept as markup
    FormatToggle = 41,
};

// Releases an element's CSS record; the CSS code, which defines the record, defines it.
struct CCssStyleDeleter
{
    void operator()(CCssStyle* style) const;
};

// An element of the HTML tree, in both directions: the reader fills the tree from text, the import turns it into the
// document, the export fills it from the document and each element writes itself back as HTML.
class CHtmlElement : public CObject
{
public:
    // Nesting deeper than this adds elements as siblings, so that no page can exhaust the stack.
    static constexpr int kMaxDepth = 256;

    explicit CHtmlElement(HtmlElementKind kind = HtmlElementKind::Base);
    ~CHtmlElement() override;
    // Elements live in the trees' own heap.
    static void* operator new(std::size_t size) { return AllocateTreeBlock(size); }
    static void operator delete(void* block) noexcept { FreeTreeBlock(block); }
    CHtmlElement(const CHtmlElement&) = delete;
    CHtmlElement& operator=(const CHtmlElement&) = delete;

    // Takes the child when this element accepts it, and leaves it with the caller when not. The base takes every
    // child; elements that hold only text take only text runs.
    virtual bool AddChild(std::unique_ptr<CHtmlElement>& child);
    // Writes the element and its children. The base, a pure container, writes nothing.
    virtual void WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int reserved);
    // The width and height that the element declares for its content: kHtmlLengthUnset (or 0) when not given, a
    // negative percentage, or pixels. Tables, cells and DIV layers declare them.
    virtual int GetDeclaredWidth() const;
    virtual int GetDeclaredHeight() const;

    HtmlElementKind GetKind() const { return m_kind; }
    bool IsKind(HtmlElementKind kind) const { return m_kind == kind; }

    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    // The index must be below the count.
    CHtmlElement* GetChild(int index) const { return m_children[index].get(); }
    CHtmlElement* GetLastChild() const { return m_children.empty() ? nullptr : m_children.back().get(); }
    // -1 when the element is not a child of this one.
    int FindChild(const CHtmlElement* child) const;
    // Gives the child to the caller; null for an index outside the children.
    std::unique_ptr<CHtmlElement> RemoveChildAt(int index);
    // Places a child without asking AddChild; the index is held to the children. Sets the child's parent.
    void InsertChildAt(int index, std::unique_ptr<CHtmlElement> child);
    // Deletes the children and their subtrees.
    void RemoveAllChildren();
    // How many elements stand above this one.
    int GetDepth() const;

    // Marks the element as converted inside the hyperlink whose start marker is given; null changes nothing.
    void SetLink(CHtmlElement* link);
    // Gives each child the width and height (twips) from which its percentages are resolved, and walks the subtree.
    void SetChildExtents(int width, int height);
    // Whether a table may begin on the line without first ending the paragraph.
    static bool IsBlankLine(const CLine* line);

    // The CSS declarations of a style attribute, read into the element's record. Null reads nothing. Defined with the
    // CSS declarations.
    void ApplyStyleAttribute(CTavoWordDoc* document, const wchar_t* text);
    // The element's own CSS record, made when first asked for. Defined with the record.
    CCssStyle& GetStyle();
    // Null while the element has no record.
    CCssStyle* FindStyle() const { return m_style.get(); }

    // The import: converts the children in order into the frame, each by its kind.
    void ConvertChildren(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html);
    // The table element to convert in place of the given one.
    CHtmlElement* UnwrapSingleTable(CHtmlElement* table);
    // Adds the addresses of the tree's pictures and linked sheets to the list.
    void CollectResourceUrls(CTavoWordDoc* document, CDownloadList* list);
    // Reads the page's style sheets into the rules of the HTML document.
    void LoadLinkedStyles(CTavoWordDoc* document, CHtmlDoc* html);

    // The CSS style entry resolved from the element's tag, class and id; -1 while none is.
    int styleEntry = -1;
    // Set once the end tag (or an implied close) has closed the element.
    bool closed = false;
    // Not owned; null for the root and for detached elements.
    CHtmlElement* parent = nullptr;
    // What the creating handler stores: mostly the tag id; -1 when unset.
    int handlerValue = -1;

    // Opened inside text that a browser sets in its fixed-pitch face (PRE, CODE, TT and the like): a face or size
    // that the element gives its text is the page's own, which that text keeps.
    bool inFixedPitch = false;
    // The hyperlink in force when the element was converted.
    bool inLink = false;
    CHtmlElement* link = nullptr; // the start marker; not owned
    int reserved = 0;

    // Character attributes that the element sets while its children are converted, as CharFormatMask bits: WideFont
    // (both fonts), WideSize (both sizes), Bold, TextColor and BackColor. The saved values are put back afterwards.
    std::uint32_t overrideMask = 0;
    bool hasOverrides = false;
    int savedSize = -1;
    int size = -1; // 1/20 pt
    int savedColor = -1;
    int color = -1; // COLORREF
    int savedBackground = -1;
    int background = -1; // COLORREF
    int font = -1;
    int savedFont = -1;

    // Not converted: CSS display none or visibility hidden, a hidden row.
    int hidden = 0;
    CString text;
    // Twips, from SetChildExtents.
    int availableWidth = 0;
    int availableHeight = 0;
    std::uint16_t words[2] = {0, 0};
    // During conversion: first or last child of a table cell or DIV layer, last child of a block.
    bool firstChild = false;
    bool lastChild = false;
    bool lastInBlock = false;

protected:
    std::vector<std::unique_ptr<CHtmlElement>>& Children() { return m_children; }

private:
    HtmlElementKind m_kind;
    std::vector<std::unique_ptr<CHtmlElement>> m_children;
    std::unique_ptr<CCssStyle, CCssStyleDeleter> m_style;
};
