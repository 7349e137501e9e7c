#pragma once

#include "framework/core/String.h"

class CHtmlDoc;
class CLine;

// The state of one import, for the code that converts the elements. Set and read on the user-interface thread only.

// The page being imported.
inline CHtmlDoc* g_pImportingHtml = nullptr;
// The id of the paragraph style "HTML_DEFAULT_STYLE" in the document's style sheet.
inline int g_nHtmlDefaultStyleId = 0;

// Set by the host's methods that add a page to a document that is not empty, with the line that held the caret when
// the call began: the converted lines then move in front of that line.
inline bool g_bHtmlAppendMode = false;
inline bool g_bHtmlPrependMode = false;
inline CLine* g_pHtmlStartLine = nullptr;
