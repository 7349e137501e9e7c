// Pictures from the internet, FTP or a file, the document over FTP, bookmarks and the About box.

#include "control/TavoXCtrl.h"
#include "control/automation/HostText.h"
#include "control/dialogs/AboutDlg.h"
#include "control/view/TavoView.h"
#include "document/ControlOptions.h"
#include "document/MessageBoxes.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/File.h"
#include "framework/core/Handle.h"
#include "framework/core/Module.h"
#include "framework/core/NamedPaths.h"
#include "framework/core/ScopeGuard.h"
#include "framework/window/WinApp.h"
#include "imaging/store/PictureLoading.h"
#include "model/dialogs/DlgBookmark.h"
#include "model/field/Bookmark.h"
#include "model/frame/PictureFrame.h"
#include "net/Paths.h"
#include "net/Urls.h"
#include "net/dialogs/FtpOpenDlg.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/NetIds.h"
#include "resources/ids/ViewIds.h"
#include "ui/frame/MainFrame.h"

namespace
{
// The file name that ends an FTP address, when it is one that may stand in a folder of ours.
CString GetSafeLeafOfAddress(const CString& address)
{
    const int slash = address.ReverseFind(L'/');
    if (slash < 0)
        return {};
    return ToSafeFileName(address.Mid(slash + 1).View());
}

// The address of the saved document is all that it keeps of the server, so a port of the login goes into it.
CString WithLoginPort(const CString& address, uint16_t port)
{
    const std::optional<UrlParts> parts = port != 0 ? ParseUrl(address) : std::nullopt;
    if (!parts || parts->service != UrlService::Ftp || parts->port == port)
        return address;
    return L"ftp://" + parts->server + L':' + CString(std::to_wstring(port)) + parts->object;
}
} // namespace

void CTavoView::OnInsertPicture(UINT commandId)
{
    const CScopeGuard focusFrame([this] { m_pFrame->SetFocus(); });
    CPictureRequest request;
    bool chosen = false;
    switch (commandId)
    {
    case ID_INSERT_PICTURE_HTTP: chosen = ChoosePictureFromHttp(request); break;
    case ID_INSERT_PICTURE_FTP: chosen = ChoosePictureFromFtp(request); break;
    case ID_INSERT_PICTURE_FILE: chosen = ChoosePictureFile(request); break;
    default: return; // the audio and video and the web folder buttons have no source to ask
    }
    if (!chosen)
        return;
    m_pFrame->UpdateWindow();
    const CWaitCursor wait;
    const CChosenPath picked(request.path.View());
    CDecodedPicture picture = LoadPicture(request);
    if (!picture && !request.data)
        return;
    std::unique_ptr<CPictureFrame> frame = m_pWordDoc->CreatePictureFrame(std::move(picture), request);
    if (!frame || !m_pEngine->InsertFrame(std::move(frame)))
        return;
    m_pWordDoc->SetModifiedFlag(true);
    m_pWordDoc->UpdateAllViews(nullptr);
    m_pControl->FireImageLoadComplete(request.path);
}

