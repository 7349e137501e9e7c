#pragma once

#include "filters/docx/DocxVmlRecords.h"
#include "filters/docx/DocxVmlStyle.h"
#include "model/frame/FrameType.h"

class CDocxBuilder;
class CFrame;

// How a VML element asks the text to wrap around it, from its w10:wrap child.
enum class VmlWrap
{
    NotGiven = -1,
    None = 0,
    Around = 1,
    TopAndBottom = 2,
};

// What VML elements share: their place, outline, fill and 3-D look, read from their attributes and children.
class CDocxVmlElement
{
public:
    CDocxVmlElement(CDocxBuilder* builder, bool inGroup) : builder(builder), inGroup(inGroup) {}
    virtual ~CDocxVmlElement();
    CDocxVmlElement(const CDocxVmlElement&) = delete;
    CDocxVmlElement& operator=(const CDocxVmlElement&) = delete;

    // The style record; an element without a style attribute gets an empty one.
    CDocxVmlStyle& EnsureStyle();
    CDocxVmlStroke& EnsureStroke();

    CDocxBuilder* builder;
    CString id;
    CString fillColor; // as written
    VmlWrap wrap = VmlWrap::NotGiven;
    WrapSide wrapSide = WrapSide::Both; // the sides where text may stand, from w10:wrap's side
    bool filled = true;
    bool stroked = true;
    bool anchorLock = false;
    bool inGroup;
    std::unique_ptr<CDocxVmlStyle> style;
    std::unique_ptr<CDocxVmlStroke> stroke;
    std::unique_ptr<CDocxVmlFill> fill;
    std::unique_ptr<CDocxOFill> oFill;
    std::unique_ptr<CDocxExtrusion> extrusion;
    std::unique_ptr<CDocxImageData> imageData;

protected:
    // The children that an element reads.
    enum ChildKind : unsigned
    {
        kFillChildren = 0x1, // v:fill, o:fill, o:extrusion
        kTextBoxChild = 0x2,
        kImageChild = 0x4,
        kWrapChild = 0x8, // w10:wrap
    };
    // Reads the attributes that every element shares; false for another name.
    bool ParseCommonAttribute(const CString& name, const CString& value);
    void ParseElementChildren(const CXmlNode& element, unsigned kinds);
};

// One vertex of a v:shape path. A node that continues a command has command 0.
struct CDocxPathNode
{
    char command = 0;      // 'm', 'l', 'r', 't', 'c', 'v', 'a'
    bool relative = false; // to the previous vertex
    int first = 0;
    int second = 0;
};

// The nodes of a VML path, and whether it closes its outline.
struct VmlPath
{
    std::vector<CDocxPathNode> nodes;
    bool closed = false;
};
VmlPath ParseVmlPath(std::wstring_view path);

// The text of a text effect (v:textpath): its string and the look its style gives.
struct CDocxTextPath
{
    CString text;
    CString face;
    int size = 0; // twips; 0 where none is given
    bool bold = false, italic = false;
    bool fitShape = false; // the text is stretched over the shape
    CString align;         // v-text-align
    void Parse(const CXmlNode& element);
};

// v:shape.
class CDocxVmlShape : public CDocxVmlElement
{
public:
    CDocxVmlShape(CDocxBuilder* builder, bool inGroup);
    void ParseAttributes(const CXmlNode& element);
    void ParseChildren(const CXmlNode& element);

    CString type; // "#_x0000_t202": a reference to a shape type
    int coordWidth = 0, coordHeight = 0;
    VmlPath path;
    std::vector<int> adj;
    std::unique_ptr<CDocxTextPath> textPath; // of a text effect that is on
    // The builder's state when the element was met; stored, nothing is built on them.
    int builderFormat = 0;
    std::uint16_t builderCharFormats[2] = {};
};

// v:rect, v:roundrect and v:oval.
class CDocxVmlRect : public CDocxVmlElement
{
public:
    CDocxVmlRect(CDocxBuilder* builder, bool inGroup) : CDocxVmlElement(builder, inGroup) {}
    void ParseAttributes(const CXmlNode& element);
    void ParseChildren(const CXmlNode& element);

    CFrameType frameType = CFrameType::None; // rounded rectangle or ellipse; set by the caller
    double arcSize = 0;                      // a fraction of the shorter side
};

// v:line. Its ends are twips, or group coordinates inside a group.
class CDocxVmlLine : public CDocxVmlElement
{
public:
    explicit CDocxVmlLine(bool inGroup) : CDocxVmlElement(nullptr, inGroup) {}
    void ParseAttributes(const CXmlNode& element);
    void ParseChildren(const CXmlNode& element);

    int fromX = 0, fromY = 0;
    int toX = 0, toY = 0;
};

// v:polyline.
class CDocxVmlPolyline : public CDocxVmlElement
{
public:
    explicit CDocxVmlPolyline(CDocxBuilder* builder) : CDocxVmlElement(builder, false) {}
    void ParseAttributes(const CXmlNode& element);
    void ParseChildren(const CXmlNode& element);

    bool closed = false;
    bool curved = false;
    bool fillEnabled = false; // no attribute sets it: a polyline is an outline
    std::vector<int> points;  // x, y, x, y...
    int coordWidth = 0, coordHeight = 0;
};

// v:group: a box with its own coordinate space, in which its children are written.
class CDocxVmlGroup : public CDocxVmlElement
{
public:
    // A group without a coordinate size is taken to have this one.
    static constexpr int kDefaultCoordSize = 1000;
    static constexpr int kMaxNesting = 16;

    CDocxVmlGroup(CDocxBuilder* builder, bool inGroup, int depth = 0)
        : CDocxVmlElement(builder, inGroup), m_depth(depth)
    {
    }
    void ParseAttributes(const CXmlNode& element);
    // Builds the children into groupFrame's members; nothing without a group frame.
    void ParseChildren(const CXmlNode& element);
    // A child's box from group coordinates into twips, in place.
    void MapChildStyle(CDocxVmlStyle& child) const;
    int MapX(int x) const;
    int MapY(int y) const;

    CString type;
    CFrame* groupFrame = nullptr; // not owned
    int coordWidth = 0, coordHeight = 0;
    int originX = 0, originY = 0;

private:
    void AddChild(std::unique_ptr<CFrame> frame);
    void ReadWrap(const CXmlNode& element);

    int m_depth;
};

// The first and second numbers of "a,b"; a missing part is 0.
std::pair<int, int> ParseVmlPair(std::wstring_view text, int (*convert)(std::wstring_view));
