#pragma once

class CRecordPayload;

// The optional blocks of an autoshape, with one field for each property of the Office drawing format.
// Lengths are English metric units and angles degrees.

constexpr int kEmuPerTwip = 635;

// Values of CShape3DProps::flags. Any but the first leaves the shape flat.
constexpr uint32_t kShape3DOn = 0x80008;
constexpr uint32_t kShape3DOff = 0x80000;
constexpr uint32_t kShape3DMetallicBit = 0x4;

// Values of CShape3DStyle::flags.
constexpr uint32_t kShape3DParallel = 0x40004;
constexpr uint32_t kShape3DPerspective = 0x40000;

// The solid and its material.
class CShape3DProps
{
public:
    void Exchange(CRecordPayload& payload);

    double specular = 0;
    double diffuse = 1;
    int32_t shininess = 5;
    int32_t edgeThickness = 12700;
    int32_t forwardDepth = 0;
    int32_t backwardDepth = 457200;
    int32_t extrusionPlane = 0;
    COLORREF extrusionColor = 0;
    int32_t extrusionColorModifier = 0;
    int32_t lightFace = 0;
    int32_t metallic = 0; // only carried
    int32_t useExtrusionColor = 0;
    uint32_t flags = kShape3DOff;
};

enum class Shape3DRenderMode : int32_t
{
    Full = 0,
    WireFrame = 1,
    BoundingCube = 2, // painted like Full
};

struct Shape3DPosition
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
};

// How the solid is turned, seen and lit.
class CShape3DStyle
{
public:
    void Exchange(CRecordPayload& payload);

    double rotationY = 0; // about that axis
    double rotationX = 0;
    Shape3DPosition rotationAxis{100, 0, 0};
    double rotationAngle = 0;
    double rotationCenterX = 0;
    double rotationCenterY = 0;
    int32_t rotationCenterZ = 0;
    Shape3DRenderMode renderMode = Shape3DRenderMode::Full;
    double tolerance = 0.91552734375;
    Shape3DPosition viewpoint{1250000, -1250000, 9000000};
    double viewpointOriginX = 0.5;
    double viewpointOriginY = -0.5;
    double skewAngle = -135;
    int32_t skewAmount = 50; // percent
    double ambientIntensity = 0.30517578125;
    Shape3DPosition keyLight{50000, 0, 50000};
    double keyIntensity = 1.15966796875;
    Shape3DPosition fillLight{-50000, 0, 50000};
    double fillIntensity = 1.15966796875;
    int32_t constrainRotation = 1;  // only carried
    int32_t autoRotationCenter = 0; // only carried
    int32_t parallel = 1;           // 0 projects in perspective
    int32_t keyHarsh = 1;           // only carried
    uint32_t flags = kShape3DParallel;
};

// A perspective distortion. It is only carried from one file to the next.
class CShapePerspective
{
public:
    void Exchange(CRecordPayload& payload);

    int32_t type = 1;
    double offsetX = 0;
    double offsetY = 0;
    double scaleXToX = 1;
    double scaleYToX = 0;
    double scaleXToY = 0;
    double scaleYToY = 1;
    double perspectiveX = 0;
    double perspectiveY = 0;
    int32_t weight = 256;
    double originX = 0.5;
    double originY = 0.5;
    uint32_t flags = 0;
};