void CTavoView::OnFileFtpOpen()
{
    const CScopeGuard takeFocus([this] { SetFocus(); });
    // The fetched file is written to the temporary folder for its filter to read: without one, nothing is fetched and
    // the user hears why.
    if (GetTempFolder().IsEmpty())
    {
        MessageBoxIfEnabled(DescribeUnclaimedFolder().View());
        return;
    }
    if (!m_pWordDoc->SaveModified())
        return;
    CPictureRequest request;
    CFtpOpenDlg dialog(request, *this, CFtpOpenDlg::Mode::Open);
    dialog.SetFilter(
        m_pWordDoc->BuildOpenFilter(m_pControl ? m_pControl->GetOptions().defaultOpenFormat : CString()).text);
    if (dialog.DoModal() != IDOK)
        return;
    const CWaitCursor wait;
    request.sourceKind = PictureSourceKind::Ftp;
    // A document is only fetched here; its filter reads it.
    FtpLoadPicture(request, false);
    if (!request.data)
    {
        MessageBoxIfEnabled(LoadText(IDS_FTP_OPEN_FAILED).View());
        return;
    }
    // The server names the file: only a plain name may become a file in our folder.
    const CString name = GetSafeLeafOfAddress(request.path);
    const CString folder = GetTempFolder();
    if (name.IsEmpty() || folder.IsEmpty())
        return;
    const CString path = folder + L'\\' + name;
    bool written = false;
    {
        const CGlobalLock bytes(request.data.Get());
        written = bytes && WriteFileBytes(path, bytes.GetBytes());
    }
    request.data.Reset();
    if (!written || !m_pWordDoc->OpenFile(path))
        return;
    // Saving puts the document back where it came from.
    m_pWordDoc->SetFtpLocation(
        {.address = WithLoginPort(request.path, request.port), .user = request.userName, .password = request.password});
    m_pWordDoc->SetFtpDocument(true);
}

void CTavoView::OnFileFtpSave()
{
    const CScopeGuard takeFocus([this] { SetFocus(); });
    CPictureRequest request;
    CFtpOpenDlg dialog(request, *this, CFtpOpenDlg::Mode::Save);
    dialog.SetFilter(
        m_pWordDoc->BuildSaveFilter(m_pControl ? m_pControl->GetOptions().defaultSaveFormat : CString()).text);
    if (dialog.DoModal() != IDOK)
        return;
    const CString name = GetSafeLeafOfAddress(request.path);
    if (name.IsEmpty())
        return;
    // The copy that goes to the server is written first; without a folder for it, nothing is sent and the user hears
    // so.
    const CTempFolderClaim folder = GetTempHtmlFolder();
    if (!folder)
    {
        MessageBoxIfEnabled(DescribeUnclaimedFolder().View());
        return;
    }
    m_pWordDoc->SetFtpLocation(
        {.address = WithLoginPort(request.path, request.port), .user = request.userName, .password = request.password});
    m_pWordDoc->SetFtpDocument(true);
    const CString path = folder.GetPath() + L'\\' + name;
    m_pWordDoc->SetPathName(path, false);
    m_pWordDoc->DoSave(path, true);
}

void CTavoView::OnInsertBookmark()
{
    CBookmarkList& bookmarks = m_pWordDoc->GetBookmarks();
    CDlgBookmark dialog(*m_pWordDoc, *this);
    if (dialog.DoModal() != IDOK)
    {
        SetFocus();
        return;
    }
    CCaret& caret = GetCaret();
    if (caret.GetMode() == CaretMode::None)
        return;
    if (const CBookmark* existing = bookmarks.FindByName(dialog.GetName().View()))
    {
        if (MessageBoxIfEnabled(LoadText(IDS_BOOKMARK_EXISTS).View(), MB_ICONQUESTION | MB_OKCANCEL) != IDOK)
        {
            SetFocus();
            return;
        }
        const int oldId = existing->id;
        bookmarks.RemoveMarkers(*m_pEngine, oldId);
        bookmarks.Detach(oldId);
    }
    const CTextPos start = caret.GetSelectionStart();
    const CTextPos end = caret.GetPosition();
    caret.Hide();
    const CBookmark& added = bookmarks.Add(dialog.GetName().View(), start, end);
    if (bookmarks.InsertMarkers(added.id, *m_pEngine))
    {
        // What is typed next follows the bookmark; a selection left standing would now take in its start marker.
        caret.HideSelection();
        caret.MoveTo(CTextPos(added.end.line, added.end.offset + 1));
    }
    m_pWordDoc->SetModifiedFlag(true);
    caret.Show();
    SetFocus();
}

void CTavoView::OnHelpAbout()
{
    CAboutDlg(*this).DoModal();
    SetFocus();
}
