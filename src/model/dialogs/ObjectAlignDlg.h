#pragma once

#include "framework/window/Dialog.h"
#include "model/frame/FramePtrList.h"

// Asks how to line up the selected frames. Only the choice of the paper is remembered between two openings.
class CObjectAlignDlg : public CDialog
{
public:
    explicit CObjectAlignDlg(CWindow parent = nullptr);

    AlignMode GetHorizontal() const { return m_horizontal; }
    AlignMode GetVertical() const { return m_vertical; }
    bool IsToPaper() const { return m_toPaper; }
    // What the dialog shows ticked at its next opening.
    void SetToPaper(bool toPaper) { m_toPaper = toPaper; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    AlignMode m_horizontal = AlignMode::None;
    AlignMode m_vertical = AlignMode::None;
    bool m_toPaper = false;
};
