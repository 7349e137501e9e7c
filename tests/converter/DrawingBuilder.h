#pragma once

#include "converter/WorkbookBuilder.h"

// Builds the OfficeArt records of a workbook's shapes and pictures.

ByteVector ArtRecord(uint16_t type, int instance, std::initializer_list<ByteSpan> pieces);

struct TestShape
{
    int type = 1;
    uint32_t flags = 0;
    std::vector<std::pair<uint16_t, uint32_t>> properties;
    ByteVector complexData;
    // Column, offset, row, offset of the top-left and of the bottom-right corner: B2 to C4, 100 by 50 pixels.
    std::array<uint16_t, 8> anchor{1, 0, 1, 0, 2, 256, 3, 199};
    std::optional<std::array<int32_t, 4>> childAnchor;

    ByteVector GetRecords() const;
};

// The drawing record and the OBJ record of a shape.
void AddShape(CWorkbookBuilder& book, ByteSpan records, int objType = 30);
// The picture store, of (kind, payload after the identifier) pairs.
void AddPictures(CWorkbookBuilder& book, const std::vector<std::pair<int, ByteVector>>& pictures);
