#pragma once

#include "framework/core/String.h"

class CFrame;
class CTavoWordDoc;

// The address under which the export writes the picture of a group member; empty when it writes none.
CString MakeVmlPictureReference(CTavoWordDoc* document, const CFrame& frame);
