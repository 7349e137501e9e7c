#pragma once

#include "framework/core/Geometry.h"
#include "framework/core/String.h"

class CXmlNode;

// What a DrawingML picture (pic:pic) gives the builder: its image, box and preset outline. Twips.
class CDocxPicture
{
public:
    CDocxPicture() = default;
    virtual ~CDocxPicture() = default;

    void Parse(const CXmlNode& picture);
    void ParseBlipFill(const CXmlNode& blipFill);
    // Of pic:spPr, and of its a:xfrm, whose a:off and a:ext are read the same way.
    void ParseShapeProperties(const CXmlNode& properties, int depth = 0);

    CString embedId; // of the image part's relationship
    CString presetName;
    int offX = 0, offY = 0;
    int extCx = 0, extCy = 0;
    int rotation = 0; // whole degrees
    // What of each side is cut off, in thousandths of the picture: left, top, right, bottom; none when uncut.
    std::optional<CRect> crop;
    bool flipV = false;
    bool flipH = false;
};

// The editor's autoshape type of a preset outline's name: a rectangle for every name that has no shape of its own.
int PresetGeometryToShapeType(std::wstring_view presetName);
// An XML truth value: t, true and 1 are true; f, false, 0 and anything else false.
bool IsXmlTrue(std::wstring_view value);
