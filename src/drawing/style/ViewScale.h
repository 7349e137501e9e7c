#pragma once

#include "layout/render/DrawContext.h"

// The resolution and zoom of the current document's view, by which lines and arrowheads are sized whatever they are
// drawn on. Without a document, those of an ordinary screen.
CDrawContext GetCurrentViewScale();
