#include "support/HostedControl.h"

#include "framework/ole/ConnectionPoint.h"
#include "framework/ole/Dispatch.h"
#include "framework/ole/DispatchSink.h"

#include <gtest/gtest.h>

namespace
{
// Null for a control without a type library.
CComPtr<ITypeInfo> FindTypeInfo(IProvideClassInfo& control, REFIID id)
{
    CComPtr<ITypeInfo> info;
    CComPtr<ITypeLib> library;
    UINT index = 0;
    if (SUCCEEDED(control.GetClassInfo(info.Receive())) &&
        SUCCEEDED(info->GetContainingTypeLib(library.Receive(), &index)))
        library->GetTypeInfoOfGuid(id, info.Receive());
    return info;
}
} // namespace

STDMETHODIMP CPropertyBag::Read(LPCOLESTR name, VARIANT* value, IErrorLog*)
{
    const auto found = values.find(name);
    return found == values.end() ? E_INVALIDARG : GiveValue(value, CVariant(found->second).Detach());
}

STDMETHODIMP CPropertyBag::Write(LPCOLESTR name, VARIANT* value)
{
    values[name] = CVariant(*value);
    return S_OK;
}

CString RecordedEvent::Describe() const
{
    std::vector<CString> texts;
    std::ranges::transform(arguments, std::back_inserter(texts), VariantAs<CString>);
    return name + L'(' + Join(texts, L", ") + L')';
}

class CHostedControl::CRecorder : public CDispatchSink
{
public:
    CRecorder(REFIID id, CComPtr<ITypeInfo> names) : CDispatchSink(id), m_names(std::move(names)) {}

    std::vector<RecordedEvent> events;
    std::map<CString, std::function<void(const RecordedEvent&)>> handlers;

private:
    void OnEvent(DISPID id, std::span<const VARIANT> arguments) override
    {
        CBstr name;
        if (m_names)
            m_names->GetDocumentation(id, name.Receive(), nullptr, nullptr, nullptr);
        const RecordedEvent event{name.Get() ? name.Get() : CString::FromInt(id),
                                  std::vector<CVariant>(arguments.begin(), arguments.end())};
        events.push_back(event);
        if (const auto handler = handlers[event.name])
            handler(event);
    }

    CComPtr<ITypeInfo> m_names;
};

CHostedControl::CHostedControl(CComPtr<IUnknown> control, const HostOptions& options) : m_control(std::move(control))
{
    m_window.CreateEx(0, nullptr, L"Test host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {CPoint(), options.size},
                      nullptr);
    m_site = options.makeSite ? options.makeSite(m_window) : MakeComObject<CControlSite>(m_window.GetSafeHwnd());
    ListenToEvents();
    m_site->Attach(*m_control, MakeComObject<CPropertyBag>(options.properties).Get());
    if (options.activate)
        Activate();
}

CHostedControl::~CHostedControl()
{
    Release();
}

void CHostedControl::ListenToEvents()
{
    const auto classInfo = Query<IProvideClassInfo2>();
    IID events;
    ThrowIfFailed(classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events));
    m_recorder = MakeComObject<CRecorder>(events, FindTypeInfo(*classInfo, events));
    EXPECT_TRUE(AfxConnectionAdvise(*m_control, events, *m_recorder));
}

void CHostedControl::Activate()
{
    m_site->Activate();
    PumpMessages();
}

void CHostedControl::Close()
{
    Query<IOleObject>()->Close(OLECLOSE_NOSAVE);
}

void CHostedControl::Release()
{
    m_site->Detach();
    m_control.Reset();
}

void CHostedControl::Resize(CSize size)
{
    m_window.MoveWindow({CPoint(), size});
    m_site->FitControl();
    PumpMessages();
}

CWindow CHostedControl::GetControlWindow() const
{
    HWND window = nullptr;
    if (const auto control = Query<IOleWindow>())
        control->GetWindow(&window);
    return window;
}

PropertyValues CHostedControl::SaveProperties() const
{
    const auto bag = MakeComObject<CPropertyBag>();
    EXPECT_EQ(Query<IPersistPropertyBag>()->Save(bag.Get(), TRUE, TRUE), S_OK);
    return bag->values;
}

DISPID CHostedControl::GetIdOf(const CString& name) const
{
    LPOLESTR names[] = {const_cast<wchar_t*>(name.c_str())};
    DISPID id = DISPID_UNKNOWN;
    Query<IDispatch>()->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    return id;
}

HRESULT CHostedControl::TryInvoke(const CString& name, WORD flags, std::vector<CVariant> arguments, CVariant* result,
                                  CString* description)
{
    EXCEPINFO exception{};
    const HRESULT outcome =
        InvokeDispatch(*Query<IDispatch>(), GetIdOf(name), flags, std::move(arguments), result, &exception);
    if (description)
        *description = CString(CBstr::ViewOf(exception.bstrDescription));
    SysFreeString(exception.bstrDescription);
    return outcome == DISP_E_EXCEPTION ? exception.scode : outcome;
}

CVariant CHostedControl::InvokeOrFail(const CString& name, WORD flags, std::vector<CVariant> arguments)
{
    CVariant result;
    EXPECT_HRESULT_SUCCEEDED(TryInvoke(name, flags, std::move(arguments), &result)) << ToUtf8(name);
    return result;
}

std::vector<RecordedEvent> CHostedControl::GetEvents(const CString& name) const
{
    std::vector<RecordedEvent> events = m_recorder->events;
    std::erase_if(events, [&](const RecordedEvent& event) { return !name.IsEmpty() && event.name != name; });
    return events;
}

std::vector<CString> CHostedControl::TakeEvents(const CString& name)
{
    std::vector<CString> descriptions;
    std::ranges::transform(GetEvents(name), std::back_inserter(descriptions), &RecordedEvent::Describe);
    m_recorder->events.clear();
    return descriptions;
}

void CHostedControl::OnEvent(const CString& name, std::function<void(const RecordedEvent&)> handler)
{
    m_recorder->handlers[name] = std::move(handler);
}

CWindow CHostedControl::TakeFocus()
{
    PumpMessages();
    if (!m_window.IsChild(GetFocus()))
        GetControlWindow().SetFocus();
    return GetFocus();
}

MessageFilter CHostedControl::GetHostFilter() const
{
    return [site = m_site](MSG& message) { return site->PreTranslate(message); };
}

void CHostedControl::Press(UINT key, Modifiers modifiers)
{
    PressKey(TakeFocus(), key, modifiers, GetHostFilter());
}

void CHostedControl::Type(std::wstring_view text)
{
    TypeText(TakeFocus(), text, GetHostFilter());
}
