#pragma once

#include "framework/core/String.h"

class CLine;

// What the host's calls tell the HTML reader and writer. These values are shared by all controls of the process.

// The title that written pages get; empty for none.
inline CString g_strHtmlTitle;
// The CSS declarations that the host gave as the look of text without a style of its own.
inline CString g_strDefaultStyleSource;
// The charset that the last page read named; empty when it named none.
inline CString g_strLastHtmlCharset;

// While it is set, an import moves the lines that it made in front of this line when it has finished, provided that
// the document already had content (g_bHtmlAppend) or the content goes to its front (g_bHtmlFront).
inline CLine* g_pHtmlInsertLine = nullptr;
inline bool g_bHtmlAppend = false;
inline bool g_bHtmlFront = false;
