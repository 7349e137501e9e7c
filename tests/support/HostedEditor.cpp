#include "support/HostedEditor.h"

#include "control/EditorModule.h"
#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/EditorOptions.h"
#include "document/EditorState.h"
#include "document/TavoWordDoc.h"
#include "editsvc/lists/ListDefArray.h"
#include "editsvc/undo/UndoManager.h"
#include "framework/core/File.h"
#include "ui/frame/MainFrame.h"

namespace
{
CComPtr<IUnknown> CreateEditorControl()
{
    CComPtr<IClassFactory> factory;
    CComPtr<IUnknown> control;
    ThrowIfFailed(DllGetClassObject(CTavoXCtrl::Class().classId, IID_IClassFactory, factory.ReceiveVoid()));
    ThrowIfFailed(factory->CreateInstance(nullptr, IID_IUnknown, control.ReceiveVoid()));
    return control;
}

template <class Object>
Object& Existing(Object* object)
{
    if (!object)
        throw std::logic_error("The control has no window, and so no document, frame or view.");
    return *object;
}

CString GetProfileKey()
{
    return CString::Formatted(L"Skrivo2 test %lu", GetCurrentProcessId());
}
} // namespace

CHostedEditor::CHostedEditor(const HostOptions& options) : CHostedControl(CreateEditorControl(), options) {}

CTavoXCtrl& CHostedEditor::GetControl() const
{
    return dynamic_cast<CTavoXCtrl&>(*COleControl::FromUnknown(GetUnknown()));
}

CTavoWordDoc& CHostedEditor::GetDocument() const
{
    return Existing(GetControl().GetDocument());
}

CTavoView& CHostedEditor::GetView() const
{
    return Existing(GetControl().GetView());
}

CMainFrame& CHostedEditor::GetFrame() const
{
    return Existing(GetControl().GetFrame());
}

CWindow CHostedEditor::GetViewWindow() const
{
    return GetView().GetSafeHwnd();
}

void CHostedEditor::Command(UINT id)
{
    GetFrame().SendMessage(WM_COMMAND, id);
    PumpMessages();
}

CEditorSandbox::CEditorSandbox() : m_currentFolder(GetFullPath(L"."))
{
    GetEditorModule().SetRegistryKey(GetProfileKey());
    const CListDefArray& lists = GetEditorOptions().GetDefaultListDefs();
    m_restoreState = [state = GetEditorState(), protectUndo = g_bProtectUndo, language = GetResourceLanguage(),
                      numbering = lists.GetCurrentIndex(), bullet = lists.GetLastUserBullet()] {
        const int lastDocumentSerial = GetEditorState().lastDocumentSerial;
        GetEditorState() = state;
        GetEditorState().lastDocumentSerial = lastDocumentSerial;
        g_bProtectUndo = protectUndo;
        SetResourceLanguage(language);
        CListDefArray& lists = GetEditorOptions().GetDefaultListDefs();
        lists.SetCurrentIndex(numbering);
        lists.SetLastUserBullet(bullet);
    };
}

CEditorSandbox::~CEditorSandbox()
{
    m_restoreState();
    SetCurrentDirectoryW(m_currentFolder.c_str());
    GetEditorModule().DiscardRecentFileList();
    RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\" + GetProfileKey()).c_str());
}

// The system's own count of drawing objects is not kept everywhere, so the handles are tried one by one.
int CountGdiObjects()
{
    int count = 0;
    for (UINT_PTR handle = 1; handle <= USHRT_MAX; ++handle)
        count += GetObjectType(reinterpret_cast<HGDIOBJ>(handle)) != 0;
    return count;
}
