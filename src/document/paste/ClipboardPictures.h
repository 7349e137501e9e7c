#pragma once

#include "imaging/store/PictureLoading.h"

// The picture that the open clipboard holds in a format, as the bytes and the type of a request; no bytes for none.
CPictureRequest ReadClipboardPicture(UINT format);
