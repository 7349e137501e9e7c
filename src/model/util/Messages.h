#pragma once

class CWnd;

// Shows the number followed by the string, unless the host has switched message boxes off. The owner may be null.
void ShowValueMessage(const CWnd* owner, UINT stringId, int value);
void SetDlgItemTextFromResource(CWnd& dialog, int controlId, UINT stringId);
