#pragma once

#include "Driver.h"

// png, jpeg, gif, tiff, bmp, wmf, emf
std::vector<std::string_view> GetPictureTargetNames();
// Null for a name that is not one of them.
std::unique_ptr<CFuzzTarget> MakePictureTarget(std::string_view name);
