#pragma once

#include "Driver.h"

class CEditorBench;

// native, clipboard, section, html, mime, doc, docx, hwp, text, picture-address
std::vector<std::string_view> GetDocumentTargetNames();
// Null for a name that is not one of them.
std::unique_ptr<CFuzzTarget> MakeDocumentTarget(std::string_view name, CEditorBench& bench);
