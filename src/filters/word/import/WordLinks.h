#pragma once

#include <optional>
#include <string_view>

class CDocBody;

// A link over text: the hyperlink field made from the link's argument, with its kind, address, target and name as a
// Word link field gives them, and added to the document's fields. The field's id; none when the list takes no more.
std::optional<int> AddWordTextLink(CDocBody& body, std::wstring_view argument, bool bookmarkLink,
                                   std::wstring_view shown);
// The bookmark that a bookmark start of Word text makes; its id.
int AddWordBookmark(CDocBody& body, std::wstring_view name);
