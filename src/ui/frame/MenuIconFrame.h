#pragma once

#include "framework/docview/FrameWnd.h"

class CToolBar;

// A frame that shows the pictures of its toolbars' buttons beside the items of the menus that its menu bar drops.
class CMenuIconFrame : public CFrameWnd
{
public:
    // The menu bar switches the pictures on before it drops a menu; the end of the menu loop switches them off.
    void EnableMenuIcons(bool enable) { m_menuIcons = enable; }

protected:
    // The sources are searched in the order in which they were added.
    void AddImageSource(CToolBar& bar) { m_imageSources.push_back(&bar); }

    void OnInitMenuPopup(HMENU menu, int index, bool systemMenu) override;
    void OnMeasureItem(int id, MEASUREITEMSTRUCT& item) override;
    void OnDrawItem(int id, DRAWITEMSTRUCT& item) override;

private:
    bool ShowsMenuIcons() const { return m_menuIcons && !m_imageSources.empty(); }

    bool m_menuIcons = false;
    std::vector<CToolBar*> m_imageSources;
};
