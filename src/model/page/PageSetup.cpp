#include "model/page/PageSetup.h"

#include "framework/core/Numeric.h"
#include "model/Units.h"
#include "model/record/RecordArchive.h"

namespace
{
// Millimetres, in the order of PaperKind.
constexpr CSize kPaperSizes[] = {{356, 279}, {216, 279}, {182, 257}, {257, 364}, {210, 297}, {297, 420},
                                 {216, 355}, {105, 148}, {148, 210}, {148, 225}, {176, 248}};

void ConvertLengths(CPageSetup& setup, int (*convert)(int))
{
    for (int* length : {&setup.paperWidth, &setup.paperHeight, &setup.gutter})
        *length = convert(*length);
    CRect& margins = setup.margins;
    margins = {convert(margins.left), convert(margins.top), convert(margins.right), convert(margins.bottom)};
}
} // namespace

CSize GetPaperSize(PaperKind kind)
{
    if (!IsValidIndex(kPaperSizes, ToNumber(kind)))
        return {};
    const CSize size = kPaperSizes[ToNumber(kind)];
    return {MillimetresToTwips(size.cx), MillimetresToTwips(size.cy)};
}

void CPageSetup::ToTwips()
{
    ConvertLengths(*this, MillimetresToTwips);
}

void CPageSetup::ToMillimetres()
{
    ConvertLengths(*this, TwipsToMillimetres);
}

void CPageSetup::SerializeRecord(CRecordArchive& archive)
{
    archive.ExchangeRecord(RecordTag::PageSetup, paperWidth, paperHeight, paperKind, orientation, spare, margins,
                           gutter);
}

int CHDFTOptions::SetEdgeFromMargin(int margin)
{
    const int distance = MillimetresToTwips(10);
    edgeDistance = margin - distance;
    return distance;
}

// Unlike other records, this one is followed by its line even when its payload is empty.
void CHDFTOptions::SerializeRecord(CRecordArchive& archive)
{
    if (archive.ExchangeRecordLength(RecordTag::HeaderFooterOptions, edgeDistance, bodyDistance, separatorLength,
                                     lineDistance, useSeparator, followColumnWidth) >= 0)
        separator.SerializeRecord(archive);
}
