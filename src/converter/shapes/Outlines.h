#pragma once

#include "converter/shapes/OfficeArtReader.h"

bool HasOutline(ShapeType type);
bool IsConnector(ShapeType type);

// The shared outlines, and the converter's own for connectors and free forms. The size is in pixels.
CShapeGeometry BuildOutline(const ShapePlacement& shape, CSize size);

// Where the arrowheads sit; nothing for a closed outline. It is worked out from the outline at each drawing rather
// than kept with the object, since the outline is built again for each size and the block points into it.
std::optional<ShapeLeaderData> GetLineEndBlock(ShapeType type, const CShapeGeometry& geometry);
