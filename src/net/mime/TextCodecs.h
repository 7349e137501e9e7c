#pragma once

// Whether some character has no equivalent, not even a look-alike, in code page 1252.
bool HasNonCp1252Chars(std::wstring_view text);
