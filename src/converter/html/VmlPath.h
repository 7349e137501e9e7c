#pragma once

class CShapeGeometry;

// The stroked sub-paths as the text of a VML path, in a space of 21600 by 21600.
std::string BuildVmlPath(const CShapeGeometry& geometry);
