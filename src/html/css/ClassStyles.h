#pragma once

#include "html/css/CssRules.h"

struct CStyle;

// The rule that applies to an element of the tag, class and id (null when absent), made by combining the rules of
// each when none is written for the element's selector; -1 when none applies.
int ResolveClassStyle(CTavoWordDoc* document, CCssRuleArray& rules, const wchar_t* classText, const wchar_t* idText,
                      const wchar_t* tagName);
// The rule that combines the rules of an id, a class and a tag (-1 each when absent); its id outweighs its class, and
// its class its tag.
int CreateCombinedCssRule(CTavoWordDoc* document, CCssRuleArray& rules, int idRule, int classRule, int tagRule);
// The first style, completed by what the second sets and the first does not.
void MergeStyles(const CStyle& first, const CStyle& second, CStyle& out);
