#pragma once

#include "framework/core/String.h"

class CShape3DProps;
class CShape3DStyle;

// The words of VML for lines, arrowheads, fills, gradients, patterns and 3-D extrusion, and the drawing model's
// codes that they stand for. -1 means "not given" wherever a code is read.
constexpr int kVmlUnset = -1;

// Line types 2..5 from "dashstyle", 6..9 from "linestyle"; kVmlUnset for any other word.
int ParseVmlDashStyle(std::wstring_view text);
int ParseVmlLineStyle(std::wstring_view text);
// The attribute that writes a line type inside v:stroke, with its leading blank; empty for solid lines.
std::wstring_view VmlLineTypeText(int lineType);

// Arrowhead codes 1..5 ("block", "classic", "open", "diamond", "oval", with case); 0 for any other text.
int ParseVmlArrowHead(std::wstring_view text);
std::wstring_view VmlArrowName(int code);
// The width and length attributes of both ends for a size 0..8; empty for 0.
std::wstring_view VmlArrowSizeText(int size);

// Fill types of v:fill "type": 2 pattern, 3 gradient, 4 picture, 1 any other word.
int ParseVmlFillType(std::wstring_view text);

// The gradient style (0..15) that an angle and a focus stand for; kVmlUnset when none does.
int FindVmlGradientStyle(int angle, int focus);
struct VmlGradient
{
    int angle = 0;
    int focus = 0; // percent
};
// Style 0 for a number outside 0..15.
VmlGradient GetVmlGradient(int style);

// The names of the 48 fill patterns, by pattern index; FindVmlPattern compares without case.
std::wstring_view VmlPatternName(int index);
int FindVmlPattern(std::wstring_view name);

// The attributes of o:extrusion, in the order in which ReadVmlExtrusion takes them.
enum class VmlExtrusionAttr
{
    BackDepth,
    LightFace,
    LightHarsh2,
    LightPosition,
    LightPosition2,
    On,
    Render,
    RotationAngle,
    SkewAmount,
    SkewAngle,
    Type,
    Ext,
    Viewpoint,
    ViewpointOrigin,
    Count,
};
using VmlExtrusionValues = std::array<const wchar_t*, static_cast<size_t>(VmlExtrusionAttr::Count)>;

double ParseExtrusionNumber(VmlExtrusionAttr attribute, const wchar_t* text);
// Fills blocks that hold their defaults.
void ReadVmlExtrusion(const VmlExtrusionValues& values, CShape3DProps& props, CShape3DStyle& style);
// "> <o:extrusion ... /" for a shape whose 3-D is on; the caller's ">" ends it. Empty when 3-D is off.
CString WriteVmlExtrusion(const CShape3DProps& props, const CShape3DStyle& style);

// "<v:stroke ...></v:stroke>", or empty when the line is solid and has no arrows.
CString WriteVmlStroke(int lineType, int startArrow, int endArrow, int arrowSize);
