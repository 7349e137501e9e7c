#pragma once

#include "framework/core/String.h"

// Writes a PackedDib of any depth at quality 90. A failure leaves no file.
bool SaveDibAsJpeg(const CString& path, HGLOBAL dib);
