#pragma once

#include "model/frame/FramePtrList.h"
#include "ui/controls/UnitSpinEdit.h"
#include "ui/dialogs/BaseDialog.h"

// Asks for a common width and height of the selected frames. It shows millimetres; what it takes and gives is twips.
class CObjectSizeDlg : public CBaseDialog
{
public:
    CObjectSizeDlg(const CFramePtrList& frames, CSize paper, CWindow parent = nullptr);

    SizeRequest GetWidth() const { return m_width.request; }
    SizeRequest GetHeight() const { return m_height.request; }

protected:
    void DoDataExchange(CDataExchange& exchange) override;
    bool OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    struct Axis
    {
        CUnitSpinEdit edit;
        int smallest = 0;
        int largest = 0;
        int limit = 0;
        SizeRequest request;

        void Show();
        void Choose(SizeMode mode);
        void TakeTypedLength();
    };

    void OnWidthMode(UINT id);
    void OnHeightMode(UINT id);

    Axis m_width;
    Axis m_height;
};
