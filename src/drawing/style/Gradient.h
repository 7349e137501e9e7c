#pragma once

// How a gradient is laid over its box, and which way its colours run. The values are stored; numbers from
// FirstPreset on name a preset in a CObjectProps.
enum class GradientType
{
    None = 0,
    Linear = 1,         // colour 1 to colour 2
    LinearByFocus = 2,  // the focus percent chooses among the linear types
    LinearMirrored = 3, // colour 1, colour 2, colour 1
    LinearMirroredReversed = 4,
    LinearMirroredAlt = 5,
    LinearMirroredReversedAlt = 6,
    RectangularReversed = 7,
    Rectangular = 8,
    RadialReversed = 9,
    Radial = 10,
    Sweep = 11,
    SweepReversed = 12,
    FirstPreset = 16,
    LastPreset = 19,
};

// Bits of GradientParams::gradientOptions; the others are only carried.
constexpr uint32_t kGradientOneColor = 0x8; // colour 2 is derived from colour 1 by the shade word
constexpr uint32_t kDefaultGradientOptions = 0x40000003;

// The shade word: one of these bits in the low byte and a level 0..255 in the high byte.
constexpr uint16_t kShadeDarken = 0x1;
constexpr uint16_t kShadeLighten = 0x2;
constexpr uint16_t kDefaultGradientShade = 0x9201;

constexpr int kNoGradientId = -1;
constexpr int kNoGradientPreset = -1;
// The presets that the user can choose. FindPresetIndex gives this number when none matches.
constexpr int kGradientPresetCount = 24;

// The parameters of a gradient besides its colours.
struct GradientParams
{
    GradientType gradientType = GradientType::None;
    uint32_t gradientOptions = kDefaultGradientOptions;
    uint16_t shade = kDefaultGradientShade;
    uint32_t gradientExtra = 0; // only carried
    int angle = 0;              // degrees, 0..360
    int focusX = 50;            // percent of the box
    int focusY = 50;
    int focus = 0;                       // signed percent of an imported gradient
    std::array<double, 4> focusParams{}; // the third and fourth are the focus as fractions of the box
    // Read and written as it came. Painting leaves it alone: the count follows the zoom and the device, and a fill
    // that changed with each repaint would make the document differ by the size of its window.
    int bands = 100;

    bool operator==(const GradientParams&) const = default;
};

// The colour stops of a preset gradient, with their positions in percent.
struct GradientPreset
{
    std::span<const COLORREF> colors;
    std::span<const int> positions;
};

// An unknown number gives the first preset.
GradientPreset GradientPresets(int index);

// The linear gradients that web pages name by an id, with the angle and the focus that they are written with.
struct GradientStyle
{
    int angle = 0; // 0, -45, -90 or -135
    int focus = 0;
};
std::span<const GradientStyle> GetGradientStyles();
// The id of the style that a gradient has, or kNoGradientId.
int FindGradientId(const GradientParams& gradient);
// Gives a gradient without a type that of the id; without an id, it runs from top to bottom.
GradientParams CompleteGradient(GradientParams gradient, int gradientId);

// Brings an angle into 0..360; 360 itself stays.
int NormalizeGradientAngle(int degrees);
