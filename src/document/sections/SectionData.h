#pragma once

#include "framework/core/Bytes.h"

class CClipboardData;
class CStream;

// Section data is a mark, the format version and the records of one fragment.

void WriteSectionData(CStream& file, CClipboardData& fragment);
// Also takes the bare records that older versions wrote. Null for damaged data.
std::unique_ptr<CClipboardData> ReadSectionData(ByteSpan data);
