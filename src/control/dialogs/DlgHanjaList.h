#pragma once

#include "framework/gdi/GdiObject.h"
#include "framework/window/Dialog.h"

// The Hanja of one Hangul reading, of which the user picks one. Codes are those of code page 949.
class CDlgHanjaList : public CDialog
{
public:
    CDlgHanjaList(std::uint16_t first, int count, CWindow parent);

    // After OK; 0 when nothing valid was chosen.
    std::uint16_t GetChosenCode() const { return m_chosen; }

    // The n-th code after a double-byte code, counting only the trail bytes 0xA1 to 0xFE.
    static std::uint16_t AddCp949Offset(std::uint16_t code, int offset);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::uint16_t m_first;
    int m_count;
    std::uint16_t m_chosen = 0;
    CFont m_font;
};
