#pragma once

class CHtmlElement;
class CTavoWordDoc;

// The declarations of an element's style attribute, written straight into the fields its kind has for them. Null
// reads nothing.
void ParseStyleDeclarations(CTavoWordDoc* document, CHtmlElement* element, const wchar_t* text);
