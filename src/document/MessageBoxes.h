#pragma once

// Show a message box unless the host has switched message boxes off, in which case the result is `type` itself: a
// question asked with MB_OKCANCEL then counts as answered with IDOK.
int MessageBoxIfEnabled(std::wstring_view text, UINT type = MB_OK);
int MessageBoxIdIfEnabled(UINT stringId, UINT type = MB_OK);
