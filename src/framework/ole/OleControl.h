#pragma once

#include "framework/core/Flags.h"
#include "framework/ole/ComObject.h"
#include "framework/ole/Registration.h"
#include "framework/ole/Variant.h"
#include "framework/window/Wnd.h"

class CControlTracker;
class CPropExchange;
struct DispatchMember;

// What COM and the registry know of a class of controls.
struct CControlClass
{
    CLSID classId;
    const wchar_t* progId;
    UINT nameId; // the string that names the class to users
    UINT toolboxBitmapId;
    DWORD miscStatus;
    TypeLibraryId typeLibrary;
    IID dispatchInterface;
    IID eventInterface;
    std::span<const DispatchMember> (*members)();
    std::span<const CLSID> propertyPages;
};

enum class ControlFlag
{
    PointerInactive = 0x1,   // offers IPointerInactive
    NoFlickerActivate = 0x2, // is activated through the site's extended interface
};
DECLARE_FLAGS(ControlFlag);

// A windowed ActiveX control. It lives on the heap, from CreateInstance until its last reference is released. Each
// group of COM interfaces is a part of its own, so that their method names stay out of a derived class's way.
class COleControl : public CWnd
{
public:
    // Spans a call into the control. The control outlives it, even if the host lets go of the control meanwhile.
    class [[nodiscard]] CCallScope
    {
    public:
        explicit CCallScope(COleControl& control);
        CCallScope(const CCallScope&) = delete;
        CCallScope& operator=(const CCallScope&) = delete;
        ~CCallScope();

    private:
        COleControl& m_control;
    };

    explicit COleControl(const CControlClass& controlClass);
    ~COleControl() override;

    // For a ServedClass.
    template <class Control>
    static CComPtr<IUnknown> CreateInstance(IUnknown* outer)
    {
        return TakeOver(std::make_unique<Control>(), outer);
    }
    // The control behind an interface; null for an object that this module did not make.
    static COleControl* FromUnknown(IUnknown& object);

    IUnknown& GetControllingUnknown() const;
    IOleClientSite* GetClientSite() const { return m_clientSite.Get(); }
    bool IsInPlaceActive() const { return m_inPlaceActive; }
    bool IsUIActive() const { return m_uiActive; }

    // Whether a member of this control is being called, or one of its events fired.
    bool IsHandlingCall() const { return m_callDepth > 0; }
    // Tells the container that a modal dialog of the control begins (false) or has ended (true).
    void EnableContainerModeless(bool enable);

    // In pixels. Setting it asks the container, which may refuse.
    CSize GetControlSize() const;
    bool SetControlSize(CSize pixels);

    // Whether the properties have changed since they were last loaded or saved.
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    int GetReadyState() const { return m_readyState; }
    // Calls every sink of the event interface. The control outlives the call even if a sink releases it.
    void FireEvent(DISPID id, const std::vector<CVariant>& arguments = {});

protected:
    void SetInitialSize(CSize pixels);
    // Fires ReadyStateChange when the state is a new one.
    void SetReadyState(int state);
    // Whether the control is handling a call, or any window of this module a message.
    bool IsInCall() const;
    // Nothing when the container has no such property.
    std::optional<CVariant> GetAmbientProperty(DISPID id) const;

    // The base exchanges the control's size.
    virtual void DoPropExchange(CPropExchange& exchange);
    virtual Flags<ControlFlag> GetControlFlags() const { return {}; }
    // Draws the control for a container while it has no window.
    virtual void OnDraw(CDC&, const CRect&) {}
    // The size, in HIMETRIC, that the view interfaces report.
    virtual CSize OnGetViewExtent() const { return m_extent; }
    virtual bool OnQueryHitPoint(const CRect& bounds, CPoint point) { return bounds.PtInRect(point); }
    // An override adds interfaces of its own, as CComPart objects over GetControllingUnknown.
    virtual IUnknown* FindInterface(REFIID id);

    // `message` is the click that caused the activation, if one did.
    virtual HRESULT OnActivateInPlace(bool uiActivate, MSG* message = nullptr);
    // Negotiates with the site and creates the window. It may be entered again from that window's WM_CREATE.
    HRESULT ActivateInPlace(bool uiActivate, MSG* message);
    // The container has deactivated the control, and the window is gone.
    virtual void OnDeactivatedInPlace() {}
    // Moves the window to its place in the container; a window region keeps it inside the clipping rectangle.
    void OnSetObjectRects(const CRect& position, const RECT* clip);
    // Shows the control in a window of its own, for a container that cannot hold it in place.
    HRESULT OnOpen(MSG* message);
    // Shows the property pages.
    HRESULT OnProperties(CWindow parent);

    void OnSetFocus(CWindow previous) override;
    void OnKillFocus(CWindow next) override;
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void PostNcDestroy() override;

private:
    class CAutomationPart;
    class CEmbeddingPart;
    class CIdentity;
    class CInPlacePart;
    class COpenFrame;
    class CPersistencePart;
    class CPresentationPart;

    static CComPtr<IUnknown> TakeOver(std::unique_ptr<COleControl> control, IUnknown* outer);
    static CSize PixelsToHimetric(CSize pixels);

    HRESULT ConnectInPlaceSite();
    bool IsActiveAtSite(bool uiActivate) const;
    void NotifyInPlaceActivation();
    bool TakePlaceAtSite();
    bool CreateControlWindow(CWindow parent, const CRect& position);
    void PlaceWindow();
    void ActivateUI();
    void ForwardActivationMessage(const MSG& message);
    void DeactivateUI();
    void DeactivateInPlace();
    void Hide();
    void Close(DWORD saveOption);
    void ReleaseSiteWindows();
    void SetExtent(CSize himetric);
    void NotifyFocus(bool focused);
    bool IsAmbientOn(DISPID id) const;

    const CControlClass& m_class;
    CModuleLock m_moduleLock;
    std::unique_ptr<CIdentity> m_identity;
    std::unique_ptr<CAutomationPart> m_automation;
    std::unique_ptr<CEmbeddingPart> m_embedding;
    std::unique_ptr<CInPlacePart> m_inPlace;
    std::unique_ptr<CPersistencePart> m_persistence;
    std::unique_ptr<CPresentationPart> m_presentation;

    CComPtr<IOleClientSite> m_clientSite;
    CComPtr<IOleAdviseHolder> m_adviseHolder;
    CComPtr<IOleInPlaceSite> m_inPlaceSite;
    CComPtr<IOleInPlaceSiteEx> m_extendedSite;
    CComPtr<IOleInPlaceFrame> m_siteFrame;
    CComPtr<IOleInPlaceUIWindow> m_siteDocument;
    std::unique_ptr<COpenFrame> m_openFrame;
    std::unique_ptr<CControlTracker> m_tracker;

    CSize m_extent;              // HIMETRIC
    CRect m_position;            // in the container's window
    std::optional<CRect> m_clip; // likewise
    int m_readyState = READYSTATE_LOADING;
    int m_callDepth = 0;
    bool m_modified = false;
    bool m_siteKnowsActive = false; // the site was told of the activation and awaits the deactivation
    bool m_inPlaceActive = false;
    bool m_uiActive = false;
};
