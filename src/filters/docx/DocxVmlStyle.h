#pragma once

#include "filters/docx/DocxUnits.h"
#include "framework/core/Geometry.h"

class CDocxBuilder;
class CLineList;
class CXmlNode;

enum class VmlPosition : std::uint8_t
{
    Static = 0,
    Absolute = 1,
    Relative = 2,
};

// One numbering for both axes.
enum class VmlAlign
{
    Absolute = 0,
    Left = 1,
    Top = 2,
    Right = 3,
    Bottom = 4,
    Center = 5,
    Inside = 6,
    Outside = 7,
};

enum class VmlRelativeTo
{
    Margin = 0,
    Page = 1,
    Text = 2,
    Char = 3,
    Line = 4,
    LeftMarginArea = 5,  // or inner
    RightMarginArea = 6, // or outer
    TopMarginArea = 7,   // or inner, vertically
    BottomMarginArea = 8,
};

enum class VmlTextAnchor
{
    Top = 0,
    Middle = 1,
    Bottom = 2,
};

// The text-box layout of a shape, twips.
struct CDocxTextBoxLayout
{
    VmlTextAnchor anchor = VmlTextAnchor::Top;
    int insetLeft = MillimetresToTwips(2.5);
    int insetTop = MillimetresToTwips(1.3);
    int insetRight = MillimetresToTwips(2.5);
    int insetBottom = MillimetresToTwips(1.3);
    // The default distance sits on top and bottom only.
    int wrapDistLeft = 0;
    int wrapDistTop = MillimetresToTwips(3.2);
    int wrapDistRight = 0;
    int wrapDistBottom = MillimetresToTwips(3.2);
};

// The paper of the section that a drawing stands in, and its margins, in twips: what percentages of a place or a size
// are taken of.
struct DocxPageArea
{
    CSize paper{11906, 16838};
    CRect margins{1440, 1440, 1440, 1440}; // left, top, right, bottom
};

// The place and size of a VML element, from its CSS-like style attribute. Names and keywords are compared exactly;
// unknown ones are ignored. Lengths are twips, except bare numbers, which are kept as written (group coordinates).
class CDocxVmlStyle
{
public:
    CDocxVmlStyle();
    CDocxVmlStyle(const CDocxVmlStyle&) = delete;
    CDocxVmlStyle& operator=(const CDocxVmlStyle&) = delete;
    ~CDocxVmlStyle();

    void SetBuilder(CDocxBuilder* builder) { m_builder = builder; }
    CDocxBuilder* GetBuilder() const { return m_builder; }

    void Parse(std::wstring_view styleText);
    // One "name:value" declaration.
    void ParseDeclaration(std::wstring_view declaration);
    // Created on first need.
    CDocxTextBoxLayout& EnsureTextBox();
    // A v:textbox: its insets, and its paragraphs into textLines through the builder.
    void ParseTextBox(const CXmlNode& element);
    // Turns the percentages of the place and the size into twips of the areas that they are taken of, each place from
    // the edge of the base that the frame is then placed from. For a top-level element only: a group's members are
    // placed in its own coordinates.
    void ResolvePercentages(const DocxPageArea& area);

    VmlPosition position = VmlPosition::Static;
    int marginLeft = 0;
    int marginTop = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int zIndex = 0;
    VmlAlign hAlign = VmlAlign::Absolute;
    VmlRelativeTo hRelativeTo = VmlRelativeTo::Text;
    VmlAlign vAlign = VmlAlign::Absolute;
    VmlRelativeTo vRelativeTo = VmlRelativeTo::Text;
    // Tenths of a percent of an area: of the place's base for the place (when it is not aligned), and of the area that
    // the size names for the size; none where not given, and a size of 0 is none.
    std::optional<int> leftPercent, topPercent, widthPercent, heightPercent;
    VmlRelativeTo widthRelativeTo = VmlRelativeTo::Page;
    VmlRelativeTo heightRelativeTo = VmlRelativeTo::Page;
    int rotation = 0; // whole degrees
    bool flipY = false;
    bool flipX = false;
    std::unique_ptr<CDocxTextBoxLayout> textBox;
    // The paragraphs of the text box; the frame that is built from the shape takes them over.
    std::unique_ptr<CLineList> textLines;

private:
    void ParseTextBoxContent(const CXmlNode& parent, int depth);

    CDocxBuilder* m_builder = nullptr;
};
