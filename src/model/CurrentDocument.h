#pragma once

class CTavoWordDoc;

// The document that shared code works on. A control makes its own current around every automation call,
// while it paints and when it gets the focus.
inline CTavoWordDoc* g_pCurrentDoc = nullptr;
