#pragma once

#include "framework/window/CommonDialogs.h"
#include "framework/window/Controls.h"
#include "framework/window/WinThread.h"
#include "imaging/dialogs/PicturePreview.h"

struct CPictureRequest;
struct PreviewJob;

// The Open dialog for pictures, with a preview of the selected file and its type, size, depth and length. The preview
// is decoded by a worker thread, so that browsing goes on while a large picture decodes.
class CImgPreviewDlg : public CFileDialog
{
public:
    CImgPreviewDlg(CString filter, CWindow parent);
    ~CImgPreviewDlg() override;

    // Stops the decoding of a preview, letting the windows work while the worker finishes its step. Call it after
    // DoModal, whatever that gave.
    void WaitForPreview();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDone() override;
    void OnFileNameChange() override;

    DECLARE_MESSAGE_MAP()

private:
    bool IsFileSelected() const;
    void StartPreview(const CString& path);
    void ClearFacts() const;
    // Posted by the worker when the job holds what it found.
    LRESULT OnPreviewReady(WPARAM job, LPARAM);

    CPicturePreview m_preview;
    CStatic m_sizeText;
    CStatic m_typeText;
    CStatic m_depthText;
    CStatic m_fileSizeText;
    std::shared_ptr<PreviewJob> m_job; // the newest; its cancel flag asks the worker to drop its result
    CWinThread m_worker;
};

// Runs that dialog and puts the chosen file into the request; false when the user cancels.
bool PromptForPictureFile(CPictureRequest& request, CWindow parent);
