#pragma once

#include "../../examples/host/ControlSite.h"
#include "framework/ole/Variant.h"
#include "framework/window/Wnd.h"
#include "support/Input.h"
#include "support/Printers.h"

using PropertyValues = std::map<CString, CVariant>;

// A property bag over a map. Like the PARAM tags of a web page, it hands out what it holds, whatever type is asked for.
class CPropertyBag : public CComObject<IPropertyBag>
{
public:
    explicit CPropertyBag(PropertyValues initial = {}) : values(std::move(initial)) {}

    STDMETHODIMP Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override;
    STDMETHODIMP Write(LPCOLESTR name, VARIANT* value) override;

    PropertyValues values;
};

struct RecordedEvent
{
    CString name; // from the type library; for a control without one, the dispatch id in decimal
    std::vector<CVariant> arguments;

    int IntAt(size_t index) const { return VariantAs<int>(arguments.at(index)); }
    CString TextAt(size_t index) const { return VariantAs<CString>(arguments.at(index)); }
    // As in "MenuSelect(57637)" or "FrameClick(3, name)".
    CString Describe() const;
};

struct HostOptions
{
    PropertyValues properties;
    CSize size{800, 600};
    bool activate = true;
    // Makes a site that offers more than the plain one.
    std::function<CComPtr<CControlSite>(HWND window)> makeSite;
};

// A control in a top-level window of its own, driven as a host drives it: through COM and by name.
class CHostedControl
{
public:
    explicit CHostedControl(CComPtr<IUnknown> control, const HostOptions& options = {});
    CHostedControl(const CHostedControl&) = delete;
    CHostedControl& operator=(const CHostedControl&) = delete;
    ~CHostedControl();

    void Activate();
    // Closes the control, which destroys its window; it can still be called.
    void Close();
    // Closes the control and lets go of it.
    void Release();
    void Resize(CSize size);

    IUnknown& GetUnknown() const { return *m_control; }
    template <class Interface>
    CComPtr<Interface> Query() const
    {
        return CComPtr<Interface>::Query(m_control.Get());
    }
    CWindow GetHostWindow() const { return m_window; }
    CWindow GetControlWindow() const;
    PropertyValues SaveProperties() const;

    // Members. A call that fails fails the test. Results are bool, short, int, COLORREF or CString:
    //     editor.Call<bool>(L"OpenFileDirect", path)     editor.Get<int>(L"ZoomFactor")
    template <class Result = void, class... Arguments>
    Result Call(const CString& name, const Arguments&... arguments)
    {
        const CVariant result = InvokeOrFail(name, DISPATCH_METHOD, {CVariant(arguments)...});
        if constexpr (!std::is_void_v<Result>)
            return VariantAs<Result>(result);
    }
    template <class Result>
    Result Get(const CString& name)
    {
        return VariantAs<Result>(InvokeOrFail(name, DISPATCH_PROPERTYGET, {}));
    }
    void Set(const CString& name, const CVariant& value) { InvokeOrFail(name, DISPATCH_PROPERTYPUT, {value}); }
    // For calls that may fail; an automation exception gives its own code, and its text to `description`.
    HRESULT TryInvoke(const CString& name, WORD flags, std::vector<CVariant> arguments = {}, CVariant* result = nullptr,
                      CString* description = nullptr);
    // DISPID_UNKNOWN when there is no such member.
    DISPID GetIdOf(const CString& name) const;

    // Events, oldest first: all, or those of one name.
    std::vector<RecordedEvent> GetEvents(const CString& name = {}) const;
    // Their descriptions; all events so far are then forgotten.
    std::vector<CString> TakeEvents(const CString& name = {});
    void OnEvent(const CString& name, std::function<void(const RecordedEvent&)> handler);

    // Keys go through the host's message loop to the control's focus window.
    void Press(UINT key, Modifiers modifiers = {});
    void Type(std::wstring_view text);

private:
    class CRecorder;

    void ListenToEvents();
    CVariant InvokeOrFail(const CString& name, WORD flags, std::vector<CVariant> arguments);
    CWindow TakeFocus();
    MessageFilter GetHostFilter() const;

    CWnd m_window;
    CComPtr<CControlSite> m_site;
    CComPtr<IUnknown> m_control;
    CComPtr<CRecorder> m_recorder;
};
