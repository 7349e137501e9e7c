#pragma once

#include "framework/window/ControlBar.h"
#include "framework/window/ImageList.h"

// A toolbar of a frame. Buttons are named by index unless a parameter says id.
class CToolBar : public CControlBar
{
public:
    struct ButtonInfo
    {
        UINT id = 0;
        BYTE style = TBSTYLE_BUTTON;
        int image = 0; // of a separator, its width
    };

    bool CreateEx(CWindow parent, DWORD controlStyle = TBSTYLE_FLAT,
                  DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, const CRect& borders = {},
                  int id = AFX_IDW_TOOLBAR);

    // Replaces the buttons by these commands and ID_SEPARATORs; the images are numbered in the commands' order.
    bool SetButtons(std::span<const UINT> ids);
    void SetSizes(CSize button, CSize image);
    void SetExtendedStyle(DWORD style) const { SendMessage(TB_SETEXTENDEDSTYLE, 0, style); }

    // The bar does not own these lists.
    void SetImageList(HIMAGELIST images) const { SendMessage(TB_SETIMAGELIST, 0, images); }
    void SetDisabledImageList(HIMAGELIST images) const { SendMessage(TB_SETDISABLEDIMAGELIST, 0, images); }
    HIMAGELIST GetImageList() const { return reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETIMAGELIST)); }
    HIMAGELIST GetDisabledImageList() const;

    int GetCount() const { return SendForInt(TB_BUTTONCOUNT); }
    // -1 when the bar has no such button.
    int CommandToIndex(UINT id) const { return m_hWnd ? SendForInt(TB_COMMANDTOINDEX, id) : -1; }
    std::optional<TBBUTTON> GetButton(int index) const;
    UINT GetItemID(int index) const { return GetButtonInfo(index).id; }
    CRect GetItemRect(int index) const;
    ButtonInfo GetButtonInfo(int index) const;
    // A separator may have an id, and then holds the place for a control.
    void SetButtonInfo(int index, const ButtonInfo& info) const;
    CString GetButtonText(int index) const;
    void SetButtonText(int index, const CString& text) const;
    bool AddButtons(std::span<const TBBUTTON> buttons) const;
    bool InsertButton(int index, const TBBUTTON& button) const { return SendMessage(TB_INSERTBUTTONW, index, &button); }
    bool DeleteButton(int index) const { return SendMessage(TB_DELETEBUTTON, index); }
    bool HideButton(UINT id, bool hide = true) const { return SendMessage(TB_HIDEBUTTON, id, hide); }
    bool IsButtonHidden(UINT id) const { return SendForInt(TB_ISBUTTONHIDDEN, id) > 0; }
    // -1 for none.
    void SetHotItem(int index) const { SendMessage(TB_SETHOTITEM, index); }

    CSize CalcFixedLayout(bool stretch, bool horizontal) override;
    // Updates the buttons, and by their ids the controls on the bar.
    void OnUpdateCmdUI(CCmdTarget& target, bool disableIfNoHandler) override;

protected:
    int OnCreate(CREATESTRUCTW& create) override;
    void OnPaint() override { Default(); }
    void OnNcCalcSize(RECT& rect) override { rect = CalcInsideRect(rect); }
    void OnNcPaint() override { PaintNonClientArea(); }

private:
    void ApplySizes() const;
    void OnHotItemChange(NMTBHOTITEM& change);
    void OnGetInfoTip(NMTBGETINFOTIPW& tip);

    CSize m_buttonSize{23, 22};
    CSize m_imageSize{16, 15};

    DECLARE_MESSAGE_MAP()
};
