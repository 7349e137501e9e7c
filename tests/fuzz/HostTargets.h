#pragma once

#include "Driver.h"

class CEditorBench;

// config, field-names, clipboard-html, clipboard-text, frameset, page-links, smtp-replies, ftp-replies
std::vector<std::string_view> GetHostTargetNames();
// Null for a name that is not one of them.
std::unique_ptr<CFuzzTarget> MakeHostTarget(std::string_view name, CEditorBench& bench);
