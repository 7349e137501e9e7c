#pragma once

#include "framework/core/String.h"
#include "html/reader/HtmlTagTable.h"

class CHtmlMemFile;
class CTavoWordDoc;

// The writer's state during one export, on the user-interface thread.

// The P elements whose start tag is written and whose end tag is not; inside one, tags follow without line breaks.
inline int g_nHtmlInlineDepth = 0;

// The file name, without folder and extension, of the page being written: pictures and drawings are named after it.
CString GetExportBaseName();
void SetExportBaseName(const CString& name);
// The part of a path after its last "\" and before its last "."; empty without a ".".
CString BaseNameOfPath(std::wstring_view path);

// The name of the font in the document's font table, by the low 16 bits of the id; empty outside the table.
CString GetFontName(const CTavoWordDoc& document, int fontId);

// "<tag attributes>", or "</tag attributes>" when closing, after a line break outside a paragraph.
CString StartTagText(HtmlTagId tag, std::wstring_view attributes, bool closing = false);
// "</tag>", after a line break outside a paragraph, except for cells, rows and scripts.
CString EndTagText(HtmlTagId tag);
void WriteStartTag(CHtmlMemFile& out, HtmlTagId tag, std::wstring_view attributes = {});
// The end tag of a kept form tag, with its attributes.
void WriteClosingStartTag(CHtmlMemFile& out, HtmlTagId tag, std::wstring_view attributes);
void WriteEndTag(CHtmlMemFile& out, HtmlTagId tag);
