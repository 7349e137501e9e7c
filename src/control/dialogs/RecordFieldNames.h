#pragma once

#include "framework/core/String.h"

class CTavoWordDoc;

// The names that the control's RecordFileName file offers for record fields: a path, a name in the control's own
// folder, or an address. Empty when the file cannot be had.
std::vector<CString> ReadRecordFieldNames(const CTavoWordDoc& document);
// The names of such a file's bytes, in the system's ANSI code page: a line ends at CR, LF or CR LF, keeps at most its
// first 30 bytes (not splitting a character), and empty lines are left out.
std::vector<CString> ParseRecordFieldNames(std::string_view bytes);
