#pragma once

class CWnd;

// Shows the number followed by the string, whether or not the host allows message boxes. The owner may be null.
void ShowValueMessage(const CWnd* owner, UINT stringId, int value);
void SetDlgItemTextFromResource(CWnd& dialog, int controlId, UINT stringId);
