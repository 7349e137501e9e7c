#pragma once

#include "framework/window/Dialog.h"

// The product, its version and its rights.
class CAboutDlg : public CDialog
{
public:
    explicit CAboutDlg(CWindow parent);

protected:
    bool OnInitDialog() override;
};
