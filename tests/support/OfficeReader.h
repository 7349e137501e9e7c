#pragma once

#include "support/TempFolder.h"

// LibreOffice, as an independent reader of the files that the editor saves.
bool HasOfficeReader();

// What the reader makes of a file of the folder when it converts it with a filter ("fodt", "html"): the converted file
// as UTF-8, without carriage returns; nothing when it could not convert it.
std::optional<std::string> ConvertWithOffice(const CTempFolder& folder, std::wstring_view name,
                                             const std::string& filter, std::wstring_view extension);
