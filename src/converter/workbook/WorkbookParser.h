#pragma once

#include "converter/workbook/BiffRecord.h"
#include "framework/core/Bytes.h"

class CWorkbook;

// Reads the globals and then each worksheet. Of a formula only the stored result is read.
// Throws CArchiveException for a stream of another version, an encrypted one and one that is cut off.
void ParseRecords(CWorkbook& workbook, ByteSpan stream, BiffVersion version);
