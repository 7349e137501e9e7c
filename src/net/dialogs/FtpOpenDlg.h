#pragma once

#include "framework/window/Dialog.h"

struct CPictureRequest;

// Picks a file on an FTP server. OK leaves its address and the login in the request.
class CFtpOpenDlg : public CDialog
{
public:
    enum class Mode
    {
        Open,
        Save,
    };

    CFtpOpenDlg(CPictureRequest& request, CWindow parent, Mode mode = Mode::Open);
};
