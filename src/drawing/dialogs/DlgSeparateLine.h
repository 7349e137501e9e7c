#pragma once

#include "drawing/ObjectProps.h"
#include "drawing/dialogs/LinePickers.h"
#include "drawing/figure/DrawLine.h"
#include "ui/dialogs/BaseDialog.h"

// Edits a copy of the line that separates notes, a header or a footer from the body.
class CDlgSeparateLine : public CBaseDialog
{
public:
    explicit CDlgSeparateLine(const CDrawLine& line, CWindow parent = nullptr);
    ~CDlgSeparateLine() override;

    const CDrawLine& GetLine() const { return m_line; }

protected:
    bool OnInitDialog() override;
    void OnDrawItem(int id, DRAWITEMSTRUCT& item) override;

private:
    void OnPick(UINT id);

    CDrawLine m_line;
    CObjectProps m_values;
    CLinePickers m_pickers;

    DECLARE_MESSAGE_MAP()
};
