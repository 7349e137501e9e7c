#pragma once

#include "framework/ole/ConnectionPoint.h"
#include "framework/ole/OleControl.h"

// The parts of COleControl that implement its COM interfaces.

// The control's own IUnknown, and the one that its parts pass calls on to.
class COleControl::CIdentity final : public IUnknown
{
public:
    explicit CIdentity(COleControl& control) : m_control(control), m_controlling(*this) {}

    void SetOuter(IUnknown& outer) { m_controlling.target = &outer; }
    IUnknown& GetControlling() { return m_controlling; }

    STDMETHODIMP QueryInterface(REFIID id, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    STDMETHODIMP_(ULONG) Release() override;

private:
    // Stands for the outer object, which is not known yet when the parts are made.
    struct Controlling final : IUnknown
    {
        explicit Controlling(IUnknown& own) : target(&own) {}

        STDMETHODIMP QueryInterface(REFIID id, void** out) override { return target->QueryInterface(id, out); }
        STDMETHODIMP_(ULONG) AddRef() override { return target->AddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return target->Release(); }

        IUnknown* target;
    };

    bool PostponeLastRelease();

    COleControl& m_control;
    Controlling m_controlling;
    ULONG m_references = 0;
};

// Members, events, type information and property pages.
class COleControl::CAutomationPart final
    : public CComPart<IDispatch, IProvideClassInfo2, IConnectionPointContainer, ISpecifyPropertyPages>
{
public:
    explicit CAutomationPart(COleControl& control);

    IUnknown* Find(REFIID id);
    void FireEvent(DISPID id, const std::vector<CVariant>& arguments) const;
    void NotifyChanged(DISPID property) const;

    STDMETHODIMP GetTypeInfoCount(UINT* count) override { return GiveValue(count, 1); }
    STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID reserved, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID reserved, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                        EXCEPINFO* exception, UINT* faultyArgument) override;

    STDMETHODIMP GetClassInfo(ITypeInfo** info) override { return GiveTypeInfo(m_control.m_class.classId, info); }
    STDMETHODIMP GetGUID(DWORD kind, GUID* id) override;

    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override;
    STDMETHODIMP FindConnectionPoint(REFIID id, IConnectionPoint** point) override;

    STDMETHODIMP GetPages(CAUUID* pages) override;

private:
    HRESULT GiveTypeInfo(REFGUID id, ITypeInfo** info);

    COleControl& m_control;
    CConnectionPoint m_events;
    CConnectionPoint m_propertyNotifications;
    CComPtr<ITypeLib> m_typeLibrary;
};

// The control as an embedded object.
class COleControl::CEmbeddingPart final : public CComPart<IOleObject, IOleControl>
{
public:
    explicit CEmbeddingPart(COleControl& control) : CComPart(control.GetControllingUnknown()), m_control(control) {}

    STDMETHODIMP SetClientSite(IOleClientSite* site) override;
    STDMETHODIMP GetClientSite(IOleClientSite** site) override
    {
        return GiveReference(site, m_control.GetClientSite());
    }
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP Close(DWORD saveOption) override;
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    STDMETHODIMP DoVerb(LONG verb, MSG* message, IOleClientSite*, LONG, HWND parent, LPCRECT) override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB** verbs) override;
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* id) override { return GiveValue(id, m_control.m_class.classId); }
    STDMETHODIMP GetUserType(DWORD, LPOLESTR* name) override;
    STDMETHODIMP SetExtent(DWORD aspect, SIZEL* size) override;
    STDMETHODIMP GetExtent(DWORD aspect, SIZEL* size) override;
    STDMETHODIMP Advise(IAdviseSink* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumAdvise(IEnumSTATDATA** sinks) override;
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* status) override
    {
        return GiveValue(status, m_control.m_class.miscStatus);
    }
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    STDMETHODIMP GetControlInfo(CONTROLINFO* info) override { return GiveValue(info, {sizeof *info, nullptr, 0, 0}); }
    STDMETHODIMP OnMnemonic(MSG*) override { return S_OK; }
    STDMETHODIMP OnAmbientPropertyChange(DISPID) override { return S_OK; }
    // Events are fired all the same: a container that has frozen them ignores or queues them.
    STDMETHODIMP FreezeEvents(BOOL) override { return S_OK; }

private:
    HRESULT RunVerb(LONG verb, MSG* message, CWindow parent);

    COleControl& m_control;
};

