#include "WindowFixture.h"

#include "framework/window/Controls.h"
#include "framework/window/ReBar.h"
#include "framework/window/StatusBar.h"
#include "framework/window/ToolBar.h"
#include "resources/ids/FrameworkIds.h"

namespace
{
constexpr UINT kButtons[] = {ID_TEST_FIRST, ID_SEPARATOR, ID_TEST_SECOND, ID_TEST_UNHANDLED};
constexpr UINT kPanes[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};

// Too wide to share a row.
class CWideToolBar : public CToolBar
{
    CSize CalcFixedLayout(bool, bool horizontal) override
    {
        return CSize(3000, CToolBar::CalcFixedLayout(false, horizontal).cy);
    }
};

class CBarFrame : public CWnd
{
public:
    explicit CBarFrame(CWindow parent)
    {
        Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 600, 400), parent, 1);
        pane.Create(nullptr, nullptr, WS_VISIBLE, CRect(), this, AFX_IDW_PANE_FIRST);
        rebar.Create(this);
        for (CToolBar* bar : {&upper, &lower})
        {
            bar->CreateEx(this);
            bar->SetButtons(kButtons);
            bar->SetSizes(CSize(23, 23), CSize(16, 16));
            rebar.AddBar(*bar);
        }
        status.Create(this);
        status.SetIndicators(kPanes);
        LayOut();
    }

    CRect LayOut() { return RepositionBars(AFX_IDW_PANE_FIRST); }

    CWnd pane;
    CReBar rebar;
    CWideToolBar upper;
    CWideToolBar lower;
    CStatusBar status;
    bool secondEnabled = true;
    std::vector<UINT> commands;

private:
    void OnAnyCommand(UINT id) { commands.push_back(id); }
    void OnUpdateSecond(CCmdUI& ui)
    {
        ui.Enable(secondEnabled);
        ui.SetCheck(true);
    }
    void OnUpdateCaps(CCmdUI& ui) { ui.SetText(L"Caps"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBarFrame, CWnd)
    ON_COMMAND_RANGE(ID_TEST_FIRST, ID_TEST_SECOND, OnAnyCommand)
    ON_EN_CHANGE(IDC_TEST_NAME, OnAnyCommand)
    ON_UPDATE_COMMAND_UI(ID_TEST_SECOND, OnUpdateSecond)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateCaps)
END_MESSAGE_MAP()

class ControlBarTest : public WindowFixture
{
protected:
    static void Click(const CToolBar& bar, UINT id)
    {
        const CPoint center = bar.GetItemRect(bar.CommandToIndex(id)).CenterPoint();
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(center.x, center.y));
        bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(center.x, center.y));
    }

    CRect PlaceOf(CWindow window) const { return frame.ScreenToClient(window.GetWindowRect()); }

    CBarFrame frame{host};
};
} // namespace

TEST_F(ControlBarTest, BarsTakeTheirPlacesAndThePaneGetsTheRest)
{
    EXPECT_EQ(PlaceOf(frame.upper).Height(), 23);
    EXPECT_GE(PlaceOf(frame.lower).top, PlaceOf(frame.upper).bottom);
    EXPECT_GE(PlaceOf(frame.rebar).bottom, PlaceOf(frame.lower).bottom);
    EXPECT_LE(PlaceOf(frame.rebar).bottom, PlaceOf(frame.lower).bottom + 4);
    EXPECT_EQ(PlaceOf(frame.status).BottomRight(), CPoint(600, 400));
    EXPECT_EQ(PlaceOf(frame.pane), CRect(0, PlaceOf(frame.rebar).bottom, 600, PlaceOf(frame.status).top));
    EXPECT_NEAR(frame.status.GetItemRect(1).right, 600, 2);
}

TEST_F(ControlBarTest, HiddenBarsGiveTheirRoomBack)
{
    const CRect withAll = frame.LayOut();
    frame.upper.SetVisible(false);
    EXPECT_NEAR(frame.LayOut().top, withAll.top - 23, 4);
    EXPECT_LE(PlaceOf(frame.lower).top, 2);

    frame.lower.SetVisible(false);
    frame.status.SetVisible(false);
    EXPECT_EQ(frame.LayOut(), frame.GetClientRect());

    for (const CWindow bar : std::array<CWindow, 3>{frame.upper, frame.lower, frame.status})
        bar.SetVisible(true);
    EXPECT_EQ(frame.LayOut(), withAll);
    EXPECT_LT(PlaceOf(frame.upper).top, PlaceOf(frame.lower).top);
}

TEST_F(ControlBarTest, TheIdleUpdateRefreshesButtonsAndPanes)
{
    frame.SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, true);
    const auto state = [&](UINT id) { return frame.lower.GetButton(frame.lower.CommandToIndex(id))->fsState; };
    EXPECT_EQ(state(ID_TEST_FIRST), TBSTATE_ENABLED);
    EXPECT_EQ(state(ID_TEST_SECOND), TBSTATE_ENABLED | TBSTATE_CHECKED);
    EXPECT_EQ(state(ID_TEST_UNHANDLED), 0);
    EXPECT_EQ(frame.status.GetPaneText(1), L"Caps");

    frame.status.SetWindowText(L"Prompt");
    EXPECT_EQ(frame.status.GetPaneText(0), L"Prompt");
    EXPECT_EQ(frame.status.GetWindowText(), L"Prompt");
}

TEST_F(ControlBarTest, ButtonsAndControlsReachTheOwnerUnlessTheCommandIsDisabled)
{
    frame.upper.SetButtonInfo(3, {IDC_TEST_NAME, TBSTYLE_SEP, 80});
    EXPECT_EQ(frame.upper.GetItemRect(3).Width(), 80);
    CEdit edit;
    edit.Create(WS_VISIBLE, frame.upper.GetItemRect(3), frame.upper, IDC_TEST_NAME);

    frame.secondEnabled = false;
    Click(frame.upper, ID_TEST_FIRST);
    Click(frame.upper, ID_TEST_SECOND);
    edit.SendMessage(WM_CHAR, L'a');
    EXPECT_EQ(frame.commands, (std::vector<UINT>{ID_TEST_FIRST, IDC_TEST_NAME}));
}
