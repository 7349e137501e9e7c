#include "control/TavoXCtrl.h"

#include "document/ControlOptions.h"
#include "document/EditorState.h"
#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "net/Paths.h"

// The stored values whose meaning lies with those who read them, the process-wide switches, and the members that
// older pages still call.

CString CTavoXCtrl::GetVersion()
{
    return GetFileVersionString();
}

CString CTavoXCtrl::GetUserID()
{
    return m_options->UserID;
}

void CTavoXCtrl::SetUserID(const CString& value)
{
    m_options->UserID = value;
}

CString CTavoXCtrl::GetUserPassword()
{
    return m_options->UserPassword;
}

void CTavoXCtrl::SetUserPassword(const CString&) {}

CString CTavoXCtrl::GetMD5Password()
{
    return m_options->MD5Password;
}

void CTavoXCtrl::SetMD5Password(const CString& value)
{
    m_options->MD5Password = value;
}

bool CTavoXCtrl::GetIsLockSet()
{
    return m_options->IsLockSet;
}

void CTavoXCtrl::SetIsLockSet(bool value)
{
    m_options->IsLockSet = value;
}

CString CTavoXCtrl::GetRecordFileName()
{
    return m_options->RecordFileName;
}

void CTavoXCtrl::SetRecordFileName(const CString& value)
{
    m_options->RecordFileName = value;
}

CString CTavoXCtrl::GetInitFilePath()
{
    return m_options->InitFilePath;
}

void CTavoXCtrl::SetInitFilePath(const CString& value)
{
    m_options->InitFilePath = value;
}

bool CTavoXCtrl::GetIsHoldEdit()
{
    return m_options->IsHoldEdit;
}

void CTavoXCtrl::SetIsHoldEdit(bool value)
{
    m_options->IsHoldEdit = value;
}

bool CTavoXCtrl::GetIsMoveToEmptyCell()
{
    return m_options->IsMoveToEmptyCell;
}

void CTavoXCtrl::SetIsMoveToEmptyCell(bool value)
{
    m_options->IsMoveToEmptyCell = value;
}

bool CTavoXCtrl::GetEnableMsgBox()
{
    return GetEditorState().enableMsgBox;
}

void CTavoXCtrl::SetEnableMsgBox(bool value)
{
    GetEditorState().enableMsgBox = value;
}

CString CTavoXCtrl::GetCompany()
{
    return m_options->Company;
}

void CTavoXCtrl::SetCompany(const CString& value)
{
    // Without a document, the code is taken from the text when one is made.
    m_options->Company = value;
    const CApiCall call(*this);
    if (call)
        m_pDoc->SetCustomerCode(value);
}

bool CTavoXCtrl::GetIsEventSink()
{
    return m_options->IsEventSink && m_pEventSink;
}

void CTavoXCtrl::SetIsEventSink(bool) {}

bool CTavoXCtrl::GetIsResizeImage()
{
    return m_options->IsResizeImage;
}

void CTavoXCtrl::SetIsResizeImage(bool value)
{
    m_options->IsResizeImage = value;
}

short CTavoXCtrl::GetIPopOpenInit()
{
    return 0;
}

void CTavoXCtrl::SetIPopOpenInit(short) {}

bool CTavoXCtrl::GetIsViewerMode()
{
    return m_options->IsViewerMode;
}

void CTavoXCtrl::SetIsViewerMode(bool) {}

bool CTavoXCtrl::GetIsProtectUndo()
{
    return g_bProtectUndo;
}

void CTavoXCtrl::SetIsProtectUndo(bool value)
{
    g_bProtectUndo = value;
}

int CTavoXCtrl::GetResourceCode()
{
    return 0;
}

void CTavoXCtrl::SetResourceCode(int) {}

bool CTavoXCtrl::GetIsWithApp()
{
    return m_options->IsWithApp;
}

void CTavoXCtrl::SetIsWithApp(bool value)
{
    m_options->IsWithApp = value;
}

// The reserved properties read 0 and keep nothing, but the container learns of the assignment.

short CTavoXCtrl::GetReserved04()
{
    return 0;
}

void CTavoXCtrl::SetReserved04(short)
{
    SetModifiedFlag(true);
}

short CTavoXCtrl::GetReserved03()
{
    return 0;
}

void CTavoXCtrl::SetReserved03(short)
{
    SetModifiedFlag(true);
}

short CTavoXCtrl::GetReserved02()
{
    return 0;
}

void CTavoXCtrl::SetReserved02(short)
{
    SetModifiedFlag(true);
}

short CTavoXCtrl::GetReserved01()
{
    return 0;
}

void CTavoXCtrl::SetReserved01(short)
{
    SetModifiedFlag(true);
}

bool CTavoXCtrl::IsOK()
{
    return m_bInitialized;
}

void CTavoXCtrl::SetContainerLoadFlag() {}