// The control while it is active in its container.
class COleControl::CInPlacePart final : public CComPart<IOleInPlaceObject, IOleInPlaceActiveObject>
{
public:
    explicit CInPlacePart(COleControl& control) : CComPart(control.GetControllingUnknown()), m_control(control) {}

    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    STDMETHODIMP InPlaceDeactivate() override;
    STDMETHODIMP UIDeactivate() override;
    STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT clip) override;
    STDMETHODIMP ReactivateAndUndo() override { return INPLACE_E_NOTUNDOABLE; }

    STDMETHODIMP TranslateAccelerator(MSG* message) override;
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnDocWindowActivate(BOOL activate) override;
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

private:
    COleControl& m_control;
};

// The properties in a stream, a storage or a property bag.
class COleControl::CPersistencePart final : public CComPart<IPersistStreamInit, IPersistPropertyBag, IPersistStorage>
{
public:
    explicit CPersistencePart(COleControl& control) : CComPart(control.GetControllingUnknown()), m_control(control) {}

    STDMETHODIMP GetClassID(CLSID* id) override { return GiveValue(id, m_control.m_class.classId); }
    STDMETHODIMP IsDirty() override { return m_control.IsModified() ? S_OK : S_FALSE; }
    STDMETHODIMP InitNew() override;

    STDMETHODIMP Load(IStream* stream) override;
    STDMETHODIMP Save(IStream* stream, BOOL clearDirty) override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;

    STDMETHODIMP Load(IPropertyBag* bag, IErrorLog* errorLog) override;
    STDMETHODIMP Save(IPropertyBag* bag, BOOL clearDirty, BOOL) override;

    STDMETHODIMP InitNew(IStorage*) override { return InitNew(); }
    STDMETHODIMP Load(IStorage* storage) override;
    STDMETHODIMP Save(IStorage* storage, BOOL sameAsLoad) override;
    STDMETHODIMP SaveCompleted(IStorage*) override { return S_OK; }
    STDMETHODIMP HandsOffStorage() override { return S_OK; }

private:
    void Exchange(CPropExchange&& exchange, bool clearDirty);

    COleControl& m_control;
};

// The control as a picture, and the mouse while it is inactive.
class COleControl::CPresentationPart final : public CComPart<IViewObjectEx, IPointerInactive>
{
public:
    explicit CPresentationPart(COleControl& control) : CComPart(control.GetControllingUnknown()), m_control(control) {}

    IUnknown* Find(REFIID id);

    STDMETHODIMP Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                      BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override;
    STDMETHODIMP GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override { return E_NOTIMPL; }
    STDMETHODIMP Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unfreeze(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
    STDMETHODIMP GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
    STDMETHODIMP GetExtent(DWORD, LONG, DVTARGETDEVICE*, LPSIZEL size) override;
    STDMETHODIMP GetRect(DWORD aspect, LPRECTL rect) override;
    STDMETHODIMP GetViewStatus(DWORD* status) override { return GiveValue(status, VIEWSTATUS_OPAQUE); }
    STDMETHODIMP QueryHitPoint(DWORD aspect, LPCRECT bounds, POINT point, LONG, DWORD* hit) override;
    STDMETHODIMP QueryHitRect(DWORD aspect, LPCRECT bounds, LPCRECT area, LONG, DWORD* hit) override;
    STDMETHODIMP GetNaturalExtent(DWORD, LONG, DVTARGETDEVICE*, HDC, DVEXTENTINFO*, LPSIZEL) override
    {
        return E_NOTIMPL;
    }

    STDMETHODIMP GetActivationPolicy(DWORD* policy) override { return GiveValue(policy, 0); }
    STDMETHODIMP OnInactiveMouseMove(LPCRECT, LONG, LONG, DWORD) override { return S_OK; }
    STDMETHODIMP OnInactiveSetCursor(LPCRECT, LONG, LONG, DWORD, BOOL always) override;

private:
    COleControl& m_control;
    CComPtr<IAdviseSink> m_sink;
    DWORD m_adviseAspects = 0;
    DWORD m_adviseFlags = 0;
};

// The top-level window of a control that is open outside its container.
class COleControl::COpenFrame final : public CWnd
{
public:
    explicit COpenFrame(COleControl& control) : m_control(control) {}

private:
    void OnSize(UINT, int, int) override { m_control.MoveWindow(GetClientRect()); }
    void OnSetFocus(CWindow) override { m_control.SetFocus(); }
    void OnClose() override { m_control.Hide(); }

    COleControl& m_control;
};
