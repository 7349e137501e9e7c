#include "document/MessageBoxes.h"

#include "document/EditorState.h"
#include "framework/core/Module.h"
#include "framework/window/WinApp.h"

int MessageBoxIfEnabled(std::wstring_view text, UINT type)
{
    return GetEditorState().enableMsgBox ? AfxMessageBox(text, type) : static_cast<int>(type);
}

int MessageBoxIdIfEnabled(UINT stringId, UINT type)
{
    return MessageBoxIfEnabled(LoadText(stringId), type);
}
