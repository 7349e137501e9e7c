#pragma once

#include "framework/core/Geometry.h"
#include "model/page/SeparatorLine.h"

class CRecordArchive;

// In the order of the page setup dialog's list.
enum class PaperKind : std::uint8_t
{
    Print132,
    Letter,
    B5,
    B4,
    A4,
    A3,
    Legal,
    A6,
    A5,
    New,
    Crown,
    Custom,
};

enum class PaperOrientation : std::uint8_t
{
    Portrait,
    Landscape,
};

constexpr CSize kA4Size{11906, 16838};
// The one page of web layout is open-ended.
constexpr int kWebPageHeight = 1000 * kA4Size.cy;
constexpr int kWebPageMargin = 113;

// In twips; empty for a custom size.
CSize GetPaperSize(PaperKind kind);

// The paper of a page, in twips. The margins that count are those of the page's column set.
struct CPageSetup
{
    int paperWidth = kA4Size.cx; // the larger side in landscape
    int paperHeight = kA4Size.cy;
    PaperKind paperKind = PaperKind::A4;
    PaperOrientation orientation = PaperOrientation::Portrait;
    int spare = 0; // only carried
    CRect margins; // only carried
    int gutter = 0;

    bool operator==(const CPageSetup&) const = default;

    CSize GetSize() const { return {paperWidth, paperHeight}; }
    void Reset() { *this = {}; }
    // The dialogs work in whole millimetres.
    void ToTwips();
    void ToMillimetres();
    void SerializeRecord(CRecordArchive& archive);
};

// The distances and the separator line of a page's header or footer, in twips.
struct CHDFTOptions
{
    int edgeDistance = 850; // from the edge of the paper
    int bodyDistance = 0;
    int separatorLength = kDefaultSeparatorLength;
    int lineDistance = 0; // between the separator and the area
    bool useSeparator = false;
    bool followColumnWidth = true; // the separator spans the column instead of its length
    CSeparatorLine separator;

    // Puts the area 10 mm outside the page's margin, and returns that distance.
    int SetEdgeFromMargin(int margin);
    void SerializeRecord(CRecordArchive& archive);
};
