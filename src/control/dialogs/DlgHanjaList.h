#pragma once

#include "framework/gdi/GdiObject.h"
#include "framework/window/Controls.h"
#include "framework/window/Dialog.h"

// Lists the Hanja of one Korean reading, given as a run of code page 949 codes.
class CDlgHanjaList : public CDialog
{
public:
    CDlgHanjaList(std::uint16_t firstCode, int count, CWindow parent);

    // The code chosen with OK; 0 for none.
    std::uint16_t GetChosenCode() const { return m_chosen; }

    // The code `n` places after `code`, counting only the trail bytes 0xA1 to 0xFE.
    static std::uint16_t AddCp949Offset(std::uint16_t code, int n);

protected:
    void DoDataExchange(CDataExchange& exchange) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CListBox m_list;
    CFont m_font;
    std::uint16_t m_first;
    int m_count;
    std::uint16_t m_chosen = 0;
};
