#pragma once

#include "framework/core/String.h"

// Temporary files and look-ups in the system. A folder has no closing backslash. Failures give an empty text.

// Created when it is missing.
CString GetTempFolder();
// A file title, without folder and extension, that is free in `folder`; an empty folder means the temporary one.
CString GetUniqueTempName(const CString& folder = {});
// Such a title behind its folder.
CString MakeTempFilePath(const CString& folder = {});
// "tavotemp.htm" in a freshly emptied numbered folder.
CString GetTempHtmlPath();
// "tavoclip.htm" in a freshly emptied numbered folder of the clipboard's own.
CString GetClipHtmlPath();
// A freshly emptied numbered folder.
CString GetTempHtmlFolder();

// The web browser's proportional font for its default script.
CString GetIeDefaultScriptFont();

// Whether files in a numbered folder are still in use, so that the folder must not be emptied for reuse. Set by the
// control while documents refer to such files; unset, every folder may be reused.
inline std::function<bool(const CString& folder)> g_isTempFolderInUse;

// The FileVersion of this module's own version resource, with "," turned into "." and no blanks.
CString GetFileVersionString();
