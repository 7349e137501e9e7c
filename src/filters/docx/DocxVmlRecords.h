#pragma once

#include "filters/docx/DocxUnits.h"
#include "html/vml/VmlVocabulary.h"

class CXmlNode;

// The sub-records of a VML element: its fill, stroke, 3-D extrusion and picture. Names are compared exactly;
// attributes that are not listed are ignored, and text is kept whole.

// An XML truth value of VML: t, true and 1; f, false and 0 are false. None for any other text.
std::optional<bool> ParseVmlBoolean(std::wstring_view value);

// The gradient of a v:fill.
struct CDocxGradientInfo
{
    int angle = 0;
    double focusX = 0, focusY = 0; // fractions of the box
    int focusSize = 0;
    int focus = 0; // percent
    CString method;
};

// v:fill.
class CDocxVmlFill
{
public:
    void Parse(const CXmlNode& element);
    CDocxGradientInfo& EnsureGradient();

    CString rId; // of a picture fill
    CString title;
    CString color2;
    CString type; // "gradient", "frame", "tile" and the like
    std::unique_ptr<CDocxGradientInfo> gradient;
};

// o:fill.
class CDocxOFill
{
public:
    void Parse(const CXmlNode& element);

    CString vExt;
    CString type;
};

struct CDocxArrowInfo
{
    CString startArrow;
    CString endArrow;
};

// The outline of an element: its strokecolor and strokeweight attributes and its v:stroke children, merged.
class CDocxVmlStroke
{
public:
    void Parse(const CXmlNode& element);
    // A strokeweight; a bare number is points.
    void SetWeight(std::wstring_view value) { weight = PointLengthToTwips(value); }
    CDocxArrowInfo& EnsureArrows();

    CString color = L"black";
    CString dashStyle = L"solid";
    CString lineStyle = L"single";
    int weight = 5; // twips
    std::unique_ptr<CDocxArrowInfo> arrows;
};

// o:extrusion.
class CDocxExtrusion
{
public:
    // Set before the first attribute is read, and after it.
    static constexpr std::uint32_t kInitialFlags = 1;
    static constexpr std::uint32_t kFirstAttributeFlags = 0x80008;
    static constexpr std::uint32_t kLaterAttributeFlags = 0x80000;
    static constexpr std::uint32_t kParallelType = 0x40004;
    static constexpr std::uint32_t kPerspectiveType = 0x40000;
    static constexpr int kUnchangedViewpoint = 1250000;

    void Parse(const CXmlNode& element);

    int backDepth = 457200; // EMU
    bool on = false;
    int viewpointX = 125000, viewpointY = -125000;
    bool viewpointGiven = false;
    double originX = 0.5, originY = -0.5;
    double skewAngle = -135.0;
    int skewAmount = 50; // percent
    double rotationX = 0, rotationY = 0;
    int lightX = 50000, lightY = 0;
    int light2X = -50000;
    int render = 0; // 0 solid, 1 wire frame, 2 bounding cube
    std::uint32_t flags = kInitialFlags;
    std::uint32_t typeFlags = kParallelType;
    // The attributes as written, for the drawing model's own reader of them.
    std::array<CString, static_cast<size_t>(VmlExtrusionAttr::Count)> texts;
};

// The number reader of the extrusion attributes: points and inches give twips, millimetres EMU, and .5 and -.5
// halves in 16.16 fixed point.
double ParseExtrusionNumber(std::wstring_view text);

// v:imagedata.
class CDocxImageData
{
public:
    void Parse(const CXmlNode& element);

    CString rId;
    CString title;
};
