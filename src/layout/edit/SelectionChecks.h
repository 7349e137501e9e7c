#pragma once

class CCaret;
class CTavoWordDoc;

// False for a block selection that holds more field starts than field ends, or fewer.
bool IsSelectionFieldBalanced(CCaret& caret);

// Whether the text selection may be changed: it cuts no field and, unless the host asks, holds nothing protected.
bool IsSelectionEditable(CTavoWordDoc& doc, const CCaret& caret);
