#pragma once

#include "framework/window/PropertySheet.h"
#include "layout/print/PrintSettings.h"
#include "model/Units.h"
#include "ui/controls/UnitSpinEdit.h"

// The second page of the print sheet: zoom, order, handouts, and what is printed beside the document.
class CDlgPrintEx : public CPropertyPage
{
public:
    CDlgPrintEx();

    // After the first page's, whose number of pages on a sheet handouts replace.
    void FillSettings(CPrintSettings& settings) const;

protected:
    void DoDataExchange(CDataExchange& exchange) override;
    bool OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

private:
    void EnableDependentControls();
    void OnScaleChange();

    CUnitSpinEdit m_zoomEdit;
    CComboBox m_scaleList;
    CComboBox m_handoutList;
    CComboBox m_locationList;
    int m_nZoom = kFullZoom;
    int m_nScale = 0;
    bool m_bReverse = false;
    bool m_bPrintImage = true;
    bool m_bPresentation = false;
    int m_nHandouts = 0;
    bool m_bStartNumber = false;
    int m_nStartNumber = 1;
    bool m_bFileName = false;
    bool m_bFilePath = false;
    bool m_bPageNumber = false;
    int m_nLocation = 0;
};
