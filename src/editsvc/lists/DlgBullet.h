#pragma once

#include "framework/window/Dialog.h"

class CListDef;
class CListDefArray;
class CTavoWordDoc;

// Picks one of the user's seven bullets and changes their characters. It edits the definitions of the options
// themselves, so a changed character stays after Cancel.
class CDlgBullet : public CDialog
{
public:
    CDlgBullet(CTavoWordDoc& doc, CWindow parent);

    // Selects the bullet that equals the list of the caret's paragraph, if there is one.
    void Preselect(const CListDef& current);
    const CListDef* GetSelectedDef() const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDrawItem(int id, DRAWITEMSTRUCT& item) override;

    DECLARE_MESSAGE_MAP()

private:
    void OnChangeBullet();
    void OnReset();
    void InvalidateBullets();

    CTavoWordDoc& m_doc;
    CListDefArray& m_bullets;
    int m_selected;
};
