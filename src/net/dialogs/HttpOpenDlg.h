#pragma once

#include "framework/window/Dialog.h"

struct CPictureRequest;

// Picks a picture on a web site. OK leaves its address in the request.
class CHttpOpenDlg : public CDialog
{
public:
    CHttpOpenDlg(CPictureRequest& request, CWindow parent);
};
