#pragma once

#include "drawing/figure/DrawLine.h"
#include "ui/dialogs/BaseDialog.h"

// Edits a copy of the line that separates notes, a header or a footer from the body.
class CDlgSeparateLine : public CBaseDialog
{
public:
    explicit CDlgSeparateLine(const CDrawLine& line, CWindow parent = nullptr);
    ~CDlgSeparateLine() override;

    const CDrawLine& GetLine() const { return m_line; }

private:
    CDrawLine m_line;
};
