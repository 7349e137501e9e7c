#pragma once

#include "framework/core/String.h"

// The property values of one control, under the names by which the host knows them. Only values that some member
// reads or writes are kept.
struct CControlOptions
{
    bool IsDirty = false;
    bool IsEditMode = true;
    bool IsDrawBar = true;
    bool IsToolBar = true;
    bool IsStatusBar = true;
    bool IsStyleBar = true;
    bool IsMenuBar = true;
    bool IsBrowserBar = true;
    bool IsLockSet = true;
    bool IsForceWeb = false;
    bool IsHoldEdit = false;
    bool IsMoveToEmptyCell = false;
    bool IsWebMode = false;
    bool IsEventSink = false;
    bool IsShowAttach = true;
    bool IsResizeImage = false;
    bool IsViewerMode = false;
    bool IsShowPopup = true;
    bool IsMenuHook = true;
    bool IsWithApp = false;
    int ShowMemoType = 0;
    CString UserID;
    CString UserPassword;
    CString MD5Password;
    CString RecordFileName = L"recname.txt";
    CString InitFilePath;
    CString FileName;
    CString Company;
    CString HtmlCharset = L"utf-8";
    CString BaseURL; // the folder of the hosting page

    // Of the hosting page; empty outside a browser.
    CString pageAddress;
    CString pageRoot;
    CString pageCharset;

    CString uploadAddress;
    CString externalScriptAddress;
    CString defaultOpenFormat; // an extension in lower case, without the dot
    CString defaultSaveFormat;
};
