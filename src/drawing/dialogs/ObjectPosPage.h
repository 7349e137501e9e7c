#pragma once

#include "framework/gdi/GdiObject.h"
#include "ui/controls/UnitSpinEdit.h"
#include "ui/dialogs/BaseDialog.h"

struct CFramePlacement;

// The page of the Modify Frames sheet for size, wrapping and position, in millimetres.
class CObjectPosPage : public CBaseDialog
{
public:
    explicit CObjectPosPage(CFramePlacement& placement);

    // Writes what the user has changed into the placement, and marks it there.
    void StoreValues();

protected:
    bool OnInitDialog() override;

private:
    void InitWrapping();
    void InitPosition();
    void StoreWrapping();
    CSize GetShownSize() const;
    CPoint GetShownOffset() const;
    void OnLockSizeClick();
    void OnInlineClick();
    void OnRelativeToChange();
    void OnOriginalSize();

    CFramePlacement& m_placement;
    CUnitSpinEdit m_width;
    CUnitSpinEdit m_height;
    CUnitSpinEdit m_horizontal;
    CUnitSpinEdit m_vertical;
    CComboBox m_relativeTo;
    std::array<CBitmap, 4> m_wrapPictures;
    // As the edits first showed them, which may have cut them to their range.
    CSize m_firstSize;
    CPoint m_firstOffset;

    DECLARE_MESSAGE_MAP()
};
