#pragma once

#include "framework/core/String.h"

class CHtmlDoc;
class CLine;

// The state of one import, for the code that converts the elements. Set and read on the user-interface thread only.

// The page being imported.
inline CHtmlDoc* g_pImportingHtml = nullptr;
// The id of the paragraph style "HTML_DEFAULT_STYLE" in the document's style sheet.
inline int g_nHtmlDefaultStyleId = 0;
